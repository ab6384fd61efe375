/*
 * Builds the edit form for one tag type over a dataset on TAGS. Title, info, explanation and the
 * "behind entries" flag are bound to columns through bindung(); the symbol and the usability list
 * are not: a chosen symbol is written into ICON at once, while the list is held aside and written
 * only after the row itself is saved. The base class calls vorSpeichern, nachSpeichern and
 * nachAnzeigen around saving and showing, and tagId_ (0 when no type is shown) drives which
 * controls are enabled. pcdMarkierungstypZeigen is the entry point for showing a type.
 */
#include "tags/ui/FrameMainTags.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/Datensatz.h"
#include "tags/Markierungen.h"
#include "tags/Markierungstypen.h"
#include "tags/ui/Symbolwahl.h"
#include "tags/ui/VerwendbarkeitListe.h"
#include "tree/Symbole.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::tags {

// Rows are chosen by ID; only the five listed columns belong to the dataset, and it is marked to
// change existing rows only.
std::unique_ptr<wk::db::Datensatz> setTagAnlegen()
{
    wk::db::Datensatz::Definition d;
    d.name = QStringLiteral("SetTAG");
    d.tabelle = QStringLiteral("TAGS");
    d.auswahlSpalte = QStringLiteral("ID");
    d.spalten = {QStringLiteral("TITEL"), QStringLiteral("INFO"), QStringLiteral("NOTIZ"), QStringLiteral("SHK"), QStringLiteral("ICON")};
    d.nurAendern = true;
    d.art = wk::db::Satzart::Markierungstyp;
    d.elternSpalte = QStringLiteral("PARENT_TAG_ID");
    return std::make_unique<wk::db::Datensatz>(wk::db::dm1().verbindung(), d);
}

