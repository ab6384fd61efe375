/*
 * Downloads route pages and their comments from the Teufelsturm site into two staging tables, then
 * moves them into the routes and comments tables. The calls must come in order: verbinden brings
 * the object to Bereit; download only runs from Bereit, fills the staging tables through two
 * prepared inserts and then calls speichern; beenden empties the staging tables and returns to
 * NichtVerbunden. In full mode the run walks route numbers from start to ende and stores a resume
 * position in TtFortsetzenAb; in update mode it walks the numbers the search page listed.
 * speichern runs the route step and the comment step inside one work step, and reports failure if
 * either step is cancelled or fails.
 */
#include "import/teufelsturm/TTImport.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "domain/grade/Grade.h"
#include "import/teufelsturm/HtmlText.h"
#include "import/teufelsturm/TTSeite.h"
#include "online/Http.h"
#include "online/Online.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QUrl>

namespace wk::import::tt {

namespace {

using wk::db::Parameter;

// The site goes away: after this many pages in a row that could not be
// fetched the run stops and can go on later from the first of them.
constexpr int FehlerInFolge = 3;

// Values of zero or below become SQL NULL; GradZerlegen leaves unused grade parts at 0, so those
// columns stay empty.
QVariant nullWennNull(int wert) { return wert > 0 ? QVariant(wert) : QVariant(); }

// Only the plural text takes the count as %1; the zero and one texts are returned as they are.
QString mehrzahl(int n, const QString& null, const QString& eins, const QString& viele)
{
    if (n == 0) return null;
    if (n == 1) return eins;
    return viele.arg(n);
}

} // namespace

TTImport::TTImport(QObject* eltern) : QObject(eltern) {}
TTImport::~TTImport() = default;

// Trailing slashes are removed so every appended path starts with a single '/'; "server/ " gives
// "server".
QString TTImport::basis()
{
    QString b = wk::einstellung::TtServer.lesen().trimmed();
    while (b.endsWith(QLatin1Char('/'))) b.chop(1);
    return b;
}

QString TTImport::adresse(int wegnummer) const
{
    return basis() + QStringLiteral("/wege/bewertungen/anzeige.php?wegnr=") + QString::number(wegnummer);
}

// Emits the signal even when the state does not change.
void TTImport::setzeZustand(Zustand z)
{
    zustand_ = z;
    Q_EMIT zustandGeaendert(z);
}

void TTImport::status(const QString& t) { Q_EMIT statusGeaendert(t); }

// Whole seconds as hh:mm:ss, e.g. 3725 s gives "01:02:05"; before the clock starts it shows
// "00:00:00".
QString TTImport::vergangen() const
{
    const qint64 s = uhr_.isValid() ? uhr_.elapsed() / 1000 : 0;
    return QStringLiteral("%1:%2:%3").arg(s / 3600, 2, 10, QLatin1Char('0')).arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Only sets a flag; the download loop reads it after each page and ends there.
void TTImport::anhalten()
{
    anhalten_ = true;
    // Also ends a request under way; its page is read again next time.
    if (zustand_ == Zustand::Laeuft || zustand_ == Zustand::Verbindet) wk::setzeAbbruch(true);
}

// Both modes end in Bereit on success, or in NichtVerbunden with a status message on failure.
bool TTImport::verbinden()
{
    anhalten_ = false;
    wk::setzeAbbruch(false);
    nummern_.clear();
    setzeZustand(Zustand::Verbindet);
    if (opt_.modus == Modus::Vollstaendig) {
        status(QStringLiteral("Verbindung wird aufgebaut ..."));
        const wk::online::HttpAntwort a = wk::online::fctHTTPHolen(QUrl(basis() + QStringLiteral("/wege/")));
        // Clears the abort flag after each request so a stop pressed while connecting does not
        // abort the first page of the download.
        wk::setzeAbbruch(false);
        if (!a.ok) {
            status(QStringLiteral("Keine Verbindung: ") + a.fehler);
            setzeZustand(Zustand::NichtVerbunden);
            return false;
        }
        // Zero means the overview gave no count; the search page is then tried as a second source.
        int n = wegAnzahlAusUebersicht(htmlZeilen(a.text()));
        if (n == 0) {
            // Without the count on the overview, the route list says it: "Weg 1 bis 10 von <n>".
            const wk::online::HttpAntwort liste = wk::online::fctHTTPHolen(QUrl(basis() + QStringLiteral("/wege/suche.php")), true);
            wk::setzeAbbruch(false);
            if (liste.ok) n = wegAnzahlAusSuche(htmlZeilen(liste.text()));
        }
        // Only a still-default end is replaced, reaching 50 numbers past the count: with 9000
        // routes the run tries up to 9050.
        if (opt_.ende == StandardEnde && n > 0) opt_.ende = n + 50;
        status(QStringLiteral("Das Programm ist arbeitsbereit."));
    } else {
        status(QStringLiteral("Verbindung (Update) wird aufgebaut ..."));
        // The requested list length falls back to 50 when the option is not positive.
        const int n = opt_.anzahl > 0 ? opt_.anzahl : 50;
        const wk::online::HttpAntwort a =
            wk::online::fctHTTPHolen(QUrl(basis() + QStringLiteral("/wege/suche.php?anzahl=") + QString::number(n)));
        wk::setzeAbbruch(false);
        if (!a.ok) {
            status(QStringLiteral("Keine Verbindung: ") + a.fehler);
            setzeZustand(Zustand::NichtVerbunden);
            return false;
        }
        nummern_ = wegnummernAusSuche(a.text(), n);
        if (nummern_.isEmpty()) {
            status(QStringLiteral("Daten für das Update konnten nicht ermittelt werden."));
            setzeZustand(Zustand::NichtVerbunden);
            return false;
        }
        // In update mode ende is the number of routes found, so progress reads as an index out of
        // that count.
        opt_.ende = int(nummern_.size());
        status(QStringLiteral("Programm arbeitsbereit"));
    }
    setzeZustand(Zustand::Bereit);
    return true;
}

// Replaces typography first and then signals the route line and comment block for display, even
// for pages that store nothing. A comment is only inserted after its route row went in.
void TTImport::seiteVerarbeiten(int nummer, const TTWegSeite& s)
{
    const QString weg = typografieErsetzen(s.weg), gipfel = typografieErsetzen(s.gipfel), gebiet = typografieErsetzen(s.gebiet),
                  grad = typografieErsetzen(s.grad);
    Q_EMIT wegGelesen(gebiet + QStringLiteral(", ") + gipfel + QStringLiteral(", ") + weg + QLatin1Char(' ') + grad);
    Q_EMIT kommentarBlock(s.block);
    // A page without a peak stores nothing.
    if (gipfel.isEmpty()) return;
    const QString falsch = nichtLatin1(weg + gipfel + grad);
    // The staging tables cannot hold characters above Latin-1, so such routes are logged and
    // skipped along with all their comments.
    if (!falsch.isEmpty()) {
        protokoll_ << QStringLiteral("Weg %1 (%2, %3): enthält Zeichen, die die Datenbank nicht speichern kann: %4")
                          .arg(nummer)
                          .arg(gipfel, weg, falsch);
        return;
    }
    try {
        insWeg_->param(QStringLiteral("WEGNUMMER"), nummer);
        insWeg_->param(QStringLiteral("GIPFELNAME"), gipfel);
        insWeg_->param(QStringLiteral("WEGNAME"), weg);
        insWeg_->param(QStringLiteral("GRAD"), grad);
        insWeg_->ausfuehren();
    } catch (const wk::db::DbFehler& f) {
        protokoll_ << QStringLiteral("Weg %1 (%2, %3) nicht gelesen: %4").arg(nummer).arg(gipfel, weg, f.text());
        return;
    }
    int n = 0;
    for (const TTKommentar& k : s.kommentare) {
        const QString text = typografieErsetzen(k.text), autor = typografieErsetzen(k.autor);
        const QString zeichen = nichtLatin1(text + autor);
        if (!zeichen.isEmpty()) {
            protokoll_ << QStringLiteral("Kommentar von %1 vom %2 zu Weg %3: enthält Zeichen, die die Datenbank nicht speichern kann: %4")
                              .arg(autor, k.zeit.toString(QStringLiteral("dd.MM.yyyy hh:mm")))
                              .arg(nummer)
                              .arg(zeichen);
            continue;
        }
        try {
            insKommentar_->param(QStringLiteral("WEGNUMMER"), nummer);
            insKommentar_->param(QStringLiteral("DZ"), k.zeit);
            // The author name is cut to 80 characters before it is stored.
            insKommentar_->param(QStringLiteral("AUTOR"), autor.left(80));
            insKommentar_->param(QStringLiteral("Q"), k.wertung);
            insKommentar_->param(QStringLiteral("KTEXT"), text);
            insKommentar_->ausfuehren();
            ++n;
        } catch (const wk::db::DbFehler& f) {
            protokoll_ << QStringLiteral("Kommentar von %1 zu Weg %2 nicht gelesen: %3").arg(autor).arg(nummer).arg(f.text());
        }
    }
    // Signals the running total and this page's count; comments that failed are not included.
    kommentareGesamt_ += n;
    Q_EMIT kommentareGezaehlt(kommentareGesamt_, n);
}

// Does nothing and returns an empty result unless verbinden brought the state to Bereit. The
// staging tables are emptied and committed before the first page is fetched.
TTImport::Ergebnis TTImport::download()
{
    Ergebnis e;
    if (zustand_ != Zustand::Bereit) return e;
    auto& dm = wk::db::dm1();
    anhalten_ = false;
    wk::setzeAbbruch(false);
    const bool voll = opt_.modus == Modus::Vollstaendig;
    dm.ausfuehren(QStringLiteral("delete from import_tt_kommentare"));
    dm.ausfuehren(QStringLiteral("delete from import_tt_wege"));
    dm.commitRetaining();

    // Update mode walks nummern_, so the start number only matters in full mode.
    int start = voll ? opt_.start : 1;
    bool fortsetzung = false;
    if (voll) {
        const int weiter = int(wk::einstellung::TtFortsetzenAb.lesen());
        // Offers to resume only when the stored position lies after the start and not past the
        // end: with start 1, ende 9050 and 4200 stored, the user is asked, and yes gives start
        // 4200 with fortsetzung set for the comment filter.
        if (weiter > start && weiter <= opt_.ende
            && wk::dialoge().frageJaNein(
                QStringLiteral("Der letzte Download wurde bei Position %1 angehalten.\rSoll er dort fortgesetzt werden?").arg(weiter))) {
            start = weiter;
            fortsetzung = true;
        }
    }
    // The prepared inserts live only for this loop and are reset right after it.
    insWeg_ = std::make_unique<wk::db::FbAbfrage>(dm.verbindung());
    insWeg_->setSql(QStringLiteral("INSERT INTO import_tt_wege (wegnummer,gipfelname,wegname,grad)  VALUES (:Wegnummer,:Gipfelname,:Wegname,:Grad)"));
    insKommentar_ = std::make_unique<wk::db::FbAbfrage>(dm.verbindung());
    insKommentar_->setSql(QStringLiteral("INSERT INTO IMPORT_TT_KOMMENTARE (wegnummer,dz,autor,q,ktext)  VALUES (:Wegnummer,:dz,:Autor,:Q,:KText)"));
    protokoll_ = QStringList{QStringLiteral("Teufelsturm Import ")
                             + QLocale(QLocale::German, QLocale::Germany).toString(QDateTime::currentDateTime(), QStringLiteral("dddd d. MMMM yyyy  hh:mm"))
                             + QStringLiteral(" Uhr")};
    kommentareGesamt_ = 0;
    setzeZustand(Zustand::Laeuft);
    uhr_.start();

    // qMax keeps the count at zero when ende lies before start; start 4200 and ende 9050 give 4851
    // pages.
    const int anzahl = voll ? qMax(0, opt_.ende - start + 1) : int(nummern_.size());
    int fehlerFolge = 0, ersterFehler = 0, letzte = 0;
    QString stoerung;
    for (int i = 0; i < anzahl; ++i) {
        const int nr = voll ? start + i : nummern_[i];
        letzte = nr;
        const QString pos = voll ? QStringLiteral("Position: %1/%2").arg(nr).arg(opt_.ende)
                                 : QStringLiteral("Position: %1 (%2) /%3").arg(i + 1).arg(nr).arg(opt_.ende);
        Q_EMIT positionGeaendert(pos, voll ? nr : i + 1, voll ? opt_.start : 1, voll ? opt_.ende : anzahl);
        status(QStringLiteral("Download läuft ... ") + vergangen());
        Q_EMIT zeitGeaendert(QStringLiteral("Zeit: ") + vergangen());
        ++e.seiten;
        const wk::online::HttpAntwort a = wk::online::fctHTTPHolen(QUrl(adresse(nr)), true);
        // The page under way was not read, so a full run resumes at this same number; update runs
        // keep no resume position.
        if (a.fehlerart == wk::online::HttpFehler::Abgebrochen || anhalten_) {
            e.angehalten = true;
            e.weiterAb = voll ? nr : 0;
            break;
        }
        if (!a.ok) {
            // A 404 means no route under this number: the error run resets and the loop moves on
            // without logging.
            if (a.fehlerart == wk::online::HttpFehler::HttpStatus && a.status == 404) {
                fehlerFolge = 0;   // no route under this number
                continue;
            }
            protokoll_ << QStringLiteral("Weg %1: %2").arg(nr).arg(a.fehler);
            // Remembers the first number of an error run; if 500, 501 and 502 all fail, the run
            // stops and resumes at 500.
            if (fehlerFolge++ == 0) ersterFehler = voll ? nr : 0;
            if (fehlerFolge >= FehlerInFolge) {
                e.angehalten = true;
                e.weiterAb = ersterFehler;
                stoerung = a.fehler;
                break;
            }
            continue;
        }
        fehlerFolge = 0;
        const QStringList zeilen = htmlZeilen(a.text());
        // Pages of at most one line are skipped silently, and only Gelesen pages are stored.
        if (zeilen.size() > 1) {
            const TTWegSeite s = wegSeiteLesen(zeilen);
            if (s.art == TTWegSeite::Art::Unvollstaendig) {
                protokoll_ << QStringLiteral("Weg %1: Seite nicht lesbar (%2)").arg(nr).arg(s.fehler);
            } else if (s.art == TTWegSeite::Art::Gelesen) {
                seiteVerarbeiten(nr, s);
                if (!s.gipfel.isEmpty()) ++e.wegeGelesen;
            }
        }
        // A stop after a finished page resumes at the next number; if that page was the last one,
        // the run counts as complete.
        if (anhalten_) {
            e.angehalten = i + 1 < anzahl;
            e.weiterAb = voll && e.angehalten ? nr + 1 : 0;
            break;
        }
    }
    wk::setzeAbbruch(false);
    insWeg_.reset();
    insKommentar_.reset();
    status(QStringLiteral("Download abgeschlossen bei Position: %1").arg(letzte));
    Q_EMIT positionGeaendert(QString(), 0, 0, 0);
    if (voll) {
        // Only full mode keeps a resume position; otherwise any stored one is cleared by an empty
        // value.
        if (e.angehalten && e.weiterAb > 0) wk::einstellung::TtFortsetzenAb.setzen(e.weiterAb);
        else wk::einstellung::TtFortsetzenAb.setzenRoh(QString());
    }

    setzeZustand(Zustand::Speichert);
    e.gespeichert = speichern(e, fortsetzung);
    if (!e.gespeichert) {
        // Nothing was kept: the next full download reads these pages again.
        if (voll && start > opt_.start) wk::einstellung::TtFortsetzenAb.setzen(start);
        setzeZustand(Zustand::NichtVerbunden);
        return e;
    }

    e.meldung = QStringLiteral("Import abgeschlossen.\r")
                + mehrzahl(e.kommentareGelesen, QStringLiteral("Keine neuen Kommentare."), QStringLiteral("Einen Kommentar gelesen."),
                           QStringLiteral("%1 Kommentare gelesen."))
                + QLatin1Char('\r')
                + mehrzahl(e.kommentareNeu, QStringLiteral("Keine neuen Kommentare gespeichert."),
                           QStringLiteral("Einen neuen Kommentar gespeichert."), QStringLiteral("%1 neue Kommentare gespeichert."));
    if (!stoerung.isEmpty()) e.meldung += QStringLiteral("\r\rDie Verbindung zum Teufelsturm ist gestört:\r") + stoerung;
    if (e.angehalten && e.weiterAb > 0)
        e.meldung += QStringLiteral("\r\rDer Download wurde bei Position %1 angehalten und kann dort fortgesetzt werden.").arg(e.weiterAb);
    status(QStringLiteral("... abgeschlossen"));
    // The first protocol entry is the header, so the message area only opens when something was
    // logged after it.
    if (protokoll_.size() > 1) {
        auto& m = wk::meldungsbereich();
        m.formulareVerbergen();
        m.leeren();
        for (const QString& z : protokoll_) m.zeile(z);
        m.zeigen();
    }
    setzeZustand(Zustand::NichtVerbunden);
    wk::dialoge().info(e.meldung);
    return e;
}

// Shows a cancellable progress bar closed by the scope guard. The work step is only finished when
// both steps return true; on false or DbFehler the scope is left without abschliessen, and the
// user is told nothing was kept.
bool TTImport::speichern(Ergebnis& e, bool fortsetzung)
{
    auto& dm = wk::db::dm1();
    wk::setzeAbbruch(false);
    wk::FortschrittSchliesser zu;
    wk::fortschritt().zeigenBalken(QStringLiteral("Speicherung der Wege ..."));
    wk::fortschritt().abbruchKnopf(true);
    try {
        wk::db::OhneRueckgaengig ohne(QStringLiteral("Import"));
        wk::db::Arbeitsschritt schritt(dm, wk::db::Arbeitsschritt::Art::Stapel);
        // Renames only "AW" and "aw"; other spellings such as "Aw" stay as they are.
        dm.verbindung().ausfuehren(QStringLiteral("UPDATE import_tt_wege SET wegname='Alter Weg' WHERE wegname='AW' "));
        dm.verbindung().ausfuehren(QStringLiteral("UPDATE import_tt_wege SET wegname='Alter Weg' WHERE wegname='aw' "));
        // Short-circuits, so comments are not stored when the route step was cancelled.
        if (!wegeSpeichern(e) || !kommentareSpeichern(e, fortsetzung)) {
            wk::fortschritt().schliessen();
            wk::dialoge().info(QStringLiteral("Die Speicherung wurde abgebrochen; nichts wurde übernommen."));
            return false;
        }
        schritt.abschliessen();
    } catch (const wk::db::DbFehler& f) {
        wk::fortschritt().schliessen();
        wk::dialoge().fehler(QStringLiteral("Die gelesenen Daten konnten nicht gespeichert werden; nichts wurde übernommen.\r")
                             + f.text());
        return false;
    }
    return true;
}

// Handles only staging routes whose number is not yet in wege.key_tt. It first links each one to
// an existing route on the same peak, and otherwise creates a new route unless nurVorhandeneWege
// is set. Ordering by peak name keeps each peak's routes together.
bool TTImport::wegeSpeichern(Ergebnis& e)
{
    auto& dm = wk::db::dm1();
    auto& v = dm.verbindung();
    const QString offen = QStringLiteral(" from import_tt_wege w where not exists (select 1 from wege x where x.key_tt = w.wegnummer)");
    const qint64 anzahl = dm.fctSQLZahl(QStringLiteral("select count(*)") + offen);
    status(QStringLiteral("%1 zu importieren.").arg(anzahl));
    wk::fortschritt().setzeText(QStringLiteral("Speicherung der Wege ..."));
    // The +1 keeps the maximum above zero when no route is open.
    wk::fortschritt().setzeMaximum(int(anzahl) + 1);
    const auto wege = dm.fctSQLZeilen(QStringLiteral("select w.wegnummer, w.gipfelname, w.wegname, w.grad") + offen
                                      + QStringLiteral(" order by w.gipfelname, w.wegnummer"));
    QSet<QString> unbekannt;
    QSet<int> neueAnGipfel;
    QStringList fehlgeschlagen;
    int i = 0;
    for (const QVariantMap& z : wege) {
        wk::fortschritt().setzePosition(++i);
        wk::ereignisseVerarbeiten();
        // Cancelling returns false, which makes speichern report that nothing was kept.
        if (wk::abbruchAngefordert()) return false;
        const int nummer = z.value(QStringLiteral("WEGNUMMER")).toInt();
        const QString gipfel = z.value(QStringLiteral("GIPFELNAME")).toString();
        QString weg = z.value(QStringLiteral("WEGNAME")).toString();
        const QString grad = z.value(QStringLiteral("GRAD")).toString();
        // Takes the lowest gipfel id linked through the catalogue's mid_rgg; zero means the peak
        // is unknown, and it is logged once per name.
        const int gipfelId = int(dm.fctSQLZahl(
            QStringLiteral("select first 1 g.id from ttkataloggipfel t inner join gipfel g on g.mid_rgg = t.mid_rgg "
                           "where t.ttgipfel = :NAME order by g.id"),
            {{QStringLiteral("NAME"), gipfel}}));
        if (gipfelId <= 0) {
            if (!unbekannt.contains(gipfel)) protokoll_ << gipfel + QStringLiteral("... Gipfel nicht gefunden. ");
            unbekannt.insert(gipfel);
            continue;
        }
        // Tries an exact match first, then a match by spelling, then a fuzzy one; the first
        // non-zero id wins.
        int wegId = wk::db::fctWegID(gipfelId, weg);
        if (!wegId) wegId = wk::db::fctWegIDNachSchreibweise(gipfelId, weg);
        if (!wegId) wegId = wk::db::fctWegIDUnscharf(gipfelId, weg);
        if (wegId) {
            wk::db::FbAbfrage q(v);
            q.setSql(QStringLiteral("update wege set key_tt=:NR where id=:ID"));
            q.param(QStringLiteral("NR"), nummer);
            q.param(QStringLiteral("ID"), wegId);
            q.ausfuehren();
            ++e.wegeVerknuepft;
            wk::db::melden(wk::db::Satzart::Weg, wegId, wk::db::Vorgang::Geaendert, gipfelId);
            continue;
        }
        if (opt_.nurVorhandeneWege) continue;
        const QString richtig = wk::db::fctSchreibweiseWeg(weg);
        if (!richtig.isEmpty()) weg = richtig;
        // Splits the site's grade text into the four grade columns; parts left at 0 are stored as
        // NULL.
        const wk::TGRD g = wk::GradZerlegen(grad);
        const int id = dm.fctNeueID(QStringLiteral("wege"));
        try {
            wk::db::FbAbfrage q(v);
            q.setSql(QStringLiteral("INSERT INTO wege (id, weg_guid, gipfel_id, weg, grdx, grdxou, grdxrp, grdsp, key_tt, typ, b, x, privat) "
                                    "VALUES (:id, :guid, :Gipfel_id, :Weg, :Grdx, :Grdxou, :Grdxrp, :Grdsp, :Key_tt, 0, 'F', 'F', 'F')"));
            q.param(QStringLiteral("ID"), nullWennNull(id));
            q.param(QStringLiteral("GUID"), wk::db::TDM1::fctNeueGUID());
            q.param(QStringLiteral("GIPFEL_ID"), gipfelId);
            q.param(QStringLiteral("WEG"), weg);
            q.param(QStringLiteral("GRDX"), nullWennNull(g.GrdX));
            q.param(QStringLiteral("GRDXOU"), nullWennNull(g.GrdXOU));
            q.param(QStringLiteral("GRDXRP"), nullWennNull(g.GrdXRP));
            q.param(QStringLiteral("GRDSP"), nullWennNull(g.GrdSP));
            q.param(QStringLiteral("KEY_TT"), nummer);
            q.ausfuehren();
        } catch (const wk::db::DbFehler& f) {
            fehlgeschlagen << gipfel + QLatin1Char(' ') + weg + QLatin1Char(' ') + grad;
            ++e.fehler;
            continue;
        }
        ++e.wegeAngelegt;
        neueAnGipfel.insert(gipfelId);
        wk::db::melden(wk::db::Satzart::Weg, id, wk::db::Vorgang::Angelegt, gipfelId);
        // A mark is only added when a user id is set; a failed mark is swallowed and the route
        // stays.
        if (wk::db::Sitzung::nutzerId > 0) {
            try {
                wk::db::FbAbfrage t(v);
                t.setSql(QStringLiteral("INSERT INTO VTAG (ZIEL_TYP,ZIEL_ID,NUTZER_ID, TAG_ID,ZEITSTEMPEL) VALUES (7, :ID, :NUTZER, 48, current_timestamp)"));
                t.param(QStringLiteral("ID"), id);
                t.param(QStringLiteral("NUTZER"), wk::db::Sitzung::nutzerId);
                t.ausfuehren();
                wk::db::melden(wk::db::Satzart::Markierung, id, wk::db::Vorgang::Angelegt, TagTeufelsturm);
            } catch (const wk::db::DbFehler&) {
                // The mark is a help, the route counts.
            }
        }
    }
    // Positions are renumbered once per peak that gained routes, after all inserts.
    for (int gipfelId : neueAnGipfel) dm.pcdPosNrNeuWege(gipfelId);
    if (!fehlgeschlagen.isEmpty()) {
        protokoll_ << QStringLiteral("Fehler beim Import von Wegen") << QString() << fehlgeschlagen;
        wk::dialoge().info(QStringLiteral("%1 Fehler aufgetreten.").arg(e.fehler));
    }
    return true;
}

// New comments are counted as the rise in the table's row count from c0, so rows added by this
// method through any path are included.
bool TTImport::kommentareSpeichern(Ergebnis& e, bool fortsetzung)
{
    auto& dm = wk::db::dm1();
    auto& v = dm.verbindung();
    const qint64 c0 = dm.fctSQLZahl(QStringLiteral("select count(*) from kommentare"));
    const bool vorhanden = dm.fctSQLZahl(QStringLiteral("select count(*) from kommentare where quelle=6")) > 0;
    // With no stored comments from this source there is no newest time to compare against, so
    // "only new" is switched off and the UI is told.
    if (!vorhanden && opt_.nurNeueKommentare) {
        opt_.nurNeueKommentare = false;
        Q_EMIT nurNeueKommentareAus();
    }
    // A download that goes on where the last one stopped reads older pages:
    // their comments are older than the newest stored one, and count too.
    QString filter;
    Parameter p;
    // Filters on times after the newest stored comment, except when resuming, since older pages
    // carry older comments.
    if (opt_.nurNeueKommentare && !fortsetzung) {
        filter = QStringLiteral(" where k.dz > (select max(zeitstempel) from kommentare where quelle=6)");
    }
    const qint64 anzahl = dm.fctSQLZahl(QStringLiteral("select count(*) from import_tt_kommentare k") + filter, p);
    wk::fortschritt().setzeText(QStringLiteral("Speicherung der Kommentare ..."));
    wk::fortschritt().setzeMaximum(int(anzahl) + 1);
    wk::fortschritt().setzePosition(0);
    const auto liste = dm.fctSQLZeilen(QStringLiteral("select k.wegnummer, k.dz, k.autor, k.q, k.ktext from import_tt_kommentare k")
                                           + filter + QStringLiteral(" order by k.dz, k.id"),
                                       p);
    QString letzterAutor;
    int autorId = 0;
    int i = 0;
    for (const QVariantMap& z : liste) {
        ++i;
        // Progress updates and cancel checks happen at rows 1, 51, 101 and so on, not on every
        // row.
        if (i % 50 == 1) {
            wk::fortschritt().setzePosition(i);
            wk::fortschritt().setzeText(QStringLiteral("Speicherung der Kommentare ... %1 / %2").arg(i).arg(anzahl + 1));
            wk::ereignisseVerarbeiten();
            if (wk::abbruchAngefordert()) return false;
        }
        QString autor = z.value(QStringLiteral("AUTOR")).toString().trimmed();
        if (autor.isEmpty()) autor = QStringLiteral("unbekannt");
        // The author id is looked up again only when the author changes or the last id was not
        // positive.
        if (autor != letzterAutor || autorId <= 0) {
            autorId = wk::db::fctAutorID(autor, QuelleTeufelsturm, true);
            letzterAutor = autor;
        }
        const int wegId = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from wege where key_tt=:NR order by id"),
                                            {{QStringLiteral("NR"), z.value(QStringLiteral("WEGNUMMER"))}}));
        const QString text = z.value(QStringLiteral("KTEXT")).toString();
        // Skips rows whose route number has no route, such as an unknown peak or an uncreated
        // route, and rows with empty text; neither counts as read.
        if (wegId <= 0 || text.trimmed().isEmpty()) continue;
        ++e.kommentareGelesen;
        const QDateTime zeit = z.value(QStringLiteral("DZ")).toDateTime();
        // A duplicate has the same author, time, route and identical text, so running over the
        // same pages again adds nothing twice.
        bool doppelt = false;
        for (const QVariantMap& k : dm.fctSQLZeilen(
                 QStringLiteral("select kommentar from kommentare where quelle=6 and ziel_typ=7 and autor=:A and zeitstempel=:Z and ziel_id=:W"),
                 {{QStringLiteral("A"), autorId}, {QStringLiteral("Z"), zeit}, {QStringLiteral("W"), wegId}}))
            if (k.value(QStringLiteral("KOMMENTAR")).toString() == text) doppelt = true;
        if (doppelt) continue;
        try {
            wk::db::FbAbfrage q(v);
            q.setSql(QStringLiteral("insert into kommentare (ziel_typ, ziel_id, autor, quelle, zeitstempel, qk, kommentar)  "
                                    "values (7, :Ziel_id, :Autor, 6, :Zeitstempel, :Qk, :Kommentar)"));
            q.param(QStringLiteral("ZIEL_ID"), wegId);
            q.param(QStringLiteral("AUTOR"), nullWennNull(autorId));
            q.param(QStringLiteral("ZEITSTEMPEL"), zeit);
            q.param(QStringLiteral("QK"), wertungZahl(z.value(QStringLiteral("Q")).toString()));
            q.param(QStringLiteral("KOMMENTAR"), text);
            q.ausfuehren();
            wk::db::melden(wk::db::Satzart::Kommentar, 0, wk::db::Vorgang::Angelegt, wegId);
        } catch (const wk::db::DbFehler& f) {
            protokoll_ << QStringLiteral("Kommentar von %1 zu Weg %2 nicht gespeichert: %3")
                              .arg(autor)
                              .arg(z.value(QStringLiteral("WEGNUMMER")).toInt())
                              .arg(f.text());
        }
    }
    e.kommentareNeu = int(dm.fctSQLZahl(QStringLiteral("select count(*) from kommentare")) - c0);
    return true;
}

