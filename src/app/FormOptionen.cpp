/*
 * Builds and runs the options dialog, which has seven tabs of settings, a help pane on the right
 * that follows the mouse, and OK and Abbrechen buttons. fuellen loads the controls from stored
 * settings, the database and the main window before each showing. speichern first range-checks the
 * number fields, then writes groups of settings to the registry and to the configuration document,
 * each group inside schritt so that one failing group does not stop the rest. A chosen database,
 * log file or backup folder is held as a pending string until OK and is dropped on cancel. Some
 * buttons act at once: backup, clearing the log, deleting RP entries or styles, and resetting the
 * online account. The WKO Sync tab edits field mappings directly and fetches the online field list
 * after the tab is drawn.
 */
#include "app/FormOptionen.h"

#include "app/Bilder.h"
#include "app/FormMain.h"
#include "app/FormTipp.h"
#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "config/Registry.h"
#include "config/SyncZuordnung.h"
#include "db/DM1.h"
#include "db/Wartung.h"
#include "db/lookup/Suche.h"
#include "db/sicherung/Sicherung.h"
#include "domain/begehungen/ui/DlgSeilschaft.h"
#include "online/Wko.h"
#include "online/WkoDownload.h"
#include "stats/Statistik.h"
#include "stats/ui/Stilgruppen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace wk::app {

namespace e = wk::einstellung;
using wk::db::Sitzung;

namespace {

// Shown after a log file or database is picked. The new path is only kept as pending here and is
// written in speichern.
const QString TextNaechsterStart = QStringLiteral("Die Änderung wird erst beim nächsten Programmstart wirksam!");
// Shown by fuellen, speichern and meldungenWiederAnzeigen when the configuration document is not
// loaded.
const QString TextKeineKonfiguration = QStringLiteral("Konfigurationsdatei nicht geöffnet!");

// Sets an object name, which tabGeoeffnet relies on to tell pages apart, and an accessible name
// for assistive tools. It returns the same pointer so a widget can be created and named in one
// expression.
template <typename W>
W* benannt(W* w, const char* name, const QString& barrierefrei)
{
    w->setObjectName(QLatin1String(name));
    w->setAccessibleName(barrierefrei);
    return w;
}

// A check box uses its visible text as its accessible name.
QCheckBox* box(const char* name, const QString& text)
{
    return benannt(new QCheckBox(text), name, text);
}

// An empty barrierefrei falls back to the button text. It is passed where the visible text, such
// as "OK", says too little on its own.
QPushButton* knopf(const char* name, const QString& text, const QString& barrierefrei = {})
{
    return benannt(new QPushButton(text), name, barrierefrei.isEmpty() ? text : barrierefrei);
}

// The text "..." says nothing on its own, so the accessible name also serves as the tooltip.
QToolButton* punkte(const char* name, const QString& barrierefrei)
{
    auto* b = benannt(new QToolButton, name, barrierefrei);
    b->setText(QStringLiteral("..."));
    b->setToolTip(barrierefrei);
    return b;
}

// The path can only change through the chooser buttons, never by typing.
QLineEdit* pfadFeld(const char* name, const QString& barrierefrei)
{
    auto* l = benannt(new QLineEdit, name, barrierefrei);
    l->setReadOnly(true);
    return l;
}

// Settings store a colour as one int with red in the low byte, then green, then blue; the top byte
// is ignored. For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12.
QColor ausBgr(int bgr) { return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff); }

// Catches what a single step throws, so one failing setting does not stop the others.
void schritt(const std::function<void()>& f)
{
    // A DbFehler is shown with its own meldung, and any other std::exception with what() read as
    // local 8-bit text. Exceptions of other types are not caught here and still reach the caller.
    try {
        f();
    } catch (const wk::db::DbFehler& x) {
        wk::dialoge().fehler(x.meldung());
    } catch (const std::exception& x) {
        wk::dialoge().fehler(QString::fromLocal8Bit(x.what()));
    }
}

// No selection (index -1) counts as 0, the same value the combos use for "(keine)" and "(ohne
// Stil)".
int datenAuswahl(QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); }

void auswahl(QComboBox* c, const QVariant& daten)
{
    // When the data is not in the list, findData gives -1 and the combo shows no selection.
    // Callers such as vorgabenFuellen add their own fallback where a choice is needed.
    const int i = c->findData(daten);
    c->setCurrentIndex(i);
}

// Sums the sizes of the files directly inside the folder, hidden and system files included.
// Without the Subdirectories flag QDirIterator does not descend, so subfolders add nothing, and a
// missing folder gives 0.
qint64 ordnerGroesse(const QString& ordner)
{
    qint64 summe = 0;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        summe += it.fileInfo().size();
    }
    return summe;
}

} // namespace

// Below 1024 the count is shown without decimals, KB and MB get one decimal and GB gets two, all
// with German decimal commas. For example, 500 gives "500 Byte", 1536 gives 1536/1024 = 1.5 shown
// as "1,5 KB", and 1073741824 gives "1,00 GB".
QString groesseText(qint64 bytes)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" Byte");
    if (bytes < 1048576) return de.toString(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
    if (bytes < 1073741824) return de.toString(bytes / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    return de.toString(bytes / 1073741824.0, 'f', 2) + QStringLiteral(" GB");
}

// Returns an empty string when the folder exists and can be written to, otherwise a message for
// the user. Writability is tested by really creating a temporary file there, which QTemporaryFile
// removes again when probe leaves scope. A blank or whitespace-only path is reported as not
// existing.
QString TFormOptionen::ordnerPruefen(const QString& ordner)
{
    const QFileInfo fi(ordner);
    if (ordner.trimmed().isEmpty() || !fi.exists()) return QStringLiteral("Den Ordner \"%1\" gibt es nicht.").arg(ordner);
    if (!fi.isDir()) return QStringLiteral("\"%1\" ist kein Ordner.").arg(ordner);
    QTemporaryFile probe(QDir(ordner).filePath(QStringLiteral("wk_probe_XXXXXX")));
    if (!probe.open()) return QStringLiteral("In den Ordner \"%1\" kann nicht geschrieben werden.").arg(ordner);
    return {};
}

// An existing path must be a writable file and not a folder. A path that does not exist yet is
// accepted when its folder passes ordnerPruefen, so a new log file can be chosen. An empty result
// means no error.
QString TFormOptionen::dateiPruefen(const QString& datei)
{
    const QFileInfo fi(datei);
    if (fi.exists()) {
        if (fi.isDir()) return QStringLiteral("\"%1\" ist ein Ordner, keine Datei.").arg(datei);
        if (!fi.isWritable()) return QStringLiteral("In die Datei \"%1\" kann nicht geschrieben werden.").arg(datei);
        return {};
    }
    return ordnerPruefen(fi.absolutePath());
}

// ---------------------------------------------------------------- building

TFormOptionen::TFormOptionen(TFormMain& f, QWidget* eltern) : QDialog(eltern ? eltern : &f), f_(f)
{
    setObjectName(QStringLiteral("FormOptionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    setAccessibleName(QStringLiteral("Optionen"));
    // The colour buttons and neuerStil call through these function members instead of opening the
    // dialogs themselves. getColor returns an invalid colour on cancel, and the colour buttons
    // take that as no change.
    farbwahl = [this](const QColor& alt, const QString& titel) {
        return QColorDialog::getColor(alt, this, titel);
    };
    // Returns 0 when the dialog is cancelled, otherwise the value of uebernehmen(). neuerStil
    // treats only values above 0 as the id of a new style.
    neuerStilDialog = [this] {
        wk::begehungen::TDLG_EditBegStil dlg(this);
        dlg.CmbBewertung->setCurrentIndex(0);
        if (dlg.exec() != QDialog::Accepted) return 0;
        return dlg.uebernehmen();
    };

    // The window's own copy of the help texts.
    const QString datei = f.programmordner() + QLatin1String(InfoTexteDatei);
    // A missing file and a file that cannot be opened or parsed give different messages. In both
    // cases the dialog is still built.
    QFile hilfeDatei(datei);
    if (!hilfeDatei.exists())
        wk::dialoge().fehler(TextInfoNichtGefunden);
    else if (!hilfeDatei.open(QIODevice::ReadOnly) || !texte_.setContent(&hilfeDatei))
        wk::dialoge().fehler(TextInfoNichtGelesen);

    // Later code tells pages apart by object name, not by index, so this order only sets what the
    // user sees. speichern uses Tabs->indexOf to bring a page to the front.
    Tabs = benannt(new QTabWidget, "Tabs", QStringLiteral("Karteikarten"));
    Tabs->addTab(seiteAnsicht(), QStringLiteral("Ansicht"));
    Tabs->addTab(seiteAllgemein(), QStringLiteral("Allgemein"));
    Tabs->addTab(seiteFarben(), QStringLiteral("Farben"));
    Tabs->addTab(seiteSicherheit(), QStringLiteral("Sicherheit"));
    Tabs->addTab(seiteDatenbank(), QStringLiteral("Datenbank"));
    Tabs->addTab(seiteOnline(), QStringLiteral("Online"));
    Tabs->addTab(seiteSync(), QStringLiteral("WKO Sync"));
    // The filter on the tab bar serves the hover region in eventFilter. Mouse tracking is needed
    // because a widget otherwise gets move events only while a mouse button is held.
    Tabs->tabBar()->installEventFilter(this);
    Tabs->tabBar()->setMouseTracking(true);
    connect(Tabs, &QTabWidget::currentChanged, this, &TFormOptionen::tabGeoeffnet);

    auto* infoBox = benannt(new QGroupBox(QStringLiteral("Info")), "BoxInfo", QStringLiteral("Info"));
    Info = benannt(new QTextEdit, "Info", QStringLiteral("Erklärung der Einstellung"));
    Info->setReadOnly(true);
    Info->setFixedWidth(230);
    auto* il = new QVBoxLayout(infoBox);
    il->addWidget(Info);

    ButtonOK = knopf("ButtonOK", QStringLiteral("OK"));
    ButtonAbbrechen = knopf("ButtonAbbrechen", QStringLiteral("Abbrechen"));
    ButtonOK->setDefault(true);
    // The dialog closes only when speichern returns true, which needs every number field to pass
    // its range check. A refused field keeps the dialog open with that field focused.
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        if (speichern()) accept();
    });
    // This goes through the overridden reject, which drops pending path choices. Pressing Escape
    // in a QDialog takes the same route.
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &TFormOptionen::reject);

    auto* oben = new QHBoxLayout;
    oben->addWidget(Tabs, 1);
    oben->addWidget(infoBox);
    auto* unten = new QHBoxLayout;
    unten->addStretch();
    unten->addWidget(ButtonOK);
    unten->addWidget(ButtonAbbrechen);
    auto* l = new QVBoxLayout(this);
    l->addLayout(oben, 1);
    l->addLayout(unten);
    resize(860, 560);
}

