/*
 * Inserts test rows through the connection given to the constructor or, when there is none,
 * through the process-wide data module dm1(). sql runs a statement and zahl reads one number; each
 * builds an FbAbfrage and binds named parameters. On the bare-connection path each turns a
 * DbFehler into a non-fatal gtest failure instead of letting it propagate. neu draws keys either
 * from the table's generator or from dm1().fctNeueID. Most builders take a key from neu first and
 * insert it explicitly, while land, art, nutzer and kommentar read back keys the database
 * assigned. ich() makes one user per Katalog on first use and writes it into Sitzung, and ascents
 * without a team rely on it.
 */
#include "Katalog.h"

#include <gtest/gtest.h>

namespace wk::test {

using wk::db::dm1;

// Chosen on each call, so a Katalog without its own connection follows whatever dm1() returns at
// that moment.
wk::db::FbVerbindung& Katalog::verbindung() { return db_ ? *db_ : dm1().verbindung(); }

void Katalog::sql(const QString& text, const wk::db::Parameter& p)
{
    // ADD_FAILURE records the error and lets the test go on; the caller gets no signal, and a key
    // it returns may name no row.
    try {
        wk::db::FbAbfrage q(verbindung());
        q.setSql(text);
        for (const auto& [name, wert] : p) q.param(name, wert);
        q.ausfuehren();
    } catch (const wk::db::DbFehler& e) {
        ADD_FAILURE() << text.toStdString() << "\n" << e.text().toStdString();
    }
}

qint64 Katalog::zahl(const QString& text, const wk::db::Parameter& p)
{
    // Without its own connection the data module's helper runs the query; errors on that path are
    // not caught here.
    if (!db_) return dm1().fctSQLZahl(text, p);
    try {
        wk::db::FbAbfrage q(*db_);
        q.setSql(text);
        for (const auto& [name, wert] : p) q.param(name, wert);
        q.oeffnen();
        // Only the first column of the first row is read; no row gives 0, and so does a caught
        // error.
        return q.eof() ? 0 : q.wert(0).toLongLong();
    } catch (const wk::db::DbFehler& e) {
        ADD_FAILURE() << text.toStdString() << "\n" << e.text().toStdString();
        return 0;
    }
}

int Katalog::neu(const QString& tabelle)
{
    // With a bare connection the key comes from generator GEN_<table>_ID, e.g. GEN_GIPFEL_ID for
    // "GIPFEL"; otherwise fctNeueID gets the table name.
    return db_ ? int(db_->generator(QStringLiteral("GEN_") + tabelle + QStringLiteral("_ID"))) : dm1().fctNeueID(tabelle);
}

int Katalog::ich()
{
    // ich_ == 0 means not made yet; the first call creates person and user and sets the session
    // ids, and later calls return the cached person key.
    if (ich_ == 0) {
        ich_ = nutzerPerson(QStringLiteral("Tester"), QStringLiteral("Ich"));
        ichNutzer_ = nutzerVon(ich_);
        wk::db::Sitzung::nutzerId = ichNutzer_;
        wk::db::Sitzung::personId = ich_;
    }
    return ich_;
}

int Katalog::ichNutzer()
{
    // Called for its side effect, so ichNutzer_ is filled before it is returned.
    ich();
    return ichNutzer_;
}

int Katalog::land(const QString& nkz)
{
    // Looks up by code first; only when the code is absent is a row inserted, with the code also
    // used as the name, and its assigned id read back. Calling twice with "D" therefore returns
    // the same key.
    const int da = int(zahl(QStringLiteral("select first 1 id from land where nkz=:N"), {{"N", nkz}}));
    if (da > 0) return da;
    sql(QStringLiteral("insert into land (land, nkz, typisch) values (:L, :N, 'T')"), {{"L", nkz}, {"N", nkz}});
    return int(zahl(QStringLiteral("select first 1 id from land where nkz=:N"), {{"N", nkz}}));
}

int Katalog::region(const QString& name, const QString& kuerzel, int landId)
{
    // Here and in the builders below, a number of 0 or less and an empty optional text are bound
    // as a null QVariant, so the column gets NULL rather than 0 or ''.
    const int id = neu(QStringLiteral("REGIONEN"));
    sql(QStringLiteral("insert into regionen (id, region, land_id, b, region_mid) values (:ID, :R, :L, 'F', :M)"),
        {{"ID", id}, {"R", name}, {"L", landId > 0 ? QVariant(landId) : QVariant()},
         {"M", kuerzel.isEmpty() ? QVariant() : QVariant(kuerzel)}});
    return id;
}

int Katalog::gebiet(int regionId, const QString& name, int skala, int posnr)
{
    const int id = neu(QStringLiteral("GEBIETE"));
    sql(QStringLiteral("insert into gebiete (id, region_id, gebiet, skala, b, x, posnr) values (:ID, :R, :G, :S, 'F', 'F', :P)"),
        {{"ID", id}, {"R", regionId}, {"G", name}, {"S", skala > 0 ? QVariant(skala) : QVariant()},
         {"P", posnr > 0 ? QVariant(posnr) : QVariant()}});
    return id;
}

int Katalog::gruppe(int gebietId, const QString& name)
{
    const int id = neu(QStringLiteral("GIPFELGRUPPEN"));
    sql(QStringLiteral("insert into gipfelgruppen (id, gebiet_id, gruppe, b) values (:ID, :G, :N, 'F')"),
        {{"ID", id}, {"G", gebietId}, {"N", name}});
    return id;
}

int Katalog::gipfel(int gebietId, const QString& name, int posnr, int gruppeId, int typ)
{
    // Besides the generator key each summit gets a fresh GUID from TDM1::fctNeueGUID; status is 0
    // and the flags are 'F'.
    const int id = neu(QStringLiteral("GIPFEL"));
    sql(QStringLiteral("insert into gipfel (id, gip_guid, gebiet_id, gruppe_id, gipfel, posnr, typ, status, b, x, privat) "
                       "values (:ID, :U, :G, :GR, :N, :P, :T, 0, 'F', 'F', 'F')"),
        {{"ID", id}, {"U", wk::db::TDM1::fctNeueGUID()}, {"G", gebietId},
         {"GR", gruppeId > 0 ? QVariant(gruppeId) : QVariant()}, {"N", name},
         {"P", posnr > 0 ? QVariant(posnr) : QVariant()}, {"T", typ}});
    return id;
}

int Katalog::weg(int gipfelId, const QString& name, int grdx, int posnr, int typ)
{
    const int id = neu(QStringLiteral("WEGE"));
    // Routes follow the same pattern as summits: generator key, fresh GUID, and grdx or posnr of 0
    // stored as NULL.
    sql(QStringLiteral("insert into wege (id, weg_guid, gipfel_id, weg, posnr, typ, grdx, b, x, privat, status) "
                       "values (:ID, :U, :G, :N, :P, :T, :X, 'F', 'F', 'F', 0)"),
        {{"ID", id}, {"U", wk::db::TDM1::fctNeueGUID()}, {"G", gipfelId}, {"N", name},
         {"P", posnr > 0 ? QVariant(posnr) : QVariant()}, {"T", typ}, {"X", grdx > 0 ? QVariant(grdx) : QVariant()}});
    return id;
}

int Katalog::person(const QString& name, const QString& vorname, const QString& spitzname)
{
    const int id = neu(QStringLiteral("PERSONEN"));
    sql(QStringLiteral("insert into personen (id, name, vorname, spitzname, x) values (:ID, :N, :V, :S, 'F')"),
        {{"ID", id}, {"N", name}, {"V", vorname.isEmpty() ? QVariant() : QVariant(vorname)},
         {"S", spitzname.isEmpty() ? QVariant() : QVariant(spitzname)}});
    return id;
}

int Katalog::nutzerPerson(const QString& name, const QString& vorname)
{
    // Returns the person key; the user key from nutzer is dropped, and nutzerVon finds it again.
    const int p = person(name, vorname);
    nutzer(p);
    return p;
}

int Katalog::nutzer(int personId)
{
    // The database assigns the user id, so it is read back as the highest nutzer id for that
    // person; a person with no user row gives 0 through coalesce.
    sql(QStringLiteral("insert into nutzer (person, avatar) values (:P, 'F')"), {{"P", personId}});
    return nutzerVon(personId);
}

int Katalog::nutzerVon(int personId)
{
    return int(zahl(QStringLiteral("select coalesce(max(id), 0) from nutzer where person=:P"), {{"P", personId}}));
}

int Katalog::art(bool vorstieg)
{
    const QString v = vorstieg ? QStringLiteral("T") : QStringLiteral("F");
    // Reuses the lowest positive begart id with that lead flag; only when none exists is a row
    // named Vorstieg or Nachstieg added, and the highest id with that flag returned.
    const int id = int(zahl(QStringLiteral("select first 1 id from begart where id > 0 and vorstieg=:V order by id"), {{"V", v}}));
    if (id > 0) return id;
    sql(QStringLiteral("insert into begart (art, vorstieg) values (:A, :V)"),
        {{"A", vorstieg ? QStringLiteral("Vorstieg") : QStringLiteral("Nachstieg")}, {"V", v}});
    return int(zahl(QStringLiteral("select max(id) from begart where vorstieg=:V"), {{"V", v}}));
}

int Katalog::begehungMit(int wegId, const QVariant& datum, bool unsicher, const QVariant& duText, const QList<Teilnehmer>& team)
{
    // The ascent row comes first, then one seilschaft row per member, numbered posnr 1, 2, … in
    // the order of the team.
    const int id = neu(QStringLiteral("BEGEHUNGEN"));
    sql(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, du, du_text, x) values (:ID, :G, :W, :D, :U, :T, 'F')"),
        {{"ID", id}, {"G", wk::db::TDM1::fctNeueGUID()}, {"W", wegId}, {"D", datum},
         {"U", unsicher ? QStringLiteral("T") : QStringLiteral("F")}, {"T", duText}});
    // An empty team means ich() leads alone, which also creates and logs in the test user on first
    // use.
    const QList<Teilnehmer> alle = team.isEmpty() ? QList<Teilnehmer>{{ich(), Vorstieg}} : team;
    int pos = 0;
    for (const Teilnehmer& t : alle) {
        // VersuchterVorstieg counts as a lead for art and v and as an attempt for versuch: it
        // stores v='T', versuch='T', while Versuch stores v='F', versuch='T'.
        const bool vor = t.rolle == Vorstieg || t.rolle == VersuchterVorstieg;
        // art(vor) is looked up for each member and may insert a begart row the first time.
        sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch, posnr) values (:B, :P, :A, :V, :X, :N)"),
            {{"B", id}, {"P", t.person}, {"A", art(vor)}, {"V", vor ? QStringLiteral("T") : QStringLiteral("F")},
             {"X", t.rolle == Versuch || t.rolle == VersuchterVorstieg ? QStringLiteral("T") : QStringLiteral("F")}, {"N", ++pos}});
    }
    return id;
}

