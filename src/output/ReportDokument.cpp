/*
 * Turns a report template filled with report data into A4 pages and writes them as PDF, HTML or
 * RTF. The constructor reads the template, fills it with vorlageFuellen and keeps any error in
 * fehler_; each writer returns false with that text when ok() fails. dokument() lays the HTML out
 * as one tall page at the A4 paint width. malen() has Sammler cut that layout into units no page
 * may split, lets seitenAufteilen group them into pages, and then draws each page slice with a
 * repeated table head where a table goes on, followed by a three-slot footer.
 */
#include "output/ReportDokument.h"

#include "output/RtfSchreiber.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextOption>
#include <QTextTable>
#include <limits>

namespace wk::output {

namespace {
const QString Schrift = QStringLiteral("DejaVu Sans");
constexpr qreal Punkt = 9;        // body text
constexpr qreal PunktFuss = 7.5;  // footer

// Latin-1 and Windows text safe as a file: UTF-8 with its declaration.
QString mitZeichensatz(const QString& html)
{
    // A template that already mentions a charset anywhere, in any case, is returned unchanged, so
    // no second declaration is added.
    if (html.contains(QLatin1String("charset"), Qt::CaseInsensitive)) return html;
    QString h = html;
    const int kopf = h.indexOf(QLatin1String("<head>"), 0, Qt::CaseInsensitive);
    const QString meta = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">");
    // kopf + 6 is just past the six characters of "<head>", so the meta tag becomes the head's
    // first child; without a head it goes at the very start.
    if (kopf >= 0) h.insert(kopf + 6, meta);
    else h.prepend(meta);
    return h;
}

// QSaveFile replaces the target only on commit, so a failed open, a short write or a failed commit
// leaves any existing file as it was.
bool speichern(const QString& datei, const QByteArray& inhalt, QString* fehler)
{
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.commit()) {
        if (fehler) *fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(datei, f.errorString());
        return false;
    }
    return true;
}
} // namespace

