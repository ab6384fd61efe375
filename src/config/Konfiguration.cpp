/*
 * Keeps the program's settings as one DOM document, loaded from an XML file or started empty,
 * whose element texts are read and written through "@"-separated key paths and which is written
 * back as ISO-8859-1 bytes. laden or neuLeer must run before any lookup returns or stores
 * anything. A failed load leaves the instance unloaded, and speichern then refuses to write.
 * element resolves a key from its last name to its first and creates missing elements on the way;
 * fctOption and pcdOptionSetzen build on it and expand "~\" into the program folder. The free
 * functions act on konfiguration(), which is the built-in instance unless setzeKonfiguration
 * installs another.
 */
#include "config/Konfiguration.h"
#include "config/Dialoge.h"

#include <QCoreApplication>
#include <QDomText>
#include <QFile>
#include <QSaveFile>

namespace wk {

namespace {

// element rejects deeper keys with a dialog; "a@b@c@d@e" splits into five names and fails.
constexpr int MaxEbenen = 4;
// Written at the head of every file; alsBytes strips the DOM's own declaration so that only this
// one appears.
const QByteArray Kopfzeile = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n");

// A name the file can hold and read back; anything else would make the whole
// file unreadable at the next start.
bool gueltigerName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Characters beyond Latin-1 would be written as character references, which are not
        // allowed inside element names.
        if (c.unicode() > 0xFF)
            return false;
        // A name starts with a letter or "_"; digits, "-" and "." may only follow. So "a1.b"
        // passes, while "1a", "-x" and "a:b" fail.
        const bool ok = c.isLetter() || c == u'_' || (i > 0 && (c.isDigit() || c == u'-' || c == u'.'));
        if (!ok)
            return false;
    }
    return true;
}

// XML 1.0 cannot carry most control characters, not even as references.
QString nurXmlZeichen(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        // A well-formed surrogate pair is kept whole; a lone surrogate falls through to the next
        // test and is dropped.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            r += c;
            r += s.at(++i);
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF)
            continue;
        // Tab, newline and carriage return are the only control characters kept below 0x20.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue;
        r += c;
    }
    return r;
}

// Code points up to 0xFF become single bytes, the rest hexadecimal references: "€" (U+20AC) gives
// "&#x20AC;". A surrogate pair is combined first, so U+1F600 yields one reference, "&#x1F600;",
// not two.
QByteArray alsLatin1MitReferenzen(const QString& s)
{
    QByteArray r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t cp = s.at(i).unicode();
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            ++i;
        }
        if (cp <= 0xFF)
            r += char(cp);
        else
            r += "&#x" + QByteArray::number(quint32(cp), 16).toUpper() + ';';
    }
    return r;
}

// Joins only the direct text children. QDomElement::text() would also pull in the text of nested
// sections, which an element on a key path can hold.
QString direkterText(const QDomElement& e)
{
    QString t;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText())   // CDATA sections are text nodes too
            t += n.nodeValue();
    return t;
}

// Constructed during static initialisation with an empty folder, so programmordner() falls back to
// the executable's folder at the time of the call.
Konfiguration g_standard;
Konfiguration* g_aktiv = nullptr;

} // namespace

Konfiguration::Konfiguration(const QString& programmordner)
{
    setzeProgrammordner(programmordner);
}

void Konfiguration::setzeProgrammordner(const QString& ordner)
{
    ordner_ = ordner;
    // "/opt/wk" becomes "/opt/wk/"; a value that already ends in "/" or "\" is kept as it is.
    if (!ordner_.isEmpty() && !ordner_.endsWith(u'/') && !ordner_.endsWith(u'\\'))
        ordner_ += u'/';
}

QString Konfiguration::programmordner() const
{
    // The built-in instance exists before the application object does.
    if (ordner_.isEmpty())
        return QCoreApplication::applicationDirPath() + u'/';
    return ordner_;
}

QString Konfiguration::standardDatei() const
{
    return programmordner() + Dateiname;
}

