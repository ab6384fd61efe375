#include "import/teufelsturm/TTSeite.h"

#include <QRegularExpression>

namespace wk::import::tt {

namespace {

const QRegularExpression& datumsZeile()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4}) (\\d{2}):(\\d{2})"));
    return re;
}

// A line that ends in the bracketed grade: "[** II ]" alone or after the route name.
const QRegularExpression& gradZeile()
{
    static const QRegularExpression re(QStringLiteral("^(.*?)\\s*\\[([^\\[\\]]*)\\]$"));
    return re;
}

bool istTabellenkopf(const QString& z)
{
    QString ohne = z;
    ohne.remove(QLatin1Char(' '));
    return ohne.contains(QLatin1String("BenutzerKommentarBewertung"));
}

// Where the rating marker that ends a line begins ("++ (sehr gut)"), -1 none;
// symbol: its rating symbol.
qsizetype markeAmEnde(const QString& zeile, QString& symbol)
{
    static const QRegularExpression re(
        QStringLiteral("\\((Normal|gut|sehr gut|Herausragend|schlecht|sehr schlecht|Kamikaze)\\)\\s*$"));
    const auto m = re.match(zeile);
    if (!m.hasMatch()) return -1;
    const QString wort = m.captured(1);
    QString erwartet;
    if (wort == QLatin1String("gut")) erwartet = QStringLiteral("+");
    else if (wort == QLatin1String("sehr gut")) erwartet = QStringLiteral("++");
    else if (wort == QLatin1String("Herausragend")) erwartet = QStringLiteral("+++");
    else if (wort == QLatin1String("schlecht")) erwartet = QStringLiteral("-");
    else if (wort == QLatin1String("sehr schlecht")) erwartet = QStringLiteral("--");
    else if (wort == QLatin1String("Kamikaze")) erwartet = QStringLiteral("---");
    // Only a marker whose symbol fits its word counts.
    const QString vor = zeile.left(m.capturedStart()).trimmed();
    if (!vor.endsWith(erwartet)) return -1;
    symbol = erwartet;
    return erwartet.isEmpty() ? m.capturedStart() : vor.size() - erwartet.size();
}

QDateTime zeitAus(const QRegularExpressionMatch& m)
{
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt());
    return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

} // namespace

int wertungZahl(const QString& symbol)
{
    const QString s = symbol.trimmed();
    if (s == QLatin1String("+++")) return 3;
    if (s == QLatin1String("++")) return 2;
    if (s == QLatin1String("+")) return 1;
    if (s == QLatin1String("-")) return -1;
    if (s == QLatin1String("--") || s == QLatin1String("---")) return -2;
    return 0;
}

void gipfelUndGebiet(const QString& zeile, QString& gipfel, QString& gebiet)
{
    const QString z = zeile.trimmed();
    const int kommas = int(z.count(QLatin1Char(',')));
    if (kommas == 1 || kommas == 2) {
        const int k = int(z.lastIndexOf(QLatin1Char(',')));
        gipfel = z.left(k).trimmed();
        gebiet = z.mid(k + 1).trimmed();
    } else {
        gipfel = z;
        gebiet = z;
    }
}

QList<TTKommentar> kommentareLesen(QStringList block)
{
    // Table heads are no part of a comment; a home town is not, but the
    // author may stand before it on the same line.
    QStringList z;
    for (const QString& zeile : block) {
        QString t = zeile.trimmed();
        if (t.isEmpty() || istTabellenkopf(t)) continue;
        if (const qsizetype w = t.indexOf(QLatin1String("Wohnort:")); w >= 0) {
            // Cells side by side: the date may follow the home town on its line.
            static const QRegularExpression datum(QStringLiteral("\\b\\d{2}\\.\\d{2}\\.\\d{4} \\d{2}:\\d{2}"));
            const auto d = datum.match(t, w);
            const QString rest = d.hasMatch() ? t.mid(d.capturedStart()) : QString();
            t = t.left(w).trimmed();
            if (!t.isEmpty()) z << t;
            if (!rest.isEmpty()) z << rest;
            continue;
        }
        z << t;
    }
    QList<int> starts;
    for (int i = 0; i < z.size(); ++i)
        if (datumsZeile().match(z[i]).hasMatch()) starts << i;

    QList<TTKommentar> liste;
    int belegtBis = -1;   // the last line the previous comment took
    for (int n = 0; n < starts.size(); ++n) {
        const int i = starts[n];
        const auto m = datumsZeile().match(z[i]);
        TTKommentar k;
        k.zeit = zeitAus(m);
        if (!k.zeit.isValid()) continue;
        // The author stands in the line before the date, unless that line is the previous comment's.
        if (i - 1 > belegtBis) k.autor = z[i - 1];
        // The text runs up to the rating marker; without one, up to the next comment's author.
        const int naechster = n + 1 < starts.size() ? starts[n + 1] - 1 : int(z.size());
        QStringList teile;
        int j = i;
        bool markiert = false;
        for (;;) {
            const QString zeile = j == i ? z[i].mid(m.capturedEnd()).trimmed() : z[j];
            QString symbol;
            if (const qsizetype marke = markeAmEnde(zeile, symbol); marke >= 0) {
                teile << zeile.left(marke);
                k.wertung = symbol;
                markiert = true;
                break;
            }
            teile << zeile;
            if (++j >= naechster) break;
        }
        belegtBis = markiert ? j : naechster - 1;
        k.text = teile.join(QLatin1Char('\n')).trimmed();
        liste << k;
    }
    return liste;
}

