#pragma once
// Summit lists: the summits of the home region a person has not climbed yet,
// by GUID, as a small zip archive ".tbl" that another user loads as a tree
// filter.
#include <QString>
#include <QStringList>

namespace wk::output {

// "Gipfelliste " + user name + " " + yyyymmdd_hhnn
QString gipfellisteVorschlag(const QString& nutzerName);

// The GUIDs of the home region's summits without a successful ascent of the person.
QStringList unbestiegeneGipfelGuids(int personId);

struct GipfellisteErgebnis {
    QString archiv;   // the archive written
    int gipfel = 0;
    QString fehler;   // German text; empty: done
};
// Writes the text file "<name>" (lines "# Wandkladde VI Gipfelliste", "# " + user,
// "# " + dd.mm.yyyy hh:nn, then one GUID a line) into the archive name + ".tbl"
// (name as chosen when it already ends in ".tbl"). Only the archive remains;
// a failure leaves no file behind.
GipfellisteErgebnis fctGipfellisteExportieren(int personId, const QString& nutzerName, const QString& datei);

struct GipfellisteLaden {
    int gipfel = 0;      // GUIDs put into TMP_GIPFELLISTE
    QString info;        // the "#" lines without "# ", joined by line breaks
    QString fehler;      // German text; empty: loaded
};
// Reads the member named like the archive without ".tbl" (any member when
// there is just one) and fills TMP_GIPFELLISTE. Nothing is extracted to disk.
GipfellisteLaden fctGipfellisteLaden(const QString& archiv);

} // namespace wk::output
