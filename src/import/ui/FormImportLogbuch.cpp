/*
 * Builds the window that imports logbook exports from other sites, on top of the shared import
 * window, and runs its two stages. Öffnen goes through the base file dialog to dateiLaden. There
 * the importer reads the file and at once runs a preview; its summary goes into LabelVorschau, and
 * Importieren is enabled only when the preview found ascents. importStarten then runs the real
 * import with the two options and emits importiert with the ascent count after a finished run. The
 * importer is built from the base class's anzeige callbacks, so its protocol lines, progress and
 * cancel checks reach this window's widgets.
 */
#include "import/ui/FormImportLogbuch.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::import {

TForm_ImportLogbuch::TForm_ImportLogbuch(QWidget* eltern) : ImportFenster(QStringLiteral("bei unbekannten Teilnehmern nachfragen"), eltern)
{
    setObjectName(QStringLiteral("TForm_ImportLogbuch"));
    setWindowTitle(QStringLiteral("Logbuch anderer Seiten importieren"));
    resize(820, 560);

    LabelDatei = benannt(new QLabel, "LabelDatei", QStringLiteral("Datei und Format"));
    LabelVorschau = benannt(new QLabel, "LabelVorschau", QStringLiteral("Vorschau"));
    LabelVorschau->setWordWrap(true);
    LabelVorschau->setFrameShape(QFrame::StyledPanel);
    // Room for the four lines of the preview, whatever the protocol below wants.
    LabelVorschau->setMinimumHeight(LabelVorschau->fontMetrics().lineSpacing() * 4 + 2 * LabelVorschau->frameWidth() + 6);
    // A Minimum vertical policy keeps the preview from being squeezed below that height, while the
    // protocol, added with stretch 1, takes any extra height.
    LabelVorschau->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    LabelVorschau->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ButtonOeffnen->setToolTip(QStringLiteral("Logbuch-Export von theCrag, 8a.nu, Mountain Project oder UKClimbing öffnen und prüfen"));
    ButtonImportieren->setToolTip(QStringLiteral("Die Vorschau wirklich in die Datenbank übernehmen"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(LabelDatei);
    l->addWidget(LabelVorschau);
    l->addWidget(Fortschritt);
    l->addLayout(optionenZeile());
    l->addWidget(Protokoll, 1);
    l->addLayout(knopfZeile());

    connect(ButtonOeffnen, &QPushButton::clicked, this, [this] {
        oeffnen(QStringLiteral("Logbuch öffnen"), QStringLiteral("Logbücher (*.csv *.xlsx);;Alle Dateien (*)"));
    });
    // Built here, after the base constructor has created the protocol, progress bar and buttons
    // that the anzeige callbacks write to.
    import_ = fremd::TImportLogbuch(anzeige());
    // Starts in the same state as when reopened from the menu, with only Öffnen and Beenden
    // enabled.
    zuruecksetzen();
}

void TForm_ImportLogbuch::zuruecksetzen()
{
    Protokoll->clear();
    LabelDatei->setText(QStringLiteral("Noch keine Datei geöffnet."));
    LabelVorschau->clear();
    Fortschritt->setValue(0);
    // Drops the rejected entries the special-format part kept from an earlier run in this window.
    import_.sonderformate().abgelehnteVergessen();
    // The order is Öffnen, Importieren, Abbruch, Beenden, so Importieren stays off until a file
    // gives a usable preview.
    knoepfe(true, false, false, true);
}

void TForm_ImportLogbuch::dateiLaden(const QString& datei)
{
    // Stays false unless the preview ran to its end and found at least one ascent; after the work
    // it decides whether Importieren is enabled.
    bool moeglich = false;
    // Runs as cancellable, so only Abbruch is enabled while the file is read and previewed; an
    // exception goes to the protocol and leaves moeglich false.
    arbeiten(true, [&] {
        Protokoll->clear();
        LabelVorschau->clear();
        const auto l = import_.laden(datei);
        LabelDatei->setText(l.format == fremd::Logbuchformat::Unbekannt
                                ? QStringLiteral("%1: kein bekanntes Logbuch").arg(QFileInfo(datei).fileName())
                                : QStringLiteral("%1: Logbuch von %2, %3 Zeilen")
                                      .arg(QFileInfo(datei).fileName(), fremd::formatName(l.format))
                                      .arg(l.zeilen));
        // No rows were taken over from the file, for example with an unknown format, so the file
        // label is the only result and no preview runs.
        if (l.uebertragen <= 0) return;
        const auto e = import_.vorschau();
        // A cancelled or failed preview leaves Importieren off, because moeglich is never set.
        if (e.abgebrochen || e.fehlgeschlagen) {
            LabelVorschau->setText(QStringLiteral("Die Vorschau wurde nicht beendet; es wurde nichts gespeichert."));
            return;
        }
        LabelVorschau->setText(QStringLiteral("Vorschau, noch nichts gespeichert:\n") + fremd::TImportLogbuch::vorschauText(e)
                               + (e.begehungen > 0 ? QStringLiteral("\n\"Importieren\" übernimmt das in die Datenbank.")
                                                   : QStringLiteral("\nEs gibt nichts zu importieren.")));
        moeglich = e.begehungen > 0;
    });
    // arbeiten does not touch the bar, so it is reset here after both the preview and an early
    // return.
    Fortschritt->setValue(0);
    knoepfe(true, moeglich, false, true);
}

void TForm_ImportLogbuch::importStarten()
{
    // Events are processed inside the cancel check, so a call can arrive while work is still
    // running; such a call returns at once.
    if (laeuft()) return;
    // The options are read once, at the start, and the importer keeps them for the whole run.
    import_.nachfragen = CheckNachfragen->isChecked();
    import_.kurzesProtokoll = CheckKurz->isChecked();
    TImportSonderformate::Ergebnis e;
    // When the import throws, arbeiten returns false; marking the result as failed sends it into
    // the branch for an unfinished import.
    if (!arbeiten(true, [&] { e = import_.importieren(); })) e.fehlgeschlagen = true;
    Fortschritt->setValue(0);
    if (e.abgebrochen || e.fehlgeschlagen) {
        LabelVorschau->setText(QStringLiteral("Der Import wurde nicht beendet; es wurde nichts gespeichert."));
        // After a cancelled or failed run Importieren stays enabled, so the same previewed file
        // can be tried again without opening it anew.
        knoepfe(true, true, false, true);
        return;
    }
    LabelVorschau->setText(QStringLiteral("Importiert:\n") + fremd::TImportLogbuch::vorschauText(e));
    // After a finished import Importieren is off, so importing the same file again requires
    // opening it again.
    knoepfe(true, false, false, true);
    if (e.begehungen > 0) Q_EMIT importiert(e.begehungen);
}

} // namespace wk::import
