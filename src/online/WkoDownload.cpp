/*
 * Downloads routes and their comments from the online service into the logbook's WEGE and
 * KOMMENTARE tables. Each download gets the consent, the account and the address through
 * downloadAdresse, clears the pane with downloadBeginnen and sends one form through
 * downloadAnfrage. The XML answer is then walked element by element inside one batch step, and the
 * pane lines are written only after that step has finished. Known routes are found by GUID, or by
 * summit and name, and merged along the user's column mapping; unknown ones are inserted from the
 * element. pcdWegeSynchronisieren calls fctNeueWegeLaden batch after batch and keeps the next
 * start position in the settings, so that an interrupted run can resume there.
 */
#include "online/WkoDownload.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "config/SyncZuordnung.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Rueckgaengig.h"
#include "db/lookup/Suche.h"
#include "online/Http.h"
#include "online/Online.h"
#include "online/Wko.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <QUrl>

namespace wk::online {

using wk::db::dm1;

namespace {

// Upper bound in bytes handed to fctHTTPSenden for a download answer, 64 MiB.
constexpr qint64 MaxAntwort = 64LL * 1024 * 1024;
// Longest text, in characters, that any element field may carry and that a memo column accepts;
// elementPruefen and wegeSpalten both use it.
constexpr int MaxText = 64 * 1024;

wk::Meldungsbereich& pane() { return wk::meldungsbereich(); }
QString uhrzeit() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }

// Writes the configuration only when it has been loaded and has a file path; callers use it right
// after changing a setting that must outlive the run.
void konfigurationSichern()
{
    wk::Konfiguration& k = wk::konfiguration();
    if (k.geladen() && !k.pfad().isEmpty()) k.speichern();
}

// Debug copies are written only when the Fehlersuche setting reads ON after trimming and
// upper-casing, so " on " counts as well.
bool fehlersuche() { return wk::einstellung::Fehlersuche.lesen().trimmed().toUpper() == QLatin1String("ON"); }

// Each call overwrites request.htm (one name=value line per form field) and response.xml (the raw
// answer bytes) in the system temp folder; a file that cannot be opened is skipped without a
// message.
void kopieSchreiben(const Formular& f, const QByteArray& antwort)
{
    if (!fehlersuche()) return;
    const QString ordner = QDir::tempPath() + QLatin1Char('/');
    QFile anfrage(ordner + QStringLiteral("request.htm"));
    if (anfrage.open(QIODevice::WriteOnly | QIODevice::Truncate))
        for (const auto& [n, w] : f.felder()) anfrage.write((n + QLatin1Char('=') + w + QLatin1Char('\n')).toUtf8());
    QFile a(ordner + QStringLiteral("response.xml"));
    if (a.open(QIODevice::WriteOnly | QIODevice::Truncate)) a.write(antwort);
}

// The columns of WEGE with what they take; a mapping entry naming anything
// else, or a column the database keeps itself, is not applied.
struct Spalte {
    // Anderes marks column types the code cannot fill: wertFuer refuses every text for it, and
    // zuordnungSkelett leaves such columns out.
    enum class Art { Zahl, Flag, Text, Memo, Anderes } art = Art::Anderes;
    // Character length from the catalogue; for memo columns it is replaced by MaxText, and it is
    // only used for Text and Memo.
    int laenge = 0;
};

// Reads the WEGE columns from the database catalogue, keyed by trimmed upper-case name. Columns of
// the eigene set are left out entirely, so neither a mapping entry nor the skeleton can name them.
QHash<QString, Spalte> wegeSpalten()
{
    QHash<QString, Spalte> s;
    const auto zeilen = dm1().fctSQLZeilen(QStringLiteral(
        "select trim(rf.rdb$field_name) as name, f.rdb$field_type as typ, f.rdb$character_length as laenge "
        "from rdb$relation_fields rf inner join rdb$fields f on f.rdb$field_name=rf.rdb$field_source "
        "where trim(rf.rdb$relation_name)='WEGE'"));
    static const QSet<QString> eigene = {QStringLiteral("ID"), QStringLiteral("WEG_GUID"), QStringLiteral("GIPFEL_ID"),
                                         QStringLiteral("GRAD"), QStringLiteral("INDATE"), QStringLiteral("MID_RGGW"),
                                         QStringLiteral("WEG_MID"), QStringLiteral("VAR_ZU")};
    for (const QVariantMap& z : zeilen) {
        const QString name = z.value(QStringLiteral("NAME")).toString().trimmed().toUpper();
        if (eigene.contains(name)) continue;
        Spalte sp;
        sp.laenge = z.value(QStringLiteral("LAENGE")).toInt();
        // Type codes 7, 8 and 16 are taken as numbers; 14 and 37 as text, where a length of one
        // character makes the column a T/F flag; 261 as memo; every other code stays Anderes.
        switch (z.value(QStringLiteral("TYP")).toInt()) {
        case 7:
        case 8:
        case 16: sp.art = Spalte::Art::Zahl; break;
        case 14:
        case 37: sp.art = sp.laenge == 1 ? Spalte::Art::Flag : Spalte::Art::Text; break;
        case 261: sp.art = Spalte::Art::Memo; sp.laenge = MaxText; break;
        default: sp.art = Spalte::Art::Anderes; break;
        }
        s.insert(name, sp);
    }
    return s;
}

// The value for the column, or nullopt when the text does not fit it.
std::optional<QVariant> wertFuer(const Spalte& sp, const QString& text)
{
    // Examples: a Zahl column refuses "12a" and takes "12" as 12; a Flag takes only "T" or "F"; a
    // Text column of length 30 refuses a text of 31 characters. Text and Memo check the length
    // only, never the content.
    switch (sp.art) {
    case Spalte::Art::Zahl: {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok) return std::nullopt;
        return QVariant(n);
    }
    case Spalte::Art::Flag:
        if (text != QLatin1String("T") && text != QLatin1String("F")) return std::nullopt;
        return QVariant(text);
    case Spalte::Art::Text:
    case Spalte::Art::Memo:
        if (text.size() > sp.laenge) return std::nullopt;
        return QVariant(text);
    case Spalte::Art::Anderes: break;
    }
    return std::nullopt;
}

