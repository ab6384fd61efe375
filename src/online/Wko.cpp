/*
 * Links the local database with an online service. It fetches and stores the signed-in user's
 * account, sends begehungen records singly or in batches as form posts together with their wege
 * data, syncs one wege row, and opens a web page for a gipfel row. Uploads, the sync and the page
 * all first get the account through fctWKONutzerdaten. That function returns the stored name and
 * guid from the nutzer row, or else asks the dialog set by setzeZugangsdialog, sends name and
 * password, and stores the returned 32-digit hex guid. Passwords live in the keyring or the
 * session store under "WKO " plus the guid. Server replies are read as XML, a valid weg guid is
 * written back, and messages go to the message area.
 */
#include "online/Wko.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Fortschritt.h"
#include "config/Konfiguration.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "online/Online.h"
#include "online/Passwortablage.h"
#include "online/WkoXml.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace wk::online {

using wk::db::dm1;
using wk::db::Sitzung;

namespace {

// Empty until setzeZugangsdialog is called. While it is empty, fctWKONutzerdaten gives up after
// its yes/no question without asking for credentials.
std::function<std::optional<Zugangsdaten>()> g_zugang;

// The same key is used in the keyring and in the session store, so reading, saving and deleting
// all reach the same entry for one guid.
QString schluesselFuer(const QString& guid) { return QStringLiteral("WKO ") + guid; }

// Only a setting that reads ON after trimming and upper-casing turns diagnostics on; "on " counts
// too.
bool fehlersuche() { return wk::einstellung::Fehlersuche.lesen().trimmed().toUpper() == QLatin1String("ON"); }

// The diagnostic copies of an upload, beside the program.
void kopieSchreiben(const QString& name, const QByteArray& daten)
{
    // Writes nothing unless diagnostics are on. Each call overwrites the file, and a file that
    // cannot be opened is skipped without a message.
    if (!fehlersuche()) return;
    QFile f(wk::konfiguration().programmordner() + name);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(daten);
}

QString formularAlsText(const Formular& f)
{
    QString t;
    // The pwd field is written as *** so a diagnostic copy does not show the password.
    for (const auto& [n, w] : f.felder()) t += n + QLatin1Char('=') + (n == QLatin1String("pwd") ? QStringLiteral("***") : w) + QLatin1Char('\n');
    return t;
}

QString wert(const QVariant& v)
{
    // Null or invalid values become empty fields. Dates and date-times are sent as yyyy-MM-dd with
    // the time dropped. Everything else is sent as trimmed text.
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString().trimmed();
}

QString bewertung(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    // A null value stays empty. Sent through toInt it would become 0 and then the online value 4.
    return QString::number(fctBewertungNachOnline(v.toInt()));
}

// Where the purpose's address may be used: consent given, address there and allowed.
QUrl adresseFuer(const char* ziel)
{
    // Returns an empty URL when no address is set for the purpose or adresseFreigeben refuses it.
    // Callers treat an empty URL as a reason to stop.
    const QString url = fctURL(QLatin1String(ziel));
    if (url.isEmpty()) return {};
    const QUrl u(url);
    if (!adresseFreigeben(u)) return {};
    return u;
}

// A message of the service: one line after each ". ", "! " and "? ".
QStringList saetze(const QString& text)
{
    QStringList z;
    QString rest = text;
    // Example: "Gespeichert. Danke! Bis bald" becomes the lines "Gespeichert.", "Danke!" and "Bis
    // bald". The space after each mark is dropped. A mark with no space after it, as in "3.5",
    // does not split.
    static const QRegularExpression ende(QStringLiteral("[.!?] "));
    for (;;) {
        const auto m = ende.match(rest);
        if (!m.hasMatch()) break;
        z << rest.left(m.capturedStart() + 1);
        rest = rest.mid(m.capturedEnd());
    }
    if (!rest.trimmed().isEmpty()) z << rest;
    return z;
}

// Control characters of an answer are not shown.
QString lesbar(const QString& s, int max = 2000)
{
    // The text is first cut to max characters, 2000 by default. Then every control character other
    // than newline, carriage return and tab becomes "?".
    QString t = s.left(max);
    for (QChar& c : t)
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t')) c = QLatin1Char('?');
    return t;
}

} // namespace

