/*
 * Fills page templates. It scans for "<#", parses the name and parameters that follow, and splices
 * in the text a replacer returns. Text that does not parse as a placeholder is copied unchanged.
 * The table variant shapes each value with parameterAnwenden, and vorlageLesen loads a template
 * file in the encoding it declares.
 */
#include "views/Vorlage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace wk::views {

namespace {

bool leerzeichen(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// Reads the placeholder whose "<#" stands at start; end: index after ">".
// False when it is none (no name, no closing ">").
bool platzhalterLesen(const QString& v, qsizetype start, QString& name, QStringList& parameter, qsizetype& ende)
{
    // The name runs from after "<#" to the first blank, ">" or "<". For example, <#Name titel="A
    // B"> gives the name "Name".
    qsizetype i = start + 2;
    const qsizetype n = v.size();
    while (i < n && !leerzeichen(v[i]) && v[i] != QLatin1Char('>') && v[i] != QLatin1Char('<')) ++i;
    name = v.mid(start + 2, i - start - 2);
    if (name.isEmpty()) return false;
    parameter.clear();
    QString teil;
    QChar anfuehrung;   // the quote that is open, null when none
    bool teilDa = false;
    for (; i < n; ++i) {
        const QChar c = v[i];
        // Inside quotes every character belongs to the value, blanks and ">" included, until the
        // same quote comes again.
        if (!anfuehrung.isNull()) {
            if (c == anfuehrung) anfuehrung = QChar();
            else teil += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            anfuehrung = c;
            // teilDa marks a parameter as present even when its quotes hold nothing, so "" gives
            // one empty parameter rather than none.
            teilDa = true;
        } else if (c == QLatin1Char('>') || leerzeichen(c)) {
            // A blank or ">" ends the parameter. For example, titel="Zwei Worte" collects titel=
            // and then the quoted text, and ">" stores it as titel=Zwei Worte.
            if (teilDa) parameter << teil;
            teil.clear();
            teilDa = false;
            if (c == QLatin1Char('>')) {
                ende = i + 1;
                return true;
            }
        } else if (c == QLatin1Char('<')) {
            return false;   // another tag begins: this was no placeholder
        } else {
            teil += c;
            teilDa = true;
        }
    }
    // The text ended before a ">", so this is not a placeholder.
    return false;
}

} // namespace

QString vorlageFuellen(const QString& vorlage, const Ersetzer& ersetzen)
{
    QString aus;
    aus.reserve(vorlage.size() * 2);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = vorlage.indexOf(QLatin1String("<#"), pos);
        if (start < 0) break;
        aus += QStringView(vorlage).mid(pos, start - pos);
        QString name;
        QStringList parameter;
        qsizetype ende = 0;
        if (platzhalterLesen(vorlage, start, name, parameter, ende)) {
            aus += ersetzen(name, parameter);
            pos = ende;
        } else {
            // A failed parse copies only "<#" and resumes right after it. The rest of the broken
            // placeholder becomes text, and any "<#" inside it is still found.
            aus += QLatin1String("<#");
            pos = start + 2;
        }
    }
    aus += QStringView(vorlage).mid(pos);
    return aus;
}

QString parameterAnwenden(const QString& wert, const QStringList& parameter)
{
    if (parameter.isEmpty()) return wert;
    QString titel, vor, nach, leer;
    for (const QString& p : parameter) {
        // The name is the part before the first "=", and the text is everything after it, so
        // further "=" signs stay in the text. A parameter without "=" gets an empty text.
        const QString name = p.section(QLatin1Char('='), 0, 0);
        const QString text = p.section(QLatin1Char('='), 1);
        // Unknown names are ignored; a repeated name keeps its last text.
        if (name == QLatin1String("titel")) titel = text;
        else if (name == QLatin1String("vor")) vor = text;
        else if (name == QLatin1String("nach")) nach = text;
        else if (name == QLatin1String("leer")) leer = text;
    }
    // A value of only whitespace counts as empty too. Then titel, vor and nach are dropped and
    // leer is returned, which is empty when not given.
    if (wert.trimmed().isEmpty()) return leer;
    return (titel.isEmpty() ? QString() : QStringLiteral("<h2>") + titel + QStringLiteral("</h2>")) + vor + wert + nach;
}

QString vorlageFuellen(const QString& vorlage, const QHash<QString, QString>& werte)
{
    return vorlageFuellen(vorlage, [&werte](const QString& name, const QStringList& parameter) {
        // werte.value gives an empty string for names not in the table.
        return parameterAnwenden(werte.value(name), parameter);
    });
}

QString vorlageLesen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        throw VorlageFehler(QStringLiteral("Die Seitenvorlage \"%1\" konnte nicht gelesen werden (%2).")
                                .arg(QFileInfo(pfad).fileName(), f.errorString()));
    const QByteArray daten = f.readAll();
    // decoderForHtml looks for a byte order mark or a charset in the HTML. When the resulting
    // decoder is not valid, UTF-8 is used.
    QStringDecoder dekoder = QStringDecoder::decoderForHtml(daten);
    if (!dekoder.isValid()) dekoder = QStringDecoder(QStringDecoder::Utf8);
    return dekoder.decode(daten);
}

} // namespace wk::views
