/*
 * Dialog where the user types or loads SQL and runs it against the program's database connection.
 * Both run buttons split Input into pieces, by `;` or as a script, and pass them to `laufen`.
 * `laufen` opens one `Arbeitsschritt`, with undo switched off, on the first run, and later runs
 * join it until `commit` or `rollback` clears both. `knoepfe` enables Commit and Rollback only
 * while that step is open. Closing by Beenden, Escape or the window frame goes through `reject`,
 * which asks what to do with an open step.
 */
#include "app/ScriptFrontend.h"
#include "db/Rueckgaengig.h"

#include "config/Dialoge.h"
#include "db/Stapelmeldung.h"
#include "db/DM1.h"
#include "db/Wartung.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace wk::app {

namespace w = wk::db::wartung;

namespace {
// `autoDefault` is off, so no button becomes the dialog's default and Enter does not press one.
QPushButton* knopf(const char* name, const QString& text, const QString& barrierefrei)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(barrierefrei);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TScriptFrontend::TScriptFrontend(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("ScriptFrontend"));
    setWindowTitle(QStringLiteral("ScriptFrontend"));
    setAccessibleName(QStringLiteral("ScriptFrontend"));
    Input = new QPlainTextEdit;
    Input->setObjectName(QStringLiteral("Input"));
    Input->setAccessibleName(QStringLiteral("Statements oder Script"));
    Input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Output = new QPlainTextEdit;
    Output->setObjectName(QStringLiteral("Output"));
    Output->setAccessibleName(QStringLiteral("Ergebnisse"));
    Output->setReadOnly(true);
    Output->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = Output->palette();
    // Gives the read-only result pane a background different from the editable Input.
    p.setColor(QPalette::Base, QColor(0xf4, 0xf4, 0xe8));
    Output->setPalette(p);
    Splitter = new QSplitter(Qt::Vertical);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(Input);
    Splitter->addWidget(Output);

    ButtonAusfuehren = knopf("ButtonAusfuehren", QStringLiteral("Ausführen"), QStringLiteral("Statements ausführen"));
    ButtonCommit = knopf("ButtonCommit", QStringLiteral("Commit"), QStringLiteral("Commit"));
    ButtonRollback = knopf("ButtonRollback", QStringLiteral("Rollback"), QStringLiteral("Rollback"));
    ButtonLaden = knopf("ButtonLaden", QStringLiteral("Laden"), QStringLiteral("Script laden"));
    ButtonScriptAusfuehren = knopf("ButtonScriptAusfuehren", QStringLiteral("Ausführen"), QStringLiteral("Script ausführen"));
    ButtonBeenden = knopf("ButtonBeenden", QStringLiteral("Beenden"), QStringLiteral("Beenden"));

    auto* statement = new QGroupBox(QStringLiteral("SQL Statement"));
    statement->setObjectName(QStringLiteral("GroupStatement"));
    statement->setAccessibleName(QStringLiteral("SQL Statement"));
    auto* sl = new QHBoxLayout(statement);
    sl->addWidget(ButtonAusfuehren);
    sl->addWidget(ButtonCommit);
    sl->addWidget(ButtonRollback);
    auto* script = new QGroupBox(QStringLiteral("Script"));
    script->setObjectName(QStringLiteral("GroupScript"));
    script->setAccessibleName(QStringLiteral("Script"));
    auto* scl = new QHBoxLayout(script);
    scl->addWidget(ButtonLaden);
    scl->addWidget(ButtonScriptAusfuehren);
    auto* unten = new QHBoxLayout;
    unten->addWidget(statement);
    unten->addWidget(script);
    unten->addStretch();
    unten->addWidget(ButtonBeenden);
    auto* l = new QVBoxLayout(this);
    // A stretch of 1 gives the splitter all extra height, and the button row keeps its size.
    l->addWidget(Splitter, 1);
    l->addLayout(unten);

