/*
 * Builds the widgets the file-import windows share, together with the running state that guards
 * them. Subclasses place the widgets with optionenZeile and knopfZeile and connect Öffnen to
 * oeffnen, which ends in their dateiLaden; Importieren calls their importStarten. Work goes
 * through arbeiten, which sets laeuft_, clears abbruch_ and leaves at most Abbruch enabled. The
 * importer polls abbruch_ through the anzeige callbacks, which also process events so that an
 * Abbruch click can arrive. While laeuft_ is set, Beenden, closing the window and Escape all do
 * nothing.
 */
#include "import/ui/ImportFenster.h"

#include "config/Dialoge.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace wk::import {

ImportFenster::ImportFenster(const QString& nachfragenText, QWidget* eltern) : QDialog(eltern)
{
    Fortschritt = benannt(new QProgressBar, "ProgressBar", QStringLiteral("Fortschritt"));
    Fortschritt->setTextVisible(false);

    // The caption comes from the subclass, but the accessible name is fixed, so lookups by name
    // work in either window.
    CheckNachfragen = benannt(new QCheckBox(nachfragenText), "CheckNachfragen", QStringLiteral("bei unbekannten Teilnehmern nachfragen"));
    CheckKurz = benannt(new QCheckBox(QStringLiteral("kurzes Protokoll anzeigen")), "CheckKurz", QStringLiteral("kurzes Protokoll anzeigen"));
    // The short protocol is on by default.
    CheckKurz->setChecked(true);
    CheckKurz->setToolTip(QStringLiteral("Nur Fehler und wichtige Hinweise anstelle des Protokolls aller gespeicherten Daten anzeigen"));
    optionen_ = new QHBoxLayout;
    optionen_->addWidget(CheckNachfragen);
    optionen_->addWidget(CheckKurz);
    optionen_->addStretch();

    Protokoll = benannt(new QPlainTextEdit, "MemoProtokoll", QStringLiteral("Protokoll"));
    Protokoll->setReadOnly(true);
    // Protocol lines are long SQL and record texts; without wrapping, each stays on one line and
    // the box scrolls sideways.
    Protokoll->setLineWrapMode(QPlainTextEdit::NoWrap);

    ButtonOeffnen = benannt(new QPushButton(QStringLiteral("Öffnen")), "ButtonOeffnen", QStringLiteral("Öffnen"));
    ButtonImportieren = benannt(new QPushButton(QStringLiteral("Importieren")), "ButtonImportieren", QStringLiteral("Importieren"));
    ButtonAbbruch = benannt(new QPushButton(QStringLiteral("Abbruch")), "ButtonAbbruch", QStringLiteral("Abbruch"));
    ButtonBeenden = benannt(new QPushButton(QStringLiteral("Beenden")), "ButtonBeenden", QStringLiteral("Beenden"));
    // No button becomes the default for Return, so Return cannot start an import or close the
    // window.
    for (QPushButton* b : {ButtonOeffnen, ButtonImportieren, ButtonAbbruch, ButtonBeenden}) b->setAutoDefault(false);

    connect(ButtonImportieren, &QPushButton::clicked, this, [this] { importStarten(); });
    // Only sets the flag; the running work sees it the next time it calls the abbruch callback
    // from anzeige.
    connect(ButtonAbbruch, &QPushButton::clicked, this, [this] { abbruch_ = true; });
    connect(ButtonBeenden, &QPushButton::clicked, this, [this] {
        // Ignored while work runs, so the window cannot be accepted in the middle of an import.
        if (!laeuft_) accept();
    });
}

QHBoxLayout* ImportFenster::knopfZeile(QPushButton* links)
{
    auto* knoepfe = new QHBoxLayout;
    // The optional button goes left of the stretch, and the four shared buttons go right of it.
    if (links) knoepfe->addWidget(links);
    knoepfe->addStretch();
    for (QPushButton* b : {ButtonOeffnen, ButtonImportieren, ButtonAbbruch, ButtonBeenden}) knoepfe->addWidget(b);
    return knoepfe;
}

ImportAnzeige ImportFenster::anzeige()
{
    ImportAnzeige a;
    a.protokoll = [this](const QString& t) { Protokoll->appendPlainText(t); };
    // At 0 a Qt progress bar with minimum 0 shows its busy indicator; clamping to 1 shows an empty
    // bar for an empty file.
    a.maximum = [this](int n) { Fortschritt->setMaximum(qMax(n, 1)); };
    // Clamped so that a position past the maximum reported earlier shows a full bar.
    a.position = [this](int n) { Fortschritt->setValue(qMin(n, Fortschritt->maximum())); };
    a.abbruch = [this] {
        // The work runs in the GUI thread, so processing events here is what lets the Abbruch
        // click and repaints through.
        QCoreApplication::processEvents();
        return abbruch_;
    };
    return a;
}

void ImportFenster::knoepfe(bool oeffnen, bool importieren, bool abbruch, bool beenden)
{
    ButtonOeffnen->setEnabled(oeffnen);
    ButtonImportieren->setEnabled(importieren);
    ButtonAbbruch->setEnabled(abbruch);
    ButtonBeenden->setEnabled(beenden);
}

void ImportFenster::oeffnen(const QString& titel, const QString& filter)
{
    const QString datei = wk::dialoge().dateiOeffnen(titel, QDir::homePath(), filter);
    // A cancelled file dialog gives an empty name, and nothing is loaded.
    if (datei.isEmpty()) return;
    dateiLaden(datei);
}

bool ImportFenster::arbeiten(bool abbrechbar, const std::function<void()>& arbeit)
{
    laeuft_ = true;
    abbruch_ = false;
    // Open, Importieren and Beenden are off for the whole work; Abbruch is on only when the caller
    // allows cancelling.
    knoepfe(false, false, abbrechbar, false);
    bool ok = true;
    try {
        arbeit();
    } catch (const std::exception& f) {
        ok = false;
        Protokoll->appendPlainText(QStringLiteral("[Fehler] ") + QString::fromLocal8Bit(f.what()));
    }
    // The buttons are not restored here; each caller enables them to suit its result.
    laeuft_ = false;
    return ok;
}

void ImportFenster::closeEvent(QCloseEvent* e)
{
    // While the work runs the window stays; "Abbruch" stops it.
    if (laeuft_) {
        // Ignoring the event keeps the window open while work runs.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void ImportFenster::reject()
{
    // Escape goes through reject, so it is ignored while work runs, just like closing the window.
    if (!laeuft_) QDialog::reject();
}

} // namespace wk::import
