/*
 * Builds a list of the summits of region 'SSZ' on which the person has no successful rope-team
 * row. It writes their GUIDs as a Windows-1252 text member of a zip archive ending in ".tbl", and
 * reads such an archive back into TMP_GIPFELLISTE. Export assembles three "#" header lines and one
 * GUID a line with CR LF, and writes the archive under a ".tmp" name that is renamed onto the
 * target only after libzip has closed it. Loading finds the member by the archive's name without
 * ".tbl" and reads it whole into memory. It keeps "#" lines as info and 32-digit hex lines as
 * GUIDs, then replaces the table's rows in one database step. Both functions report failures as
 * German text in fehler instead of throwing.
 */
#include "output/Gipfelliste.h"

#include "db/DM1.h"
#include "import/Sonderformat.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <zip.h>

namespace wk::output {

using wk::db::DbFehler;
using wk::db::dm1;

QString gipfellisteVorschlag(const QString& nutzerName)
{
    return QStringLiteral("Gipfelliste ") + nutzerName + QLatin1Char(' ') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmm"));
}

QStringList unbestiegeneGipfelGuids(int personId)
{
    QStringList l;
    // A summit is listed when none of its routes has a rope-team row of the person with versuch
    // 'F'. The left joins keep summits without routes or ascents, whose count(s.id) is 0. Grouping
    // by GUID merges summits that share one, and null or blank GUIDs stay out.
    for (const QVariantMap& z : dm1().fctSQLZeilen(QStringLiteral(
             "select g.gip_guid from gipfel g join gebiete a on a.id = g.gebiet_id join regionen r on r.id = a.region_id "
             "left join wege w on w.gipfel_id = g.id left join begehungen b on b.weg_id = w.id "
             "left join seilschaft s on s.begehung_id = b.id and s.person_id = :P and s.versuch = 'F' "
             "where r.mid_r = 'SSZ' and g.gip_guid is not null and trim(g.gip_guid) <> '' "
             "group by g.gip_guid having count(s.id) = 0 order by g.gip_guid"),
             {{QStringLiteral("P"), personId}}))
        l << z.value(QStringLiteral("GIP_GUID")).toString().trimmed();
    return l;
}

GipfellisteErgebnis fctGipfellisteExportieren(int personId, const QString& nutzerName, const QString& datei)
{
    GipfellisteErgebnis e;
    QString archiv = datei;
    // "Liste" becomes "Liste.tbl" with member "Liste"; "Liste.TBL" stays as chosen, and its member
    // is also "Liste".
    if (!archiv.endsWith(QLatin1String(".tbl"), Qt::CaseInsensitive)) archiv += QStringLiteral(".tbl");
    // The member is named like the archive without ".tbl" (the loader relies on it).
    const QString member = QFileInfo(archiv).fileName().chopped(4);

    QStringList guids;
    try {
        guids = unbestiegeneGipfelGuids(personId);
    } catch (const DbFehler& f) {
        e.fehler = QStringLiteral("Die Gipfelliste konnte nicht gelesen werden: ") + f.text();
        return e;
    }
    QString text = QStringLiteral("# Wandkladde VI Gipfelliste\r\n# ") + nutzerName + QStringLiteral("\r\n# ") +
                   QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QStringLiteral("\r\n");
    for (const QString& g : guids) text += g + QStringLiteral("\r\n");
    const QByteArray inhalt = wk::import::alsWindows1252(text);

    // Written beside the target and renamed: a failure leaves no archive.
    const QString temp = archiv + QStringLiteral(".tmp");
    // A leftover temp file from an earlier run is removed before libzip creates a fresh one.
    QFile::remove(temp);
    int fehler = 0;
    zip_t* z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
    if (!z) {
        e.fehler = QStringLiteral("Die Datei %1 konnte nicht angelegt werden.").arg(archiv);
        return e;
    }
    // The final 0 leaves the buffer owned by inhalt, which lives until zip_close below has written
    // the data.
    zip_source_t* q = zip_source_buffer(z, inhalt.constData(), zip_uint64_t(inhalt.size()), 0);
    // When zip_file_add fails, the source still belongs to the caller and is freed here.
    // Discarding the archive and removing the temp file leave nothing on disk.
    if (!q || zip_file_add(z, member.toUtf8().constData(), q, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        if (q) zip_source_free(q);
        zip_discard(z);
        QFile::remove(temp);
        e.fehler = QStringLiteral("Die Gipfelliste konnte nicht in %1 geschrieben werden.").arg(archiv);
        return e;
    }
    // zip_close is where the file is actually written; on failure the archive handle is still
    // open, hence zip_discard.
    if (zip_close(z) < 0) {
        zip_discard(z);
        QFile::remove(temp);
        e.fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(archiv);
        return e;
    }
    // QFile::rename does not replace an existing file, so the old archive is removed first.
    QFile::remove(archiv);
    if (!QFile::rename(temp, archiv)) {
        QFile::remove(temp);
        e.fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(archiv);
        return e;
    }
    e.archiv = archiv;
    e.gipfel = int(guids.size());
    return e;
}

GipfellisteLaden fctGipfellisteLaden(const QString& archiv)
{
    GipfellisteLaden e;
    int fehler = 0;
    zip_t* z = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &fehler);
    if (!z) {
        e.fehler = QStringLiteral("Die Gipfelliste %1 konnte nicht geöffnet werden.").arg(QFileInfo(archiv).fileName());
        return e;
    }
    // For "A.tbl" the member looked for is "A"; an archive with any other ending is searched for
    // its full file name.
    const QString name = QFileInfo(archiv).fileName().chopped(archiv.endsWith(QLatin1String(".tbl"), Qt::CaseInsensitive) ? 4 : 0);
    zip_int64_t index = zip_name_locate(z, name.toUtf8().constData(), 0);
    if (index < 0 && zip_get_num_entries(z, 0) == 1) index = 0;   // a renamed archive keeps its member
    QByteArray inhalt;
    if (index >= 0) {
        zip_stat_t st;
        zip_stat_init(&st);
        // A list of summit GUIDs is small; a huge member is no list.
        if (zip_stat_index(z, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size < 16 * 1024 * 1024) {
            if (zip_file_t* f = zip_fopen_index(z, zip_uint64_t(index), 0)) {
                inhalt.resize(qsizetype(st.size));
                const zip_int64_t n = zip_fread(f, inhalt.data(), st.size);
                zip_fclose(f);
                // A short read counts as no list: the content is dropped and the error below is
                // reported.
                if (n != zip_int64_t(st.size)) inhalt.clear(), index = -1;
            }
        } else {
            index = -1;
        }
    }
    zip_close(z);
    if (index < 0) {
        e.fehler = QStringLiteral("Die Datei %1 enthält keine Gipfelliste.").arg(QFileInfo(archiv).fileName());
        return e;
    }

    const QString text = wk::import::ausWindows1252(inhalt);
    QStringList info, guids;
    static const QRegularExpression guid(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    // The alternation tries "\r\n" first, so CR LF, LF and lone CR each end one line.
    for (QString zeile : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        zeile = zeile.trimmed();
        if (zeile.startsWith(u'#')) {
            info << (zeile.startsWith(QLatin1String("# ")) ? zeile.mid(2) : zeile.mid(1));
        } else if (!zeile.contains(u'#') && guid.match(zeile).hasMatch()) {
            guids << zeile.toUpper();
        }
    }
    try {
        auto& v = dm1().verbindung();
        // The delete and all inserts run between schritt and abschliessen. A DbFehler leaves
        // before abschliessen is reached and is reported through fehler.
        wk::db::Arbeitsschritt schritt(dm1());
        v.ausfuehren(QStringLiteral("delete from tmp_gipfelliste"));
        wk::db::FbAbfrage ins(v);
        ins.setSql(QStringLiteral("insert into tmp_gipfelliste (guid) values (:GUID)"));
        for (const QString& g : guids) {
            ins.param(QStringLiteral("GUID"), g);
            ins.ausfuehren();
        }
        schritt.abschliessen();
    } catch (const DbFehler& f) {
        e.fehler = QStringLiteral("Die Gipfelliste konnte nicht übernommen werden: ") + f.text();
        return e;
    }
    e.gipfel = int(guids.size());
    // Info lines are joined with '\r', one per "#" line of the file, in file order.
    e.info = info.join(QLatin1Char('\r'));
    return e;
}

} // namespace wk::output
