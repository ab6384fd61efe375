#include "domain/grade/Grade.h"

#include <QRegularExpression>

#include <array>

namespace wk {

namespace {

constexpr std::array<const char*, GradMax> roemisch = {
    "I", "II", "III", "IV", "V", "VI",
    "VIIa", "VIIb", "VIIc", "VIIIa", "VIIIb", "VIIIc",
    "IXa", "IXb", "IXc", "Xa", "Xb", "Xc",
    "XIa", "XIb", "XIc", "XIIa", "XIIb", "XIIc"};

constexpr std::array<const char*, GradMax> numerisch = {
    "1", "2", "3", "4", "5", "6",
    "7a", "7b", "7c", "8a", "8b", "8c",
    "9a", "9b", "9c", "10a", "10b", "10c",
    "11a", "11b", "11c", "12a", "12b", "12c"};

int suchen(const std::array<const char*, GradMax>& liste, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    for (int i = 0; i < GradMax; ++i)
        if (t == QLatin1String(liste[i]))
            return i + 1;
    return 0;
}

} // namespace

const char* const RpStilFrage =
    "Für Wege, die leichter als VI sind, ist eine besondere RP Bewertung eher unüblich.\r"
    "Möchtest du trotzdem RP als Stil speichern?";

QString GradRoemisch(int n)
{
    return istGrad(n) ? QString::fromLatin1(roemisch[n - 1]) : QString();
}

QString GradNumerisch(int n)
{
    return istGrad(n) ? QString::fromLatin1(numerisch[n - 1]) : QString();
}

int GradAusRoemisch(const QString& text) { return suchen(roemisch, text); }

int GradAusNumerisch(const QString& text) { return suchen(numerisch, text); }

int GradAusText(const QString& text)
{
    const int n = GradAusRoemisch(text);
    return n ? n : GradAusNumerisch(text);
}

const QStringList& GradTexteRoemisch()
{
    static const QStringList texte = [] {
        QStringList l;
        for (const char* t : roemisch)
            l << QString::fromLatin1(t);
        return l;
    }();
    return texte;
}

namespace {

QString inZeichen(const QString& s)
{
    return QStringLiteral("\u201E") + s + QStringLiteral("\u201C");
}

bool nurZiffern(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A word that the lists do not know but that looks like a grade or a number.
bool gradAehnlich(const QString& w)
{
    static const QRegularExpression muster(QStringLiteral("^(?:[IVX]+[abc]?|\\d+[abc]?)$"));
    return muster.match(w).hasMatch();
}

// Guidebook texts typed or scanned with the letter l in place of I ("Vlllb").
QString tippfehlerLesen(const QString& s, QStringList& hinweise)
{
    static const QRegularExpression wort(QStringLiteral("\\b[IVXl]*l[IVXl]*[abc]?\\b"));
    QString t = s;   // the repair keeps every length, so positions stay valid
    auto it = wort.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        QString k = m.captured();
        k.replace(u'l', u'I');
        if (!GradAusRoemisch(k))
            continue;
        t.replace(m.capturedStart(), m.capturedLength(), k);
        hinweise << QStringLiteral("Schreibfehler %1 gelesen als %2").arg(inZeichen(m.captured()), k);
    }
    return t;
}

// "VIIIa-VIIIc" and "Xb/c": a range stands for its lower grade.
QString bereicheLesen(const QString& s, QStringList& hinweise)
{
    static const QRegularExpression bindestrich(
        QStringLiteral("\\b((?:[IVX]+[abc]?|\\d{1,2}[abc]))\\s*[-\u2013]\\s*((?:[IVX]+[abc]?|\\d{1,2}[abc]))\\b"));
    static const QRegularExpression schraeg(QStringLiteral("\\b((?:[IVX]+|\\d{1,2})[abc])/([abc])\\b"));
    QString t = s;
    for (const QRegularExpression* r : {&bindestrich, &schraeg}) {
        for (;;) {
            const auto m = r->match(t);
            if (!m.hasMatch())
                break;
            const int unten = GradAusText(m.captured(1));
            const QString oben = r == &schraeg ? m.captured(1).chopped(1) + m.captured(2) : m.captured(2);
            if (!unten || !GradAusText(oben))
                break;
            hinweise << QStringLiteral("Bereich %1 gelesen als %2").arg(inZeichen(m.captured()), GradRoemisch(unten));
            t.replace(m.capturedStart(), m.capturedLength(), m.captured(1));
        }
    }
    return t;
}

QStringList woerter(const QString& s)
{
    return s.split(u' ', Qt::SkipEmptyParts);
}

void restPruefen(const QStringList& rest, QStringList& hinweise)
{
    for (const QString& w : rest)
        if (gradAehnlich(w))
            hinweise << QStringLiteral("%1 nicht gelesen").arg(inZeichen(w));
}

// The steps of the guidebook notation on one text.
void zerlegen(QString s, TGRD& r, QStringList& hinweise)
{
    // "2/VIIa": jump prefixes, every part before a slash; the last valid one
    // counts. A prefix that is no jump grade is dropped. A slash inside the
    // parentheses belongs to the o.U. grade.
    {
        const int klAuf = s.lastIndexOf(u'(');
        const int klZu = s.lastIndexOf(u')');
        const bool klammer = klAuf >= 0 && klZu > klAuf;
        qsizetype anfang = 0;
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (s.at(i) != u'/' || (klammer && i > klAuf && i < klZu))
                continue;
            const QString vor = s.mid(anfang, i - anfang).trimmed();
            bool ok = false;
            const int n = vor.toInt(&ok, 10);
            if (ok && istSprung(n))
                r.GrdSP = n;
            else if (!vor.isEmpty())
                hinweise << QStringLiteral("%1 vor \u201E/\u201C nicht gelesen").arg(inZeichen(vor));
            anfang = i + 1;
        }
        if (anfang > 0)
            s = s.mid(anfang).trimmed();
    }