// Errors while emptying the staging tables are ignored; duplicate comments are then removed and
// committed, the route option is saved, and the state goes back to NichtVerbunden.
void TTImport::beenden()
{
    auto& dm = wk::db::dm1();
    if (dm.verbunden()) {
        // Leftovers of the work tables do no harm; the end of an import must not fail on them.
        try {
            dm.ausfuehren(QStringLiteral("delete from import_tt_kommentare"));
            dm.ausfuehren(QStringLiteral("delete from import_tt_wege"));
        } catch (const wk::db::DbFehler&) {
        }
        dm.fctDoppelteKommentareLoeschen();
        dm.commitRetaining();
    }
    wk::einstellung::TtNurVorhandeneWege.setzen(opt_.nurVorhandeneWege);
    anhalten_ = false;
    setzeZustand(Zustand::NichtVerbunden);
}

// For typ 6 it builds a search link by the peak's catalogue name; for typ 7 it builds the route
// page from KEY_TT, falling back to the fkey table. Any other type or missing key gives an empty
// URL.
QUrl rechercheAdresse(int typ, int id)
{
    auto& dm = wk::db::dm1();
    if (typ == 6) {
        const QString name = dm.fctSQLWert(QStringLiteral("select first 1 ttgipfel from TTKATALOGGIPFEL inner join gipfel on gipfel.gipfel=TTKATALOGGIPFEL.wkgipfel "
                                                          "where gipfel.id=:ID"),
                                           QStringLiteral("TTGIPFEL"), {{QStringLiteral("ID"), id}})
                                 .toString()
                                 .trimmed();
        if (name.isEmpty()) return {};
        QUrl u(TTImport::basis() + QStringLiteral("/wege/suche.php"));
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("text"), name);
        u.setQuery(q);
        return u;
    }
    if (typ == 7) {
        // The import keeps the site's number in KEY_TT; older data in the outside keys.
        qint64 nr = dm.fctSQLZahl(QStringLiteral("select key_tt from wege where id=:ID"), {{QStringLiteral("ID"), id}});
        // The fkey text is parsed as a number, so a non-numeric key gives 0 and no link.
        if (nr <= 0)
            nr = dm.fctSQLWert(QStringLiteral("select first 1 fkey from fkey where ziel_typ=7 and quelle_id=6 and ziel_id=:ID"),
                               QStringLiteral("FKEY"), {{QStringLiteral("ID"), id}})
                     .toString()
                     .trimmed()
                     .toLongLong();
        if (nr <= 0) return {};
        return QUrl(TTImport::basis() + QStringLiteral("/wege/bewertungen/anzeige.php?wegnr=") + QString::number(nr));
    }
    return {};
}

// An empty or invalid link shows a message instead of opening the browser.
void pcdRecherche(int typ, int id)
{
    const QUrl u = rechercheAdresse(typ, id);
    if (!u.isValid() || u.isEmpty()) {
        wk::dialoge().info(QStringLiteral("Keine Recherche möglich!"));
        return;
    }
    wk::online::browserOeffnen(u);
}

} // namespace wk::import::tt
