/*
 * Converts a laid-out QTextDocument to one RTF string in a single pass over its frame tree.
 * rtfAusDokument creates a Schreiber and calls rahmen on the root frame. rahmen sends tables to
 * tabelle and blocks to absatz, and both append to text_, passing every piece of text through
 * rtfZeichen. Colours are numbered by farbe as they are first met, for character colours and cell
 * shading alike. ergebnis builds the header, including the colour table, only after the walk, so
 * it must be called last.
 */
#include "output/RtfSchreiber.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace wk::output {

// Compared with the plain rtfText of the reports, this also turns U+2028 into \line, tabs into
// \tab, and non-breaking spaces into \~. It drops U+FFFC, which stands for an embedded object and
// carries no text.
QString rtfZeichen(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            r += u'\\';
            r += c;
        } else if (u == u'\n' || u == QChar::LineSeparator) {
            r += QStringLiteral("\\line ");
        } else if (u == u'\r' || u == QChar::ObjectReplacementCharacter) {
            continue;
        } else if (u == u'\t') {
            r += QStringLiteral("\\tab ");
        } else if (u == QChar::Nbsp) {
            r += QStringLiteral("\\~");
        } else if (u < 0x80) {
            r += c;
        } else if (u < 0x100) {
            r += QStringLiteral("\\'%1").arg(int(u), 2, 16, QLatin1Char('0'));
        } else {
            r += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return r;
}

namespace {

class Schreiber {
public:
    // Black is registered first and gets index 1. Index 0 is the empty default entry that
    // "\colortbl;" starts with.
    Schreiber(const QTextDocument& doc, int breite) : doc_(doc), breite_(breite) { farbe(QColor(Qt::black)); }