struct Zuordnung {
    QString wk, wko, modus;
};

// Keeps only mapping entries that name both a logbook column and a service field and whose column
// is in the given hash, so columns left out by wegeSpalten are dropped here too. The column is
// upper-cased to match the hash keys; field and mode are only trimmed, so the mode must match
// exactly later.
QList<Zuordnung> zuordnungLesen(const QHash<QString, Spalte>& spalten)
{
    QList<Zuordnung> z;
    for (const wk::sync::Feld& f : wk::sync::felder()) {
        const QString wk = f.wk.trimmed().toUpper();
        if (wk.isEmpty() || f.wko.trimmed().isEmpty() || !spalten.contains(wk)) continue;
        z.append({wk, f.wko.trimmed(), f.modus.trimmed()});
    }
    return z;
}

// A database NULL becomes an empty string, so a NULL and an empty column compare alike.
QString alsText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Why an element is refused, or empty.
QString elementPruefen(const XmlElement& w)
{
    // Rules in this order: the route GUID must be valid; the summit GUID may be missing but, when
    // given, must be valid; the route name must have 1 to 120 characters; no child element may
    // carry more than MaxText characters. The first rule broken gives the reason.
    if (guidPruefen(w.textVon(QStringLiteral("guid"))).isEmpty()) return QStringLiteral("keine gültige GUID des Weges");
    const QString gg = w.textVon(QStringLiteral("guid_gipfel"));
    if (!gg.isEmpty() && guidPruefen(gg).isEmpty()) return QStringLiteral("keine gültige GUID des Gipfels");
    const QString name = w.textVon(QStringLiteral("wegname"));
    if (name.isEmpty() || name.size() > 120) return QStringLiteral("kein gültiger Wegname");
    for (const XmlElement& k : w.kinder)
        if (k.text.size() > MaxText) return QStringLiteral("das Feld %1 ist zu lang").arg(k.name);
    return {};
}

// Label for pane lines: the name cut to 120 characters, or a placeholder, then the first 40
// characters of the raw GUID text in brackets.
QString wegBeschriftung(const XmlElement& w)
{
    const QString n = w.textVon(QStringLiteral("wegname"));
    return (n.isEmpty() ? QStringLiteral("(ohne Namen)") : n.left(120)) + QStringLiteral(" [") + w.textVon(QStringLiteral("guid")).left(40)
           + QLatin1Char(']');
}

// The route of an element: by GUID, else by summit and name; a route found
// by name gets the element's GUID where it has none.
int wegFinden(const XmlElement& w, bool* gipfelUnbekannt = nullptr)
{
    // An invalid GUID becomes empty here; the lookup by GUID then finds nothing and the search
    // goes on by summit and name.
    const QString guid = guidPruefen(w.textVon(QStringLiteral("guid")));
    int id = wk::db::fctWegIDNachGUID(guid);
    if (id > 0) return id;
    const QString gg = guidPruefen(w.textVon(QStringLiteral("guid_gipfel")));
    const QString name = w.textVon(QStringLiteral("wegname"));
    const int gipfel = gg.isEmpty() ? 0 : wk::db::fctGipfelIDNachGUID(gg);
    // Set only once the GUID lookup has failed; when the route is found by its GUID the caller's
    // flag keeps its value.
    if (gipfelUnbekannt) *gipfelUnbekannt = gipfel == 0;
    if (gipfel == 0) return 0;
    // Three lookups in turn, each only when the one before found nothing: fctWegIDNachGipfelGUID
    // with the summit GUID, fctWegIDNachSchreibweise with the summit id, then
    // fctWegIDNachGipfelGUIDUnscharf.
    id = wk::db::fctWegIDNachGipfelGUID(gg, name);
    if (id == 0) id = wk::db::fctWegIDNachSchreibweise(gipfel, name);
    if (id == 0) id = wk::db::fctWegIDNachGipfelGUIDUnscharf(gg, name);
    // The update only touches a route whose weg_guid is still null, so a GUID the route already
    // has is never overwritten.
    if (id > 0 && !guid.isEmpty()) {
        dm1().ausfuehren(QStringLiteral("update wege set weg_guid=:G where id=:ID and weg_guid is null"),
                         {{QStringLiteral("G"), guid}, {QStringLiteral("ID"), id}});
        wk::db::melden(wk::db::Satzart::Weg, id, wk::db::Vorgang::Geaendert, gipfel);
    }
    return id;
}

