#include "import/teufelsturm/TTSeite.h"

#include <QRegularExpression>

namespace wk::import::tt {

namespace {

const QRegularExpression& datumsZeile()
{
    static const QRegularExpression re(QStringLiteral("^(\\d{2})\\.(\\d{2})\\.(\\d{4}) (\\d{2}):(\\d{2})"));
    return re;
}

const QRegularExpression& wegZeile()
{
    static const QRegularExpression re(QStringLiteral("^(.*?)\\s*\\[([^\\]]*)\\]"));
    return re;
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
    // Table heads and the authors' home towns are no part of a comment.
    block.erase(std::remove_if(block.begin(), block.end(),
                               [](const QString& z) {
                                   QString ohne = z;
                                   ohne.remove(QLatin1Char(' '));
                                   return z.trimmed().isEmpty() || ohne.contains(QLatin1String("BenutzerKommentarBewertung"))
                                          || z.contains(QLatin1String("Wohnort:"));
                               }),
                block.end());
    QList<int> starts;
    for (int i = 0; i < block.size(); ++i)
        if (datumsZeile().match(block[i]).hasMatch()) starts << i;

    static const QRegularExpression marke(QStringLiteral(
        "(\\+\\+\\+|\\+\\+|\\+|---|--|-)?\\s*\\((Normal|gut|sehr gut|Herausragend|schlecht|sehr schlecht|Kamikaze)\\)"));
    QList<TTKommentar> liste;
    for (int n = 0; n < starts.size(); ++n) {
        const int i = starts[n];
        const auto m = datumsZeile().match(block[i]);
        TTKommentar k;
        k.zeit = zeitAus(m);
        if (!k.zeit.isValid()) continue;
        k.autor = i > 0 && (n == 0 || starts[n - 1] < i - 1) ? block[i - 1].trimmed() : QString();
        // The text runs up to the line before the next comment's date: that is its author.
        const int ende = n + 1 < starts.size() ? starts[n + 1] - 1 : int(block.size());
        QStringList teile{block[i].mid(m.capturedEnd()).trimmed()};
        for (int j = i + 1; j < ende; ++j) teile << block[j];
        QString text = teile.join(QLatin1Char('\n')).trimmed();
        QRegularExpressionMatch letzte;
        for (auto it = marke.globalMatch(text); it.hasNext();) {
            const auto t = it.next();
            // Only a marker whose symbol fits its word counts.
            const QString wort = t.captured(2), sym = t.captured(1);
            const bool passt = (wort == QLatin1String("Normal") && sym.isEmpty()) || (wort == QLatin1String("gut") && sym == QLatin1String("+"))
                               || (wort == QLatin1String("sehr gut") && sym == QLatin1String("++"))
                               || (wort == QLatin1String("Herausragend") && sym == QLatin1String("+++"))
                               || (wort == QLatin1String("schlecht") && sym == QLatin1String("-"))
                               || (wort == QLatin1String("sehr schlecht") && sym == QLatin1String("--"))
                               || (wort == QLatin1String("Kamikaze") && sym == QLatin1String("---"));
            if (passt) letzte = t;
        }
        if (letzte.hasMatch()) {
            k.wertung = letzte.captured(1);
            text = text.left(letzte.capturedStart());
        }
        k.text = text.trimmed();
        liste << k;
    }
    return liste;
}

TTWegSeite wegSeiteLesen(const QStringList& zeilen)
{
    TTWegSeite s;
    int wegIdx = -1;
    for (int i = 0; i < qMin<int>(int(zeilen.size()), 6); ++i) {
        if (wegZeile().match(zeilen[i]).hasMatch()) {
            wegIdx = i;
            break;
        }
    }
    int ende = -1;
    for (int i = 0; i < zeilen.size(); ++i) {
        if (zeilen[i].contains(TextNeuerKommentar)) {
            ende = i;
            break;
        }
    }
    if (wegIdx < 0) {
        // A page with its end but without the brackets: the route line has no grade.
        if (ende >= 4) wegIdx = 1;
        else return s;
    }
    const auto m = wegZeile().match(zeilen[wegIdx]);
    if (m.hasMatch()) {
        s.weg = m.captured(1).trimmed();
        s.grad = m.captured(2).remove(QLatin1Char('*')).simplified();
    } else {
        s.weg = zeilen[wegIdx].trimmed();
    }
    if (s.weg.isEmpty()) return s;   // the site's empty page for a number without a route

    s.art = TTWegSeite::Art::Unvollstaendig;
    if (wegIdx + 2 >= zeilen.size() || (ende >= 0 && ende <= wegIdx + 2)) {
        s.fehler = QStringLiteral("Gipfel und Gebiet fehlen");
        return s;
    }
    if (ende < 0) {
        s.fehler = QStringLiteral("das Ende der Seite fehlt");
        return s;
    }
    gipfelUndGebiet(zeilen[wegIdx + 2], s.gipfel, s.gebiet);
    s.block = zeilen.mid(wegIdx + 3, ende - wegIdx - 3);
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
