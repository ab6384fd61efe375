/*
 * Sorts a person's rope-team rows into style groups and paints the grade pyramid they make.
 * pyramidenRohzeile turns one row of the grouped statements in sql into a PyramidenRohzeile.
 * pyramideAus filters those rows by year and attempts and classifies each with fctStilgruppe,
 * using the user's style mapping from stilzuordnungLesen. It then sums the counts per grade key
 * and orders the bars from the bottom up: no grade, jump grades, then the Saxon range.
 * pyramidenBild lays the bars out and paints them with a legend, taking captions from
 * stilgruppeText and colours from stilgruppeFarbe.
 */
#include "stats/Pyramide.h"

#include "config/Einstellungen.h"
#include "domain/grade/Grade.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace wk::stats {

namespace {
// Turns a group into its slot in Pyramidenbalken::n. Groups 0..5 line up with the slots; Keine
// lies past the array, so callers must keep it out.
int index(Stilgruppe g) { return int(g); }
} // namespace

QString stilgruppeText(Stilgruppe g)
{
    switch (g) {
    case Stilgruppe::OnsightFlash: return QStringLiteral("Vorstieg a vue/Flash");
    case Stilgruppe::Rotpunkt: return QStringLiteral("Vorstieg Rotpunkt");
    case Stilgruppe::NachVersuchen: return QStringLiteral("Vorstieg nach Versuchen");
    case Stilgruppe::Solo: return QStringLiteral("Solo");
    case Stilgruppe::Nachstieg: return QStringLiteral("Nachstieg");
    case Stilgruppe::Versuch: return QStringLiteral("Versuche");
    case Stilgruppe::Keine: break;
    }
    // Keine and any value outside the enum end here, giving the caption of the automatic choice.
    return QStringLiteral("automatisch");
}

QString stilgruppeCode(Stilgruppe g)
{
    switch (g) {
    case Stilgruppe::OnsightFlash: return QStringLiteral("Flash");
    case Stilgruppe::Rotpunkt: return QStringLiteral("Rotpunkt");
    case Stilgruppe::NachVersuchen: return QStringLiteral("NachVersuchen");
    case Stilgruppe::Solo: return QStringLiteral("Solo");
    case Stilgruppe::Nachstieg: return QStringLiteral("Nachstieg");
    case Stilgruppe::Versuch: return QStringLiteral("Versuch");
    case Stilgruppe::Keine: break;
    }
    // Keine has no code, so stilzuordnungSetzen stores an empty entry for "automatic".
    return {};
}

Stilgruppe stilgruppeAusCode(const QString& code)
{
    // Surrounding blanks and letter case do not matter: " rotpunkt " gives Rotpunkt. The loop
    // stops before Keine, so an unknown word falls through to Keine.
    const QString c = code.trimmed();
    for (int i = 0; i < AnzahlStilgruppen; ++i)
        if (c.compare(stilgruppeCode(Stilgruppe(i)), Qt::CaseInsensitive) == 0) return Stilgruppe(i);
    return Stilgruppe::Keine;
}

QVector<Stilgruppe> waehlbareStilgruppen()
{
    // Nachstieg and Versuch are not offered, because fctStilgruppe honours a user's mapping only
    // for the lead groups and Solo.
    return {Stilgruppe::Keine, Stilgruppe::OnsightFlash, Stilgruppe::Rotpunkt, Stilgruppe::NachVersuchen, Stilgruppe::Solo};
}

Stilgruppe fctStilgruppe(const Begehungsweise& b, const Stilzuordnung& z)
{
    // The order of the tests decides the result. A row marked as an attempt is Versuch even if it
    // was led with a style. A second returns before any style is looked at, so mapping a style
    // never moves a second.
    if (b.versuch) return Stilgruppe::Versuch;
    if (b.art == begart::Teilnahme) return Stilgruppe::Keine;
    if (b.art == begart::Solo || b.art == begart::Selbstsicherung) return Stilgruppe::Solo;
    if (!b.vorstieg) return Stilgruppe::Nachstieg;
    if (b.stil > 0) {
        if (b.eigenerStil) {
            // A user style without an entry reads as Keine here and drops through to the rating
            // test below.
            const Stilgruppe g = z.value(b.stil, Stilgruppe::Keine);
            // Only what a lead can be; anything else in the file goes by the rating.
            if (g == Stilgruppe::OnsightFlash || g == Stilgruppe::Rotpunkt || g == Stilgruppe::NachVersuchen ||
                g == Stilgruppe::Solo)
                return g;
        }
        // Covers the program's redpoint style and any style, the user's included, whose rating is
        // redpoint. Other styles fall through to the first-go test, so a led row with stil 0 and
        // vorherVersucht set gives NachVersuchen.
        if (b.stil == StilRotpunkt || b.bewertung == BewertungRotpunkt) return Stilgruppe::Rotpunkt;
    }
    return b.vorherVersucht ? Stilgruppe::NachVersuchen : Stilgruppe::OnsightFlash;
}

