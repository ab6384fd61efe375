#include "import/ui/FormImportLogbuch.h"

#include "config/Dialoge.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace wk::import {

namespace {
template <class W>
W* benannt(W* w, const char* name, const QString& zugang)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(zugang);
    return w;
}
} // namespace

TForm_ImportLogbuch::TForm_ImportLogbuch(QWidget* eltern) : QDialog(eltern)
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
    LabelVorschau->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    LabelVorschau->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Fortschritt = benannt(new QProgressBar, "ProgressBar", QStringLiteral("Fortschritt"));
    Fortschritt->setTextVisible(false);

    CheckNachfragen = benannt(new QCheckBox(QStringLiteral("bei unbekannten Teilnehmern nachfragen")), "CheckNachfragen",
                              QStringLiteral("bei unbekannten Teilnehmern nachfragen"));
    CheckKurz = benannt(new QCheckBox(QStringLiteral("kurzes Protokoll anzeigen")), "CheckKurz", QStringLiteral("kurzes Protokoll anzeigen"));
    CheckKurz->setChecked(true);
    CheckKurz->setToolTip(QStringLiteral("Nur Fehler und wichtige Hinweise anstelle des Protokolls aller gespeicherten Daten anzeigen"));
    auto* optionen = new QHBoxLayout;
    optionen->addWidget(CheckNachfragen);
    optionen->addWidget(CheckKurz);
    optionen->addStretch();

    Protokoll = benannt(new QPlainTextEdit, "MemoProtokoll", QStringLiteral("Protokoll"));
    Protokoll->setReadOnly(true);
    Protokoll->setLineWrapMode(QPlainTextEdit::NoWrap);

    ButtonOeffnen = benannt(new QPushButton(QStringLiteral("Öffnen")), "ButtonOeffnen", QStringLiteral("Öffnen"));
    ButtonImportieren = benannt(new QPushButton(QStringLiteral("Importieren")), "ButtonImportieren", QStringLiteral("Importieren"));
    ButtonAbbruch = benannt(new QPushButton(QStringLiteral("Abbruch")), "ButtonAbbruch", QStringLiteral("Abbruch"));
    ButtonBeenden = benannt(new QPushButton(QStringLiteral("Beenden")), "ButtonBeenden", QStringLiteral("Beenden"));
    ButtonOeffnen->setToolTip(QStringLiteral("Logbuch-Export von theCrag, 8a.nu, Mountain Project oder UKClimbing öffnen und prüfen"));
    ButtonImportieren->setToolTip(QStringLiteral("Die Vorschau wirklich in die Datenbank übernehmen"));
    for (QPushButton* b : {ButtonOeffnen, ButtonImportieren, ButtonAbbruch, ButtonBeenden}) b->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ButtonOeffnen);
    knoepfe->addWidget(ButtonImportieren);
    knoepfe->addWidget(ButtonAbbruch);
    knoepfe->addWidget(ButtonBeenden);

    auto* l = new QVBoxLayout(this);
    l->addWidget(LabelDatei);
    l->addWidget(LabelVorschau);
    l->addWidget(Fortschritt);
    l->addLayout(optionen);
    l->addWidget(Protokoll, 1);
    l->addLayout(knoepfe);

    connect(ButtonOeffnen, &QPushButton::clicked, this, &TForm_ImportLogbuch::oeffnen);
    connect(ButtonImportieren, &QPushButton::clicked, this, &TForm_ImportLogbuch::importStarten);
    connect(ButtonAbbruch, &QPushButton::clicked, this, [this] { abbruch_ = true; });
    connect(ButtonBeenden, &QPushButton::clicked, this, [this] {
        if (!laeuft_) accept();
    });

    ImportAnzeige a;
    a.protokoll = [this](const QString& t) { Protokoll->appendPlainText(t); };
    a.maximum = [this](int n) { Fortschritt->setMaximum(qMax(n, 1)); };
    a.position = [this](int n) { Fortschritt->setValue(qMin(n, Fortschritt->maximum())); };
    a.abbruch = [this] {
        QCoreApplication::processEvents();
        return abbruch_;
    };
    import_ = fremd::TImportLogbuch(a);
    zuruecksetzen();
}

