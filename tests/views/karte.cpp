// Area maps: the colour rule, the two-point transformation, placing summits
// from GPS, the service that stores maps and positions, and the map window
// on a picture made here.
#include "Katalog.h"
#include "TestDm.h"

#include "db/Aenderungen.h"
#include "tree/Verschieben.h"
#include "views/Karte.h"
#include "views/ui/FormKarte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTest>
#include <QRegularExpression>

#include <cmath>

using namespace wk::views::karte;
using wk::views::TForm_Karte;

namespace {

// ------------------------------------------------------------ pure rules

TEST(KarteFarbe, NachDemBegehungsstand)
{
    // Each case gives the two counts handed to fctStand and the marker colour expected for the
    // resulting state.
    struct Fall {
        int n, v;
        QColor farbe;
    };
    const Fall faelle[] = {
        {0, 0, Qt::black},
        {2, 0, Qt::blue},
        {0, 1, Qt::red},
        {3, 1, Qt::red},   // a lead wins over seconding
    };
    // The colour is tested through fctStand, so a mistake in either function fails here. The
    // streamed "n/v" names the failing row. From the table: both zero gives black, only the first
    // non-zero gives blue, and a non-zero second count gives red whatever the first is.
    for (const Fall& f : faelle) EXPECT_EQ(fctMarkerFarbe(fctStand(f.n, f.v)), f.farbe) << f.n << "/" << f.v;
}

TEST(KarteDatei, SichererName)
{
    struct Fall {
        const char* mid;
        const char* format;
        const char* name;
    };
    // Every character outside the allowed set becomes an underscore. "../../etc/x" has six such
    // characters before "etc" and one before "x", so it turns into "karte_" plus six underscores,
    // then "etc_x". A blank code falls back to "gebiet", and the format "jpeg" yields the
    // extension ".jpg".
    const Fall faelle[] = {
        {"SSZ.BT", "png", "karte_SSZ_BT.png"},
        {"../../etc/x", "gif", "karte_______etc_x.gif"},
        {"  ", "jpeg", "karte_gebiet.jpg"},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(fctSichererDateiname(QString::fromUtf8(f.mid), QString::fromLatin1(f.format)), QString::fromLatin1(f.name)) << f.mid;
}

TEST(KarteTransformation, ZweiPunkteTabelle)
{
    struct Fall {
        const char* name;
        QPointF q1, z1, q2, z2;
        bool spiegeln;
        QPointF probe, erwartet;
    };
    // Each row sends q1 to z1 and q2 to z2, then checks a probe point. In "skaliert" the source
    // distance 2 becomes 100 (scale 50), so the probe (2,3), which is (1,2) from q1, lands at
    // (50,100). In "gedreht" the source x-axis turns into +y, so the probe (0,1) lands at
    // (90,100). In "gespiegelt" the scale is 2 with y flipped, so (0,1) lands at (0,-2).
    const Fall faelle[] = {
        {"verschoben", {0, 0}, {10, 10}, {1, 0}, {11, 10}, false, {0, 1}, {10, 11}},
        {"skaliert", {1, 1}, {0, 0}, {3, 1}, {100, 0}, false, {2, 3}, {50, 100}},
        {"gedreht", {0, 0}, {100, 100}, {1, 0}, {100, 110}, false, {0, 1}, {90, 100}},
        {"gespiegelt", {0, 0}, {0, 0}, {1, 0}, {2, 0}, true, {0, 1}, {0, -2}},
        {"gedreht und gespiegelt", {0, 0}, {5, 5}, {0, 1}, {8, 5}, true, {1, 0}, {5, 8}},
    };
    for (const Fall& f : faelle) {
        const auto t = fctZweiPunktTransformation(f.q1, f.z1, f.q2, f.z2, f.spiegeln);
        ASSERT_TRUE(t) << f.name;
        // Both anchor points are checked as well as the probe, each to within 1e-9 on x and y.
        for (const auto& [von, nach] : {std::pair{f.q1, f.z1}, std::pair{f.q2, f.z2}, std::pair{f.probe, f.erwartet}}) {
            const QPointF p = t->map(von);
            EXPECT_NEAR(p.x(), nach.x(), 1e-9) << f.name;
            EXPECT_NEAR(p.y(), nach.y(), 1e-9) << f.name;
        }
    }
    // Two identical source points fix no scale or angle, so no transformation comes back.
    EXPECT_FALSE(fctZweiPunktTransformation({1, 1}, {0, 0}, {1, 1}, {5, 5}, false));
}

// Summits around a latitude of 50.9°, unplaced.
QVector<Gipfelpunkt> gelaende()
{
    // Each point's x holds the longitude and y the latitude; the tests below read y as the
    // latitude.
    const QPointF gps[] = {{14.05, 50.90}, {14.10, 50.92}, {14.08, 50.87}, {14.12, 50.89}, {14.06, 50.93}, {14.09, 50.905}};
    QVector<Gipfelpunkt> punkte;
    for (int i = 0; i < 6; ++i) {
        Gipfelpunkt p;
        // Ids run 1 to 6 in array order, so later code finds a summit by id with the index
        // gipfelId - 1. x and y are left at their defaults.
        p.gipfelId = i + 1;
        p.name = QStringLiteral("G%1").arg(i + 1);
        p.gps = gps[i];
        punkte.append(p);
    }
    return punkte;
}

TEST(KarteGps, VorschlagFuerGedrehteUndGespiegelteBilder)
{
    // The true picture: the plane around the summits' mean latitude, taken
    // relative to G1, then rotated by 30° or mirrored north to south.
    QTransform gedreht;
    // QTransform applies these steps to a point in reverse order. A point is scaled by 8000 first,
    // then rotated by 30°, then shifted by (1000,1000).
    gedreht.translate(1000, 1000).rotate(30).scale(8000, 8000);
    QTransform gespiegelt;
    // The negative y scale mirrors north and south; there is no rotation.
    gespiegelt.translate(1000, 1000).scale(8000, -8000);
    struct Fall {
        const char* name;
        QTransform t;
        int platziert;
    };
    // The rotated case places the first two summits and the mirrored case the first three.
    // fctGpsVorschlag must then suggest positions for the rest.
    const Fall faelle[] = {{"gedreht", gedreht, 2}, {"gespiegelt", gespiegelt, 3}};
    for (const Fall& f : faelle) {
        QVector<Gipfelpunkt> punkte = gelaende();
        double summe = 0;
        for (const Gipfelpunkt& p : punkte) summe += p.gps->y();
        // bezug is the mean latitude: (50.90+50.92+50.87+50.89+50.93+50.905)/6 = 50.9025.
        const double bezug = summe / punkte.size();
        // The plane point of G1 is subtracted before the transformation, so G1 itself always maps
        // to (1000,1000).
        auto wahr = [&](const Gipfelpunkt& p) { return f.t.map(fctEbene(*p.gps, bezug) - fctEbene(*punkte[0].gps, bezug)); };
        for (int i = 0; i < f.platziert; ++i) {
            const QPointF z = wahr(punkte[i]);
            // Placed positions are rounded to whole pixels. The suggestions are therefore checked
            // only to within 3 pixels, not exactly.
            punkte[i].x = int(std::lround(z.x()));
            punkte[i].y = int(std::lround(z.y()));
        }
        const QVector<Platzierung> v = fctGpsVorschlag(punkte, QSize(3000, 3000));
        // There is one suggestion per unplaced summit: 6 - 2 = 4 for the rotated case and 6 - 3 =
        // 3 for the mirrored one.
        ASSERT_EQ(v.size(), 6 - f.platziert) << f.name;
        for (const Platzierung& z : v) {
            const QPointF soll = wahr(punkte[z.gipfelId - 1]);
            EXPECT_NEAR(z.x, soll.x(), 3.0) << f.name << " G" << z.gipfelId;
            EXPECT_NEAR(z.y, soll.y(), 3.0) << f.name << " G" << z.gipfelId;
        }
    }
    // One placed summit is not enough.
    QVector<Gipfelpunkt> eins = gelaende();
    // Only G1 gets a position, so no suggestion may come back.
    eins[0].x = eins[0].y = 500;
    EXPECT_TRUE(fctGpsVorschlag(eins, QSize(3000, 3000)).isEmpty());
}

TEST(KarteGps, UebersichtPasstInDenRahmenMitNordenOben)
{
    // The frame is 900 × 600 with a margin of 40. Every point must lie within x 40..860 and y
    // 40..560.
    const QVector<Platzierung> v = fctGpsUebersicht(gelaende(), 900, 600, 40);
    ASSERT_EQ(v.size(), 6);
    for (const Platzierung& z : v) {
        EXPECT_GE(z.x, 40);
        EXPECT_LE(z.x, 860);
        EXPECT_GE(z.y, 40);
        EXPECT_LE(z.y, 560);
    }
    // G5 lies farthest north, G3 farthest south; G4 farthest east, G1 west.
    auto lage = [&](int id) {
        for (const Platzierung& z : v)
            if (z.gipfelId == id) return QPoint(z.x, z.y);
        return QPoint();
    };
    // G5 has the highest latitude (50.93) and sits exactly on the top margin. G3 has the lowest
    // (50.87) and sits on the bottom margin. The latitude span therefore fills the whole usable
    // height, with north at smaller y.
    EXPECT_EQ(lage(5).y(), 40);
    EXPECT_EQ(lage(3).y(), 560);
    // The longitudes are G4 14.12 > G2 14.10 and G1 14.05 < G6 14.09, so east lies at larger x.
    EXPECT_GT(lage(4).x(), lage(2).x());
    EXPECT_LT(lage(1).x(), lage(6).x());
}

// ------------------------------------------------------------ service

class KarteDb : public wk::test::DmTest {
protected:
    // Builds one area with map code "BT", a group, and three summits. The first summit is led by
    // the user, the second is seconded by the user behind another leader, and the third is never
    // climbed. The area's code and the map directory are kept for the tests.
    void SetUp() override
    {
        DmTest::SetUp();
        // If the base fixture failed fatally, setup stops here so nothing is built on a broken
        // database.
        if (HasFatalFailure()) return;
        using T = wk::test::Katalog::Teilnehmer;
        k.ich();
        const int region = k.region(QStringLiteral("Testregion"), QStringLiteral("TR"));
        gebiet = k.gebiet(region, QStringLiteral("Bielatal"));
        // The area gets the code 'BT' before fctGebietKuerzel is read below.
        k.sql(QStringLiteral("update gebiete set gebiet_mid = 'BT' where id = :ID"), {{"ID", gebiet}});
        gruppe = k.gruppe(gebiet, QStringLiteral("Herkulessäulen"));
        saeule = k.gipfel(gebiet, QStringLiteral("Große Säule"), 1, gruppe);
        turm = k.gipfel(gebiet, QStringLiteral("Kleiner Turm"), 2);
        nadel = k.gipfel(gebiet, QStringLiteral("Nadel"), 3);
        // This ascent makes Große Säule a lead (Stand::Vorstieg); the next one makes Kleiner Turm
        // a second (Stand::Nachstieg).
        k.begehung(k.weg(saeule, QStringLiteral("Alter Weg"), 7), QDate(2020, 5, 1), {T{k.ich(), wk::test::Katalog::Vorstieg}});
        const int p = k.person(QStringLiteral("Mustermann"), QStringLiteral("Max"));
        k.begehung(k.weg(turm, QStringLiteral("Kante"), 5), QDate(2020, 5, 2),
                   {T{p, wk::test::Katalog::Vorstieg}, T{k.ich(), wk::test::Katalog::Nachstieg}});
        kuerzel = fctGebietKuerzel(gebiet);
        ordner = ordner_->datei(Ordnername);
    }
    // A picture written here, in the format asked.
    QString bild(const QString& name, const char* format, QSize groesse = QSize(300, 200))
    {
        QImage b(groesse, QImage::Format_RGB32);
        b.fill(QColor(200, 230, 200));
        const QString pfad = ordner_->datei(name);
        EXPECT_TRUE(b.save(pfad, format));
        return pfad;
    }
    // Returns a pointer into l, valid only while l lives, or nullptr when the id is missing.
    const Gipfelpunkt* punkt(const QVector<Gipfelpunkt>& l, int id)
    {
        for (const Gipfelpunkt& p : l)
            if (p.gipfelId == id) return &p;
        return nullptr;
    }
    wk::test::Katalog k;
    int gebiet = 0, gruppe = 0, saeule = 0, turm = 0, nadel = 0;
    QString kuerzel, ordner;
};

TEST_F(KarteDb, ZuordnenKopiertUnterSicheremNamenUndErsetztDasBild)
{
    // The steps below need a code to look up; before any assignment the lookup gives 0.
    ASSERT_FALSE(kuerzel.isEmpty());
    EXPECT_EQ(fctKarteZuKuerzel(kuerzel), 0);
    QString fehler;
    // The source name contains a space, a semicolon and an umlaut. The stored copy must still
    // match karte_[A-Za-z0-9_-]+.png and exist in the map directory.
    const int id = fctKarteZuordnen(kuerzel, QStringLiteral("Bielatal"), bild(QStringLiteral("x; rm ä.png"), "PNG"), ordner, &fehler);
    ASSERT_GT(id, 0) << fehler.toStdString();
    EXPECT_EQ(fctKarteZuKuerzel(kuerzel), id);
    const Karte k1 = fctKarte(id);
    // The window title is taken from the title passed when the map was assigned.
    EXPECT_EQ(k1.fensterTitel(), QStringLiteral("Bielatal"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^karte_[A-Za-z0-9_-]+\\.png$")).match(k1.datei).hasMatch()) << k1.datei.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(ordner).filePath(k1.datei)));

    // A second picture replaces the first in the same row. Qt writes no GIF:
    // a 1 × 1 one by hand, named as something else.
    const QString gif = ordner_->datei(QStringLiteral("neu.bild"));
    {
        QFile f(gif);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("47494638396101000100800000000000ffffff2c00000000010001000002024401003b"));
    }
    // No title is given and the file ends in ".bild". The stored name still ends in ".gif", and
    // the same row id comes back.
    const int id2 = fctKarteZuordnen(kuerzel, {}, gif, ordner, &fehler);
    EXPECT_EQ(id2, id) << fehler.toStdString();
    const Karte k2 = fctKarte(id);
    EXPECT_TRUE(k2.datei.endsWith(QLatin1String(".gif")));
    // Replacing a map also removes the previous file from the map directory.
    EXPECT_FALSE(QFile::exists(QDir(ordner).filePath(k1.datei)));   // the PNG does not stay behind
    EXPECT_EQ(QImage(QDir(ordner).filePath(k2.datei)).size(), QSize(1, 1));
    // The second assignment changed the existing row rather than adding one.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from karten")), 1);

    // Something else than a picture is refused and changes nothing.
    QFile f(ordner_->datei(QStringLiteral("keinbild.png")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Bild");
    f.close();
    // A file with a picture extension but no picture content gives 0. The error names the accepted
    // formats, and the row keeps the GIF.
    EXPECT_EQ(fctKarteZuordnen(kuerzel, {}, f.fileName(), ordner, &fehler), 0);
    EXPECT_TRUE(fehler.contains(QStringLiteral("PNG, JPEG oder GIF")));
    EXPECT_EQ(fctKarte(id).datei, k2.datei);
}

TEST_F(KarteDb, PlatzierenUndVerschiebenMitStandUndNachricht)
{
    QString fehler;
    const int karte = fctKarteZuordnen(kuerzel, {}, bild(QStringLiteral("k.png"), "PNG"), ordner, &fehler);
    ASSERT_GT(karte, 0);
    // Counts the database change notifications sent by the three position calls below.
    QSignalSpy nachrichten(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert);
    pcdPositionSetzen(karte, saeule, 20, 30);
    pcdPositionSetzen(karte, turm, 100, 50);
    pcdPositionSetzen(karte, saeule, 25, 35);   // moved, not added
    // Each call sends one notification, including the one that moves Große Säule a second time.
    EXPECT_EQ(nachrichten.count(), 3);
    // Setting a position twice leaves one koordinaten row per map and summit.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from koordinaten where karte_id = :K and ziel_id = :G"),
                     {{"K", karte}, {"G", saeule}}),
              1);
    // A position with 0 counts as not placed.
    pcdPositionSetzen(karte, nadel, 0, 70);

    // All three summits of the area come back, including Nadel, which has no valid position.
    const QVector<Gipfelpunkt> l = fctGipfelpunkte(gebiet, karte);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(QPoint(punkt(l, saeule)->x, punkt(l, saeule)->y), QPoint(25, 35));
    EXPECT_EQ(punkt(l, saeule)->stand, Stand::Vorstieg);
    // The group id comes from the summit record; only Große Säule was created in a group.
    EXPECT_EQ(punkt(l, saeule)->gruppeId, gruppe);
    EXPECT_EQ(punkt(l, turm)->stand, Stand::Nachstieg);
    EXPECT_EQ(punkt(l, nadel)->stand, Stand::Offen);
    // An x of 0 counts as unplaced, even with a non-zero y.
    EXPECT_FALSE(punkt(l, nadel)->platziert());

    // A deleted summit takes its position along.
    k.sql(QStringLiteral("delete from gipfel where id = :ID"), {{"ID", turm}});
    // Deleting a summit's row also removes its koordinaten rows.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from koordinaten where ziel_id = :G"), {{"G", turm}}), 0);
}

// ------------------------------------------------------------ window

class KartenFenster : public KarteDb {
protected:
    // Loads a 1600 × 1200 map with Große Säule at (200,300) and Kleiner Turm at (260,330). The
    // setup waits until the window is exposed, so grabs and synthetic mouse events reach a visible
    // viewport.
    void SetUp() override
    {
        KarteDb::SetUp();
        if (HasFatalFailure()) return;
        QString fehler;
        // Larger than the screen: the window scrolls.
        karte = fctKarteZuordnen(kuerzel, {}, bild(QStringLiteral("gross.png"), "PNG", QSize(1600, 1200)), ordner, &fehler);
        ASSERT_GT(karte, 0) << fehler.toStdString();
        pcdPositionSetzen(karte, saeule, 200, 300);
        pcdPositionSetzen(karte, turm, 260, 330);
        fenster = std::make_unique<TForm_Karte>(ordner);
        ASSERT_TRUE(fenster->karteLaden(karte));
        fenster->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenster.get()));
    }
    // The window is destroyed before the base fixture tears down the database and directory it was
    // built on.
    void TearDown() override
    {
        fenster.reset();
        KarteDb::TearDown();
    }
    // The viewport, not the view, receives mouse, wheel and drag events, so the tests send them
    // here.
    QWidget* flaeche() const { return fenster->ansicht()->viewport(); }
    // Scrolled into view first: the picture is larger than the window.
    QPoint aufDemSchirm(QPointF bildpunkt) const
    {
        // Scrolling keeps a 20 × 20 area around the point visible. mapFromScene then gives
        // viewport coordinates, which the tests use as picture pixels.
        fenster->ansicht()->ensureVisible(QRectF(bildpunkt - QPointF(10, 10), QSizeF(20, 20)));
        return fenster->ansicht()->mapFromScene(bildpunkt);
    }
    QColor farbeBei(QPointF bildpunkt) const
    {
        const QImage b = flaeche()->grab().toImage();
        // grab() works in device pixels, so the logical point is scaled. At a ratio of 2, (100,50)
        // is read from (200,100).
        const QPoint p = aufDemSchirm(bildpunkt) * flaeche()->devicePixelRatioF();
        return b.pixelColor(p);
    }
    void bildSichern(const char* name) const
    {
        // Screenshots are written only when WK_FENSTERBILDER names a directory.
        const QByteArray ziel = qgetenv("WK_FENSTERBILDER");
        if (!ziel.isEmpty()) fenster->grab().save(QDir(QString::fromLocal8Bit(ziel)).filePath(QLatin1String(name)));
    }
    // Scripted dialogs: answers queued in antworten are given in order, and each shown text is
    // recorded in texte().
    wk::SkriptDialoge& skript() { return *dialoge_; }

    int karte = 0;
    std::unique_ptr<TForm_Karte> fenster;
};

TEST_F(KartenFenster, ZeigtFarbenHervorhebungUndPasstAufDenSchirm)
{
    fenster->gipfelHervorheben(saeule);
    QApplication::processEvents();
    bildSichern("karte.png");
    EXPECT_EQ(fenster->windowTitle(), StandardTitel);
    // The window stays within 1024 × 768 although the picture is larger, so a vertical scroll bar
    // must appear.
    EXPECT_LE(fenster->frameGeometry().width(), 1024);
    EXPECT_LE(fenster->frameGeometry().height(), 768);
    EXPECT_TRUE(fenster->ansicht()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(fenster->ansicht()->accessibleName().isEmpty());
    // The highlighted summit is yellow, the seconded one blue.
    EXPECT_EQ(farbeBei({201.5, 301.5}), QColor(Qt::yellow));
    EXPECT_EQ(farbeBei({261.5, 331.5}), QColor(Qt::blue));
    EXPECT_EQ(fenster->hervorgehoben(), saeule);
}

TEST_F(KartenFenster, NameUnterDerMausKlickUndZoom)
{
    QSignalSpy gewaehlt(fenster.get(), &TForm_Karte::gipfelGewaehlt);
    // The pointer rests 2 pixels off Kleiner Turm's position (260,330) and must still hit the
    // marker.
    QTest::mouseMove(flaeche(), aufDemSchirm({262, 332}));
    // The status text is updated through events, so the test polls for it before the exact
    // comparison.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->statusText() == QStringLiteral("Kleiner Turm"); }));
    EXPECT_EQ(fenster->statusText(), QStringLiteral("Kleiner Turm"));
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, aufDemSchirm({262, 332}));
    ASSERT_EQ(gewaehlt.count(), 1);
    EXPECT_EQ(gewaehlt.first().first().toInt(), turm);
    // A click beside every summit selects nothing.
    QTest::mouseClick(flaeche(), Qt::LeftButton, {}, aufDemSchirm({600, 600}));
    EXPECT_EQ(gewaehlt.count(), 1);

    fenster->ansicht()->setFocus();
    QTest::keyClick(fenster->ansicht(), Qt::Key_Plus);
    // Plus zooms in, and 0 resets the zoom to exactly 1.0.
    EXPECT_GT(fenster->zoom(), 1.0);
    QTest::keyClick(fenster->ansicht(), Qt::Key_0);
    EXPECT_DOUBLE_EQ(fenster->zoom(), 1.0);
    const QPoint mitte = flaeche()->rect().center();
    // An angle delta of -120 is one wheel notch backwards and must zoom out below 1.0.
    QWheelEvent rad(mitte, flaeche()->mapToGlobal(mitte), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(flaeche(), &rad);
    EXPECT_LT(fenster->zoom(), 1.0);
}

TEST_F(KartenFenster, GezogenerGipfelWirdNachFrageGespeichert)
{
    QMimeData daten;
    // The payload encodes 6 and Nadel's id in the format of wk::tree::MimeKnoten.
    daten.setData(QString::fromLatin1(wk::tree::MimeKnoten), QStringLiteral("6:%1").arg(nadel).toLatin1());
    auto ablegen = [&](QPointF bildpunkt) {
        const QPoint p = aufDemSchirm(bildpunkt);
        QDragEnterEvent rein(p, Qt::MoveAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(flaeche(), &rein);
        // The drag enter must be accepted before the drop is sent.
        EXPECT_TRUE(rein.isAccepted());
        QDropEvent ab(QPointF(p), Qt::MoveAction, &daten, Qt::LeftButton, {});
        QApplication::sendEvent(flaeche(), &ab);
    };
    // The yes answer is queued before the drop, so the question is answered at once; its text
    // names the summit.
    skript().antworten.push_back(true);
    ablegen({400, 250});
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->position(nadel) == QPoint(400, 250); }));
    EXPECT_EQ(fenster->position(nadel), QPoint(400, 250));
    EXPECT_TRUE(skript().texte().last().contains(QStringLiteral("den Gipfel: Nadel")));
    // Dropped again: moved, and "Nein" keeps the place.
    skript().antworten.push_back(false);
    ablegen({420, 260});
    // Answering no changes no position, so the test waits for the second question text instead.
    EXPECT_TRUE(QTest::qWaitFor([&] { return skript().texte().size() == 2; }));
    EXPECT_EQ(skript().texte().size(), 2);
    EXPECT_EQ(fenster->position(nadel), QPoint(400, 250));
    skript().antworten.push_back(true);
    ablegen({420, 260});
    EXPECT_TRUE(QTest::qWaitFor([&] { return fenster->position(nadel) == QPoint(420, 260); }));
    EXPECT_EQ(fenster->position(nadel), QPoint(420, 260));
    // Two confirmed placements of Nadel leave a single koordinaten row.
    EXPECT_EQ(k.zahl(QStringLiteral("select count(*) from koordinaten where ziel_id = :G"), {{"G", nadel}}), 1);
}