TReportDokument::TReportDokument(const TReport& r, const QString& vorlagenOrdner)
{
    // An empty report title falls back to one taken from the template name.
    titel_ = r.titel.isEmpty() ? titelAusVorlage(r.vorlage) : r.titel;
    fuss_[0] = r.fussLinks;
    fuss_[1] = r.fussMitte;
    fuss_[2] = r.fussRechts;
    name_ = r.daten.parameter.value(QStringLiteral("NUTZERNAME"));
    jahr_ = r.daten.parameter.value(QStringLiteral("JAHR"));
    // The "Jahr" footer slot falls back to DATUM and then PARTNER when JAHR is absent or empty.
    if (jahr_.isEmpty()) jahr_ = r.daten.parameter.value(QStringLiteral("DATUM"));
    if (jahr_.isEmpty()) jahr_ = r.daten.parameter.value(QStringLiteral("PARTNER"));
    const QString pfad = QDir(vorlagenOrdner).filePath(r.vorlage);
    QFile f(pfad);
    // An empty template name counts as a missing template; the message names only the file, not
    // the folder.
    if (r.vorlage.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        fehler_ = QStringLiteral("Reportvorlage (%1) nicht gefunden.").arg(QFileInfo(pfad).fileName());
        return;
    }
    // Works on a copy, so TITEL and HEUTE (today as day.month.four-digit year) are added without
    // touching the caller's data.
    ReportDaten d = r.daten;
    d.setzeParameter(QStringLiteral("TITEL"), titel_);
    d.setzeParameter(QStringLiteral("HEUTE"), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QString f2;
    html_ = vorlageFuellen(QString::fromUtf8(f.readAll()), d, &f2);
    if (!f2.isEmpty()) fehler_ = f2 + QStringLiteral(" (") + r.vorlage + QLatin1Char(')');
}

QPageLayout TReportDokument::seitenformat()
{
    // QMarginsF is left, top, right, bottom: 16, 14, 14 and 10 mm.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(16, 14, 14, 10), QPageLayout::Millimeter);
}

std::unique_ptr<QTextDocument> TReportDokument::dokument(QPagedPaintDevice* geraet) const
{
    auto doc = std::make_unique<QTextDocument>();
    // With a device, fonts are measured at its resolution, so the positions Sammler reads match
    // what malen() draws.
    if (geraet) doc->documentLayout()->setPaintDevice(geraet);
    QFont f(Schrift);
    f.setPointSizeF(Punkt);
    doc->setDefaultFont(f);
    doc->setDocumentMargin(0);
    // Words stay whole ("HERKULESSÄULE"): a table column is at least as wide as its longest word.
    QTextOption o = doc->defaultTextOption();
    o.setWrapMode(QTextOption::WordWrap);
    doc->setDefaultTextOption(o);
    doc->setHtml(html_);
    // Without a device 96 dpi is used: A4 is 210 mm wide, minus 30 mm of margins leaves 180 mm,
    // about 680 pixels.
    const int dpi = geraet ? geraet->logicalDpiX() : 96;
    // One long page; seitenAufteilen() decides where pages end.
    doc->setTextWidth(seitenformat().paintRectPixels(dpi).width());
    return doc;
}

QString TReportDokument::fusszeile(const QString& slot, int seite, int seiten) const
{
    // A slot name other than these three gives empty text, so that footer position stays blank.
    if (slot == QLatin1String("Name")) return name_;
    if (slot == QLatin1String("Jahr")) return jahr_;
    // The third of five pages gives "Seite 3 von 5".
    if (slot == QLatin1String("Seite")) return QStringLiteral("Seite %1 von %2").arg(seite).arg(seiten);
    return {};
}

namespace {

// A piece of the laid-out document that no page may cut: a line, a table
// row (with the note rows that follow it), a table head with its first row.
struct Einheit {
    // Document y coordinates in layout pixels.
    qreal oben = 0, unten = 0;
    bool umbruchDavor = false;   // "page-break-before"
    bool mitNaechster = false;   // a heading stays with what follows
    int kopf = -1;               // the table whose head a continued page repeats
};

// Walks the layout in document order; seitenAufteilen depends on the units arriving top to bottom.
struct Sammler {
    const QTextDocument& doc;
    QAbstractTextDocumentLayout* lay;
    QList<Einheit> einheiten;
    QList<QPair<qreal, qreal>> koepfe;   // y range of each table head

    void rahmen(QTextFrame* f)
    {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            // Tables are tested first because a QTextTable is also a QTextFrame and would
            // otherwise be walked as a plain frame.
            if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) tabelle(t);
            else if (QTextFrame* k = it.currentFrame()) rahmen(k);
            else if (it.currentBlock().isValid()) block(it.currentBlock());
        }
    }

    void block(const QTextBlock& b)
    {
        const QRectF r = lay->blockBoundingRect(b);
        // Blocks of no height add nothing and are skipped.
        if (r.height() <= 0) return;
        const QTextBlockFormat bf = b.blockFormat();
        const bool davor = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        QTextLayout* tl = b.layout();
        if (!tl || tl->lineCount() <= 1) {
            einheiten.append({r.top(), r.bottom(), davor, bf.headingLevel() > 0, -1});
            return;
        }
        // A long paragraph may go on on the next page, line by line.
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            const qreal oben = r.top() + l.y(), unten = r.top() + l.y() + l.height();
            // The first line takes the block's top and the last its bottom, so block margins stay
            // with the end lines; a forced break applies only before the first line.
            einheiten.append({i == 0 ? r.top() : oben, i + 1 == tl->lineCount() ? r.bottom() : unten, davor && i == 0,
                              bf.headingLevel() > 0, -1});
        }
    }

    void tabelle(QTextTable* t)
    {
        const QRectF rahmen = lay->frameBoundingRect(t);
        const int zeilen = t->rows();
        if (zeilen == 0) return;
        // Extreme start values let the first qMin and qMax take the first block's edges.
        QList<qreal> oben(zeilen, std::numeric_limits<qreal>::max()), unten(zeilen, std::numeric_limits<qreal>::lowest());
        QList<bool> folgezeile(zeilen, false);
        for (int r = 0; r < zeilen; ++r) {
            bool ersteLeer = false, spannt = false;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell z = t->cellAt(r, c);
                // cellAt returns a merged cell for every position it covers; only its top-left
                // position is handled, so each cell counts once.
                if (z.row() != r || z.column() != c) continue;
                if (z.columnSpan() > 1) spannt = true;
                QString text;
                for (auto it = z.begin(); !it.atEnd(); ++it) {
                    if (!it.currentBlock().isValid()) continue;
                    const QRectF br = lay->blockBoundingRect(it.currentBlock());
                    oben[r] = qMin(oben[r], br.top());
                    unten[r] = qMax(unten[r], br.bottom());
                    text += it.currentBlock().text();
                }
                if (c == 0) ersteLeer = text.trimmed().isEmpty();
            }
            // A row that begins empty and spans columns is a note to the row above.
            folgezeile[r] = r > 0 && ersteLeer && spannt;
        }
        QList<qreal> grenze(zeilen + 1);
        grenze[0] = rahmen.top();
        grenze[zeilen] = rahmen.bottom();
        // Rows are cut halfway between one row's last text and the next row's first: bottoms at
        // 100 and tops at 110 give a boundary at 105.
        for (int r = 1; r < zeilen; ++r) grenze[r] = (unten[r - 1] + oben[r]) / 2;

        // Capped at zeilen - 1 so at least one body row follows the head; a one-row table gets no
        // repeated head.
        const int kopfZeilen = qMin(t->format().headerRowCount(), zeilen - 1);
        int kopf = -1;
        if (kopfZeilen > 0) {
            koepfe.append({grenze[0], grenze[kopfZeilen]});
            kopf = int(koepfe.size()) - 1;
        }
        const bool davor = t->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        // Head and first row together; then each row with its note rows.
        int r = 0;
        bool erste = true;
        while (r < zeilen) {
            // With two head rows the first unit covers rows 0 to 2; the inner loop then adds any
            // note rows that follow.
            int bis = erste ? kopfZeilen + 1 : r + 1;
            while (bis < zeilen && folgezeile[bis]) ++bis;
            // The first unit repeats no head, since the head is inside it; later units name the
            // head to repeat after a page break.
            einheiten.append({grenze[r], grenze[qMin(bis, zeilen)], erste && davor, false, erste ? -1 : kopf});
            r = bis;
            erste = false;
        }
    }
};