Stilzuordnung stilzuordnungLesen(const QVector<int>& stile)
{
    // Only real groups go in. A style stored as Keine or with an unreadable word stays absent, so
    // fctStilgruppe treats it by its rating.
    Stilzuordnung z;
    for (int s : stile) {
        const Stilgruppe g = stilgruppeAusCode(einstellung::PyramideStilgruppe.lesen(QString::number(s)));
        if (g != Stilgruppe::Keine) z.insert(s, g);
    }
    return z;
}

void stilzuordnungSetzen(int stil, Stilgruppe g)
{
    // The setting is keyed by the style number as text and holds the group's code.
    einstellung::PyramideStilgruppe.setzen(stilgruppeCode(g), QString::number(stil));
}

int Pyramidenbalken::erfolge() const
{
    // Sums every slot except Versuch. With n = {2,1,0,0,3,5}, the result is 6.
    int s = 0;
    for (int i = 0; i < AnzahlStilgruppen; ++i)
        if (i != index(Stilgruppe::Versuch)) s += n[size_t(i)];
    return s;
}

int Pyramide::summe(Stilgruppe g) const
{
    // Keine has no slot, so it would index past the array.
    if (g == Stilgruppe::Keine) return 0;
    int s = 0;
    for (const Pyramidenbalken& b : balken) s += b.n[size_t(index(g))];
    return s;
}

Pyramide pyramideAus(const QVector<PyramidenRohzeile>& zeilen, const PyramidenOptionen& o, const Stilzuordnung& z)
{
    // Per grade key: 1..24 Saxon, -1..-7 jump grades, 0 none.
    QHash<int, std::array<int, AnzahlStilgruppen>> je;
    for (const PyramidenRohzeile& r : zeilen) {
        // Year 0 in the options means all years. Rows without a date (jahr 0) are counted only
        // then.
        if (o.jahr != 0 && r.jahr != o.jahr) continue;
        const Stilgruppe g = fctStilgruppe(r.weise, z);
        // Rows that count nowhere are dropped, and attempts are dropped when the options hide
        // them.
        if (g == Stilgruppe::Keine || (g == Stilgruppe::Versuch && !o.versuche)) continue;
        // The ascent's own grade is used only when the options ask for it and istGrad accepts it;
        // otherwise the route's grade is used.
        int grad = o.grad == Gradart::Begehung && istGrad(r.gradBegehung) ? r.gradBegehung : r.gradWeg;
        // A row without a usable grade goes under its negated jump grade, or under key 0. Jump
        // grade 2 becomes key -2.
        if (!istGrad(grad)) grad = istSprung(r.sprung) ? -r.sprung : 0;
        // The first row of a key inserts a value-initialised array, so every group's count starts
        // at zero.
        je[grad][size_t(index(g))] += r.anzahl;
    }
    Pyramide p;
    // Each call appends one bar above the ones before. je.value gives an all-zero array for a
    // grade that has no rows.
    const auto dazu = [&](int grad, const QString& text) {
        Pyramidenbalken b;
        b.grad = grad;
        b.text = text;
        b.n = je.value(grad);
        p.balken << b;
    };
    // "ohne Grad" comes first, then the jump grades in ascending order, so both sit below the
    // Saxon grades.
    if (je.contains(0)) dazu(0, QStringLiteral("ohne Grad"));
    for (int s = SprungMin; s <= SprungMax; ++s)
        if (je.contains(-s)) dazu(-s, QStringLiteral("Sprung %1").arg(s));
    // unten stays 0 until a positive key is seen, so a pyramid without Saxon grades gets no range
    // at all.
    int unten = 0, oben = 0;
    for (auto it = je.cbegin(); it != je.cend(); ++it)
        if (it.key() > 0) {
            // Keys 5, 9 and 7 give unten 5 and oben 9. The loop below then adds the bars 5 to 9,
            // with 6 and 8 empty.
            unten = unten == 0 ? it.key() : std::min(unten, it.key());
            oben = std::max(oben, it.key());
        }
    // Grades between keep their place, with nothing in them.
    if (unten > 0)
        for (int g = unten; g <= oben; ++g) dazu(g, GradRoemisch(g));
    return p;
}