// Merges the element into the route along the mapping; the lines of the pane.
bool wegZusammenfuehren(int wegId, const XmlElement& w, const QList<Zuordnung>& zuordnung, const QHash<QString, Spalte>& spalten,
                        QStringList& zeilen, int& fehler)
{
    // The current row is read once; a route id without a row yields false and no lines.
    const auto alt = dm1().fctSQLZeilen(QStringLiteral("select * from wege where id=:ID"), {{QStringLiteral("ID"), wegId}});
    if (alt.isEmpty()) return false;
    QVariantMap neu;
    // Mapping entries whose service field is missing or empty in the element are skipped, so an
    // empty value never clears a column.
    for (const Zuordnung& z : zuordnung) {
        const XmlElement* e = w.kind(z.wko);
        if (!e || e->text.isEmpty()) continue;
        const Spalte& sp = spalten.value(z.wk);
        // When an earlier entry already set the same column, that new value is the base, so
        // several service fields mapped to one column build on each other.
        const QVariant vorher = neu.contains(z.wk) ? neu.value(z.wk) : alt.first().value(z.wk);
        const QString vorherText = alsText(vorher).trimmed();
        // WennLeer fills the column only while it is empty after trimming, and GRDX columns also
        // ignore a value of "0". A value that does not fit the column is refused, counted in
        // fehler and reported.
        if (z.modus == QLatin1String("WennLeer")) {
            if (!vorherText.isEmpty()) continue;
            if (z.wk.contains(QLatin1String("GRDX")) && e->text == QLatin1String("0")) continue;
            const auto v = wertFuer(sp, e->text);
            if (!v) {
                zeilen << QStringLiteral("abgelehnt: %1 (%2) passt nicht zu %3").arg(z.wko, e->text.left(40), z.wk);
                ++fehler;
                continue;
            }
            neu.insert(z.wk, *v);
            zeilen << QStringLiteral("geändert: ") + z.wk + QLatin1Char('(') + e->text.left(200) + QLatin1Char(')');
        } else if (z.modus == QStringLiteral("Anfügen")) {
            if (sp.art != Spalte::Art::Text && sp.art != Spalte::Art::Memo) continue;
            if (alsText(vorher).contains(e->text)) continue;
            const QString notiz = QStringLiteral("WKO Notiz: ") + e->text;
            const QString text = vorherText.isEmpty() ? notiz : alsText(vorher) + QLatin1Char('\n') + notiz;
            const auto v = wertFuer(sp, text);
            if (!v) {
                zeilen << QStringLiteral("abgelehnt: %1 ist für %2 zu lang").arg(z.wko, z.wk);
                ++fehler;
                continue;
            }
            neu.insert(z.wk, *v);
            zeilen << QStringLiteral("geändert: ") + z.wk + QLatin1Char('(') + e->text.left(200) + QLatin1Char(')');
        }
    }
    // False when nothing changed; refused values may still have added lines to zeilen, which the
    // caller shows either way.
    if (neu.isEmpty()) return false;
    // The column names are those of the table itself (checked above).
    QStringList set;
    wk::db::Parameter p;
    int i = 0;
    // Values are bound as P0, P1 and so on, while the column names go into the statement text;
    // those names reach here only through the WEGE catalogue check in zuordnungLesen.
    for (auto it = neu.cbegin(); it != neu.cend(); ++it, ++i) {
        const QString par = QStringLiteral("P%1").arg(i);
        set << it.key() + QStringLiteral("=:") + par;
        p.push_back({par, it.value()});
    }
    p.push_back({QStringLiteral("ID"), wegId});
    dm1().ausfuehren(QStringLiteral("update wege set ") + set.join(QStringLiteral(", ")) + QStringLiteral(" where id=:ID"), p);
    // The change is reported once per route, with the route's summit, however many columns
    // changed.
    wk::db::melden(wk::db::Satzart::Weg, wegId, wk::db::Vorgang::Geaendert, wk::db::fctGipfelIDZuWeg(wegId));
    return true;
}

// Empty text becomes a NULL value and a whole number its value; anything else gives nullopt, which
// makes fctWegAusXML refuse the route.
std::optional<QVariant> zahlOderLeer(const QString& t)
{
    if (t.isEmpty()) return QVariant();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok) return std::nullopt;
    return QVariant(n);
}

// The account, the consent and the address of a download; empty when one is missing.
QUrl downloadAdresse(const char* ziel, WkoKonto& konto)
{
    // Any answer of the consent check other than 2 ends the download without a message; a missing
    // account, however, shows the connection error. konto is filled for the caller before the
    // address is checked.
    if (fctOnlineErlaubt(true) != 2) return {};
    konto = fctWKONutzerdaten();
    if (!konto.vorhanden()) {
        wk::dialoge().fehler(TextKeineVerbindung);
        return {};
    }
    // The address must be known for the purpose and pass adresseFreigeben; otherwise the result is
    // an empty URL, which callers test with isEmpty.
    const QString url = fctURL(QLatin1String(ziel));
    if (url.isEmpty()) return {};
    const QUrl u(url);
    if (!adresseFreigeben(u)) return {};
    return u;
}

// The pane of a download, cleared and shown: its head lines, the start and the
// last download; then the progress bar with its cancel button.
void downloadBeginnen(const QStringList& kopf, const QDate& letzte)
{
    // Forms are hidden and the pane cleared before the head lines, so each download starts on an
    // empty pane.
    pane().formulareVerbergen();
    pane().leeren();
    pane().zeigen(true);
    for (const QString& z : kopf) pane().zeile(z);
    pane().zeile(uhrzeit() + QStringLiteral(" Prozess gestartet ..."));
    pane().zeile(letzte.isValid() ? QStringLiteral("Letzter Download: ") + letzte.toString(QStringLiteral("dd.MM.yyyy"))
                                  : QStringLiteral("Letzter Download: unbekannt"));
    // The cancel flag is reset before the cancel button appears, so a cancel left over from an
    // earlier run does not stop this one.
    wk::setzeAbbruch(false);
    wk::fortschritt().zeigenBalken(QStringLiteral("Onlineverbindung wird aufgebaut ..."));
    wk::fortschritt().abbruchKnopf(true);
}

// Sends the request; without an answer the pane and a message say why.
std::optional<HttpAntwort> downloadAnfrage(const QUrl& adresse, const Formular& f)
{
    // On failure the pane keeps the error text and the progress window is closed before the error
    // message is shown.
    HttpAntwort a = fctHTTPSenden(adresse, f, MaxAntwort);
    if (!a.ok) {
        pane().zeile(a.fehler);
        wk::fortschritt().schliessen();
        wk::dialoge().fehler(TextKeineVerbindung + QLatin1Char('\r') + a.fehler);
        return std::nullopt;
    }
    // The debug copy is written only for an answer that arrived.
    kopieSchreiben(f, a.daten);
    pane().zeile(QString());
    pane().zeile(QStringLiteral("Antwort vom Server empfangen."));
    return a;
}

} // namespace

