/*
 * Builds the route form and keeps its read-only summaries in step with the route dataset
 * dm1().SetWege(). A header group holds the name, the Saxon grades (or a cave grade), the original
 * grade and flags; tabs hold ratings, properties, info, texts and a hidden "Alpin" tab with a
 * TFrameMSL, followed by the first-ascent row and the shared buttons. Inputs are bound to SetWege
 * columns, while property texts, guidebook grades, the multi-pitch summary and the first ascent
 * are edited through dialogs. Most of those dialogs first save the route so that wegId_ is a valid
 * key. Tab icons mark the tabs that hold content.
 */
#include "domain/wege/ui/FrameWege.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "domain/grade/ui/DlgEinstufung.h"
#include "domain/grade/ui/GradBox.h"
#include "domain/grade/Grade.h"
#include "domain/wege/ui/WegFelder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wk::wege {

using db::dm1;
using wk::formular::Bindung;
using namespace felder;

namespace {
// Key column of every lookup list filled in listenOeffnen.
const QString S_ID = QStringLiteral("ID");
// Tooltips indexed by property: index i is also used as Eigenschaft(i), so the order must match
// the Eigenschaft values.
const char* const EigenschaftHinweis[7] = {"Charakter des Weges", "Anforderung des Weges", "Sicherung des Weges",
                                           "Neigung des Weges", "weitere Informationen zur Lage und Ausrichtung des Weges",
                                           "zusätzliche Informationen", "Besondere Eignung des Weges für ..."};
} // namespace

