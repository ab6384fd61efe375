/*
 * A non-modal export dialog with three tabs, each holding a description and an "Exportieren"
 * button; the routes button is disabled. A click asks for a file with dateiWaehlen, starting in
 * the user's report folder. It then runs the export for the session's person, shows the result
 * through wk::dialoge(), and fills the progress bar as a sign of completion. zeigen selects a tab
 * and resets the bar before the dialog is shown.
 */
#include "output/ui/FormExport.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "output/ExportBegehungen.h"
#include "output/Gipfelliste.h"
#include "output/Reporte.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace wk::output {

namespace {
// The label gets stretch 1, which pushes the button to the bottom right. Both widgets end up owned
// by the returned page.
QWidget* seite(const QString& text, QPushButton* knopf)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    auto* t = new QLabel(text);
    t->setWordWrap(true);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(t, 1);
    l->addWidget(knopf, 0, Qt::AlignRight);
    return w;
}

// With autoDefault off, pressing Enter in the dialog does not trigger an export.
QPushButton* knopf(const char* name, const QString& zugang)
{
    auto* b = new QPushButton(QStringLiteral("Exportieren"));
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(zugang);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TForm_Export::TForm_Export(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("TForm_Export"));
    setWindowTitle(QStringLiteral("Export"));
    resize(520, 340);
    ButtonGipfel = knopf("ButtonGipfelExport", QStringLiteral("Gipfelliste exportieren"));
    ButtonWege = knopf("ButtonWegeExport", QStringLiteral("Wege exportieren"));
    ButtonWege->setEnabled(false);
    ButtonBegehungen = knopf("ButtonBegehungenExport", QStringLiteral("Begehungen exportieren"));
    Seiten = new QTabWidget;
    Seiten->setObjectName(QStringLiteral("Seiten"));
    Seiten->addTab(seite(QStringLiteral("Eine Gipfelliste enthält die Gipfel der Sächsischen Schweiz, die du noch nicht bestiegen hast. "
                                        "Gib sie Freunden: sie laden sie als Filter und sehen so, welche Gipfel ihr alle noch nicht "
                                        "bestiegen habt – gut, um gemeinsame Touren zu planen."),
                         ButtonGipfel),
                   QStringLiteral("Gipfel"));
    Seiten->addTab(seite(QStringLiteral("Das Exportieren von Wegen in einem XML-Format wird nicht unterstützt."), ButtonWege),
                   QStringLiteral("Wege"));
    Seiten->addTab(seite(QStringLiteral("Deine Begehungen werden als CSV-Datei gespeichert: eine Zeile je Begehung, die Felder durch "
                                        "Semikolon getrennt. Tabellenkalkulationen öffnen sie, und der CSV-Import liest sie wieder ein."),
                         ButtonBegehungen),
                   QStringLiteral("Begehungen"));
    Fortschritt = new QProgressBar;
    Fortschritt->setObjectName(QStringLiteral("Fortschritt"));
    Fortschritt->setTextVisible(false);
    Fortschritt->setValue(0);
    ButtonAbbrechen = new QPushButton(QStringLiteral("Abbrechen"));
    ButtonAbbrechen->setObjectName(QStringLiteral("ButtonAbbrechen"));
    ButtonAbbrechen->setAutoDefault(false);
    auto* unten = new QHBoxLayout;
    unten->addWidget(Fortschritt, 1);
    unten->addWidget(ButtonAbbrechen);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Seiten, 1);
    l->addLayout(unten);

    connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // A successful summit-list export closes the dialog with accept; cancelling the file choice or
    // a failed export leaves it open.
    connect(ButtonGipfel, &QPushButton::clicked, this, [this] {
        const QString datei = dateiWaehlen(gipfellisteVorschlag(wk::db::fctNutzerName(wk::db::Sitzung::nutzerId)),
                                           QStringLiteral("WK VI Gipfelliste (*.tbl)"), QStringLiteral(".tbl"));
        if (!datei.isEmpty() && gipfellisteExportieren(datei)) accept();
    });
    connect(ButtonBegehungen, &QPushButton::clicked, this, [this] {
        const QString datei = dateiWaehlen(begehungslisteVorschlag(wk::db::fctNutzerName(wk::db::Sitzung::nutzerId)),
                                           QStringLiteral("CSV Dateien (*.csv);;Textdateien (*.txt)"), QStringLiteral(".csv"));
        // The result is ignored, so the dialog stays open after an ascents export whatever its
        // outcome.
        if (!datei.isEmpty()) begehungenExportieren(datei);
    });
}