void setzeZugangsdialog(std::function<std::optional<Zugangsdaten>()> dialog) { g_zugang = std::move(dialog); }

// Reverses the local scale onto 1 to 6: 3→1, 2→2, 1→3, -1→5, -2→6, and 0 or any other value gives
// 4. fctBewertungVonOnline undoes this for 3, 2, 1, 0, -1 and -2. An unknown online value becomes
// 0.
int fctBewertungNachOnline(int lokal)
{
    switch (lokal) {
    case 3: return 1;
    case 2: return 2;
    case 1: return 3;
    case -1: return 5;
    case -2: return 6;
    default: return 4;
    }
}

int fctBewertungVonOnline(int online)
{
    switch (online) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    case 5: return -1;
    case 6: return -2;
    default: return 0;
    }
}

QString guidPruefen(const QString& text)
{
    // Accepts exactly 32 hex digits after trimming and returns them upper-cased. Any other text,
    // such as a guid with dashes or braces, gives an empty string, which callers treat as no guid.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    const QString t = text.trimmed();
    return hex.match(t).hasMatch() ? t.toUpper() : QString();
}

WkoKonto gespeichertesKonto(int nutzerId)
{
    WkoKonto k;
    const auto z = dm1().fctSQLZeilen(QStringLiteral("SELECT WKO_NAME, WKO_GUID FROM nutzer WHERE ID=:N"), {{QStringLiteral("N"), nutzerId}});
    // A missing nutzer row gives an empty account. Name and guid are trimmed.
    if (z.isEmpty()) return k;
    k.name = z.first().value(QStringLiteral("WKO_NAME")).toString().trimmed();
    k.guid = z.first().value(QStringLiteral("WKO_GUID")).toString().trimmed();
    return k;
}

std::optional<QString> gespeichertesPasswort(int nutzerId)
{
    const WkoKonto k = gespeichertesKonto(nutzerId);
    if (!k.vorhanden()) return std::nullopt;
    // The session store is tried before the keyring. Without a stored account the result is
    // nullopt.
    if (auto p = sitzungsablage().lesen(schluesselFuer(k.guid))) return p;
    return schluesselbund().lesen(schluesselFuer(k.guid));
}

void kontoZuruecksetzen(int nutzerId)
{
    // Both password stores are cleared only when an account is stored. The nutzer columns are set
    // to null in every case, and the change is reported before the step completes.
    const WkoKonto k = gespeichertesKonto(nutzerId);
    if (k.vorhanden()) {
        sitzungsablage().loeschen(schluesselFuer(k.guid));
        schluesselbund().loeschen(schluesselFuer(k.guid));
    }
    wk::db::Arbeitsschritt schritt;
    dm1().ausfuehren(QStringLiteral("update nutzer set WKO_NAME=null, WKO_PWD=null, WKO_GUID=NULL where id=:N"),
                     {{QStringLiteral("N"), nutzerId}});
    wk::db::melden(wk::db::Satzart::Nutzer, nutzerId, wk::db::Vorgang::Geaendert);
    schritt.abschliessen();
}