TTWegSeite wegSeiteLesen(const QStringList& zeilen)
{
    TTWegSeite s;
    const int n = int(zeilen.size());
    int ende = -1;
    for (int i = 0; i < n && ende < 0; ++i)
        if (zeilen[i].contains(TextNeuerKommentar)) ende = i;
    const int bis = ende >= 0 ? ende : n;
    int kopf = -1;
    for (int i = 0; i < bis && kopf < 0; ++i)
        if (istTabellenkopf(zeilen[i])) kopf = i;
    const int vorKopf = kopf >= 0 ? kopf : bis;

    // The grade in brackets, on the route name's line or on its own below it.
    int gradIdx = -1;
    QRegularExpressionMatch g;
    for (int i = 0; i < vorKopf && gradIdx < 0; ++i)
        if (g = gradZeile().match(zeilen[i].trimmed()); g.hasMatch()) gradIdx = i;
    if (gradIdx < 0) {
        if (ende < 0) return s;   // no route page at all
        s.art = TTWegSeite::Art::Unvollstaendig;
        s.fehler = QStringLiteral("kein Wegname mit Einstufung in eckigen Klammern");
        return s;
    }
    s.grad = g.captured(2).remove(QLatin1Char('*')).simplified();
    s.weg = g.captured(1).trimmed();
    if (s.weg.isEmpty() && gradIdx >= 1) {
        // The line above, but not the page's title line "Gipfel - Weg" or the site's
        // title under it, unless the title line names it.
        const int c = gradIdx - 1;
        const QString kandidat = zeilen[c].trimmed();
        if (!kandidat.contains(QLatin1Char('[')) && (c >= 2 || (c == 1 && zeilen[0].endsWith(QStringLiteral(" - ") + kandidat))))
            s.weg = kandidat;
    }
    if (s.weg.isEmpty()) {
        if (s.grad.isEmpty()) return s;   // the site's empty page for a number without a route
        s.art = TTWegSeite::Art::Unvollstaendig;
        s.fehler = QStringLiteral("kein Wegname");
        return s;
    }

    // "Gipfel, Gebiet": the first line below the grade with a comma that is no labelled
    // line ("Erstbegeher: ..."); a single line alone before the table head is a summit
    // without area.
    s.art = TTWegSeite::Art::Unvollstaendig;
    int gipfelIdx = -1;
    int grenze = vorKopf;
    for (int i = gradIdx + 1; i < vorKopf; ++i)
        if (datumsZeile().match(zeilen[i]).hasMatch()) {
            grenze = i;
            break;
        }
    for (int i = gradIdx + 1; i < grenze && gipfelIdx < 0; ++i)
        if (zeilen[i].contains(QLatin1Char(',')) && !zeilen[i].contains(QLatin1Char(':'))) gipfelIdx = i;
    if (gipfelIdx < 0 && kopf >= 0 && gradIdx + 2 == kopf && !zeilen[gradIdx + 1].contains(QLatin1Char(':')))
        gipfelIdx = gradIdx + 1;
    if (gipfelIdx < 0) {
        s.fehler = QStringLiteral("keine Zeile \u201EGipfel, Gebiet\u201C");
        return s;
    }
    if (ende < 0) {
        s.fehler = QStringLiteral("das Ende der Seite fehlt");
        return s;
    }
    gipfelUndGebiet(zeilen[gipfelIdx], s.gipfel, s.gebiet);
    if (s.gipfel.isEmpty()) {
        s.fehler = QStringLiteral("kein Gipfelname");
        return s;
    }
    const int von = (kopf > gipfelIdx ? kopf : gipfelIdx) + 1;
    s.block = zeilen.mid(von, ende - von);
    s.kommentare = kommentareLesen(s.block);
    s.art = TTWegSeite::Art::Gelesen;
    return s;
}

int wegAnzahlAusUebersicht(const QStringList& zeilen)
{
    static const QRegularExpression re(QStringLiteral("Momentan sind\\s+([0-9.]+)\\s+Wege mit"));
    const auto m = re.match(zeilen.join(QLatin1Char(' ')));
    if (!m.hasMatch()) return 0;
    return m.captured(1).remove(QLatin1Char('.')).toInt();
}

int wegAnzahlAusSuche(const QStringList& zeilen)
{
    static const QRegularExpression re(QStringLiteral("Weg\\s+[0-9.]+\\s+bis\\s+[0-9.]+\\s+von\\s+([0-9.]+)"));
    const auto m = re.match(zeilen.join(QLatin1Char(' ')));
    if (!m.hasMatch()) return 0;
    return m.captured(1).remove(QLatin1Char('.')).toInt();
}

QList<int> wegnummernAusSuche(const QString& html, int hoechstens)
{
    static const QRegularExpression re(QStringLiteral("[?&](?:amp;)?wegnr=([0-9]{1,9})"));
    QList<int> liste;
    for (auto it = re.globalMatch(html); it.hasNext() && liste.size() < hoechstens;) {
        const int nr = it.next().captured(1).toInt();
        if (nr > 0 && !liste.contains(nr)) liste << nr;
    }
    return liste;
}

QString typografieErsetzen(QString t)
{
    const std::pair<char16_t, const char*> ersatz[] = {
        {u'\u2013', "-"}, {u'\u2014', "-"}, {u'\u2212', "-"}, {u'\u201E', "\""}, {u'\u201C', "\""}, {u'\u201D', "\""},
        {u'\u201A', "'"}, {u'\u2018', "'"}, {u'\u2019', "'"}, {u'\u2026', "..."}, {u'\u2022', "*"}, {u'\u20AC', "EUR"},
        {u'\u2009', " "}, {u'\u2002', " "}, {u'\u2003', " "}, {u'\u200B', ""}};
    for (const auto& [c, s] : ersatz) t.replace(QChar(c), QLatin1String(s));
    return t;
}

} // namespace wk::import::tt