TFrameWege::TFrameWege(QWidget* parent) : WegFormBasis(parent)
{
    setObjectName(QStringLiteral("FrameWege"));
    auto* haupt = new QVBoxLayout(this);
    GruppeWeg = new QGroupBox(QStringLiteral("Weg"), this);
    auto* gw = new QGridLayout(GruppeWeg);
    // Creates EditName and EditName2 in the base class; they must exist before they are placed in
    // the grid.
    namenAnlegen(GruppeWeg, QStringLiteral("Name des Weges"));
    gw->addWidget(new QLabel(QStringLiteral("Name")), 0, 0);
    gw->addWidget(EditName, 0, 1, 1, 3);
    gw->addWidget(EditName2, 1, 1, 1, 3);

    GruppeSachsen = new QGroupBox(QStringLiteral("Einstufung (sächsisch)"), GruppeWeg);
    auto* gs = new QGridLayout(GruppeSachsen);
    BoxAF = new GradBox(GruppeSachsen);
    BoxAF->setToolTip(QStringLiteral("Einstufung - sächsisch af  (die Angabe im Kletterführer)"));
    BoxOU = new GradBox(GruppeSachsen);
    BoxOU->setToolTip(QStringLiteral("Einstufung - sächsisch af ohne Unterstützung  (die Klammer-Angabe im Kletterführer)"));
    BoxRP = new GradBox(GruppeSachsen);
    BoxRP->setToolTip(QStringLiteral("Einstufung - sächsisch RP  (die RP-Angabe im Kletterführer)"));
    BoxSP = new SprungBox(GruppeSachsen);
    BoxSP->setToolTip(QStringLiteral("gegebenenfalls Sprungschwierigkeit"));
    BoxAF->setAccessibleName(QStringLiteral("af"));
    BoxOU->setAccessibleName(QStringLiteral("o.U."));
    BoxRP->setAccessibleName(QStringLiteral("RP"));
    BoxSP->setAccessibleName(QStringLiteral("Sprung"));
    // The lambda reads the af grade when the suggestion is asked for, so o.U. and RP follow later
    // af changes.
    BoxOU->setVorschlag([this] { return BoxAF->grad(); });
    BoxRP->setVorschlag([this] { return BoxAF->grad(); });
    // The casts give the initializer list one element type for the mixed GradBox and SprungBox
    // pointers.
    for (QComboBox* c : {static_cast<QComboBox*>(BoxAF), static_cast<QComboBox*>(BoxOU), static_cast<QComboBox*>(BoxRP),
                         static_cast<QComboBox*>(BoxSP)}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(5);
    }
    gs->addWidget(new QLabel(QStringLiteral("af")), 0, 0);
    gs->addWidget(BoxAF, 0, 1);
    // The "(" and "o.U.)" labels wrap the o.U. box so the row reads like the guidebook notation
    // "af (o.U.)".
    gs->addWidget(new QLabel(QStringLiteral("(")), 0, 2, Qt::AlignRight);
    gs->addWidget(BoxOU, 0, 3);
    gs->addWidget(new QLabel(QStringLiteral("o.U.)")), 0, 4);
    gs->addWidget(new QLabel(QStringLiteral("RP")), 1, 0);
    gs->addWidget(BoxRP, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Sprung")), 1, 2, 1, 1, Qt::AlignRight);
    gs->addWidget(BoxSP, 1, 3);
    gs->setColumnStretch(5, 1);
    gw->addWidget(GruppeSachsen, 2, 0, 1, 4);

    LabelHoehle = new QLabel(QStringLiteral("Einstufung"), GruppeWeg);
    BoxHoehle = new QComboBox(GruppeWeg);
    // The empty first item with a null value means no cave grade; items 1 to 5 carry ints 1 to 5
    // as data.
    BoxHoehle->addItem(QString(), QVariant());
    for (int i = 1; i <= 5; ++i) BoxHoehle->addItem(QString::number(i), i);
    LabelHoehle->setBuddy(BoxHoehle);
    gw->addWidget(LabelHoehle, 3, 0);
    gw->addWidget(BoxHoehle, 3, 1);

    GruppeOriginal = new QGroupBox(QStringLiteral("Original Einstufung"), GruppeWeg);
    auto* go = new QHBoxLayout(GruppeOriginal);
    EditGRDO = new QLineEdit(GruppeOriginal);
    go->addWidget(EditGRDO);
    gw->addWidget(GruppeOriginal, 4, 0, 1, 4);

    // Creates CheckB in the base class; it must exist before its tooltip is set here.
    bedeutendAnlegen(GruppeWeg);
    CheckB->setToolTip(QStringLiteral("Klettersportlich/historisch besonders bedeutender Weg"));
    CheckX = new QCheckBox(QStringLiteral("markiert"), GruppeWeg);
    CheckX->setToolTip(QStringLiteral("nutzerunabhängige ('globale') Markierung"));
    CheckPrivat = new QCheckBox(QStringLiteral("privat"), GruppeWeg);
    CheckPrivat->setToolTip(QStringLiteral("Weg als privat markieren"));
    auto* haken = new QHBoxLayout;
    haken->addWidget(CheckB);
    haken->addWidget(CheckX);
    haken->addWidget(CheckPrivat);
    haken->addStretch(1);
    gw->addLayout(haken, 5, 0, 1, 4);
    haupt->addWidget(GruppeWeg);

    Tabs = new QTabWidget(this);
    // "Bewertung"
    auto* bew = new QWidget;
    auto* bl = new QGridLayout(bew);
    // Creates BoxQW and BoxSI in the base class, which also fills and binds them.
    bewertungAnlegen(bew);
    BoxQW->setToolTip(QStringLiteral("Bewertung der Qualität des Weges"));
    BoxSI->setToolTip(QStringLiteral("Bewertung der Sicherung des Weges"));
    bl->addWidget(new QLabel(QStringLiteral("Qualität")), 0, 0);
    bl->addWidget(BoxQW, 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("Sicherung")), 1, 0);
    bl->addWidget(BoxSI, 1, 1);
    GruppeFuehrer = new QGroupBox(QStringLiteral("Kletterführer"), bew);
    auto* fl = new QGridLayout(GruppeFuehrer);
    BoxWHaupt = new QComboBox(GruppeFuehrer);
    BoxWHaupt->setToolTip(QStringLiteral("Bewertung im Standardführer"));
    BoxWKKF = new QComboBox(GruppeFuehrer);
    BoxWKKF->setToolTip(QStringLiteral("Bewertung im Kompaktführer"));
    CheckAHaupt = new QCheckBox(QStringLiteral("!"), GruppeFuehrer);
    CheckAKKF = new QCheckBox(QStringLiteral("!"), GruppeFuehrer);
    for (auto* c : {CheckAHaupt, CheckAKKF}) c->setToolTip(QStringLiteral("Ausrufezeichen für schlechte Sicherung"));
    EditGradHaupt = nurLesen(GruppeFuehrer, QStringLiteral("abweichende Einstufung im Standardführer"));
    EditGradKKF = nurLesen(GruppeFuehrer, QStringLiteral("abweichende Einstufung im Kompaktführer"));
    auto* btnHaupt = punkte(GruppeFuehrer, EditGradHaupt->toolTip());
    auto* btnKKF = punkte(GruppeFuehrer, EditGradKKF->toolTip());
    // Lets a click on either read-only grade text open the guidebook dialog, just like its "..."
    // button (see eventFilter).
    EditGradHaupt->installEventFilter(this);
    EditGradKKF->installEventFilter(this);
    fl->addWidget(new QLabel(QStringLiteral("Standardführer")), 0, 0);
    fl->addWidget(BoxWHaupt, 0, 1);
    fl->addWidget(CheckAHaupt, 0, 2);
    fl->addWidget(zeile(EditGradHaupt, btnHaupt), 0, 3);
    fl->addWidget(new QLabel(QStringLiteral("Kompaktführer")), 1, 0);
    fl->addWidget(BoxWKKF, 1, 1);
    fl->addWidget(CheckAKKF, 1, 2);
    fl->addWidget(zeile(EditGradKKF, btnKKF), 1, 3);
    bl->addWidget(GruppeFuehrer, 2, 0, 1, 2);
    GruppeUIAA = new QGroupBox(QStringLiteral("Einstufung UIAA"), bew);
    auto* ul = new QHBoxLayout(GruppeUIAA);
    EditUIAA = nurLesen(GruppeUIAA, QStringLiteral("Einstufung UIAA"));
    auto* btnUIAA = punkte(GruppeUIAA, QStringLiteral("UIAA Einstufung des Weges bearbeiten"));
    ul->addWidget(zeile(EditUIAA, btnUIAA));
    bl->addWidget(GruppeUIAA, 3, 0, 1, 2);
    bl->setRowStretch(4, 1);
    Tabs->addTab(bew, QStringLiteral("Bewertung"));

    // All seven property rows are made here and placed on two tabs: 0 to 3 go on "Charakter", 4 to
    // 6 go on "Info".
    for (int i = 0; i < 7; ++i) {
        EditEigenschaft[i] = nurLesen(this, QString::fromUtf8(EigenschaftHinweis[i]));
        BtnEigenschaft[i] = punkte(this, QString::fromUtf8(EigenschaftHinweis[i]));
        // i is captured by value, so each button opens its own property.
        connect(BtnEigenschaft[i], &QToolButton::clicked, this, [this, i] { eigenschaftBearbeiten(Eigenschaft(i)); });
    }
    // "Charakter"
    auto* cha = new QWidget;
    auto* cl = new QFormLayout(cha);
    const char* const namen[4] = {"Charakter", "Anforderung", "Sicherung", "Neigung"};
    for (int i = 0; i < 4; ++i) cl->addRow(QString::fromUtf8(namen[i]), zeile(EditEigenschaft[i], BtnEigenschaft[i]));
    GruppeMSL = new QGroupBox(cha);
    auto* ml = new QVBoxLayout(GruppeMSL);
    auto* mslText = new QLabel(QStringLiteral("Zusätzliche Informationen für Wege mit mehreren Seillängen"), GruppeMSL);
    mslText->setWordWrap(true);
    ml->addWidget(mslText);
    EditMSL = nurLesen(GruppeMSL, mslText->text());
    BtnMSL = punkte(GruppeMSL, QStringLiteral("Zusatzinformationen bearbeiten"));
    BtnMSLLoeschen = new QToolButton(GruppeMSL);
    BtnMSLLoeschen->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BtnMSLLoeschen->setToolTip(QStringLiteral("Zusatzinformationen löschen"));
    ml->addWidget(zeile(EditMSL, BtnMSL, BtnMSLLoeschen));
    cl->addRow(GruppeMSL);
    Tabs->addTab(cha, QStringLiteral("Charakter"));
    // "Info"
    auto* inf = new QWidget;
    auto* il = new QFormLayout(inf);
    BoxAusrichtung = new QComboBox(inf);
    BoxAusrichtung->setToolTip(QStringLiteral("Ausrichtung des Weges"));
    LabelAusrichtung = new QLabel(QStringLiteral("Lage"), inf);
    il->addRow(LabelAusrichtung, zeile(BoxAusrichtung, EditEigenschaft[4], BtnEigenschaft[4]));
    il->addRow(QStringLiteral("Info"), zeile(EditEigenschaft[5], BtnEigenschaft[5]));
    il->addRow(QStringLiteral("Eignung"), zeile(EditEigenschaft[6], BtnEigenschaft[6]));
    MemoCrux = notizfeld(inf);
    il->addRow(QStringLiteral("Crux"), MemoCrux);
    BoxStatus = new QComboBox(inf);
    BoxStatus->setToolTip(QStringLiteral("Sperrungen"));
    il->addRow(QStringLiteral("Sperrung"), BoxStatus);
    Tabs->addTab(inf, QStringLiteral("Info"));
    // "Tipps"
    auto* tip = new QWidget;
    auto* tl = new QFormLayout(tip);
    texteAnlegen(tip);
    tl->addRow(QStringLiteral("Wegverlauf"), MemoBeschreibung);
    tl->addRow(QStringLiteral("Tipps"), MemoTipp);
    tl->addRow(QStringLiteral("Notizen"), MemoNotiz);
    Tabs->addTab(tip, QStringLiteral("Tipps"));
    // "Alpin"
    MSL = new TFrameMSL;
    // The Alpin tab stays hidden until mslAnzeigen or mslBearbeiten finds multi-pitch details for
    // the route.
    TabAlpin = Tabs->addTab(MSL, QStringLiteral("Alpin"));
    Tabs->setTabVisible(TabAlpin, false);
    haupt->addWidget(Tabs, 1);

    EditErstbegehung = nurLesen(this, QStringLiteral("Daten der Erstbegehung"));
    BtnErstbegehung = punkte(this, QStringLiteral("Daten der Erstbegehung"));
    auto* eb = new QHBoxLayout;
    eb->addWidget(new QLabel(QStringLiteral("Erstbegehung")));
    eb->addWidget(zeile(EditErstbegehung, BtnErstbegehung), 1);
    haupt->addLayout(eb);
    haupt->addLayout(knopfZeile());

    gemeinsameFelderBinden();
    auto& b = bindung();
    b.grad(BoxAF, QStringLiteral("GRDX"));
    b.grad(BoxOU, QStringLiteral("GRDXOU"));
    b.grad(BoxRP, QStringLiteral("GRDXRP"));
    b.sprung(BoxSP, QStringLiteral("GRDSP"));
    // BoxHoehle shares the GRDX column with BoxAF; nachAnzeige shows only one of the two, chosen
    // by the route type (50 for the cave box).
    b.liste(BoxHoehle, QStringLiteral("GRDX"));
    b.text(EditGRDO, QStringLiteral("GRDO"));
    b.flag(CheckX, QStringLiteral("X"));
    b.flag(CheckPrivat, QStringLiteral("PRIVAT"));
    b.liste(BoxWHaupt, QStringLiteral("W_HAUPT"));
    b.liste(BoxWKKF, QStringLiteral("W_KKF"));
    b.flag(CheckAHaupt, QStringLiteral("A_HAUPT"));
    b.flag(CheckAKKF, QStringLiteral("A_KKF"));
    b.liste(BoxAusrichtung, QStringLiteral("AUSRICHTUNG"));
    b.memo(MemoCrux, QStringLiteral("CRUX"));
    b.liste(BoxStatus, QStringLiteral("STATUS"));

    connect(btnHaupt, &QToolButton::clicked, this, [this] { fuehrerGradBearbeiten(0); });
    connect(btnKKF, &QToolButton::clicked, this, [this] { fuehrerGradBearbeiten(1); });
    // The UIAA "..." also opens the multi-pitch details, since the UIAA text comes from
    // fctUIAAGrad, which is refreshed when the frame reports a change.
    connect(btnUIAA, &QToolButton::clicked, this, [this] { mslBearbeiten(); });
    connect(BtnMSL, &QToolButton::clicked, this, [this] { mslBearbeiten(); });
    connect(BtnMSLLoeschen, &QToolButton::clicked, this, [this] { mslLoeschenKnopf(); });
    connect(BtnErstbegehung, &QToolButton::clicked, this, [this] { erstbegehung(); });
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int i) { tabGewechselt(i); });
    // textEdited fires only on user edits, not on setText, so the autocorrect's own setText in
    // nameGeaendert does not call it again.
    connect(EditName, &QLineEdit::textEdited, this, [this](const QString& t) { nameGeaendert(t); });
    connect(MSL, &TFrameMSL::geaendert, this, [this] { EditUIAA->setText(db::fctUIAAGrad(wegId_)); });
}

