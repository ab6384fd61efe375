#pragma once
// A small catalogue and log of ascents of its own for the tree tests: a user,
// a country, a region with areas, a summit group, summits, routes, ascents
// and comments. Built through the main data module on the test's database.
#include "TestDm.h"
#include "db/DM1.h"
#include "tree/Baum.h"

#include <QDate>

namespace wk::test {

class BaumTest : public DmTest {
protected:
    void SetUp() override;
    void TearDown() override;

    int neu(const QString& tabelle) { return dm().fctNeueID(tabelle); }
    void sql(const QString& text, const wk::db::Parameter& p = {});
    qint64 zahl(const QString& text, const wk::db::Parameter& p = {}) { return dm().fctSQLZahl(text, p); }

    int person(const QString& name);
    int land(const QString& nkz);                    // an existing country with that code, or a new one
    int region(int landId, const QString& name, const QString& mid);   // landId 0: without country
    int gebiet(int regionId, const QString& name, int posnr = 0);
    int gruppe(int gebietId, const QString& name);
    int gipfel(int gebietId, const QString& name, int posnr = 0, int gruppeId = 0, int typ = 1);
    int weg(int gipfelId, const QString& name, int posnr = 0, int typ = 0);
    // An ascent with the user in the rope team (led or seconded, or an attempt).
    int begehung(int wegId, const QDate& datum, bool vorstieg, bool versuch = false, int personId = 0);
    int kommentar(int zielTyp, int zielId, int qualitaet);
    int artId(bool vorstieg);
    void gipfelZaehlen(int gipfelId);

    // Finds a node among the direct children (or the top level) without opening it.
    wk::tree::TKnoten* kind(QTreeWidgetItem* eltern, int typ, int id);
    QStringList texte(QTreeWidgetItem* eltern);

    std::unique_ptr<wk::tree::TBaum> baum_;
    int nutzer_ = 0;
    int ich_ = 0;   // the user's person
};

} // namespace wk::test
