#pragma once
// How an ascent went, in the words of the logbook sites ("red point", "Lead
// O/S", "2nd dnf", "tr", tries), as the program's kind (BEGART.ART) and style
// (BEGSTIL.STIL) and the attempt flag.
#include <QString>
#include <QStringList>

namespace wk::import::fremd {

struct Begehungsweise {
    QString art;            // "Vorstieg", "Nachstieg", "TR", "solo"; empty: not said
    QString stil;           // "af", "RP"; empty: not said
    bool versuch = false;   // not climbed through (hang dog, attempt, dnf)
    QStringList unbekannt;  // words the table does not know
    bool operator==(const Begehungsweise&) const = default;
};

// The words of one or more columns, in order; a later column fills in only
// what the earlier ones left open. tries: the number of goes (8a.nu), read
// when no word gave the style: one go is a free ascent, more a red point.
Begehungsweise begehungsweiseLesen(const QStringList& texte, const QString& versuche = {});

} // namespace wk::import::fremd
