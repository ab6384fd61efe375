/*
 * Fills the information pane's formatted text from the entries of one number and keeps the tips'
 * copy of the same XML file. An entry belongs to a number through the trimmed text of its first
 * "id" child, so several entries may share one. tippAn reads per-user flags from the loaded copy.
 * tippAbschalten and alleTippsAn go through aendern, which rereads the file, lets a step edit the
 * fresh document, writes it with alsBytes only when the step reports a change, and then adopts it
 * as the copy.
 */
#include "app/InfoTexte.h"

#include "app/FormMain.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace wk::app {

namespace {

// Only direct children of the root are searched. Every match is kept in file order; for example,
// ids " 12 " and "12" both match 12.
QList<QDomElement> eintraege(const QDomDocument& texte, int nummer)
{
    QList<QDomElement> l;
    const QString n = QString::number(nummer);
    for (QDomElement e = texte.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.firstChildElement(QStringLiteral("id")).text().trimmed() == n) l << e;
    return l;
}

QStringList kinderTexte(const QDomElement& e, const QString& name)
{
    QStringList l;
    for (QDomElement k = e.firstChildElement(name); !k.isNull(); k = k.nextSiblingElement(name)) l << k.text();
    return l;
}

// Applies the format at the first place the passage stands in the box.
void setzen(QTextDocument& box, const QString& text, const QTextCharFormat& format)
{
    if (text.isEmpty()) return;
    // If the passage also stands earlier, for example inside a line above the heading it belongs
    // to, only that earlier place gets the format.
    const qsizetype stelle = box.toPlainText().indexOf(text);
    if (stelle < 0) return;
    QTextCursor c(&box);
    c.setPosition(int(stelle));
    c.setPosition(int(stelle + text.size()), QTextCursor::KeepAnchor);
    c.mergeCharFormat(format);
}

// User key 7 gives the element name "N7".
QString flagName(int nutzerId) { return QStringLiteral("N") + QString::number(nutzerId); }

// Characters beyond Latin-1 become character references.
QByteArray latin1MitReferenzen(const QString& text)
{
    QByteArray b;
    b.reserve(text.size());
    // Working on code points gives a character beyond 16 bits one reference rather than two. For
    // example, "€" (U+20AC) becomes "&#8364;".
    for (const char32_t u : text.toUcs4()) {
        if (u < 256)
            b.append(char(u));
        else
            b.append("&#" + QByteArray::number(quint32(u)) + ';');
    }
    return b;
}

} // namespace

void infoTextFuellen(QTextDocument& box, const QDomDocument& texte, int nummer)
{
    box.clear();
    const QList<QDomElement> liste = eintraege(texte, nummer);
    if (liste.isEmpty()) return;
    QStringList zeilen;
    for (const QDomElement& e : liste) {
        zeilen << kinderTexte(e, QStringLiteral("titel")) << kinderTexte(e, QStringLiteral("zeile"));
        zeilen << QString();
        zeilen << kinderTexte(e, QStringLiteral("kommentar"));
    }
    box.setPlainText(zeilen.join(QLatin1Char('\n')));
    QTextCharFormat fett;
    fett.setFontWeight(QFont::Bold);
    QTextCharFormat grau;
    grau.setForeground(QColor(Qt::gray));
    QTextCharFormat achtung;
    achtung.setForeground(QColor(255, 0, 0));
    achtung.setFontWeight(QFont::Bold);
    // Grey is merged before red, so an "achtung" passage inside a remark ends up red. Bold from
    // earlier merges is kept.
    for (const QDomElement& e : liste) {
        for (const QString& t : kinderTexte(e, QStringLiteral("fett"))) setzen(box, t, fett);
        for (const QString& t : kinderTexte(e, QStringLiteral("titel"))) setzen(box, t, fett);
        for (const QString& t : kinderTexte(e, QStringLiteral("kommentar"))) setzen(box, t, grau);
        for (const QString& t : kinderTexte(e, QStringLiteral("achtung"))) setzen(box, t, achtung);
    }
}

bool infoTextVorhanden(const QDomDocument& texte, int nummer) { return !eintraege(texte, nummer).isEmpty(); }

void pcdInfoTextZeigen(TFormMain& f, int nummer)
{
    // A topic without a text of its own hides the pane rather than leave it empty.
    QTextDocument box;
    if (nummer > 0) {
        box.setDefaultFont(f.InfoText->font());
        infoTextFuellen(box, f.infoTexte(), nummer);
    }
    if (box.isEmpty())
        f.infoTextVerbergen();
    else
        f.infoTextZeigen(box.toHtml());
}

// ---------------------------------------------------------------- the tips' copy

InfoTexte::Laden InfoTexte::laden(const QString& pfad)
{
    // State is reset before any check, so a failed load leaves no document from an earlier file.
    // The path is kept, so a later aendern reports the problem itself.
    pfad_ = pfad;
    geladen_ = false;
    doc_ = QDomDocument();
    if (!QFileInfo::exists(pfad)) return Laden::Fehlt;
    QFile f(pfad);
    QDomDocument d;
    // Kaputt covers a file that exists but cannot be opened, is not well-formed XML, or has no
    // root element.
    if (!f.open(QIODevice::ReadOnly) || !d.setContent(&f) || d.documentElement().isNull()) return Laden::Kaputt;
    doc_ = d;
    geladen_ = true;
    return Laden::Ok;
}

