/*
 * Builds the edit forms for regions, areas, summit groups and summits on FormBasis, each bound to
 * its own dm1 dataset. TFrameOrt supplies the shared layout (group box, form rows, button bar,
 * navigator), field factories that bind widgets to columns through bindung(), combo lists refilled
 * on demand, and a name field whose clean-up rule runs on focus loss and before saving. The
 * subclasses add their fields and action buttons and register the buttons in aktionsKnoepfe_, so
 * the base can disable them for new or deleted records. Button clicks become signals such as
 * neuesKind, geloescht and gruppeAngelegt, or delete calls whose database errors are shown to the
 * user. TFrameGipfel also handles closure dates, GPS input and a status line.
 */
#include "domain/orte/ui/FrameOrte.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace wk::orte {

using wk::db::Datensatz;
using wk::db::dm1;

namespace {
// Both an invalid and a null QVariant count as empty.
bool leer(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A name input that applies the name rule when it loses the focus.
class NamensEingabe : public QLineEdit {
public:
    // The callback is held for the widget's lifetime and is called on every focus loss.
    NamensEingabe(std::function<void()> verlassen) : verlassen_(std::move(verlassen)) {}

protected:
    void focusOutEvent(QFocusEvent* e) override
    {
        // The base handler runs first, so the edit has finished losing focus before the name is
        // cleaned.
        QLineEdit::focusOutEvent(e);
        verlassen_();
    }

private:
    std::function<void()> verlassen_;
};

// A failed delete changed nothing; the user is told why.
bool ortLoeschen(int art, int id, const QString& name)
{
    // Any DbFehler from the delete is shown after TextLoeschFehler and a blank line, and false is
    // returned, so callers keep the record open.
    try {
        return fctOrtLoeschen(art, id, name);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(TextLoeschFehler + QStringLiteral("\r\r") + e.meldung());
        return false;
    }
}
} // namespace

// ================================================================ base

TFrameOrt::TFrameOrt(Datensatz& ds, const QString& titel, QWidget* eltern) : FormBasis(ds, eltern)
{
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(4, 4, 4, 4);
    box_ = new QGroupBox(titel, this);
    aussen->addWidget(box_);
    spalte_ = new QVBoxLayout(box_);
    form_ = new QFormLayout;
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form_->setRowWrapPolicy(QFormLayout::WrapLongRows);
    spalte_->addLayout(form_);
    // The navigator sits below the group box, and the stretch keeps both at the top.
    aussen->addWidget(navigator());
    aussen->addStretch();
    // Nothing can be made under, or deleted again from, a deleted place.
    const auto aus = [this] {
        for (QPushButton* k : aktionsKnoepfe_) k->setEnabled(false);
    };
    // aktionsKnoepfe_ is read only when the signal fires, so a subclass can fill the list after
    // this constructor has run.
    connect(this, &TFrameOrt::geloescht, this, aus);
}

bool TFrameOrt::vorSpeichern()
{
    // The clean-up rule runs first, so the check below sees the cleaned text.
    if (name_) nameVerlassen();
    // Regions, areas and summits need a name (the database refuses none).
    if (name_ && pflicht_.isValid() && datensatz().text(nameSpalte_).trimmed().isEmpty()) {
        // The article comes from the box title. typAnpassen can switch that title to Höhle, and
        // any title not listed is treated as a summit.
        const QString art = gruppe()->title();
        const QString wen = art == QLatin1String("Region") ? QStringLiteral("die Region")
                            : art == QLatin1String("Gebiet") ? QStringLiteral("das Gebiet")
                            : art == QLatin1String("Höhle") ? QStringLiteral("die Höhle")
                                                             : QStringLiteral("den Gipfel");
        wk::dialoge().warnung(QStringLiteral("Bitte gib einen Namen für %1 ein.").arg(wen));
        name_->setFocus();
        // Returning false leaves the record unsaved, with the focus in the name field.
        return false;
    }
    return true;
}

void TFrameOrt::neuAnzeigen(const OrtKontext& kontext)
{
    // The context is forced to a new record and the action buttons are disabled. The dataset is
    // not reopened here, so the form shows whatever row it already holds.
    kontext_ = kontext;
    kontext_.neuerfassung = true;
    for (QPushButton* k : aktionsKnoepfe_) k->setEnabled(false);
    listenFuellen();
    felderAnzeigen();
    nachOeffnen();
    namensfeldHervorheben();
}

void TFrameOrt::anzeigen(int id, const OrtKontext& kontext)
{
    // Pending changes of the shown record must be resolved first; if that fails, the form stays on
    // the current record.
    if (!ausstehendeSpeichern()) return;
    kontext_ = kontext;
    // The action buttons are enabled unless the context marks the record as new.
    for (QPushButton* k : aktionsKnoepfe_) k->setEnabled(!kontext.neuerfassung);
    datensatz().schliessen();
    datensatz().oeffnen(id);
    listenFuellen();
    felderAnzeigen();
    // nachOeffnen is the subclass hook; it runs after the fields have been shown.
    nachOeffnen();
}

void TFrameOrt::listenFuellen()
{
    for (Liste& l : listen_) {
        // A list is filled once unless jedesMal is set. Those lists depend on a setting or on the
        // current record, so they are rebuilt on every open.
        if (l.gefuellt && !l.jedesMal) continue;
        // Signals are blocked, so no slot connected to the box sees the box being cleared and
        // refilled.
        QSignalBlocker b(l.box);
        l.box->clear();
        // The empty first entry with null data stands for an unset column.
        l.box->addItem(QString(), QVariant());
        for (const auto& [text, wert] : l.fuellen()) l.box->addItem(text, wert);
        l.gefuellt = true;
    }
}

QLineEdit* TFrameOrt::textFeld(const QString& spalte) { return bindung().text(new QLineEdit(this), spalte); }

QLineEdit* TFrameOrt::zahlFeld(const QString& spalte)
{
    auto* e = bindung().zahl(new QLineEdit(this), spalte);
    e->setMaximumWidth(80);
    return e;
}

QCheckBox* TFrameOrt::flagFeld(const QString& spalte, const QString& text)
{
    return bindung().flag(new QCheckBox(text, this), spalte);
}

QPlainTextEdit* TFrameOrt::memoFeld(const QString& spalte) { return bindung().memo(new QPlainTextEdit(this), spalte); }

QComboBox* TFrameOrt::listeFeld(const QString& spalte, std::function<Auswahl()> fuellen, bool jedesMal)
{
    auto* c = bindung().liste(new QComboBox(this), spalte);
    // Registered so that listenFuellen fills this box.
    listen_.append({c, std::move(fuellen), jedesMal});
    return c;
}

QLineEdit* TFrameOrt::nameFeld(const QString& spalte, QColor pflichtfarbe)
{
    // The widget is created without a parent and given the form as parent afterwards.
    auto* e = new NamensEingabe([this] { nameVerlassen(); });
    e->setParent(this);
    bindung().text(e, spalte);
    e->setAccessibleName(QStringLiteral("Name"));
    name_ = e;
    // The column name is stored in upper case, and nameVerlassen and vorSpeichern use that form
    // for setzeWert and text.
    nameSpalte_ = spalte.toUpper();
    // An invalid colour marks the name as optional, which turns off both the clean-up rule and the
    // name check.
    pflicht_ = pflichtfarbe;
    // The group's name is free text: not coloured unless a new group asks for it.
    if (pflichtfarbe.isValid()) pflichtfeld(e, pflichtfarbe);
    return e;
}

void TFrameOrt::nameVerlassen()
{
    // Nothing happens without a name field, for an optional name, or while the field is read-only.
    if (!name_ || !pflicht_.isValid() || name_->isReadOnly()) return;
    const QString vorher = name_->text();
    const QString neu = fctNameBereinigen(vorher);
    // Only a changed result is written, to the widget and to the dataset column together, so the
    // display and the stored value agree.
    if (neu != vorher) {
        name_->setText(neu);
        datensatz().setzeWert(nameSpalte_, neu);
    }
    pflichtfarbenSetzen();
}

void TFrameOrt::namensfeldHervorheben()
{
    if (!name_) return;
    QPalette p = name_->palette();
    // A blank name gets the mandatory colour; a filled one keeps the palette it already has.
    if (name_->text().trimmed().isEmpty()) p.setColor(QPalette::Base, wk::formular::farbePflichtfeld());
    name_->setPalette(p);
    name_->setFocus();
}

QPushButton* TFrameOrt::knopf(const QString& text, const QString& hinweis, const QString& name)
{
    auto* k = new QPushButton(text, this);
    k->setToolTip(hinweis);
    k->setObjectName(name);
    // The hint text also serves as the accessible name.
    k->setAccessibleName(hinweis);
    return k;
}

void TFrameOrt::knopfLeiste(const QList<QPushButton*>& knoepfe)
{
    auto* l = new QHBoxLayout;
    for (QPushButton* k : knoepfe) l->addWidget(k);
    l->addStretch();
    // The button bar goes below the form rows inside the group box.
    spalte_->addLayout(l);
}

// ================================================================ region

TFrameRegion::TFrameRegion(QWidget* eltern) : TFrameOrt(dm1().SetRegion(), QStringLiteral("Region"), eltern)
{
    setObjectName(QStringLiteral("FrameRegion"));
    // If the setting has never been set, it becomes NEIN, so the country list starts with the
    // typical countries only.
    if (wk::einstellung::OptAlleLaender.leer()) wk::einstellung::OptAlleLaender.setzen(QStringLiteral("NEIN"));
    formular()->addRow(QStringLiteral("Name"), nameFeld(QStringLiteral("REGION"), wk::formular::farbePflichtfeld()));
    auto* n2 = textFeld(QStringLiteral("NAME2"));
    n2->setToolTip(QStringLiteral("Weitere Namen, landessprachliche Bezeichnung"));
    formular()->addRow(QString(), n2);
    auto* land = listeFeld(
        QStringLiteral("LAND_ID"), [] { return laenderAuswahl(wk::istJaWert(wk::einstellung::OptAlleLaender.roh())); }, true);
    land->setToolTip(QStringLiteral("Land in dem die Region liegt"));
    knopfLaender = knopf(QStringLiteral("..."), QStringLiteral("Einstellungen zu Ländern ändern (alle anzeigen)"),
                         QStringLiteral("ButtonLaender"));
    knopfLaender->setMaximumWidth(28);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(land, 1);
    zeile->addWidget(knopfLaender);
    formular()->addRow(QStringLiteral("Land"), zeile);
    formular()->addRow(QString(), flagFeld(QStringLiteral("B"), QStringLiteral("besonders bedeutend")));
    formular()->addRow(QStringLiteral("Notiz"), memoFeld(QStringLiteral("NOTIZ")));
    knopfGebiet = knopf(QStringLiteral("Gebiet"), QStringLiteral("Neues Gebiet dieser Region anlegen"), QStringLiteral("ButtonGebiet"));
    knopfLoeschen = knopf(QStringLiteral("Region"), QStringLiteral("Region löschen"), QStringLiteral("ButtonLoeschen"));
    knopfLoeschen->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    knopfGebiet->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    knopfLeiste({knopfGebiet, knopfLoeschen});
    aktionsKnoepfe_ = {knopfGebiet, knopfLoeschen};
    connect(knopfLaender, &QPushButton::clicked, this, [this] { laenderEinstellung(); });
    // The new area's parent is this region's key.
    connect(knopfGebiet, &QPushButton::clicked, this, [this] { Q_EMIT neuesKind(id()); });
    connect(knopfLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
    // A new region row has no area to add to and nothing to delete yet.
    connect(&datensatz(), &Datensatz::zustandWechsel, this, [this](Datensatz::Zustand z) {
        // The form reacts only while it is visible, so state changes of the dataset made while the
        // form is hidden leave its buttons alone.
        if (!isVisible()) return;
        const bool an = z != Datensatz::Zustand::Einfuegen;
        knopfGebiet->setEnabled(an);
        knopfLoeschen->setEnabled(an);
    });
}

void TFrameRegion::laenderEinstellung()
{
    // The question matches the current setting, and a yes switches the setting to the other value.
    const bool alle = wk::istJaWert(wk::einstellung::OptAlleLaender.roh());
    const QString frage = alle ? QStringLiteral("Derzeit werden alle Länder angezeigt, möchtest du zukünftig nur typische "
                                                "Kletterländer zur Auswahl anzeigen?")
                               : QStringLiteral("Derzeit werden nur typische Kletterländer angezeigt, möchtest du alle "
                                                "Länder zur Auswahl anzeigen?");
    if (!wk::dialoge().frageJaNein(frage)) return;
    wk::einstellung::OptAlleLaender.setzen(alle ? QStringLiteral("NEIN") : QStringLiteral("JA"));
    // The list is rebuilt for the new setting and the fields are read again, so the region's
    // country is selected in the new list.
    listenFuellen();
    felderLesen();
}

void TFrameRegion::loeschen()
{
    const int i = id();
    // A region that has not been stored yet (key 0 or less) cannot be deleted.
    if (i <= 0) return;
    // The dataset is closed and geloescht is emitted only after a successful delete; the signal
    // disables the action buttons.
    if (ortLoeschen(art::Region, i, datensatz().text(QStringLiteral("REGION")))) {
        datensatz().schliessen();
        Q_EMIT geloescht(i);
    }
}

// ================================================================ area

TFrameGebiet::TFrameGebiet(QWidget* eltern) : TFrameOrt(dm1().SetGebiet(), QStringLiteral("Gebiet"), eltern)
{
    setObjectName(QStringLiteral("FrameGebiet"));
    auto* name = nameFeld(QStringLiteral("GEBIET"), wk::formular::farbePflichtfeld());
    name->setToolTip(QStringLiteral("Name des Gebietes"));
    formular()->addRow(QStringLiteral("Name"), name);
    auto* n2 = textFeld(QStringLiteral("NAME2"));
    n2->setToolTip(QStringLiteral("Weitere Namen, landessprachliche Bezeichnung"));
    formular()->addRow(QString(), n2);
    // Without jedesMal, the rock list is filled on the first open only.
    auto* gestein = listeFeld(QStringLiteral("GESTEIN"), [] { return gesteinAuswahl(); });
    gestein->setToolTip(QStringLiteral("Art des Gesteins im Gebiet"));
    formular()->addRow(QStringLiteral("Gestein"), gestein);
    auto* skala = listeFeld(QStringLiteral("SKALA"), [] { return skalenAuswahl(); });
    skala->setToolTip(QStringLiteral("die für die Einstufung im Gebiet benutzte Schwierigkeitsskala"));
    formular()->addRow(QStringLiteral("Skala"), skala);
    auto* q = listeFeld(QStringLiteral("Q"), [] { return qAuswahl(QStringLiteral("G_HINT")); });
    q->setToolTip(QStringLiteral("Bewertung"));
    formular()->addRow(QStringLiteral("Qualität"), q);
    auto* b = flagFeld(QStringLiteral("B"), QStringLiteral("besonders bedeutend"));
    b->setToolTip(QStringLiteral("klettersportlich besonders bedeutend"));
    formular()->addRow(QString(), b);
    formular()->addRow(QStringLiteral("Notiz"), memoFeld(QStringLiteral("NOTIZ")));
    knopfGipfel = knopf(QStringLiteral("Gipfel"), QStringLiteral("Neuen Gipfel in diesem Gebiet anlegen"), QStringLiteral("ButtonGipfel"));
    knopfLoeschen = knopf(QStringLiteral("Gebiet"), QStringLiteral("Gebiet löschen"), QStringLiteral("ButtonLoeschen"));
    knopfLoeschen->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    knopfGipfel->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    knopfLeiste({knopfGipfel, knopfLoeschen});
    aktionsKnoepfe_ = {knopfGipfel, knopfLoeschen};
    connect(knopfGipfel, &QPushButton::clicked, this, [this] { Q_EMIT neuesKind(id()); });
    connect(knopfLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
}

void TFrameGebiet::nachOeffnen()
{
    // The home region's scale and rock are fixed.
    feld(QStringLiteral("SKALA"))->setEnabled(!kontext().heimatregion);
    feld(QStringLiteral("GESTEIN"))->setEnabled(!kontext().heimatregion);
}

void TFrameGebiet::loeschen()
{
    const int i = id();
    if (i <= 0) return;
    if (ortLoeschen(art::Gebiet, i, datensatz().text(QStringLiteral("GEBIET")))) {
        datensatz().schliessen();
        Q_EMIT geloescht(i);
    }
}

// ================================================================ summit group

TFrameGipfelgruppe::TFrameGipfelgruppe(QWidget* eltern)
    : TFrameOrt(dm1().SetGruppe(), QStringLiteral("Gipfelgruppe"), eltern)
{
    setObjectName(QStringLiteral("FrameGipfelgruppe"));
    // An invalid colour leaves the group name optional and skips the clean-up rule.
    auto* name = nameFeld(QStringLiteral("GRUPPE"), QColor());
    name->setToolTip(QStringLiteral("Name der Gruppe"));
    formular()->addRow(QStringLiteral("Name"), name);
    auto* k = listeFeld(QStringLiteral("KINDFGR"), [] { return qAuswahl(QStringLiteral("K_HINT")); });
    k->setToolTip(QStringLiteral("Kinderfreundlichkeit des Einstiegsbereiches"));
    formular()->addRow(QStringLiteral("Kinderfreundlichkeit"), k);
    formular()->addRow(QStringLiteral("Qualität"), listeFeld(QStringLiteral("QGR"), [] { return qAuswahl(QStringLiteral("G_HINT")); }));
    auto* b = flagFeld(QStringLiteral("B"), QStringLiteral("besonders bedeutend"));
    b->setToolTip(QStringLiteral("bergsportlich von besonderer Bedeutung"));
    formular()->addRow(QString(), b);
    auto* notiz = memoFeld(QStringLiteral("NOTIZ"));
    notiz->setToolTip(QStringLiteral("Notizen zur Gruppe"));
    formular()->addRow(QStringLiteral("Notiz"), notiz);
    knopfLoeschen = knopf(QStringLiteral("Gruppe"), QStringLiteral("Gipfelgruppe löschen"), QStringLiteral("ButtonLoeschen"));
    knopfLoeschen->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    knopfLeiste({knopfLoeschen});
    aktionsKnoepfe_ = {knopfLoeschen};
    connect(knopfLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
}

void TFrameGipfelgruppe::loeschen()
{
    const int i = id();
    if (i <= 0) return;
    // The result stays Nein when fctGruppeLoeschen throws, so an error changes nothing in the
    // form.
    GruppeLoeschen e = GruppeLoeschen::Nein;
    try {
        e = fctGruppeLoeschen(i, vorDemLoeschen);
    } catch (const wk::db::DbFehler& f) {
        wk::dialoge().fehler(TextLoeschFehler + QStringLiteral("\r\r") + f.meldung());
    }
    // Only Geloescht closes the dataset and disables the delete button. Any result other than Nein
    // is passed on through gruppeGeloescht.
    if (e == GruppeLoeschen::Geloescht) {
        datensatz().schliessen();
        knopfLoeschen->setEnabled(false);
    }
    if (e != GruppeLoeschen::Nein) Q_EMIT gruppeGeloescht(i, e);
}

// ================================================================ summit

TFrameGipfel::TFrameGipfel(QWidget* eltern) : TFrameOrt(dm1().SetGipfel(), QStringLiteral("Gipfel"), eltern)
{
    setObjectName(QStringLiteral("FrameGipfel"));
    auto* name = nameFeld(QStringLiteral("GIPFEL"), farbeGipfelPflicht());
    name->setToolTip(QStringLiteral("Name des Gipfels (Kletterzieles)"));
    formular()->addRow(QStringLiteral("Name"), name);
    auto* n2 = textFeld(QStringLiteral("NAME2"));
    n2->setToolTip(QStringLiteral("Weitere Namen, landessprachliche Bezeichnung"));
    formular()->addRow(QString(), n2);
    auto* typ = listeFeld(QStringLiteral("TYP"), [] { return gipfeltypAuswahl(); });
    typ->setToolTip(QStringLiteral("Typ des Kletterzieles (Gipfel, Massiv ...)"));
    // Only user picks trigger the change of labels and title; a programmatic change does not.
    connect(typ, &QComboBox::activated, this, [this] { typAnpassen(); });
    formular()->addRow(QStringLiteral("Typ"), typ);

    // The group list comes from the summit's current area, read each time it is filled. jedesMal
    // rebuilds it for every summit opened.
    gruppen_ = listeFeld(
        QStringLiteral("GRUPPE_ID"), [this] { return gruppenAuswahl(int(datensatz().zahl(QStringLiteral("GEBIET_ID")))); }, true);
    gruppen_->setAccessibleName(QStringLiteral("Gruppe"));
    knopfNeueGruppe = knopf(QStringLiteral("+"), QStringLiteral("Neue Gruppe anlegen"), QStringLiteral("ButtonNeueGruppe"));
    knopfGruppeAufheben = knopf(QStringLiteral("-"), QStringLiteral("Zuordnung zur Gripfelgruppe aufheben"),
                                QStringLiteral("ButtonGruppeAufheben"));
    knopfNeueGruppe->setMaximumWidth(28);
    knopfGruppeAufheben->setMaximumWidth(28);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(gruppen_, 1);
    zeile->addWidget(knopfNeueGruppe);
    zeile->addWidget(knopfGruppeAufheben);
    formular()->addRow(QStringLiteral("Gruppe"), zeile);
    connect(knopfNeueGruppe, &QPushButton::clicked, this, [this] { neueGruppe(); });
    connect(knopfGruppeAufheben, &QPushButton::clicked, this, [this] { gruppeAufheben(); });

    formular()->addRow(QStringLiteral("Qualität"), listeFeld(QStringLiteral("QG"), [] { return qAuswahl(QStringLiteral("G_HINT")); }));
    formular()->addRow(QStringLiteral("Kinderfreundlichkeit"),
                       listeFeld(QStringLiteral("KINDF"), [] { return qAuswahl(QStringLiteral("K_HINT")); }));
    auto* h = zahlFeld(QStringLiteral("H"));
    h->setToolTip(QStringLiteral("Höhe über NN bei alpinen Gipfeln, sonst maximale Wandhöhe"));
    auto* hZeile = new QHBoxLayout;
    hZeile->addWidget(h);
    hZeile->addWidget(new QLabel(QStringLiteral("m"), this));
    hZeile->addStretch();
    hoeheLabel = new QLabel(QStringLiteral("Höhe"), this);
    formular()->addRow(hoeheLabel, hZeile);
    formular()->addRow(QString(), flagFeld(QStringLiteral("B"), QStringLiteral("besonders bedeutend")));
    auto* flags = new QHBoxLayout;
    auto* x = flagFeld(QStringLiteral("X"), QStringLiteral("markiert"));
    x->setToolTip(QStringLiteral("Nutzerunabhängige Markierung"));
    flags->addWidget(x);
    auto* privat = flagFeld(QStringLiteral("PRIVAT"), QStringLiteral("privat"));
    privat->setToolTip(QStringLiteral("Gipfel als privat markieren"));
    flags->addWidget(privat);
    flags->addStretch();
    formular()->addRow(QString(), flags);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("Tabs"));
    // Closure.
    auto* sperr = new QWidget(tabs);
    auto* sl = new QFormLayout(sperr);
    auto* status = listeFeld(QStringLiteral("STATUS"), [] { return statusAuswahl(); });
    // Picking a status enables or disables the date fields without reading the dates again.
    connect(status, &QComboBox::activated, this, [this] { sperrFelderAnpassen(false); });
    sl->addRow(QStringLiteral("Status"), status);
    sperrVon = new QLineEdit(sperr);
    sperrVon->setObjectName(QStringLiteral("SperrVon"));
    sperrBis = new QLineEdit(sperr);
    sperrBis->setObjectName(QStringLiteral("SperrBis"));
    for (QLineEdit* e : {sperrVon, sperrBis}) {
        // The mask takes two digits, a dot, two digits and a dot: day and month with no year.
        e->setInputMask(QStringLiteral("00.00."));
        e->setMaximumWidth(70);
    }
    auto* zeit = new QHBoxLayout;
    auto* vom = new QLabel(QStringLiteral("vom"), sperr);
    vom->setBuddy(sperrVon);
    auto* bis = new QLabel(QStringLiteral("bis zum"), sperr);
    bis->setBuddy(sperrBis);
    zeit->addWidget(vom);
    zeit->addWidget(sperrVon);
    zeit->addWidget(bis);
    zeit->addWidget(sperrBis);
    zeit->addWidget(new QLabel(QStringLiteral("des Jahres"), sperr));
    zeit->addStretch();
    sl->addRow(zeit);
    // textEdited fires only for user input, so the dates filled in by sperrFelderAnpassen are not
    // written back to the dataset.
    connect(sperrVon, &QLineEdit::textEdited, this, [this](const QString& t) { sperrung::vonGeaendert(datensatz(), t); });
    connect(sperrBis, &QLineEdit::textEdited, this, [this](const QString& t) { sperrung::bisGeaendert(datensatz(), t); });
    // Finishing either field runs the check that may rewrite the start date.
    connect(sperrVon, &QLineEdit::editingFinished, this, [this] { vonVerlassen(); });
    connect(sperrBis, &QLineEdit::editingFinished, this, [this] { bisVerlassen(); });
    tabs->addTab(sperr, QStringLiteral("Sperrungen"));
    // Coordinates.
    auto* gps = new QWidget(tabs);
    auto* gl = new QFormLayout(gps);
    gpsL = new QLineEdit(gps);
    gpsL->setObjectName(QStringLiteral("GPS_L"));
    gpsL->setToolTip(QStringLiteral("Längengrad in Dezimal-Notation (negatives Vorzeichen -> westlich Greenwich)"));
    gpsB = new QLineEdit(gps);
    gpsB->setObjectName(QStringLiteral("GPS_B"));
    gpsB->setToolTip(QStringLiteral("Breitengrad in Dezimal-Notation (negatives Vorzeichen -> südlich des Äquators) "));
    gpsLText = new QLabel(gps);
    gpsBText = new QLabel(gps);
    auto* lz = new QHBoxLayout;
    lz->addWidget(gpsL);
    lz->addWidget(gpsLText);
    auto* bz = new QHBoxLayout;
    bz->addWidget(gpsB);
    bz->addWidget(gpsBText);
    gl->addRow(QStringLiteral("Länge"), lz);
    gl->addRow(QStringLiteral("Breite"), bz);
    connect(gpsL, &QLineEdit::textEdited, this, [this] { gpsEingabe(gpsL, QStringLiteral("GPS_L")); });
    connect(gpsB, &QLineEdit::textEdited, this, [this] { gpsEingabe(gpsB, QStringLiteral("GPS_B")); });
    tabs->addTab(gps, QStringLiteral("GPS"));
    // Note.
    notiz_ = memoFeld(QStringLiteral("NOTIZ"));
    notiz_->setToolTip(QStringLiteral("Notizen zum Gipfel"));
    notiz_->setParent(tabs);
    tabs->addTab(notiz_, QStringLiteral("Notiz"));
    // Every change to the note refreshes the tab markers.
    connect(notiz_, &QPlainTextEdit::textChanged, this, [this] { tabMarken(); });
    spalte()->addWidget(tabs);

    knopfWeg = knopf(QStringLiteral("Weg"), QStringLiteral("Neuen Weg an diesem Gipfel anlegen"), QStringLiteral("ButtonWeg"));
    knopfLoeschen = knopf(QStringLiteral("Gipfel"), QStringLiteral("Diesen Gipfel löschen"), QStringLiteral("ButtonLoeschen"));
    knopfLoeschen->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    knopfWeg->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    knopfLeiste({knopfWeg, knopfLoeschen});
    // A summit not stored yet has no route, nothing to delete and no group to change.
    aktionsKnoepfe_ = {knopfWeg, knopfLoeschen, knopfNeueGruppe, knopfGruppeAufheben};
    connect(knopfWeg, &QPushButton::clicked, this, [this] {
        // Only when someone makes the route; else the form would just vanish.
        if (isSignalConnected(QMetaMethod::fromSignal(&TFrameOrt::neuesKind))) hide();
        Q_EMIT neuesKind(id());
    });
    connect(knopfLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
    // After a post the buttons for a new route and for deleting are there again.
    datensatz().nachPost.push_back([selbst = QPointer<TFrameGipfel>(this)](Datensatz&) {
        if (!selbst) return;
        for (QPushButton* k : selbst->aktionsKnoepfe_) k->setEnabled(true);
    });
}

void TFrameGipfel::typAnpassen()
{
    // The Höhle type turns height into depth and changes the box title, which vorSpeichern uses
    // for its warning.
    const bool hoehle = datensatz().wert(QStringLiteral("TYP")).toInt() == GipfeltypHoehle;
    hoeheLabel->setText(hoehle ? QStringLiteral("Tiefe") : QStringLiteral("Höhe"));
    gruppe()->setTitle(hoehle ? QStringLiteral("Höhle") : QStringLiteral("Gipfel"));
}

void TFrameGipfel::sperrFelderAnpassen(bool neuLesen)
{
    const auto& ds = datensatz();
    const bool gesperrt = ds.wert(QStringLiteral("STATUS")).toInt() == StatusSperrung;
    // With neuLesen, both fields are cleared and filled from SPERRDATAB and SPERRDATBIS only when
    // the status is the closure status.
    if (neuLesen) {
        sperrVon->clear();
        sperrBis->clear();
        if (gesperrt) {
            sperrVon->setText(sperrung::vonText(ds.wert(QStringLiteral("SPERRDATAB")), ds.wert(QStringLiteral("SPERRDATBIS"))));
            sperrBis->setText(sperrung::bisText(ds.wert(QStringLiteral("SPERRDATAB")), ds.wert(QStringLiteral("SPERRDATBIS"))));
        }
    }
    // The date fields can be edited only under the closure status.
    sperrVon->setEnabled(gesperrt);
    sperrBis->setEnabled(gesperrt);
}

void TFrameGipfel::vonVerlassen()
{
    try {
        // vonVerlassen and bisVerlassen differ only in the last argument, which tells which field
        // was left. Both write back only the start date, and only when it changed.
        const QString von = sperrung::verlassen(datensatz(), sperrVon->text(), sperrBis->text(), true);
        if (von != sperrVon->text()) sperrVon->setText(von);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TFrameGipfel::bisVerlassen()
{
    try {
        const QString von = sperrung::verlassen(datensatz(), sperrVon->text(), sperrBis->text(), false);
        if (von != sperrVon->text()) sperrVon->setText(von);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
}

void TFrameGipfel::gpsEingabe(QLineEdit* e, const QString& spalte)
{
    // Input is passed through gps::eingabe together with the locale's decimal character.
    const QString neu = gps::eingabe(e->text(), QLocale().decimalPoint().at(0));
    if (neu != e->text()) {
        // The cursor position is restored, so rewriting the text does not move the typing point to
        // the end.
        const int pos = e->cursorPosition();
        e->setText(neu);
        e->setCursorPosition(pos);
    }
    // Blank input is stored as NULL, not as an empty string.
    datensatz().setzeWert(spalte, neu.trimmed().isEmpty() ? QVariant() : QVariant(neu));
    gpsLText->setText(gps::laengeText(gpsL->text()));
    gpsBText->setText(gps::breiteText(gpsB->text()));
    tabMarken();
}

void TFrameGipfel::tabMarken()
{
    const QIcon marke = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    // The tab indexes follow the addTab order: 0 closures, 1 GPS, 2 note.
    tabs->setTabIcon(2, notiz_->toPlainText().trimmed().isEmpty() ? QIcon() : marke);
    tabs->setTabIcon(1, gpsL->text().isEmpty() && gpsB->text().isEmpty() ? QIcon() : marke);
}

void TFrameGipfel::nachFelderLesen()
{
    const QChar dezimal = QLocale().decimalPoint().at(0);
    // GPS values are formatted from the dataset with the locale's decimal character, and then the
    // closure fields, the labels and the tab markers are refreshed.
    gpsL->setText(gps::anzeige(datensatz().wert(QStringLiteral("GPS_L")), dezimal));
    gpsB->setText(gps::anzeige(datensatz().wert(QStringLiteral("GPS_B")), dezimal));
    gpsLText->setText(gps::laengeText(gpsL->text()));
    gpsBText->setText(gps::breiteText(gpsB->text()));
    sperrFelderAnpassen(true);
    typAnpassen();
    tabMarken();
}

void TFrameGipfel::statusMelden()
{
    const auto& ds = datensatz();
    QStringList panel;
    // The heute member, when valid, replaces today's date for the closure check.
    if (ds.wert(QStringLiteral("STATUS")).toInt() == StatusSperrung
        && sperrung::heuteGesperrt(ds.wert(QStringLiteral("SPERRDATAB")), ds.wert(QStringLiteral("SPERRDATBIS")),
                                   heute.isValid() ? heute : QDate::currentDate()))
        panel << TextSperrungBeachten;
    const int besteigungen = fctGipfelBesteigungen(id());
    // The summit number is fetched only when there are ascents; otherwise 0 is passed.
    const int nummer = besteigungen > 0 ? fctGipfelNummer(id()) : 0;
    const QString zahl = fctGipfelStatus(nummer, kontext().geografisch, besteigungen);
    if (!zahl.trimmed().isEmpty()) panel << zahl.trimmed();
    // The parts go to status slot 1, separated by two spaces.
    Q_EMIT statusText(1, panel.join(QStringLiteral("  ")));
}

bool TFrameGipfel::statusBetroffen(const wk::db::Aenderung& a) const
{
    using wk::db::Satzart;
    // The status is recomputed on changes to Begehung, Seilschaft, Weg or Gipfel records.
    return a.betrifft(Satzart::Begehung) || a.betrifft(Satzart::Seilschaft) || a.betrifft(Satzart::Weg)
           || a.betrifft(Satzart::Gipfel);
}

void TFrameGipfel::gruppeAufheben()
{
    // Only the dataset value is cleared; felderLesen redisplays it, and it is stored with the next
    // post.
    datensatz().setzeWert(QStringLiteral("GRUPPE_ID"), QVariant());
    felderLesen();
}

int TFrameGipfel::neueGruppe()
{
    const int gipfelId = id();
    const QVariant gebiet = datensatz().wert(QStringLiteral("GEBIET_ID"));
    // A new group needs a stored summit that has an area. The summit is saved first, and a failed
    // save stops the call with 0.
    if (gipfelId <= 0 || leer(gebiet)) return 0;
    if (!speichern()) return 0;
    int neu = 0;
    try {
        neu = fctNeueGruppe(gebiet.toInt());
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return 0;
    }
    // After hiding, the new group's key and the summit's key are passed on through gruppeAngelegt.
    hide();
    Q_EMIT gruppeAngelegt(neu, gipfelId);
    return neu;
}

void TFrameGipfel::loeschen()
{
    const int i = id();
    if (i <= 0) return;
    // As for regions and areas: the dataset is closed and geloescht is emitted only after a
    // successful delete.
    if (ortLoeschen(art::Gipfel, i, datensatz().text(QStringLiteral("GIPFEL")))) {
        datensatz().schliessen();
        Q_EMIT geloescht(i);
    }
}

} // namespace wk::orte