bool Konfiguration::laden(const QString& pfad)
{
    // The old document is dropped before anything is read, and pfad_ is set even if the load
    // fails. speichern() then knows the path but still refuses to write.
    schliessen();
    pfad_ = pfad;
    QFile f(pfad);
    // The file holds passwords: only its owner reads it. A wider file is narrowed.
    if (f.exists() && (f.permissions() & ~NurEigentuemer & ~(QFileDevice::ReadUser | QFileDevice::WriteUser)))
        f.setPermissions(NurEigentuemer);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler_ = QStringLiteral("Die Datei \"%1\" konnte nicht geöffnet werden: %2").arg(pfad, f.errorString());
        return false;
    }
    QString meldung;
    int zeile = 0, spalte = 0;
    QDomDocument doc;
    if (!doc.setContent(f.readAll(), &meldung, &zeile, &spalte)) {
        fehler_ = QStringLiteral("Die Datei \"%1\" ist fehlerhaft (Zeile %2, Spalte %3): %4")
                      .arg(pfad).arg(zeile).arg(spalte).arg(meldung);
        return false;
    }
    if (doc.documentElement().isNull()) {
        fehler_ = QStringLiteral("Die Datei \"%1\" enthält kein Wurzelelement.").arg(pfad);
        return false;
    }
    // doc_ changes only after a successful parse with a root element.
    doc_ = doc;
    geladen_ = true;
    return true;
}

void Konfiguration::neuLeer(const QString& pfad)
{
    schliessen();
    pfad_ = pfad;
    // After schliessen the document is empty, so the new root is its only element.
    doc_.appendChild(doc_.createElement(Wurzel));
    geladen_ = true;
}

void Konfiguration::schliessen()
{
    doc_ = QDomDocument();
    geladen_ = false;
    fehler_.clear();
}

QByteArray Konfiguration::alsBytes() const
{
    // The declaration is written by hand: the parser keeps it with single
    // quotes, and the file has always carried double ones.
    QString text = doc_.toString(1);
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype ende = text.indexOf(QLatin1String("?>"));
        // Removes everything up to and including "?>", then the line breaks that follow it.
        text.remove(0, ende + 2);
        while (text.startsWith(u'\n') || text.startsWith(u'\r'))
            text.remove(0, 1);
    }
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return Kopfzeile + alsLatin1MitReferenzen(text);
}

bool Konfiguration::speichern()
{
    return speichern(pfad_);
}

bool Konfiguration::speichern(const QString& pfad)
{
    if (!geladen_) {
        fehler_ = QStringLiteral("Die Konfiguration ist nicht geladen und wird nicht gespeichert.");
        return false;
    }
    if (pfad.isEmpty()) {
        fehler_ = QStringLiteral("Für die Konfiguration ist kein Dateiname bekannt.");
        return false;
    }
    // Written aside and renamed, so a failure leaves the old file whole.
    QSaveFile f(pfad);
    // The chain stops at the first failing step. Without commit, QSaveFile discards its temporary
    // file and the old file stays untouched.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(NurEigentuemer) || f.write(alsBytes()) < 0 || !f.commit()) {
        fehler_ = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(pfad, f.errorString());
        return false;
    }
    // A successful save also clears an error left by an earlier call.
    fehler_.clear();
    return true;
}

bool Konfiguration::geruestSchreiben(const QString& pfad, QString* fehler)
{
    // Fixed bytes, written without a DOM, so this works before any instance is loaded.
    const QByteArray inhalt = Kopfzeile
        + "<Konfiguration>\n<DatenSicherung>\n<Zeilen></Zeilen>\n<Letzte></Letzte>\n"
          "<LetzteDatei></LetzteDatei>\n</DatenSicherung>\n</Konfiguration>\n";
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(NurEigentuemer) || f.write(inhalt) < 0 || !f.commit()) {
        if (fehler)
            *fehler = QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(pfad, f.errorString());
        return false;
    }
    return true;
}

