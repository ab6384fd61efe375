// Reads every route of a large catalogue through the program's helpers and
// through the bare client interface, and prints both rates and their ratio.
//   bench_helfer [ROUTEN=25000] [DURCHLAEUFE=5]
#include "config/Konfiguration.h"
#include "db/DM1.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <cstdio>

using namespace Firebird;

// Both reading paths use this statement, and helferLesen reads the same eight columns by name.
static const char* kSql = "select id, weg, gipfel_id, grdx, posnr, nr, grad, notiz from wege";

// Bare reading: the statement's own message, each field decoded into the same
// values the program needs (integers, Latin-1 text, memo text).
static qint64 bareLesen(wk::db::FbVerbindung& v)
{
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    // The statement is prepared on the program's own attachment and transaction, with SQL dialect
    // 3. ThrowStatusWrapper turns any error into an exception.
    IStatement* stmt = v.attachment()->prepare(&st, v.transaktion(), 0, kSql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    const unsigned n = meta->getCount(&st);
    std::vector<unsigned> off(n), nulloff(n), typ(n);
    for (unsigned i = 0; i < n; ++i) {
        off[i] = meta->getOffset(&st, i);
        nulloff[i] = meta->getNullOffset(&st, i);
        // Clearing the low bit, which marks a nullable column in Firebird type codes, lets
        // nullable and not-null columns share one case.
        typ[i] = meta->getType(&st, i) & ~1u;
    }
    // A single buffer laid out by the output metadata receives every row in turn.
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, v.transaktion(), nullptr, nullptr, meta, 0);
    qint64 summe = 0;
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        for (unsigned i = 0; i < n; ++i) {
            // Each field has a short null indicator, and a nonzero value means NULL, so the field
            // is skipped.
            if (*reinterpret_cast<short*>(&buf[nulloff[i]])) continue;
            const unsigned char* p = &buf[off[i]];
            switch (typ[i]) {
            case SQL_LONG: { int x; std::memcpy(&x, p, 4); summe += x; break; }
            case SQL_SHORT: { short x; std::memcpy(&x, p, 2); summe += x; break; }
            case SQL_INT64: { qint64 x; std::memcpy(&x, p, 8); summe += x; break; }
            case SQL_VARYING: {
                // A VARYING field holds a two-byte length followed by that many bytes.
                unsigned short len; std::memcpy(&len, p, 2);
                summe += QString::fromLatin1(reinterpret_cast<const char*>(p + 2), len).size();
                break;
            }
            case SQL_TEXT: summe += QString::fromLatin1(reinterpret_cast<const char*>(p), int(meta->getLength(&st, i))).size(); break;
            case SQL_BLOB: {
                ISC_QUAD id; std::memcpy(&id, p, sizeof id);
                IBlob* blob = v.attachment()->openBlob(&st, v.transaktion(), &id, 0, nullptr);
                QByteArray daten;
                char seg[32768];
                unsigned len = 0;
                for (;;) {
                    int r = blob->getSegment(&st, sizeof seg, seg, &len);
                    // RESULT_SEGMENT means only part of a segment fit, so reading goes on. Any
                    // other result, including no more data, ends the loop.
                    if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
                    daten.append(seg, int(len));
                }
                blob->close(&st);
                summe += QString::fromLatin1(daten).size();
                break;
            }
            default: break;
            }
        }
    }
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    st.dispose();
    return summe;
}