// Offers every fillable WEGE column, in table order, to the mapping skeleton; columns of the
// eigene set are absent from wegeSpalten, so value() gives Anderes and they are left out. The
// configuration is saved only when skelettAnlegen returns more than zero.
void zuordnungSkelett()
{
    QStringList namen;
    const auto zeilen = dm1().fctSQLZeilen(QStringLiteral(
        "select trim(rdb$field_name) as name from rdb$relation_fields where trim(rdb$relation_name)='WEGE' order by rdb$field_position"));
    const QHash<QString, Spalte> spalten = wegeSpalten();
    for (const QVariantMap& z : zeilen) {
        const QString n = z.value(QStringLiteral("NAME")).toString().trimmed();
        if (spalten.value(n).art != Spalte::Art::Anderes) namen << n;
    }
    if (wk::sync::skelettAnlegen(namen) > 0) konfigurationSichern();
}

// The batch size comes from OnlineMaxDownloadSyncWege, which is set to 1000 when empty; values
// outside 100 to 1000 fall back to 1000, so 50 gives 1000 and 500 gives 500. It is both the limit
// sent to the service and the measure by which pcdWegeSynchronisieren recognises a full batch.
int stapelGroesse()
{
    if (wk::einstellung::OnlineMaxDownloadSyncWege.leer())
        wk::einstellung::OnlineMaxDownloadSyncWege.setzen(1000);
    const qint64 b = wk::einstellung::OnlineMaxDownloadSyncWege.lesen();
    return (b >= 100 && b <= 1000) ? int(b) : 1000;
}

// Accepts only exactly 14 digits after trimming, read as yyyyMMddHHmmss, and returns them as
// dd.MM.yyyy HH:mm:ss; any other length, a non-digit or an impossible date gives an empty string.
QString fctZeitstempelAusOnline(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 14) return {};
    for (QChar c : t)
        if (!c.isDigit()) return {};
    const QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyyMMddHHmmss"));
    if (!d.isValid()) return {};
    return d.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Inserts a new route from an element and returns its id, or 0. The summit must already be known
// by its GUID and the route GUID must be valid; a flag other than empty, T or F, a second name
// over 200 characters or a non-numeric number field refuses the whole route before anything is
// written.
int fctWegAusXML(const XmlElement& w)
{
    const int gipfel = wk::db::fctGipfelIDNachGUID(guidPruefen(w.textVon(QStringLiteral("guid_gipfel"))));
    if (gipfel == 0) return 0;
    const QString guid = guidPruefen(w.textVon(QStringLiteral("guid")));
    if (guid.isEmpty()) return 0;
    // Pairs of WEGE column and service field for the number columns; each column is appended to
    // the list below together with its parameter, so both lists stay in step.
    const std::pair<const char*, const char*> zahlen[] = {
        {"GRDX", "grdx_af"},        {"GRDXOU", "grdx_ou"},      {"GRDXRP", "grdx_rp"},          {"GRDSP", "grd_sprung"},
        {"W_HAUPT", "q_std"},       {"GRDX_KKF", "grdx_af_kkf"}, {"GRDXOU_KKF", "grdx_ou_kkf"}, {"GRDXRP_KKF", "grdx_rp_kkf"},
        {"GRDSP_KKF", "grd_sprung_kkf"}, {"W_KKF", "q_kkf"},   {"AUSRICHTUNG", "ausrichtung"},  {"STATUS", "status"}};
    QStringList spalten{QStringLiteral("WEG_GUID"), QStringLiteral("GIPFEL_ID"), QStringLiteral("WEG"), QStringLiteral("NAME2"),
                        QStringLiteral("A_HAUPT"), QStringLiteral("A_KKF"), QStringLiteral("BESCHREIBUNG"), QStringLiteral("NOTIZ"),
                        QStringLiteral("PRIVAT"), QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("TYP")};
    // Empty service texts are stored as NULL rather than as empty strings.
    auto leerNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    auto flag = [&w](const char* n) -> std::optional<QVariant> {
        const QString t = w.textVon(QLatin1String(n));
        if (t.isEmpty()) return QVariant();
        if (t != QLatin1String("T") && t != QLatin1String("F")) return std::nullopt;
        return QVariant(t);
    };
    const auto aHaupt = flag("ausruf_std");
    const auto aKkf = flag("ausruf_kkf");
    const QString name2 = w.textVon(QStringLiteral("wegname2"));
    if (!aHaupt || !aKkf || name2.size() > 200) return 0;
    // A new route always gets F in PRIVAT, X and B and 0 in TYP, whatever the element carries.
    wk::db::Parameter p{{QStringLiteral("WEG_GUID"), guid},
                        {QStringLiteral("GIPFEL_ID"), gipfel},
                        {QStringLiteral("WEG"), w.textVon(QStringLiteral("wegname"))},
                        {QStringLiteral("NAME2"), leerNull(name2)},
                        {QStringLiteral("A_HAUPT"), *aHaupt},
                        {QStringLiteral("A_KKF"), *aKkf},
                        {QStringLiteral("BESCHREIBUNG"), leerNull(w.textVon(QStringLiteral("verlauf")))},
                        {QStringLiteral("NOTIZ"), leerNull(w.textVon(QStringLiteral("notiz")))},
                        {QStringLiteral("PRIVAT"), QStringLiteral("F")},
                        {QStringLiteral("X"), QStringLiteral("F")},
                        {QStringLiteral("B"), QStringLiteral("F")},
                        {QStringLiteral("TYP"), 0}};
    for (const auto& [spalte, feld] : zahlen) {
        const auto v = zahlOderLeer(w.textVon(QLatin1String(feld)));
        if (!v) return 0;
        spalten << QLatin1String(spalte);
        p.push_back({QLatin1String(spalte), *v});
    }
    QStringList parameter;
    for (const QString& s : spalten) parameter << QLatin1Char(':') + s;
    auto& dm = dm1();
    // A database error on insert yields 0 without a message; the callers count it as a failure.
    try {
        dm.ausfuehren(QStringLiteral("insert into WEGE (") + spalten.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                          + parameter.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      p);
    } catch (const wk::db::DbFehler&) {
        return 0;
    }
    // The id is read back by the GUID; only when it is found is the route tagged in VTAG and
    // reported as created.
    const int id = wk::db::fctWegIDNachGUID(guid);
    if (id > 0) {
        dm.ausfuehren(QStringLiteral("INSERT INTO VTAG (ZIEL_TYP,ZIEL_ID,NUTZER_ID, TAG_ID,ZEITSTEMPEL) VALUES (7, :ID, :N, 49, current_timestamp)"),
                      {{QStringLiteral("ID"), id}, {QStringLiteral("N"), wk::db::Sitzung::nutzerId}});
        wk::db::melden(wk::db::Satzart::Weg, id, wk::db::Vorgang::Angelegt, gipfel);
    }
    return id;
}