TFormOptionen::~TFormOptionen() = default;

// Registers a widget whose help text is shown when the mouse enters it. Several widgets may share
// one number, such as a check box and the field that belongs to it.
void TFormOptionen::hilfe(QWidget* w, int nummer)
{
    hilfeNummern_.insert(w, nummer);
    w->installEventFilter(this);
}

// Registers a widget, used for pages and group boxes, whose entering clears the help pane. This
// keeps a stale text from standing while the mouse is over empty space between helped controls.
void TFormOptionen::leerend(QWidget* w)
{
    leerende_.insert(w);
    w->installEventFilter(this);
}

// Ties a line edit to a hint label and an inclusive range von..bis. The check runs while the user
// types (textEdited ignores programmatic setText) and when editing ends. The hint label is the
// context object of both connections, so they end when the label is destroyed.
void TFormOptionen::zahlFeld(QLineEdit* feld, QLabel* hinweis, int von, int bis)
{
    hinweis->setStyleSheet(QStringLiteral("color: #b00000;"));
    hinweis->setWordWrap(true);
    hinweis->hide();
    zahlen_.append({feld, hinweis, von, bis});
    connect(feld, &QLineEdit::textEdited, hinweis, [this, feld] { zahlPruefen(feld); });
    connect(feld, &QLineEdit::editingFinished, hinweis, [this, feld] { zahlPruefen(feld); });
}

// Finds the field in zahlen_, checks its trimmed text as an int within the range, and updates the
// hint and the accessible description. A disabled field always passes, and so does a field that
// was never registered. For example, with EditBn's range 2..99, "1" and "abc" fail and show the
// hint, while " 5 " passes. text gets the message even when the field passes.
bool TFormOptionen::zahlPruefen(QLineEdit* feld, QString* text) const
{
    for (const Zahl& z : zahlen_) {
        if (z.feld != feld) continue;
        bool ok = false;
        const int n = feld->text().trimmed().toInt(&ok);
        const bool gut = !feld->isEnabled() || (ok && n >= z.von && n <= z.bis);
        const QString t = QStringLiteral("Bitte eine ganze Zahl von %1 bis %2 eingeben.").arg(z.von).arg(z.bis);
        z.hinweis->setText(gut ? QString() : t);
        z.hinweis->setVisible(!gut);
        feld->setAccessibleDescription(gut ? QString() : t);
        if (text) *text = t;
        return gut;
    }
    return true;
}

QWidget* TFormOptionen::seiteAnsicht()
{
    auto* s = benannt(new QWidget, "TabAnsicht", QStringLiteral("Ansicht"));
    leerend(s);
    X_FarbigeText = box("X_FarbigeText", QStringLiteral("farbige Schrift"));
    X_GruppenExpandieren = box("X_GruppenExpandieren", QStringLiteral("Gruppen mit expandieren"));
    X_GruppenExpandieren->setToolTip(QStringLiteral("Beim Expandieren eines Gebietes werden alle Gruppen mit expandiert."));
    X_TAGsHinterKnotenAnzeigen = box("X_TAGsHinterKnotenAnzeigen", QStringLiteral("TAGs hinter Knoten anzeigen"));
    X_Mehrfachbesteigungen = box("X_Mehrfachbesteigungen", QStringLiteral("Mehrfachbesteigungen"));
    EditBn = benannt(new QLineEdit, "EditBn", QStringLiteral("Schwelle der Mehrfachbesteigungen"));
    EditBn->setMaximumWidth(50);
    auto* schwelle = new QLabel(QStringLiteral("Schwelle"));
    schwelle->setBuddy(EditBn);
    auto* hinweisBn = benannt(new QLabel, "HinweisBn", QStringLiteral("Hinweis zur Schwelle"));
    zahlFeld(EditBn, hinweisBn, 2, 99);
    // Turning the option off disables the threshold and checks it again, which hides any hint
    // because a disabled field always passes.
    connect(X_Mehrfachbesteigungen, &QCheckBox::toggled, this, [this](bool an) {
        EditBn->setEnabled(an);
        zahlPruefen(EditBn);
    });
    X_LesezeichenBrush = box("X_LesezeichenBrush", QStringLiteral("Lesezeichen unterlegen"));

    auto* ansicht = benannt(new QGroupBox(QStringLiteral("Bevorzugte Ansicht")), "GroupAnsicht", QStringLiteral("Bevorzugte Ansicht"));
    X_AnsichtHTML = benannt(new QRadioButton(QStringLiteral("HTML")), "X_AnsichtHTML", QStringLiteral("HTML"));
    X_AnsichtFormular = benannt(new QRadioButton(QStringLiteral("Formular")), "X_AnsichtFormular", QStringLiteral("Formular"));
    auto* al = new QHBoxLayout(ansicht);
    al->addWidget(X_AnsichtHTML);
    al->addWidget(X_AnsichtFormular);
    leerend(ansicht);

    auto* nutzer = benannt(new QGroupBox(QStringLiteral("Nutzer")), "GroupNutzer", QStringLiteral("Nutzer"));
    X_Avatar = box("X_Avatar", QStringLiteral("Avatar anzeigen"));
    (new QVBoxLayout(nutzer))->addWidget(X_Avatar);
    leerend(nutzer);

    GroupGipfelzaehlung = benannt(new QGroupBox(QStringLiteral("Gipfelzählung")), "GroupGipfelzaehlung", QStringLiteral("Gipfelzählung"));
    X_NurGipfel = benannt(new QRadioButton(QStringLiteral("nur Gipfel")), "X_NurGipfel", QStringLiteral("nur Gipfel"));
    X_AlleZiele = benannt(new QRadioButton(QStringLiteral("alle Kletterziele")), "X_AlleZiele", QStringLiteral("alle Kletterziele"));
    auto* gl = new QHBoxLayout(GroupGipfelzaehlung);
    gl->addWidget(X_NurGipfel);
    gl->addWidget(X_AlleZiele);
    leerend(GroupGipfelzaehlung);

    auto* mehrfach = new QHBoxLayout;
    mehrfach->addWidget(X_Mehrfachbesteigungen);
    mehrfach->addWidget(schwelle);
    mehrfach->addWidget(EditBn);
    mehrfach->addStretch();
    auto* l = new QVBoxLayout(s);
    for (QWidget* w : {static_cast<QWidget*>(X_FarbigeText), static_cast<QWidget*>(X_GruppenExpandieren),
                       static_cast<QWidget*>(X_TAGsHinterKnotenAnzeigen)})
        l->addWidget(w);
    l->addLayout(mehrfach);
    l->addWidget(hinweisBn);
    l->addWidget(X_LesezeichenBrush);
    l->addWidget(ansicht);
    l->addWidget(nutzer);
    l->addWidget(GroupGipfelzaehlung);
    l->addStretch();

    // Each number selects an entry of the help texts. Controls of one option share a number.
    hilfe(X_FarbigeText, 1);
    hilfe(X_GruppenExpandieren, 2);
    hilfe(X_TAGsHinterKnotenAnzeigen, 3);
    hilfe(X_Mehrfachbesteigungen, 21);
    hilfe(EditBn, 21);
    hilfe(schwelle, 21);
    hilfe(X_LesezeichenBrush, 40);
    hilfe(X_AnsichtHTML, 41);
    hilfe(X_AnsichtFormular, 41);
    hilfe(X_Avatar, 42);
    hilfe(X_NurGipfel, 43);
    hilfe(X_AlleZiele, 43);
    return s;
}