// s is a tab index in addTab order: 0 for summits, 1 for routes, 2 for ascents.
void TForm_Export::zeigen(int s)
{
    Seiten->setCurrentIndex(s);
    Fortschritt->setValue(0);
    show();
    raise();
    activateWindow();
}

QString TForm_Export::dateiWaehlen(const QString& vorschlag, const QString& filter, const QString& endung)
{
    QString ordner = reportOrdner(wk::db::Sitzung::nutzerId);
    if (ordner.isEmpty()) ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString datei = wk::dialoge().dateiSpeichern(QStringLiteral("Export"), QDir(ordner).filePath(vorschlag), filter);
    if (datei.isEmpty()) return {};
    // The extension is appended only when the chosen name has none, so "liste" becomes
    // "liste.csv". A summit-list name without a suffix is passed on unchanged.
    if (QFileInfo(datei).suffix().isEmpty() && endung != QLatin1String(".tbl")) datei += endung;
    return datei;
}

bool TForm_Export::gipfellisteExportieren(const QString& datei)
{
    const GipfellisteErgebnis e = fctGipfellisteExportieren(wk::db::Sitzung::personId,
                                                          wk::db::fctNutzerName(wk::db::Sitzung::nutzerId), datei);
    if (!e.fehler.isEmpty()) {
        wk::dialoge().fehler(e.fehler);
        return false;
    }
    // Maximum and value are both set to at least 1, so the bar shows full even for zero summits. A
    // 0/0 range would make QProgressBar show a busy indicator instead.
    Fortschritt->setMaximum(qMax(1, e.gipfel));
    Fortschritt->setValue(qMax(1, e.gipfel));
    // The message names e.archiv, the file the export reports back, rather than the name that was
    // chosen.
    wk::dialoge().info(QStringLiteral("Die Gipfelliste %1 enthält %2 Gipfel.").arg(QFileInfo(e.archiv).fileName(), QString::number(e.gipfel)));
    return true;
}

bool TForm_Export::begehungenExportieren(const QString& datei)
{
    const ExportErgebnis e = fctBegehungslisteExportieren(wk::db::Sitzung::personId, datei);
    // A cancelled export returns without any message and leaves the progress bar as it was.
    if (e.abgebrochen) return false;
    if (!e.fehler.isEmpty()) {
        wk::dialoge().fehler(e.fehler);
        return false;
    }
    if (e.begehungen == 0) wk::dialoge().info(QStringLiteral("Keine Datensätze"));
    // The count covers every skipped ascent, but only the first ten entries are listed, each on
    // its own line.
    if (!e.ausgelassen.isEmpty())
        wk::dialoge().warnung(QStringLiteral("%1 Begehungen konnten nicht exportiert werden:\r").arg(e.ausgelassen.size()) +
                              e.ausgelassen.mid(0, 10).join(QLatin1Char('\r')));
    // "Export abgeschlossen." follows even after the "Keine Datensätze" message for an empty
    // export.
    wk::dialoge().info(QStringLiteral("Export abgeschlossen."));
    Fortschritt->setMaximum(qMax(1, e.begehungen));
    Fortschritt->setValue(qMax(1, e.begehungen));
    return true;
}

} // namespace wk::output