// Stores one comment of the service for a route and returns whether it was written. A route id
// below 1, a missing source id or one over 40 characters, a source id already stored or an author
// name over 80 characters refuses it, so downloading the same comments again adds no duplicates.
bool fctKommentarAusXML(const QString& wegGuid, int wegId, const XmlElement& k)
{
    Q_UNUSED(wegGuid);
    const QString quellId = k.textVon(QStringLiteral("id"));
    if (wegId < 1 || quellId.isEmpty() || quellId.size() > 40) return false;
    if (wk::db::fctKommentarID(7, quellId) > 0) return false;
    const QString name = k.textVon(QStringLiteral("name"));
    if (name.size() > 80) return false;
    // Without a name the comment has no author; otherwise only a positive id from fctAutorID is
    // stored, and anything else becomes NULL.
    const int autor = name.isEmpty() ? 0 : wk::db::fctAutorID(name, 7, true);
    // Ratings are converted by fctBewertungVonOnline; a missing or non-numeric value is stored as
    // NULL instead of being converted.
    auto bewertung = [&k](const char* n) -> QVariant {
        bool ok = false;
        const int v = k.textVon(QLatin1String(n)).toInt(&ok);
        return ok ? QVariant(fctBewertungVonOnline(v)) : QVariant();
    };
    // Grades are stored as the service sends them, NULL when the text is not a whole number.
    auto zahl = [&k](const char* n) -> QVariant {
        bool ok = false;
        const int v = k.textVon(QLatin1String(n)).toInt(&ok);
        return ok ? QVariant(v) : QVariant();
    };
    // The timestamp is checked and reformatted by fctZeitstempelAusOnline and later parsed back
    // with the same format; an invalid one leaves ZEITSTEMPEL NULL.
    const QString zeit = fctZeitstempelAusOnline(k.textVon(QStringLiteral("lastedit")));
    const QString info = k.textVon(QStringLiteral("info"));
    try {
        dm1().ausfuehren(QStringLiteral("INSERT INTO KOMMENTARE (ZIEL_TYP, ZIEL_ID, AUTOR, QUELLE, QUELL_ID, QK, SIK, NOTIZ, KOMMENTAR, "
                                        "GRDX, GRDXOU, GRDXRP, ZEITSTEMPEL) VALUES (7, :ZIEL, :AUTOR, 7, :QID, :QK, :SIK, NULL, :TEXT, "
                                        ":GRDX, :GRDXOU, :GRDXRP, :ZEIT)"),
                         {{QStringLiteral("ZIEL"), wegId},
                          {QStringLiteral("AUTOR"), autor > 0 ? QVariant(autor) : QVariant()},
                          {QStringLiteral("QID"), quellId},
                          {QStringLiteral("QK"), bewertung("q")},
                          {QStringLiteral("SIK"), bewertung("si")},
                          {QStringLiteral("TEXT"), info.isEmpty() ? QVariant() : QVariant(info)},
                          {QStringLiteral("GRDX"), zahl("grdx")},
                          {QStringLiteral("GRDXOU"), zahl("grdx_ou")},
                          {QStringLiteral("GRDXRP"), zahl("grdx_rp")},
                          {QStringLiteral("ZEIT"), zeit.isEmpty() ? QVariant()
                                                                  : QVariant(QDateTime::fromString(zeit, QStringLiteral("dd.MM.yyyy HH:mm:ss")))}});
    } catch (const wk::db::DbFehler&) {
        return false;
    }
    wk::db::melden(wk::db::Satzart::Kommentar, wegId, wk::db::Vorgang::Angelegt);
    return true;
}