// Route type as a number; nachAnzeige treats 10 and 50 specially.
int TFrameWege::typ() const { return int(dm1().SetWege().zahl(QStringLiteral("TYP"))); }

// The base lists come first because the base guards itself. The own lists use a separate flag, so
// they are filled once even if the base is opened again.
void TFrameWege::listenOeffnen()
{
    WegFormBasis::listenOeffnen();
    if (eigeneListenOffen_) return;
    eigeneListenOffen_ = true;
    BoxAF->listeAusDb(dm1().verbindung());
    BoxOU->listeAusDb(dm1().verbindung());
    BoxRP->listeAusDb(dm1().verbindung());
    BoxSP->listeAusDb(dm1().verbindung());
    // Each box gets the ID as item data and the named column as its text.
    Bindung::fuellen(BoxWHaupt, fctNachschlag(Nachschlag::WertungHaupt), S_ID,
                     [](const QVariantMap& r) { return feld(r, "WHAUPT"); });
    Bindung::fuellen(BoxWKKF, fctNachschlag(Nachschlag::WertungKKF), S_ID,
                     [](const QVariantMap& r) { return feld(r, "WKKF"); });
    Bindung::fuellen(BoxAusrichtung, fctNachschlag(Nachschlag::Ausrichtung), S_ID,
                     [](const QVariantMap& r) { return feld(r, "AUSRICHTUNG"); });
    Bindung::fuellen(BoxStatus, fctNachschlag(Nachschlag::Status), S_ID,
                     [](const QVariantMap& r) { return feld(r, "STATUS"); });
}

