/*
 * Builds the window of the special-format import on the shared import window. Three counter labels
 * and the progress bar sit on top, and a help button sits left of the shared buttons. The importer
 * gets the base display callbacks plus three more that write the row count, the current row and
 * the estimated time into those labels. dateiLaden reads the file without a cancel button and
 * enables Importieren when rows were taken over. importStarten runs the import and emits
 * importiert only for a finished run with ascents.
 */
#include "import/ui/FormImportSonderformate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::import {

TForm_ImportSonderformate::TForm_ImportSonderformate(QWidget* eltern)
    : ImportFenster(QStringLiteral("bei unbekanntenTeilnehmern nachfragen"), eltern)
{
    setObjectName(QStringLiteral("TForm_ImportSonderformate"));
    setWindowTitle(QStringLiteral("Import"));
    resize(780, 560);

    auto* oben = new QVBoxLayout;
    LabelZeilen = benannt(new QLabel, "LabelZeilen", QStringLiteral("Zeilen"));
    LabelZeile = benannt(new QLabel, "LabelZeile", QStringLiteral("aktuelle Zeile"));
    LabelZeit = benannt(new QLabel, "LabelZeit", QStringLiteral("geschätzte Zeit"));
    auto* labels = new QHBoxLayout;
    // The stretch factors 1, 1 and 2 give the time label twice the width of each counter.
    labels->addWidget(LabelZeilen, 1);
    labels->addWidget(LabelZeile, 1);
    labels->addWidget(LabelZeit, 2);
    oben->addLayout(labels);
    oben->addWidget(Fortschritt);

    ButtonHilfe = benannt(new QPushButton(QStringLiteral("Hilfe zu diesem Thema")), "ButtonHilfe", QStringLiteral("Hilfe zu diesem Thema"));
    // Like the shared buttons, it never becomes the dialog's default button for Return.
    ButtonHilfe->setAutoDefault(false);

    auto* l = new QVBoxLayout(this);
    l->addLayout(oben);
    l->addLayout(optionenZeile());
    l->addWidget(Protokoll, 1);
    l->addLayout(knopfZeile(ButtonHilfe));

    connect(ButtonOeffnen, &QPushButton::clicked, this, [this] {
        oeffnen(QStringLiteral("Begehungsliste öffnen"), QStringLiteral("CSV Dateien (*.csv);;Textdateien (*.txt);;Alle Dateien (*)"));
    });
    connect(ButtonHilfe, &QPushButton::clicked, this, &TForm_ImportSonderformate::hilfeAngefordert);

    // A copy of the shared callbacks; the three additions below exist only in this window.
    ImportAnzeige a = anzeige();
    a.anzahl = [this](const QString& t) { LabelZeilen->setText(t); };
    a.zeile = [this](const QString& t) { LabelZeile->setText(t); };
    a.zeit = [this](const QString& t) { LabelZeit->setText(t); };
    import_ = TImportSonderformate(a);
    zuruecksetzen();
}

void TForm_ImportSonderformate::zuruecksetzen()
{
    Protokoll->clear();
    LabelZeilen->clear();
    LabelZeile->clear();
    LabelZeit->clear();
    Fortschritt->setValue(0);
    import_.abgelehnteVergessen();
    knoepfe(true, false, false, true);
}

void TForm_ImportSonderformate::dateiLaden(const QString& datei)
{
    TImportSonderformate::Laden e;
    // Not cancellable, so during loading even Abbruch stays off; an exception goes to the
    // protocol.
    arbeiten(false, [&] { e = import_.laden(datei); });
    knoepfe(true, e.uebertragen > 0, false, true);
}

void TForm_ImportSonderformate::importStarten()
{
    if (laeuft()) return;
    import_.nachfragen = CheckNachfragen->isChecked();
    import_.kurzesProtokoll = CheckKurz->isChecked();
    TImportSonderformate::Ergebnis e;
    arbeiten(true, [&] { e = import_.importieren(); });
    // Importieren is off after every run, finished or not; opening the file again is what enables
    // it.
    knoepfe(true, false, false, true);
    // The signal carries only ascents of a run that was neither cancelled nor failed.
    if (!e.abgebrochen && !e.fehlgeschlagen && e.begehungen > 0) Q_EMIT importiert(e.begehungen);
}

} // namespace wk::import