static qint64 helferLesen()
{
    // The same statement goes through the program's helpers, which fetch every field by column
    // name.
    auto& q = wk::db::dm1().pcdSQLOeffnen(QString::fromLatin1(kSql));
    qint64 summe = 0;
    for (; !q.eof(); q.weiter()) {
        summe += q.zahl(QStringLiteral("ID")) + q.zahl(QStringLiteral("GIPFEL_ID")) + q.zahl(QStringLiteral("GRDX"))
               + q.zahl(QStringLiteral("POSNR")) + q.zahl(QStringLiteral("NR"));
        summe += q.text(QStringLiteral("WEG")).size() + q.text(QStringLiteral("GRAD")).size() + q.text(QStringLiteral("NOTIZ")).size();
    }
    q.schliessen();
    return summe;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Arguments are read with atoi; a missing argument gives 25000 routes and 5 runs.
    const int routen = argc > 1 ? atoi(argv[1]) : 25000;
    const int laeufe = argc > 2 ? atoi(argv[2]) : 5;
    // The database copy lives in a temporary directory that QTemporaryDir removes when main
    // returns.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.fdb"));
    QFile::copy(QStringLiteral(WK_TEMPLATE_DB), db);
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    wk::Konfiguration konfig(dir.path());
    konfig.neuLeer();
    wk::setzeKonfiguration(&konfig);
    auto& dm = wk::db::dm1();
    if (!dm.fctDBVerbindungAufbauen(db)) return 1;

    const qint64 vorhanden = dm.fctSQLZahl(QStringLiteral("select count(*) from wege"));
    const int gebiet = int(dm.fctSQLZahl(QStringLiteral("select min(id) from gebiete")));
    QElapsedTimer t;
    t.start();
    // Inserts only the routes still missing, routen minus vorhanden, none if the catalogue is
    // already large enough. Each block of 17 routes gets a new summit in the lowest area, and the
    // first summit is created at i = 0 before the first route. For example, 25000 new routes get
    // 1471 summits, and every fifth route gets a note.
    dm.verbindung().ausfuehren(QStringLiteral(
        "execute block as declare i integer = 0; declare g integer; begin "
        "while (i < %1) do begin "
        "  if (mod(i, 17) = 0) then begin "
        "    g = gen_id(gen_gipfel_id, 1); "
        "    insert into gipfel (id, gebiet_id, gipfel, typ) values (:g, %2, 'Messgipfel ' || :i, 0); end "
        "  insert into wege (gipfel_id, weg, grdx, posnr, nr, typ, notiz) "
        "    values (:g, 'Messweg ' || :i, mod(:i, 20) + 1, mod(:i, 17) + 1, :i, 0, case when mod(:i, 5) = 0 then 'Notiz' end); "
        "  i = i + 1; end end").arg(qMax<qint64>(0, routen - vorhanden)).arg(gebiet));
    dm.commitRetaining();
    // Counts again, so the rates use the catalogue's actual size.
    const qint64 anzahl = dm.fctSQLZahl(QStringLiteral("select count(*) from wege"));
    std::printf("Katalog: %lld Wege (angelegt in %lld ms)\n", anzahl, t.elapsed());

    // One warm-up each, then alternate so both see the same cache.
    bareLesen(dm.verbindung());
    helferLesen();
    qint64 bareNs = 0, helferNs = 0;
    for (int i = 0; i < laeufe; ++i) {
        t.restart();
        bareLesen(dm.verbindung());
        bareNs += t.nsecsElapsed();
        t.restart();
        helferLesen();
        helferNs += t.nsecsElapsed();
    }
    // Rows per second over all runs: the row count times the number of runs, divided by the summed
    // seconds.
    const double bareRate = double(anzahl) * laeufe / (double(bareNs) / 1e9);
    const double helferRate = double(anzahl) * laeufe / (double(helferNs) / 1e9);
    std::printf("Client-Schnittstelle: %10.0f Zeilen/s\n", bareRate);
    std::printf("Hilfsfunktionen:      %10.0f Zeilen/s\n", helferRate);
    // The ratio of the total times minus one. For example, 1150 ms against 1000 ms prints +15.0 %.
    std::printf("Mehraufwand der Hilfsfunktionen: %+.1f %% (Ziel: hoechstens +15 %%)\n",
                (double(helferNs) / double(bareNs) - 1.0) * 100.0);
    dm.pcdDBVerbindungAbbauen();
    return 0;
}