// Runs before the dataset is opened (see WegFormBasis::zeigen), so the new id comes only from the
// parameter, not from wegId_.
void TFrameWege::vorAnzeige(int id)
{
    for (auto* e : EditEigenschaft) e->clear();
    EditMSL->clear();
    EditUIAA->clear();
    EditErstbegehung->clear();
    // The first ascent needs a saved route: the button is off for id 0 and while a new route is
    // being created.
    BtnErstbegehung->setEnabled(id > 0 && !neuAnlage_);
    // A new route takes the guidebooks of its summit.
    FuehrerBoxen fb;
    // For id 0 the guidebooks come from the summit whose GIPFEL_ID the route dataset holds at this
    // moment.
    const bool gefunden = id > 0 ? fuehrerBoxen(id, fb)
                                 : fuehrerBoxenGipfel(int(dm1().SetWege().zahl(QStringLiteral("GIPFEL_ID"))), fb);
    // If nothing is found, the groups keep the visibility and title of the previous route.
    if (gefunden) {
        GruppeFuehrer->setVisible(fb.kletterfuehrer);
        GruppeOriginal->setVisible(fb.original);
        // An empty scale abbreviation gives the plain title; otherwise the title gets it appended
        // in parentheses.
        GruppeOriginal->setTitle(fb.skalaAkz.isEmpty() ? QStringLiteral("Original Einstufung")
                                                       : QStringLiteral("Original Einstufung (%1)").arg(fb.skalaAkz));
    }
    korrigiert_ = false;
    // A new route always starts on the first tab.
    if (id == 0) Tabs->setCurrentIndex(0);
}

