#pragma once
// The shared test builder: regions, areas, groups, summits, routes, persons,
// users and ascents written straight into the test's database through the
// process-wide data module (a DmTest installs it), or through a bare
// connection (DbTest) when given one. Every method returns the new key and
// fails the test when the database refuses.
//
//   Katalog k;
//   const int gipfel = k.gipfel(k.gebiet(k.region("Sächsische Schweiz", "SSZ"), "Bielatal"), "Kanzel");
//   const int weg = k.weg(gipfel, "Alter Weg", 7);
//   k.begehung(weg, QDate(2024, 5, 1), {{k.ich(), Katalog::Vorstieg}});
#include "db/DM1.h"

#include <QDate>
#include <QList>
#include <QString>

namespace wk::test {

class Katalog {
public:
    Katalog() = default;
    explicit Katalog(wk::db::FbVerbindung& db) : db_(&db) {}

    // VersuchterVorstieg: led, but an attempt.
    enum Rolle { Vorstieg, Nachstieg, Versuch, VersuchterVorstieg };
    struct Teilnehmer {
        int person;
        Rolle rolle = Nachstieg;
    };

    // A user ("Ich Tester") is made on first use of ich() and logged in
    // (wk::db::Sitzung).
    int ich();
    int ichNutzer();

    int land(const QString& nkz);   // an existing country of that code, or a new one
    int region(const QString& name, const QString& kuerzel = {}, int landId = 0);
    int gebiet(int regionId, const QString& name, int skala = 0, int posnr = 0);
    int gruppe(int gebietId, const QString& name);
    int gipfel(int gebietId, const QString& name, int posnr = 0, int gruppeId = 0, int typ = 1);
    // grdx: 1..24, 0 none.
    int weg(int gipfelId, const QString& name, int grdx = 0, int posnr = 0, int typ = 0);
    int person(const QString& name, const QString& vorname = {}, const QString& spitzname = {});
    // A person who is also a user of the program; returns the person key.
    int nutzerPerson(const QString& name, const QString& vorname = {});
    // Makes an existing person a user; returns the user key.
    int nutzer(int personId);
    int nutzerVon(int personId);

    // An ascent with its rope team in that order. Without a team: ich() leads.
    int begehung(int wegId, const QDate& datum, const QList<Teilnehmer>& team = {});
    // Uncertain date: only the year (month 0) or month and year known.
    int begehungUnsicher(int wegId, int jahr, int monat, const QList<Teilnehmer>& team = {});
    int kommentar(int zielTyp, int zielId, int qualitaet = 0, const QString& text = {});

    // A kind of ascent (BEGART) that leads or not.
    int art(bool vorstieg);

    // Rows the builder has no method for: a statement, a count, a new key.
    void sql(const QString& text, const wk::db::Parameter& p = {});
    qint64 zahl(const QString& text, const wk::db::Parameter& p = {});
    int neu(const QString& tabelle);

private:
    int begehungMit(int wegId, const QVariant& datum, bool unsicher, const QVariant& duText, const QList<Teilnehmer>& team);
    wk::db::FbVerbindung& verbindung();
    wk::db::FbVerbindung* db_ = nullptr;
    int ich_ = 0;
    int ichNutzer_ = 0;
};

} // namespace wk::test