// Returns the stored account if there is one. Otherwise it asks, gets credentials, and sends them
// with installationsId. Every early exit returns the still-empty account.
WkoKonto fctWKONutzerdaten()
{
    const int nutzer = Sitzung::nutzerId;
    WkoKonto k = gespeichertesKonto(nutzer);
    if (k.vorhanden()) return k;
    if (!wk::dialoge().frageJaNein(QStringLiteral("Deine Anmeldedaten für Wandkladde online sind noch nicht gespeichert.\r"
                                                  "Bitte melde dich zunächst für diesen Dienst an.\r"
                                                  "Wenn du bereits angemeldet bist, kannst du jetzt deine Nutzerdaten eingeben.\r"
                                                  "Möchtest du jetzt deine Anmeldedaten eingeben?")))
        return k;
    if (!g_zugang) return k;
    const std::optional<Zugangsdaten> z = g_zugang();
    if (!z) return k;
    const QUrl adresse = adresseFuer(zweck::NutzerGuid);
    if (adresse.isEmpty()) return k;
    Formular f;
    f.feld(QStringLiteral("name"), z->name).feld(QStringLiteral("pwd"), z->passwort).feld(QStringLiteral("id"), installationsId());
    const HttpAntwort a = fctHTTPSenden(adresse, f, 64 * 1024);
    if (!a.ok) {
        wk::dialoge().fehler(QStringLiteral("Verbindung zum Server fehlgeschlagen!."));
        return k;
    }
    const QString guid = a.text().trimmed();
    // The trimmed reply must itself be the 32 hex digits. Any other text counts as a failed login.
    if (guid.size() != 32 || guidPruefen(guid).isEmpty()) {
        wk::dialoge().fehler(QStringLiteral("Autentifizierung am Server fehlgeschlagen!."));
        return k;
    }
    // The password goes to the keyring; the logbook, which others may read,
    // keeps at most a one-way hash of it.
    QString imLogbuch;
    // The password is stored only when the user asked for it. The keyring comes first. Only if the
    // keyring fails does it go to the session store and its check value go into WKO_PWD; in every
    // other case imLogbuch stays empty.
    if (z->passwortSpeichern) {
        if (!schluesselbund().speichern(schluesselFuer(guidPruefen(guid)), z->passwort)) {
            sitzungsablage().speichern(schluesselFuer(guidPruefen(guid)), z->passwort);
            imLogbuch = passwortPruefwert(z->passwort);
        }
    }
    // The name is cut to 80 characters both in the row and in the returned account, so the two
    // agree.
    wk::db::Arbeitsschritt schritt;
    dm1().ausfuehren(QStringLiteral("UPDATE nutzer SET WKO_NAME=:NAME, WKO_PWD=:PWD, WKO_GUID=:GUID WHERE id=:N"),
                     {{QStringLiteral("NAME"), z->name.left(80)},
                      {QStringLiteral("PWD"), imLogbuch},
                      {QStringLiteral("GUID"), guidPruefen(guid)},
                      {QStringLiteral("N"), nutzer}});
    wk::db::melden(wk::db::Satzart::Nutzer, nutzer, wk::db::Vorgang::Geaendert);
    schritt.abschliessen();
    k.name = z->name.left(80);
    k.guid = guidPruefen(guid);
    return k;
}