void TFrameWege::nachAnzeige()
{
    auto& s = dm1().SetWege();
    // Multi-pitch details.
    GruppeUIAA->setVisible(false);
    mslAnzeigen();
    // Inputs by route type.
    const int t = typ();
    // Type 50 swaps the Saxon grades for the 1 to 5 cave grade and hides orientation, position,
    // multi-pitch and guidebook inputs. For other types, the guidebook group keeps the visibility
    // set in vorAnzeige.
    const bool hoehle = t == 50;
    GruppeSachsen->setVisible(!hoehle);
    BoxAusrichtung->setVisible(!hoehle);
    LabelAusrichtung->setVisible(!hoehle);
    EditEigenschaft[int(Eigenschaft::Lage)]->setVisible(!hoehle);
    BtnEigenschaft[int(Eigenschaft::Lage)]->setVisible(!hoehle);
    GruppeMSL->setVisible(!hoehle);
    if (hoehle) GruppeFuehrer->setVisible(false);
    LabelHoehle->setVisible(hoehle);
    BoxHoehle->setVisible(hoehle);
    if (t == 10) GruppeUIAA->setVisible(true);
    // Guidebook grades.
    const auto z = [&s](const char* c) { return int(s.zahl(QString::fromLatin1(c))); };
    // The standard guidebook passes an empty label; the compact one passes "KKF". Both pass af,
    // o.U., RP and jump grade from their own column set.
    EditGradHaupt->setText(GradFormatieren(z("GRDX_HAUPT"), z("GRDXOU_HAUPT"), z("GRDXRP_HAUPT"), QString(), z("GRDSP_HAUPT")));
    EditGradKKF->setText(GradFormatieren(z("GRDX_KKF"), z("GRDXOU_KKF"), z("GRDXRP_KKF"), QStringLiteral("KKF"), z("GRDSP_KKF")));
    eigenschaftenAnzeigen();
    // An unsaved route (wegId_ 0) shows no first ascent, and the tooltip falls back to the plain
    // hint.
    const QString eb = wegId_ > 0 ? db::fctErstbegehungText(wegId_, false) : QString();
    EditErstbegehung->setText(eb);
    EditErstbegehung->setToolTip(eb.isEmpty() ? QStringLiteral("Daten der Erstbegehung") : QStringLiteral("Erstbegehung: ") + eb);
    // Runs last because the markers read the property texts and EditMSL filled above.
    tabMarkerSetzen();
}

