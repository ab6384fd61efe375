#include "config/Dialoge.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>

namespace wk {

namespace {
QtDialoge g_qt;
Dialoge* g_aktiv = nullptr;
QPointer<QWidget> g_eltern;

QString titelOder(const QString& titel)
{
    return titel.isEmpty() ? QStringLiteral("Wandkladde VI") : titel;
}
} // namespace

Dialoge& dialoge() { return g_aktiv ? *g_aktiv : g_qt; }
void setzeDialoge(Dialoge* d) { g_aktiv = d; }
void setzeDialogElternfenster(QWidget* w) { g_eltern = w; }

// Texts may carry "\r" as line break, as the messages are written that way.
static QString zeilen(QString t) { return t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

void QtDialoge::info(const QString& text, const QString& titel)
{ QMessageBox::information(g_eltern, titelOder(titel), zeilen(text)); }
void QtDialoge::warnung(const QString& text, const QString& titel)
{ QMessageBox::warning(g_eltern, titelOder(titel), zeilen(text)); }
void QtDialoge::fehler(const QString& text, const QString& titel)
{ QMessageBox::critical(g_eltern, titelOder(titel), zeilen(text)); }

bool QtDialoge::frageJaNein(const QString& text, const QString& titel)
{
    QMessageBox box(QMessageBox::Question, titelOder(titel), zeilen(text), QMessageBox::Yes | QMessageBox::No, g_eltern);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    return box.exec() == QMessageBox::Yes;
}

Antwort QtDialoge::frageJaNeinAbbrechen(const QString& text, const QString& titel)
{
    QMessageBox box(QMessageBox::Question, titelOder(titel), zeilen(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, g_eltern);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    switch (box.exec()) {
    case QMessageBox::Yes: return Antwort::Ja;
    case QMessageBox::No: return Antwort::Nein;
    default: return Antwort::Abbrechen;
    }
}

QString QtDialoge::dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter)
{ return QFileDialog::getOpenFileName(g_eltern, titel, ordner, filter); }
QString QtDialoge::dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter)
{ return QFileDialog::getSaveFileName(g_eltern, titel, vorschlag, filter); }
QString QtDialoge::ordnerWaehlen(const QString& titel, const QString& ordner)
{ return QFileDialog::getExistingDirectory(g_eltern, titel, ordner); }
QString QtDialoge::eingabe(const QString& titel, const QString& frage, const QString& vorgabe, bool* ok)
{ return QInputDialog::getText(g_eltern, titel, frage, QLineEdit::Normal, vorgabe, ok); }

SkriptDialoge::SkriptDialoge() : vorher_(g_aktiv) { g_aktiv = this; }
SkriptDialoge::~SkriptDialoge() { if (g_aktiv == this) g_aktiv = vorher_; }

QStringList SkriptDialoge::texte() const
{
    QStringList l;
    for (const auto& e : eintraege) l << e.text;
    return l;
}
QString SkriptDialoge::letzterText() const { return eintraege.isEmpty() ? QString() : eintraege.last().text; }
bool SkriptDialoge::enthaelt(const QString& teil) const
{
    for (const auto& e : eintraege)
        if (e.text.contains(teil)) return true;
    return false;
}

QVariant SkriptDialoge::naechsteAntwort()
{
    if (antworten.empty()) return {};
    QVariant v = antworten.front();
    antworten.pop_front();
    return v;
}

void SkriptDialoge::info(const QString& text, const QString& titel) { eintraege.append({"info", text, titel}); }
void SkriptDialoge::warnung(const QString& text, const QString& titel) { eintraege.append({"warnung", text, titel}); }
void SkriptDialoge::fehler(const QString& text, const QString& titel) { eintraege.append({"fehler", text, titel}); }
bool SkriptDialoge::frageJaNein(const QString& text, const QString& titel)
{
    eintraege.append({"frage", text, titel});
    QVariant v = naechsteAntwort();
    if (v.typeId() == QMetaType::Int) return Antwort(v.toInt()) == Antwort::Ja;
    return v.toBool();
}
Antwort SkriptDialoge::frageJaNeinAbbrechen(const QString& text, const QString& titel)
{
    eintraege.append({"frage", text, titel});
    QVariant v = naechsteAntwort();
    if (!v.isValid()) return Antwort::Abbrechen;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? Antwort::Ja : Antwort::Nein;
    return Antwort(v.toInt());
}
QString SkriptDialoge::dateiOeffnen(const QString& titel, const QString&, const QString&)
{ eintraege.append({"datei", titel, titel}); return naechsteAntwort().toString(); }
QString SkriptDialoge::dateiSpeichern(const QString& titel, const QString&, const QString&)
{ eintraege.append({"datei", titel, titel}); return naechsteAntwort().toString(); }
QString SkriptDialoge::ordnerWaehlen(const QString& titel, const QString&)
{ eintraege.append({"ordner", titel, titel}); return naechsteAntwort().toString(); }
QString SkriptDialoge::eingabe(const QString& titel, const QString& frage, const QString&, bool* ok)
{
    eintraege.append({"eingabe", frage, titel});
    QVariant v = naechsteAntwort();
    if (ok) *ok = v.isValid();
    return v.toString();
}

} // namespace wk