// Loads one batch of routes from position start and returns the counts. ok is set only when the
// answer was read and, if it held routes, the whole batch was stored; a cancel, a failed request,
// unreadable XML or a database error leave it false, which tells pcdWegeSynchronisieren not to
// move on.
StapelErgebnis fctNeueWegeLaden(int start)
{
    // Downloaded batches are the service's data, like a data update: not undone one by one.
    wk::db::OhneRueckgaengig ohne(QStringLiteral("Synchronisation"));
    StapelErgebnis e;
    auto& dm = dm1();
    // Earlier work is committed first, and the skeleton is refreshed before the columns and the
    // mapping for this batch are read.
    dm.commitRetaining();
    zuordnungSkelett();
    const QHash<QString, Spalte> spalten = wegeSpalten();
    const QList<Zuordnung> zuordnung = zuordnungLesen(spalten);
    // A negative start is treated as 0.
    if (start < 0) start = 0;
    const QDate letzte = QDate::fromString(wk::einstellung::OnlineLetzterSyncWege.lesen().trimmed(), QStringLiteral("dd.MM.yyyy"));
    // Without a valid last sync date the service is sent 0000-00-00, and the hint about
    // downloading the complete data appears only for the first batch.
    QString lastSync = letzte.isValid() ? letzte.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("0000-00-00");
    if (!letzte.isValid() && start == 0)
        wk::dialoge().info(QStringLiteral("Das Datum der letzten Synchronisation war nicht zu ermitteln.\r"
                                          "Der Download der kompletten Daten wird einige Minuten dauern."));
    WkoKonto konto;
    const QUrl adresse = downloadAdresse(zweck::NeueWege, konto);
    if (adresse.isEmpty()) return e;

    QStringList kopf{QStringLiteral("WK ONLINE: Synchronisation von Wegen"), QString()};
    if (start > 0) kopf << QStringLiteral("Fortsetzung des Downloades bei Position ") + QString::number(start);
    wk::FortschrittSchliesser zu;
    downloadBeginnen(kopf, letzte);

    Formular f;
    // The form carries the account GUID, the last sync date, the start position, stapelGroesse as
    // limit and the installation id.
    f.feld(QStringLiteral("nutzer"), konto.guid)
        .feld(QStringLiteral("last_sync"), lastSync)
        .feld(QStringLiteral("start"), QString::number(start))
        .feld(QStringLiteral("limit"), QString::number(stapelGroesse()))
        .feld(QStringLiteral("id"), installationsId());
    const auto a = downloadAnfrage(adresse, f);
    if (!a) return e;
    const QString text = a->text().trimmed();
    // An empty answer counts as success without data; anzahl stays 0, below the batch size, so the
    // run loop ends.
    if (text.isEmpty()) {
        pane().zeile(QStringLiteral("Antwort vom Server gelesen."));
        pane().zeile(QStringLiteral("Keine neuen Daten übermittelt!"));
        e.ok = true;
        return e;
    }
    pane().zeile(QString::number(a->daten.size() / 1024) + QStringLiteral(" kB geladen"));
    QString grund;
    const auto xml = xmlLesen(text, &grund);
    if (!xml) {
        const QString t = QStringLiteral("Die Antwort des Servers konnte nicht gelesen werden!");
        pane().zeile(t);
        pane().zeile(grund);
        wk::fortschritt().schliessen();
        wk::dialoge().fehler(t + QLatin1Char('\r') + grund);
        return e;
    }
    const int n = int(xml->kinder.size());
    // anzahl counts every element of the answer, refused and excluded ones included; the caller
    // compares it with the batch size.
    e.anzahl = n;
    if (n == 0) {
        e.ok = true;
        return e;
    }
    pane().zeile(QStringLiteral("Antwort vom Server gelesen."));
    pane().zeile(n == 1 ? QStringLiteral("Daten zu einem Wege wurden übermittelt")
                        : QStringLiteral("Daten zu ") + QString::number(n) + QStringLiteral(" Wegen wurden übermittelt"));
    pane().zeile(uhrzeit() + QStringLiteral(" Daten werden analysiert..."));
    pane().zeile(QString());
    wk::fortschritt().setzeText(QStringLiteral("Daten zu ") + QString::number(n) + QStringLiteral(" Wegen wurden übermittelt"));
    wk::fortschritt().setzeMaximum(n);

    QStringList zeilen;
    try {
        // All writes of the batch run inside one step that is finished only after the last
        // element; on a cancel or a database error the function returns before abschliessen, and
        // the pane says that nothing of this part was taken over.
        wk::db::Arbeitsschritt schritt(dm, wk::db::Arbeitsschritt::Art::Stapel);
        for (int i = 0; i < n; ++i) {
            const XmlElement& w = xml->kinder.at(i);
            // The text shows the 0-based index, while setzePosition below uses i + 1.
            wk::fortschritt().setzeText(QStringLiteral("Analyse läuft ...") + QString::number(i) + QStringLiteral(" von ") + QString::number(n));
            // Events are processed for each element so that a press of the cancel button is seen
            // here.
            wk::ereignisseVerarbeiten();
            if (wk::abbruchAngefordert()) {
                pane().zeile(QStringLiteral("Abgebrochen; von diesem Teil wurde nichts übernommen."));
                return e;
            }
            const QString grundW = elementPruefen(w);
            if (!grundW.isEmpty()) {
                zeilen << QStringLiteral("abgelehnt: ") + wegBeschriftung(w) + QStringLiteral(": ") + grundW;
                ++e.fehler;
                continue;
            }
            // Routes on the exclusion list are skipped without a line or a count.
            if (wk::db::fctWKOAusschluss(guidPruefen(w.textVon(QStringLiteral("guid"))))) continue;
            const int weg = wegFinden(w);
            // Without a matching route the element counts as new even when storing it fails, so
            // neu minus gespeichert gives the failed inserts.
            if (weg == 0) {
                ++e.neu;
                if (fctWegAusXML(w) > 0) {
                    ++e.gespeichert;
                    zeilen << QStringLiteral("neu: ") + wegBeschriftung(w);
                } else {
                    ++e.fehler;
                    zeilen << QStringLiteral("nicht gespeichert: ") + wegBeschriftung(w);
                }
            } else {
                // The merge lines are shown for every route, and the closing line with the route's
                // stored GUID only when something changed.
                QStringList z;
                if (wegZusammenfuehren(weg, w, zuordnung, spalten, z, e.fehler)) {
                    ++e.geaendert;
                    zeilen << z;
                    zeilen << QStringLiteral("an ") + w.textVon(QStringLiteral("wegname")).left(120) + QStringLiteral(" [")
                                  + wk::db::fctWegGUID(weg) + QLatin1Char(']');
                } else {
                    zeilen << z;
                }
            }
            wk::fortschritt().setzePosition(i + 1);
        }
        schritt.abschliessen();
    } catch (const wk::db::DbFehler& f) {
        pane().zeile(QStringLiteral("Die Daten konnten nicht gespeichert werden; von diesem Teil wurde nichts übernommen."));
        wk::fortschritt().schliessen();
        wk::dialoge().fehler(f.text());
        return e;
    }
    // Pane lines are written only after the step has finished, so a batch that was not stored
    // shows none of them.
    for (const QString& z : zeilen) pane().zeile(z);
    pane().zeile(QString());
    pane().zeile(QStringLiteral("Anzahl geänderter Wege: ") + QString::number(e.geaendert));
    pane().zeile(QStringLiteral("Anzahl neuer Wege: ") + QString::number(e.neu));
    pane().zeile(QStringLiteral("davon gespeichert: ") + QString::number(e.gespeichert));
    pane().zeile(QStringLiteral("aufgetretene Fehler: ") + QString::number(e.fehler));
    pane().zeile(uhrzeit() + QStringLiteral("... Prozess abgeschlossen"));
    e.ok = true;
    return e;
}

