/*
 * Edits one guidebook's grade of a route in a frameless modal dialog. bearbeiten binds the four
 * lists to that guidebook's columns of the route dataset, and each user choice in a list is
 * written at once through schreiben. After exec the display text is rebuilt from the dataset and
 * the binding is dropped. The field index passed to schreiben (0 af, 1 o.U., 2 RP, 3 jump) is a
 * position in the list from spalten, so both orders must match. The title label serves as the drag
 * handle through the event filter.
 */
#include "domain/grade/ui/DlgEinstufung.h"

#include "db/Datensatz.h"
#include "domain/grade/ui/GradBox.h"
#include "domain/grade/Grade.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk {

TDLG_Einstufung::TDLG_Einstufung(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DLG_Einstufung"));

    auto* rahmen = new QFrame(this);
    rahmen->setFrameShape(QFrame::Box);
    // The outer layout has no margins, so the boxed frame fills the whole frameless dialog.
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(rahmen);

    // Without a window frame the title panel is the handle to move the dialog.
    Titel = new QLabel(QStringLiteral("Einstufung"), rahmen);
    Titel->setObjectName(QStringLiteral("LabelTitel"));
    Titel->setAutoFillBackground(true);
    Titel->setBackgroundRole(QPalette::Highlight);
    Titel->setForegroundRole(QPalette::HighlightedText);
    Titel->setContentsMargins(6, 3, 6, 3);
    Titel->setCursor(Qt::SizeAllCursor);
    // The filter routes the label's mouse events to eventFilter for dragging.
    Titel->installEventFilter(this);

    BoxAF = new GradBox(rahmen);
    BoxAF->setObjectName(QStringLiteral("BoxAF"));
    BoxOU = new GradBox(rahmen);
    BoxOU->setObjectName(QStringLiteral("BoxOU"));
    BoxRP = new GradBox(rahmen);
    BoxRP->setObjectName(QStringLiteral("BoxRP"));
    BoxSP = new SprungBox(rahmen);
    BoxSP->setObjectName(QStringLiteral("BoxSP"));

    auto* zeile = new QHBoxLayout;
    zeile->addWidget(BoxAF);
    zeile->addWidget(new QLabel(QStringLiteral("("), rahmen));
    zeile->addWidget(BoxOU);
    zeile->addWidget(new QLabel(QStringLiteral(")"), rahmen));
    zeile->addWidget(new QLabel(QStringLiteral("RP"), rahmen));
    zeile->addWidget(BoxRP);
    zeile->addWidget(new QLabel(QStringLiteral("Sprung"), rahmen));
    zeile->addWidget(BoxSP);

    BtnOK = new QPushButton(QStringLiteral("OK"), rahmen);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), rahmen);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(BtnOK);
    knoepfe->addWidget(BtnAbbrechen);

    auto* innen = new QVBoxLayout(rahmen);
    innen->setContentsMargins(0, 0, 0, 6);
    innen->addWidget(Titel);
    auto* inhalt = new QVBoxLayout;
    inhalt->setContentsMargins(8, 4, 8, 0);
    inhalt->addLayout(zeile);
    inhalt->addLayout(knoepfe);
    innen->addLayout(inhalt);

    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BoxAF, &GradBox::gradGewaehlt, this, [this](int n) { schreiben(0, n); });
    connect(BoxOU, &GradBox::gradGewaehlt, this, [this](int n) { schreiben(1, n); });
    connect(BoxRP, &GradBox::gradGewaehlt, this, [this](int n) { schreiben(2, n); });
    connect(BoxSP, &SprungBox::sprungGewaehlt, this, [this](int n) { schreiben(3, n); });
}

QStringList TDLG_Einstufung::spalten(Fuehrer f)
{
    // E.g. Kompakt gives GRDX_KKF, GRDXOU_KKF, GRDXRP_KKF, GRDSP_KKF; any other value gives the
    // _HAUPT columns.
    const QString s = f == Fuehrer::Kompakt ? QStringLiteral("_KKF") : QStringLiteral("_HAUPT");
    return {QStringLiteral("GRDX") + s, QStringLiteral("GRDXOU") + s, QStringLiteral("GRDXRP") + s,
            QStringLiteral("GRDSP") + s};
}

QString TDLG_Einstufung::titelText(Fuehrer f)
{
    return f == Fuehrer::Kompakt ? QStringLiteral("Einstufung im Kompaktführer")
                                 : QStringLiteral("Einstufung im Standardführer");
}

QString TDLG_Einstufung::anzeigeText(const db::Datensatz& wege, Fuehrer f)
{
    const QStringList s = spalten(f);
    // Passing "KKF" makes the RP grade numeric: af 7, o.U. 8, RP 9 and jump 1 give "1/VIIa (VIIb)
    // RP 7c" for the compact guidebook and "1/VIIa (VIIb) RP VIIc" otherwise.
    return GradFormatieren(int(wege.zahl(s[0])), int(wege.zahl(s[1])), int(wege.zahl(s[2])),
                           f == Fuehrer::Kompakt ? QStringLiteral("KKF") : QString(), int(wege.zahl(s[3])));
}

void TDLG_Einstufung::binden(db::Datensatz& wege, Fuehrer f)
{
    wege_ = &wege;
    spalten_ = spalten(f);
    Titel->setText(titelText(f));
    setWindowTitle(titelText(f));
    // setGrad and setSprung emit no signal, so loading the values does not write them back through
    // schreiben.
    BoxAF->setGrad(int(wege.zahl(spalten_[0])));
    BoxOU->setGrad(int(wege.zahl(spalten_[1])));
    BoxRP->setGrad(int(wege.zahl(spalten_[2])));
    BoxSP->setSprung(int(wege.zahl(spalten_[3])));
}

QString TDLG_Einstufung::bearbeiten(db::Datensatz& wege, Fuehrer f)
{
    binden(wege, f);
    exec();
    // Read after exec, the text shows whatever the lists wrote, whether the dialog was accepted or
    // cancelled; clearing wege_ makes later signals write nothing.
    const QString text = anzeigeText(wege, f);
    wege_ = nullptr;
    return text;
}

void TDLG_Einstufung::schreiben(int feld, int wert)
{
    // Choices made with no bound dataset are dropped, and so is a field index beyond the column
    // list.
    if (!wege_ || feld >= spalten_.size())
        return;
    // No grade is stored as NULL.
    wege_->setzeWert(spalten_[feld], wert > 0 ? QVariant(wert) : QVariant());
}

bool TDLG_Einstufung::eventFilter(QObject* o, QEvent* e)
{
    if (o == Titel) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton) {
                ziehen_ = true;
                // Keeps the cursor's offset from the dialog's top-left corner: pressing at (130,
                // 110) on a dialog at (100, 100) stores (30, 10), and a move to (200, 150) puts
                // the dialog at (170, 140), so the grabbed point stays under the cursor.
                ziehStart_ = m->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (ziehen_) {
                move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - ziehStart_);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The release is not consumed; it only ends dragging.
            ziehen_ = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace wk