// The depth check runs before the loaded check, so a key that is too deep shows the dialog even on
// an unloaded instance. Reading a key creates its missing elements, which changes the document.
// For "Grundfarbe@Farben@Ansicht" the walk is root, Ansicht, Farben, Grundfarbe. Where a name
// repeats among siblings, the first match is used.
QDomElement Konfiguration::element(const QString& schluessel)
{
    const QStringList teile = schluessel.split(u'@');
    if (teile.size() > MaxEbenen) {
        dialoge().fehler(FehlerZuTief);
        return {};
    }
    if (!geladen_)
        return {};
    for (const QString& t : teile)
        if (!gueltigerName(t)) {
            qWarning("Konfiguration: ungültiger Schlüssel \"%s\"", qUtf8Printable(schluessel));
            return {};
        }
    QDomElement e = doc_.documentElement();
    for (auto it = teile.crbegin(); it != teile.crend(); ++it) {
        QDomElement kind = e.firstChildElement(*it);
        if (kind.isNull())
            kind = e.appendChild(doc_.createElement(*it)).toElement();
        e = kind;
    }
    return e;
}

QString Konfiguration::ersetzeTilde(QString wert) const
{
    // With the folder "/opt/wk/", "~\Daten\x.fdb" becomes "/opt/wk/Daten\x.fdb"; the remaining
    // backslashes are left for fctOptionPfad.
    if (wert.contains(QLatin1String("~\\")))
        wert.replace(QLatin1String("~\\"), programmordner());
    return wert;
}

QString Konfiguration::fctOption(const QString& schluessel)
{
    const QDomElement e = element(schluessel);
    if (e.isNull())
        return {};
    return ersetzeTilde(direkterText(e));
}

bool Konfiguration::fctOptionJa(const QString& schluessel)
{
    return istJaWert(fctOption(schluessel));
}

QString Konfiguration::pcdOptionSetzen(const QString& schluessel, const QString& wert)
{
    QDomElement e = element(schluessel);
    if (e.isNull())
        return {};
    // Only the text is replaced; sections below the element stay.
    for (QDomNode n = e.firstChild(); !n.isNull();) {
        const QDomNode naechster = n.nextSibling();
        if (n.isText())
            e.removeChild(n);
        n = naechster;
    }
    // An empty value, or one made only of dropped characters, leaves the element with no text at
    // all.
    const QString text = nurXmlZeichen(wert);
    if (!text.isEmpty())
        e.insertBefore(doc_.createTextNode(text), e.firstChild());
    // The value is read back, so "~\x" returns with the folder already expanded.
    return ersetzeTilde(direkterText(e));
}

bool istJaWert(const QString& wert)
{
    static const QStringList ja = {QStringLiteral("JA"),   QStringLiteral("ON"),   QStringLiteral("X"),
                                   QStringLiteral("1"),    QStringLiteral("TRUE"), QStringLiteral("WAHR"),
                                   QStringLiteral("RICHTIG")};
    // " ja " and "On" give true; "yes", "" and "0" give false.
    return ja.contains(wert.trimmed().toUpper());
}

// Every free function goes through here, so switching instances affects all callers at once.
Konfiguration& konfiguration() { return g_aktiv ? *g_aktiv : g_standard; }
void setzeKonfiguration(Konfiguration* k) { g_aktiv = k; }

QString fctOption(const QString& schluessel) { return konfiguration().fctOption(schluessel); }
bool fctOptionJa(const QString& schluessel) { return konfiguration().fctOptionJa(schluessel); }
QString pcdOptionSetzen(const QString& schluessel, const QString& wert)
{
    return konfiguration().pcdOptionSetzen(schluessel, wert);
}

} // namespace wk

namespace wk {
QString fctOptionPfad(const QString& schluessel)
{
    QString p = fctOption(schluessel);
    // Example: "/opt/wk/Daten\x.fdb" becomes "/opt/wk/Daten/x.fdb".
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}
} // namespace wk