bool pcdWegdatenAnfuegen(const QString& wegGuidOderId, Formular& f)
{
    int wegId = 0;
    // A trimmed argument of 32 characters is looked up as a weg guid. Anything else is parsed as
    // an id, and non-numeric text becomes 0.
    if (wegGuidOderId.trimmed().size() == 32) {
        wegId = wk::db::fctWegIDNachGUID(wegGuidOderId.trimmed());
    } else {
        wegId = wegGuidOderId.trimmed().toInt();
    }
    const auto zeilen = dm1().fctSQLZeilen(
        QStringLiteral("SELECT beg.id as begid, beg.datum as beg_datum, beg.du as beg_du, beg.du_text as beg_du_text, wege.* FROM wege "
                       "LEFT OUTER JOIN begehungen beg ON beg.weg_id=wege.id and beg.gez=1 where wege.id=:ID"),
        {{QStringLiteral("ID"), wegId}});
    // The join adds only begehungen rows with gez=1. When several match, only the first row
    // returned is used.
    if (zeilen.isEmpty()) return false;
    const QVariantMap& w = zeilen.first();
    auto v = [&w](const char* spalte) { return wert(w.value(QLatin1String(spalte))); };
    auto n = [&w](const char* spalte) { return w.value(QLatin1String(spalte)).toInt(); };

    f.feld(QStringLiteral("guid_weg"), v("WEG_GUID"));
    f.feld(QStringLiteral("lastupload"), v("LASTUPLOAD"));
    f.feld(QStringLiteral("lastupdate"), v("LASTUPDATE"));
    f.feld(QStringLiteral("weg"), v("WEG"));
    f.feld(QStringLiteral("wegname2"), v("NAME2"));
    f.feld(QStringLiteral("id"), installationsId());
    // The guidebook grades when they say something the own grades do not.
    const char* haupt[] = {"GRDX_HAUPT", "GRDXOU_HAUPT", "GRDXRP_HAUPT", "GRDSP_HAUPT"};
    const char* eigen[] = {"GRDX", "GRDXOU", "GRDXRP", "GRDSP"};
    // The HAUPT grades replace the own grades only if GRDX_HAUPT is above 0 and at least one set
    // HAUPT grade differs from its own counterpart. Example: GRDX_HAUPT 7 with GRDX 7, and
    // GRDSP_HAUPT 3 with GRDSP 0, sends all four HAUPT values. If GRDX_HAUPT is 0, the own grades
    // are sent.
    bool abweichend = false;
    for (int i = 0; i < 4; ++i)
        if (n(haupt[i]) > 0 && n(haupt[i]) != n(eigen[i])) abweichend = true;
    const bool fuehrer = n("GRDX_HAUPT") > 0 && abweichend;
    const char* gradFelder[] = {"grdx_af", "grdx_ou", "grdx_rp", "grd_sprung"};
    for (int i = 0; i < 4; ++i) f.feld(QLatin1String(gradFelder[i]), v(fuehrer ? haupt[i] : eigen[i]));
    f.feld(QStringLiteral("grdx_af_kkf"), v("GRDX_KKF"));
    f.feld(QStringLiteral("grdx_ou_kkf"), v("GRDXOU_KKF"));
    f.feld(QStringLiteral("grdx_rp_kkf"), v("GRDXRP_KKF"));
    f.feld(QStringLiteral("grd_sprung_kkf"), v("GRDSP_KKF"));
    f.feld(QStringLiteral("q_std"), v("W_HAUPT"));
    f.feld(QStringLiteral("q_kkf"), v("W_KKF"));
    f.feld(QStringLiteral("ausruf_std"), v("A_HAUPT"));
    f.feld(QStringLiteral("ausruf_kkf"), v("A_KKF"));
    f.feld(QStringLiteral("ausrichtung"), v("AUSRICHTUNG"));
    f.feld(QStringLiteral("weg_status"), v("STATUS"));
    f.feld(QStringLiteral("qw"), bewertung(w.value(QStringLiteral("QW"))));
    f.feld(QStringLiteral("si"), bewertung(w.value(QStringLiteral("SI"))));
    f.feld(QStringLiteral("crux"), v("CRUX"));
    f.feld(QStringLiteral("tipp"), v("TIPP"));
    const int begId = n("BEGID");
    // The eb_ fields are added only when the join found a gez=1 begehungen row.
    if (begId > 0) {
        f.feld(QStringLiteral("eb_text"), wk::db::fctErstbegehungText(wegId, false));
        f.feld(QStringLiteral("eb_seilschaft"), wk::db::fctSeilschaftText(begId, false));
        f.feld(QStringLiteral("eb_datum"), v("BEG_DATUM"));
        f.feld(QStringLiteral("eb_du"), v("BEG_DU"));
        f.feld(QStringLiteral("eb_du_text"), v("BEG_DU_TEXT"));
    }
    return true;
}

bool hochladenMoeglich(int wegId) { return wk::db::fctWegInSSZ(wegId); }

