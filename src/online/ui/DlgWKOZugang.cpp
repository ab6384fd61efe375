/*
 * Builds the borderless login dialog for the online account: name, masked password and a "save
 * password" tick inside a boxed frame, with OK and Cancel buttons. Since there is no title bar, an
 * event filter on the frame and the group box lets the user drag the window with the left mouse
 * button. fragen runs the dialog modally and returns the entered data only when the user confirms
 * with OK.
 */
#include "online/ui/DlgWKOZugang.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::online {

TDLG_WKOZugang::TDLG_WKOZugang(QWidget* eltern) : QDialog(eltern, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("DLG_WKOZugang"));
    setWindowTitle(QStringLiteral("WKO Zugang"));
    setAccessibleName(QStringLiteral("WKO Zugang"));
    auto* rahmen = new QFrame(this);
    rahmen->setObjectName(QStringLiteral("PanelWKOZugang"));
    rahmen->setFrameShape(QFrame::Box);
    auto* titel = new QLabel(QStringLiteral("WK Online Anmeldung"), rahmen);
    QFont f = titel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    titel->setFont(f);
    auto* hinweis = new QLabel(QStringLiteral("Für diese Funktion braucht das Programm eine Verbindung zum Internet."), rahmen);
    hinweis->setWordWrap(true);
    auto* gruppe = new QGroupBox(QStringLiteral("Nutzerdaten des web-Dienstes WK online"), rahmen);
    gruppe->setObjectName(QStringLiteral("GroupNutzerdaten"));
    gruppe->setAccessibleName(gruppe->title());
    EditName = new QLineEdit(gruppe);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setAccessibleName(QStringLiteral("Nutzername"));
    // The name is limited to 80 characters.
    EditName->setMaxLength(80);
    EditPasswort = new QLineEdit(gruppe);
    EditPasswort->setObjectName(QStringLiteral("EditPasswort"));
    EditPasswort->setAccessibleName(QStringLiteral("Passwort"));
    EditPasswort->setEchoMode(QLineEdit::Password);
    CheckSpeichern = new QCheckBox(QStringLiteral("... Passwort speichern"), gruppe);
    CheckSpeichern->setObjectName(QStringLiteral("CheckSpeichern"));
    CheckSpeichern->setAccessibleName(CheckSpeichern->text());
    // Saving the password is ticked by default.
    CheckSpeichern->setChecked(true);
    auto* form = new QFormLayout(gruppe);
    form->addRow(QStringLiteral("Nutzername"), EditName);
    form->addRow(QStringLiteral("Passwort"), EditPasswort);
    form->addRow(QString(), CheckSpeichern);
    ButtonOK = new QPushButton(QStringLiteral("OK"), rahmen);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setAccessibleName(QStringLiteral("OK"));
    ButtonOK->setDefault(true);
    ButtonAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), rahmen);
    ButtonAbbrechen->setObjectName(QStringLiteral("ButtonAbbrechen"));
    ButtonAbbrechen->setAccessibleName(QStringLiteral("Abbrechen"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(ButtonOK);
    knoepfe->addWidget(ButtonAbbrechen);
    auto* innen = new QVBoxLayout(rahmen);
    innen->addWidget(titel);
    innen->addWidget(hinweis);
    innen->addWidget(gruppe);
    innen->addLayout(knoepfe);
    auto* aussen = new QVBoxLayout(this);
    aussen->setContentsMargins(0, 0, 0, 0);
    aussen->addWidget(rahmen);
    setMinimumWidth(400);
    // Only the frame and the group box are filtered. Presses on the line edits, the tick and the
    // buttons reach those widgets directly, so a drag starts only from the panel's empty areas.
    rahmen->installEventFilter(this);
    gruppe->installEventFilter(this);
}

bool TDLG_WKOZugang::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton) {
            ziehen_ = true;
            // griff_ is the pointer's offset from the window's top-left corner. For example, a
            // window at (100,100) pressed at (130,115) gives (30,15); moving the pointer to
            // (200,200) then puts the window at (170,185).
            griff_ = m->globalPosition().toPoint() - frameGeometry().topLeft();
            // The press is consumed so that it starts a drag and nothing else.
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (ziehen_) {
            move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - griff_);
            return true;
        }
        break;
    // A release ends the drag but is still passed on to the base class.
    case QEvent::MouseButtonRelease: ziehen_ = false; break;
    default: break;
    }
    return QDialog::eventFilter(o, e);
}

std::optional<Zugangsdaten> TDLG_WKOZugang::fragen(QWidget* eltern)
{
    TDLG_WKOZugang d(eltern);
    d.adjustSize();
    // Cancel, Escape or closing the dialog all give nullopt.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    Zugangsdaten z;
    // The name is trimmed, but the password is kept exactly as typed.
    z.name = d.EditName->text().trimmed();
    z.passwort = d.EditPasswort->text();
    z.passwortSpeichern = d.CheckSpeichern->isChecked();
    return z;
}

} // namespace wk::online
