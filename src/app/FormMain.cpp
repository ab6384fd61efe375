/*
 * The main window: a menu bar, a narrow control panel with the five view buttons, a splitter with
 * the tree region on the left and the right half, and a three-panel status bar with a small
 * progress bar. The right half stacks every form in one grid cell of a scrollable area and shows
 * at most one at a time; the message pane BoxRichEdit is one of those forms. The constructor
 * registers the window as the global main window, progress display, message area and dialog
 * parent, and the destructor undoes each of these that still points at it. The status panels are
 * re-laid out whenever the window, the right half or the status bar is resized. Menu commands
 * connected through verbinden() run only after the visible form agrees to save what it has
 * pending.
 */
#include "app/FormMain.h"
#include "app/QtDialoge.h"

#include "app/Bilder.h"
#include "app/FormProgress.h"
#include "app/LetzteMeldung.h"
#include "app/Splash.h"
#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "domain/ui/Formular.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace wk::app {

namespace {
// Set by the constructor and cleared by the destructor only when it still points at that window;
// formMain() returns null outside that span.
TFormMain* g_formMain = nullptr;

constexpr int SteuerPanelFarbe = 14283005;
constexpr int RechteHaelfteFarbe = 14612479;
constexpr int InfoTextFarbe = 14612479;

// Sets the Window role and turns on auto-fill; without auto-fill a child widget would not paint
// that colour behind itself.
void faerben(QWidget* w, int bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, farbeAusBGR(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The Base role is the background of text inputs, so a text edit takes the colour without
// auto-fill.
void basisFaerben(QWidget* w, int bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, farbeAusBGR(bgr));
    w->setPalette(p);
}
} // namespace

TFormMain* formMain() { return g_formMain; }

// The status bar: three panels laid out by the main window's resize rule and
// the small progress bar on top of panel 2.
class TStatusLeiste : public QWidget {
public:
    // The panels get no layout; statusAnordnen() gives them their places. The bar is at least 19
    // px high, or the font height plus 8 when that is more.
    explicit TStatusLeiste(QWidget* eltern) : QWidget(eltern)
    {
        setObjectName(QStringLiteral("StatusBar1"));
        for (int i = 0; i < 3; ++i) {
            panel[i] = new Panel(this, i);
            panel[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        }
        setFixedHeight(qMax(19, fontMetrics().height() + 8));
    }

    class Panel : public QWidget {
    public:
        Panel(QWidget* eltern, int nr) : QWidget(eltern), nr_(nr) {}
        QString text;
        std::function<void(QPainter&, const QRect&)> zeichner;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            const QRect r = rect();
            // Panel 0 is drawn flat; the other two get the bevel.
            if (nr_ > 0) {
                // Sunken bevel as status panels have always been drawn.
                p.setPen(palette().color(QPalette::Mid));
                p.drawLine(r.topLeft(), r.topRight());
                p.drawLine(r.topLeft(), r.bottomLeft());
                p.setPen(palette().color(QPalette::Light));
                p.drawLine(r.bottomLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomRight());
            }
            QRect innen = r.adjusted(4, 1, -4, -1);
            // A drawing function set for panel 2 replaces its text entirely; the function gets the
            // inner rect, 4 px in from each side and 1 px from top and bottom.
            if (nr_ == 2 && zeichner) {
                zeichner(p, innen);
                return;
            }
            // Panel 2's text stands right of the small progress bar.
            if (nr_ == 2) innen.setLeft(r.left() + 118);
            p.setPen(palette().color(QPalette::WindowText));
            // Panel 0 centres its text and the others left-align it; too long a text is cut with
            // an ellipsis to the inner width.
            p.drawText(innen, (nr_ == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
                       fontMetrics().elidedText(text, Qt::ElideRight, innen.width()));
        }

    private:
        int nr_;
    };

    Panel* panel[3] = {};
};

// The form area: a fixed picture at its top left, the forms stacked on it.
class Formularflaeche : public QWidget {
public:
    // Every form goes into grid cell (0,0), so all forms overlap and only the visible one shows.
    explicit Formularflaeche(QWidget* eltern) : QWidget(eltern)
    {
        setObjectName(QStringLiteral("Panel2"));
        raster = new QGridLayout(this);
        raster->setContentsMargins(2, 2, 2, 2);
    }
    QGridLayout* raster;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The picture is drawn before the children, so the visible form covers it; passing the
        // device pixel ratio keeps it sharp on scaled screens.
        p.drawPixmap(8, 8, formularflaechenBild(devicePixelRatioF()));
    }
};

// Adapter that forwards the global message-area interface to this window's own methods; it is
// registered in the constructor.
struct TFormMain::Meldungsbereich : wk::Meldungsbereich {
    TFormMain* f;
    explicit Meldungsbereich(TFormMain* fenster) : f(fenster) {}
    void formulareVerbergen() override { f->pcdFormulareVerbergen(); }
    void zeigen(bool fokus) override { f->meldungZeigen(fokus); }
    bool sichtbar() const override { return f->meldungSichtbar(); }
    void leeren() override { f->meldungLeeren(); }
    void zeile(const QString& text) override { f->meldungZeile(text); }
    QStringList zeilen() const override { return f->meldungZeilen(); }
    void letzteMeldungBehalten() override { f->pcdLetzteMeldungBehalten(); }
};

TFormMain::TFormMain(const QString& programmordner, QWidget* eltern) : QMainWindow(eltern)
{
    // The folder gets forward slashes and a trailing slash, e.g. "C:\\Prog" becomes "C:/Prog/", so
    // later code can append file names directly.
    programmordner_ = QDir::fromNativeSeparators(programmordner);
    if (!programmordner_.endsWith(QLatin1Char('/'))) programmordner_ += QLatin1Char('/');
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Wandkladde VI"));
    setWindowIcon(programmSymbol());
    oberflaecheBauen();

    Form_Progress = new TForm_Progress(this);
    // The progress dialog also drives the status bar's small progress bar.
    Form_Progress->setzeStatusBalken(PanelProgressBar);
    wk::setzeFortschritt(Form_Progress);
    meldungsbereich_ = std::make_unique<Meldungsbereich>(this);
    wk::setzeMeldungsbereich(meldungsbereich_.get());
    setzeDialogElternfenster(this);
    g_formMain = this;

    // Design size, kept when no stored position applies.
    QSize groesse(782, 958);
    if (QScreen* s = screen()) {
        const QRect frei = s->availableGeometry();
        // The size is bounded by the free screen area minus margins, e.g. 728 px of free height
        // gives 668 instead of 958; the window is centred horizontally and placed 10 px below the
        // top.
        groesse = groesse.boundedTo(QSize(frei.width() - 20, frei.height() - 60));
        move(frei.left() + (frei.width() - groesse.width()) / 2, frei.top() + 10);
    }
    resize(groesse);
}

TFormMain::~TFormMain()
{
    if (g_formMain == this) g_formMain = nullptr;
    // Each global is cleared only if it still names this window's object, so a registration made
    // by someone else stays.
    if (&wk::fortschritt() == static_cast<wk::Fortschritt*>(Form_Progress)) wk::setzeFortschritt(nullptr);
    if (&wk::meldungsbereich() == meldungsbereich_.get()) wk::setzeMeldungsbereich(nullptr);
    setzeDialogElternfenster(nullptr);
}

void TFormMain::oberflaecheBauen()
{
    hauptmenueBauen(menuBar(), aktionen_, menues_);
    connect(aktion(menue::Beenden), &QAction::triggered, this, &QWidget::close);
    // The view menu uses the same codes as the control-panel buttons; both paths call
    // setzeAnsicht() and then emit ansichtGewaehlt().
    const std::pair<const char*, int> ansichten[] = {{menue::AnsichtGeografisch, 10}, {menue::AnsichtKalendarisch, 20},
                                                     {menue::AnsichtPersonen, 50}, {menue::AnsichtMarkierungen, 60},
                                                     {menue::AnsichtStatistik, 30}};
    for (const auto& [name, code] : ansichten) {
        const int c = code;
        verbinden(QLatin1String(name), [this, c] {
            setzeAnsicht(c);
            emit ansichtGewaehlt(c);
        });
    }
    // The window starts in the geographic view: the person view's entries are hidden.
    aktion(menue::AllePersonen)->setVisible(false);
    aktion(menue::MenueNurgemeinsameBegehungen)->setVisible(false);
    verbinden(QLatin1String(menue::LetzteInfoAnzeigen), [this] { pcdLetzteMeldungAnzeigen(); });
    // Switching debug mode off stores "OFF" in the setting and hides the debug entries at once.
    verbinden(QLatin1String(menue::DebugModeAus), [this] {
        wk::einstellung::Fehlersuche.setzen(QStringLiteral("OFF"));
        debugMeldungen_ = false;
        debugModusAnzeigen(false);
    });

    auto* zentral = new QWidget(this);
    auto* senkrecht = new QVBoxLayout(zentral);
    senkrecht->setContentsMargins(0, 0, 0, 0);
    senkrecht->setSpacing(0);
    auto* waagerecht = new QHBoxLayout;
    waagerecht->setContentsMargins(0, 0, 0, 0);
    waagerecht->setSpacing(0);
    waagerecht->addWidget(steuerPanelBauen());

    Splitter1 = new QSplitter(Qt::Horizontal, zentral);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(1);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(baumBereichBauen());
    Splitter1->addWidget(rechteHaelfteBauen());
    // On a window resize the tree grows or shrinks while the right half keeps its width.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { splitterBewegt(); });
    waagerecht->addWidget(Splitter1, 1);
    senkrecht->addLayout(waagerecht, 1);

    StatusBar1 = new TStatusLeiste(zentral);
    senkrecht->addWidget(StatusBar1);
    // The bar is a child of the status bar, not of a panel; statusAnordnen() moves it to panel 2
    // and raises it above the panels.
    PanelProgressBar = new QProgressBar(StatusBar1);
    PanelProgressBar->setObjectName(QStringLiteral("PanelProgressBar"));
    PanelProgressBar->setTextVisible(false);
    PanelProgressBar->setRange(0, 100);
    PanelProgressBar->setValue(0);
    PanelProgressBar->setFixedSize(100, 13);
    PanelProgressBar->move(3, 3);
    setCentralWidget(zentral);

    // The resize rule follows the right half wherever its width changes.
    Panel1->installEventFilter(this);
    StatusBar1->installEventFilter(this);

    // F6 and Ctrl+Tab move between tree, form and footer (Shift: backwards).
    const std::pair<QKeySequence, bool> bereichsTasten[] = {{QKeySequence(Qt::Key_F6), true},
                                                           {QKeySequence(Qt::SHIFT | Qt::Key_F6), false},
                                                           {QKeySequence(Qt::CTRL | Qt::Key_Tab), true},
                                                           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), false}};
    for (const auto& [taste, vor] : bereichsTasten) {
        auto* k = new QShortcut(taste, this);
        // Window context: the keys work from any widget in this window but not from other windows.
        k->setContext(Qt::WindowShortcut);
        connect(k, &QShortcut::activated, this, [this, vor = vor] { bereichWechseln(vor); });
    }
}