    connect(ButtonAusfuehren, &QPushButton::clicked, this, &TScriptFrontend::statementsAusfuehren);
    connect(ButtonCommit, &QPushButton::clicked, this, &TScriptFrontend::commit);
    connect(ButtonRollback, &QPushButton::clicked, this, &TScriptFrontend::rollback);
    connect(ButtonLaden, &QPushButton::clicked, this, &TScriptFrontend::laden);
    connect(ButtonScriptAusfuehren, &QPushButton::clicked, this, &TScriptFrontend::scriptAusfuehren);
    // For a `QDialog`, `close` goes through `reject`, so Beenden also passes the open-step
    // question in `schliessenErlaubt`.
    connect(ButtonBeenden, &QPushButton::clicked, this, &TScriptFrontend::close);
    resize(760, 560);
    // No step is open yet, so Commit and Rollback start disabled.
    knoepfe();
}

TScriptFrontend::~TScriptFrontend()
{
    // Whatever was not committed goes.
    schritt_.reset();
    // The undo-off guard is released only after the step, so it spans the step's whole life.
    ohne_.reset();
}

void TScriptFrontend::zeile(const QString& text) { Output->appendPlainText(text); }

void TScriptFrontend::knoepfe()
{
    ButtonCommit->setEnabled(offen());
    ButtonRollback->setEnabled(offen());
}

// Input is cleared after splitting, while script mode leaves the script in place. Only script mode
// refuses blank input.
void TScriptFrontend::statementsAusfuehren()
{
    Output->clear();
    const QStringList stuecke = w::anweisungenZerlegen(Input->toPlainText());
    Input->clear();
    laufen(stuecke);
}

void TScriptFrontend::scriptAusfuehren()
{
    if (Input->toPlainText().trimmed().isEmpty()) {
        wk::dialoge().info(QStringLiteral("Keine Befehle auszuführen!"));
        return;
    }
    Output->clear();
    laufen(w::skriptAnweisungen(Input->toPlainText()));
}

// Both run modes end here, and the open step carries over from one call to the next.
void TScriptFrontend::laufen(const QStringList& stuecke)
{
    auto& dm = wk::db::dm1();
    // Without a connection nothing is opened and nothing runs.
    if (!dm.verbunden()) {
        wk::dialoge().fehler(QStringLiteral("Es besteht keine Verbindung zur Datenbank."));
        return;
    }
    try {
        // Only the first run since the last commit or rollback opens the guard and the step. Later
        // runs add to the same step.
        if (!schritt_) {
            // What the program itself left open is kept first, so "Rollback" only takes back the window's work.
            dm.commitRetaining();
            // Typed statements may change the structure too: not undone, and the steps before are gone.
            ohne_ = std::make_unique<wk::db::OhneRueckgaengig>(QStringLiteral("Skript"));
            schritt_ = std::make_unique<wk::db::Arbeitsschritt>(dm, wk::db::Arbeitsschritt::Art::Stapel);
        }
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
        return;
    }
    // Pieces are numbered by position, counting skipped empty ones. Example: for pieces "a", ";",
    // "b", the middle one is skipped and "b" is shown as [3].
    for (int i = 0; i < stuecke.size(); ++i) {
        const QString stueck = stuecke[i].trimmed();
        QString rein = stueck;
        while (rein.endsWith(QLatin1Char(';'))) rein.chop(1);
        // A piece of only semicolons or blanks is skipped and not sent to the database.
        if (rein.trimmed().isEmpty()) continue;
        const QString n = QString::number(i + 1);
        zeile(QStringLiteral("[") + n + QStringLiteral("] ") + stueck);
        // The trimmed piece runs with its trailing semicolons. The stripped copy only decides
        // whether it is empty.
        const w::Ergebnis r = w::anweisungAusfuehren(stueck);
        if (r.ok && r.abfrage) {
            zeile(QStringLiteral("Zeile [") + n + QStringLiteral("] Abgefragte Datensätze: ") + QString::number(r.zeilen));
            if (!r.werte.isEmpty()) {
                zeile(r.spalten.join(QLatin1Char('\t')));
                for (const QStringList& z : r.werte) zeile(z.join(QLatin1Char('\t')));
                // More rows were counted than values returned, so "..." marks the listing as cut
                // short.
                if (r.zeilen > r.werte.size()) zeile(QStringLiteral("..."));
            }
        } else if (r.ok) {
            zeile(QStringLiteral("Zeile [") + n + QStringLiteral("] Betroffene Datensätze: ") + QString::number(r.zeilen));
        } else {
            zeile(QStringLiteral("Zeile [") + n + QStringLiteral("] Fehler beim Ausführen des Statements."));
            zeile(r.fehler);
            // Yes stops at this piece. No goes on with the next, and earlier results stay in the
            // open step either way.
            if (wk::dialoge().frageJaNein(QStringLiteral("Möchtest du die Ausführung des Scripts abbrechen?"))) {
                zeile(QStringLiteral("Transaktion noch geöffnet!"));
                break;
            }
        }
        // Printed after every piece that ran. An abort skips it because it breaks out first,
        // having printed the same line.
        zeile(QStringLiteral("Transaktion noch geöffnet!"));
    }
    knoepfe();
}