struct Seite {
    qreal von = 0, bis = 0;
    int kopf = -1;
};

QList<Seite> seitenAufteilen(const QList<Einheit>& einheiten, const QList<QPair<qreal, qreal>>& koepfe, qreal hoehe)
{
    QList<Seite> seiten;
    // No units still gives one empty page, so a footer gets drawn.
    if (einheiten.isEmpty()) return {{0, 0, -1}};
    Seite s{einheiten.first().oben, einheiten.first().oben, -1};
    auto kopfHoehe = [&](int k) { return k >= 0 ? koepfe[k].second - koepfe[k].first : 0.0; };
    for (int i = 0; i < einheiten.size(); ++i) {
        const Einheit& e = einheiten[i];
        // A heading counts with the unit after it.
        qreal unten = e.unten;
        // A run of headings is measured down to the bottom of the first unit that is not a
        // heading.
        for (int j = i; j + 1 < einheiten.size() && einheiten[j].mitNaechster; ++j) unten = einheiten[j + 1].unten;
        // A repeated table head takes room from the page, so its height is added.
        const bool passt = unten - s.von + kopfHoehe(s.kopf) <= hoehe;
        // A page that holds nothing yet never closes, so no blank page comes before the first
        // unit.
        const bool leer = s.bis <= s.von;
        if (!leer && (e.umbruchDavor || !passt)) {
            // Margins overlap: the page ends where the next unit begins.
            s.bis = qMin(s.bis, e.oben);
            seiten.append(s);
            s = {e.oben, e.oben, e.kopf};
        }
        // Taller than a page: cut where the page ends.
        while (e.unten - s.von + kopfHoehe(s.kopf) > hoehe) {
            s.bis = s.von + hoehe - kopfHoehe(s.kopf);
            seiten.append(s);
            s = {s.bis, s.bis, e.kopf};
        }
        s.bis = e.unten;
    }
    seiten.append(s);
    return seiten;
}

} // namespace

