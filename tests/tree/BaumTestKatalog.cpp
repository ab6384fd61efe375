/*
 * Helpers for the tree tests that write catalogue rows with plain SQL through the data module:
 * most take a key from fctNeueID for their table, insert the row with optional keys stored as NULL
 * when 0, and return the key. SetUp has to run first: it creates the user's person and a nutzer
 * row, puts both keys into Sitzung, and builds the 400 by 600 TBaum that kind and texte then read.
 * TearDown drops the tree before the base fixture tears down the database.
 */
#include "BaumTestKatalog.h"

using wk::tree::TBaum;
using wk::tree::TKnoten;

namespace wk::test {

void BaumTest::SetUp()
{
    DmTest::SetUp();
    // Stop when the base setup failed, since the helpers would have no database to write to.
    if (HasFatalFailure()) return;
    ich_ = person(QStringLiteral("Ich"));
    nutzer_ = neu(QStringLiteral("NUTZER"));
    // If fctNeueID gives no key for nutzer, the database picks one; either way the key is then
    // read back by person.
    if (nutzer_ > 0)
        sql(QStringLiteral("insert into nutzer (id, person) values (:ID, :P)"), {{"ID", nutzer_}, {"P", ich_}});
    else
        sql(QStringLiteral("insert into nutzer (person) values (:P)"), {{"P", ich_}});
    nutzer_ = int(zahl(QStringLiteral("select id from nutzer where person=:P"), {{"P", ich_}}));
    // The code under test takes the current user and person from Sitzung.
    wk::db::Sitzung::nutzerId = nutzer_;
    wk::db::Sitzung::personId = ich_;
    baum_ = std::make_unique<TBaum>();
    baum_->resize(400, 600);
}

void BaumTest::TearDown()
{
    // The tree goes first, while the database below it is still open.
    baum_.reset();
    DmTest::TearDown();
}

void BaumTest::sql(const QString& text, const wk::db::Parameter& p)
{
    // A failed statement fails the test with the last dialog text; ASSERT only leaves sql, so the
    // calling helper goes on.
    ASSERT_TRUE(dm().fctSQLAusfuehren(text, p)) << dialoge_->letzterText().toStdString();
}

int BaumTest::person(const QString& name)
{
    const int id = neu(QStringLiteral("PERSONEN"));
    sql(QStringLiteral("insert into personen (id, name, x) values (:ID, :N, 'F')"), {{"ID", id}, {"N", name}});
    return id;
}

int BaumTest::land(const QString& nkz)
{
    // A country with this code is reused, so calls with the same code return the same key; a new
    // one takes the code as its name as well.
    const int vorhanden = int(zahl(QStringLiteral("select first 1 id from land where nkz=:N"), {{"N", nkz}}));
    if (vorhanden > 0) return vorhanden;
    sql(QStringLiteral("insert into land (land, nkz, typisch) values (:L, :N, 'T')"), {{"L", nkz}, {"N", nkz}});
    return int(zahl(QStringLiteral("select first 1 id from land where nkz=:N"), {{"N", nkz}}));
}

int BaumTest::region(int landId, const QString& name, const QString& mid)
{
    const int id = neu(QStringLiteral("REGIONEN"));
    sql(QStringLiteral("insert into regionen (id, region, land_id, b, region_mid) values (:ID, :R, :L, 'F', :M)"),
        {{"ID", id}, {"R", name}, {"L", landId > 0 ? QVariant(landId) : QVariant()}, {"M", mid}});
    return id;
}

int BaumTest::gebiet(int regionId, const QString& name, int posnr)
{
    const int id = neu(QStringLiteral("GEBIETE"));
    sql(QStringLiteral("insert into gebiete (id, region_id, gebiet, b, x, posnr) values (:ID, :R, :G, 'F', 'F', :P)"),
        {{"ID", id}, {"R", regionId}, {"G", name}, {"P", posnr > 0 ? QVariant(posnr) : QVariant()}});
    return id;
}

int BaumTest::gruppe(int gebietId, const QString& name)
{
    const int id = neu(QStringLiteral("GIPFELGRUPPEN"));
    sql(QStringLiteral("insert into gipfelgruppen (id, gebiet_id, gruppe, b) values (:ID, :G, :N, 'F')"),
        {{"ID", id}, {"G", gebietId}, {"N", name}});
    return id;
}

int BaumTest::gipfel(int gebietId, const QString& name, int posnr, int gruppeId, int typ)
{
    const int id = neu(QStringLiteral("GIPFEL"));
    sql(QStringLiteral("insert into gipfel (id, gebiet_id, gruppe_id, gipfel, posnr, typ, status, b, x, privat) "
                       "values (:ID, :G, :GR, :N, :P, :T, 0, 'F', 'F', 'F')"),
        {{"ID", id},
         {"G", gebietId},
         {"GR", gruppeId > 0 ? QVariant(gruppeId) : QVariant()},
         {"N", name},
         {"P", posnr > 0 ? QVariant(posnr) : QVariant()},
         {"T", typ}});
    return id;
}

int BaumTest::weg(int gipfelId, const QString& name, int posnr, int typ)
{
    const int id = neu(QStringLiteral("WEGE"));
    sql(QStringLiteral("insert into wege (id, gipfel_id, weg, posnr, typ, grdx, b, x, privat, status) "
                       "values (:ID, :G, :N, :P, :T, 7, 'F', 'F', 'F', 0)"),
        {{"ID", id}, {"G", gipfelId}, {"N", name}, {"P", posnr > 0 ? QVariant(posnr) : QVariant()}, {"T", typ}});
    return id;
}

int BaumTest::artId(bool vorstieg)
{
    const QString v = vorstieg ? QStringLiteral("T") : QStringLiteral("F");
    // Reuses the first ascent kind with a positive key and the wanted lead flag; only when none
    // exists is one added, and its key is read back as the highest with that flag.
    int id = int(zahl(QStringLiteral("select first 1 id from begart where id > 0 and vorstieg=:V order by id"),
                      {{"V", v}}));
    if (id > 0) return id;
    sql(QStringLiteral("insert into begart (art, vorstieg) values (:A, :V)"),
        {{"A", vorstieg ? QStringLiteral("Vorstieg") : QStringLiteral("Nachstieg")}, {"V", v}});
    return int(zahl(QStringLiteral("select max(id) from begart where vorstieg=:V"), {{"V", v}}));
}

int BaumTest::begehung(int wegId, const QDate& datum, bool vorstieg, bool versuch, int personId)
{
    const int id = neu(QStringLiteral("BEGEHUNGEN"));
    sql(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, du, x) values (:ID, :G, :W, :D, 'F', 'F')"),
        {{"ID", id}, {"G", wk::db::TDM1::fctNeueGUID()}, {"W", wegId}, {"D", datum}});
    // The rope-team row: personId 0 puts the user's own person in; the kind and v follow vorstieg,
    // and X follows versuch.
    sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch) values (:B, :P, :A, :V, :X)"),
        {{"B", id},
         {"P", personId > 0 ? personId : ich_},
         {"A", artId(vorstieg)},
         {"V", vorstieg ? QStringLiteral("T") : QStringLiteral("F")},
         {"X", versuch ? QStringLiteral("T") : QStringLiteral("F")}});
    return id;
}