void TForm_ImportLogbuch::zuruecksetzen()
{
    Protokoll->clear();
    LabelDatei->setText(QStringLiteral("Noch keine Datei geöffnet."));
    LabelVorschau->clear();
    Fortschritt->setValue(0);
    import_.sonderformate().abgelehnteVergessen();
    knoepfe(true, false, false, true);
}

void TForm_ImportLogbuch::knoepfe(bool oeffnen, bool importieren, bool abbruch, bool beenden)
{
    ButtonOeffnen->setEnabled(oeffnen);
    ButtonImportieren->setEnabled(importieren);
    ButtonAbbruch->setEnabled(abbruch);
    ButtonBeenden->setEnabled(beenden);
}

void TForm_ImportLogbuch::oeffnen()
{
    const QString datei = wk::dialoge().dateiOeffnen(QStringLiteral("Logbuch öffnen"), QDir::homePath(),
                                                     QStringLiteral("Logbücher (*.csv *.xlsx);;Alle Dateien (*)"));
    if (datei.isEmpty()) return;
    dateiLaden(datei);
}

void TForm_ImportLogbuch::dateiLaden(const QString& datei)
{
    laeuft_ = true;
    abbruch_ = false;
    knoepfe(false, false, true, false);
    Protokoll->clear();
    LabelVorschau->clear();
    bool moeglich = false;
    try {
        const auto l = import_.laden(datei);
        LabelDatei->setText(l.format == fremd::Logbuchformat::Unbekannt
                                ? QStringLiteral("%1: kein bekanntes Logbuch").arg(QFileInfo(datei).fileName())
                                : QStringLiteral("%1: Logbuch von %2, %3 Zeilen")
                                      .arg(QFileInfo(datei).fileName(), fremd::formatName(l.format))
                                      .arg(l.zeilen));
        if (l.uebertragen > 0) {
            const auto e = import_.vorschau();
            if (e.abgebrochen || e.fehlgeschlagen) {
                LabelVorschau->setText(QStringLiteral("Die Vorschau wurde nicht beendet; es wurde nichts gespeichert."));
            } else {
                LabelVorschau->setText(QStringLiteral("Vorschau, noch nichts gespeichert:\n") + fremd::TImportLogbuch::vorschauText(e)
                                       + (e.begehungen > 0 ? QStringLiteral("\n\"Importieren\" übernimmt das in die Datenbank.")
                                                           : QStringLiteral("\nEs gibt nichts zu importieren.")));
                moeglich = e.begehungen > 0;
            }
        }
    } catch (const std::exception& f) {
        Protokoll->appendPlainText(QStringLiteral("[Fehler] ") + QString::fromLocal8Bit(f.what()));
    }
    laeuft_ = false;
    Fortschritt->setValue(0);
    knoepfe(true, moeglich, false, true);
}

void TForm_ImportLogbuch::importStarten()
{
    if (laeuft_) return;
    laeuft_ = true;
    abbruch_ = false;
    knoepfe(false, false, true, false);
    import_.nachfragen = CheckNachfragen->isChecked();
    import_.kurzesProtokoll = CheckKurz->isChecked();
    TImportSonderformate::Ergebnis e;
    try {
        e = import_.importieren();
    } catch (const std::exception& f) {
        e.fehlgeschlagen = true;
        Protokoll->appendPlainText(QStringLiteral("[Fehler] ") + QString::fromLocal8Bit(f.what()));
    }
    laeuft_ = false;
    Fortschritt->setValue(0);
    if (e.abgebrochen || e.fehlgeschlagen) {
        LabelVorschau->setText(QStringLiteral("Der Import wurde nicht beendet; es wurde nichts gespeichert."));
        knoepfe(true, true, false, true);
        return;
    }
    LabelVorschau->setText(QStringLiteral("Importiert:\n") + fremd::TImportLogbuch::vorschauText(e));
    knoepfe(true, false, false, true);
    if (e.begehungen > 0) Q_EMIT importiert(e.begehungen);
}

void TForm_ImportLogbuch::closeEvent(QCloseEvent* e)
{
    if (laeuft_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TForm_ImportLogbuch::reject()
{
    if (!laeuft_) QDialog::reject();
}

} // namespace wk::import