TFrameMainTAGs::TFrameMainTAGs(wk::db::Datensatz& ds, QWidget* eltern) : FormBasis(ds, eltern)
{
    setObjectName(QStringLiteral("FrameMainTAGs"));
    auto* l = new QVBoxLayout(this);
    auto* grp = new QGroupBox(QStringLiteral("Markierungstyp"));
    grp->setObjectName(QStringLiteral("GrpMarkierungstyp"));
    auto* g = new QGridLayout(grp);
    // Places a label and its widget in the given row; the accessible name is the label text
    // without '&' and ':', e.g. "&Titel" gives "Titel".
    const auto beschriftet = [g](int zeile, const QString& text, QWidget* w, const QString& hinweis) {
        auto* lbl = new QLabel(text);
        lbl->setBuddy(w);
        w->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        w->setToolTip(hinweis);
        g->addWidget(lbl, zeile, 0, Qt::AlignTop);
        g->addWidget(w, zeile, 1, 1, 2);
    };
    EdtTitel = bindung().text(new QLineEdit, QStringLiteral("TITEL"));
    EdtTitel->setObjectName(QStringLiteral("EdtTitel"));
    beschriftet(0, QStringLiteral("&Titel"), EdtTitel, QStringLiteral("Titel des Markierungstyps"));
    pflichtfeld(EdtTitel);
    EdtInfo = bindung().text(new QLineEdit, QStringLiteral("INFO"));
    EdtInfo->setObjectName(QStringLiteral("EdtInfo"));
    beschriftet(1, QStringLiteral("&Info"), EdtInfo, QStringLiteral("kurze Info zum Markierungstyp (als Ergänzung zum Titel)"));
    EdtNotiz = bindung().memo(new QPlainTextEdit, QStringLiteral("NOTIZ"));
    EdtNotiz->setObjectName(QStringLiteral("EdtNotiz"));
    EdtNotiz->setMinimumHeight(50);
    EdtNotiz->setMaximumHeight(90);
    beschriftet(2, QStringLiteral("&Erklärung"), EdtNotiz, QStringLiteral("Erklärung zum Typ"));
    ChkHinter = bindung().flag(new QCheckBox(QStringLiteral("hinter Einträgen mit anzeigen")), QStringLiteral("SHK"));
    ChkHinter->setObjectName(QStringLiteral("ChkHinter"));
    ChkHinter->setToolTip(QStringLiteral("Symbol hinter dem Eintrag in der Baumansicht einblenden"));
    g->addWidget(ChkHinter, 3, 1, 1, 2);
    Symbol = new TSymbolwahl;
    LblSymbol = new QLabel;
    LblSymbol->setObjectName(QStringLiteral("LblSymbol"));
    LblSymbol->setFixedSize(32, 32);
    LblSymbol->setAccessibleName(QStringLiteral("gewähltes Symbol"));
    auto* lblS = new QLabel(QStringLiteral("&Symbol ändern:"));
    lblS->setBuddy(Symbol);
    g->addWidget(lblS, 4, 0);
    auto* symbolZeile = new QHBoxLayout;
    symbolZeile->addWidget(Symbol);
    symbolZeile->addWidget(LblSymbol);
    symbolZeile->addStretch(1);
    g->addLayout(symbolZeile, 4, 1, 1, 2);
    Verwendbarkeit = new TVerwendbarkeitListe(
        QStringLiteral("Verwendbarkeit für"),
        QStringLiteral("Dieser Typ soll als Markierung für die markierten Arten von Einträgen verwendbar sein:"));
    g->addWidget(Verwendbarkeit, 5, 0, 1, 3);
    BtnUntermarkierung = new QPushButton(QStringLiteral("Untermarkierung"));
    BtnUntermarkierung->setObjectName(QStringLiteral("BtnUntermarkierung"));
    BtnUntermarkierung->setToolTip(QStringLiteral("Untermarkierung anlegen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnUntermarkierung);
    knoepfe->addStretch(1);
    knoepfe->addWidget(navigator());
    g->addLayout(knoepfe, 6, 0, 1, 3);
    g->setColumnStretch(1, 1);
    l->addWidget(grp);

    auto* grpM = new QGroupBox(QStringLiteral("Markierungen löschen"));
    grpM->setObjectName(QStringLiteral("GrpMarkierungenLoeschen"));
    auto* gm = new QGridLayout(grpM);
    gm->addWidget(new QLabel(QStringLiteral("Alle gesetzten Markierungen dieses Typs entfernen")), 0, 0, 1, 2);
    ChkMitUnter = new QCheckBox(QStringLiteral("Untermarkierungen mit entfernen"));
    ChkMitUnter->setObjectName(QStringLiteral("ChkMitUnter"));
    ChkMitUnter->setToolTip(QStringLiteral("zugehörige Untermarkierungen mit löschen"));
    BtnMarkierungen = new QPushButton(QStringLiteral("Markierungen"));
    BtnMarkierungen->setObjectName(QStringLiteral("BtnMarkierungen"));
    BtnMarkierungen->setAccessibleName(QStringLiteral("Markierungen dieses Typs entfernen"));
    BtnMarkierungen->setToolTip(QStringLiteral("Alle gesetzten Markierungen dieses Typs entfernen"));
    gm->addWidget(ChkMitUnter, 1, 0);
    gm->addWidget(BtnMarkierungen, 1, 1, Qt::AlignRight);
    l->addWidget(grpM);

    auto* grpT = new QGroupBox(QStringLiteral("Typ löschen"));
    grpT->setObjectName(QStringLiteral("GrpTypLoeschen"));
    auto* gt = new QHBoxLayout(grpT);
    gt->addWidget(new QLabel(QStringLiteral("Diesen Markierungstyp löschen")), 1);
    BtnTyp = new QPushButton(QStringLiteral("Typ"));
    BtnTyp->setObjectName(QStringLiteral("BtnTyp"));
    BtnTyp->setAccessibleName(QStringLiteral("Markierungstyp löschen"));
    BtnTyp->setToolTip(QStringLiteral("Diesen Markierungstyp löschen"));
    gt->addWidget(BtnTyp);
    l->addWidget(grpT);
    l->addStretch(1);

    // The dataset is put into edit mode before ICON is set, so the chosen symbol is saved with the
    // row; the 32-pixel preview follows at once.
    connect(Symbol, &QComboBox::activated, this, [this] {
        bearbeiten();
        datensatz().setzeWert(QStringLiteral("ICON"), Symbol->symbol());
        LblSymbol->setPixmap(wk::tree::symbolBild(symbolVon(Symbol->symbol()), 32, devicePixelRatioF()));
    });
    // Marks the list as changed so vorSpeichern takes it for writing after the save.
    connect(Verwendbarkeit, &TVerwendbarkeitListe::geaendert, this, [this] {
        bearbeiten();
        listeGeaendert_ = true;
    });
    connect(BtnUntermarkierung, &QPushButton::clicked, this, [this] {
        // The request goes out only for a shown type and only when ausstehendeSpeichern returns
        // true, so pending edits of the parent are dealt with first.
        if (tagId_ > 0 && ausstehendeSpeichern()) Q_EMIT neuerUntertyp(tagId_);
    });
    connect(BtnMarkierungen, &QPushButton::clicked, this, [this] {
        try {
            pcdZuordnungenLoeschen(tagId_, ChkMitUnter->isChecked());
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
        }
    });
    // The key is copied before tagId_ is cleared, so the signal still names the deleted type while
    // the emptied form shows no type and all its buttons off.
    connect(BtnTyp, &QPushButton::clicked, this, [this] {
        const int id = tagId_;
        try {
            if (!markierungstypLoeschen(id)) return;
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(e.meldung());
            return;
        }
        tagId_ = 0;
        datensatz().schliessen();
        felderAnzeigen();
        Q_EMIT typGeloescht(id);
    });
}

// Enters edit mode only for an open row that is not already being edited.
void TFrameMainTAGs::bearbeiten()
{
    auto& ds = datensatz();
    if (ds.aktiv() && !ds.bearbeitet()) ds.bearbeiten();
}

// Pending edits of the previous type are dropped without asking. tagId_ stays 0 until the row is
// found, so a missing type leaves the form empty with its buttons off.
bool TFrameMainTAGs::pcdMarkierungstypZeigen(int tagId)
{
    auto& ds = datensatz();
    if (ds.bearbeitet()) ds.abbrechen();
    tagId_ = 0;
    listeGeaendert_ = false;
    ds.oeffnen(tagId);
    if (ds.leer()) {
        ds.schliessen();
        felderAnzeigen();
        return false;
    }
    tagId_ = tagId;
    felderAnzeigen();
    return true;
}

// A title of only spaces counts as empty and stops the save with focus on the title field.
bool TFrameMainTAGs::vorSpeichern()
{
    if (datensatz().text(QStringLiteral("TITEL")).trimmed().isEmpty()) {
        wk::dialoge().info(QStringLiteral("Es wurde kein Titel angegeben."));
        EdtTitel->setFocus();
        return false;
    }
    // Taken now: showing the saved row reads the list again.
    zuSchreiben_ = listeGeaendert_;
    gewaehlt_ = Verwendbarkeit->gewaehlt();
    return true;
}

// Runs only when the list was changed and a type is shown. The list is read back from the database
// even after a write error, so it shows what is stored.
void TFrameMainTAGs::nachSpeichern()
{
    if (!zuSchreiben_ || tagId_ <= 0) return;
    zuSchreiben_ = false;
    try {
        verwendbarkeitSpeichern(tagId_, gewaehlt_);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    Verwendbarkeit->fuellen(verwendbarkeit(tagId_));
}

// The list is read only when not editing, so ticks the user has not saved are kept; a read error
// leaves it empty. Symbol and list need a shown type and a writable binding, the sub-type button
// also level 0, while the delete controls only need a shown type.
void TFrameMainTAGs::nachAnzeigen()
{
    auto& ds = datensatz();
    const bool da = ds.aktiv() && !ds.leer() && tagId_ > 0;
    ebene_ = da ? int(ds.zahl(QStringLiteral("EBENE"))) : 0;
    const int icon = da ? int(ds.zahl(QStringLiteral("ICON"))) : 0;
    Symbol->setzeSymbol(icon);
    LblSymbol->setPixmap(da ? wk::tree::symbolBild(symbolVon(icon), 32, devicePixelRatioF()) : QPixmap());
    if (!ds.bearbeitet()) {
        listeGeaendert_ = false;
        QVector<Verwendung> liste;
        try {
            if (da) liste = verwendbarkeit(tagId_);
        } catch (const wk::db::DbFehler&) {
        }
        Verwendbarkeit->fuellen(liste);
    }
    const bool frei = da && !bindung().nurLesen();
    for (QWidget* w : {static_cast<QWidget*>(Symbol), static_cast<QWidget*>(Verwendbarkeit)}) w->setEnabled(frei);
    // Sub-types exist on one level only.
    BtnUntermarkierung->setEnabled(frei && ebene_ == 0);
    BtnMarkierungen->setEnabled(da);
    ChkMitUnter->setEnabled(da);
    BtnTyp->setEnabled(da);
}

} // namespace wk::tags
