#pragma once
// The old program's texts for qualities, safety, summit types and status as
// the logbook stores them. A null QVariant means "store NULL".
#include <QString>
#include <QVariant>

namespace wk::import::wk5 {

QVariant qualitaet(const QString& t);     // summit QG, route QW
QVariant kinderfreundlich(const QString& t);   // summit KINDF
QVariant sicherheit(const QString& t);    // route SI
QVariant gipfelTyp(const QString& t);     // first letter
int status(const QString& t);             // first letter; 0 when unknown
QString flagge(const QString& t);         // "T" → 'T', else 'F'
// Count of ascents in a note: the three characters before ". Beg", digits only.
int anzahlAusNotiz(const QString& notiz);
// "A und B, C" → A, B, C
QStringList partnerListe(const QString& text);
// German count word with its first letter upper case: "Keinen", "Einen", "Zwei" … "Neun", else the number.
QString zahlwort(int n);

} // namespace wk::import::wk5
