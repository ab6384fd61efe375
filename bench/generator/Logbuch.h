#pragma once
// A large synthetic logbook for benchmarks: a catalogue of its own (one
// country, regions, areas with summit groups, summits, routes, comments) and
// users with thousands of ascents and their rope teams, written into a copy
// of the template database.
#include "db/Fb.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace wk::bench {

struct LogbuchGroesse {
    int regionen = 3;
    int gebiete = 30;              // spread over the regions
    int gipfel = 1500;             // spread over the areas
    int wege = 25000;              // spread over the summits, unevenly
    int nutzer = 3;
    int begehungenJeNutzer = 5000;
    int partner = 60;              // persons who are not users
    int kommentierteWege = 2500;   // routes with one to three comments
    unsigned saat = 4711;          // same size and seed, same logbook
};

// The catalogue (summits, routes, commented routes) times faktor; ascents
// per user set on their own (0 keeps them), as the big logbook has fewer
// than ten times as many.
LogbuchGroesse logbuchMal(double faktor, int begehungenJeNutzer = 0);

// Reads "--faktor F" and "--begehungen N" at args[i] (moving i past the
// value); false when args[i] is neither.
bool groesseArgument(const QStringList& args, int& i, LogbuchGroesse& g);

// Keys a benchmark needs to find its way into the logbook.
struct Logbuch {
    int land = 0;
    QVector<int> regionen;
    QVector<int> gebiete;
    QVector<int> nutzer;           // NUTZER.ID
    QVector<int> nutzerPersonen;   // their PERSONEN.ID
    int gipfelMitDenMeistenWegen = 0;
    int wegMitDenMeistenBegehungen = 0;   // of the first user
    int begehung = 0;                     // an ascent of the first user on that route
    int zeilen = 0;                       // rows written
};

// Copies the template database file to ziel (replacing it) and makes it writable.
bool vorlageKopieren(const QString& vorlage, const QString& ziel, QString* fehler = nullptr);

// Fills an open database. Commits at the end; progress goes to stderr.
Logbuch logbuchErzeugen(wk::db::FbVerbindung& db, const LogbuchGroesse& g = {});

// Reads the keys back from a logbook made earlier (same sizes).
Logbuch logbuchLesen(wk::db::FbVerbindung& db);

} // namespace wk::bench
