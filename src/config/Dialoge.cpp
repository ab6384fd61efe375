/*
 * Routes every message and question to one Dialoge instance: the one set by setzeDialoge() or the
 * newest SkriptDialoge, else a built-in one that writes to the log. SkriptDialoge records each
 * call as an entry, in order, and takes answers from its queue front to back, so a test queues its
 * answers before the code under test asks.
 */
#include "config/Dialoge.h"

#include <QDebug>

namespace wk {

namespace {
// Without a window system nobody can answer: texts go to the log, questions get "Nein".
class ProtokollDialoge : public Dialoge {
public:
    // The title is not logged; only the text is.
    void info(const QString& text, const QString&) override { qInfo().noquote() << "Info:" << text; }
    void warnung(const QString& text, const QString&) override { qWarning().noquote() << "Warnung:" << text; }
    void fehler(const QString& text, const QString&) override { qWarning().noquote() << "Fehler:" << text; }
    bool frageJaNein(const QString& text, const QString&) override
    {
        qWarning().noquote() << "Frage ohne Antwort:" << text;
        // false stands for "Nein".
        return false;
    }
    Antwort frageJaNeinAbbrechen(const QString& text, const QString&) override
    {
        qWarning().noquote() << "Frage ohne Antwort:" << text;
        // The three-way question is answered with cancel, not "Nein".
        return Antwort::Abbrechen;
    }
    // An empty path means the user cancelled, so callers take their cancel path.
    QString dateiOeffnen(const QString&, const QString&, const QString&) override { return {}; }
    QString dateiSpeichern(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString ordnerWaehlen(const QString&, const QString&) override { return {}; }
    QString eingabe(const QString&, const QString&, const QString&, bool* ok) override
    {
        // ok may be null; when given it reports a cancelled input.
        if (ok) *ok = false;
        return {};
    }
};

// The fallback used whenever no other instance is set.
ProtokollDialoge g_protokoll;
Dialoge* g_aktiv = nullptr;
} // namespace

Dialoge& dialoge() { return g_aktiv ? *g_aktiv : g_protokoll; }
void setzeDialoge(Dialoge* d) { g_aktiv = d; }

SkriptDialoge::SkriptDialoge() : vorher_(g_aktiv) { g_aktiv = this; }
// The previous instance returns only if this one is still in force; when script dialogs are nested
// and destroyed in reverse order, each step restores the one before it.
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
    // An empty queue gives an invalid QVariant, which each question turns into its "Nein" or
    // cancel answer.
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
    // A queued int is read as an Antwort, so only the value of Antwort::Ja answers yes; a bool is
    // taken as it is, and an empty queue gives false.
    if (v.typeId() == QMetaType::Int) return Antwort(v.toInt()) == Antwort::Ja;
    return v.toBool();
}
Antwort SkriptDialoge::frageJaNeinAbbrechen(const QString& text, const QString& titel)
{
    eintraege.append({"frage", text, titel});
    QVariant v = naechsteAntwort();
    // Empty queue: cancel. A bool true gives Ja, false gives Nein; an int is cast, e.g. the int of
    // Antwort::Abbrechen cancels.
    if (!v.isValid()) return Antwort::Abbrechen;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? Antwort::Ja : Antwort::Nein;
    return Antwort(v.toInt());
}
QString SkriptDialoge::dateiOeffnen(const QString& titel, const QString&, const QString&)
{ eintraege.append({"datei", titel, titel}); return naechsteAntwort().toString(); }
QString SkriptDialoge::dateiSpeichern(const QString& titel, const QString&, const QString& filter, QString* gewaehlterFilter)
{
    eintraege.append({"datei", titel, titel});
    // With no filterWahl the first entry of the list is reported, e.g. "Text (*.txt);;Alle (*)"
    // gives "Text (*.txt)".
    if (gewaehlterFilter) *gewaehlterFilter = filterWahl.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : filterWahl;
    return naechsteAntwort().toString();
}
QString SkriptDialoge::ordnerWaehlen(const QString& titel, const QString&)
{ eintraege.append({"ordner", titel, titel}); return naechsteAntwort().toString(); }
QString SkriptDialoge::eingabe(const QString& titel, const QString& frage, const QString&, bool* ok)
{
    eintraege.append({"eingabe", frage, titel});
    QVariant v = naechsteAntwort();
    // ok is true whenever an answer was queued, even an empty string; only an empty queue counts
    // as cancelled.
    if (ok) *ok = v.isValid();
    return v.toString();
}

} // namespace wk
