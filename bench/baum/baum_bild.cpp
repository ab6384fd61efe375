// A picture of the navigation tree: the sample catalogue of the template, in a
// copy with a user and a few ascents, opened down to a route.
//
//   baum_bild [--weg ID] [--datenbank DATEI] AUSGABE.png
// Without --weg the route with the most ascents in the home region is taken
// (or its first route); without --datenbank a fresh template copy is used.
#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "generator/Logbuch.h"
#include "tree/Baum.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

using namespace wk::tree;

// Makes a template copy with a user and a few ascents (unless --datenbank is given), builds the
// navigation tree, opens it down to one route and saves a picture of the widget.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    int weg = 0;
    QString datenbank, ausgabe;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        // Any other argument becomes the output path, the last one winning, so --weg given without
        // a value is taken as the output name.
        if (args[i] == QStringLiteral("--weg") && i + 1 < args.size()) weg = args[++i].toInt();
        else if (args[i] == QStringLiteral("--datenbank") && i + 1 < args.size()) datenbank = args[++i];
        else ausgabe = args[i];
    }
    if (ausgabe.isEmpty()) {
        std::fprintf(stderr, "Aufruf: baum_bild [--weg ID] [--datenbank DATEI] AUSGABE.png\n");
        return 2;
    }

    // The temporary folder holds the database copy and the configuration; it is removed when main
    // returns.
    QTemporaryDir ordner;
    wk::db::FbVerbindung::umgebungVorbereiten();
    const bool eigeneKopie = datenbank.isEmpty();
    if (eigeneKopie) {
        datenbank = ordner.filePath(QStringLiteral("WK6DATENBANK.FDB"));
        if (!wk::bench::vorlageKopieren(QStringLiteral(WK_TEMPLATE_DB), datenbank)) return 1;
    }
    wk::Konfiguration konfig(ordner.path());
    konfig.neuLeer(ordner.filePath(wk::Konfiguration::Dateiname));
    wk::setzeKonfiguration(&konfig);
    wk::db::TDM1 dm;
    wk::db::setzeDM1(&dm);
    if (!dm.fctDBVerbindungAufbauen(datenbank)) return 1;

    if (eigeneKopie) {
        // A user who climbed a few routes, so states and ascents show.
        dm.fctSQLAusfuehren(QStringLiteral("insert into personen (name, vorname, x) values ('Muster', 'Max', 'F')"));
        // The inserted person's id is read back as the highest id in personen.
        const int person = int(dm.fctSQLZahl(QStringLiteral("select max(id) from personen")));
        dm.fctSQLAusfuehren(QStringLiteral("insert into nutzer (person) values (:P)"), {{"P", person}});
        // Up to three routes, in the order of area, summit and route position.
        const auto wege = dm.fctSQLZeilen(QStringLiteral(
            "select first 3 w.id from wege w join gipfel g on g.id=w.gipfel_id join gebiete a on a.id=g.gebiet_id "
            "join regionen r on r.id=a.region_id where r.mid_r='SSZ' order by a.posnr, g.posnr, w.posnr"));
        int n = 0;
        for (const auto& z : wege) {
            const int w = z.value(QStringLiteral("ID")).toInt();
            // The n-th route gets n + 1 ascents, so 1, 2 and 3. For the third route (n 2) the
            // dates are 3, 10 and 17 May 2021, and art alternates with (n + i) % 2.
            for (int i = 0; i <= n; ++i) {
                const int b = dm.fctNeueID(QStringLiteral("BEGEHUNGEN"));
                dm.fctSQLAusfuehren(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, du, x) "
                                                   "values (:ID, :G, :W, :D, 'F', 'F')"),
                                    {{"ID", b}, {"G", wk::db::TDM1::fctNeueGUID()}, {"W", w}, {"D", QDate(2021, 5, 1 + 7 * i + n)}});
                dm.fctSQLAusfuehren(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, versuch) "
                                                   "values (:B, :P, :A, 'F')"),
                                    {{"B", b}, {"P", person}, {"A", (n + i) % 2 == 0 ? 1 : 10}});
            }
            // Without --weg, the third route is chosen, the one with three ascents.
            if (weg == 0 && n == 2) weg = w;
            ++n;
        }
        dm.commitRetaining();
    }
    // The session takes the user with the lowest id and his person.
    wk::db::Sitzung::personId = int(dm.fctSQLZahl(QStringLiteral("select first 1 person from nutzer order by id")));
    wk::db::Sitzung::nutzerId = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from nutzer order by id")));
    // If there were fewer than three routes, or a given database came without --weg, the route
    // with the lowest id is used.
    if (weg == 0) weg = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from wege order by id")));

    TBaum baum;
    baum.resize(380, 760);
    baum.pcdBaumAufbauen();
    baum.show();
    // Finds the node of the route; with no such node the program reports it and exits with 1.
    TKnoten* k = baum.fctZumDatensatz(typ::Weg, weg);
    if (!k) {
        std::fprintf(stderr, "Weg %d nicht gefunden\n", weg);
        return 1;
    }
    baum.expandieren(k);
    baum.scrollToItem(k);
    // Pending events are processed so the expansion and scrolling are laid out before the widget
    // is grabbed.
    QCoreApplication::processEvents();
    // The widget is rendered into a pixmap, and save picks the image format from the file's
    // extension. The exit code follows its success.
    const bool ok = baum.grab().save(ausgabe);
    std::printf("%s: Weg %d, %s\n", qPrintable(ausgabe), weg, ok ? "gespeichert" : "FEHLER");
    wk::db::setzeDM1(nullptr);
    wk::setzeKonfiguration(nullptr);
    return ok ? 0 : 1;
}
