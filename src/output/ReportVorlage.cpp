/*
 * Fills a report template in two passes: zerlegen parses the text between {{ and }} markers into a
 * tree of Knoten, and Fueller walks that tree, copying literal text and looking up values in
 * ReportDaten. While a loop runs, Fueller keeps a stack of Ebene entries: one for the loop
 * position fields (_NR, _ERSTE, _LETZTE) and one for the current row with its predecessor. Lookups
 * therefore search the innermost row first and then fall back to the parameters. Names are
 * upper-cased when parsed, so they match the upper-case keys that ReportDaten stores.
 */
#include "output/ReportVorlage.h"

#include <QDate>
#include <QDateTime>
#include <memory>
#include <vector>

namespace wk::output {

QString wertText(const QVariant& v)
{
    // A null or invalid variant gives an empty text, so missing database values print as nothing.
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    // Dates always use dd.MM.yyyy and date-times add hh:mm; every other type uses QVariant's own
    // conversion.
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    default: return v.toString();
    }
}

QString htmlText(const QString& s)
{
    QString t = s.toHtmlEscaped();
    // The \r\n pair is replaced first, so a Windows line break becomes one <br> rather than two.
    t.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    t.replace(u'\r', QLatin1String("<br>"));
    t.replace(u'\n', QLatin1String("<br>"));
    return t;
}

namespace {

// Only the root and section nodes have children; Text holds literal template text, while Wert and
// the section kinds hold an upper-cased name.
struct Knoten {
    enum Art { Text, Wert, Abschnitt, Umgekehrt, Wechsel, Vorhanden } art = Text;
    QString text;   // the text, or the name
    std::vector<std::unique_ptr<Knoten>> kinder;
};

// Parses into a tree; false with a message when sections do not match.
bool zerlegen(const QString& v, Knoten& wurzel, QString& fehler)
{
    // Stack of open sections: new nodes go into the back one, and the root stays at the bottom
    // because a close needs more than one entry.
    std::vector<Knoten*> stapel{&wurzel};
    qsizetype pos = 0;
    while (pos < v.size()) {
        const qsizetype auf = v.indexOf(QLatin1String("{{"), pos);
        // A missing {{ or an unterminated {{ ends parsing; the remainder is kept as literal text
        // below, e.g. "a {{b" stays "a {{b".
        if (auf < 0) break;
        const qsizetype zu = v.indexOf(QLatin1String("}}"), auf + 2);
        if (zu < 0) break;
        if (auf > pos) {
            auto t = std::make_unique<Knoten>();
            t->text = v.mid(pos, auf - pos);
            stapel.back()->kinder.push_back(std::move(t));
        }
        const QString marke = v.mid(auf + 2, zu - auf - 2).trimmed();
        pos = zu + 2;
        // An empty marker such as {{ }} produces nothing.
        if (marke.isEmpty()) continue;
        const QChar c = marke.at(0);
        if (c == u'#' || c == u'^' || c == u'?') {
            auto k = std::make_unique<Knoten>();
            QString name = marke.mid(1).trimmed();
            // The prefix "wechsel " is matched without case and is 8 characters long, hence
            // mid(8); the node's name is then the field to watch.
            if (c == u'#' && name.startsWith(QLatin1String("wechsel "), Qt::CaseInsensitive)) {
                k->art = Knoten::Wechsel;
                name = name.mid(8).trimmed();
            } else {
                k->art = c == u'#' ? Knoten::Abschnitt : c == u'^' ? Knoten::Umgekehrt : Knoten::Vorhanden;
            }
            k->text = name.toUpper();
            Knoten* roh = k.get();
            stapel.back()->kinder.push_back(std::move(k));
            stapel.push_back(roh);
        } else if (c == u'/') {
            const QString name = marke.mid(1).trimmed().toUpper();
            Knoten* offen = stapel.back();
            // Requiring more than one stack entry stops a stray close from popping the root; a
            // Wechsel part closes with either {{/wechsel}} or {{/FELD}}.
            const bool passt = stapel.size() > 1 &&
                               (name == offen->text || (offen->art == Knoten::Wechsel && name == QLatin1String("WECHSEL")));
            if (!passt) {
                fehler = QStringLiteral("Reportvorlage fehlerhaft: {{/%1}} schließt keinen offenen Abschnitt").arg(name);
                return false;
            }
            stapel.pop_back();
        } else {
            auto k = std::make_unique<Knoten>();
            k->art = Knoten::Wert;
            k->text = marke.toUpper();
            stapel.back()->kinder.push_back(std::move(k));
        }
    }
    if (pos < v.size()) {
        auto t = std::make_unique<Knoten>();
        t->text = v.mid(pos);
        stapel.back()->kinder.push_back(std::move(t));
    }
    // At the end, any section still open is an error naming the innermost one.
    if (stapel.size() > 1) {
        fehler = QStringLiteral("Reportvorlage fehlerhaft: Abschnitt {{#%1}} wird nicht geschlossen").arg(stapel.back()->text);
        return false;
    }
    return true;
}

struct Ebene {
    const QVariantMap* zeile;
    const QVariantMap* vorige;   // the previous row of the same loop, or nullptr
};

class Fueller {
public:
    explicit Fueller(const ReportDaten& d) : d_(d) {}

