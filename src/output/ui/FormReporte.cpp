/*
 * Builds a report window that turns a report from the fct* functions into a TReportDokument, then
 * either previews it or saves it as PDF, RTF or HTML, depending on the ReportFormat setting. Each
 * entry method (jahresreport, tagesplanung, zielReport and the others) first stores its parameters
 * in members and then passes the result to ausgeben. ausgeben calls vorbereitet, which replaces
 * report_ and dok_ only when the document was built. The options panel mirrors optionen_ through
 * optionenZeigen and optionenUebernehmen, and the planning panel feeds planung_ through
 * planungNeu. Whether dok_ is set decides what the preview paints and which buttons are enabled,
 * and closing the window drops it. jahrWaehlen is a separate modal year picker for the yearly
 * report.
 */
#include "output/ui/FormReporte.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace wk::output {

namespace {

// Returns the same pointer so it can wrap a `new` expression, and the template keeps the concrete
// type (QLabel*, QComboBox*) for the caller. With an empty zugang, the accessible name falls back
// to the object name.
template <class W>
W* benannt(W* w, const QString& name, const QString& zugang = {})
{
    w->setObjectName(name);
    w->setAccessibleName(zugang.isEmpty() ? name : zugang);
    return w;
}

// The hint is used both as tooltip and as accessible name, so symbol-only buttons such as "|<"
// still have a readable name. autoDefault is switched off so the button does not become the
// default button when focused inside a dialog.
QPushButton* knopf(const QString& text, const char* name, const QString& hinweis)
{
    auto* b = benannt(new QPushButton(text), QString::fromLatin1(name), hinweis);
    b->setToolTip(hinweis);
    b->setAutoDefault(false);
    return b;
}

// Settings of the PDF output, written back with their defaults when empty.
int pdfAufloesung()
{
    // The setting is read raw and trimmed, so " 600 " gives 600. Text that is not a number, or a
    // value of zero or less, is replaced by 300 and that value is stored.
    bool ok = false;
    const int dpi = wk::einstellung::PdfDpi.roh().trimmed().toInt(&ok);
    if (ok && dpi > 0) return dpi;
    wk::einstellung::PdfDpi.setzen(300);
    return 300;
}

// Quality text that is not a number is replaced by 75, and a number outside 10..100 is clamped
// before it is stored: 150 becomes 100, and 0 becomes 10. The two flags are filled in only when
// empty, so an explicit false is kept.
void pdfEinstellungenVorgeben()
{
    bool ok = false;
    const int q = wk::einstellung::PdfBildqualitaet.roh().trimmed().toInt(&ok);
    if (!ok) wk::einstellung::PdfBildqualitaet.setzen(75);
    else if (q < 10 || q > 100) wk::einstellung::PdfBildqualitaet.setzen(qBound(10, q, 100));
    if (wk::einstellung::PdfKomprimieren.leer()) wk::einstellung::PdfKomprimieren.setzen(true);
    if (wk::einstellung::PdfSchriftenEinbetten.leer()) wk::einstellung::PdfSchriftenEinbetten.setzen(false);
}

} // namespace

// Qt::Window makes this a top-level window even when it has a parent. oeffnen is a replaceable
// callable, and its default hands a saved file to the desktop's associated application.
TForm_Reporte::TForm_Reporte(QWidget* eltern) : QWidget(eltern, Qt::Window)
{
    setObjectName(QStringLiteral("TForm_Reporte"));
    setWindowTitle(QStringLiteral("Reporte"));
    resize(1100, 860);
    oeffnen = [](const QString& datei) { QDesktopServices::openUrl(QUrl::fromLocalFile(datei)); };
    aufbauen();
}

TForm_Reporte::~TForm_Reporte() = default;

