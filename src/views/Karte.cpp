/*
 * Map support for an area: finds the map row for an area's code, reads each summit's pixel
 * position on that map together with its GPS point and climbed state for the session's person, and
 * writes positions back in one unit of work. fctKarteZuordnen copies a picture into the maps
 * folder under a name built from the code and records it, replacing an earlier assignment. The GPS
 * functions project latitude and longitude onto a flat plane, then either fit a rotation, scale
 * and shift (optionally mirrored) through two placed summits to suggest positions for unplaced
 * ones, or lay out every GPS summit to fit a given picture size.
 */
#include "views/Karte.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSize>

#include <cmath>
#include <complex>

namespace wk::views::karte {

using wk::db::dm1;
using wk::db::Satzart;
using wk::db::Vorgang;

Stand fctStand(int anzahlNachstieg, int anzahlVorstieg)
{
    // Any lead ascent wins: counts (3 follow, 0 lead) give Nachstieg, (3, 1) give Vorstieg, (0, 0)
    // give Offen.
    if (anzahlVorstieg > 0) return Stand::Vorstieg;
    if (anzahlNachstieg > 0) return Stand::Nachstieg;
    return Stand::Offen;
}

QColor fctMarkerFarbe(Stand s)
{
    switch (s) {
    case Stand::Vorstieg: return QColor(Qt::red);
    case Stand::Nachstieg: return QColor(Qt::blue);
    case Stand::Offen: break;
    }
    return QColor(Qt::black);
}

int fctKarteZuKuerzel(const QString& mid)
{
    if (mid.trimmed().isEmpty()) return 0;
    // A blank code gives 0 without a query; when several maps share a code, the lowest id is
    // taken.
    return int(dm1().fctSQLZahl(QStringLiteral("select first 1 id from karten where mid = :MID order by id"),
                                {{QStringLiteral("MID"), mid}}));
}

Karte fctKarte(int karteId)
{
    Karte k;
    const auto rows = dm1().fctSQLZeilen(QStringLiteral("select id, mid, datei, titel from karten where id = :ID"),
                                         {{QStringLiteral("ID"), karteId}});
    // An unknown key gives a default Karte.
    if (rows.isEmpty()) return k;
    const QVariantMap& r = rows.first();
    k.id = r.value(QStringLiteral("ID")).toInt();
    // Code and file name are trimmed, the title is kept as stored.
    k.mid = r.value(QStringLiteral("MID")).toString().trimmed();
    k.datei = r.value(QStringLiteral("DATEI")).toString().trimmed();
    k.titel = r.value(QStringLiteral("TITEL")).toString();
    return k;
}

QString fctGebietKuerzel(int gebietId)
{
    return dm1().fctSQLErsterWert(QStringLiteral("select mid_rg from gebiete where id = :ID"), {{QStringLiteral("ID"), gebietId}})
        .toString()
        .trimmed();
}

int fctGebietZuKuerzel(const QString& mid)
{
    if (mid.trimmed().isEmpty()) return 0;
    return int(dm1().fctSQLZahl(QStringLiteral("select first 1 id from gebiete where mid_rg = :MID order by id"),
                                {{QStringLiteral("MID"), mid}}));
}

int fctAnzahlGipfelMitGps(int gebietId)
{
    // Excludes summits with a missing coordinate or with both at zero, like fctGipfelpunkte, but
    // without its range check, so this count can be higher than the number of points given a gps
    // value there.
    return int(dm1().fctSQLZahl(QStringLiteral("select count(*) from gipfel where gebiet_id = :GID and gps_b is not null "
                                               "and gps_l is not null and (gps_b <> 0 or gps_l <> 0)"),
                                {{QStringLiteral("GID"), gebietId}}));
}

QVector<Gipfelpunkt> fctGipfelpunkte(int gebietId, int karteId)
{
    // Both joins are outer, so summits without a position on this map or without ascent counts
    // still appear.
    const auto rows = dm1().fctSQLZeilen(
        QStringLiteral("select g.id, g.gipfel, g.gruppe_id, g.gps_b, g.gps_l, k.x, k.y, cg.c_n, cg.c_v from gipfel g "
                       "left outer join koordinaten k on k.ziel_id = g.id and k.ziel_typ = 6 and k.karte_id = :KID "
                       "left outer join count_gipfelbest cg on cg.gipfel_id = g.id and cg.person_id = :PID "
                       "where g.gebiet_id = :GID order by g.posnr, g.gipfel"),
        {{QStringLiteral("KID"), karteId}, {QStringLiteral("PID"), wk::db::Sitzung::personId}, {QStringLiteral("GID"), gebietId}});
    QVector<Gipfelpunkt> liste;
    for (const QVariantMap& r : rows) {
        Gipfelpunkt p;
        p.gipfelId = r.value(QStringLiteral("ID")).toInt();
        // The joins may give several rows per summit; only the first of directly repeated ids is
        // kept.
        if (!liste.isEmpty() && liste.last().gipfelId == p.gipfelId) continue;
        p.name = r.value(QStringLiteral("GIPFEL")).toString().trimmed();
        p.gruppeId = r.value(QStringLiteral("GRUPPE_ID")).toInt();
        // A summit with no position row for this map reads as x = 0, y = 0.
        p.x = r.value(QStringLiteral("X")).toInt();
        p.y = r.value(QStringLiteral("Y")).toInt();
        p.stand = fctStand(r.value(QStringLiteral("C_N")).toInt(), r.value(QStringLiteral("C_V")).toInt());
        const QVariant b = r.value(QStringLiteral("GPS_B"));
        const QVariant l = r.value(QStringLiteral("GPS_L"));
        // x of the point is longitude, y latitude; a point at 0/0 or out of range gets no gps
        // value.
        if (!b.isNull() && !l.isNull() && (b.toDouble() != 0.0 || l.toDouble() != 0.0) && std::abs(b.toDouble()) <= 90.0
            && std::abs(l.toDouble()) <= 180.0)
            p.gps = QPointF(l.toDouble(), b.toDouble());
        liste.append(p);
    }
    return liste;
}

namespace {

void positionSchreiben(int karteId, int gipfelId, int x, int y)
{
    const wk::db::Parameter p{{QStringLiteral("X"), x},
                              {QStringLiteral("Y"), y},
                              {QStringLiteral("KID"), karteId},
                              {QStringLiteral("ZID"), gipfelId}};
    // Updates the existing row and inserts one only when the update touched no row.
    const qint64 n = dm1().ausfuehrenAnzahl(
        QStringLiteral("update koordinaten set x = :X, y = :Y where ziel_typ = 6 and ziel_id = :ZID and karte_id = :KID"), p);
    if (n == 0)
        dm1().ausfuehren(
            QStringLiteral("insert into koordinaten (x, y, ziel_id, ziel_typ, karte_id) values (:X, :Y, :ZID, 6, :KID)"), p);
}

} // namespace

void pcdPositionSetzen(int karteId, int gipfelId, int x, int y)
{
    pcdPositionenSetzen(karteId, {{gipfelId, x, y}});
}

void pcdPositionenSetzen(int karteId, const QVector<Platzierung>& liste)
{
    // A map key of 0 or less or an empty list writes nothing and sends no notice.
    if (karteId <= 0 || liste.isEmpty()) return;
    wk::db::Arbeitsschritt schritt;
    // abschliessen is reached only when every write and the single Katalog notice for the whole
    // list succeeded.
    for (const Platzierung& p : liste) positionSchreiben(karteId, p.gipfelId, p.x, p.y);
    wk::db::melden(Satzart::Katalog, karteId, Vorgang::Geaendert);
    schritt.abschliessen();
}

QString fctSichererDateiname(const QString& mid, const QString& format)
{
    QString kern = mid.trimmed();
    // Every character outside ASCII letters, digits, "_" and "-" becomes "_": "Süd Ost" with
    // format "jpeg" gives "karte_S_d_Ost.jpg". A blank code gives "karte_gebiet", and the cut to
    // 40 comes after the replacement.
    kern.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (kern.isEmpty()) kern = QStringLiteral("gebiet");
    kern = kern.left(40);
    const QString endung = format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
    return QStringLiteral("karte_") + kern + QLatin1Char('.') + endung;
}

int fctKarteZuordnen(const QString& mid, const QString& titel, const QString& quelle, const QString& kartenOrdner,
                     QString* fehler)
{
    auto nein = [fehler](const QString& text) {
        if (fehler) *fehler = text;
        return 0;
    };
    if (mid.trimmed().isEmpty()) return nein(QStringLiteral("Das Gebiet hat kein Kürzel, eine Karte kann nicht zugeordnet werden."));
    QImageReader leser(quelle);
    const QString format = QString::fromLatin1(leser.format()).toLower();
    // Only PNG, JPEG and GIF are accepted; the format name is compared in lower case.
    if (format != QLatin1String("png") && format != QLatin1String("jpeg") && format != QLatin1String("gif"))
        return nein(QStringLiteral("Die Datei \"%1\" ist kein Bild im Format PNG, JPEG oder GIF.").arg(QFileInfo(quelle).fileName()));
    // A picture counts as unreadable only when the reader reports no size and a full load fails
    // too.
    if (leser.size().isEmpty() && QImage(quelle).isNull())
        return nein(QStringLiteral("Das Bild \"%1\" kann nicht gelesen werden.").arg(QFileInfo(quelle).fileName()));
    if (!QDir().mkpath(kartenOrdner)) return nein(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(kartenOrdner));

    const QString name = fctSichererDateiname(mid, format);
    const QDir ordner(kartenOrdner);
    const QString ziel = ordner.filePath(name);
    // The copy goes to "<name>.neu" first, so the current map file stays until the row is written;
    // a leftover copy is removed beforehand.
    const QString neu = ziel + QStringLiteral(".neu");
    QFile::remove(neu);
    if (!QFile::copy(quelle, neu)) return nein(QStringLiteral("Das Bild kann nicht nach \"%1\" kopiert werden.").arg(kartenOrdner));

    int id = fctKarteZuKuerzel(mid);
    QString alt;   // the picture of the previous assignment
    try {
        wk::db::Arbeitsschritt schritt;
        const bool vorhanden = id > 0;
        // An existing map for the code only gets the new file name, keeping its title; a new one
        // gets a fresh key and a title cut to 120 characters.
        if (vorhanden)
            alt = dm1().fctSQLWert(QStringLiteral("select datei from karten where id = :ID"), QStringLiteral("DATEI"),
                                   {{QStringLiteral("ID"), id}})
                      .toString()
                      .trimmed();
        if (vorhanden) {
            dm1().ausfuehren(QStringLiteral("update karten set datei = :D where id = :ID"),
                             {{QStringLiteral("D"), name}, {QStringLiteral("ID"), id}});
        } else {
            id = dm1().fctNeueID(QStringLiteral("KARTEN"));
            if (id <= 0) throw wk::db::DbFehler(QStringLiteral("Kein neuer Schlüssel für die Karte."));
            dm1().ausfuehren(QStringLiteral("insert into karten (id, mid, datei, titel) values (:ID, :MID, :D, :T)"),
                             {{QStringLiteral("ID"), id},
                              {QStringLiteral("MID"), mid.trimmed()},
                              {QStringLiteral("D"), name},
                              {QStringLiteral("T"), titel.left(120)}});
        }
        // The picture replaces the old one only with the row written.
        QFile::remove(ziel);
        // A failed rename throws the same error type, so the catch below removes the copy and
        // reports it.
        if (!QFile::rename(neu, ziel)) throw wk::db::DbFehler(QStringLiteral("Das Bild kann nicht gespeichert werden."));
        wk::db::melden(Satzart::Katalog, id, vorhanden ? Vorgang::Geaendert : Vorgang::Angelegt);
        schritt.abschliessen();
    } catch (const wk::db::DbFehler& e) {
        QFile::remove(neu);
        return nein(e.meldung());
    }
    // A picture of another format would stay behind; the stored name is only
    // trusted as a plain file name in the maps folder.
    if (!alt.isEmpty() && alt != name && QFileInfo(alt).fileName() == alt && !alt.contains(u'\\') &&
        alt.startsWith(QLatin1String("karte_")))
        QFile::remove(ordner.filePath(alt));
    // The map's key on success; 0 on any refusal, with the reason in *fehler when given.
    return id;
}

// ------------------------------------------------------------ GPS arithmetic

QPointF fctEbene(const QPointF& gps, double bezugsBreite)
{
    // Longitude is scaled by the cosine of the reference latitude so a step east and a step north
    // have roughly equal length (at latitude 60 one degree of longitude becomes 0.5); y is negated
    // so north points up in image coordinates.
    constexpr double grad = 3.14159265358979323846 / 180.0;
    return {gps.x() * std::cos(bezugsBreite * grad), -gps.y()};
}

std::optional<QTransform> fctZweiPunktTransformation(const QPointF& q1, const QPointF& z1, const QPointF& q2,
                                                     const QPointF& z2, bool spiegeln)
{
    using C = std::complex<double>;
    const C a1(q1.x(), q1.y()), a2(q2.x(), q2.y());
    const C b1(z1.x(), z1.y()), b2(z2.x(), z2.y());
    C d = a2 - a1;
    // Two source points at the same place fix no transformation.
    if (std::abs(d) < 1e-12) return std::nullopt;
    if (spiegeln) d = std::conj(d);
    // As complex numbers the map is w = a·z + b (or a·conj(z) + b when mirrored): a = (w2 − w1) /
    // (z2 − z1) gives rotation and scale, and b shifts z1 onto w1.
    const C a = (b2 - b1) / d;
    const C b = b1 - a * (spiegeln ? std::conj(a1) : a1);
    // x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy
    if (spiegeln) return QTransform(a.real(), a.imag(), a.imag(), -a.real(), b.real(), b.imag());
    return QTransform(a.real(), a.imag(), -a.imag(), a.real(), b.real(), b.imag());
}

namespace {

double bezugsBreite(const QVector<Gipfelpunkt>& punkte)
{
    // Mean latitude of all points with GPS, placed or not; 0 when none has one.
    double summe = 0;
    int n = 0;
    for (const Gipfelpunkt& p : punkte)
        if (p.gps) {
            summe += p.gps->y();
            ++n;
        }
    return n ? summe / n : 0.0;
}

} // namespace

QVector<Platzierung> fctGpsVorschlag(const QVector<Gipfelpunkt>& punkte, const QSize& bildgroesse)
{
    const double breite = bezugsBreite(punkte);
    QVector<const Gipfelpunkt*> fest;
    for (const Gipfelpunkt& p : punkte)
        if (p.platziert() && p.gps) fest.append(&p);
    // Fewer than two placed summits with GPS give no suggestion.
    if (fest.size() < 2) return {};
    // The two placed summits farthest apart carry the transformation.
    int i1 = 0, i2 = 1;
    double weiteste = -1;
    for (int i = 0; i < fest.size(); ++i)
        for (int j = i + 1; j < fest.size(); ++j) {
            const QPointF d = fctEbene(*fest[i]->gps, breite) - fctEbene(*fest[j]->gps, breite);
            const double w = QPointF::dotProduct(d, d);
            if (w > weiteste) {
                weiteste = w;
                i1 = i;
                i2 = j;
            }
        }
    auto trafo = [&](bool spiegeln) {
        return fctZweiPunktTransformation(fctEbene(*fest[i1]->gps, breite), QPointF(fest[i1]->x, fest[i1]->y),
                                          fctEbene(*fest[i2]->gps, breite), QPointF(fest[i2]->x, fest[i2]->y), spiegeln);
    };
    // Sum of squared pixel distances over the other placed summits; the two carrying summits fit
    // exactly by construction.
    auto fehlerVon = [&](const QTransform& t) {
        double f = 0;
        for (int i = 0; i < fest.size(); ++i) {
            if (i == i1 || i == i2) continue;
            const QPointF d = t.map(fctEbene(*fest[i]->gps, breite)) - QPointF(fest[i]->x, fest[i]->y);
            f += QPointF::dotProduct(d, d);
        }
        return f;
    };
    const auto gerade = trafo(false);
    if (!gerade) return {};
    QTransform t = *gerade;
    // With only two placed summits both versions fit exactly, so the unmirrored one stays;
    // mirroring wins only with a strictly smaller error.
    if (fest.size() > 2) {
        const auto gespiegelt = trafo(true);
        if (gespiegelt && fehlerVon(*gespiegelt) < fehlerVon(t)) t = *gespiegelt;
    }
    QVector<Platzierung> liste;
    for (const Gipfelpunkt& p : punkte) {
        if (p.platziert() || !p.gps) continue;
        const QPointF z = t.map(fctEbene(*p.gps, breite));
        const int x = int(std::lround(z.x())), y = int(std::lround(z.y()));
        // Suggestions in row or column 0 or outside the picture are dropped.
        if (x < 1 || y < 1 || x >= bildgroesse.width() || y >= bildgroesse.height()) continue;
        liste.append({p.gipfelId, x, y});
    }
    return liste;
}

QVector<Platzierung> fctGpsUebersicht(const QVector<Gipfelpunkt>& punkte, int breite, int hoehe, int rand)
{
    const double bezug = bezugsBreite(punkte);
    QVector<std::pair<int, QPointF>> ebene;
    double links = 0, rechts = 0, oben = 0, unten = 0;
    for (const Gipfelpunkt& p : punkte) {
        if (!p.gps) continue;
        const QPointF e = fctEbene(*p.gps, bezug);
        // The first GPS point sets all four bounds.
        if (ebene.isEmpty()) {
            links = rechts = e.x();
            oben = unten = e.y();
        }
        links = std::min(links, e.x());
        rechts = std::max(rechts, e.x());
        oben = std::min(oben, e.y());
        unten = std::max(unten, e.y());
        ebene.append({p.gipfelId, e});
    }
    const QRectF rahmen(QPointF(links, oben), QPointF(rechts, unten));
    // Example: width 800, height 600, margin 20 give a usable 760 × 560; a box of 0.02 × 0.01
    // gives a scale of min(38000, 56000) = 38000, a drawn height of 380 and versatzY = 20 + (560 −
    // 380) / 2 = 110.
    const double nutzB = std::max(1, breite - 2 * rand), nutzH = std::max(1, hoehe - 2 * rand);
    double massstab = 0;
    // A box with zero width or height is scaled by the other side alone; a single point, or all
    // points at one place, keep scale 0 and land at the centre.
    if (rahmen.width() > 0 || rahmen.height() > 0)
        massstab = std::min(rahmen.width() > 0 ? nutzB / rahmen.width() : 1e12, rahmen.height() > 0 ? nutzH / rahmen.height() : 1e12);
    // Centred in the free area.
    const double versatzX = rand + (nutzB - rahmen.width() * massstab) / 2;
    const double versatzY = rand + (nutzH - rahmen.height() * massstab) / 2;
    QVector<Platzierung> liste;
    for (const auto& [id, e] : ebene) {
        // Positions are clamped to at least 1 but get no upper limit.
        const int x = std::max(1, int(std::lround(versatzX + (e.x() - rahmen.left()) * massstab)));
        const int y = std::max(1, int(std::lround(versatzY + (e.y() - rahmen.top()) * massstab)));
        liste.append({id, x, y});
    }
    return liste;
}

} // namespace wk::views::karte