// Focus regions in the order tree, visible form, footer; each list follows the window's focus
// chain, and regions that are hidden or have no focusable widget are left out.
QList<QList<QWidget*>> TFormMain::fokusBereiche() const
{
    const auto tauglich = [](const QWidget* w) {
        // Only visible, enabled widgets that take Tab focus count; widgets that hand their focus
        // to a proxy are skipped.
        return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
    };
    // In the window's focus chain order, so a form's own tab order holds.
    const auto sammeln = [&tauglich](QWidget* bereich) {
        QList<QWidget*> l;
        if (!bereich || !bereich->isVisible()) return l;
        if (tauglich(bereich)) l << bereich;
        // Walks the whole focus chain once from the region until it comes back round, keeping only
        // the region's descendants.
        for (QWidget* w = bereich->nextInFocusChain(); w && w != bereich; w = w->nextInFocusChain())
            if (bereich->isAncestorOf(w) && tauglich(w)) l << w;
        return l;
    };
    QList<QList<QWidget*>> r;
    for (QWidget* bereich : {baum_, sichtbaresFormular(), PanelFusszeile}) {
        QList<QWidget*> l = sammeln(bereich);
        if (!l.isEmpty()) r << l;
    }
    return r;
}

namespace {
// Where the focus widget stands in a list: itself, or the widget it belongs to.
int fokusStelle(const QList<QWidget*>& liste, QWidget* fokus)
{
    // Walks up from the focus widget, so a child such as an editable combo's line edit counts as
    // its listed owner; it stops at a window boundary.
    for (QWidget* w = fokus; w; w = w->parentWidget()) {
        const int i = int(liste.indexOf(w));
        if (i >= 0) return i;
        if (w->isWindow()) break;
    }
    return -1;
}
} // namespace