    // The o.U. grade stands in the last pair of parentheses; a jump may stand
    // in there too ("VI (3/II)").
    QString ou;
    const int auf = s.lastIndexOf(u'(');
    const int zu = s.lastIndexOf(u')');
    if (auf >= 0 && zu > auf) {
        ou = s.mid(auf + 1, zu - auf - 1).trimmed();
        s.remove(auf, zu - auf + 1);
        s = s.trimmed();
        const int innen = ou.indexOf(u'/');
        if (innen >= 0) {
            bool ok = false;
            const int n = ou.left(innen).trimmed().toInt(&ok, 10);
            if (ok && istSprung(n) && (r.GrdSP == 0 || r.GrdSP == n)) {
                r.GrdSP = n;
                ou = ou.mid(innen + 1).trimmed();
            }
        }
        if (!ou.isEmpty() && !GradAusText(ou))
            hinweise << QStringLiteral("(%1) nicht gelesen").arg(inZeichen(ou));
    }

    // "RP" and the redpoint grade, with or without a blank between them. An
    // "rp" that no grade follows (inside a word, or alone) is no marker.
    QString rp;
    QStringList rest;
    for (int p = s.indexOf(QLatin1String("RP"), 0, Qt::CaseInsensitive); p >= 0;
         p = s.indexOf(QLatin1String("RP"), p + 1, Qt::CaseInsensitive)) {
        const QStringList danach = woerter(s.mid(p + 2));
        if (danach.isEmpty() || !GradAusText(danach.first()))
            continue;
        rp = danach.first();
        rest = danach.mid(1);
        s = s.left(p).trimmed();
        break;
    }

    // The af grade is the first word; with nothing before "RP" a grade after
    // the redpoint grade is taken ("RP VIIb, VIIa").
    QStringList vorne = woerter(s);
    if (vorne.isEmpty() && !rest.isEmpty() && GradAusText(rest.first()))
        vorne << rest.takeFirst();
    const QString af = vorne.value(0);
    rest = vorne.mid(1) + rest;
    if (!af.isEmpty() && !GradAusText(af) && af.compare(QLatin1String("RP"), Qt::CaseInsensitive) != 0)
        hinweise << QStringLiteral("%1 nicht gelesen").arg(inZeichen(af));
    restPruefen(rest, hinweise);

    r.GrdX = GradAusText(af);
    r.GrdXOU = GradAusText(ou);
    r.GrdXRP = GradAusText(rp);
}

} // namespace

GradLesung GradLesen(const QString& eingabe)
{
    QString s = eingabe;
    for (QChar& c : s)
        if (c == u',' || c == u'!' || c == u'*' || c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    s = s.trimmed();

    GradLesung l;
    TGRD& r = l.grd;

    // A lone number is a jump grade: the formatter writes a bare jump so.
    if (nurZiffern(s)) {
        bool ok = false;
        const int n = s.toInt(&ok, 10);
        if (ok && istSprung(n)) {
            r.GrdSP = n;
            return l;
        }
    }

    s = tippfehlerLesen(s, l.hinweise);
    s = bereicheLesen(s, l.hinweise);
    zerlegen(s, r, l.hinweise);

    r.TextX = GradRoemisch(r.GrdX);
    r.TextOU = GradRoemisch(r.GrdXOU);
    r.TextRP = GradRoemisch(r.GrdXRP);
    if (!s.isEmpty() && !r.GrdX && !r.GrdXOU && !r.GrdXRP && !r.GrdSP && l.hinweise.isEmpty())
        l.hinweise << QStringLiteral("keine Einstufung erkannt");
    return l;
}

TGRD GradZerlegen(const QString& eingabe)
{
    return GradLesen(eingabe).grd;
}

QString GradFormatieren(int af, int ou, int rp, const QString& skala, int sprung)
{
    const QString tAf = GradRoemisch(af);
    const QString tOu = GradRoemisch(ou);
    const QString tRp = skala.toUpper() == QLatin1String("KKF") ? GradNumerisch(rp) : GradRoemisch(rp);

    QString s = tAf;
    if (!tOu.isEmpty())
        s = tAf + QLatin1String(" (") + tOu + QLatin1Char(')');
    if (!tRp.isEmpty())
        s += QLatin1String(" RP ") + tRp;
    s = s.trimmed();

    if (istSprung(sprung))
        s = s.isEmpty() ? QString::number(sprung) : QString::number(sprung) + QLatin1Char('/') + s;
    return s;
}

bool istGradTaste(QChar taste)
{
    const char16_t c = taste.unicode();
    return (c >= u'1' && c <= u'9') || c == u':' || c == u';' || c == u'b' || c == u'c';
}

int GradNachTaste(int aktuell, QChar taste)
{
    const char16_t c = taste.unicode();
    if (c >= u'1' && c <= u'7')
        return c - u'0';
    if (c == u'8')
        return 10;   // VIIIa
    if (c == u'9')
        return 13;   // IXa
    if (c == u'b' || c == u'c') {
        const int basis = aktuell < 7 ? 7 : aktuell;
        const int n = basis + (c == u'b' ? 1 : 2);
        return istGrad(n) ? n : -1;
    }
    return -1;
}

int GradVorschlag(int af)
{
    return istGrad(af) && af < GradMax ? af + 1 : 0;
}

bool rpStilFragwuerdig(int grdx, int stil)
{
    // Without a grade there is nothing to judge; a route "easier than VI" has 1..5.
    return stil == 3 && grdx >= 1 && grdx <= 5;
}

} // namespace wk