int TReportDokument::malen(QPagedPaintDevice& g) const
{
    // Zero pages signals failure to pdfSchreiben.
    if (!ok()) return 0;
    // Set before QPainter::begin so the first page already has the A4 layout.
    g.setPageLayout(seitenformat());
    QPainter p;
    if (!p.begin(&g)) return 0;
    auto doc = dokument(&g);
    const QSizeF seite = g.pageLayout().paintRectPixels(g.logicalDpiX()).size();
    QFont fuss(Schrift);
    fuss.setPointSizeF(PunktFuss);
    const QFontMetricsF fm(fuss, &g);
    // The footer band is 2.4 footer lines tall; h is what remains for content.
    const qreal fussHoehe = fm.height() * 2.4;
    const qreal h = seite.height() - fussHoehe;

    Sammler sammler{*doc, doc->documentLayout(), {}, {}};
    sammler.rahmen(doc->rootFrame());
    const QList<Seite> seiten = seitenAufteilen(sammler.einheiten, sammler.koepfe, h);
    const int n = int(seiten.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0) g.newPage();
        qreal y = 0;
        if (seiten[i].kopf >= 0) {
            // The table goes on: its head again.
            const auto [von, bis] = sammler.koepfe[seiten[i].kopf];
            p.save();
            // Shifts the head's document y so it lands at the page top.
            p.translate(0, -von);
            doc->drawContents(&p, QRectF(0, von, seite.width(), qMax<qreal>(0, bis - von - 1)));
            p.restore();
            // The body slice starts below the repeated head.
            y = bis - von;
        }
        p.save();
        p.translate(0, y - seiten[i].von);
        // One unit short of the cut: what begins there belongs to the next page
        // (the layout draws every block that touches the rectangle).
        doc->drawContents(&p, QRectF(0, seiten[i].von, seite.width(), qMax<qreal>(0, seiten[i].bis - seiten[i].von - 1)));
        p.restore();

        // The rule sits 0.7 footer lines below the content area.
        const qreal fy = h + fm.height() * 0.7;
        // The pen grows with resolution: 300 dpi gives 1.5, and at 72 dpi it stays at the minimum
        // 1.
        p.setPen(QPen(QColor(150, 150, 150), qMax<qreal>(1, g.logicalDpiX() / 200.0)));
        p.drawLine(QPointF(0, fy), QPointF(seite.width(), fy));
        p.setPen(Qt::black);
        p.setFont(fuss);
        const QRectF feld(0, fy + fm.height() * 0.3, seite.width(), fm.height() * 1.3);
        // All three slots share one rectangle with different alignment, so very long texts can
        // overlap.
        p.drawText(feld, Qt::AlignLeft | Qt::AlignVCenter, fusszeile(fuss_[0], i + 1, n));
        p.drawText(feld, Qt::AlignHCenter | Qt::AlignVCenter, fusszeile(fuss_[1], i + 1, n));
        p.drawText(feld, Qt::AlignRight | Qt::AlignVCenter, fusszeile(fuss_[2], i + 1, n));
    }
    p.end();
    return n;
}

bool TReportDokument::pdfSchreiben(const QString& datei, int dpi, QString* fehler) const
{
    if (!ok()) {
        if (fehler) *fehler = fehler_;
        return false;
    }
    QSaveFile f(datei);
    if (!f.open(QIODevice::WriteOnly)) {
        if (fehler) *fehler = QStringLiteral("Die Datei %1 konnte nicht angelegt werden: %2").arg(datei, f.errorString());
        return false;
    }
    int seiten = 0;
    {
        // Scoped so the writer is destroyed, finishing the PDF into f, before commit or cancel.
        QPdfWriter w(&f);
        // Resolution is clamped: 2400 becomes 1200, 0 becomes 72.
        w.setResolution(qBound(72, dpi, 1200));
        w.setTitle(titel_);
        w.setCreator(QStringLiteral("Wandkladde VI"));
        seiten = malen(w);
    }
    if (seiten <= 0) {
        // Discards the temporary file, leaving any existing file untouched.
        f.cancelWriting();
        if (fehler) *fehler = QStringLiteral("Der Report konnte nicht als PDF gezeichnet werden.");
        return false;
    }
    if (!f.commit()) {
        if (fehler) *fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(datei, f.errorString());
        return false;
    }
    return true;
}

bool TReportDokument::htmlSchreiben(const QString& datei, QString* fehler) const
{
    if (!ok()) {
        if (fehler) *fehler = fehler_;
        return false;
    }
    // Written as UTF-8 to match the charset that mitZeichensatz declares.
    return speichern(datei, mitZeichensatz(html_).toUtf8(), fehler);
}

bool TReportDokument::rtfSchreiben(const QString& datei, QString* fehler) const
{
    if (!ok()) {
        if (fehler) *fehler = fehler_;
        return false;
    }
    auto doc = dokument();
    const QString rtf = rtfAusDokument(*doc, titel_);
    // The RTF text is stored as Latin-1 bytes; Qt turns characters outside Latin-1 into '?'.
    return speichern(datei, rtf.toLatin1(), fehler);
}

} // namespace wk::output