// Runs batches until one is shorter than the batch size. Example with batch size 1000 from
// position 0: a full first batch stores position 1000 and asks whether to go on; a second batch of
// 340 ends the loop, sets today as the last sync date and resets the position to 0. A stored
// position above 0 is offered for resumption, and declining restarts at 0.
void pcdWegeSynchronisieren()
{
    auto& position = wk::einstellung::OnlineLetzterSyncWegePosition;
    // An empty position setting is first written as 0 so that it reads back as a number; a
    // negative value is treated as 0.
    if (position.lesen().trimmed().isEmpty()) position.setzen(QStringLiteral("0"));
    int p = position.lesen().trimmed().toInt();
    if (p < 0) p = 0;
    const int b = stapelGroesse();
    if (p > 0
        && !wk::dialoge().frageJaNein(QStringLiteral("Es scheint, als wenn der letzte Download unterbrochen wurde.\r"
                                                     "Er kann wieder aufgenommen oder neu begonnen werden.\r"
                                                     "Soll der Download bei Position %1 fortgesetzt werden?")
                                          .arg(p)))
        p = 0;
    for (;;) {
        const StapelErgebnis e = fctNeueWegeLaden(p);
        // Not taken over: the stored position still names this batch.
        if (!e.ok) {
            if (p > 0) {
                position.setzen(QString::number(p));
                konfigurationSichern();
            }
            return;
        }
        // A short batch is the last one.
        if (e.anzahl < b) break;
        // The batch is in the logbook: the next run starts after it.
        p += b;
        position.setzen(QString::number(p));
        konfigurationSichern();
        // Declining leaves the next position stored, so the next run offers to resume there, and
        // the last sync date stays unchanged.
        if (!wk::dialoge().frageJaNein(QStringLiteral("Pro Durchlauf können nur maximal ") + QString::number(b)
                                       + QStringLiteral(" Wege geladen werden.") + QStringLiteral("\r")
                                       + QStringLiteral("Sollen weitere Wege synchronisiert werden?")))
            return;
    }
    wk::einstellung::OnlineLetzterSyncWege.setzen(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    position.setzen(QStringLiteral("0"));
    konfigurationSichern();
}

// Loads the service's comments in one request, without batches, and stores them in one step. The
// last download time is kept as dd.MM.yyyy HH:mm:ss, but only its date is sent, and it is updated
// only after everything was stored.
InfosErgebnis pcdInfosLaden()
{
    wk::db::OhneRueckgaengig ohne(QStringLiteral("Synchronisation"));
    InfosErgebnis e;
    const QDateTime letzte = QDateTime::fromString(wk::einstellung::OnlineLetzterDownloadInfowege.lesen().trimmed(),
                                                   QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    const QString lastSync = letzte.isValid() ? letzte.date().toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("0000-00-00");
    if (!letzte.isValid())
        wk::dialoge().info(QStringLiteral("Das Datum des letzten Downloads war nicht zu ermitteln.\r"
                                          "Der Download der kompletten Daten wird einige Minuten dauern."));
    WkoKonto konto;
    const QUrl adresse = downloadAdresse(zweck::NeueInfos, konto);
    if (adresse.isEmpty()) return e;
    wk::FortschrittSchliesser zu;
    downloadBeginnen({QStringLiteral("Download von Kommentaren von WK ONLINE")}, letzte.date());
    pane().zeile(QStringLiteral("Onlineverbindung wird aufgebaut ..."));
    Formular f;
    f.feld(QStringLiteral("nutzer"), konto.guid).feld(QStringLiteral("id"), installationsId()).feld(QStringLiteral("last_sync"), lastSync);
    const auto a = downloadAnfrage(adresse, f);
    if (!a) return e;
    pane().zeile(QString::number(a->daten.size() / 1024) + QStringLiteral(" kB geladen"));
    QString grund;
    const auto xml = xmlLesen(a->text().trimmed(), &grund);
    if (!xml) {
        pane().zeile(QStringLiteral("Die Antwort des Server konnte nicht gelesen werden!."));
        pane().zeile(grund);
        wk::fortschritt().schliessen();
        wk::dialoge().fehler(QStringLiteral("Die Antwort des Server konnte nicht gelesen werden!.") + QLatin1Char('\r') + grund);
        return e;
    }
    const int n = int(xml->kinder.size());
    e.wege = n;
    pane().zeile(QStringLiteral("Anzahl übermittelter Wege: ") + QString::number(n));
    wk::fortschritt().setzeText(n == 1 ? QStringLiteral("Kommentare zu einem Wege geladen.")
                                : n > 1 ? QStringLiteral("Kommentare zu ") + QString::number(n) + QStringLiteral(" Wegen geladen.")
                                        : QStringLiteral("Keine neuen Kommentare verfügbar."));
    wk::fortschritt().setzeMaximum(n);
    QStringList zeilen;
    try {
        wk::db::Arbeitsschritt schritt(dm1(), wk::db::Arbeitsschritt::Art::Stapel);
        for (int i = 0; i < n; ++i) {
            const XmlElement& w = xml->kinder.at(i);
            wk::ereignisseVerarbeiten();
            if (wk::abbruchAngefordert()) {
                pane().zeile(QStringLiteral("Abgebrochen; nichts wurde übernommen."));
                return e;
            }
            zeilen << w.textVon(QStringLiteral("wegname")).left(120);
            const XmlElement* infos = w.kind(QStringLiteral("infos"));
            // m is the number of comments of the route; a route without an infos child counts as
            // having none.
            const int m = infos ? int(infos->kinder.size()) : 0;
            QString status = m == 1 ? QStringLiteral(" -> Ein Kommentar")
                             : m > 1 ? QStringLiteral(" -> ") + QString::number(m) + QStringLiteral(" Kommentare")
                                     : QStringLiteral(" -> Keine Kommentar");
            int fehler = 0;
            const QString grundW = elementPruefen(w);
            // A route refused by elementPruefen counts all its comments as errors; a refused route
            // without comments gets no refusal line.
            if (!grundW.isEmpty() && m > 0) {
                zeilen << QStringLiteral("abgelehnt: ") + wegBeschriftung(w) + QStringLiteral(": ") + grundW;
                fehler = m;
            } else if (m > 0) {
                const QString guid = guidPruefen(w.textVon(QStringLiteral("guid")));
                int weg = 0;
                bool gipfelUnbekannt = false;
                // A route that is not found is created from the element only when its summit is
                // known; with an unknown summit all its comments count as errors. A failed
                // creation counts one error, not one per comment.
                weg = wegFinden(w, &gipfelUnbekannt);
                if (weg == 0 && !gipfelUnbekannt) {
                    weg = fctWegAusXML(w);
                    if (weg > 0) {
                        zeilen << QStringLiteral("Als neuer Weg gespeichert.");
                        ++e.neueWege;
                    } else {
                        ++fehler;
                    }
                }
                if (weg > 0) {
                    for (const XmlElement& k : infos->kinder) {
                        // Every comment refused by fctKommentarAusXML, an already stored one
                        // included, adds one error for this route.
                        if (fctKommentarAusXML(guid, weg, k)) ++e.kommentare;
                        else ++fehler;
                    }
                } else if (gipfelUnbekannt) {
                    fehler += m;
                }
            }
            e.fehler += fehler;
            zeilen << (fehler == 0 ? status + QStringLiteral(" -> gespeichert.")
                                   : status + QStringLiteral(" -> ") + QString::number(fehler) + QStringLiteral(" Fehler beim Speichern!"));
            wk::fortschritt().setzePosition(i + 1);
        }
        schritt.abschliessen();
    } catch (const wk::db::DbFehler& f) {
        wk::fortschritt().schliessen();
        wk::dialoge().fehler(QStringLiteral("Es kam zu einem unerwarteten Fehler beim Versuch des Verbindungsaufbaues.\r") + f.text());
        return e;
    }
    for (const QString& z : zeilen) pane().zeile(z);
    pane().zeile(QStringLiteral("Anzahl gespeicherter Kommentare: ") + QString::number(e.kommentare));
    pane().zeile(QStringLiteral("Anzahl neuer Wege: ") + QString::number(e.neueWege));
    pane().zeile(QString());
    pane().zeile(uhrzeit() + QStringLiteral(" Gesamtvorgang abgeschlossen."));
    wk::einstellung::OnlineLetzterDownloadInfowege.setzen(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    konfigurationSichern();
    e.ok = true;
    return e;
}

// Asks the service for one route to learn which fields it sends and returns their names in order
// of first appearance, or nullopt. A cancelled request ends without a message; any other failure,
// or an answer naming no fields, shows TextFelderNichtUebertragen with the reason when one is
// known.
std::optional<QStringList> fctOnlineFelder()
{
    WkoKonto konto;
    const QUrl adresse = downloadAdresse(zweck::NeueWege, konto);
    if (adresse.isEmpty()) return std::nullopt;
    // One route is enough to see the fields; its answer is small.
    constexpr qint64 MaxFelderAntwort = 1024 * 1024;
    Formular f;
    f.feld(QStringLiteral("nutzer"), konto.guid)
        .feld(QStringLiteral("last_sync"), QStringLiteral("0000-00-00"))
        .feld(QStringLiteral("start"), QStringLiteral("1"))
        .feld(QStringLiteral("limit"), QStringLiteral("1"));
    const HttpAntwort a = fctHTTPSenden(adresse, f, MaxFelderAntwort);
    if (a.fehlerart == HttpFehler::Abgebrochen) return std::nullopt;
    QString grund = a.fehler;
    QStringList namen;
    if (a.ok) {
        kopieSchreiben(f, a.daten);
        const auto xml = xmlLesen(a.text().trimmed(), &grund, 5, 10000);
        // Only the first weg child of the answer is read.
        const XmlElement* weg = xml ? xml->kind(QStringLiteral("weg")) : nullptr;
        // The names only ever become entries of a list; still, nothing but plain names.
        static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]{0,63}$"));
        if (weg)
            for (const XmlElement& k : weg->kinder)
                if (name.match(k.name).hasMatch() && !namen.contains(k.name)) namen << k.name;
        // An answer that was read but yielded no name gets its own reason; an unreadable one keeps
        // the reason xmlLesen gave, and a failed request the HTTP error.
        if (xml && namen.isEmpty()) grund = QStringLiteral("Die Antwort nennt keine Felder eines Weges.");
    }
    if (namen.isEmpty()) {
        wk::dialoge().fehler(TextFelderNichtUebertragen + (grund.isEmpty() ? QString() : QLatin1Char('\r') + grund));
        return std::nullopt;
    }
    return namen;
}

} // namespace wk::online