QString pcdBegehungHochladen(const QString& zielSchluessel, int begehungId)
{
    if (fctOnlineErlaubt(true) != 2) return {};
    // The order of checks matters: online permission, address, SSZ, account, then the record. Each
    // failure returns an empty guid.
    const QUrl adresse = adresseFuer(zielSchluessel.toLatin1().constData());
    if (adresse.isEmpty()) return {};
    if (wk::db::fctMidRZuBegehung(begehungId) != QLatin1String("SSZ")) {
        wk::dialoge().info(TextNurSSZ);
        return {};
    }
    const WkoKonto konto = fctWKONutzerdaten();
    if (!konto.vorhanden()) {
        wk::dialoge().fehler(TextKeineVerbindung);
        return {};
    }
    auto& dm = dm1();
    const auto zeilen = dm.fctSQLZeilen(
        QStringLiteral("SELECT beg.gez, beg.beg_guid, beg.datum, beg.weg_id, wege.weg, wege.weg_guid, gipfel.gip_guid, gipfel.gipfel "
                       "FROM begehungen beg INNER JOIN wege ON wege.id=beg.weg_id INNER JOIN gipfel ON gipfel.id=wege.gipfel_id "
                       "WHERE beg.id=:ID"),
        {{QStringLiteral("ID"), begehungId}});
    // A begehung with no joined wege or gipfel row returns empty without a message.
    if (zeilen.isEmpty()) return {};
    const QVariantMap& b = zeilen.first();
    const int wegId = b.value(QStringLiteral("WEG_ID")).toInt();
    Formular f;
    f.feld(QStringLiteral("nutzer"), konto.guid).feld(QStringLiteral("id"), installationsId());
    f.feld(QStringLiteral("guid_gipfel"), wert(b.value(QStringLiteral("GIP_GUID"))));
    f.feld(QStringLiteral("guid_weg"), wert(b.value(QStringLiteral("WEG_GUID"))));
    f.feld(QStringLiteral("beg_guid"), wert(b.value(QStringLiteral("BEG_GUID"))));
    f.feld(QStringLiteral("datum"), wert(b.value(QStringLiteral("DATUM"))));
    f.feld(QStringLiteral("gez"), wert(b.value(QStringLiteral("GEZ"))));
    pcdWegdatenAnfuegen(QString::number(wegId), f);
    const auto team = dm.fctSQLZeilen(
        QStringLiteral("SELECT s.person_id, s.versuch, begart.art, begstil.stil, pn.namen FROM seilschaft s "
                       "LEFT OUTER JOIN begart ON begart.id=s.art LEFT OUTER JOIN begstil ON begstil.id=s.stil "
                       "LEFT OUTER JOIN personen_n2 pn ON pn.id=s.person_id WHERE s.begehung_id=:ID ORDER BY s.posnr"),
        {{QStringLiteral("ID"), begehungId}});
    QStringList namen;
    // Every member's name is joined in posnr order. art, stil and versuch come only from the
    // signed-in person's row; if that person appears more than once, the last row wins.
    for (const QVariantMap& s : team) {
        if (s.value(QStringLiteral("PERSON_ID")).toInt() == Sitzung::personId) {
            f.feld(QStringLiteral("art"), wert(s.value(QStringLiteral("ART"))));
            f.feld(QStringLiteral("stil"), wert(s.value(QStringLiteral("STIL"))));
            f.feld(QStringLiteral("versuch"), wert(s.value(QStringLiteral("VERSUCH"))));
        }
        namen << wert(s.value(QStringLiteral("NAMEN")));
    }
    f.feld(QStringLiteral("seilschaft"), namen.join(QStringLiteral(", ")));
    kopieSchreiben(QStringLiteral("request.htm"), formularAlsText(f).toUtf8());

    const HttpAntwort a = fctHTTPSenden(adresse, f, 1024 * 1024);
    if (!a.ok) {
        wk::dialoge().fehler(TextKeineVerbindung + QLatin1Char('\r') + a.fehler);
        return {};
    }
    kopieSchreiben(QStringLiteral("response.xml"), a.daten);
    QString grund;
    const auto xml = xmlLesen(a.text().trimmed(), &grund);
    const XmlElement* gipfel = xml ? xml->kind(QStringLiteral("gipfel")) : nullptr;
    const XmlElement* weg = gipfel ? gipfel->kind(QStringLiteral("weg")) : nullptr;
    QString guid;
    QString nachricht;
    if (xml) {
        nachricht = xml->textVon(QStringLiteral("returntext"));
        if (nachricht.isEmpty() && gipfel) nachricht = gipfel->textVon(QStringLiteral("returntext"));
    }
    if (weg) guid = guidPruefen(weg->textVon(QStringLiteral("guid")));
    // The reply counts as unreadable when it is not XML, or when it names a weg guid that is not
    // 32 hex digits. A reply with no guid is no error, but it returns empty.
    if (!xml || (weg && !weg->textVon(QStringLiteral("guid")).isEmpty() && guid.isEmpty())) {
        wk::dialoge().fehler(lesbar(a.text().trimmed()) + (grund.isEmpty() ? QString() : QStringLiteral("\r") + grund));
        wk::meldungsbereich().formulareVerbergen();
        wk::meldungsbereich().leeren();
        wk::meldungsbereich().zeigen();
        wk::meldungsbereich().zeile(QStringLiteral("Fehler beim Lesen der Antwort des Servers!"));
        return {};
    }
    if (!guid.isEmpty()) {
        wk::db::Arbeitsschritt schritt;
        // The guid is written only into a wege row that has none (null or blank), so an existing
        // guid is kept. lastupload is then stamped on every row that carries this guid.
        dm.ausfuehren(QStringLiteral("UPDATE wege SET weg_guid=:G WHERE id=:W AND (weg_guid IS NULL OR trim(weg_guid)='')"),
                      {{QStringLiteral("G"), guid}, {QStringLiteral("W"), wegId}});
        dm.ausfuehren(QStringLiteral("UPDATE wege SET lastupload=current_timestamp WHERE weg_guid=:G"), {{QStringLiteral("G"), guid}});
        wk::db::melden(wk::db::Satzart::Weg, wegId, wk::db::Vorgang::Geaendert, wk::db::fctGipfelIDZuWeg(wegId));
        schritt.abschliessen();
    }
    wk::meldungsbereich().formulareVerbergen();
    wk::meldungsbereich().leeren();
    wk::meldungsbereich().zeigen();
    wk::meldungsbereich().zeile(b.value(QStringLiteral("GIPFEL")).toString().trimmed() + QStringLiteral(", ")
                                + b.value(QStringLiteral("WEG")).toString().trimmed() + QStringLiteral(" -> gesendet"));
    wk::meldungsbereich().zeile(QStringLiteral("Antwort vom Server:"));
    for (const QString& z : saetze(lesbar(nachricht))) wk::meldungsbereich().zeile(z);
    // An empty result means no guid came back. begehungenHochladen counts only non-empty results
    // as sent.
    return guid;
}

