#include "domain/start/Startschritte.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"

namespace wk::start {

using wk::db::dm1;

void pcdTag68Sicherstellen()
{
    auto& dm = dm1();
    if (dm.fctSQLZahl(QStringLiteral("select count(*) from tags where id=68 and titel is not null and titel <> ''")) > 0) return;
    wk::db::Arbeitsschritt schritt;
    dm.ausfuehren(QStringLiteral("delete from tags where id=68"));
    dm.ausfuehren(QStringLiteral(
        "INSERT INTO TAGS (ID, TITEL, INFO, PARENT_TAG_ID, EBENE, POSNR, GIF, ICON, VORGABE, SHK) "
        "VALUES (68, 'Neuer Weg', 'Wege, die noch nicht im Kletterführer enthalten sind', NULL, 0, NULL, NULL, 128, 'F', 'T')"));
    schritt.abschliessen();
}

int fctHeimatregionId()
{
    return int(dm1().fctSQLZahl(QStringLiteral("SELECT FIRST 1 ID FROM REGIONEN WHERE MID_R='SSZ' ORDER BY ID")));
}

bool fctWk5DatenVorhanden()
{
    return dm1().fctSQLZahl(QStringLiteral("select count(reg_r) as n from IMPORT_WK5_REGIONEN")) > 0;
}

bool fctWk5BegehungenVorhanden()
{
    return dm1().fctSQLZahl(QStringLiteral("SELECT FIRST 1 1 FROM begehungen where (wk_vorsteiger is not null) "
                                           "or (wk_seilschaft is not null) or (wk_begnr is not null)")) > 0;
}

int fctFehlendeGuidsErgaenzen()
{
    auto& dm = dm1();
    const auto zeilen = dm.fctSQLZeilen(QStringLiteral("select id from begehungen where beg_guid is null"));
    // Blank counts as missing. A route's GUID is its key at the online service and
    // comes from there (upload, download): a made-up one would never match.
    const QString ohneGipfel = QStringLiteral("gip_guid is null or trim(gip_guid) = ''");
    const bool katalog = dm.fctSQLZahl(QStringLiteral("select count(*) from rdb$database where exists (select 1 from gipfel where %1)")
                                           .arg(ohneGipfel)) > 0;
    if (zeilen.isEmpty() && !katalog) return 0;
    // A GUID shows nowhere: no notice.
    wk::db::Arbeitsschritt schritt;
    int n = 0;
    for (const QVariantMap& z : zeilen) {
        n += int(dm.ausfuehrenAnzahl(QStringLiteral("UPDATE begehungen SET beg_guid=:GUID WHERE beg_guid is null AND id=:ID"),
                                     {{QStringLiteral("GUID"), wk::db::TDM1::fctNeueGUID()}, {QStringLiteral("ID"), z.value(QStringLiteral("ID"))}}));
    }
    if (katalog) {
        // A catalogue holds thousands of summits: one statement, a new GUID per row.
        n += int(dm.ausfuehrenAnzahl(QStringLiteral("UPDATE gipfel SET gip_guid=NEUE_GUID() WHERE ") + ohneGipfel));
    }
    schritt.abschliessen();
    return n;
}

} // namespace wk::start
