/*
 * Turns the message pane's text into lines that start with a header, saves them by writing aside
 * and renaming, and reads the saved text back.
 */
#include "app/LetzteMeldung.h"

#include <QDir>
#include <QSaveFile>
#include <QFile>

namespace wk::app {

QStringList letzteMeldungZeilen(const QString& text, const QDateTime& jetzt)
{
    if (text.trimmed().isEmpty()) return {};
    QString t = text;
    // Windows and old Mac line ends both become "\n" before splitting, so no line keeps a stray
    // '\r'.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The pane uses a paragraph separator between lines when its text is read whole.
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QStringList zeilen = t.split(QLatin1Char('\n'));
    // A text that was saved and shown again keeps its one header instead of gaining a second. A
    // new header is followed by an empty line.
    if (!zeilen.first().contains(QLatin1String("[Letzte Meldung"))) {
        zeilen.prepend(QString());
        zeilen.prepend(QStringLiteral("[Letzte Meldung vom ") + jetzt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                       + QLatin1Char(']'));
    }
    return zeilen;
}

bool letzteMeldungSchreiben(const QString& ordner, const QStringList& zeilen)
{
    QSaveFile f(QDir(ordner).filePath(QLatin1String(LetzteMeldungDateiname)));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    f.write(zeilen.join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    return f.commit();
}

QString letzteMeldungLesen(const QString& ordner)
{
    QFile f(QDir(ordner).filePath(QLatin1String(LetzteMeldungDateiname)));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString t = QString::fromUtf8(f.readAll());
    // The writer appends one newline after the last line, and dropping it here gives back exactly
    // the joined lines.
    if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    return t;
}

} // namespace wk::app