// Tab cycles through all regions joined end to end and wraps around. Adding n-1 instead of
// subtracting 1 keeps the index non-negative: with n = 5, Shift+Tab from 0 gives (0+4)%5 = 4.
bool TFormMain::focusNextPrevChild(bool next)
{
    QList<QWidget*> kette;
    for (const auto& b : fokusBereiche()) kette += b;
    const int i = fokusStelle(kette, QApplication::focusWidget());
    // Focus outside the known regions falls back to Qt's own tab order.
    if (i < 0) return QMainWindow::focusNextPrevChild(next);
    const int n = int(kette.size());
    kette[(i + (next ? 1 : n - 1)) % n]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Jumps to the first widget of the next or previous region; if no region holds the focus, forward
// goes to the first region and backward to the last. E.g. with 3 regions and focus in region 2,
// forward gives (2+1)%3 = 0.
void TFormMain::bereichWechseln(bool vor)
{
    const QList<QList<QWidget*>> bereiche = fokusBereiche();
    if (bereiche.isEmpty()) return;
    const int n = int(bereiche.size());
    int j = -1;
    for (int b = 0; b < n && j < 0; ++b)
        if (fokusStelle(bereiche[b], QApplication::focusWidget()) >= 0) j = b;
    const int ziel = j < 0 ? (vor ? 0 : n - 1) : (j + (vor ? 1 : n - 1)) % n;
    bereiche[ziel].first()->setFocus(Qt::OtherFocusReason);
}

void TFormMain::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Only a bare Enter counts; the keypad modifier is masked off so the keypad's Enter behaves
    // the same.
    if (enter && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* k = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        // Enter clicks the focused button of this window; check boxes and radio buttons are
        // excluded so Enter does not toggle them.
        if (k && isAncestorOf(k) && k->isEnabled() && !qobject_cast<QCheckBox*>(k) && !qobject_cast<QRadioButton*>(k)) {
            k->click();
            return e->accept();
        }
    }
    QMainWindow::keyPressEvent(e);
}