int begehungenHochladen(const QList<QList<int>>& tage, bool monat)
{
    const QString url = urlOhneMeldung(QLatin1String(zweck::PostBegehung));
    if (fctOnlineErlaubt(true) != 2) return 0;
    QString host = url;
    host.remove(QRegularExpression(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption));
    if (const int s = host.indexOf(QLatin1Char('/')); s >= 0) host = host.left(s + 1);
    // The single uploads do not ask again.
    const QString vorher = wk::einstellung::OnlineVerbinden.roh();
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("2"));
    // Its destructor restores the raw earlier value of OnlineVerbinden at every return of this
    // function.
    struct Zurueck {
        QString wert;
        ~Zurueck() { wk::einstellung::OnlineVerbinden.setzenRoh(wert); }
    } zurueck{vorher};
    int anzahl = 0;
    for (const auto& t : tage) anzahl += int(t.size());
    wk::FortschrittSchliesser zu;
    wk::setzeAbbruch(false);
    wk::fortschritt().zeigenBalken(QStringLiteral("Daten werden übermittelt an ") + host);
    wk::fortschritt().abbruchKnopf(true);
    wk::fortschritt().setzeMaximum(anzahl);
    wk::meldungsbereich().leeren();
    QStringList behalten;
    int gesendet = 0, tageGesendet = 0, pos = 0;
    bool abgebrochen = false;
    for (const QList<int>& tag : tage) {
        bool tagGesendet = false;
        for (int begehung : tag) {
            // Events are processed before each record so a press of the abort button is seen. An
            // abort ends the current day and also every later day.
            wk::ereignisseVerarbeiten();
            if (wk::abbruchAngefordert()) {
                abgebrochen = true;
                break;
            }
            if (!pcdBegehungHochladen(QLatin1String(zweck::PostBegehung), begehung).isEmpty()) {
                ++gesendet;
                tagGesendet = true;
            }
            // The lines are collected after each upload because every single upload clears the
            // message area.
            behalten << wk::meldungsbereich().zeilen();
            wk::fortschritt().setzePosition(++pos);
        }
        // A day counts once if at least one of its records returned a guid.
        if (tagGesendet) ++tageGesendet;
        if (abgebrochen) break;
    }
    wk::fortschritt().schliessen();
    wk::meldungsbereich().formulareVerbergen();
    wk::meldungsbereich().leeren();
    wk::meldungsbereich().zeigen();
    for (const QString& z : behalten) wk::meldungsbereich().zeile(z);
    if (abgebrochen) wk::meldungsbereich().zeile(QStringLiteral("Abgebrochen."));
    if (monat)
        wk::meldungsbereich().zeile(QString::number(tageGesendet) + QStringLiteral(" Tage, ") + QString::number(gesendet)
                                    + QStringLiteral(" Begehungen übermittelt."));
    else
        wk::meldungsbereich().zeile(QString::number(gesendet) + QStringLiteral(" Begehungen übermittelt."));
    // The abort flag is reset so a later operation does not see this one's request.
    wk::setzeAbbruch(false);
    return gesendet;
}

