// The entries the tree editing adds to the context menus of the geographic,
// calendar and person views, and the places it keeps for other modules.
#include "tree/Kontextmenue.h"

#include "db/DM1.h"
#include "tree/Baum.h"
#include "tree/Bearbeitung.h"

#include <QAction>
#include <QMenu>

namespace wk::tree {

using wk::db::dm1;

// Searches depth-first in action order and looks into a submenu right after its own action, so
// when a name is used twice the earlier one is returned.
QAction* kontextEintrag(QMenu& menue, const QString& name)
{
    for (QAction* a : menue.actions()) {
        if (a->objectName() == name) return a;
        if (QMenu* m = a->menu())
            if (QAction* b = kontextEintrag(*m, name)) return b;
    }
    return nullptr;
}

// The entry stays disabled until the module that owns it finds it by name and enables it.
QAction* kontextPlatzhalter(QMenu& menue, const QString& text, const QString& name)
{
    QAction* a = menue.addAction(text);
    a->setObjectName(name);
    a->setEnabled(false);
    return a;
}

namespace {

// Only DbFehler is caught and turned into 0; any other exception reaches the caller.
qint64 zahl(const QString& sql, const wk::db::Parameter& p)
{
    try {
        return dm1().fctSQLZahl(sql, p);
    } catch (const wk::db::DbFehler&) {
        return 0;   // the entry is simply not shown
    }
}

// Binds id as ID, takes the first value of the result and trims it. A DbFehler gives an empty
// string, which callers treat as no value.
QString text(const QString& sql, int id)
{
    try {
        return dm1().fctSQLErsterWert(sql, {{QStringLiteral("ID"), id}}).toString().trimmed();
    } catch (const wk::db::DbFehler&) {
        return {};
    }
}

// ziel is the context object of the connection, so tun is no longer called once ziel is destroyed.
QAction* befehl(QMenu& m, const QString& text, const char* name, QObject* ziel, std::function<void()> tun)
{
    QAction* a = m.addAction(text, ziel, std::move(tun));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A submenu whose action carries the name; made on first use.
QMenu* untermenue(QMenu& m, const QString& text, const char* name)
{
    // An existing submenu of that name is reused, so a second call adds no second submenu. A plain
    // action with that name is not reused; a new submenu is added beside it.
    if (QAction* a = kontextEintrag(m, QString::fromLatin1(name)))
        if (a->menu()) return a->menu();
    QMenu* u = m.addMenu(text);
    u->menuAction()->setObjectName(QString::fromLatin1(name));
    return u;
}

// The area code above a node (a summit's area, past a group).
QString gebietKuerzel(TKnoten* k)
{
    // Starts at k itself, so an area returns its own code, and a summit under a group passes the
    // group. With no area above, the result is empty, which skips the map check.
    for (TKnoten* a = k; a; a = a->eltern())
        if (a->typ() == typ::Gebiet) return a->daten.Kuerzel;
    return {};
}

// Places for the area map, online research, synchronising and the
// properties window; tags, bookmarks, filters and reports add their own.
void geografischePlaetze(TBaum& b, QMenu& m, TKnoten* k)
{
    const quint16 t = k->typ();
    const int id = k->id();
    const bool filterWege = b.filter().wegeGefiltert();
    // The map entry needs an area code with at least one row in karten. The filter entry also
    // needs the node to be an area and routes to be filtered.
    if (t == typ::Gebiet || t == typ::Gruppe || t == typ::Gipfel) {
        const QString kuerzel = gebietKuerzel(k);
        const bool karte = !kuerzel.isEmpty()
                           && zahl(QStringLiteral("select count(*) from karten where mid=:M"), {{QStringLiteral("M"), kuerzel}}) > 0;
        if (karte) {
            m.addSeparator();
            kontextPlatzhalter(m, QStringLiteral("Karte"), QString::fromLatin1(eintrag::Karte));
            if (t == typ::Gebiet && filterWege)
                kontextPlatzhalter(m, QStringLiteral("Filter visualisieren"), QString::fromLatin1(eintrag::FilterVisualisieren));
        }
    }
    if (t == typ::Gipfel || t == typ::Weg) {
        // For a summit, tt comes from a catalogue join; for a route, it comes from the fkey table.
        // An empty value, also after a failed query, means no such entry.
        const QString tt = t == typ::Gipfel
                               ? text(QStringLiteral("select ttgipfel from TTKATALOGGIPFEL inner join gipfel on "
                                                     "gipfel.gipfel=TTKATALOGGIPFEL.wkgipfel where gipfel.id=:ID"),
                                      id)
                               : text(QStringLiteral("select fkey from fkey where ziel_typ=7 and quelle_id=6 and ziel_id=:ID"), id);
        const QString guid = text(t == typ::Gipfel ? QStringLiteral("select gip_guid from gipfel where id=:ID")
                                                   : QStringLiteral("select weg_guid from wege where id=:ID"),
                                  id);
        // The research submenu appears when at least one of its entries applies. A route's guid
        // alone gives no research entry, only the synchronise entry below.
        if (!tt.isEmpty() || (t == typ::Gipfel && !guid.isEmpty())) {
            QMenu* r = untermenue(m, QStringLiteral("Internet Recherche"), eintrag::InternetRecherche);
            if (!tt.isEmpty())
                kontextPlatzhalter(*r, QStringLiteral("bei www.teufelsturm.de"), QString::fromLatin1(eintrag::RechercheTeufelsturm));
            if (t == typ::Gipfel && !guid.isEmpty())
                kontextPlatzhalter(*r, QStringLiteral("bei DOvideze"), QString::fromLatin1(eintrag::RechercheOnline));
        }
        if (t == typ::Weg && !guid.isEmpty())
            kontextPlatzhalter(m, QStringLiteral("Weg synchronisieren"), QString::fromLatin1(eintrag::WegSynchronisieren));
    }
    m.addSeparator();
    kontextPlatzhalter(m, QStringLiteral("Eigenschaften"), QString::fromLatin1(eintrag::Eigenschaften));
}

// Months, days and single calendar ascents get the upload place, with singular text for an ascent,
// and years and months get the properties place. Other types get only the separator.
void kalenderPlaetze(QMenu& m, TKnoten* k)
{
    const quint16 t = k->typ();
    m.addSeparator();
    if (t == typ::Monat || t == typ::Tag)
        kontextPlatzhalter(m, QStringLiteral("Begehungen hochladen"), QString::fromLatin1(eintrag::Hochladen));
    if (t == typ::KalenderBegehung)
        kontextPlatzhalter(m, QStringLiteral("Begehung hochladen"), QString::fromLatin1(eintrag::Hochladen));
    if (t == typ::Jahr || t == typ::Monat)
        kontextPlatzhalter(m, QStringLiteral("Eigenschaften"), QString::fromLatin1(eintrag::Eigenschaften));
}

} // namespace

// A locked editing adds nothing, not even the places for other modules. The person view offers
// only merging a person, the calendar view only placeholders, and any other non-geographic view
// nothing. A click outside any node in the geographic view offers only a new region without
// parent.
void TBaumBearbeitung::kontextmenue(QMenu& m, TKnoten* k, int ansicht)
{
    if (gesperrt()) return;
    TBaum& b = baum_;
    if (ansicht == ansicht::Personen) {
        if (k && k->typ() == typ::Person) {
            m.addSeparator();
            befehl(m, QStringLiteral("Zusammenführen"), eintrag::Zusammenfuehren, this, [this, k] { pcdZusammenfuehrenBeginnen(k); });
        }
        return;
    }
    if (ansicht == ansicht::Kalendarisch) {
        if (k) kalenderPlaetze(m, k);
        return;
    }
    if (ansicht != ansicht::Geografisch) return;
    if (!k) {
        befehl(m, QStringLiteral("Neue Region"), eintrag::NeueRegion, this, [this] { pcdNeueRegion(nullptr); });
        return;
    }
    m.addSeparator();
    switch (k->typ()) {
    case typ::Land:
        befehl(m, QStringLiteral("Neue Region"), eintrag::NeueRegion, this, [this, k] { pcdNeueRegion(k); });
        break;
    case typ::Region:
        befehl(m, QStringLiteral("Neues Gebiet"), eintrag::NeuesGebiet, this, [this, k] { pcdNeuesGebiet(k); });
        break;
    case typ::Gebiet: {
        befehl(m, QStringLiteral("Neuer Gipfel"), eintrag::NeuerGipfel, this, [this, k] { pcdNeuerGipfel(k); });
        // offen and zu record whether any group child is expanded or collapsed. An area with both
        // kinds gets both entries; one without groups gets neither.
        bool offen = false, zu = false;
        for (int i = 0; i < k->childCount(); ++i)
            if (TKnoten* g = k->kind(i); g && g->typ() == typ::Gruppe) (g->isExpanded() ? offen : zu) = true;
        if (offen)
            befehl(m, QStringLiteral("Gruppen einklappen"), eintrag::GruppenEinklappen, this,
                    [this, k] { pcdGruppenUmschalten(k, false); });
        if (zu)
            befehl(m, QStringLiteral("Gruppen ausklappen"), eintrag::GruppenAusklappen, this,
                    [this, k] { pcdGruppenUmschalten(k, true); });
        break;
    }
    case typ::Gruppe:
        befehl(m, QStringLiteral("Neuer Gipfel"), eintrag::NeuerGipfel, this, [this, k] { pcdNeuerGipfel(k); });
        break;
    case typ::Gipfel: {
        befehl(m, QStringLiteral("Neuer Weg"), eintrag::NeuerWeg, this, [this, k] { pcdNeuerWeg(k, false); });
        // The via ferrata entry depends on Objekttyp being one of three values; any other value
        // leaves it out.
        const int t = k->daten.Objekttyp;
        if (t == 2 || t == 4 || t == 6)
            befehl(m, QStringLiteral("Neuer Klettersteig"), eintrag::NeuerKlettersteig, this, [this, k] { pcdNeuerWeg(k, true); });
        befehl(m, QStringLiteral("Neuen Gipfel einfügen"), eintrag::NeuenGipfelEinfuegen, this,
                [this, k] { pcdNeuenGipfelEinfuegen(k); });
        befehl(m, QStringLiteral("Zusammenführen"), eintrag::Zusammenfuehren, this, [this, k] { pcdZusammenfuehrenBeginnen(k); });
        break;
    }
    case typ::Weg: {
        befehl(m, QStringLiteral("Neue Begehung"), eintrag::NeueBegehung, this, [this, k] { pcdNeueBegehung(k); });
        befehl(m, QStringLiteral("Variante zu ..."), eintrag::VarianteZu, this, [this, k] { pcdVarianteBeginnen(k); });
        // Keine Variante! is offered only when the route's var_zu is set; a failed query counts as
        // 0 and hides it.
        if (zahl(QStringLiteral("select count(*) from wege where id=:ID and var_zu is not null"), {{QStringLiteral("ID"), k->id()}}) > 0)
            befehl(m, QStringLiteral("Keine Variante!"), eintrag::KeineVariante, this, [this, k] { pcdKeineVariante(k); });
        befehl(m, QStringLiteral("Zusammenführen"), eintrag::Zusammenfuehren, this, [this, k] { pcdZusammenfuehrenBeginnen(k); });
        break;
    }
    default:
        break;
    }
    // Runs after the editing entries for every node type, so the placeholders follow them in the
    // menu.
    geografischePlaetze(b, m, k);
}

} // namespace wk::tree