QWidget* TFormMain::steuerPanelBauen()
{
    SteuerPanel = new QWidget(this);
    SteuerPanel->setObjectName(QStringLiteral("SteuerPanel"));
    // The buttons are exclusive in one group, with each button's id equal to its view code; the
    // object name "ButtonAnsicht<code>" is what setzeAnsicht() looks up.
    SteuerPanel->setFixedWidth(49);
    faerben(SteuerPanel, SteuerPanelFarbe);
    auto* l = new QVBoxLayout(SteuerPanel);
    l->setContentsMargins(6, 8, 6, 6);
    l->setSpacing(4);

    auto* gruppe = new QButtonGroup(this);
    gruppe->setExclusive(true);
    struct Knopf { QToolButton** ziel; int code; const char* hinweis; };
    const Knopf knoepfe[] = {{&ButtonAnsicht10, 10, "Geographische Ansicht"},
                             {&ButtonAnsicht20, 20, "Kalendarische Ansicht"},
                             {&ButtonAnsicht50, 50, "Ansicht Personen"},
                             {&ButtonAnsicht60, 60, "Ansicht Markierungen"},
                             {&ButtonAnsicht30, 30, "Statistiken"}};
    for (const auto& k : knoepfe) {
        auto* b = new QToolButton(SteuerPanel);
        b->setObjectName(QStringLiteral("ButtonAnsicht%1").arg(k.code));
        b->setFixedSize(37, 37);
        b->setAutoRaise(true);
        b->setCheckable(true);
        b->setIcon(ansichtSymbol(k.code));
        b->setIconSize(QSize(28, 28));
        b->setToolTip(QString::fromUtf8(k.hinweis));
        b->setStatusTip(QString::fromUtf8(k.hinweis));
        b->setAccessibleName(QString::fromUtf8(k.hinweis));
        gruppe->addButton(b, k.code);
        l->addWidget(b, 0, Qt::AlignHCenter);
        *k.ziel = b;
        const int code = k.code;
        connect(b, &QToolButton::clicked, this, [this, code] {
            setzeAnsicht(code);
            emit ansichtGewaehlt(code);
        });
    }
    // The geographic view is checked at start, matching the hidden person-view menu entries.
    ButtonAnsicht10->setChecked(true);

    l->addSpacing(8);
    Avatar = new QLabel(SteuerPanel);
    Avatar->setObjectName(QStringLiteral("Avatar"));
    Avatar->setFixedSize(40, 60);
    Avatar->setAlignment(Qt::AlignCenter);
    // The avatar stays hidden until avatarZeigen() gets a picture.
    Avatar->setVisible(false);
    l->addWidget(Avatar, 0, Qt::AlignHCenter);
    l->addStretch(1);
    auto* bild = new QLabel(SteuerPanel);
    bild->setObjectName(QStringLiteral("SteuerPanelBild"));
    bild->setPixmap(steuerPanelBild(37, devicePixelRatioF()));
    l->addWidget(bild, 0, Qt::AlignHCenter | Qt::AlignBottom);
    return SteuerPanel;
}

QWidget* TFormMain::baumBereichBauen()
{
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* l = new QVBoxLayout(Panel4);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    SplitterTree = new QSplitter(Qt::Vertical, Panel4);
    SplitterTree->setObjectName(QStringLiteral("SplitterTree"));
    SplitterTree->setHandleWidth(7);
    SplitterTree->setChildrenCollapsible(false);

    auto* slot = new QWidget(SplitterTree);
    slot->setObjectName(QStringLiteral("BaumSlot"));
    baumSlot_ = new QVBoxLayout(slot);
    baumSlot_->setContentsMargins(0, 0, 0, 0);
    // A sunken placeholder holds the tree's place until setzeBaum() deletes it.
    auto* platzhalter = new QFrame(slot);
    platzhalter->setObjectName(QStringLiteral("TreeMain"));
    platzhalter->setFrameShape(QFrame::StyledPanel);
    platzhalter->setFrameShadow(QFrame::Sunken);
    platzhalter->setBackgroundRole(QPalette::Base);
    platzhalter->setAutoFillBackground(true);
    baumPlatzhalter_ = platzhalter;
    baumSlot_->addWidget(platzhalter);

    InfoText = new QTextEdit(SplitterTree);
    InfoText->setObjectName(QStringLiteral("InfoText"));
    InfoText->setReadOnly(true);
    InfoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    basisFaerben(InfoText, InfoTextFarbe);
    // The info pane below the tree stays hidden until infoTextZeigen().
    InfoText->setVisible(false);
    SplitterTree->addWidget(slot);
    SplitterTree->addWidget(InfoText);
    SplitterTree->setStretchFactor(0, 1);
    SplitterTree->setStretchFactor(1, 0);
    l->addWidget(SplitterTree);
    return Panel4;
}