void TScriptFrontend::commit()
{
    // Without an open step there is nothing to commit.
    if (!schritt_) return;
    try {
        // The step and its guard are cleared only after `abschliessen` returns, so a throw reaches
        // the catch with both still set.
        schritt_->abschliessen(true);
        schritt_.reset();
        ohne_.reset();
        zeile(QStringLiteral("Commit initiiert!"));
        // Anything may have changed: every view reads afresh.
        wk::db::Aenderungen::instanz().melden(wk::db::allesGeaendert());
    } catch (const wk::db::DbFehler& e) {
        // A failed commit (a deferred constraint, say) leaves nothing half-kept.
        schritt_.reset();
        // A failed commit also closes the step, so the buttons are disabled and the next run opens
        // a fresh one.
        ohne_.reset();
        zeile(QStringLiteral("Commit fehlgeschlagen: ") + e.meldung());
        wk::dialoge().fehler(e.meldung());
    }
    knoepfe();
}

void TScriptFrontend::rollback()
{
    // Without an open step there is nothing to roll back.
    if (!schritt_) return;
    try {
        schritt_->zuruecknehmen();
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    // The step is cleared even if taking it back threw, so the dialog never keeps a step that
    // failed to roll back.
    schritt_.reset();
    ohne_.reset();
    zeile(QStringLiteral("Rollback initiiert!"));
    knoepfe();
}

void TScriptFrontend::laden()
{
    const QString datei = wk::dialoge().dateiOeffnen(QStringLiteral("Script laden"), QString(),
                                                     QStringLiteral("SQL Scripte (*.sql *.SQL);;Alle Dateien (*)"));
    // Empty means the file dialog was cancelled.
    if (datei.isEmpty()) return;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        wk::dialoge().fehler(QStringLiteral("Die Datei konnte nicht gelesen werden:\r") + f.errorString());
        return;
    }
    const QByteArray roh = f.readAll();
    // The whole file is decoded as UTF-8 in one pass. If any byte sequence is invalid, the raw
    // bytes are read again as Latin-1 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(roh);
    if (utf8.hasError()) text = QString::fromLatin1(roh);
    Input->setPlainText(text);
    Output->clear();
    zeile(QStringLiteral("Script geladen: ") + datei);
    zeile(QStringLiteral("Prüfe es oben; es läuft erst mit \"Ausführen\"."));
}

// Returns whether the dialog may close. With no open step it may close without asking.
bool TScriptFrontend::schliessenErlaubt()
{
    if (!offen()) return true;
    switch (wk::dialoge().frageJaNeinAbbrechen(QStringLiteral("Die ausgeführten Statements sind noch nicht übernommen.\r"
                                                              "Sollen sie jetzt übernommen werden (Commit)?"))) {
    // `commit` clears the step on success and on a `DbFehler` alike, so the dialog may close after
    // either.
    case wk::Antwort::Ja: commit(); return !offen();
    case wk::Antwort::Nein: rollback(); return true;
    // Abbrechen, or closing the question box, keeps the dialog open with the step still pending.
    default: return false;
    }
}

// Escape and every close of the dialog arrive here, so closing is refused until
// `schliessenErlaubt` agrees.
void TScriptFrontend::reject()
{
    if (schliessenErlaubt()) QDialog::reject();
}

} // namespace wk::app
