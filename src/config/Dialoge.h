#pragma once
// Everything the program tells the user or asks him goes through this interface,
// so tests can read the texts and answer the questions.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>

namespace wk {

enum class Antwort { Ja, Nein, Abbrechen };

class Dialoge {
public:
    virtual ~Dialoge() = default;
    virtual void info(const QString& text, const QString& titel = {}) = 0;
    virtual void warnung(const QString& text, const QString& titel = {}) = 0;
    virtual void fehler(const QString& text, const QString& titel = {}) = 0;
    virtual bool frageJaNein(const QString& text, const QString& titel = {}) = 0;
    virtual Antwort frageJaNeinAbbrechen(const QString& text, const QString& titel = {}) = 0;
    // Empty result: cancelled.
    virtual QString dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter) = 0;
    // gewaehlterFilter (when given) gets the filter the user chose, one entry of `filter`.
    virtual QString dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter,
                                   QString* gewaehlterFilter = nullptr) = 0;
    virtual QString ordnerWaehlen(const QString& titel, const QString& ordner) = 0;
    // Text input; ok false when cancelled.
    virtual QString eingabe(const QString& titel, const QString& frage, const QString& vorgabe, bool* ok) = 0;
    // The warning tone before a question that deletes.
    virtual void signalton() {}
};

// The instance in force: the message boxes once the program installed them,
// a test's script, else one that logs texts and answers "Nein".
Dialoge& dialoge();
// Sets the instance in force (nullptr: back to the logging one). Not owned.
void setzeDialoge(Dialoge* d);

// Records every text and answers from a queue; with an empty queue a question
// is answered "Nein"/cancelled. Installs itself while it lives.
class SkriptDialoge : public Dialoge {
public:
    struct Eintrag {
        QString art;   // "info", "warnung", "fehler", "frage", "datei", "ordner", "eingabe"
        QString text;
        QString titel;
    };
    SkriptDialoge();
    ~SkriptDialoge() override;

    std::deque<QVariant> antworten;   // bool, Antwort (as int) or QString
    // The filter "chosen" in the next save dialogs; empty: the first of the list, as the dialog opens.
    QString filterWahl;
    QList<Eintrag> eintraege;

    QStringList texte() const;          // every text shown or asked, in order
    QString letzterText() const;
    bool enthaelt(const QString& teil) const;
    void leeren() { eintraege.clear(); }

    void info(const QString& text, const QString& titel = {}) override;
    void warnung(const QString& text, const QString& titel = {}) override;
    void fehler(const QString& text, const QString& titel = {}) override;
    bool frageJaNein(const QString& text, const QString& titel = {}) override;
    Antwort frageJaNeinAbbrechen(const QString& text, const QString& titel = {}) override;
    QString dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter) override;
    QString dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter,
                           QString* gewaehlterFilter = nullptr) override;
    QString ordnerWaehlen(const QString& titel, const QString& ordner) override;
    QString eingabe(const QString& titel, const QString& frage, const QString& vorgabe, bool* ok) override;

private:
    QVariant naechsteAntwort();
    Dialoge* vorher_ = nullptr;
};

} // namespace wk