void TFrameWege::mslAnzeigen()
{
    // An unsaved route counts as having no multi-pitch rows, so its Alpin tab stays hidden and the
    // summary stays empty.
    const int n = wegId_ > 0 ? mslAnzahl(wegId_) : 0;
    if (n == 0) {
        Tabs->setTabVisible(TabAlpin, false);
        EditMSL->clear();
        return;
    }
    Tabs->setTabVisible(TabAlpin, true);
    // Reopens SetMSL for this route before the summary and UIAA grade are read.
    MSL->oeffnen(wegId_);
    EditMSL->setText(mslZusammenfassung(wegId_));
    EditUIAA->setText(db::fctUIAAGrad(wegId_));
}

void TFrameWege::eigenschaftenAnzeigen()
{
    // fctEigenschaftText gives each of the seven properties its display text for the current
    // route.
    for (int i = 0; i < 7; ++i) EditEigenschaft[i]->setText(fctEigenschaftText(Eigenschaft(i), wegId_));
}

QString TFrameWege::eigenschaftAnzeige(Eigenschaft e) const { return EditEigenschaft[int(e)]->text(); }

// marker_ is indexed by tab: 1 "Charakter", 2 "Info", 3 "Tipps". Entries 0 and 4 are never set
// here and stay false.
void TFrameWege::tabMarkerSetzen()
{
    auto& s = dm1().SetWege();
    // A text column counts as filled only if it holds non-whitespace text.
    const auto voll = [&s](const char* c) { return !s.text(QString::fromLatin1(c)).trimmed().isEmpty(); };
    const auto e = [this](Eigenschaft x) { return !EditEigenschaft[int(x)]->text().isEmpty(); };
    marker_[1] = voll("CRUX") || e(Eigenschaft::Charakter) || e(Eigenschaft::Anforderung) || e(Eigenschaft::Sicherung) ||
                 e(Eigenschaft::Neigung) || !EditMSL->text().isEmpty();
    // STATUS or AUSRICHTUNG count only from 1 upwards, so 0 or empty sets no marker.
    marker_[2] = voll("CRUX") || e(Eigenschaft::Eignung) || e(Eigenschaft::Lage) || e(Eigenschaft::Info) ||
                 s.zahl(QStringLiteral("STATUS")) >= 1 || s.zahl(QStringLiteral("AUSRICHTUNG")) >= 1;
    marker_[3] = voll("NOTIZ") || voll("BESCHREIBUNG") || voll("TIPP");
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogInfoView);
    for (int i = 1; i <= 3; ++i) Tabs->setTabIcon(i, marker_[i] ? icon : QIcon());
}

// Tabs outside 0 to 4 are never marked.
bool TFrameWege::tabMarkiert(int tab) const { return tab >= 0 && tab < 5 && marker_[tab]; }

