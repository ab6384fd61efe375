#pragma once
// A rendered report: the filled template laid out for A4 with QTextDocument,
// painted page by page with its footer onto any paged device (PDF writer,
// printer, preview), and written as PDF, HTML or RTF. Files are written to a
// temporary file and renamed at the end, so a failure leaves none behind.
#include "output/Reporte.h"

#include <QPageLayout>
#include <QString>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace wk::output {

class TReportDokument {
public:
    TReportDokument() = default;
    // Reads the report's template from the folder and fills it; fehler() tells
    // what failed ("Reportvorlage (...) nicht gefunden.").
    TReportDokument(const TReport& r, const QString& vorlagenOrdner);

    bool ok() const { return fehler_.isEmpty(); }
    QString fehler() const { return fehler_; }
    QString titel() const { return titel_; }
    QString html() const { return html_; }

    // The layout on a device: A4 portrait, margins in mm.
    static QPageLayout seitenformat();
    // Paints every page with its footer; returns the number of pages (0 on failure).
    int malen(QPagedPaintDevice& geraet) const;
    // The document as laid out for a device (for page counts and text checks).
    std::unique_ptr<QTextDocument> dokument(QPagedPaintDevice* geraet = nullptr) const;

    bool pdfSchreiben(const QString& datei, int dpi, QString* fehler = nullptr) const;
    bool htmlSchreiben(const QString& datei, QString* fehler = nullptr) const;
    bool rtfSchreiben(const QString& datei, QString* fehler = nullptr) const;

    // Footer text of a slot ("leer", "Name", "Jahr", "Seite") on page n of m.
    QString fusszeile(const QString& slot, int seite, int seiten) const;

private:
    QString titel_, html_, fehler_;
    QString fuss_[3];
    QString name_, jahr_;
};

} // namespace wk::output