bool pcdWegSynchronisieren(int wegId, bool mitWegdaten)
{
    // Returns true for any readable XML reply, whatever it contains. Without mitWegdaten only
    // guid_weg is sent, taken unchecked from fctWegGUID.
    if (fctOnlineErlaubt(true) != 2) return false;
    if (!hochladenMoeglich(wegId)) {
        wk::dialoge().info(TextNurSSZ);
        return false;
    }
    const WkoKonto konto = fctWKONutzerdaten();
    if (!konto.vorhanden()) {
        wk::dialoge().fehler(TextKeineVerbindung);
        return false;
    }
    const QUrl adresse = adresseFuer(zweck::SyncWeg);
    if (adresse.isEmpty()) return false;
    const QString guid = wk::db::fctWegGUID(wegId);
    Formular f;
    f.feld(QStringLiteral("nutzer"), konto.guid).feld(QStringLiteral("id"), installationsId());
    if (mitWegdaten) pcdWegdatenAnfuegen(QString::number(wegId), f);
    else f.feld(QStringLiteral("guid_weg"), guid);
    kopieSchreiben(QStringLiteral("request_weg.htm"), formularAlsText(f).toUtf8());
    const HttpAntwort a = fctHTTPSenden(adresse, f, 1024 * 1024);
    if (!a.ok) {
        wk::dialoge().fehler(TextKeineVerbindung + QLatin1Char('\r') + a.fehler);
        return false;
    }
    kopieSchreiben(QStringLiteral("response_weg.xml"), a.daten);
    const auto xml = xmlLesen(a.text().trimmed());
    if (!xml) {
        wk::dialoge().fehler(QStringLiteral("Die Antwort des Server konnte nicht gelesen werden!."));
        return false;
    }
    const XmlElement* weg = xml->kind(QStringLiteral("weg"));
    const XmlElement* infos = weg ? weg->kind(QStringLiteral("infos")) : nullptr;
    // Only whether infos has children is reported; their content is not read.
    if (infos && !infos->kinder.isEmpty()) wk::dialoge().info(QStringLiteral("Es gibt fremde Kommentare!"));
    return true;
}

void gipfelOnlineZeigen(int gipfelId)
{
    const WkoKonto konto = fctWKONutzerdaten();
    if (!konto.vorhanden()) {
        wk::dialoge().fehler(TextKeineVerbindung);
        return;
    }
    // The page needs both the stored account and a gip_guid of 32 hex digits. Both go into the
    // query of OnlineGipfelseite.
    const QString guid = guidPruefen(
        dm1().fctSQLErsterWert(QStringLiteral("select gip_guid from gipfel where gipfel.id=:ID"), {{QStringLiteral("ID"), gipfelId}}).toString());
    if (guid.isEmpty()) {
        wk::dialoge().info(QStringLiteral("Keine Recherche möglich!"));
        return;
    }
    QUrl u(OnlineGipfelseite);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("gipfelguid"), guid);
    q.addQueryItem(QStringLiteral("nutzer"), konto.guid);
    u.setQuery(q);
    browserOeffnen(u);
}

} // namespace wk::online