QWidget* TFormOptionen::seiteAllgemein()
{
    auto* s = benannt(new QWidget, "TabAllgemein", QStringLiteral("Allgemein"));
    leerend(s);

    auto* quick = benannt(new QGroupBox(QStringLiteral("QuickInsertButton")), "GroupQuickInsert", QStringLiteral("QuickInsertButton"));
    BoxPerson1 = benannt(new QComboBox, "BoxPerson1", QStringLiteral("Favorit 1"));
    BoxPerson2 = benannt(new QComboBox, "BoxPerson2", QStringLiteral("Favorit 2"));
    LabelPerson1 = benannt(new QLabel, "LabelPerson1", QStringLiteral("Name von Favorit 1"));
    LabelPerson2 = benannt(new QLabel, "LabelPerson2", QStringLiteral("Name von Favorit 2"));
    auto* ql = new QGridLayout(quick);
    ql->addWidget(new QLabel(QStringLiteral("Favorit 1")), 0, 0);
    ql->addWidget(BoxPerson1, 0, 1);
    ql->addWidget(LabelPerson1, 0, 2);
    ql->addWidget(new QLabel(QStringLiteral("Favorit 2")), 1, 0);
    ql->addWidget(BoxPerson2, 1, 1);
    ql->addWidget(LabelPerson2, 1, 2);
    ql->setColumnStretch(2, 1);
    // activated fires only on a user's choice, so refilling the combos in personenFuellen does not
    // run personGewaehlt.
    connect(BoxPerson1, &QComboBox::activated, this, [this] { personGewaehlt(1); });
    connect(BoxPerson2, &QComboBox::activated, this, [this] { personGewaehlt(2); });
    leerend(quick);

    auto* vorgaben = benannt(new QGroupBox(QStringLiteral("Vorgaben")), "GroupVorgaben", QStringLiteral("Vorgaben"));
    BoxArt = benannt(new QComboBox, "BoxArt", QStringLiteral("Begehungsart"));
    BoxStil = benannt(new QComboBox, "BoxStil", QStringLiteral("Begehungsstil"));
    ButtonOhneStil = knopf("ButtonOhneStil", QStringLiteral("ohne Stil"));
    // Selects the "(ohne Stil)" entry, which vorgabenFuellen adds with data 0.
    connect(ButtonOhneStil, &QPushButton::clicked, this, [this] { auswahl(BoxStil, 0); });
    auto* vl = new QGridLayout(vorgaben);
    vl->addWidget(new QLabel(QStringLiteral("Begehungsart")), 0, 0);
    vl->addWidget(BoxArt, 0, 1);
    vl->addWidget(new QLabel(QStringLiteral("Begehungsstil")), 1, 0);
    vl->addWidget(BoxStil, 1, 1);
    vl->addWidget(ButtonOhneStil, 1, 2);
    leerend(vorgaben);

    auto* rp = benannt(new QGroupBox(QStringLiteral("RP")), "GroupRP", QStringLiteral("RP"));
    ButtonRP = knopf("ButtonRP", QStringLiteral("OK"), QStringLiteral("RP bei Wegen leichter VI löschen"));
    auto* rl = new QHBoxLayout(rp);
    rl->addWidget(new QLabel(QStringLiteral("Kein RP bei Wegen")));
    rl->addWidget(new QLabel(QStringLiteral("leichter VI")));
    rl->addStretch();
    rl->addWidget(ButtonRP);
    connect(ButtonRP, &QPushButton::clicked, this, &TFormOptionen::rpLoeschen);
    leerend(rp);

    auto* report = benannt(new QGroupBox(QStringLiteral("Report")), "GroupReport", QStringLiteral("Report"));
    BoxReportFormat = benannt(new QComboBox, "BoxReportFormat", QStringLiteral("Format"));
    BoxReportFormat->addItems({QStringLiteral("PDF"), QStringLiteral("Vorschau")});
    auto* rpl = new QHBoxLayout(report);
    rpl->addWidget(new QLabel(QStringLiteral("Format")));
    rpl->addWidget(BoxReportFormat);
    rpl->addStretch();
    leerend(report);

    auto* nachrichten = benannt(new QGroupBox(QStringLiteral("Nachrichten")), "GroupNachrichten", QStringLiteral("Nachrichten"));
    ButtonMeldungen = knopf("ButtonMeldungen", QStringLiteral("OK"), QStringLiteral("Alle Meldungen wieder anzeigen"));
    auto* nl = new QHBoxLayout(nachrichten);
    nl->addWidget(new QLabel(QStringLiteral("Alle Meldungen wieder anzeigen")));
    nl->addStretch();
    nl->addWidget(ButtonMeldungen);
    connect(ButtonMeldungen, &QPushButton::clicked, this, &TFormOptionen::meldungenWiederAnzeigen);
    leerend(nachrichten);

    auto* stile = benannt(new QGroupBox(QStringLiteral("Zusätzliche Begehungsstile....")), "GroupStile",
                          QStringLiteral("Zusätzliche Begehungsstile"));
    BoxBegehungsStil = benannt(new QComboBox, "BoxBegehungsStil", QStringLiteral("Eigene Begehungsstile"));
    ButtonNeuerStil = knopf("ButtonNeuerStil", QStringLiteral("neuer Stil"));
    ButtonStilLoeschen = knopf("ButtonStilLoeschen", QStringLiteral("Diesen Stil löschen"));
    ButtonStilLoeschen->setToolTip(QStringLiteral("Diesen Stil löschen"));
    connect(ButtonNeuerStil, &QPushButton::clicked, this, &TFormOptionen::neuerStil);
    connect(ButtonStilLoeschen, &QPushButton::clicked, this, &TFormOptionen::stilLoeschen);
    // currentTextChanged also fires when stileFuellen clears and refills the list. stilGewaehlt is
    // then emitted too, with an empty text while the list is empty.
    connect(BoxBegehungsStil, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        ButtonStilLoeschen->setEnabled(!t.isEmpty());
        Q_EMIT stilGewaehlt(t);
    });
    // Spot for a widget that belongs to the user's own styles (see stilgruppenPlatz()).
    PlatzStilgruppen = benannt(new QWidget, "PlatzStilgruppen", QStringLiteral("Weitere Angaben zum Stil"));
    auto* pl = new QHBoxLayout(PlatzStilgruppen);
    pl->setContentsMargins(0, 0, 0, 0);
    // The grade pyramid counts own styles in the group the user gives them.
    auto* gruppen = knopf("ButtonStilgruppen", QStringLiteral("Stilgruppen der Pyramide ..."));
    pl->addWidget(new QLabel(QStringLiteral("Eigene Stile in der Pyramide")));
    pl->addStretch();
    pl->addWidget(gruppen);
    // The style groups dialog gets a snapshot of the own styles read here. On a database error the
    // SQL error text is shown and the dialog does not open.
    connect(gruppen, &QPushButton::clicked, this, [this] {
        wk::stats::TDM_Statistik dm;
        QVector<wk::stats::EigenerStil> stile;
        try {
            stile = dm.eigeneStile();
        } catch (const wk::db::DbFehler& e) {
            wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
            return;
        }
        wk::stats::TDLG_Stilgruppen d(stile, this);
        d.exec();
    });
    auto* sl = new QGridLayout(stile);
    sl->addWidget(new QLabel(QStringLiteral("Bearbeiten")), 0, 0);
    sl->addWidget(BoxBegehungsStil, 0, 1);
    sl->addWidget(ButtonNeuerStil, 0, 2);
    sl->addWidget(ButtonStilLoeschen, 0, 3);
    // The placeholder spans all four columns under the style row.
    sl->addWidget(PlatzStilgruppen, 1, 0, 1, 4);
    sl->setColumnStretch(1, 1);
    leerend(stile);

    auto* l = new QVBoxLayout(s);
    for (QWidget* w : {static_cast<QWidget*>(quick), static_cast<QWidget*>(vorgaben), static_cast<QWidget*>(rp),
                       static_cast<QWidget*>(report), static_cast<QWidget*>(nachrichten), static_cast<QWidget*>(stile)})
        l->addWidget(w);
    l->addStretch();

    for (QWidget* w : {static_cast<QWidget*>(BoxPerson1), static_cast<QWidget*>(BoxPerson2)}) hilfe(w, 44);
    for (QWidget* w : {static_cast<QWidget*>(BoxArt), static_cast<QWidget*>(BoxStil), static_cast<QWidget*>(ButtonOhneStil)})
        hilfe(w, 45);
    hilfe(ButtonRP, 46);
    hilfe(BoxReportFormat, 47);
    hilfe(ButtonMeldungen, 48);
    for (QWidget* w : {static_cast<QWidget*>(BoxBegehungsStil), static_cast<QWidget*>(ButtonNeuerStil),
                       static_cast<QWidget*>(ButtonStilLoeschen)})
        hilfe(w, 49);
    return s;
}

QWidget* TFormOptionen::seiteFarben()
{
    auto* s = benannt(new QWidget, "TabFarben", QStringLiteral("Farben"));
    leerend(s);
    const QString namen[4] = {QStringLiteral("Grundfarbe"), QStringLiteral("Editorfeld"), QStringLiteral("Pflichtfeld"),
                              QStringLiteral("Lesezeichen")};
    // The names are static C strings because benannt takes const char* for object names.
    static const char* const kaesten[4] = {"ColorBox1", "ColorBox2", "ColorBox3", "ColorBox4"};
    static const char* const knoepfe[4] = {"ButtonFarbe1", "ButtonFarbe2", "ButtonFarbe3", "ButtonFarbe4"};
    auto* g = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        ColorBox[i] = benannt(new QLabel, kaesten[i], namen[i]);
        ColorBox[i]->setFixedSize(90, 22);
        ColorBox[i]->setFrameShape(QFrame::Box);
        ColorBox[i]->setAutoFillBackground(true);
        ButtonFarbe[i] = punkte(knoepfe[i], namen[i] + QStringLiteral(" wählen"));
        g->addWidget(new QLabel(namen[i]), i, 0);
        g->addWidget(ColorBox[i], i, 1);
        g->addWidget(ButtonFarbe[i], i, 2);
        // The local array namen is captured by value, which copies its four strings into each
        // lambda, since the lambda runs after this function has returned. A chosen colour changes
        // only farben_ and the preview box; the settings are written in speichern.
        connect(ButtonFarbe[i], &QToolButton::clicked, this, [this, i, namen] {
            const QColor neu = farbwahl(ausBgr(farben_[i]), namen[i]);
            if (!neu.isValid()) return;
            farben_[i] = bgrAusFarbe(neu);
            farbeZeigen(i);
        });
        // The box and the button of one colour share help number 50 + i.
        hilfe(ColorBox[i], 50 + i);
        hilfe(ButtonFarbe[i], 50 + i);
    }
    ColorBox[3]->setToolTip(QStringLiteral("Hintergrund für Lesezeichen"));
    g->setColumnStretch(3, 1);
    auto* l = new QVBoxLayout(s);
    l->addLayout(g);
    l->addStretch();
    return s;
}