// Ends with seiteGeaendert so that, while dok_ is still empty, the page label is blank and the
// navigation and export buttons start disabled.
void TForm_Reporte::aufbauen()
{
    ButtonErste = knopf(QStringLiteral("|<"), "ButtonErste", QStringLiteral("erste Seite"));
    ButtonZurueck = knopf(QStringLiteral("<"), "ButtonZurueck", QStringLiteral("vorige Seite"));
    ButtonWeiter = knopf(QStringLiteral(">"), "ButtonWeiter", QStringLiteral("nächste Seite"));
    ButtonLetzte = knopf(QStringLiteral(">|"), "ButtonLetzte", QStringLiteral("letzte Seite"));
    LabelSeite = benannt(new QLabel, QStringLiteral("LabelSeite"), QStringLiteral("Seite"));
    LabelSeite->setMinimumWidth(110);
    Button100 = knopf(QStringLiteral("|"), "Button100", QStringLiteral("Originalgröße"));
    ButtonPlus = knopf(QStringLiteral("+"), "ButtonPlus", QStringLiteral("vergrößern"));
    ButtonMinus = knopf(QStringLiteral("-"), "ButtonMinus", QStringLiteral("verkleinern"));
    ButtonGanzeSeite = knopf(QStringLiteral("[ ]"), "ButtonGanzeSeite", QStringLiteral("ganze Seite"));
    ButtonSeitenbreite = knopf(QStringLiteral("<->"), "ButtonSeitenbreite", QStringLiteral("Seitenbreite"));
    ButtonDrucken = knopf(QStringLiteral("Drucken"), "ButtonDrucken", QStringLiteral("Drucken"));
    ButtonDruckerwahl = knopf(QStringLiteral("..."), "ButtonDruckerwahl", QStringLiteral("Drucker wählen und drucken"));
    ButtonPDF = knopf(QStringLiteral("PDF"), "ButtonPDF", QStringLiteral("als PDF speichern"));
    ButtonRTF = knopf(QStringLiteral("RTF"), "ButtonRTF", QStringLiteral("als RTF speichern"));
    ButtonHTML = knopf(QStringLiteral("HTML"), "ButtonHTML", QStringLiteral("als HTML speichern"));
    ButtonOptionen = knopf(QStringLiteral("Optionen"), "ButtonOptionen", QStringLiteral("Optionen"));
    ButtonSchliessen = knopf(QStringLiteral("Schließen"), "ButtonSchliessen", QStringLiteral("Schließen"));
    // Only the short symbol buttons get a fixed width, while the text buttons size to their
    // labels.
    for (QPushButton* b : {ButtonErste, ButtonZurueck, ButtonWeiter, ButtonLetzte, Button100, ButtonPlus, ButtonMinus})
        b->setFixedWidth(36);

    auto* leiste = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonErste, ButtonZurueck, LabelSeite, ButtonWeiter, ButtonLetzte}) leiste->addWidget(w);
    leiste->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{Button100, ButtonPlus, ButtonMinus, ButtonGanzeSeite, ButtonSeitenbreite}) leiste->addWidget(w);
    leiste->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonDrucken, ButtonDruckerwahl, ButtonPDF, ButtonRTF, ButtonHTML}) leiste->addWidget(w);
    leiste->addStretch();
    leiste->addWidget(ButtonOptionen);
    leiste->addWidget(ButtonSchliessen);

    // The preview renders into its own screen-resolution printer, while drucken prints through a
    // separate high-resolution one.
    vorschauDrucker_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    Vorschau = benannt(new QPrintPreviewWidget(vorschauDrucker_.get()), QStringLiteral("Vorschau"), QStringLiteral("Vorschau"));
    // paintRequested is raised whenever the preview is rebuilt, for example by updatePreview, and
    // malen paints nothing while dok_ is empty, which blanks the preview.
    connect(Vorschau, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { malen(p); });
    connect(Vorschau, &QPrintPreviewWidget::previewChanged, this, [this] { seiteGeaendert(); });

    PanelOptionen = optionenAufbauen();
    PanelPlanung = planungAufbauen();
    // The object name "PanelSeite" is how ausgeben finds this scroll area again through findChild,
    // because it is not kept in a member.
    auto* seitlich = new QScrollArea;
    seitlich->setObjectName(QStringLiteral("PanelSeite"));
    seitlich->setWidgetResizable(true);
    seitlich->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* innen = new QWidget;
    auto* il = new QVBoxLayout(innen);
    il->addWidget(PanelOptionen);
    il->addWidget(PanelPlanung);
    il->addStretch();
    seitlich->setWidget(innen);
    seitlich->setMinimumWidth(330);
    seitlich->setMaximumWidth(380);
    // Both panels and their scroll area start hidden and are shown only by ausgeben or the
    // Optionen button.
    PanelOptionen->hide();
    PanelPlanung->hide();
    auto* mitte = new QHBoxLayout;
    mitte->addWidget(Vorschau, 1);
    mitte->addWidget(seitlich);
    auto* l = new QVBoxLayout(this);
    l->addLayout(leiste);
    l->addLayout(mitte, 1);
    seitlich->setVisible(false);

    // Preview pages are 1-based. Zurueck clamps at 1 and Weiter at seiten(), and each handler
    // calls seiteGeaendert itself so the label and buttons follow at once.
    connect(ButtonErste, &QPushButton::clicked, this, [this] { Vorschau->setCurrentPage(1); seiteGeaendert(); });
    connect(ButtonZurueck, &QPushButton::clicked, this, [this] { Vorschau->setCurrentPage(qMax(1, seite() - 1)); seiteGeaendert(); });
    connect(ButtonWeiter, &QPushButton::clicked, this, [this] { Vorschau->setCurrentPage(qMin(seiten(), seite() + 1)); seiteGeaendert(); });
    connect(ButtonLetzte, &QPushButton::clicked, this, [this] { Vorschau->setCurrentPage(seiten()); seiteGeaendert(); });
    // Original size is a custom zoom of factor 1.0. Plus and minus step from the current zoom,
    // while whole page and page width are fit modes of the preview.
    connect(Button100, &QPushButton::clicked, this, [this] {
        Vorschau->setZoomMode(QPrintPreviewWidget::CustomZoom);
        Vorschau->setZoomFactor(1.0);
    });
    connect(ButtonPlus, &QPushButton::clicked, this, [this] { Vorschau->zoomIn(); });
    connect(ButtonMinus, &QPushButton::clicked, this, [this] { Vorschau->zoomOut(); });
    connect(ButtonGanzeSeite, &QPushButton::clicked, this, [this] { Vorschau->fitInView(); });
    connect(ButtonSeitenbreite, &QPushButton::clicked, this, [this] { Vorschau->fitToWidth(); });
    connect(ButtonDrucken, &QPushButton::clicked, this, [this] { drucken(false); });
    connect(ButtonDruckerwahl, &QPushButton::clicked, this, [this] { drucken(true); });
    // The PDF defaults are written before the dialog so that pdfAufloesung and the document see
    // valid settings. Only PDF is opened afterwards, and only when the file was written and
    // oeffnen is set.
    connect(ButtonPDF, &QPushButton::clicked, this, [this] {
        if (!dok_) return;
        pdfEinstellungenVorgeben();
        const QString datei = speicherDialog(QStringLiteral(".pdf"), QStringLiteral("PDF Datei (*.pdf)"));
        if (!datei.isEmpty() && pdfSpeichern(datei) && oeffnen) oeffnen(datei);
    });
    connect(ButtonRTF, &QPushButton::clicked, this, [this] {
        if (!dok_) return;
        const QString datei = speicherDialog(QStringLiteral(".rtf"), QStringLiteral("RTF Datei (*.rtf)"));
        if (!datei.isEmpty()) rtfSpeichern(datei);
    });
    connect(ButtonHTML, &QPushButton::clicked, this, [this] {
        if (!dok_) return;
        const QString datei = speicherDialog(QStringLiteral(".htm"), QStringLiteral("HTML Datei (*.htm *.html)"));
        if (!datei.isEmpty()) htmlSpeichern(datei);
    });
    // Toggles the options panel. The scroll area stays visible while either panel is shown, so
    // hiding the options during a daily planning keeps the planning panel in view.
    connect(ButtonOptionen, &QPushButton::clicked, this, [this, seitlich] {
        const bool an = PanelOptionen->isHidden();
        PanelOptionen->setVisible(an);
        seitlich->setVisible(an || !PanelPlanung->isHidden());
    });
    // Closing runs closeEvent, which drops the report.
    connect(ButtonSchliessen, &QPushButton::clicked, this, &QWidget::close);
    seiteGeaendert();
}