// On any tab change, the frame's lookup lists are opened lazily and its inner tabs reset. A
// pending multi-pitch edit is posted and the UIAA text is refreshed.
void TFrameWege::tabGewechselt(int i)
{
    MSL->listenOeffnen();
    MSL->Tabs->setCurrentIndex(0);
    // A new, never-posted route is saved on entering tab 1 or 2, since their property dialogs need
    // a route key.
    if ((i == 1 || i == 2) && dm1().SetWege().zustand() == db::Datensatz::Zustand::Einfuegen) speichern();
    MSL->speichern();
    if (wegId_ > 0) EditUIAA->setText(db::fctUIAAGrad(wegId_));
}

void TFrameWege::eigenschaftBearbeiten(Eigenschaft e)
{
    // Editing needs a saved route; on a failed save speichern has already shown the reason.
    if (!speichern() || wegId_ <= 0) return;
    // Commits the just-saved route before the dialog works on it under wegId_.
    dm1().commitRetaining();
    TDLG_C dlg(this);
    // Text and markers are refreshed only when the dialog reports a change.
    if (dlg.bearbeiten(e, wegId_)) {
        EditEigenschaft[int(e)]->setText(fctEigenschaftText(e, wegId_));
        tabMarkerSetzen();
    }
}

void TFrameWege::fuehrerGradBearbeiten(int fuehrer)
{
    auto& s = dm1().SetWege();
    // Works on the current dataset row without saving first; it does nothing if the dataset is
    // inactive or empty.
    if (!s.aktiv() || s.leer()) return;
    const auto f = fuehrer == 0 ? TDLG_Einstufung::Fuehrer::Standard : TDLG_Einstufung::Fuehrer::Kompakt;
    TDLG_Einstufung dlg(this);
    // The returned text is shown whatever the dialog's outcome.
    const QString text = dlg.bearbeiten(s, f);
    (fuehrer == 0 ? EditGradHaupt : EditGradKKF)->setText(text);
}

void TFrameWege::mslBearbeiten()
{
    if (!speichern() || wegId_ <= 0) return;
    // mslAnlegen creates the multi-pitch details for the route, then the commit keeps them before
    // SetMSL is reopened.
    mslAnlegen(wegId_);
    dm1().commitRetaining();
    Tabs->setTabVisible(TabAlpin, true);
    MSL->oeffnen(wegId_);
    // If Alpin was not current, this emits currentChanged, so tabGewechselt runs too.
    Tabs->setCurrentIndex(TabAlpin);
    EditMSL->setText(mslZusammenfassung(wegId_));
}

void TFrameWege::mslLoeschenKnopf()
{
    if (wegId_ <= 0) return;
    auto& m = dm1().SetMSL();
    // A pending SetMSL edit is cancelled first so it is not posted over rows that are about to be
    // deleted.
    if (m.bearbeitet()) m.abbrechen();
    mslLoeschen(wegId_);
    dm1().commitRetaining();
    // SetMSL is closed only after the deletion is committed.
    m.schliessen();
    Tabs->setTabVisible(TabAlpin, false);
    EditMSL->clear();
    EditUIAA->clear();
    tabMarkerSetzen();
}

void TFrameWege::erstbegehung()
{
    if (!speichern() || wegId_ <= 0) return;
    bool neu = false;
    // Finds or creates the first ascent; neu tells whether it was just created, and a key of 0 or
    // less stops here.
    const int id = erstbegehungOeffnen(wegId_, &neu);
    if (id <= 0) return;
    // The form hides itself and hands the first ascent over to the ascent form through the signal.
    hide();
    Q_EMIT erstbegehungZeigen(id, neu);
}

void TFrameWege::nameGeaendert(const QString& t)
{
    if (!autokorrektur().an()) return;
    // The cursor position is passed to anwenden and put back after setText, which would otherwise
    // move it to the end.
    int cursor = EditName->cursorPosition();
    const QString neu = autokorrektur().anwenden(t, cursor);
    // Unchanged text needs no setText, so the cursor stays where the user left it.
    if (neu == t) return;
    EditName->setText(neu);    // goes to the dataset through the binding
    EditName->setCursorPosition(cursor);
}

bool TFrameWege::eventFilter(QObject* o, QEvent* e)
{
    // Consumes the mouse release on either read-only guidebook grade text and opens the matching
    // dialog (0 standard, 1 compact).
    if ((o == EditGradHaupt || o == EditGradKKF) && e->type() == QEvent::MouseButtonRelease) {
        fuehrerGradBearbeiten(o == EditGradHaupt ? 0 : 1);
        return true;
    }
    return WegFormBasis::eventFilter(o, e);
}

} // namespace wk::wege
