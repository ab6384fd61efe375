#pragma once
// "LetzteMeldung.txt": the last text of the message pane, kept in the
// temporary folder whenever it is about to disappear.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace wk::app {

inline constexpr const char* LetzteMeldungDateiname = "LetzteMeldung.txt";

// The lines to save for a pane text, with the "[Letzte Meldung vom ...]" header
// put on top unless the first line has one; empty when the text is blank.
QStringList letzteMeldungZeilen(const QString& text, const QDateTime& jetzt);

// Saves the lines to the folder's "LetzteMeldung.txt"; false on failure.
bool letzteMeldungSchreiben(const QString& ordner, const QStringList& zeilen);

// The saved text; empty when there is no file.
QString letzteMeldungLesen(const QString& ordner);

} // namespace wk::app