    void schreiben(const Knoten& k, QString& aus)
    {
        for (const auto& kind : k.kinder) {
            const Knoten& n = *kind;
            switch (n.art) {
            case Knoten::Text: aus += n.text; break;
            case Knoten::Wert: aus += htmlText(wert(n.text)); break;
            case Knoten::Wechsel:
                // Outside a loop a wechsel part is never written; on a loop's first row vorige is
                // null, so the part is always written there.
                if (!ebenen_.empty()) {
                    const Ebene& e = ebenen_.back();
                    if (!e.vorige || wertText(e.vorige->value(n.text)) != wertText(e.zeile->value(n.text))) schreiben(n, aus);
                }
                break;
            case Knoten::Abschnitt:
                if (const auto it = d_.verbindungen.constFind(n.text); it != d_.verbindungen.constEnd()) {
                    const QVariantMap* vorige = nullptr;
                    for (qsizetype i = 0; i < it->size(); ++i) {
                        const QVariantMap& z = it->at(i);
                        // The position map is a local whose address is pushed; it stays valid
                        // because both levels are popped before the iteration ends. _NR counts
                        // from 1.
                        const QVariantMap lage{{QStringLiteral("_NR"), i + 1},
                                               {QStringLiteral("_ERSTE"), i == 0 ? QStringLiteral("1") : QString()},
                                               {QStringLiteral("_LETZTE"), i + 1 == it->size() ? QStringLiteral("1") : QString()}};
                        ebenen_.push_back({&lage, nullptr});
                        // Passing the previous row of this same loop is what lets a Wechsel node
                        // compare the current row against it.
                        ebenen_.push_back({&z, vorige});
                        schreiben(n, aus);
                        ebenen_.pop_back();
                        ebenen_.pop_back();
                        vorige = &z;
                    }
                } else if (!wert(n.text).trimmed().isEmpty()) {
                    schreiben(n, aus);
                }
                break;
            case Knoten::Vorhanden:
                if (const auto it = d_.verbindungen.constFind(n.text); it != d_.verbindungen.constEnd()) {
                    if (!it->isEmpty()) schreiben(n, aus);
                } else if (!wert(n.text).trimmed().isEmpty()) {
                    schreiben(n, aus);
                }
                break;
            case Knoten::Umgekehrt:
                if (const auto it = d_.verbindungen.constFind(n.text); it != d_.verbindungen.constEnd()) {
                    if (it->isEmpty()) schreiben(n, aus);
                } else if (wert(n.text).trimmed().isEmpty()) {
                    schreiben(n, aus);
                }
                break;
            }
        }
    }

private:
    QString wert(const QString& name) const
    {
        // Searching from the innermost level outward means a row field hides an outer row's field
        // and a parameter with the same name; a name found nowhere gives an empty text.
        for (auto it = ebenen_.crbegin(); it != ebenen_.crend(); ++it)
            if (const auto f = it->zeile->constFind(name); f != it->zeile->constEnd()) return wertText(*f);
        return d_.parameter.value(name);
    }

    const ReportDaten& d_;
    std::vector<Ebene> ebenen_;
};

} // namespace

// A broken template yields an empty result plus the message; on success the message is cleared.
// The reserve is only an initial capacity.
QString vorlageFuellen(const QString& vorlage, const ReportDaten& d, QString* fehler)
{
    Knoten wurzel;
    QString f;
    if (!zerlegen(vorlage, wurzel, f)) {
        if (fehler) *fehler = f;
        return {};
    }
    QString aus;
    aus.reserve(vorlage.size() * 2);
    Fueller(d).schreiben(wurzel, aus);
    if (fehler) fehler->clear();
    return aus;
}

} // namespace wk::output