// Builds the option combo boxes from the table. An entry with a group starts a bold heading first.
// The name gives the object name "Box_"+name and the key in listen_, and the liste field chooses
// the items through optionenListe, so several boxes can share one list, such as "qualitaet",
// "fuss" or "anzeigen".
QGroupBox* TForm_Reporte::optionenAufbauen()
{
    auto* g = benannt(new QGroupBox(QStringLiteral(" Berichtsoptionen ")), QStringLiteral("PanelOptionen"), QStringLiteral("Berichtsoptionen"));
    auto* f = new QFormLayout(g);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    LabelOptionen = benannt(new QLabel, QStringLiteral("LabelOptionen"), QStringLiteral("Bericht"));
    LabelOptionen->setStyleSheet(QStringLiteral("font-weight: bold;"));
    f->addRow(LabelOptionen);
    struct Eintrag {
        const char* gruppe;
        const char* name;     // object name
        const char* beschriftung;
        const char* liste;
    };
    const Eintrag eintraege[] = {
        {"Allgemein", "eigenerName", "eigener Name", "eigenerName"}, {nullptr, "seilschaft", "Seilschaft", "seilschaft"},
        {nullptr, "modus", "Reportmodus", "modus"}, {nullptr, "formatNamen", "Format Namen", "formatNamen"},
        {"Qualität", "qualitaetGipfel", "Gipfel", "qualitaet"}, {nullptr, "qualitaetWege", "Wege", "qualitaet"},
        {nullptr, "quelle", "Quelle", "quelle"},
        {"Fußzeile", "fussLinks", "links", "fuss"}, {nullptr, "fussMitte", "Mitte", "fuss"}, {nullptr, "fussRechts", "rechts", "fuss"},
        {"Einstufung", "skala", "Skala", "skala"}, {nullptr, "anzeige", "Anzeige", "anzeige"},
        {"Region/Land", "region", "Region", "region"}, {nullptr, "land", "Land", "land"}, {nullptr, "landAnzeige", "Anzeige ", "landAnzeige"},
        {"Zweitnamen", "zweitnameGipfel", "Gipfel ", "zweitname"}, {nullptr, "zweitnameWeg", "Weg", "zweitname"},
        {"Art/Stil", "art", "Art", "art"}, {nullptr, "eigenerStil", "eigener Stil", "eigenerStil"},
        {nullptr, "stilTeilnehmer", "Stil Teilnehmer", "stilTeilnehmer"},
        {"Notizen", "notizTag", "Tag", "notizTag"}, {nullptr, "notizBegehung", "Begehung", "anzeigen"},
        {nullptr, "notizTeilnehmer", "Teilnehmer", "notizTeilnehmer"}, {nullptr, "zaehlung", "Zählung", "anzeigen"},
    };
    for (const Eintrag& e : eintraege) {
        if (e.gruppe) {
            auto* t = new QLabel(QString::fromUtf8(e.gruppe));
            t->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 6px;"));
            f->addRow(t);
        }
        // Labels and accessible names are trimmed, so the trailing spaces in entries such as
        // "Anzeige " do not show.
        auto* box = benannt(new QComboBox, QStringLiteral("Box_") + QString::fromLatin1(e.name), QString::fromUtf8(e.beschriftung).trimmed());
        box->addItems(optionenListe(e.liste));
        // The long items would widen the side panel beyond the window; the open list shows them whole.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(14);
        // optionenZeigen and optionenUebernehmen look boxes up by these same bare keys and use the
        // result directly, so each key they use must appear in this table.
        listen_.insert(QString::fromLatin1(e.name), box);
        f->addRow(QString::fromUtf8(e.beschriftung).trimmed(), box);
        // The capitalisation check boxes are inserted right after the "landAnzeige" row and kept
        // in gross_, keyed by their label text ("Regionen", "Gebiete", "Gipfel", "Wege").
        if (std::string(e.name) == "landAnzeige") {
            auto* t = new QLabel(QStringLiteral("Großschreibung bedeutender Ziele"));
            t->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 6px;"));
            f->addRow(t);
            auto* reihe = new QHBoxLayout;
            for (const char* n : {"Regionen", "Gebiete", "Gipfel", "Wege"}) {
                auto* c = benannt(new QCheckBox(QString::fromLatin1(n)), QStringLiteral("Gross_") + QString::fromLatin1(n),
                                 QStringLiteral("Großschreibung ") + QString::fromLatin1(n));
                gross_.insert(QString::fromLatin1(n), c);
                reihe->addWidget(c);
            }
            f->addRow(reihe);
        }
        // activated fires only on a user's choice, not on setCurrentIndex, so optionenZeigen can
        // set the boxes without feeding back into optionenUebernehmen.
        connect(box, &QComboBox::activated, this, [this] { optionenUebernehmen(); });
    }
    // Connected after the loop because gross_ is filled inside it. toggled also fires on
    // programmatic changes, which is why optionenZeigen blocks their signals.
    for (QCheckBox* c : gross_) connect(c, &QCheckBox::toggled, this, [this] { optionenUebernehmen(); });

    auto* neu = knopf(QStringLiteral("neu generieren"), "ButtonNeuGenerieren", QStringLiteral("neu generieren"));
    auto* vorgabe = knopf(QStringLiteral("Standardwerte"), "ButtonStandardwerte", QStringLiteral("Standardwerte"));
    auto* hilfe = knopf(QStringLiteral("Hilfe"), "ButtonHilfeOptionen", QStringLiteral("Hilfe zu den Optionen"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(neu);
    knoepfe->addWidget(vorgabe);
    knoepfe->addWidget(hilfe);
    f->addRow(knoepfe);
    connect(neu, &QPushButton::clicked, this, [this] { neuGenerieren(); });
    // Resetting to a default-constructed JahresOptionen only refreshes the boxes, and the report
    // shown stays as it is until "neu generieren" is pressed.
    connect(vorgabe, &QPushButton::clicked, this, [this] {
        optionen_ = JahresOptionen{};
        optionenZeigen();
    });
    connect(hilfe, &QPushButton::clicked, this, &TForm_Reporte::hilfeAngefordert);
    // Fills the boxes from the default optionen_ once all of them exist.
    optionenZeigen();
    return g;
}

// The grade boxes start empty and are filled by ausgeben on the first planning report. The width
// range is 0 to 100, and comments are on by default.
QGroupBox* TForm_Reporte::planungAufbauen()
{
    auto* g = benannt(new QGroupBox(QStringLiteral(" Tagesplanung ")), QStringLiteral("PanelPlanung"), QStringLiteral("Planung"));
    auto* f = new QFormLayout(g);
    LabelPlanung = benannt(new QLabel, QStringLiteral("LabelPlanung"), QStringLiteral("Bereich"));
    LabelPlanung->setWordWrap(true);
    f->addRow(LabelPlanung);
    BoxGrdMin = benannt(new QComboBox, QStringLiteral("BoxGrdMin"), QStringLiteral("Grad von"));
    BoxGrdMax = benannt(new QComboBox, QStringLiteral("BoxGrdMax"), QStringLiteral("Grad bis"));
    f->addRow(QStringLiteral("Grad von"), BoxGrdMin);
    f->addRow(QStringLiteral("bis"), BoxGrdMax);
    SpinBreite = benannt(new QSpinBox, QStringLiteral("SpinBreite"), QStringLiteral("Breite"));
    SpinBreite->setRange(0, 100);
    f->addRow(QStringLiteral("Breite"), SpinBreite);
    CheckUnbekannt = benannt(new QCheckBox(QStringLiteral("nur unbekannte Wege")), QStringLiteral("CheckUnbekannt"));
    CheckKommentare = benannt(new QCheckBox(QStringLiteral("mit Kommentaren")), QStringLiteral("CheckKommentare"));
    CheckKommentare->setChecked(true);
    f->addRow(CheckUnbekannt);
    f->addRow(CheckKommentare);
    auto* neu = knopf(QStringLiteral("neu generieren"), "ButtonPlanungNeu", QStringLiteral("Planung neu generieren"));
    f->addRow(neu);
    connect(neu, &QPushButton::clicked, this, [this] { planungNeu(); });
    return g;
}

// Each option's integer is used directly as the combo box index, so option values are item
// positions in the lists from optionenListe.
void TForm_Reporte::optionenZeigen()
{
    const JahresOptionen& o = optionen_;
    const std::pair<const char*, int> werte[] = {
        {"eigenerName", o.eigenerName}, {"seilschaft", o.seilschaft}, {"modus", o.modus}, {"formatNamen", o.formatNamen},
        {"qualitaetGipfel", o.qualitaetGipfel}, {"qualitaetWege", o.qualitaetWege}, {"quelle", o.quelle}, {"fussLinks", o.fussLinks},
        {"fussMitte", o.fussMitte}, {"fussRechts", o.fussRechts}, {"skala", o.skala}, {"anzeige", o.anzeige}, {"region", o.region},
        {"land", o.land}, {"landAnzeige", o.landAnzeige}, {"zweitnameGipfel", o.zweitnameGipfel}, {"zweitnameWeg", o.zweitnameWeg},
        {"art", o.art}, {"eigenerStil", o.eigenerStil}, {"stilTeilnehmer", o.stilTeilnehmer}, {"notizTag", o.notizTag},
        {"notizBegehung", o.notizBegehung}, {"notizTeilnehmer", o.notizTeilnehmer}, {"zaehlung", o.zaehlung}};
    for (const auto& [name, wert] : werte) {
        QComboBox* b = listen_.value(QString::fromLatin1(name));
        // Blocks the box's signals while it is set from code.
        const QSignalBlocker sperre(b);
        b->setCurrentIndex(wert);
    }
    const std::pair<const char*, bool> gross[] = {
        {"Regionen", o.grossRegionen}, {"Gebiete", o.grossGebiete}, {"Gipfel", o.grossGipfel}, {"Wege", o.grossWege}};
    for (const auto& [name, an] : gross) {
        QCheckBox* c = gross_.value(QString::fromLatin1(name));
        // Without this blocker, toggled would call optionenUebernehmen, which calls back into
        // optionenZeigen.
        const QSignalBlocker sperre(c);
        c->setChecked(an);
    }
    // Without the rope team its three lists mean nothing; without a country no form of it.
    for (const char* n : {"eigenerName", "formatNamen", "stilTeilnehmer"}) listen_.value(QString::fromLatin1(n))->setEnabled(o.seilschaft == 0);
    listen_.value(QStringLiteral("landAnzeige"))->setEnabled(o.land != 2);
}

// Reads every box and check box back into optionen_, then calls optionenZeigen only to refresh
// which boxes are enabled. The report itself is not regenerated here.
void TForm_Reporte::optionenUebernehmen()
{
    auto w = [this](const char* n) { return listen_.value(QString::fromLatin1(n))->currentIndex(); };
    JahresOptionen& o = optionen_;
    o.eigenerName = w("eigenerName");
    o.seilschaft = w("seilschaft");
    o.modus = w("modus");
    o.formatNamen = w("formatNamen");
    o.qualitaetGipfel = w("qualitaetGipfel");
    o.qualitaetWege = w("qualitaetWege");
    o.quelle = w("quelle");
    o.fussLinks = w("fussLinks");
    o.fussMitte = w("fussMitte");
    o.fussRechts = w("fussRechts");
    o.skala = w("skala");
    o.anzeige = w("anzeige");
    o.region = w("region");
    o.land = w("land");
    o.landAnzeige = w("landAnzeige");
    o.zweitnameGipfel = w("zweitnameGipfel");
    o.zweitnameWeg = w("zweitnameWeg");
    o.art = w("art");
    o.eigenerStil = w("eigenerStil");
    o.stilTeilnehmer = w("stilTeilnehmer");
    o.notizTag = w("notizTag");
    o.notizBegehung = w("notizBegehung");
    o.notizTeilnehmer = w("notizTeilnehmer");
    o.zaehlung = w("zaehlung");
    o.grossRegionen = gross_.value(QStringLiteral("Regionen"))->isChecked();
    o.grossGebiete = gross_.value(QStringLiteral("Gebiete"))->isChecked();
    o.grossGipfel = gross_.value(QStringLiteral("Gipfel"))->isChecked();
    o.grossWege = gross_.value(QStringLiteral("Wege"))->isChecked();
    optionenZeigen();
}

// ---- running reports

void TForm_Reporte::jahresreport(int personId, int jahr)
{
    // Person and year are kept so that neuGenerieren can run the same report again with changed
    // options.
    personId_ = personId;
    jahr_ = jahr;
    LabelOptionen->setText(QString::number(jahr));
    ausgeben(fctReportBegehungen(ReportArt::Jahr, personId, optionen_, jahr));
}

void TForm_Reporte::gemeinsameBegehungen(int personId, int partnerId)
{
    personId_ = personId;
    partnerId_ = partnerId;
    // The options heading names the partner, looked up by id.
    LabelOptionen->setText(QStringLiteral("Begehungen zusammen mit ") + wk::db::fctPersonName(partnerId));
    ausgeben(fctReportBegehungen(ReportArt::GemeinsameBegehungen, personId, optionen_, 0, partnerId));
}

void TForm_Reporte::klettertag(int personId, const QDate& datum)
{
    personId_ = personId;
    datum_ = datum;
    // Kept for neuGenerieren, and the date is shown in the form dd.MM.yyyy as the options heading.
    LabelOptionen->setText(datum.toString(QStringLiteral("dd.MM.yyyy")));
    ausgeben(fctReportBegehungen(ReportArt::Klettertag, personId, optionen_, 0, 0, datum));
}

// planung_ is reset to its defaults, and only the two check boxes are carried over, so grade
// bounds and width come from the defaults. ausgeben then writes those values into the boxes. The
// width stays adjustable only for daily planning.
void TForm_Reporte::tagesplanung(int personId, int gipfelId)
{
    personId_ = personId;
    bezugId_ = gipfelId;
    planung_ = {};
    planung_.mitKommentaren = CheckKommentare->isChecked();
    planung_.nurUnbekannte = CheckUnbekannt->isChecked();
    TReport r = fctReportTagesplanung(gipfelId, personId, planung_);
    PanelPlanung->setTitle(QStringLiteral(" Tagesplanung "));
    LabelPlanung->setText(planungsBereich(r));
    SpinBreite->setEnabled(true);
    ausgeben(r);
}

void TForm_Reporte::sternchenwege(int personId, int gebietId, int minHaupt, int minKkf)
{
    personId_ = personId;
    bezugId_ = gebietId;
    planung_ = {};
    planung_.minHaupt = minHaupt;
    planung_.minKkf = minKkf;
    planung_.mitKommentaren = CheckKommentare->isChecked();
    planung_.nurUnbekannte = CheckUnbekannt->isChecked();
    const TReport r = fctReportSternchenwege(gebietId, personId, planung_);
    // Any other error still passes to ausgeben, where vorbereitet shows it.
    if (r.fehler == QStringLiteral("Keine Daten gefunden!")) return;   // said already; nothing else happens
    PanelPlanung->setTitle(QStringLiteral(" ** Wege "));
    LabelPlanung->setText(wk::db::fctGebietName(gebietId));
    SpinBreite->setEnabled(false);
    ausgeben(r);
}

// The tag must have a non-empty title, or an error is shown and nothing runs. The comment question
// is asked on every call, and no ids are stored, so neuGenerieren cannot repeat this report.
void TForm_Reporte::zielReport(int nutzerId, int tagId, bool neueWege)
{
    const QString titel = wk::db::dm1().fctSQLWert(QStringLiteral("select titel from tags where id=:T"), QStringLiteral("TITEL"),
                                                   {{QStringLiteral("T"), tagId}}).toString().trimmed();
    if (titel.isEmpty()) {
        wk::dialoge().fehler(QStringLiteral("Report kann nicht ausgeführt werden. (TAG-ID inkorrekt)"));
        return;
    }
    const bool mit = wk::dialoge().frageJaNein(QStringLiteral("Dieser Report kann mit oder ohne Kommentare ausgegeben werden.\r"
                                                              "Möchtest du, dass Kommentare mit ausgegeben werden? "));
    ausgeben(fctReportZiele(tagId, nutzerId, mit, neueWege ? ReportArt::NeueWege : ReportArt::Ziele));
}

// Person and region are stored, but neuGenerieren has no case for this kind.
void TForm_Reporte::unbestiegeneGipfel(int personId, int regionId)
{
    personId_ = personId;
    bezugId_ = regionId;
    ausgeben(fctReportUnbestiegeneGipfel(regionId, personId));
}

// Only the three kinds for which ausgeben enables the Optionen button are rerun. The kind comes
// from report_, the last report that vorbereitet accepted, and any other kind does nothing.
void TForm_Reporte::neuGenerieren()
{
    switch (report_.art) {
    case ReportArt::Jahr: jahresreport(personId_, jahr_); break;
    case ReportArt::GemeinsameBegehungen: gemeinsameBegehungen(personId_, partnerId_); break;
    case ReportArt::Klettertag: klettertag(personId_, datum_); break;
    default: break;
    }
}

// Takes the grade bounds as the grdx values stored as item data. An empty box gives invalid data,
// which toInt turns into 0. planung_ is updated before the run, so a failing run still keeps the
// new settings. The kind stored in report_ chooses between the two planning reports.
void TForm_Reporte::planungNeu()
{
    PlanungsOptionen o = planung_;
    o.grdxMin = BoxGrdMin->currentData().toInt();
    o.grdxMax = BoxGrdMax->currentData().toInt();
    o.breite = SpinBreite->value();
    o.nurUnbekannte = CheckUnbekannt->isChecked();
    o.mitKommentaren = CheckKommentare->isChecked();
    planung_ = o;
    TReport r = report_.art == ReportArt::Sternchenwege ? fctReportSternchenwege(bezugId_, personId_, planung_)
                                                        : fctReportTagesplanung(bezugId_, personId_, planung_);
    // The preview is blanked and the buttons are disabled, but report_ is kept so the next attempt
    // still knows its kind. An empty result is not reported as an error here.
    if (!r.fehler.isEmpty()) {
        // A failing "neu generieren" discards the report shown.
        dok_.reset();
        Vorschau->updatePreview();
        seiteGeaendert();
        if (r.fehler != QStringLiteral("Keine Daten gefunden!")) wk::dialoge().fehler(r.fehler);
        return;
    }
    // The range label is recomputed only for daily planning, because the starred-routes label is
    // the area name set once in sternchenwege.
    if (report_.art == ReportArt::Tagesplanung) LabelPlanung->setText(planungsBereich(r));
    ausgeben(r);
}

// A cancelled report returns false without a message. vorlagenOrdner, when set, replaces the
// templates folder below the program folder. report_ and dok_ change only on success, so a failed
// report leaves the previous one shown.
bool TForm_Reporte::vorbereitet(const TReport& r)
{
    if (r.abgebrochen) return false;
    if (!r.fehler.isEmpty()) {
        wk::dialoge().fehler(r.fehler);
        return false;
    }
    const QString ordner = vorlagenOrdner.isEmpty() ? wk::konfiguration().programmordner() + QStringLiteral("Reportvorlagen") : vorlagenOrdner;
    auto dok = std::make_unique<TReportDokument>(r, ordner);
    if (!dok->ok()) {
        wk::dialoge().fehler(dok->fehler());
        return false;
    }
    report_ = r;
    dok_ = std::move(dok);
    return true;
}

void TForm_Reporte::ausgeben(const TReport& r)
{
    if (!vorbereitet(r)) return;
    // The report options apply only to the three year-type kinds, and the options panel closes on
    // each new report.
    const bool jahresArt = r.art == ReportArt::Jahr || r.art == ReportArt::GemeinsameBegehungen || r.art == ReportArt::Klettertag;
    ButtonOptionen->setEnabled(jahresArt);
    PanelOptionen->hide();
    // isVisible() would also ask the side panel, which may still be hidden.
    const bool planung = r.art == ReportArt::Tagesplanung || r.art == ReportArt::Sternchenwege;
    PanelPlanung->setVisible(planung);
    if (planung) {
        // The window is made before the logbook is open: the grades are read on first use.
        if (BoxGrdMin->count() == 0) {
            try {
                for (const QVariantMap& z :
                     wk::db::dm1().fctSQLZeilen(QStringLiteral("select grdx, grdr from grade where grdx between 1 and 24 order by grdx")))
                    for (QComboBox* b : {BoxGrdMin, BoxGrdMax}) b->addItem(z.value(QStringLiteral("GRDR")).toString(), z.value(QStringLiteral("GRDX")));
            } catch (const wk::db::DbFehler&) {
                // without the list the settings' bounds apply
            }
        }
        // findData returns -1 for a grade that is not in the list, and qMax turns that into the
        // first item. For example, grdx 30 selects index 0.
        const auto setzen = [](QComboBox* b, int grdx) { b->setCurrentIndex(qMax(0, b->findData(grdx))); };
        setzen(BoxGrdMin, planung_.grdxMin);
        setzen(BoxGrdMax, planung_.grdxMax);
        SpinBreite->setValue(planung_.breite);
    }
    // The side area is shown for planning reports only, and for other reports the Optionen button
    // can show it later.
    if (auto* seitlich = findChild<QScrollArea*>(QStringLiteral("PanelSeite"))) seitlich->setVisible(planung);

    // The setting is compared in upper case, so "Vorschau" or "html" also match. Empty text, and
    // anything other than HTML or RTF, falls to PDF.
    QString format = wk::einstellung::ReportFormat.lesen().trimmed().toUpper();
    if (format == QLatin1String("VORSCHAU")) {
        Vorschau->updatePreview();
        show();
        raise();
        activateWindow();
        // The page is set after updatePreview so that it counts the pages of the new document.
        Vorschau->setCurrentPage(1);
        // A new report starts at the top of its first page, whatever the zoom.
        if (auto* v = Vorschau->findChild<QGraphicsView*>()) v->verticalScrollBar()->setValue(v->verticalScrollBar()->minimum());
        seiteGeaendert();
        return;
    }
    if (format.isEmpty()) format = QStringLiteral("PDF");
    if (format == QLatin1String("HTML")) {
        const QString datei = speicherDialog(QStringLiteral(".htm"), QStringLiteral("HTML Datei (*.htm *.html)"));
        if (!datei.isEmpty()) htmlSpeichern(datei);
    } else if (format == QLatin1String("RTF")) {
        const QString datei = speicherDialog(QStringLiteral(".rtf"), QStringLiteral("RichText Format (*.rtf)"));
        if (!datei.isEmpty()) rtfSpeichern(datei);
    } else {
        const QString datei = speicherDialog(QStringLiteral(".pdf"), QStringLiteral("PDF Datei (*.pdf)"));
        if (!datei.isEmpty() && pdfSpeichern(datei) && oeffnen) oeffnen(datei);
    }
    // In file mode the window closes even when the save dialog was cancelled, and closeEvent then
    // drops the document.
    close();
}

// Proposes a name from reportDateiname inside the current user's report folder, which is created
// if needed. Cancelling gives an empty string. A chosen name without a suffix gets endung, so
// "liste" becomes "liste.pdf", while "liste.txt" is kept.
QString TForm_Reporte::speicherDialog(const QString& endung, const QString& filter)
{
    const QString ordner = reportOrdner(wk::db::Sitzung::nutzerId);
    QDir().mkpath(ordner);
    QString datei = wk::dialoge().dateiSpeichern(QStringLiteral("Report speichern"), QDir(ordner).filePath(reportDateiname(report_, endung)), filter);
    if (datei.isEmpty()) return {};
    if (QFileInfo(datei).suffix().isEmpty()) datei += endung;
    return datei;
}

// The resolution is read, and if needed reset to 300, on every save. A failure shows the
// document's error text and returns false, so the caller does not open the file.
bool TForm_Reporte::pdfSpeichern(const QString& datei)
{
    if (!dok_) return false;
    QString fehler;
    if (!dok_->pdfSchreiben(datei, pdfAufloesung(), &fehler)) {
        wk::dialoge().fehler(fehler);
        return false;
    }
    return true;
}

// Returns false without a message when no document is held, and otherwise reports the writer's
// error text.
bool TForm_Reporte::rtfSpeichern(const QString& datei)
{
    if (!dok_) return false;
    QString fehler;
    if (!dok_->rtfSchreiben(datei, &fehler)) {
        wk::dialoge().fehler(fehler);
        return false;
    }
    return true;
}

// Same pattern as the RTF save: no document gives false, and a write error is shown.
bool TForm_Reporte::htmlSpeichern(const QString& datei)
{
    if (!dok_) return false;
    QString fehler;
    if (!dok_->htmlSchreiben(datei, &fehler)) {
        wk::dialoge().fehler(fehler);
        return false;
    }
    return true;
}

// With no printer installed, it only points to saving as PDF. Without the selection dialog, it
// prints to the default high-resolution printer. A result of zero or less from malen counts as
// failure.
void TForm_Reporte::drucken(bool mitAuswahl)
{
    if (!dok_) return;
    QPrinter drucker(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        wk::dialoge().info(QStringLiteral("Es ist kein Drucker eingerichtet. Der Report kann als PDF gespeichert werden."));
        return;
    }
    if (mitAuswahl) {
        QPrintDialog d(&drucker, this);
        if (d.exec() != QDialog::Accepted) return;
    }
    if (dok_->malen(drucker) <= 0) wk::dialoge().fehler(QStringLiteral("Der Report konnte nicht gedruckt werden."));
}

// Slot for the preview's paintRequested, and with no document the page stays blank.
void TForm_Reporte::malen(QPrinter* p)
{
    if (dok_) dok_->malen(*p);
}

// Without a document this returns 0, so the label is cleared and all navigation buttons are
// disabled.
int TForm_Reporte::seiten() const
{
    return dok_ ? Vorschau->pageCount() : 0;
}

// The preview's current page is 1-based, and 0 means there is no document.
int TForm_Reporte::seite() const
{
    return dok_ ? Vorschau->currentPage() : 0;
}

// For page 1 of 3, Weiter and Letzte are enabled while Zurueck and Erste are disabled. With no
// document both values are 0 and every button is off.
void TForm_Reporte::seiteGeaendert()
{
    const int n = seite(), m = seiten();
    LabelSeite->setText(m > 0 ? QStringLiteral("Seite %1 von %2").arg(n).arg(m) : QString());
    ButtonWeiter->setEnabled(n < m);
    ButtonLetzte->setEnabled(n < m);
    ButtonZurueck->setEnabled(n > 1);
    ButtonErste->setEnabled(n > 1);
    for (QPushButton* b : {ButtonDrucken, ButtonDruckerwahl, ButtonPDF, ButtonRTF, ButtonHTML}) b->setEnabled(dok_ != nullptr);
}

// Calling updatePreview after the reset repaints an empty preview, so a window shown again does
// not display the old pages.
void TForm_Reporte::closeEvent(QCloseEvent* e)
{
    // The report goes with the window.
    dok_.reset();
    Vorschau->updatePreview();
    QWidget::closeEvent(e);
}

// Lists the distinct years of ascents in which the person was in the rope team, newest first, with
// the first row preselected. Double-clicking accepts. It returns the chosen year, or 0 on cancel
// or when no row is selected. A database error is shown and leaves the list empty.
int jahrWaehlen(QWidget* eltern, int personId)
{
    QDialog d(eltern);
    d.setObjectName(QStringLiteral("TDLG_ReportJahr"));
    d.setWindowTitle(QStringLiteral("Report"));
    auto* liste = benannt(new QListWidget, QStringLiteral("ListeJahre"), QStringLiteral("Jahr"));
    try {
        for (const QVariantMap& z : wk::db::dm1().fctSQLZeilen(QStringLiteral(
                 "select distinct extract(year from b.datum) as jahr from begehungen b join seilschaft s on s.begehung_id = b.id "
                 "where s.person_id = :P and b.datum is not null order by 1 desc"),
                 {{QStringLiteral("P"), personId}}))
            liste->addItem(z.value(QStringLiteral("JAHR")).toString());
    } catch (const wk::db::DbFehler& f) {
        wk::dialoge().fehler(f.text());
    }
    if (liste->count() > 0) liste->setCurrentRow(0);
    auto* vorschau = benannt(new QRadioButton(QStringLiteral("Vorschau")), QStringLiteral("OptionVorschau"), QStringLiteral("Vorschau"));
    auto* pdf = benannt(new QRadioButton(QStringLiteral("PDF")), QStringLiteral("OptionPDF"), QStringLiteral("PDF"));
    const QString format = wk::einstellung::ReportFormat.lesen().trimmed().toUpper();
    (format == QLatin1String("VORSCHAU") ? vorschau : pdf)->setChecked(true);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(liste, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    auto* l = new QVBoxLayout(&d);
    l->addWidget(new QLabel(QStringLiteral("Begehungen des Jahres")));
    l->addWidget(liste);
    auto* art = new QHBoxLayout;
    art->addWidget(vorschau);
    art->addWidget(pdf);
    l->addLayout(art);
    l->addWidget(knoepfe);
    const bool ok = d.exec() == QDialog::Accepted;
    // The format choice is stored even when the dialog was cancelled, and as "Vorschau" or "PDF"
    // it matches ausgeben's upper-case comparison.
    wk::einstellung::ReportFormat.setzen(vorschau->isChecked() ? QStringLiteral("Vorschau") : QStringLiteral("PDF"));
    if (!ok) return 0;
    if (!liste->currentItem()) {
        wk::dialoge().info(QStringLiteral("Du hast kein Jahr angegeben."));
        return 0;
    }
    // toInt gives 0 for text that is not an integer, which the caller cannot tell apart from
    // cancelling.
    return liste->currentItem()->text().toInt();
}

} // namespace wk::output