QWidget* TFormOptionen::seiteSicherheit()
{
    auto* s = benannt(new QWidget, "TabSicherheit", QStringLiteral("Sicherheit"));
    leerend(s);

    auto* prot = benannt(new QGroupBox(QStringLiteral("Protokolldatei")), "GroupProtokoll", QStringLiteral("Protokolldatei"));
    LabelProtokoll = pfadFeld("LabelProtokoll", QStringLiteral("Protokolldatei"));
    ButtonProtokollWaehlen = punkte("ButtonProtokollWaehlen", QStringLiteral("Protokolldatei wählen"));
    LabelProtokollGroesse = benannt(new QLabel, "LabelProtokollGroesse", QStringLiteral("aktuelle Protokollgröße"));
    X_Protokoll = box("X_Protokoll", QStringLiteral("Begehungen protokollieren"));
    ButtonProtokollOeffnen = knopf("ButtonProtokollOeffnen", QStringLiteral("Protokoll öffnen"));
    ButtonProtokollLeeren = knopf("ButtonProtokollLeeren", QStringLiteral("Protokoll leeren"));
    auto* pz = new QHBoxLayout;
    pz->addWidget(LabelProtokoll, 1);
    pz->addWidget(ButtonProtokollWaehlen);
    auto* pk = new QHBoxLayout;
    pk->addWidget(X_Protokoll);
    pk->addStretch();
    pk->addWidget(ButtonProtokollOeffnen);
    pk->addWidget(ButtonProtokollLeeren);
    auto* pl = new QVBoxLayout(prot);
    pl->addLayout(pz);
    pl->addWidget(LabelProtokollGroesse);
    pl->addLayout(pk);
    connect(ButtonProtokollWaehlen, &QToolButton::clicked, this, &TFormOptionen::protokollWaehlen);
    connect(ButtonProtokollOeffnen, &QPushButton::clicked, this, [this] {
        // Opens the pending log file if one was chosen, otherwise the one in use, with the
        // system's default program for that file.
        QDesktopServices::openUrl(QUrl::fromLocalFile(neuesProtokoll_.isEmpty() ? f_.protokollDatei() : neuesProtokoll_));
    });
    connect(ButtonProtokollLeeren, &QPushButton::clicked, this, &TFormOptionen::protokollLeeren);
    leerend(prot);

    auto* auto_ = benannt(new QGroupBox(QStringLiteral("Automatische Sicherung")), "GroupAutoSave",
                          QStringLiteral("Automatische Sicherung"));
    LabelAutoSave = pfadFeld("LabelAutoSave", QStringLiteral("Ordner der automatischen Sicherung"));
    ButtonAutoSaveWaehlen = punkte("ButtonAutoSaveWaehlen", QStringLiteral("Ordner der automatischen Sicherung wählen"));
    LabelAutoSaveBelegt = benannt(new QLabel, "LabelAutoSaveBelegt", QStringLiteral("derzeit belegt"));
    X_AutoSave = box("X_AutoSave", QStringLiteral("Sicherung beim Beenden"));
    AutoSaveLimit = benannt(new QLineEdit, "AutoSaveLimit", QStringLiteral("Limit in MB"));
    AutoSaveLimit->setMaximumWidth(70);
    auto* limit = new QLabel(QStringLiteral("Limit"));
    limit->setBuddy(AutoSaveLimit);
    auto* hinweisLimit = benannt(new QLabel, "HinweisLimit", QStringLiteral("Hinweis zum Limit"));
    // The limit is in MB, from 1 to 100000. fuellen puts 50 there when the stored value is not
    // positive.
    zahlFeld(AutoSaveLimit, hinweisLimit, 1, 100000);
    X_ZipAutoBackUp = box("X_ZipAutoBackUp", QStringLiteral("Sicherungsdateien komprimieren"));
    X_RegelAutoBackUp = box("X_RegelAutoBackUp", QStringLiteral("regelmäßig sichern"));
    ComboBox1 = benannt(new QComboBox, "ComboBox1", QStringLiteral("Abstand der regelmäßigen Sicherung"));
    ComboBox1->addItems({QStringLiteral("täglich"), QStringLiteral("wöchentlich"), QStringLiteral("14 tägig"),
                         QStringLiteral("monatlich"), QStringLiteral("alle 3 Monate")});
    X_RegelAutoBackUp->setEnabled(false);
    ComboBox1->setEnabled(false);
    auto* az = new QHBoxLayout;
    az->addWidget(LabelAutoSave, 1);
    az->addWidget(ButtonAutoSaveWaehlen);
    auto* ak = new QHBoxLayout;
    ak->addWidget(X_AutoSave);
    ak->addStretch();
    ak->addWidget(limit);
    ak->addWidget(AutoSaveLimit);
    ak->addWidget(new QLabel(QStringLiteral("MB")));
    auto* ar = new QHBoxLayout;
    ar->addWidget(X_RegelAutoBackUp);
    ar->addWidget(ComboBox1);
    ar->addStretch();
    auto* al = new QVBoxLayout(auto_);
    al->addLayout(az);
    al->addWidget(LabelAutoSaveBelegt);
    al->addLayout(ak);
    al->addWidget(hinweisLimit);
    al->addWidget(X_ZipAutoBackUp);
    al->addLayout(ar);
    connect(ButtonAutoSaveWaehlen, &QToolButton::clicked, this, &TFormOptionen::ordnerWaehlen);
    leerend(auto_);

    auto* wieder = benannt(new QGroupBox(QStringLiteral("Wiederherstellung")), "GroupWiederherstellung",
                           QStringLiteral("Wiederherstellung"));
    X_SichernBeiWiederherstellung = box("X_SichernBeiWiederherstellung", QStringLiteral("Datenbank vor der Wiederherstellung sichern"));
    (new QVBoxLayout(wieder))->addWidget(X_SichernBeiWiederherstellung);
    leerend(wieder);

    auto* l = new QVBoxLayout(s);
    l->addWidget(prot);
    l->addWidget(auto_);
    l->addWidget(wieder);
    l->addStretch();

    hilfe(LabelProtokoll, 8);
    hilfe(LabelProtokollGroesse, 8);
    hilfe(ButtonProtokollWaehlen, 9);
    hilfe(X_Protokoll, 6);
    hilfe(ButtonProtokollOeffnen, 11);
    hilfe(ButtonProtokollLeeren, 12);
    hilfe(LabelAutoSave, 4);
    hilfe(LabelAutoSaveBelegt, 4);
    hilfe(ButtonAutoSaveWaehlen, 13);
    hilfe(X_AutoSave, 5);
    hilfe(AutoSaveLimit, 14);
    hilfe(limit, 14);
    hilfe(X_ZipAutoBackUp, 15);
    hilfe(X_RegelAutoBackUp, 58);
    hilfe(ComboBox1, 58);
    hilfe(X_SichernBeiWiederherstellung, 16);
    return s;
}

QWidget* TFormOptionen::seiteDatenbank()
{
    auto* s = benannt(new QWidget, "TabDatenbank", QStringLiteral("Datenbank"));
    leerend(s);
    auto* datei = benannt(new QGroupBox(QStringLiteral("Datenbankdatei")), "GroupDatenbank", QStringLiteral("Datenbankdatei"));
    LabelDatenbank = pfadFeld("LabelDatenbank", QStringLiteral("Datenbankdatei"));
    ButtonDatenbankWaehlen = punkte("ButtonDatenbankWaehlen", QStringLiteral("Datenbankdatei wählen"));
    auto* dl = new QHBoxLayout(datei);
    dl->addWidget(LabelDatenbank, 1);
    dl->addWidget(ButtonDatenbankWaehlen);
    connect(ButtonDatenbankWaehlen, &QToolButton::clicked, this, &TFormOptionen::datenbankWaehlen);
    leerend(datei);

    auto* sicherung = benannt(new QGroupBox(QStringLiteral("Datensicherung")), "GroupDatensicherung", QStringLiteral("Datensicherung"));
    ButtonSichern = knopf("ButtonSichern", QStringLiteral("Danbank sichern"), QStringLiteral("Datenbank sichern"));
    X_ZipBackUp = box("X_ZipBackUp", QStringLiteral("Sicherungsdateien komprimieren"));
    auto* sl = new QVBoxLayout(sicherung);
    auto* sk = new QHBoxLayout;
    sk->addWidget(ButtonSichern);
    sk->addStretch();
    sl->addLayout(sk);
    sl->addWidget(X_ZipBackUp);
    // The backup runs at once, not on OK. It runs inside schritt so that a database error is shown
    // instead of escaping the slot.
    connect(ButtonSichern, &QPushButton::clicked, this, [] {
        schritt([] { wk::db::sicherung::pcdDatensicherung(true, false); });
    });
    leerend(sicherung);

    auto* l = new QVBoxLayout(s);
    l->addWidget(datei);
    l->addWidget(sicherung);
    l->addStretch();
    hilfe(LabelDatenbank, 18);
    hilfe(ButtonDatenbankWaehlen, 19);
    hilfe(ButtonSichern, 20);
    hilfe(X_ZipBackUp, 17);
    return s;
}

QWidget* TFormOptionen::seiteOnline()
{
    auto* s = benannt(new QWidget, "TabOnline", QStringLiteral("Online"));
    leerend(s);
    // The three radio buttons share one group box, so Qt makes them exclusive. Connect[i] stands
    // for the stored OnlineVerbinden value i, from 0 to 2, both in fuellen and in speichern.
    RadioGroupConnect = benannt(new QGroupBox(QStringLiteral("Online Verbindung")), "RadioGroupConnect", QStringLiteral("Online Verbindung"));
    const QString texte[3] = {QStringLiteral("Keine Verbindung aufbauen"), QStringLiteral("Nachfragen"),
                              QStringLiteral("ohne Nachfrage verbinden")};
    static const char* const namen[3] = {"Connect0", "Connect1", "Connect2"};
    auto* cl = new QVBoxLayout(RadioGroupConnect);
    for (int i = 0; i < 3; ++i) {
        Connect[i] = benannt(new QRadioButton(texte[i]), namen[i], texte[i]);
        cl->addWidget(Connect[i]);
        hilfe(Connect[i], 54);
    }
    leerend(RadioGroupConnect);

    auto* updates = benannt(new QGroupBox(QStringLiteral("auf Updates prüfen")), "GroupUpdates", QStringLiteral("auf Updates prüfen"));
    X_AutoUpdate = box("X_AutoUpdate", QStringLiteral("automatisch prüfen"));
    ChkUpdateZeitraum = benannt(new QComboBox, "ChkUpdateZeitraum", QStringLiteral("Zeitraum der Prüfung"));
    // The item data is the period in days. fuellen selects an item by this data, and speichern
    // stores it.
    ChkUpdateZeitraum->addItem(QStringLiteral("jeden Tag"), 1);
    ChkUpdateZeitraum->addItem(QStringLiteral("einmal die Woche"), 7);
    ChkUpdateZeitraum->addItem(QStringLiteral("zweimal im Monat"), 14);
    ChkUpdateZeitraum->addItem(QStringLiteral("monatlich"), 30);
    // The combo's enabled state follows the check box. fuellen also sets it directly, because
    // setChecked with an unchanged state emits no toggled.
    connect(X_AutoUpdate, &QCheckBox::toggled, ChkUpdateZeitraum, &QWidget::setEnabled);
    auto* ul = new QHBoxLayout(updates);
    ul->addWidget(X_AutoUpdate);
    ul->addWidget(ChkUpdateZeitraum);
    ul->addStretch();
    hilfe(X_AutoUpdate, 55);
    hilfe(ChkUpdateZeitraum, 55);
    leerend(updates);

    EditMaxSyncWege = benannt(new QLineEdit, "EditMaxSyncWege", QStringLiteral("maximal je Synchronisation zu ladende Wege"));
    EditMaxSyncWege->setMaximumWidth(70);
    auto* hinweisMax = benannt(new QLabel, "HinweisMaxSyncWege", QStringLiteral("Hinweis zur Anzahl der Wege"));
    // The number of routes per synchronisation is limited to 100..1000. fuellen shows 1000 for a
    // stored value outside that range.
    zahlFeld(EditMaxSyncWege, hinweisMax, 100, 1000);
    auto* ml = new QHBoxLayout;
    auto* maxText = new QLabel(QStringLiteral("maximal je Synchronisation zu ladende Wege"));
    maxText->setBuddy(EditMaxSyncWege);
    ml->addWidget(maxText);
    ml->addWidget(EditMaxSyncWege);
    ml->addStretch();
    hilfe(EditMaxSyncWege, 56);
    hilfe(maxText, 56);

    auto* konto = benannt(new QGroupBox(QStringLiteral("WKO Anmeldung")), "GroupWKO", QStringLiteral("WKO Anmeldung"));
    WKONutzerName = benannt(new QLabel, "WKONutzerName", QStringLiteral("Nutzer bei Wandkladde-online"));
    ButtonRuecksetzen = knopf("ButtonRuecksetzen", QStringLiteral("Rücksetzen"), QStringLiteral("Anmeldedaten zurücksetzen"));
    auto* kl = new QHBoxLayout(konto);
    kl->addWidget(new QLabel(QStringLiteral("Nutzer")));
    kl->addWidget(WKONutzerName, 1);
    kl->addWidget(ButtonRuecksetzen);
    connect(ButtonRuecksetzen, &QPushButton::clicked, this, &TFormOptionen::kontoZuruecksetzen);
    hilfe(ButtonRuecksetzen, 57);
    leerend(konto);

    auto* l = new QVBoxLayout(s);
    l->addWidget(RadioGroupConnect);
    l->addWidget(updates);
    l->addLayout(ml);
    l->addWidget(hinweisMax);
    l->addWidget(konto);
    l->addStretch();
    return s;
}