QWidget* TFormMain::rechteHaelfteBauen()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    faerben(Panel1, RechteHaelfteFarbe);
    Panel1->setMinimumWidth(120);
    auto* l = new QVBoxLayout(Panel1);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    // A form wider or taller than the right half scrolls inside it; the
    // right half keeps the width the user gave it.
    auto* rollen = new QScrollArea(Panel1);
    rollen->setObjectName(QStringLiteral("FormularRollbereich"));
    rollen->setFrameShape(QFrame::NoFrame);
    // The form area fills the viewport but does not shrink below its minimum size; beyond that the
    // scroll bars take over.
    rollen->setWidgetResizable(true);
    // The viewport is not painted, so the right half's colour shows through it.
    rollen->viewport()->setAutoFillBackground(false);
    flaeche_ = new Formularflaeche(rollen);
    rollen->setWidget(flaeche_);
    Panel2 = flaeche_;
    l->addWidget(rollen, 1);

    BoxRichEdit = new QGroupBox(QStringLiteral("Info"), flaeche_);
    BoxRichEdit->setObjectName(QStringLiteral("BoxRichEdit"));
    BoxRichEdit->setProperty("wkMarke", 1);
    BoxRichEdit->setAutoFillBackground(true);
    auto* bl = new QVBoxLayout(BoxRichEdit);
    bl->setContentsMargins(4, 4, 4, 4);
    RichEdit1 = new QTextEdit(BoxRichEdit);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setFocusPolicy(Qt::StrongFocus);
    bl->addWidget(RichEdit1);
    // The message pane is the first form in the stack.
    formularHinzufuegen(BoxRichEdit);

    PanelFusszeile = new QWidget(Panel1);
    PanelFusszeile->setObjectName(QStringLiteral("PanelFusszeile"));
    auto* f = new QHBoxLayout(PanelFusszeile);
    f->setContentsMargins(2, 1, 2, 1);
    f->setSpacing(3);
    Schnellsuche = new QLineEdit(PanelFusszeile);
    Schnellsuche->setObjectName(QStringLiteral("Schnellsuche"));
    Schnellsuche->setFixedWidth(121);
    Schnellsuche->setPlaceholderText(QStringLiteral("Schnellsuche"));
    Schnellsuche->setClearButtonEnabled(true);
    Schnellsuche->setAccessibleName(QStringLiteral("Schnellsuche"));
    // The clear button is the line edit's own; its action gives it a name.
    if (auto* leeren = Schnellsuche->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
        leeren->setText(QStringLiteral("Schnellsuche leeren"));
        leeren->setToolTip(leeren->text());
    }
    ButtonSchnellsuche = new QToolButton(PanelFusszeile);
    ButtonSchnellsuche->setObjectName(QStringLiteral("ButtonSchnellsuche"));
    ButtonSchnellsuche->setIcon(suchSymbol());
    ButtonSchnellsuche->setToolTip(QStringLiteral("Schnellsuche"));
    LabelErgebnis = new QLabel(PanelFusszeile);
    LabelErgebnis->setObjectName(QStringLiteral("LabelErgebnis"));
    LabelErgebnis->setMinimumWidth(10);
    ButtonHTML = new QPushButton(QStringLiteral("HTML"), PanelFusszeile);
    ButtonHTML->setObjectName(QStringLiteral("ButtonHTML"));
    ButtonFormular = new QPushButton(QStringLiteral("Formular"), PanelFusszeile);
    ButtonFormular->setObjectName(QStringLiteral("ButtonFormular"));
    for (QPushButton* b : {ButtonHTML, ButtonFormular}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumWidth(76);
    }
    ButtonFormular->setChecked(true);
    f->addWidget(Schnellsuche);
    f->addWidget(ButtonSchnellsuche);
    f->addWidget(LabelErgebnis, 1);
    f->addWidget(ButtonHTML);
    f->addWidget(ButtonFormular);
    // The footer's height is fixed at its size hint, at least 21 px.
    PanelFusszeile->setFixedHeight(qMax(21, PanelFusszeile->sizeHint().height()));
    l->addWidget(PanelFusszeile);

    // Return in the field and the search button both emit the field's current text.
    const auto suchen = [this] { emit schnellsucheAusgeloest(Schnellsuche->text()); };
    connect(Schnellsuche, &QLineEdit::returnPressed, this, suchen);
    connect(ButtonSchnellsuche, &QToolButton::clicked, this, suchen);
    connect(ButtonHTML, &QPushButton::clicked, this, [this] {
        setzeAnzeigemodus(Anzeigemodus::HTML);
        emit anzeigemodusGewaehlt(Anzeigemodus::HTML);
    });
    connect(ButtonFormular, &QPushButton::clicked, this, [this] {
        setzeAnzeigemodus(Anzeigemodus::Formular);
        emit anzeigemodusGewaehlt(Anzeigemodus::Formular);
    });
    return Panel1;
}

// --- cancel flag, view, display mode

bool TFormMain::abbruch() const { return wk::abbruchAngefordert(); }
void TFormMain::setzeAbbruch(bool an) { wk::setzeAbbruch(an); }

// Stores the code and checks the matching button; an unknown code leaves the buttons as they are.
// No signal is emitted here, unlike in the button and menu handlers.
void TFormMain::setzeAnsicht(int code)
{
    ansicht_ = code;
    if (QToolButton* b = findChild<QToolButton*>(QStringLiteral("ButtonAnsicht%1").arg(code))) b->setChecked(true);
}

// Keeps both footer buttons and both menu entries in step with the mode; no signal is emitted.
void TFormMain::setzeAnzeigemodus(Anzeigemodus m)
{
    modus_ = m;
    const bool html = m == Anzeigemodus::HTML;
    ButtonHTML->setChecked(html);
    ButtonFormular->setChecked(!html);
    aktion(menue::AnsichtHTML)->setChecked(html);
    aktion(menue::AnsichtFormular)->setChecked(!html);
}

void TFormMain::setzeOnlineAnzeige(const QString& t)
{
    onlineAnzeige_ = t;
    statusNeuZeichnen();
}

// --- tree region

void TFormMain::setzeBaum(QWidget* baum)
{
    // Setting the same widget again does nothing. The previous tree is taken out of the slot and
    // hidden but not deleted; a null tree leaves the slot empty.
    if (baum == baum_) return;
    if (baum_) {
        baumSlot_->removeWidget(baum_);
        baum_->hide();
    }
    baum_ = baum;
    if (baumPlatzhalter_) {
        baumSlot_->removeWidget(baumPlatzhalter_);
        delete baumPlatzhalter_;
        baumPlatzhalter_ = nullptr;
    }
    if (baum_) {
        baum_->setParent(baumSlot_->parentWidget());
        baumSlot_->addWidget(baum_);
        baum_->show();
    }
}