TEST_F(KartenFenster, GpsPlatzierungNachZweiGipfelnUndUebersicht)
{
    // Positions north-up, 10000 pixels to a degree of latitude.
    auto gps = [&](int id, double l, double b) {
        // l is stored in gps_l and b in gps_b. The offset computed below scales the l difference
        // by cos(b), so l acts as longitude and b as latitude.
        k.sql(QStringLiteral("update gipfel set gps_l = :L, gps_b = :B where id = :ID"), {{"L", l}, {"B", b}, {"ID", id}});
    };
    gps(saeule, 14.000, 50.90);
    gps(turm, 14.010, 50.89);
    gps(nadel, 14.005, 50.895);
    // Place Turm where its GPS says relative to Säule: 0.01° east, 0.01° south.
    const double ost = 0.01 * std::cos(50.895 * 3.14159265358979323846 / 180.0) * 10000;
    pcdPositionSetzen(karte, turm, 200 + int(std::lround(ost)), 400);
    pcdPositionSetzen(karte, saeule, 200, 300);
    // Positions written directly to the database after loading reach the window only on refresh.
    // The GPS action depends on two placed summits.
    fenster->auffrischen();
    ASSERT_TRUE(fenster->gpsAktion()->isEnabled());
    skript().antworten.push_back(true);
    fenster->gpsAktion()->trigger();
    const QPoint p = fenster->position(nadel);
    // Nadel lies halfway in both coordinates, so it is expected near (231.5, 350), to within 1.5
    // pixels.
    EXPECT_NEAR(p.x(), 200 + ost / 2, 1.5);
    EXPECT_NEAR(p.y(), 350, 1.5);
    // The confirmation text reports the single summit placed.
    EXPECT_TRUE(skript().texte().last().contains(QStringLiteral("1 Gipfel")));

    // The schematic map needs no picture.
    ASSERT_TRUE(fenster->uebersichtLaden(gebiet));
    QApplication::processEvents();
    bildSichern("karte_uebersicht.png");
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Übersicht aus GPS-Daten"));
    EXPECT_FALSE(fenster->position(nadel).isNull());
    // The schematic map hides the GPS placement action.
    EXPECT_FALSE(fenster->gpsAktion()->isVisible());
    EXPECT_LE(fenster->frameGeometry().width(), 1024);
    EXPECT_LE(fenster->frameGeometry().height(), 768);
    fenster->gipfelHervorheben(turm);
    // The sample is taken 1.5 pixels inside Kleiner Turm's position on the schematic map.
    EXPECT_EQ(farbeBei(QPointF(fenster->position(turm)) + QPointF(1.5, 1.5)), QColor(Qt::yellow));
}

} // namespace