QWidget* TFormOptionen::seiteSync()
{
    auto* s = benannt(new QWidget, "TabSync", QStringLiteral("WKO Sync"));
    // The tree has one root item. Its children carry the WK field name in Qt::UserRole (see
    // syncBaum).
    TreeViewWKO = benannt(new QTreeWidget, "TreeViewWKO", QStringLiteral("Felder der Wege"));
    TreeViewWKO->setHeaderHidden(true);
    EditWKFeld = benannt(new QLineEdit, "EditWKFeld", QStringLiteral("WK Feld"));
    EditWKFeld->setReadOnly(true);
    BoxWKOFelder = benannt(new QComboBox, "BoxWKOFelder", QStringLiteral("WKO Feld"));
    // The combo is editable, so a field name that is in neither list can still be typed and
    // assigned.
    BoxWKOFelder->setEditable(true);
    BoxModus = benannt(new QComboBox, "BoxModus", QStringLiteral("Modus"));
    BoxModus->addItems(wk::sync::modi());
    ButtonZuweisen = knopf("ButtonZuweisen", QStringLiteral("Zuweisen"));
    ButtonLoeschen = knopf("ButtonLoeschen", QStringLiteral("Löschen"), QStringLiteral("Zuordnung löschen"));
    MemoInfo = benannt(new QTextEdit, "MemoInfo", QStringLiteral("Informationen zum Feld"));
    MemoInfo->setReadOnly(true);
    LabelWKOFelder = benannt(new QLabel, "LabelWKOFelder", QStringLiteral("Liste der WKO Felder"));
    LabelWKOFelder->setVisible(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("WK Feld"), EditWKFeld);
    form->addRow(QStringLiteral("WKO Feld"), BoxWKOFelder);
    form->addRow(QStringLiteral("Modus"), BoxModus);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ButtonZuweisen);
    knoepfe->addWidget(ButtonLoeschen);
    auto* rechts = new QVBoxLayout;
    rechts->addLayout(form);
    rechts->addWidget(LabelWKOFelder);
    rechts->addLayout(knoepfe);
    rechts->addWidget(MemoInfo, 1);
    auto* l = new QHBoxLayout(s);
    l->addWidget(TreeViewWKO, 1);
    l->addLayout(rechts, 1);
    connect(TreeViewWKO, &QTreeWidget::currentItemChanged, this, &TFormOptionen::syncGewaehlt);
    // syncLaedt_ is set while the code itself changes these combos, so only the user's edits mark
    // the mapping as changed.
    connect(BoxWKOFelder, &QComboBox::currentTextChanged, this, [this] {
        if (!syncLaedt_) syncGeaendert_ = true;
    });
    connect(BoxModus, &QComboBox::currentIndexChanged, this, [this] {
        if (!syncLaedt_) syncGeaendert_ = true;
    });
    connect(ButtonZuweisen, &QPushButton::clicked, this, &TFormOptionen::syncZuweisen);
    connect(ButtonLoeschen, &QPushButton::clicked, this, &TFormOptionen::syncLoeschen);
    return s;
}

// ---------------------------------------------------------------- help pane

bool TFormOptionen::eventFilter(QObject* o, QEvent* ev)
{
    // Both event types are handled, so a widget shows its text whichever one it gets. A widget
    // with a help number shows that text; a clearing widget empties the pane; any other widget
    // leaves the pane as it is.
    if (ev->type() == QEvent::Enter || ev->type() == QEvent::HoverEnter) {
        const auto it = hilfeNummern_.constFind(o);
        if (it != hilfeNummern_.constEnd()) hilfeZeigen(*it);
        else if (leerende_.contains(o)) hilfeLeeren();
    } else if (ev->type() == QEvent::MouseMove && o == Tabs->tabBar()) {
        // The tab row's right part explains the tabs.
        const QPoint p = static_cast<QMouseEvent*>(ev)->position().toPoint();
        // A fixed rectangle in tab-bar coordinates, x from 335 to 390 and y from 5 to 19, shows
        // help number 10. Moving elsewhere in the tab bar keeps the current text.
        if (p.x() >= 335 && p.x() <= 390 && p.y() >= 5 && p.y() <= 19) hilfeZeigen(10);
    }
    // Events are never consumed here; the base class passes them on.
    return QDialog::eventFilter(o, ev);
}

// When the number is already shown, nothing is redone, so repeated Enter events do not refill the
// pane. hilfeLeeren sets hilfe_ to -1, so the next hover fills the pane again.
void TFormOptionen::hilfeZeigen(int nummer)
{
    if (nummer == hilfe_) return;
    Info->clear();
    hilfe_ = nummer;
    infoTextFuellen(*Info->document(), texte_, nummer);
}

void TFormOptionen::hilfeLeeren()
{
    Info->clear();
    hilfe_ = -1;
}

// ---------------------------------------------------------------- filling

QString TFormOptionen::aktuellerSicherungsordner() const
{
    // The folder comes from the configuration value, then from the user's registry value, then
    // from the folder "AutoSave" in the program folder. cleanPath normalises separators and
    // trailing slashes, so speichern can compare the result with neuerOrdner_, which is cleaned
    // the same way.
    QString o = e::AutoSicherungsPfad.leer() ? QString() : e::AutoSicherungsPfad.lesen().trimmed();
    if (o.isEmpty()) o = wk::fctRegistryLesenBenutzer(QStringLiteral("AutoSicherungsPfad")).trimmed();
    if (o.isEmpty()) o = wk::konfiguration().programmordner() + QStringLiteral("AutoSave");
    return QDir::cleanPath(o);
}

// Loads the controls before a showing. Each database read runs in schritt, so one failing query
// leaves the rest of the dialog filled. Stored numbers outside their range are replaced by
// defaults here, so the range checks start clean. It also raises anzeige_, which makes a pending
// online field request from an earlier showing drop its result.
void TFormOptionen::fuellen()
{
    // Pending choices from an earlier showing are dropped, so the labels below show the paths in
    // use.
    neueDatenbank_.clear();
    neuesProtokoll_.clear();
    neuerOrdner_.clear();
    // Ansicht
    X_FarbigeText->setChecked(e::FarbigeTexte.lesen());
    X_GruppenExpandieren->setChecked(e::GruppenExpandieren.lesen());
    X_TAGsHinterKnotenAnzeigen->setChecked(e::TagsHinterKnoten.lesen());
    X_Mehrfachbesteigungen->setChecked(e::MehrfachbesteigungAnzeigen.lesen());
    const qint64 schwelle = e::MehrfachbesteigungSchwelle.lesen();
    // A stored threshold outside 2..99 is shown as 2.
    EditBn->setText(QString::number(schwelle >= 2 && schwelle <= 99 ? schwelle : 2));
    EditBn->setEnabled(X_Mehrfachbesteigungen->isChecked());
    X_LesezeichenBrush->setChecked(e::LesezeichenFarbeAnzeigen.lesen());
    // Any value other than "HTML" selects the form view.
    const bool html = e::Anzeigemodus.lesen() == QLatin1String("HTML");
    X_AnsichtHTML->setChecked(html);
    X_AnsichtFormular->setChecked(!html);
    schritt([this] { X_Avatar->setChecked(wk::db::wartung::avatarAn(Sitzung::nutzerId)); });
    const bool alles = e::GipfelzaehlungTypen.lesen() == QLatin1String("Alles");
    X_AlleZiele->setChecked(alles);
    X_NurGipfel->setChecked(!alles);

    // Allgemein
    schritt([this] { personenFuellen(); });
    schritt([this] { stileFuellen(); });
    schritt([this] { vorgabenFuellen(); });
    // An empty report format is first set to "PDF" in the settings. The comparison trims the text
    // and ignores case, so "vorschau" selects index 1 and every other text selects PDF.
    if (e::ReportFormat.leer()) e::ReportFormat.setzen(QStringLiteral("PDF"));
    BoxReportFormat->setCurrentIndex(e::ReportFormat.lesen().trimmed().toUpper() == QLatin1String("VORSCHAU") ? 1 : 0);

    // Farben: as the main window shows them now.
    farben_[0] = int(e::Grundfarbe.lesen());
    farben_[1] = int(e::EditFeldFarbe.lesen());
    farben_[2] = int(e::FarbePflichtfeld.lesen());
    farben_[3] = int(e::LesezeichenFarbe.lesen());
    for (int i = 0; i < 4; ++i) farbeZeigen(i);

    // Sicherheit
    LabelProtokoll->setText(QDir::toNativeSeparators(f_.protokollDatei()));
    // The tooltip repeats the full path, which a narrow read-only field may cut off.
    LabelProtokoll->setToolTip(LabelProtokoll->text());
    protokollGroesse();
    X_Protokoll->setChecked(e::ProtokollBegehungen.lesen());
    X_AutoSave->setChecked(e::AutoBackUp.lesen());
    const qint64 limit = e::AutoSaveLimit.lesen();
    // A stored limit of 0 or less is shown as 50.
    AutoSaveLimit->setText(QString::number(limit > 0 ? limit : 50));
    X_ZipAutoBackUp->setChecked(e::ZipAutoBackUp.lesen());
    X_SichernBeiWiederherstellung->setChecked(e::SichernBeiWiederherstellung.lesen());
    sicherungsordnerZeigen();

    // Datenbank
    LabelDatenbank->setText(QDir::toNativeSeparators(f_.datenbankPfad()));
    LabelDatenbank->setToolTip(LabelDatenbank->text());
    X_ZipBackUp->setChecked(e::ZipBackUp.lesen());

    // Online
    const int verbindung = qBound(0, e::OnlineVerbinden.lesen().trimmed().toInt(), 2);
    Connect[verbindung]->setChecked(true);
    X_AutoUpdate->setChecked(e::OnlineUpdatesPruefen.lesen());
    const int zeitraum = ChkUpdateZeitraum->findData(int(e::OnlineUpdateZeitraum.lesen()));
    // A stored period that matches no item selects index 1, "einmal die Woche".
    ChkUpdateZeitraum->setCurrentIndex(zeitraum < 0 ? 1 : zeitraum);
    ChkUpdateZeitraum->setEnabled(X_AutoUpdate->isChecked());
    const qint64 maxWege = e::OnlineMaxDownloadSyncWege.lesen();
    // A stored value outside 100..1000 is shown as 1000.
    EditMaxSyncWege->setText(QString::number(maxWege >= 100 && maxWege <= 1000 ? maxWege : 1000));
    WKONutzerName->setText(wk::db::wartung::onlineName(Sitzung::nutzerId));

    // Runs every range check once so the hints match the loaded values, including EditBn, which
    // may have been disabled above.
    for (const Zahl& z : std::as_const(zahlen_)) zahlPruefen(z.feld);
    if (!wk::konfiguration().geladen()) wk::dialoge().fehler(TextKeineKonfiguration);

    // anzeige_ identifies this showing. Resetting onlineFelderGefragt_ lets the sync tab ask for
    // the online field list once more during it.
    ++anzeige_;
    onlineFelderGefragt_ = false;
    // currentChanged is emitted only when another tab was current, so tabGeoeffnet does not always
    // run here.
    Tabs->setCurrentIndex(0);
    // hilfe_ is reset first, so hilfeZeigen(0) is not skipped when 0 was the last number shown.
    hilfe_ = -1;
    hilfeZeigen(0);
}

