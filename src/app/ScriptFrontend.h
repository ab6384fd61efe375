#pragma once
// TScriptFrontend ("ScriptFrontend"): statements and DDL scripts typed or
// loaded by the user. Everything runs in one unit of work on the program's
// transaction; each statement's result or error is listed, and nothing is
// kept until the user presses "Commit" ("Rollback", or leaving without
// committing, takes it all back). A loaded script is only shown; it runs
// when the user presses "Ausführen".
#include <QDialog>
#include "db/Rueckgaengig.h"
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QSplitter;

namespace wk::db {
class Arbeitsschritt;
}

namespace wk::app {

class TScriptFrontend : public QDialog {
    Q_OBJECT
public:
    explicit TScriptFrontend(QWidget* eltern = nullptr);
    ~TScriptFrontend() override;

    // "SQL Statement" > "Ausführen": the statements of Input, cut at ";".
    void statementsAusfuehren();
    // "Script" > "Ausführen": Input as a script (SET TERM, comments).
    void scriptAusfuehren();
    void commit();
    void rollback();
    // "Laden": a file into Input (nothing runs).
    void laden();
    // Statements run and not yet committed or rolled back.
    bool offen() const { return schritt_ != nullptr; }

    QPlainTextEdit* Input = nullptr;
    QPlainTextEdit* Output = nullptr;
    QSplitter* Splitter = nullptr;
    QPushButton *ButtonAusfuehren = nullptr, *ButtonCommit = nullptr, *ButtonRollback = nullptr,
                *ButtonLaden = nullptr, *ButtonScriptAusfuehren = nullptr, *ButtonBeenden = nullptr;

protected:
    void reject() override;

private:
    void laufen(const QStringList& stuecke);
    void zeile(const QString& text);
    void knoepfe();
    bool schliessenErlaubt();

    std::unique_ptr<wk::db::OhneRueckgaengig> ohne_;   // made before the step, ends after it
    std::unique_ptr<wk::db::Arbeitsschritt> schritt_;
};

} // namespace wk::app