PyramidenRohzeile pyramidenRohzeile(const std::function<QVariant(const char*)>& feld)
{
    // A flag column is true only when its trimmed text is "T".
    const auto flag = [&](const char* f) { return feld(f).toString().trimmed() == QLatin1String("T"); };
    PyramidenRohzeile r;
    // A null grade column reads as 0, which istGrad and istSprung treat as no grade.
    r.gradWeg = feld("GRDX_WEG").toInt();
    r.gradBegehung = feld("GRDXBEG").toInt();
    r.sprung = feld("GRDSP").toInt();
    // Null ART and null BEWERTUNG default to 1, the same as Begehungsweise's defaults.
    r.weise.art = feld("ART").isNull() ? 1 : feld("ART").toInt();
    r.weise.vorstieg = flag("V");
    r.weise.versuch = flag("VERSUCH");
    r.weise.stil = feld("STIL").toInt();
    r.weise.bewertung = feld("BEWERTUNG").isNull() ? 1 : feld("BEWERTUNG").toInt();
    // Only a style marked as the program's own is one; the rest are the user's.
    r.weise.eigenerStil = r.weise.stil > 0 && !flag("ORIGINAL");
    // The statement has already reduced VORHER to 0 or 1.
    r.weise.vorherVersucht = feld("VORHER").toInt() > 0;
    r.jahr = feld("JAHR").toInt();
    r.anzahl = feld("N").toInt();
    return r;
}

namespace sql {
// The running count of attempts per route (ordered by date, the day's own
// rows included) tells whether a success came after attempts.
#define WK_PYRAMIDE_SPALTEN                                                                                   \
    "select x.grdx_weg, x.grdxbeg, x.grdsp, x.art, x.stil, x.bewertung, x.original, x.v, x.versuch, "          \
    "iif(x.vorher > 0, 1, 0) as vorher, x.jahr, count(*) as n from ("                                          \
    "select coalesce(iif(w.grdx between 1 and 24, w.grdx, null), iif(w.grdxou between 1 and 24, w.grdxou, null), " \
    "iif(w.grdxrp between 1 and 24, w.grdxrp, null)) as grdx_weg, "                                           \
    "iif(s.grdxbeg between 1 and 24, s.grdxbeg, null) as grdxbeg, iif(w.grdsp > 0, w.grdsp, null) as grdsp, "  \
    "s.art, s.stil, st.bewertung, st.original, s.v, s.versuch, extract(year from b.datum) as jahr, "          \
    "sum(iif(s.versuch = 'T', 1, 0)) over (partition by b.weg_id order by b.datum) as vorher "
// Groups by every output column except the count, so identical rope-team rows become one row whose
// N is their number.
#define WK_PYRAMIDE_GRUPPEN "group by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11"
// The route's grade is the first of its three grade columns that lies in 1..24. The ascent's grade
// counts only inside 1..24, and the jump grade only when positive; anything else becomes null.
// Only route types below 30 take part.
const char* const Pyramide =
    WK_PYRAMIDE_SPALTEN
    "from seilschaft s join begehungen b on b.id = s.begehung_id join wege w on w.id = b.weg_id "
    "left join begstil st on st.id = s.stil "
    "where s.person_id = :PID and w.typ < 30) x " WK_PYRAMIDE_GRUPPEN;
// The period's routes come by the date index; from them the route's ascents
// and their rope-team rows (the person's key never leads: "+0").
const char* const PyramideZeitraum =
    WK_PYRAMIDE_SPALTEN
    "from (select distinct b0.weg_id from begehungen b0 join seilschaft s0 on s0.begehung_id = b0.id "
    "where b0.datum between :VON and :BIS and s0.person_id + 0 = :PID) y "
    "join begehungen b on b.weg_id = y.weg_id join seilschaft s on s.begehung_id = b.id "
    "join wege w on w.id = b.weg_id left join begstil st on st.id = s.stil "
    "where s.person_id + 0 = :PID and w.typ < 30) x " WK_PYRAMIDE_GRUPPEN;
#undef WK_PYRAMIDE_SPALTEN
#undef WK_PYRAMIDE_GRUPPEN
} // namespace sql