// Paints the preview box with the packed colour and gives its #rrggbb name as the accessible
// description.
void TFormOptionen::farbeZeigen(int i)
{
    QPalette p = ColorBox[i]->palette();
    p.setColor(QPalette::Window, ausBgr(farben_[i]));
    ColorBox[i]->setPalette(p);
    ColorBox[i]->setAccessibleDescription(ausBgr(farben_[i]).name());
}

void TFormOptionen::personenFuellen()
{
    // One query feeds both combos. Each combo gets "(keine)" with data 0 first, then every person
    // with their ID as data.
    const auto zeilen = wk::db::dm1().Q_AllePersonenAZ();
    for (int nummer = 1; nummer <= 2; ++nummer) {
        QComboBox* c = nummer == 1 ? BoxPerson1 : BoxPerson2;
        const auto& schluessel = nummer == 1 ? e::Favorit1 : e::Favorit2;
        const QString nutzer = QString::number(Sitzung::nutzerId);
        c->clear();
        c->addItem(QStringLiteral("(keine)"), 0);
        for (const QVariantMap& z : zeilen)
            c->addItem(z.value(QStringLiteral("NAMEN")).toString().trimmed(), z.value(QStringLiteral("ID")).toInt());
        // The favourite is stored per user, with nutzer as the second argument. When the name
        // lookup for a stored id comes back empty, the setting is reset to "0" at once rather than
        // on OK, and the combo shows "(keine)".
        const int id = schluessel.lesen(nutzer).trimmed().toInt();
        QString name;
        if (id > 0) {
            name = wk::db::fctPersonName(id);
            // A favourite who no longer exists is forgotten.
            if (name.isEmpty()) schluessel.setzen(QStringLiteral("0"), nutzer);
        }
        auswahl(c, name.isEmpty() ? 0 : id);
        (nummer == 1 ? LabelPerson1 : LabelPerson2)->setText(name);
    }
}

// Shows the chosen person's name next to the combo. "(keine)" or no selection gives id 0 and
// clears the label. The choice itself is stored only in speichern.
void TFormOptionen::personGewaehlt(int nummer)
{
    QComboBox* c = nummer == 1 ? BoxPerson1 : BoxPerson2;
    const int id = datenAuswahl(c);
    (nummer == 1 ? LabelPerson1 : LabelPerson2)->setText(id > 0 ? wk::db::fctPersonName(id) : QString());
}

// Refills the own styles and keeps the earlier selection by its text. If that style is gone, the
// first entry is selected, or none when the list is empty. clear() emits currentTextChanged, so
// stilGewaehlt can fire during the refill.
void TFormOptionen::stileFuellen()
{
    const QString vorher = BoxBegehungsStil->currentText();
    BoxBegehungsStil->clear();
    BoxBegehungsStil->addItems(wk::db::wartung::eigeneStile());
    const int i = BoxBegehungsStil->findText(vorher);
    BoxBegehungsStil->setCurrentIndex(i >= 0 ? i : (BoxBegehungsStil->count() > 0 ? 0 : -1));
    ButtonStilLoeschen->setEnabled(BoxBegehungsStil->count() > 0);
}

// Rebuilds the kind and style lists from the database. Style rows with an id of 0 or less are
// skipped, so "(ohne Stil)" stays the only entry with data 0. A stored default kind that is not in
// the list leaves BoxArt without a selection; datenAuswahl turns that into 0, and speichern then
// keeps the stored default. BoxStil falls back to index 0 instead.
void TFormOptionen::vorgabenFuellen()
{
    auto& dm = wk::db::dm1();
    BoxArt->clear();
    for (const QVariantMap& z : dm.QArt())
        BoxArt->addItem(z.value(QStringLiteral("ART")).toString().trimmed(), z.value(QStringLiteral("ID")).toInt());
    BoxStil->clear();
    BoxStil->addItem(QStringLiteral("(ohne Stil)"), 0);
    for (const QVariantMap& z : dm.QStil()) {
        const int id = z.value(QStringLiteral("ID")).toInt();
        if (id > 0) BoxStil->addItem(z.value(QStringLiteral("STIL")).toString().trimmed(), id);
    }
    if (!e::VorgabeArt.leer()) auswahl(BoxArt, int(e::VorgabeArt.lesen()));
    if (!e::VorgabeStil.leer()) auswahl(BoxStil, int(e::VorgabeStil.lesen()));
    if (BoxStil->currentIndex() < 0) BoxStil->setCurrentIndex(0);
}

// Shows the size of the pending log file if one was chosen, otherwise of the log in use. A missing
// path or a folder shows "unbekannt".
void TFormOptionen::protokollGroesse()
{
    const QFileInfo fi(neuesProtokoll_.isEmpty() ? f_.protokollDatei() : neuesProtokoll_);
    LabelProtokollGroesse->setText(QStringLiteral("aktuelle Protokollgröße: ") +
                                   (fi.isFile() ? groesseText(fi.size()) : QStringLiteral("unbekannt")));
}

// Uses the pending folder or the folder in use in the same way. Only files directly inside are
// counted (see ordnerGroesse), so a missing folder shows "0 Byte".
void TFormOptionen::sicherungsordnerZeigen()
{
    const QString ordner = neuerOrdner_.isEmpty() ? aktuellerSicherungsordner() : neuerOrdner_;
    LabelAutoSave->setText(QDir::toNativeSeparators(ordner));
    LabelAutoSave->setToolTip(LabelAutoSave->text());
    LabelAutoSaveBelegt->setText(QStringLiteral("derzeit belegt: ") + groesseText(ordnerGroesse(ordner)));
}

// Runs on every tab change. The sync tab rebuilds its tree each time, the Allgemein tab rereads
// kinds and styles, and the Online tab fills an empty route maximum.
void TFormOptionen::tabGeoeffnet(int index)
{
    hilfeLeeren();
    QWidget* seite = Tabs->widget(index);
    if (!seite) return;
    if (seite->objectName() == QLatin1String("TabSync")) {
        syncBaum();
        hilfeZeigen(7);
        // Asked once per showing, after the tab is drawn.
        if (!onlineFelderGefragt_) {
            onlineFelderGefragt_ = true;
            // The zero-delay timer runs once control is back in the event loop, so the tab is
            // painted before the request starts. The captured anzeige_ lets onlineFelderLaden
            // ignore a call that belongs to an earlier showing.
            QTimer::singleShot(0, this, [this, n = anzeige_] { onlineFelderLaden(n); });
        }
    } else if (seite->objectName() == QLatin1String("TabAllgemein")) {
        // New styles of the rope-team dialog show up here.
        schritt([this] { vorgabenFuellen(); });
        schritt([this] { stileFuellen(); });
    } else if (seite->objectName() == QLatin1String("TabOnline")) {
        // setzenRoh writes "1000" into the setting as soon as the tab is opened, not on OK.
        if (e::OnlineMaxDownloadSyncWege.leer()) e::OnlineMaxDownloadSyncWege.setzenRoh(QStringLiteral("1000"));
    }
}

// ---------------------------------------------------------------- paths

void TFormOptionen::protokollWaehlen()
{
    // The chooser starts in the folder of the log in use and suggests "Protokoll.txt".
    const QString start = QFileInfo(f_.protokollDatei()).absolutePath() + QStringLiteral("/Protokoll.txt");
    QString datei = wk::dialoge().dateiSpeichern(QStringLiteral("Protokoll Speichern"), start, QStringLiteral("Text (*txt)"));
    if (datei.isEmpty()) return;
    // A name without a suffix gets ".txt", so "C:/Logs/Klettern" becomes "C:/Logs/Klettern.txt".
    // The check below therefore tests the real target.
    if (QFileInfo(datei).suffix().isEmpty()) datei += QStringLiteral(".txt");
    const QString fehler = dateiPruefen(datei);
    if (!fehler.isEmpty()) {
        wk::dialoge().fehler(fehler);
        return;
    }
    // The path is only kept as pending. speichern writes it to the registry and to the
    // configuration.
    neuesProtokoll_ = QDir::cleanPath(datei);
    LabelProtokoll->setText(QDir::toNativeSeparators(neuesProtokoll_));
    LabelProtokoll->setToolTip(LabelProtokoll->text());
    protokollGroesse();
    wk::dialoge().info(TextNaechsterStart);
}

void TFormOptionen::datenbankWaehlen()
{
    // The chosen file must exist as a file and must then pass dateiPruefen, which requires it to
    // be writable. A file that fails either check is not taken.
    const QString datei = wk::dialoge().dateiOeffnen(QStringLiteral("Datenbank auswählen"),
                                                     QFileInfo(f_.datenbankPfad()).absolutePath(),
                                                     QStringLiteral("Datenbanken (*fdb *FDB)"));
    if (datei.isEmpty()) return;
    const QFileInfo fi(datei);
    QString fehler;
    if (!fi.isFile()) fehler = QStringLiteral("Die Datei \"%1\" gibt es nicht.").arg(datei);
    else fehler = dateiPruefen(datei);
    if (!fehler.isEmpty()) {
        wk::dialoge().fehler(fehler);
        return;
    }
    // The path is made absolute and cleaned, so speichern can compare it with the cleaned path in
    // use and skip an unchanged choice.
    neueDatenbank_ = QDir::cleanPath(fi.absoluteFilePath());
    LabelDatenbank->setText(QDir::toNativeSeparators(neueDatenbank_));
    LabelDatenbank->setToolTip(LabelDatenbank->text());
    wk::dialoge().info(TextNaechsterStart);
}