int Katalog::begehung(int wegId, const QDate& datum, const QList<Teilnehmer>& team)
{
    // A certain date: du is 'F' and there is no date text.
    return begehungMit(wegId, datum, false, {}, team);
}

int Katalog::begehungUnsicher(int wegId, int jahr, int monat, const QList<Teilnehmer>& team)
{
    // Stored as the program stores them: year only on 31 December, month and year on the 1st.
    const QDate d = monat > 0 ? QDate(jahr, monat, 1) : QDate(jahr, 12, 31);
    return begehungMit(wegId, d, true, {}, team);
}

int Katalog::kommentar(int zielTyp, int zielId, int qualitaet, const QString& text)
{
    // quelle is fixed at 6, the time is the server's current_timestamp, and an empty text stores
    // NULL.
    sql(QStringLiteral("insert into kommentare (ziel_typ, ziel_id, quelle, zeitstempel, qk, kommentar) "
                       "values (:T, :Z, 6, current_timestamp, :Q, :K)"),
        {{"T", zielTyp}, {"Z", zielId}, {"Q", qualitaet}, {"K", text.isEmpty() ? QVariant() : QVariant(text)}});
    // The new key is read back as the highest id in the whole kommentare table.
    return int(zahl(QStringLiteral("select max(id) from kommentare")));
}

} // namespace wk::test