    QString ergebnis(const QString& titel)
    {
        QString kopf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031\n{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\n{\\colortbl;");
        // The colours are written in farben_ order, which is the same order as the indices farbe
        // handed out.
        for (const QColor& c : farben_) kopf += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        kopf += QStringLiteral("}\n");
        if (!titel.isEmpty()) kopf += QStringLiteral("{\\info{\\title ") + rtfZeichen(titel) + QStringLiteral("}{\\author Wandkladde}}\n");
        // A4 in twips, with 850-twip side margins. 11906 − 2 × 850 = 10206, the default text width
        // in rtfAusDokument.
        kopf += QStringLiteral("\\paperw11906\\paperh16838\\margl850\\margr850\\margt680\\margb850\\viewkind1\n");
        return kopf + text_ + QStringLiteral("}\n");
    }

    // Recurses into nested frames that are not tables and writes their blocks inline, passing
    // inZelle through unchanged.
    void rahmen(QTextFrame* f, bool inZelle)
    {
        for (auto it = f->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* kind = it.currentFrame()) {
                if (auto* t = qobject_cast<QTextTable*>(kind)) tabelle(t);
                else rahmen(kind, inZelle);
            } else if (it.currentBlock().isValid()) {
                absatz(it.currentBlock(), inZelle);
            }
        }
    }

private:
    // Colours are deduplicated by their QRgb value. A new colour is appended and gets its 1-based
    // position, which matches the colour table's numbering after the empty entry 0.
    int farbe(const QColor& c)
    {
        const QRgb k = c.rgb();
        if (auto i = index_.constFind(k); i != index_.constEnd()) return *i;
        farben_ << c;
        index_.insert(k, int(farben_.size()));
        return int(farben_.size());
    }

    void absatz(const QTextBlock& b, bool inZelle)
    {
        const QTextBlockFormat bf = b.blockFormat();
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) text_ += QStringLiteral("\\page\n");
        text_ += QStringLiteral("\\pard\\plain");
        if (inZelle) text_ += QStringLiteral("\\intbl");
        const Qt::Alignment a = bf.alignment();
        if (a & Qt::AlignHCenter) text_ += QStringLiteral("\\qc");
        else if (a & Qt::AlignRight) text_ += QStringLiteral("\\qr");
        else if (a & Qt::AlignJustify) text_ += QStringLiteral("\\qj");
        else text_ += QStringLiteral("\\ql");
        // Qt block margins are in pixels, and 15 twips equal one pixel at 96 dpi. So a top margin
        // of 6 becomes \sb90.
        if (bf.topMargin() > 0) text_ += QStringLiteral("\\sb%1").arg(int(bf.topMargin() * 15));
        if (bf.bottomMargin() > 0) text_ += QStringLiteral("\\sa%1").arg(int(bf.bottomMargin() * 15));
        text_ += u' ';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid()) continue;
            const QTextCharFormat cf = fr.charFormat();
            text_ += QStringLiteral("{\\f0");
            // A fragment without its own size uses the document's default font size. \fs counts
            // half-points, so 10 pt becomes \fs20.
            const qreal pt = cf.fontPointSize() > 0 ? cf.fontPointSize() : doc_.defaultFont().pointSizeF();
            text_ += QStringLiteral("\\fs%1").arg(qRound(pt * 2));
            // DemiBold and every heavier weight are written as bold.
            if (cf.fontWeight() >= QFont::DemiBold) text_ += QStringLiteral("\\b");
            if (cf.fontItalic()) text_ += QStringLiteral("\\i");
            if (cf.fontUnderline()) text_ += QStringLiteral("\\ul");
            // Colour is written only when the fragment sets a foreground brush; otherwise the
            // reader's default colour applies.
            if (cf.foreground().style() != Qt::NoBrush) text_ += QStringLiteral("\\cf%1").arg(farbe(cf.foreground().color()));
            text_ += u' ' + rtfZeichen(fr.text()) + u'}';
        }
        // In a cell, the paragraph is not closed with \par, because tabelle ends the cell's
        // content with \cell.
        text_ += inZelle ? QStringLiteral("\n") : QStringLiteral("\\par\n");
    }

    // First works out each column's right border in twips. Example: a width of 10206 at 100% with
    // two columns, the first at 30% and the second open. The fixed part is 3061.8, and the open
    // column gets the remaining 7144.2. The borders become 3062 and 10206.
    void tabelle(QTextTable* t)
    {
        const QTextTableFormat tf = t->format();
        const int spalten = t->columns();
        const QList<QTextLength> vorgaben = tf.columnWidthConstraints();
        const qreal gesamt = tf.width().type() == QTextLength::PercentageLength ? breite_ * tf.width().rawValue() / 100.0 : breite_;
        QList<int> grenzen;
        qreal x = 0, fest = 0;
        int offen = 0;
        for (int c = 0; c < spalten; ++c) {
            const QTextLength l = vorgaben.value(c);
            if (l.type() == QTextLength::PercentageLength) fest += gesamt * l.rawValue() / 100.0;
            else ++offen;
        }
        // Open columns share what is left equally. The share is clamped at 0 when the percentages
        // exceed the table width.
        const qreal rest = offen > 0 ? qMax<qreal>(gesamt - fest, 0) / offen : 0;
        for (int c = 0; c < spalten; ++c) {
            const QTextLength l = vorgaben.value(c);
            x += l.type() == QTextLength::PercentageLength ? gesamt * l.rawValue() / 100.0 : rest;
            grenzen << qRound(x);
        }
        // RTF needs the full row definition before each row. Header rows get \trhdr so readers
        // repeat them on every page.
        for (int r = 0; r < t->rows(); ++r) {
            QString zeile = QStringLiteral("\\trowd\\trgaph70\\trleft0");
            if (r < tf.headerRowCount()) zeile += QStringLiteral("\\trhdr");
            for (int c = 0; c < spalten; ++c) {
                const QTextTableCell zelle = t->cellAt(r, c);
                // cellAt returns the spanning cell for a covered position. A cell covered from a
                // row above continues the vertical merge and keeps its own \cellx. A cell covered
                // only from the left is skipped, because the spanning cell's \cellx already
                // reaches past it.
                if (zelle.column() != c || zelle.row() != r) {
                    // covered by a cell spanning rows or columns: merged in RTF too
                    if (zelle.row() != r) zeile += QStringLiteral("\\clvmrg");
                    else continue;
                } else if (zelle.rowSpan() > 1) {
                    zeile += QStringLiteral("\\clvmgf");
                }
                const QBrush bg = zelle.format().background();
                if (bg.style() != Qt::NoBrush) zeile += QStringLiteral("\\clcbpat%1").arg(farbe(bg.color()));
                if (tf.border() > 0)
                    zeile += QStringLiteral("\\clbrdrt\\brdrs\\brdrw5\\clbrdrl\\brdrs\\brdrw5\\clbrdrb\\brdrs\\brdrw5\\clbrdrr\\brdrs\\brdrw5");
                // A cell spanning columns ends at the border of its last column, clamped to the
                // table's last column.
                const int ende = zelle.columnSpan() > 1 ? grenzen.value(qMin(c + zelle.columnSpan() - 1, spalten - 1)) : grenzen.value(c);
                zeile += QStringLiteral("\\cellx%1").arg(ende);
            }
            text_ += zeile + u'\n';
            for (int c = 0; c < spalten; ++c) {
                const QTextTableCell zelle = t->cellAt(r, c);
                // This pass writes the cell contents and skips the same horizontally covered
                // positions as the definition pass, so each \cell matches a \cellx. A vertically
                // merged cell gets an empty paragraph.
                if (zelle.column() != c) continue;
                if (zelle.row() == r) {
                    for (auto it = zelle.begin(); !it.atEnd(); ++it) {
                        if (it.currentBlock().isValid()) absatz(it.currentBlock(), true);
                        else if (auto* innen = qobject_cast<QTextTable*>(it.currentFrame())) zellenText(innen);
                    }
                } else {
                    text_ += QStringLiteral("\\pard\\intbl ");
                }
                text_ += QStringLiteral("\\cell\n");
            }
            text_ += QStringLiteral("\\row\n");
        }
        // \pard resets the paragraph so the text after the table is no longer part of a table.
        text_ += QStringLiteral("\\pard\n");
    }

    // A table inside a cell: its text, row by row.
    void zellenText(QTextTable* t)
    {
        // Each cell's text is taken by selecting from its first to its last cursor position. The
        // cells of one row are joined by two spaces.
        for (int r = 0; r < t->rows(); ++r) {
            QStringList teile;
            for (int c = 0; c < t->columns(); ++c) {
                const QTextTableCell z = t->cellAt(r, c);
                if (z.row() == r && z.column() == c) {
                    QTextCursor a = z.firstCursorPosition(), b = z.lastCursorPosition();
                    a.setPosition(b.position(), QTextCursor::KeepAnchor);
                    teile << a.selectedText();
                }
            }
            text_ += QStringLiteral("\\pard\\intbl ") + rtfZeichen(teile.join(QStringLiteral("  "))) + u'\n';
        }
    }

    // Only a reference to the document is held, so a Schreiber must not outlive the document;
    // rtfAusDokument uses it only within the call.
    const QTextDocument& doc_;
    int breite_;
    QString text_;
    QList<QColor> farben_;
    QHash<QRgb, int> index_;
};

} // namespace

QString rtfAusDokument(const QTextDocument& doc, const QString& titel, int textBreiteTwips)
{
    // The root frame is not inside a cell, so rahmen starts with inZelle false.
    Schreiber s(doc, textBreiteTwips);
    s.rahmen(doc.rootFrame(), false);
    return s.ergebnis(titel);
}

} // namespace wk::output
