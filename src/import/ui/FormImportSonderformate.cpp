#include "import/ui/FormImportSonderformate.h"

#include "config/Dialoge.h"
#include "config/Fortschritt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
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

TForm_ImportSonderformate::TForm_ImportSonderformate(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("TForm_ImportSonderformate"));
    setWindowTitle(QStringLiteral("Import"));
    resize(780, 560);

    auto* oben = new QVBoxLayout;
    LabelZeilen = benannt(new QLabel, "LabelZeilen", QStringLiteral("Zeilen"));
    LabelZeile = benannt(new QLabel, "LabelZeile", QStringLiteral("aktuelle Zeile"));
    LabelZeit = benannt(new QLabel, "LabelZeit", QStringLiteral("geschätzte Zeit"));
    Fortschritt = benannt(new QProgressBar, "ProgressBar", QStringLiteral("Fortschritt"));
    Fortschritt->setTextVisible(false);
    auto* labels = new QHBoxLayout;
    labels->addWidget(LabelZeilen, 1);
    labels->addWidget(LabelZeile, 1);
    labels->addWidget(LabelZeit, 2);
    oben->addLayout(labels);
    oben->addWidget(Fortschritt);

    CheckNachfragen = benannt(new QCheckBox(QStringLiteral("bei unbekanntenTeilnehmern nachfragen")), "CheckNachfragen",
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
    ButtonHilfe = benannt(new QPushButton(QStringLiteral("Hilfe zu diesem Thema")), "ButtonHilfe", QStringLiteral("Hilfe zu diesem Thema"));
    for (QPushButton* b : {ButtonOeffnen, ButtonImportieren, ButtonAbbruch, ButtonBeenden, ButtonHilfe}) b->setAutoDefault(false);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(ButtonHilfe);
    knoepfe->addStretch();
    knoepfe->addWidget(ButtonOeffnen);
    knoepfe->addWidget(ButtonImportieren);
    knoepfe->addWidget(ButtonAbbruch);
    knoepfe->addWidget(ButtonBeenden);

    auto* l = new QVBoxLayout(this);
    l->addLayout(oben);
    l->addLayout(optionen);
    l->addWidget(Protokoll, 1);
    l->addLayout(knoepfe);

    connect(ButtonOeffnen, &QPushButton::clicked, this, &TForm_ImportSonderformate::oeffnen);
    connect(ButtonImportieren, &QPushButton::clicked, this, &TForm_ImportSonderformate::importStarten);
    connect(ButtonAbbruch, &QPushButton::clicked, this, [this] { abbruch_ = true; });
    connect(ButtonBeenden, &QPushButton::clicked, this, [this] {
        if (!laeuft_) accept();
    });
    connect(ButtonHilfe, &QPushButton::clicked, this, &TForm_ImportSonderformate::hilfeAngefordert);

    ImportAnzeige a;
    a.protokoll = [this](const QString& t) { Protokoll->appendPlainText(t); };
    a.anzahl = [this](const QString& t) { LabelZeilen->setText(t); };
    a.zeile = [this](const QString& t) { LabelZeile->setText(t); };
    a.zeit = [this](const QString& t) { LabelZeit->setText(t); };
    a.maximum = [this](int n) { Fortschritt->setMaximum(qMax(n, 1)); };
    a.position = [this](int n) { Fortschritt->setValue(qMin(n, Fortschritt->maximum())); };
    a.abbruch = [this] {
        QCoreApplication::processEvents();
        return abbruch_;
    };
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

void TForm_ImportSonderformate::knoepfe(bool oeffnen, bool importieren, bool abbruch, bool beenden)
{
    ButtonOeffnen->setEnabled(oeffnen);
    ButtonImportieren->setEnabled(importieren);
    ButtonAbbruch->setEnabled(abbruch);
    ButtonBeenden->setEnabled(beenden);
}

void TForm_ImportSonderformate::oeffnen()
{
    const QString datei = wk::dialoge().dateiOeffnen(QStringLiteral("Begehungsliste öffnen"), QDir::homePath(),
                                                     QStringLiteral("CSV Dateien (*.csv);;Textdateien (*.txt);;Alle Dateien (*)"));
    if (datei.isEmpty()) return;
    dateiLaden(datei);
}

void TForm_ImportSonderformate::dateiLaden(const QString& datei)
{
    laeuft_ = true;
    knoepfe(false, false, false, false);
    TImportSonderformate::Laden e;
    try {
        e = import_.laden(datei);
    } catch (const std::exception& f) {
        Protokoll->appendPlainText(QStringLiteral("[Fehler] ") + QString::fromLocal8Bit(f.what()));
    }
    laeuft_ = false;
    knoepfe(true, e.uebertragen > 0, false, true);
}

void TForm_ImportSonderformate::importStarten()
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
        Protokoll->appendPlainText(QStringLiteral("[Fehler] ") + QString::fromLocal8Bit(f.what()));
    }
    laeuft_ = false;
    knoepfe(true, false, false, true);
    if (!e.abgebrochen && !e.fehlgeschlagen && e.begehungen > 0) Q_EMIT importiert(e.begehungen);
}

void TForm_ImportSonderformate::closeEvent(QCloseEvent* e)
{
    // While the work runs the window stays; "Abbruch" stops it.
    if (laeuft_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TForm_ImportSonderformate::reject()
{
    if (!laeuft_) QDialog::reject();
}

} // namespace wk::import