void TFormOptionen::ordnerWaehlen()
{
    // The chooser starts at the folder in use, not at a pending choice.
    const QString ordner = wk::dialoge().ordnerWaehlen(QStringLiteral("Automatische Sicherung"), aktuellerSicherungsordner());
    if (ordner.isEmpty()) return;
    const QString fehler = ordnerPruefen(ordner);
    if (!fehler.isEmpty()) {
        wk::dialoge().fehler(fehler);
        return;
    }
    // Normalised the same way as aktuellerSicherungsordner, so speichern sees that re-choosing the
    // current folder changes nothing.
    neuerOrdner_ = QDir::cleanPath(QFileInfo(ordner).absoluteFilePath());
    sicherungsordnerZeigen();
}

// ---------------------------------------------------------------- immediate actions

void TFormOptionen::protokollLeeren()
{
    // After confirmation, the target file is truncated at once, not on OK.
    if (!wk::dialoge().frageJaNein(QStringLiteral("Möchtest du die Protokolldatei wirklich löschen?"))) return;
    // The pending log file if one was chosen, otherwise the one in use.
    QFile d(neuesProtokoll_.isEmpty() ? f_.protokollDatei() : neuesProtokoll_);
    if (!d.open(QIODevice::WriteOnly | QIODevice::Truncate))
        wk::dialoge().fehler(QStringLiteral("Die Protokolldatei konnte nicht geleert werden:\r") + d.errorString());
    d.close();
    protokollGroesse();
}

// Works on the current session's person. The count comes first: with none, only an info is shown;
// otherwise the user confirms a question that names the count. Deletion happens at once, and
// schritt shows any database error.
void TFormOptionen::rpLoeschen()
{
    schritt([] {
        const int person = Sitzung::personId;
        const qint64 n = wk::db::wartung::rpLeichteWegeAnzahl(person);
        if (n == 0) {
            wk::dialoge().info(QStringLiteral("Es gibt keine RP Einträge bei Wegen leichter als VI."));
            return;
        }
        if (!wk::dialoge().frageJaNein(QStringLiteral("Sollen jetzt alle RP Einträge bei Wegen leichter als VI gelöscht werden?\r"
                                                      "(%1 Einträge)")
                                           .arg(n)))
            return;
        wk::db::wartung::rpLeichteWegeLoeschen(person);
    });
}

// In the configuration it finds Meldungen, then NichtMehrAnzeigen, then Nutzer<id> for the current
// user, and replaces the content of each child with "NEIN". If any level is missing,
// firstChildElement gives a null element and the loop does nothing, but the configuration is still
// saved.
void TFormOptionen::meldungenWiederAnzeigen()
{
    auto& k = wk::konfiguration();
    if (k.geladen()) {
        QDomElement nutzer = k.dokument()
                                 .documentElement()
                                 .firstChildElement(QStringLiteral("Meldungen"))
                                 .firstChildElement(QStringLiteral("NichtMehrAnzeigen"))
                                 .firstChildElement(QStringLiteral("Nutzer%1").arg(Sitzung::nutzerId));
        for (QDomElement m = nutzer.firstChildElement(); !m.isNull(); m = m.nextSiblingElement()) {
            while (m.hasChildNodes()) m.removeChild(m.firstChild());
            m.appendChild(k.dokument().createTextNode(QStringLiteral("NEIN")));
        }
        if (!k.speichern()) wk::dialoge().fehler(QStringLiteral("Die Konfigurationsdatei konnte nicht gespeichert werden."));
    } else {
        wk::dialoge().fehler(TextKeineKonfiguration);
    }
    // The tips: the file is changed, then the tips window reads it again.
    const QString datei = f_.programmordner() + QLatin1String(InfoTexteDatei);
    // tipps is a separate InfoTexte object, and alleTippsAn runs only when it loaded successfully.
    // findChild searches the main window's children recursively, so an open tips window reloads
    // the file; when none is open there is nothing to reload.
    InfoTexte tipps;
    if (tipps.laden(datei) == InfoTexte::Laden::Ok) tipps.alleTippsAn(Sitzung::nutzerId);
    if (auto* t = f_.findChild<TFormTipp*>(QStringLiteral("FormTipp"))) t->texte().laden(datei);
}

// id stays 0 when the dialog is cancelled or no dialog function is set. The style list is
// refreshed in any case. Only a new id is selected by name, and the defaults are refreshed so that
// BoxStil lists the new style as well.
void TFormOptionen::neuerStil()
{
    int id = 0;
    schritt([this, &id] { id = neuerStilDialog ? neuerStilDialog() : 0; });
    schritt([this] { stileFuellen(); });
    if (id <= 0) return;
    schritt([this, id] {
        const QString name = wk::db::wartung::stilName(id);
        BoxBegehungsStil->setCurrentIndex(BoxBegehungsStil->findText(name));
        vorgabenFuellen();
    });
}

// Inside one schritt it runs commitRetaining, looks up the id by name, counts the uses, asks a
// question that names the count, and deletes. An unknown name (id of 0 or less) ends silently. The
// lists are refreshed in a separate schritt, so they update even when deletion threw.
void TFormOptionen::stilLoeschen()
{
    const QString stil = BoxBegehungsStil->currentText();
    if (stil.isEmpty()) return;
    schritt([&] {
        wk::db::dm1().commitRetaining();
        const int id = wk::db::wartung::stilId(stil);
        if (id <= 0) return;
        const qint64 n = wk::db::wartung::stilVerwendungen(id);
        if (!wk::dialoge().frageJaNein(QStringLiteral("Möchtest du den Begehungsstil: \"") + stil + QStringLiteral("\" löschen?") +
                                       QStringLiteral("\r(Dieser Stil wird in ") + QString::number(n) +
                                       QStringLiteral(" Begehungen verwendet)")))
            return;
        wk::db::wartung::stilLoeschen(id);
    });
    schritt([this] {
        stileFuellen();
        vorgabenFuellen();
    });
}

// The account is reset only after confirmation. The name label is then read again from the
// database.
void TFormOptionen::kontoZuruecksetzen()
{
    if (!wk::dialoge().frageJaNein(QStringLiteral("Wenn du die Anmeldedaten für Wandkladde-online zurücksetzt, \r"
                                                  "wirst du bei der nächsten WKO Nutzung neu danach gefragt.\r"
                                                  "Daten jetzt zuücksetzen?")))
        return;
    schritt([this] {
        wk::online::kontoZuruecksetzen(Sitzung::nutzerId);
        WKONutzerName->setText(wk::db::wartung::onlineName(Sitzung::nutzerId));
    });
}

// ---------------------------------------------------------------- field mapping

void TFormOptionen::syncBaum()
{
    // syncLaedt_ stays set while the tree and the combo are rebuilt. This keeps the change
    // handlers from marking edits and makes syncGewaehlt ignore the currentItemChanged that
    // clear() causes.
    syncLaedt_ = true;
    // zuordnungSkelett runs before wk::sync::felder() is read. If it fails, the error is shown and
    // the tree is still built.
    schritt([] { wk::online::zuordnungSkelett(); });
    TreeViewWKO->clear();
    auto* wurzel = new QTreeWidgetItem(TreeViewWKO, {QStringLiteral("Wege (WKO)")});
    QStringList wko;
    for (const wk::sync::Feld& f : wk::sync::felder()) {
        auto* k = new QTreeWidgetItem(wurzel, {f.beschriftung()});
        k->setData(0, Qt::UserRole, f.wk);
        // Collects the distinct, non-empty WKO names of the mapping as the fallback list.
        if (!f.wko.isEmpty() && !wko.contains(f.wko)) wko << f.wko;
    }
    wko.sort();
    BoxWKOFelder->clear();
    // Once loaded, the online list is used; fuellen does not clear onlineFelder_, so later
    // showings reuse it. Otherwise the sorted fallback list is shown.
    BoxWKOFelder->addItems(onlineFelder_.isEmpty() ? wko : onlineFelder_);
    BoxWKOFelder->setCurrentIndex(-1);
    wurzel->setExpanded(true);
    MemoInfo->clear();
    syncLaedt_ = false;
    // Nothing is selected after the rebuild, so the editors start disabled.
    syncZeigen(QString());
}

void TFormOptionen::onlineFelderLaden(int anzeige)
{
    // A call from an earlier showing, a call while the dialog is hidden, and a second call while a
    // request is still running all return at once.
    if (anzeige != anzeige_ || !isVisible() || onlineFelderLaufen_) return;
    // The request waits on its own event loop: the window stays usable, and
    // closing it ends the request.
    onlineFelderLaufen_ = true;
    LabelWKOFelder->setText(QStringLiteral("Liste verfügbarer Felder wird geladen ..."));
    LabelWKOFelder->setVisible(true);
    // The flag is cleared before the request so an earlier cancel cannot stop this one, and again
    // afterwards so this request's cancel does not carry over. hideEvent sets the flag while the
    // request runs.
    wk::setzeAbbruch(false);
    std::optional<QStringList> felder;
    // felder stays empty when fctOnlineFelder throws or returns no value; the combo then keeps its
    // list.
    schritt([&felder] { felder = wk::online::fctOnlineFelder(); });
    wk::setzeAbbruch(false);
    onlineFelderLaufen_ = false;
    LabelWKOFelder->setVisible(false);
    // A later showing asks afresh.
    if (!felder || anzeige != anzeige_) return;
    onlineFelder_ = *felder;
    syncFelderZeigen(onlineFelder_);
}

// Replaces the combo's list and puts back the text typed before. syncLaedt_ is restored to its
// previous value rather than cleared, so a caller that had it set keeps it.
void TFormOptionen::syncFelderZeigen(const QStringList& felder)
{
    // The field shown keeps its text (and a change the user made meanwhile).
    const bool vorher = syncLaedt_;
    syncLaedt_ = true;
    const QString text = BoxWKOFelder->currentText();
    BoxWKOFelder->clear();
    BoxWKOFelder->addItems(felder);
    BoxWKOFelder->setCurrentIndex(-1);
    if (!text.isEmpty()) BoxWKOFelder->setCurrentText(text);
    syncLaedt_ = vorher;
}

// Hiding the dialog through OK, cancel or closing sets the cancel flag while a field request runs,
// so that request ends.
void TFormOptionen::hideEvent(QHideEvent* e)
{
    if (onlineFelderLaufen_) wk::setzeAbbruch(true);
    QDialog::hideEvent(e);
}

