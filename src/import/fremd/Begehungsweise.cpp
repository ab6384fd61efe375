/*
 * Reads the ascent words that climbing sites use into a kind, a style and whether the ascent was
 * an attempt. tabelle maps normalised words to these three parts, and schluessel builds the
 * normalised key. begehungsweiseLesen looks up each text whole, else word by word, and keeps for
 * each part the first value it finds.
 */
#include "import/fremd/Begehungsweise.h"

#include <QHash>

namespace wk::import::fremd {

namespace {

struct Wort {
    const char* art;
    const char* stil;
    int versuch;   // 1: attempt, 0: climbed through, -1: not said
};

// Keys are the words in lower case without blanks and signs: "Red point",
// "red-point" and "redpoint" are one key; "O/S" is "os".
const QHash<QString, Wort>& tabelle()
{
    static const QHash<QString, Wort> t = [] {
        QHash<QString, Wort> h;
        auto rein = [&h](std::initializer_list<const char*> woerter, Wort w) {
            for (const char* x : woerter) h.insert(QString::fromUtf8(x), w);
        };
        rein({"lead", "ld", "led", "altld", "altlead", "alternatelead", "leader"}, {"Vorstieg", "", -1});
        rein({"second", "2nd", "seconded", "follow", "follower", "followed"}, {"Nachstieg", "", -1});
        rein({"toprope", "tr", "topropeclean", "topropeonsight", "topropeflash"}, {"TR", "", -1});
        rein({"solo", "freesolo", "dws", "deepwatersolo"}, {"solo", "", -1});
        rein({"redpoint", "rp", "pinkpoint", "pp", "groundupredpoint", "go", "secondgo", "repeat"}, {"", "RP", 0});
        rein({"onsight", "os", "flash", "fl", "f", "β", "beta", "betaflash", "clean"}, {"", "af", 0});
        rein({"send", "sent", "tick", "ticked", "done"}, {"", "", 0});
        rein({"attempt", "dnf", "hangdog", "dog", "fellhung", "fell", "hung", "working", "retreat", "aid", "x"}, {"", "", 1});
        return h;
    }();
    return t;
}

QString schluessel(const QString& wort)
{
    QString k;
    for (const QChar c : wort.toLower())
        if (c.isLetterOrNumber()) k += c;
    return k;
}

} // namespace

Begehungsweise begehungsweiseLesen(const QStringList& texte, const QString& versuche)
{
    Begehungsweise b;
    int versuch = -1;
    // Earlier texts and words win: a part once set is never overwritten, so the texts "lead" then
    // "second" stay Vorstieg.
    auto nehmen = [&](const Wort& w) {
        if (b.art.isEmpty() && *w.art) b.art = QString::fromUtf8(w.art);
        if (b.stil.isEmpty() && *w.stil) b.stil = QString::fromUtf8(w.stil);
        if (versuch < 0 && w.versuch >= 0) versuch = w.versuch;
    };
    const auto& t = tabelle();
    for (const QString& text : texte) {
        const QString ganz = schluessel(text);
        if (ganz.isEmpty()) continue;
        if (t.contains(ganz)) {
            nehmen(t.value(ganz));
            continue;
        }
        // Word by word, two words together first ("top rope", "red point").
        const QStringList woerter = QString(text).replace(u'/', QString()).replace(u'-', u' ').simplified().split(u' ');
        for (qsizetype i = 0; i < woerter.size(); ++i) {
            if (i + 1 < woerter.size()) {
                const QString paar = schluessel(woerter[i] + woerter[i + 1]);
                if (t.contains(paar)) {
                    nehmen(t.value(paar));
                    ++i;
                    continue;
                }
            }
            const QString k = schluessel(woerter[i]);
            if (k.isEmpty()) continue;
            if (t.contains(k)) nehmen(t.value(k));
            else if (!b.unbekannt.contains(woerter[i])) b.unbekannt << woerter[i];
        }
    }
    bool ok = false;
    const int n = versuche.trimmed().toInt(&ok);
    // A count of tries sets the style only when no word did and the ascent is not an attempt: 1
    // gives "af" and 3 gives "RP", while 0, a negative number or a non-number gives none.
    if (b.stil.isEmpty() && versuch != 1 && ok && n >= 1) b.stil = n == 1 ? QStringLiteral("af") : QStringLiteral("RP");
    b.versuch = versuch == 1;
    // A style without a kind is a lead: the sites say "red point" for leads only.
    if (b.art.isEmpty() && !b.stil.isEmpty()) b.art = QStringLiteral("Vorstieg");
    // An attempt keeps its kind but loses any style, including one from the word list: "attempt
    // red point" ends as an attempted Vorstieg with no style.
    if (b.versuch) b.stil.clear();
    return b;
}

} // namespace wk::import::fremd
