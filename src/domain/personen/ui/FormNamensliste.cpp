/*
 * Shows the persons' names in a tool window and starts drags that carry one person's key to drop
 * targets elsewhere. fuellen reloads the entries from fctNamensliste and mirrors them row for row
 * into the list widget, so the index that fctNamenSuchen returns selects the same row. A mouse
 * filter on the list's viewport turns a left-button move beyond the drag distance into a drag with
 * MimePerson data, framed by ziehenBeginnt and ziehenEndet. Place and size are read from the
 * settings at the first opening and written back at every close.
 */
#include "domain/personen/ui/FormNamensliste.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/Fb.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDrag>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace wk::personen {

namespace {
// This name is the settings key for the stored window place and size.
const QString FensterName = QStringLiteral("Form_Namensliste");
// The item data role that holds the person's key; ausgewaehltePerson reads the same role.
constexpr int RollePerson = Qt::UserRole;
} // namespace

// Returns 0 for no data or a missing format. QByteArray::toInt also yields 0 when the bytes are
// not a number.
int personAusMime(const QMimeData* m)
{
    if (!m || !m->hasFormat(QString::fromLatin1(MimePerson))) return 0;
    return m->data(QString::fromLatin1(MimePerson)).toInt();
}

TForm_Namensliste::TForm_Namensliste(QWidget* eltern) : QWidget(eltern, Qt::Tool)
{
    setObjectName(QStringLiteral("Form_Namensliste"));
    setWindowTitle(QStringLiteral("Namensliste"));
    auto* l = new QVBoxLayout(this);
    // One above the other, so the window fits over a narrow tree.
    auto* sortieren = new QVBoxLayout;
    BtnHaeufigkeit = new QPushButton(QStringLiteral("nach der Häufigkeit sortieren"), this);
    BtnHaeufigkeit->setObjectName(QStringLiteral("BtnHaeufigkeit"));
    BtnAlphabetisch = new QPushButton(QStringLiteral("alphabetisch sortieren"), this);
    BtnAlphabetisch->setObjectName(QStringLiteral("BtnAlphabetisch"));
    sortieren->addWidget(BtnHaeufigkeit);
    sortieren->addWidget(BtnAlphabetisch);
    l->addLayout(sortieren);
    auto* suche = new QHBoxLayout;
    suche->addWidget(new QLabel(QStringLiteral("Suchen"), this));
    EdtSuchen = new QLineEdit(this);
    EdtSuchen->setObjectName(QStringLiteral("EdtSuchen"));
    EdtSuchen->setAccessibleName(QStringLiteral("Suchen"));
    suche->addWidget(EdtSuchen, 1);
    l->addLayout(suche);
    ChkSeilpartner = new QCheckBox(QStringLiteral("nur Seilpartner"), this);
    ChkSeilpartner->setObjectName(QStringLiteral("ChkSeilpartner"));
    ChkSeilpartner->setChecked(true);
    l->addWidget(ChkSeilpartner);
    Liste = new QListWidget(this);
    Liste->setObjectName(QStringLiteral("Liste"));
    Liste->setAccessibleName(QStringLiteral("Namen"));
    Liste->setToolTip(QStringLiteral("Namen mit der Maus in die Seilschaft der Begehung ziehen"));
    // Mouse presses and moves arrive at the viewport, not at the list widget itself, so the filter
    // is installed there.
    Liste->viewport()->installEventFilter(this);
    l->addWidget(Liste, 1);
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    BtnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
    BtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
    BtnSchliessen->setAutoDefault(false);
    unten->addWidget(BtnSchliessen);
    l->addLayout(unten);
    resize(300, 460);

    connect(BtnSchliessen, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // The shortcut fires while focus is in any child, such as the search field.
    esc->setContext(Qt::WidgetWithChildrenShortcut);

    connect(BtnHaeufigkeit, &QPushButton::clicked, this, [this] { fuellen(false); });
    connect(BtnAlphabetisch, &QPushButton::clicked, this, [this] { fuellen(true); });
    // Toggling reloads the list and keeps the current sort order.
    connect(ChkSeilpartner, &QCheckBox::toggled, this, [this] { fuellen(alphabetisch_); });
    // textEdited reacts only to typing, not to text set by code.
    connect(EdtSuchen, &QLineEdit::textEdited, this, &TForm_Namensliste::suchen);
}

void TForm_Namensliste::oeffnen(bool alphabetisch)
{
    fuellen(alphabetisch);
    positionLaden();
    show();
    raise();
    activateWindow();
}

void TForm_Namensliste::fuellen(bool alphabetisch)
{
    alphabetisch_ = alphabetisch;
    // The selection is remembered by person key, because the rows may change order. It is restored
    // if that key is still in the new list.
    const int vorher = ausgewaehltePerson();
    Liste->clear();
    try {
        eintraege_ = fctNamensliste(ChkSeilpartner->isChecked(), alphabetisch);
    } catch (const wk::db::DbFehler& e) {
        // After a failure the entries are emptied, so the search cannot point at rows that no
        // longer exist.
        eintraege_.clear();
        wk::dialoge().fehler(e.meldung());
    }
    // One item per entry in the same order; suchen relies on index i in eintraege_ being row i.
    for (const Namenseintrag& n : eintraege_) {
        auto* item = new QListWidgetItem(n.name, Liste);
        item->setData(RollePerson, n.id);
        if (n.id == vorher) Liste->setCurrentItem(item);
    }
}

int TForm_Namensliste::ausgewaehltePerson() const
{
    const QListWidgetItem* i = Liste->currentItem();
    return i ? i->data(RollePerson).toInt() : 0;
}

void TForm_Namensliste::suchen(const QString& text)
{
    const int i = fctNamenSuchen(eintraege_, text.trimmed(), alphabetisch_);
    // The bounds check also covers -1 (no match) and an entry list that differs from the rows.
    if (i >= 0 && i < Liste->count()) {
        Liste->setCurrentRow(i);
        Liste->scrollToItem(Liste->item(i));
    }
}

bool TForm_Namensliste::eventFilter(QObject* o, QEvent* e)
{
    if (o == Liste->viewport()) {
        // The press position is kept to measure the drag distance.
        if (e->type() == QEvent::MouseButtonPress) druck_ = static_cast<QMouseEvent*>(e)->position().toPoint();
        // Example: with a drag distance of 10, a press at (5,5) and a move to (12,9) give 7+4=11 ≥
        // 10, which starts a drag. Returning true keeps the move from the list.
        if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)
            && (static_cast<QMouseEvent*>(e)->position().toPoint() - druck_).manhattanLength() >= QApplication::startDragDistance()) {
            ziehen();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TForm_Namensliste::ziehen()
{
    const int person = ausgewaehltePerson();
    // Nothing is dragged without a selected row or with a key ≤ 0.
    if (person <= 0) return;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(MimePerson), QByteArray::number(person));
    // The name also travels as plain text for targets that read only text.
    mime->setText(Liste->currentItem()->text());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    Q_EMIT ziehenBeginnt();
    // exec blocks until drop or cancel, so ziehenEndet comes after the drop has been handled.
    drag->exec(Qt::CopyAction);
    Q_EMIT ziehenEndet();
}

void TForm_Namensliste::positionLaden()
{
    // The place is loaded only once per window object; later openings keep where the user moved
    // it.
    if (positioniert_) return;
    positioniert_ = true;
    namespace e = wk::einstellung;
    // Without a stored top or left, the first placement beside the main window applies.
    if (e::FensterOben.leer(FensterName) || e::FensterLinks.leer(FensterName)) {
        ersteLage();
        return;
    }
    // Width and height are at least 200. For example, a stored width of 150 becomes 200.
    QRect r(int(e::FensterLinks.lesen(FensterName)), int(e::FensterOben.lesen(FensterName)),
            int(qMax<qint64>(200, e::FensterBreite.lesen(FensterName))), int(qMax<qint64>(200, e::FensterHoehe.lesen(FensterName))));
    // A stored edge beyond the screen's work area goes back to 10.
    const QRect flaeche = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    if (flaeche.isValid()) {
        // Only the top-left corner is checked. For example, left 3000 with a work area ending at
        // 1919 moves the window to x = 10.
        if (r.left() > flaeche.right() || r.left() < flaeche.left()) r.moveLeft(10);
        if (r.top() > flaeche.bottom() || r.top() < flaeche.top()) r.moveTop(10);
    }
    resize(r.size());
    move(r.topLeft());
}

// Without a stored place the window goes beside the main window, so it covers
// neither its view buttons nor the form that takes the dropped names.
void TForm_Namensliste::ersteLage()
{
    // Without a parent window or a screen the window keeps its default place.
    const QWidget* haupt = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* schirm = haupt ? haupt->screen() : QGuiApplication::primaryScreen();
    if (!haupt || !schirm) return;
    const QRect flaeche = schirm->availableGeometry();
    const QRect h = haupt->frameGeometry();
    const int breite = width();
    // The window's top follows the main window, clamped so its bottom stays in the work area.
    // Example: area 0–1039, height 460 and main top 800 give an upper limit of 579, so oben = 579.
    // qMax keeps that limit at or below the area's top when the window is taller than the area.
    const int oben = qBound(flaeche.top(), h.top(), qMax(flaeche.top(), flaeche.bottom() - height()));
    // The right side is tried first, then the left. Otherwise the window moves to the alternative
    // area, shrunk to fit in it.
    if (h.right() + breite < flaeche.right()) {
        move(h.right() + 1, oben);
    } else if (h.left() - breite >= flaeche.left()) {
        move(h.left() - breite, oben);
    } else if (ausweichflaeche_) {
        const QRect r = ausweichflaeche_();
        // An invalid area leaves the window where it is.
        if (!r.isValid()) return;
        resize(qMin(width(), r.width()), qMin(height(), r.height()));
        move(r.topLeft());
    }
}

void TForm_Namensliste::closeEvent(QCloseEvent* e)
{
    namespace ein = wk::einstellung;
    // The values are written at every close, whether by the button, Escape or the frame, but read
    // back only at this object's first opening.
    ein::FensterOben.setzen(pos().y(), FensterName);
    ein::FensterLinks.setzen(pos().x(), FensterName);
    ein::FensterBreite.setzen(width(), FensterName);
    ein::FensterHoehe.setzen(height(), FensterName);
    QWidget::closeEvent(e);
}

} // namespace wk::personen