// Ignored while the code itself fills the tree. When leaving a field with unsaved changes, the
// user is asked, and syncZuweisen runs while EditWKFeld still holds the old field, so it must come
// before syncZeigen. The root item or no item clears the editors.
void TFormOptionen::syncGewaehlt(QTreeWidgetItem* neu, QTreeWidgetItem* alt)
{
    if (syncLaedt_) return;
    if (alt && syncGeaendert_ && !EditWKFeld->text().isEmpty() &&
        wk::dialoge().frageJaNein(QStringLiteral("Die Zuordnung wurde geändert.  Änderungen speichern?")))
        syncZuweisen();
    syncGeaendert_ = false;
    if (!neu || !neu->parent()) {
        MemoInfo->clear();
        syncZeigen(QString());
        return;
    }
    syncZeigen(neu->data(0, Qt::UserRole).toString());
}

// Shows the mapping of one WK field from wk::sync::felder(); an empty name disables the editors. A
// mode that BoxModus does not list leaves it without a selection (findText gives -1). syncLaedt_
// keeps these programmatic changes from setting syncGeaendert_.
void TFormOptionen::syncZeigen(const QString& wk)
{
    syncLaedt_ = true;
    EditWKFeld->setText(wk);
    for (QWidget* w : {static_cast<QWidget*>(BoxWKOFelder), static_cast<QWidget*>(BoxModus),
                       static_cast<QWidget*>(ButtonZuweisen), static_cast<QWidget*>(ButtonLoeschen)})
        w->setEnabled(!wk.isEmpty());
    for (const wk::sync::Feld& f : wk::sync::felder()) {
        if (f.wk != wk) continue;
        BoxWKOFelder->setCurrentText(f.wko);
        const int m = BoxModus->findText(f.modus);
        BoxModus->setCurrentIndex(m);
        MemoInfo->setPlainText(f.info.isEmpty() ? QStringLiteral("Keine weiteren Informationen zum Feld.") : f.info);
    }
    syncGeaendert_ = false;
    syncLaedt_ = false;
}

// Stores the current combo texts as the mapping at once, not on OK. An empty WKO text is passed on
// as it is.
void TFormOptionen::syncZuweisen()
{
    const QString wk = EditWKFeld->text();
    if (wk.isEmpty()) return;
    wk::sync::zuweisen(wk, BoxWKOFelder->currentText(), BoxModus->currentText());
    syncGeaendert_ = false;
}

// After the deletion the field is shown again, so the editors reflect what wk::sync::felder() now
// reports for it.
void TFormOptionen::syncLoeschen()
{
    const QString wk = EditWKFeld->text();
    if (wk.isEmpty()) return;
    wk::sync::loeschen(wk);
    syncZeigen(wk);
}

// ---------------------------------------------------------------- OK and Abbrechen

bool TFormOptionen::speichern()
{
    // Refused inputs first: nothing is stored while one is left.
    for (const Zahl& z : std::as_const(zahlen_)) {
        // The fields are checked in registration order. For the first failing one, the loop walks
        // up the parent chain until it finds the page widget of Tabs and shows that tab, then
        // focuses the field, selects its text, shows the message and returns false before anything
        // is stored.
        QString text;
        if (zahlPruefen(z.feld, &text)) continue;
        for (QWidget* w = z.feld->parentWidget(); w; w = w->parentWidget()) {
            const int i = Tabs->indexOf(w);
            if (i >= 0) {
                Tabs->setCurrentIndex(i);
                break;
            }
        }
        z.feld->setFocus();
        z.feld->selectAll();
        wk::dialoge().fehler(text);
        return false;
    }

    const int nutzer = Sitzung::nutzerId;
    const QString nutzerText = QString::number(nutzer);
    const bool html = X_AnsichtHTML->isChecked();
    // 1. Default style, backup at close, preferred view.
    schritt([&] {
        // VorgabeStil is stored even as 0, which stands for "(ohne Stil)". The AutoSave choice
        // goes to both the registry and the configuration. The view mode goes to the registry here
        // and to the configuration in step 4.
        e::VorgabeStil.setzen(datenAuswahl(BoxStil));
        wk::pcdRegistryJaNeinSchreiben(QStringLiteral("AutoSave"), X_AutoSave->isChecked());
        e::AutoBackUp.setzen(X_AutoSave->isChecked());
        wk::pcdRegistrySchreibenBenutzer(QStringLiteral("Anzeigemodus"), html ? QStringLiteral("HTML") : QStringLiteral("Formular"));
    });
    // 2. Chosen paths, only when they differ from those in use.
    const bool neueDb = !neueDatenbank_.isEmpty() && QDir::cleanPath(f_.datenbankPfad()) != neueDatenbank_;
    const bool neuesProt = !neuesProtokoll_.isEmpty() && QDir::cleanPath(f_.protokollDatei()) != neuesProtokoll_;
    const bool neuerOrd = !neuerOrdner_.isEmpty() && aktuellerSicherungsordner() != neuerOrdner_;
    schritt([&] {
        if (neueDb) wk::pcdRegistrySchreibenBenutzer(QStringLiteral("Datenbankpfad"), QDir::toNativeSeparators(neueDatenbank_));
        if (neuesProt) wk::pcdRegistrySchreibenBenutzer(QStringLiteral("ProtokollDateiPfad"), QDir::toNativeSeparators(neuesProtokoll_));
        if (neuerOrd) wk::pcdRegistrySchreibenBenutzer(QStringLiteral("AutoSicherungsPfad"), QDir::toNativeSeparators(neuerOrdner_));
    });
    // 3. Report format, default kind, the user's picture.
    schritt([&] {
        // VorgabeArt is stored only when above 0, so no selection keeps the stored default.
        if (!BoxReportFormat->currentText().isEmpty()) e::ReportFormat.setzen(BoxReportFormat->currentText());
        if (datenAuswahl(BoxArt) > 0) e::VorgabeArt.setzen(datenAuswahl(BoxArt));
    });
    schritt([&] {
        // The database is written only when the avatar choice differs from what it holds.
        if (wk::db::wartung::avatarAn(nutzer) != X_Avatar->isChecked()) wk::db::wartung::setzeAvatar(nutzer, X_Avatar->isChecked());
    });
    // 4. The configuration document.
    if (wk::konfiguration().geladen()) {
        // All of this runs in one schritt. An exception stops the remaining setzen calls of the
        // block, but the configuration is still saved afterwards.
        schritt([&] {
            e::Grundfarbe.setzen(farben_[0]);
            e::EditFeldFarbe.setzen(farben_[1]);
            e::FarbePflichtfeld.setzen(farben_[2]);
            e::LesezeichenFarbe.setzen(farben_[3]);
            e::Anzeigemodus.setzen(html ? QStringLiteral("HTML") : QStringLiteral("Formular"));
            e::Favorit1.setzen(QString::number(datenAuswahl(BoxPerson1)), nutzerText);
            e::Favorit2.setzen(QString::number(datenAuswahl(BoxPerson2)), nutzerText);
            e::MehrfachbesteigungAnzeigen.setzen(X_Mehrfachbesteigungen->isChecked());
            // The threshold is stored only while the field is enabled. A disabled field passes
            // validation whatever it holds, so its text is not written.
            if (EditBn->isEnabled()) e::MehrfachbesteigungSchwelle.setzen(EditBn->text().trimmed().toInt());
            e::LesezeichenFarbeAnzeigen.setzen(X_LesezeichenBrush->isChecked());
            e::GruppenExpandieren.setzen(X_GruppenExpandieren->isChecked());
            e::FarbigeTexte.setzen(X_FarbigeText->isChecked());
            e::ZipBackUp.setzen(X_ZipBackUp->isChecked());
            e::ZipAutoBackUp.setzen(X_ZipAutoBackUp->isChecked());
            e::TagsHinterKnoten.setzen(X_TAGsHinterKnotenAnzeigen->isChecked());
            e::GipfelzaehlungTypen.setzen(X_AlleZiele->isChecked() ? QStringLiteral("Alles") : QStringLiteral("Gipfel"));
            e::SichernBeiWiederherstellung.setzen(X_SichernBeiWiederherstellung->isChecked());
            e::ProtokollBegehungen.setzen(X_Protokoll->isChecked());
            if (neueDb) e::DatenbankPfad.setzen(QDir::toNativeSeparators(neueDatenbank_));
            if (neuesProt) e::ProtokollDatei.setzen(QDir::toNativeSeparators(neuesProtokoll_));
            if (neuerOrd) {
                e::AutoSicherungsPfad.setzen(QDir::toNativeSeparators(neuerOrdner_));
                e::AutoSicherungPfadAlt.setzen(QDir::toNativeSeparators(neuerOrdner_));
            }
            e::AutoSaveLimit.setzen(AutoSaveLimit->text().trimmed().toInt());
            // The checked radio is stored as "0", "1" or "2", the form fuellen reads back.
            for (int i = 0; i < 3; ++i)
                if (Connect[i]->isChecked()) e::OnlineVerbinden.setzen(QString::number(i));
            e::OnlineUpdatesPruefen.setzen(X_AutoUpdate->isChecked());
            // The period is stored only while automatic checking is on.
            if (X_AutoUpdate->isChecked()) e::OnlineUpdateZeitraum.setzen(ChkUpdateZeitraum->currentData().toInt());
            e::OnlineMaxDownloadSyncWege.setzen(EditMaxSyncWege->text().trimmed().toInt());
        });
        if (!wk::konfiguration().speichern())
            wk::dialoge().fehler(QStringLiteral("Die Konfigurationsdatei konnte nicht gespeichert werden."));
    } else {
        wk::dialoge().fehler(TextKeineKonfiguration);
    }
    // Pending paths are cleared once stored. From this point speichern returns true even when a
    // step showed an error, so OK closes after validation passes.
    neueDatenbank_.clear();
    neuesProtokoll_.clear();
    neuerOrdner_.clear();
    // Tells listeners that the settings were written.
    Q_EMIT gespeichert();
    return true;
}

// Drops only the pending paths. Actions that already ran, such as deleting styles, clearing the
// log or deleting RP entries, are not undone.
void TFormOptionen::verwerfen()
{
    neueDatenbank_.clear();
    neuesProtokoll_.clear();
    neuerOrdner_.clear();
}

void TFormOptionen::reject()
{
    // The pending paths are dropped before the dialog closes, so nothing chosen in this showing is
    // stored.
    verwerfen();
    QDialog::reject();
}

} // namespace wk::app
