/*
 * Implements the program's `Dialoge` interface with Qt's standard message, file and input dialogs.
 * Each dialog is parented to `g_eltern`, which is set through `setzeDialogElternfenster`. An empty
 * title becomes the program name, and `\r` or `\r\n` in a text become `\n` before it is shown. The
 * yes/no boxes get German button labels, and the Abbrechen answer also covers every other way of
 * closing the box.
 */
#include "app/QtDialoge.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace wk::app {

namespace {
// `QPointer` turns null if the parent window is deleted, and the boxes then open without a parent
// instead of with a stale pointer.
QPointer<QWidget> g_eltern;

// Only an empty title is replaced. Any non-empty title is shown as given.
QString titelOder(const QString& titel) { return titel.isEmpty() ? QStringLiteral("Wandkladde VI") : titel; }

// Texts may carry "\r" as line break, as the messages are written that way.
QString zeilen(QString t) { return t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')); }
} // namespace

// Replaces any earlier parent. Passing null makes later boxes open without a parent.
void setzeDialogElternfenster(QWidget* w) { g_eltern = w; }

void QtDialoge::info(const QString& text, const QString& titel)
{ QMessageBox::information(g_eltern, titelOder(titel), zeilen(text)); }
void QtDialoge::warnung(const QString& text, const QString& titel)
{ QMessageBox::warning(g_eltern, titelOder(titel), zeilen(text)); }
void QtDialoge::fehler(const QString& text, const QString& titel)
{ QMessageBox::critical(g_eltern, titelOder(titel), zeilen(text)); }

bool QtDialoge::frageJaNein(const QString& text, const QString& titel)
{
    // Standard Yes/No buttons are used so that `exec` returns the standard codes, and only their
    // labels are changed below.
    QMessageBox box(QMessageBox::Question, titelOder(titel), zeilen(text), QMessageBox::Yes | QMessageBox::No, g_eltern);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    return box.exec() == QMessageBox::Yes;
}

wk::Antwort QtDialoge::frageJaNeinAbbrechen(const QString& text, const QString& titel)
{
    QMessageBox box(QMessageBox::Question, titelOder(titel), zeilen(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, g_eltern);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // Yes and No map directly. Cancel, and any other result of `exec`, counts as Abbrechen.
    switch (box.exec()) {
    case QMessageBox::Yes: return wk::Antwort::Ja;
    case QMessageBox::No: return wk::Antwort::Nein;
    default: return wk::Antwort::Abbrechen;
    }
}

// Qt returns an empty string when the user cancels, so callers test with `isEmpty`.
QString QtDialoge::dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter)
{ return QFileDialog::getOpenFileName(g_eltern, titel, ordner, filter); }
// `gewaehlterFilter` may be null. When given, it receives the filter the user picked.
QString QtDialoge::dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter, QString* gewaehlterFilter)
{ return QFileDialog::getSaveFileName(g_eltern, titel, vorschlag, filter, gewaehlterFilter); }
QString QtDialoge::ordnerWaehlen(const QString& titel, const QString& ordner)
{ return QFileDialog::getExistingDirectory(g_eltern, titel, ordner); }
// `ok`, when given, reports whether the user confirmed. On cancel the returned text is not the
// input.
QString QtDialoge::eingabe(const QString& titel, const QString& frage, const QString& vorgabe, bool* ok)
{ return QInputDialog::getText(g_eltern, titel, frage, QLineEdit::Normal, vorgabe, ok); }
void QtDialoge::signalton() { QApplication::beep(); }

} // namespace wk::app
