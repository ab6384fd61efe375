#include "domain/grade/Grade.h"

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

TGRD GradZerlegen(const QString& eingabe)
{
    QString s = eingabe;
    for (QChar& c : s)
        if (c == u',' || c == u'!' || c == u'*')
            c = u' ';
    s = s.trimmed();

    TGRD r;

    // "2/VIIa": a jump prefix; a prefix that is no jump grade is dropped silently.
    // Every part before a slash is such a prefix, the last valid one wins.
    if (s.contains(u'/')) {
        const QStringList teile = s.split(u'/');
        for (qsizetype i = 0; i + 1 < teile.size(); ++i) {
            bool ok = false;
            const int n = teile[i].trimmed().toInt(&ok, 10);
            if (ok && istSprung(n))
                r.GrdSP = n;
        }
        s = teile.last().trimmed();
    }

    // The o.U. grade stands in the last pair of parentheses.
    QString ou;
    const int auf = s.lastIndexOf(u'(');
    const int zu = s.lastIndexOf(u')');
    if (auf >= 0 && zu > auf) {
        ou = s.mid(auf + 1, zu - auf - 1).trimmed();
        s.remove(auf, zu - auf + 1);
        s = s.trimmed();
    }

    // "RP" and one separator, then the redpoint grade. Searched without changing
    // case of the text itself: upper-casing may change its length.
    QString rp;
    const int p = s.indexOf(QLatin1String("RP"), 0, Qt::CaseInsensitive);
    if (p >= 0) {
        rp = s.mid(p + 3);
        s = s.left(p).trimmed();
    }

    // Anything after the grade (a route name, a remark) is dropped.
    const int blank = s.indexOf(u' ');
    if (blank >= 0)
        s = s.left(blank).trimmed();

    r.GrdX = GradAusText(s);
    r.GrdXOU = GradAusText(ou);
    r.GrdXRP = GradAusText(rp);
    r.TextX = GradRoemisch(r.GrdX);
    r.TextOU = GradRoemisch(r.GrdXOU);
    r.TextRP = GradRoemisch(r.GrdXRP);
    return r;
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