// Keine and any value outside the enum get the fallback colour.
QColor stilgruppeFarbe(Stilgruppe g)
{
    switch (g) {
    case Stilgruppe::OnsightFlash: return QColor(0xD0, 0x10, 0x10);
    case Stilgruppe::Rotpunkt: return QColor(0xF0, 0x80, 0x20);
    case Stilgruppe::NachVersuchen: return QColor(0x90, 0x30, 0x60);
    case Stilgruppe::Solo: return QColor(0x40, 0x80, 0x80);
    case Stilgruppe::Nachstieg: return QColor(0x00, 0x00, 0xA0);
    case Stilgruppe::Versuch: return QColor(0x80, 0x80, 0x80);
    case Stilgruppe::Keine: break;
    }
    return QColor(0xC0, 0xC0, 0xC0);
}

QImage pyramidenBild(const Pyramide& p, int breite, const QString& titel, qreal skalierung)
{
    // A fixed 11-pixel font makes the layout independent of the screen's font settings.
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPixelSize(11);
    QFont fett = schrift;
    fett.setBold(true);
    const QFontMetrics fm(schrift);
    const QLocale de(QLocale::German, QLocale::Germany);
    const int zeile = fm.height();
    // A bar is one text line plus 3 pixels. With a line height of 13, ten bars fill 160 pixels.
    const int balkenHoehe = zeile + 3;
    // Legend: the groups that occur, in stack order, wrapped to the width.
    QVector<Stilgruppe> gruppen;
    for (int i = 0; i < AnzahlStilgruppen; ++i)
        if (p.summe(Stilgruppe(i)) > 0) gruppen << Stilgruppe(i);
    int beschriftung = 0;
    for (const Pyramidenbalken& b : p.balken) beschriftung = std::max(beschriftung, fm.horizontalAdvance(b.text));
    // The bars start 10 pixels right of the widest grade label.
    const int links = beschriftung + 10;
    QVector<QPoint> legende;
    int lx = links, ly = 0;
    for (Stilgruppe g : gruppen) {
        // A legend entry takes 11 pixels for the swatch and gap, then its text, then 12 pixels of
        // spacing.
        const int w = 11 + fm.horizontalAdvance(stilgruppeText(g)) + 12;
        // An entry wraps to a new legend row when it would pass the width. The first entry of a
        // row stays put even when it is too wide, so the loop never wraps endlessly.
        if (lx + w > breite && lx > links) {
            lx = links;
            ly += zeile + 2;
        }
        legende << QPoint(lx, ly);
        lx += w;
    }
    const int titelHoehe = titel.isEmpty() ? 0 : zeile + 6;
    const int flaecheHoehe = int(p.balken.size()) * balkenHoehe;
    const int legendeOben = 4 + titelHoehe + flaecheHoehe + 6;
    // The height is the top margin, title, bars and gap, plus one line for each legend row, plus a
    // 2-pixel bottom margin.
    const int hoehe = legendeOben + (gruppen.isEmpty() ? 0 : ly + zeile + 2) + 2;

    // The pixel size is scaled, and the device pixel ratio lets all painting below stay in
    // unscaled coordinates.
    QImage bild(QSize(breite, hoehe) * skalierung, QImage::Format_RGB32);
    bild.setDevicePixelRatio(skalierung);
    bild.fill(Qt::white);
    QPainter m(&bild);
    m.setRenderHint(QPainter::Antialiasing);
    m.setRenderHint(QPainter::TextAntialiasing);
    m.setFont(schrift);
    int oben = 4;
    if (!titel.isEmpty()) {
        m.setFont(fett);
        m.drawText(QRect(0, oben, breite, zeile), Qt::AlignLeft | Qt::AlignVCenter, titel);
        m.setFont(schrift);
        oben += titelHoehe;
    }
    int hoechsterVersuch = 0, hoechsterErfolg = 0;
    const size_t v = size_t(Stilgruppe::Versuch);
    for (const Pyramidenbalken& b : p.balken) {
        hoechsterVersuch = std::max(hoechsterVersuch, b.n[v]);
        hoechsterErfolg = std::max(hoechsterErfolg, b.erfolge());
    }
    // One width for figures, sized to the largest figure that can appear, plus 6 pixels.
    const int zahlBreite = fm.horizontalAdvance(de.toString(std::max(hoechsterErfolg, hoechsterVersuch))) + 6;
    // Space is kept for one figure column, or two when attempts stand left of the axis. With
    // breite 400, links 60 and zahlBreite 20 and attempts present, the area is 400-60-40-4 = 296.
    const int flaeche = std::max(10, breite - links - zahlBreite * (hoechsterVersuch > 0 ? 2 : 1) - 4);
    // The longest success bar and the longest attempt bar together fill the area. With at most 30
    // successes and 7 attempts, one unit is 296/37 = 8 pixels.
    const double proEinheit = flaeche / double(std::max(1, hoechsterErfolg + hoechsterVersuch));
    // Attempts stand to the left of the axis, successes to the right.
    const double achse = links + (hoechsterVersuch > 0 ? zahlBreite + hoechsterVersuch * proEinheit : 0);
    const int n = int(p.balken.size());
    const int unten = oben + flaecheHoehe;
    for (int i = 0; i < n; ++i) {
        const Pyramidenbalken& b = p.balken[i];
        // The first bar lies at the bottom.
        const double y = unten - (i + 1) * balkenHoehe + 1.5;
        const double h = balkenHoehe - 3;
        m.setPen(Qt::black);
        m.drawText(QRectF(0, y, links - 6, h), Qt::AlignRight | Qt::AlignVCenter, b.text);
        double x = achse;
        m.setPen(Qt::NoPen);
        // Groups are stacked in enum order from the axis outwards. Versuch and empty groups are
        // skipped, so x ends where the last segment ends.
        for (int g = 0; g < AnzahlStilgruppen; ++g) {
            if (g == int(v) || b.n[size_t(g)] == 0) continue;
            const double w = b.n[size_t(g)] * proEinheit;
            m.setBrush(stilgruppeFarbe(Stilgruppe(g)));
            m.drawRect(QRectF(x, y, w, h));
            x += w;
        }
        m.setPen(Qt::black);
        // The success total is written just past the end of the stack.
        if (b.erfolge() > 0) m.drawText(QRectF(x + 3, y, zahlBreite, h), Qt::AlignLeft | Qt::AlignVCenter, de.toString(b.erfolge()));
        if (b.n[v] > 0) {
            const double w = b.n[v] * proEinheit;
            m.setPen(Qt::NoPen);
            m.setBrush(stilgruppeFarbe(Stilgruppe::Versuch));
            // Attempts grow leftwards from the axis, and their figure is right-aligned before the
            // bar.
            m.drawRect(QRectF(achse - w, y, w, h));
            m.setPen(Qt::black);
            m.drawText(QRectF(achse - w - zahlBreite - 3, y, zahlBreite, h), Qt::AlignRight | Qt::AlignVCenter, de.toString(b.n[v]));
        }
    }
    // The axis is drawn only when there is at least one bar.
    if (n > 0) {
        m.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        m.drawLine(QPointF(achse, oben), QPointF(achse, unten));
    }
    for (int i = 0; i < gruppen.size(); ++i) {
        const QPoint q = legende[i] + QPoint(0, legendeOben);
        m.setPen(Qt::NoPen);
        m.setBrush(stilgruppeFarbe(gruppen[i]));
        // The 8-pixel swatch is centred on the legend line.
        m.drawRect(QRect(q.x(), q.y() + (zeile - 8) / 2, 8, 8));
        m.setPen(Qt::black);
        const QString t = stilgruppeText(gruppen[i]);
        m.drawText(QRect(q.x() + 11, q.y(), fm.horizontalAdvance(t) + 2, zeile), Qt::AlignLeft | Qt::AlignVCenter, t);
    }
    // The painter is ended before the image is returned.
    m.end();
    return bild;
}

} // namespace wk::stats
