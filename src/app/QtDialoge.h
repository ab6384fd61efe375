#pragma once
// The message boxes and file dialogs of the running program.
#include "config/Dialoge.h"

class QWidget;

namespace wk::app {

class QtDialoge : public wk::Dialoge {
public:
    void info(const QString& text, const QString& titel = {}) override;
    void warnung(const QString& text, const QString& titel = {}) override;
    void fehler(const QString& text, const QString& titel = {}) override;
    bool frageJaNein(const QString& text, const QString& titel = {}) override;
    wk::Antwort frageJaNeinAbbrechen(const QString& text, const QString& titel = {}) override;
    QString dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter) override;
    QString dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter,
                           QString* gewaehlterFilter = nullptr) override;
    QString ordnerWaehlen(const QString& titel, const QString& ordner) override;
    QString eingabe(const QString& titel, const QString& frage, const QString& vorgabe, bool* ok) override;
    void signalton() override;
};

// Parent window of the boxes (the main window once it exists).
void setzeDialogElternfenster(QWidget* w);

} // namespace wk::app