bool InfoTexte::tippAn(int nummer, int nutzerId) const
{
    // No entry with that number means no tip. Among several entries, one whose flag is missing or
    // not "NEIN" shows it. The flag is trimmed and upper-cased first, so " nein " also counts as
    // off.
    bool an = false;
    for (const QDomElement& e : eintraege(doc_, nummer)) {
        const QString flag = e.firstChildElement(flagName(nutzerId)).text().trimmed().toUpper();
        if (flag != QLatin1String("NEIN")) an = true;
    }
    return an;
}

QByteArray InfoTexte::alsBytes(const QDomDocument& doc, const QByteArray& altesKopfstueck)
{
    static const QRegularExpression kodierung(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString kopf = QString::fromLatin1(altesKopfstueck);
    // Only the declaration up to the first "?>" is searched. Without one, indexOf gives -1 and
    // just one character is searched, so no encoding is found and UTF-8 is written.
    const auto m = kodierung.match(kopf.left(kopf.indexOf(QLatin1String("?>")) + 2));
    const QString name = m.hasMatch() ? m.captured(1).trimmed().toUpper() : QString();
    const bool latin1 = name == QLatin1String("ISO-8859-1") || name == QLatin1String("LATIN1") ||
                        name == QLatin1String("ISO8859-1") || name == QLatin1String("WINDOWS-1252");
    QString text = doc.toString(2);
    if (text.startsWith(QLatin1String("<?xml"))) {
        // The document's own declaration is dropped, because one naming the chosen encoding is put
        // in front below.
        text.remove(0, text.indexOf(QLatin1String("?>")) + 2);
        while (text.startsWith(u'\n') || text.startsWith(u'\r')) text.remove(0, 1);
    }
    if (!text.endsWith(u'\n')) text += u'\n';
    if (latin1)
        return QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n") + latin1MitReferenzen(text);
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + text.toUtf8();
}

bool InfoTexte::aendern(const std::function<bool(QDomDocument&)>& schritt, QString* fehler)
{
    const auto melden = [fehler](const QString& t) {
        if (fehler) *fehler = t;
        return false;
    };
    if (pfad_.isEmpty()) return melden(TextInfoNichtGefunden);
    // The file as it is now: another window may have written it since.
    QFile f(pfad_);
    if (!f.exists()) return melden(TextInfoNichtGefunden);
    if (!f.open(QIODevice::ReadOnly)) return melden(TextInfoNichtGelesen);
    const QByteArray alt = f.readAll();
    f.close();
    QDomDocument d;
    if (!d.setContent(alt) || d.documentElement().isNull()) return melden(TextInfoNichtGelesen);
    // A step that changes nothing writes nothing. The fresh document still replaces the copy, so
    // later checks see the file as it is now.
    if (!schritt(d)) {
        doc_ = d;
        geladen_ = true;
        return true;   // nothing to write
    }
    // QSaveFile writes aside and renames only on commit, so a failed write leaves both the old
    // file and doc_ as they were.
    QSaveFile neu(pfad_);
    if (!neu.open(QIODevice::WriteOnly) || neu.write(alsBytes(d, alt.left(200))) < 0 || !neu.commit())
        return melden(QStringLiteral("Die Datei WKOInfoTexte.XML konnte nicht geschrieben werden: %1").arg(neu.errorString()));
    doc_ = d;
    geladen_ = true;
    return true;
}

bool InfoTexte::tippAbschalten(int nummer, int nutzerId, QString* fehler)
{
    return aendern(
        [&](QDomDocument& d) {
            bool geaendert = false;
            // A missing flag is created. An exact "NEIN" is skipped; any other text, even " nein
            // ", becomes "NEIN" and counts as a change. Without an entry of that number nothing is
            // written and true is returned.
            for (QDomElement e : eintraege(d, nummer)) {
                QDomElement flag = e.firstChildElement(flagName(nutzerId));
                if (flag.isNull()) {
                    flag = d.createElement(flagName(nutzerId));
                    e.appendChild(flag);
                }
                if (flag.text() == QLatin1String("NEIN")) continue;
                while (flag.hasChildNodes()) flag.removeChild(flag.firstChild());
                flag.appendChild(d.createTextNode(QStringLiteral("NEIN")));
                geaendert = true;
            }
            return geaendert;
        },
        fehler);
}

bool InfoTexte::alleTippsAn(int nutzerId, QString* fehler)
{
    return aendern(
        [&](QDomDocument& d) {
            bool geaendert = false;
            for (QDomElement e = d.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                QDomElement flag = e.firstChildElement(flagName(nutzerId));
                // Every entry is visited whatever its id. Only present flags reading "NEIN" after
                // trimming and upper-casing are switched, since a missing flag already means the
                // tip is on.
                if (flag.isNull() || flag.text().trimmed().toUpper() != QLatin1String("NEIN")) continue;
                while (flag.hasChildNodes()) flag.removeChild(flag.firstChild());
                flag.appendChild(d.createTextNode(QStringLiteral("JA")));
                geaendert = true;
            }
            return geaendert;
        },
        fehler);
}

} // namespace wk::app