void TFormMain::infoTextZeigen(const QString& html)
{
    InfoText->setHtml(html);
    InfoText->setVisible(true);
    const int gesamt = SplitterTree->height();
    // The info pane gets 144 px only when the splitter is taller than 204 px; e.g. at 600 px with
    // a 7 px handle the tree keeps 449.
    if (gesamt > 144 + 60) SplitterTree->setSizes({gesamt - 144 - SplitterTree->handleWidth(), 144});
}

void TFormMain::infoTextVerbergen()
{
    InfoText->clear();
    InfoText->setVisible(false);
}

// --- forms of the right half

namespace {
// The caption of the form-layout row the widget (or the row's box around it) stands in.
QString zeilenBeschriftung(QWidget* w, const QWidget* wurzel)
{
    // Checks each ancestor up to the form root, so a field nested in a box that fills a form row
    // still takes that row's caption.
    for (QWidget* c = w; c && c != wurzel && c->parentWidget(); c = c->parentWidget()) {
        if (auto* fl = qobject_cast<QFormLayout*>(c->parentWidget()->layout()))
            if (auto* l = qobject_cast<QLabel*>(fl->labelForField(c))) return l->text();
    }
    return {};
}

// A screen reader names an input by its own name or its label's; inputs with
// neither take the caption of their row, else their hint.
void eingabenBenennen(QWidget* formular)
{
    // Inputs that are a label's buddy are named by that label and skipped here.
    QSet<const QWidget*> mitLabel;
    for (const QLabel* l : formular->findChildren<QLabel*>())
        if (l->buddy()) mitLabel.insert(l->buddy());
    for (QWidget* w : formular->findChildren<QWidget*>()) {
        // A line edit inside a combo box counts as part of the combo, which is named instead.
        const bool eingabe = qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || qobject_cast<QTextEdit*>(w) || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()));
        if (!eingabe || !w->accessibleName().isEmpty() || mitLabel.contains(w)) continue;
        QString name = zeilenBeschriftung(w, formular);
        if (name.isEmpty()) name = w->toolTip();
        if (name.isEmpty())
            if (auto* e = qobject_cast<QLineEdit*>(w)) name = e->placeholderText();
        // Mnemonic marks are removed, e.g. "&Name" becomes "Name".
        if (!name.isEmpty()) w->setAccessibleName(name.remove(QLatin1Char('&')));
    }
}
} // namespace

void TFormMain::formularHinzufuegen(QWidget* formular)
{
    if (!formular) return;
    // Naming runs on every call, even for a form already in the stack, so inputs added since the
    // last call are named too.
    eingabenBenennen(formular);
    for (const auto& f : formulare_)
        if (f == formular) return;
    // A new form is reparented into the form area, placed in the shared cell (0,0) and kept hidden
    // until formularZeigen().
    formular->setParent(flaeche_);
    flaeche_->raster->addWidget(formular, 0, 0);
    formular->setVisible(false);
    formulare_.append(formular);
}

// Hides every other form, adds the given one if it is new, shows it and widens the right half if
// needed; null hides all forms.
void TFormMain::formularZeigen(QWidget* formular)
{
    for (const auto& f : formulare_)
        if (f && f != formular) f->setVisible(false);
    if (formular) {
        formularHinzufuegen(formular);
        formular->setVisible(true);
        platzFuer(formular);
    }
}

// A form wider than the user's right half gets the room it needs while it is
// shown, as far as the tree keeps a third of the room; a narrower one brings the
// user's width back. The stored width stays the user's: only a drag of the
// splitter changes it.
void TFormMain::platzFuer(QWidget* formular)
{
    const int gesamt = Splitter1->width() - Splitter1->handleWidth();
    if (gesamt <= 0) return;
    const int eigen = rechtsGewuenscht_;
    // Room for the vertical scroll bar too: a form taller than the half would
    // otherwise scroll sideways as well.
    const int noetig = formular->minimumSizeHint().width() + 4 + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Example with 900 px total and a user width of 300: a form needing 500 gets 500, one needing
    // 700 is capped at 600, and one needing 200 brings back 300.
    const int ziel = qMax(eigen, qMin(noetig, gesamt * 2 / 3));
    if (ziel == breiteRechts()) return;
    setzeBreiteRechts(ziel);
    // setzeBreiteRechts() overwrites the wish with the widened value, so the user's width is put
    // back.
    rechtsGewuenscht_ = eigen;
}

bool TFormMain::offenesFormularSpeichern()
{
    auto* form = qobject_cast<wk::formular::FormBasis*>(sichtbaresFormular());
    // With no visible form, or one that is not a FormBasis, commands may go ahead; otherwise the
    // form's ausstehendeSpeichern() decides.
    return !form || form->ausstehendeSpeichern();
}

QWidget* TFormMain::sichtbaresFormular() const
{
    for (const auto& f : formulare_)
        if (f && f->isVisibleTo(const_cast<TFormMain*>(this))) return f;
    return nullptr;
}

void TFormMain::pcdFormulareVerbergen()
{
    // The message is kept first because pcdLetzteMeldungBehalten() does nothing once the pane is
    // hidden; afterwards the online display is cleared and the registered steps run in
    // registration order.
    pcdLetzteMeldungBehalten();
    for (const auto& f : formulare_)
        if (f) f->setVisible(false);
    onlineAnzeige_.clear();
    statusNeuZeichnen();
    for (const auto& schritt : beimVerbergen_) schritt();
}

