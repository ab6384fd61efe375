#pragma once
// The search dialog's lists without widgets: regions, areas, summit names and
// route names narrowing each other down, and the matching summits or routes
// with the dates of a person's successful ascents.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace wk::suche {

struct Eintrag {
    int id = 0;
    QString text;
};

// Where to look: a region, an area of it (the area wins), or everywhere (0, 0).
struct Bereich {
    int regionId = 0;
    int gebietId = 0;
};

QList<Eintrag> regionen();
// The home region (code "SSZ"), 0 when the logbook has none.
int heimatregion();
QList<Eintrag> gebiete(int regionId);   // 0: all areas
QStringList gipfelNamen(const Bereich& b);
// gipfel: only routes on summits of that name.
QStringList wegNamen(const Bereich& b, const QString& gipfel = {});

// One found summit (typ 6) or route (typ 7).
struct Treffer {
    int typ = 0;
    int id = 0;
    int posnr = 0;
    int objekttyp = 0;    // summit or route type
    int status = 0;
    int sperrAb = 0, sperrBis = 0;
    int begangen = 0;     // 0 not, 1 climbed, 2 led (by the person)
    bool markiert = false;   // route X = "T"
    QString text;         // caption
    QList<QDate> daten;   // the person's successful ascents, by date
};

QList<Treffer> gipfelTreffer(const Bereich& b, const QString& gipfel, int personId);
// gipfel may be empty: routes of that name on any summit of the scope.
int wegAnzahl(const Bereich& b, const QString& gipfel, const QString& weg);
QList<Treffer> wegTreffer(const Bereich& b, const QString& gipfel, const QString& weg, int personId);

// "Ein Wege" for one route, else "n Wege"; "n Gipfel" for summits.
QString ergebnisText(int anzahl, bool wege);

// The entry of the list that a typed name stands for: the exact name, the
// same letters in other case, a spelling the dictionaries know, or the name
// written with ae/oe/ue/ss for umlauts and "ß" (and the other way round).
// Empty when none fits.
QString namePassend(const QStringList& liste, const QString& eingabe, bool gipfel);

} // namespace wk::suche