int BaumTest::kommentar(int zielTyp, int zielId, int qualitaet)
{
    sql(QStringLiteral("insert into kommentare (ziel_typ, ziel_id, quelle, zeitstempel, qk) "
                       "values (:T, :Z, 6, current_timestamp, :Q)"),
        {{"T", zielTyp}, {"Z", zielId}, {"Q", qualitaet}});
    // kommentare gets its key from the database, so the newest row's key is read back.
    return int(zahl(QStringLiteral("select max(id) from kommentare")));
}

void BaumTest::gipfelZaehlen(int gipfelId)
{
    // Runs the database's recount for the user's person on one summit.
    sql(QStringLiteral("execute procedure RECOUNT_GIPFELBEST(:P, :G)"), {{"P", ich_}, {"G", gipfelId}});
}

TKnoten* BaumTest::kind(QTreeWidgetItem* eltern, int typ, int id)
{
    return baum_->fctKindFindenOhneOeffnen(eltern, typ, id);
}

QStringList BaumTest::texte(QTreeWidgetItem* eltern)
{
    QStringList l;
    // A null parent means the top level, as in kind.
    const int n = eltern ? eltern->childCount() : baum_->topLevelItemCount();
    for (int i = 0; i < n; ++i) l << (eltern ? eltern->child(i) : baum_->topLevelItem(i))->text(0);
    return l;
}

} // namespace wk::test