void TFormMain::beimFormulareVerbergen(std::function<void()> schritt) { beimVerbergen_.push_back(std::move(schritt)); }

int TFormMain::breiteRechts() const { return Panel1->width(); }

void TFormMain::setzeBreiteRechts(int breite)
{
    // The wish is stored even when the splitter has no width yet; showEvent() applies it once the
    // window is first shown.
    rechtsGewuenscht_ = breite;
    const int gesamt = Splitter1->width() - Splitter1->handleWidth();
    if (gesamt <= 0) return;
    // The width is held between the minimum and 50 px less than the total, e.g. with 900 px total
    // a request for 1000 gives 850.
    breite = qBound(Panel1->minimumWidth(), breite, qMax(Panel1->minimumWidth(), gesamt - 50));
    Splitter1->setSizes({gesamt - breite, breite});
    statusAnordnen();
}

// --- message pane

void TFormMain::meldungZeigen(bool fokus)
{
    formularZeigen(BoxRichEdit);
    if (fokus) RichEdit1->setFocus();
}

bool TFormMain::meldungSichtbar() const { return BoxRichEdit->isVisibleTo(const_cast<TFormMain*>(this)); }

void TFormMain::meldungLeeren()
{
    RichEdit1->clear();
    meldungAnzahl_ = 0;
}

void TFormMain::meldungZeile(const QString& zeile)
{
    // Plain text always: a line from outside must not turn into markup.
    QTextCursor c(RichEdit1->document());
    c.movePosition(QTextCursor::End);
    // The first line goes into the empty document's one block.
    if (meldungAnzahl_ > 0 || !RichEdit1->document()->isEmpty()) c.insertBlock();
    c.insertText(zeile);
    ++meldungAnzahl_;
    // Scrolls to the end so the newest line is in view.
    RichEdit1->verticalScrollBar()->setValue(RichEdit1->verticalScrollBar()->maximum());
}

QString TFormMain::meldungText() const { return RichEdit1->toPlainText(); }

QStringList TFormMain::meldungZeilen() const
{
    QStringList l;
    for (QTextBlock b = RichEdit1->document()->begin(); b.isValid(); b = b.next()) l << b.text();
    // A new document still has one empty block; with no line written, an empty list is returned
    // instead of one empty string.
    if (meldungAnzahl_ == 0 && RichEdit1->document()->isEmpty()) return {};
    return l;
}

void TFormMain::pcdLetzteMeldungBehalten()
{
    if (!meldungSichtbar()) return;
    const QStringList zeilen = letzteMeldungZeilen(meldungText(), QDateTime::currentDateTime());
    if (zeilen.isEmpty()) return;
    // The temporary folder is created first so the write has a place to go.
    QDir().mkpath(tmpOrdner());
    letzteMeldungSchreiben(tmpOrdner(), zeilen);   // a failure is ignored
}

void TFormMain::pcdLetzteMeldungAnzeigen()
{
    if (!QFileInfo::exists(tmpOrdner() + QLatin1String(LetzteMeldungDateiname))) {
        wk::dialoge().info(QStringLiteral("Keine Meldung verfügbar."));
        return;
    }
    // Hiding the forms first keeps a message that is currently shown before the stored one
    // replaces it in the pane.
    pcdFormulareVerbergen();
    meldungZeigen();
    meldungLeeren();
    for (const QString& z : letzteMeldungLesen(tmpOrdner()).split(QLatin1Char('\n'))) meldungZeile(z);
}

// --- status bar

void TFormMain::statusText(int panel, const QString& text)
{
    // Panel numbers outside 0 to 2 are ignored.
    if (panel < 0 || panel > 2) return;
    StatusBar1->panel[panel]->text = text;
    StatusBar1->panel[panel]->update();
}

QString TFormMain::statusText(int panel) const
{
    return (panel < 0 || panel > 2) ? QString() : StatusBar1->panel[panel]->text;
}

void TFormMain::statusLeeren()
{
    for (int i = 0; i < 3; ++i) statusText(i, QString());
}

void TFormMain::setzePanel2Zeichner(std::function<void(QPainter&, const QRect&)> zeichner)
{
    StatusBar1->panel[2]->zeichner = std::move(zeichner);
    StatusBar1->panel[2]->update();
}

void TFormMain::statusNeuZeichnen()
{
    for (auto* p : StatusBar1->panel) p->update();
}

int TFormMain::statusPanelBreite(int panel) const { return StatusBar1->panel[panel]->width(); }
int TFormMain::statusPanelLinks(int panel) const { return StatusBar1->panel[panel]->x(); }

void TFormMain::statusAnordnen()
{
    // Panel 2 starts where the right half starts; the bar stands 10 inside it.
    const int breite = StatusBar1->width();
    const int rechts = Panel1->width();
    const int h = StatusBar1->height();
    // Example: bar 1000 px wide and right half 400 px give links = 600. Panel 0 covers 0 to 48,
    // panel 1 covers 48 to 600 and panel 2 covers 600 to 1000, with the progress bar at 610. A
    // right half wider than 952 pins links at 48 and gives panel 1 zero width.
    const int links = qMax(48, breite - rechts);
    StatusBar1->panel[0]->setGeometry(0, 0, 48, h);
    StatusBar1->panel[1]->setGeometry(48, 0, links - 48, h);
    StatusBar1->panel[2]->setGeometry(links, 0, qMax(0, breite - links), h);
    PanelProgressBar->move(links + 10, 3);
    PanelProgressBar->raise();
}

void TFormMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    statusAnordnen();
}

bool TFormMain::eventFilter(QObject* o, QEvent* e)
{
    if ((o == Panel1 || o == StatusBar1) && e->type() == QEvent::Resize) statusAnordnen();
    return QMainWindow::eventFilter(o, e);
}

void TFormMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (ersteAnzeige_) {
        ersteAnzeige_ = false;
        // Before the first show the splitter has no width and setzeBreiteRechts() returns early,
        // so the wanted width is applied here.
        setzeBreiteRechts(rechtsGewuenscht_);
    }
}

void TFormMain::splitterBewegt()
{
    statusAnordnen();
    // A drag is the only thing that makes the current width the user's own.
    rechtsGewuenscht_ = breiteRechts();
    // Part of the remembered layout: per display mode and per view.
    // Whole pixels, as the tree reads them back.
    const int breite = breiteRechts();
    (modus_ == Anzeigemodus::HTML ? wk::einstellung::SplitterHTML : wk::einstellung::SplitterFormular).setzen(breite);
    wk::einstellung::SplitterAnsicht.setzen(breite, QString::number(ansicht_));
}

// --- colours

void TFormMain::farbenAnwenden()
{
    // The colour setting is read as a number in the BGR form that faerben() takes.
    const int grund = int(wk::einstellung::Grundfarbe.lesen());
    faerben(centralWidget(), grund);
    faerben(Panel1, grund);
    for (const auto& schritt : beimFarben_) schritt();
}

void TFormMain::beimFarbenAnwenden(std::function<void()> schritt) { beimFarben_.push_back(std::move(schritt)); }

void TFormMain::steuerPanelRotFaerben() { faerben(SteuerPanel, bgrAusFarbe(QColor(220, 40, 40))); }

// --- user picture

void TFormMain::avatarZeigen(const QPixmap& bild)
{
    if (bild.isNull()) {
        avatarVerbergen();
        return;
    }
    // Scaled to fit the label size times the pixel ratio while keeping the aspect ratio, e.g. at
    // most 80×120 for a 40×60 label at ratio 2.
    Avatar->setPixmap(bild.scaled(Avatar->size() * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Avatar->setVisible(true);
}

void TFormMain::avatarVerbergen()
{
    Avatar->clear();
    Avatar->setVisible(false);
}

// --- main menu

QAction* TFormMain::aktion(const QString& name) const { return aktionen_.value(name); }
QMenu* TFormMain::menue(const QString& name) const { return menues_.value(name); }

QAction* TFormMain::verbinden(const QString& name, std::function<void()> befehl)
{
    QAction* a = aktion(name);
    // An unknown name connects nothing and returns null.
    if (!a) return nullptr;
    connect(a, &QAction::triggered, this, [this, befehl = std::move(befehl)] {
        // Every trigger first asks the visible form to save what it has pending; the command runs
        // only if that succeeds.
        if (offenesFormularSpeichern()) befehl();
    });
    a->setEnabled(true);
    // eintragFreigeben() enables only actions carrying this mark.
    a->setProperty("wkVerbunden", true);
    return a;
}

void TFormMain::eintragFreigeben(const QString& name, bool an)
{
    // Names are looked up among actions first, then among menus.
    if (QAction* a = aktion(name)) {
        // Only an entry whose command exists can be offered.
        a->setEnabled(an && a->property("wkVerbunden").toBool());
    } else if (QMenu* m = menue(name)) {
        m->menuAction()->setEnabled(an);
    }
}

void TFormMain::eintragZeigen(const QString& name, bool an)
{
    if (QAction* a = aktion(name)) a->setVisible(an);
    else if (QMenu* m = menue(name)) m->menuAction()->setVisible(an);
}

void TFormMain::markierteEintraegeZuruecksetzen()
{
    auto pruefen = [](QAction* a) {
        // Mark 1 disables the entry and mark 2 hides it; entries with any other mark are left
        // alone.
        const int marke = a->property("wkMarke").toInt();
        if (marke == 1) a->setEnabled(false);
        if (marke == 2) a->setVisible(false);
    };
    for (QAction* a : std::as_const(aktionen_)) pruefen(a);
    for (QMenu* m : std::as_const(menues_)) pruefen(m->menuAction());
}

void TFormMain::hauptmenueSperren(bool gesperrt)
{
    gesperrt_ = gesperrt;
    for (QAction* a : menuBar()->actions())
        if (a->property("wkMarke").toInt() != 10) a->setEnabled(!gesperrt);
    for (QToolButton* b : {ButtonAnsicht10, ButtonAnsicht20, ButtonAnsicht30, ButtonAnsicht50, ButtonAnsicht60})
        b->setEnabled(!gesperrt);
    // The page or a found record would hide the new record's form and leave the lock on.
    for (QWidget* w : std::initializer_list<QWidget*>{ButtonHTML, ButtonFormular, Schnellsuche, ButtonSchnellsuche})
        w->setEnabled(!gesperrt);
    statusNeuZeichnen();   // the lock symbol
}

void TFormMain::debugModusAnzeigen(bool an)
{
    aktion(menue::DebugModeAus)->setVisible(an);
    menue(menue::MenueScripteGenerieren)->menuAction()->setVisible(an);
}

} // namespace wk::app
