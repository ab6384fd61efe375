/*
 * Does the maintenance work of the logbook through the shared dm1() connection: the counts for the
 * check report and the about window, single statements from the script window, and the updates of
 * the options window. woerter reduces a statement to its upper-case words, so that
 * anweisungVerweigert can match keyword runs with folge and beginntMit, and anweisungAusfuehren
 * can tell a query from other statements. The style and RP actions commit pending work, then run
 * inside a batch Arbeitsschritt and send notices before closing it. The user settings commit
 * retaining and notify without one.
 */
#include "db/Wartung.h"

#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Version.h"
#include "db/Verbindungsfehler.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace wk::db::wartung {

namespace {

QString zahl(const QVariant& v) { return QString::number(v.toLongLong()); }

// The statement's words outside literals, quoted names and comments, upper
// case; a literal stands as "''" so it cannot pass for a word.
QStringList woerter(const QString& sql)
{
    // Every character except letters, digits, "_" and "$" becomes a blank, and "(" is kept as a
    // word of its own: "select gen_id(g, 1) from x -- note" gives SELECT, GEN_ID, (, G, 1, FROM,
    // X.
    QString rein;
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside a literal or quoted name is its escape and does not end it.
            // An unterminated one runs to j = n, which ends the outer loop.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // The blanks around the placeholder keep it apart from its neighbours, so "x'y'" gives
            // X and ''.
            rein += c == QLatin1Char('\'') ? QStringLiteral(" '' ") : QStringLiteral(" \"\" ");
            i = j;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // A line comment runs up to the newline but not including it; when there is no
            // newline, the rest of the text is dropped.
            const int j = sql.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
            rein += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int j = sql.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 1;
            rein += QLatin1Char(' ');
            continue;
        }
        rein += c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ? c.toUpper()
                                                                                     : QChar(QLatin1Char(' '));
        // The "(" was turned into a blank just above. Appending "( " makes it a word of its own,
        // so folge can match GEN_ID followed by "(".
        if (c == QLatin1Char('(')) rein += QStringLiteral("( ");
    }
    return rein.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool folge(const QStringList& w, std::initializer_list<const char*> teile)
{
    // Looks for the words of teile as one unbroken run anywhere in w: {"DROP", "DATABASE"} matches
    // "... DROP DATABASE" but not "DROP TABLE DATABASE".
    const int k = int(teile.size());
    for (int i = 0; i + k <= w.size(); ++i) {
        int j = 0;
        for (const char* t : teile) {
            if (w[i + j] != QLatin1String(t)) break;
            ++j;
        }
        if (j == k) return true;
    }
    return false;
}

bool beginntMit(const QStringList& w, std::initializer_list<const char*> teile)
{
    // Like folge, but the run must start at the first word. A w shorter than teile gives false.
    int j = 0;
    for (const char* t : teile) {
        if (j >= w.size() || w[j] != QLatin1String(t)) return false;
        ++j;
    }
    return true;
}

qint64 zaehlen(const QString& sql, const Parameter& p = {})
{
    return dm1().fctSQLErsterWert(sql, p).toLongLong();
}

} // namespace

// ---------------------------------------------------------------- data check

void datenpruefung(int personId, const std::function<void(const QString&)>& zeile)
{
    // Each line goes to zeile as soon as its count is known, so the lines written so far stay when
    // a later query throws.
    auto& dm = dm1();
    const QString person = QString::number(personId);
    zeile(QStringLiteral("Datenprüfung"));
    zeile(QString());
    zeile(zahl(dm.fctSQLWert(QStringLiteral("select count(id) as n from gipfel"), QStringLiteral("n"))) + QStringLiteral(" Gipfel/Massive"));
    zeile(zahl(dm.fctSQLWert(QStringLiteral("select count(id) as n from wege"), QStringLiteral("n"))) + QStringLiteral(" Wege"));
    zeile(zahl(dm.fctSQLWert(QStringLiteral("select count(id) as n from begehungen"), QStringLiteral("n"))) + QStringLiteral(" Begehungen"));
    zeile(zahl(dm.fctSQLWert(QStringLiteral("select count(id) as n from seilschaft"), QStringLiteral("n"))) +
          QStringLiteral(" Begehungen (einzeln)"));
    zeile(QString());

    // The person's key is a number of ours, so it may stand in the text.
    zeile(zahl(dm.fctSQLWert(QStringLiteral("select count (distinct wege.id) as nn from wege "
                                            "  inner join begehungen on begehungen.weg_id=wege.id "
                                            "  inner join seilschaft on seilschaft.begehung_id=begehungen.id "
                                            "  where wege.typ=0 "
                                            "   and seilschaft.person_id=") +
                                 person + QStringLiteral(" and versuch='F' "),
                             QStringLiteral("nn"))) +
          QStringLiteral(" durchstiegene Wege"));
    // The same join serves two lines: with gipfel.typ=1 it counts summits, and without the type
    // filter it counts every climbed row of gipfel.
    const QString gipfel = QStringLiteral("select count (distinct gipfel.id) as nn from gipfel "
                                          "  inner join wege on wege.gipfel_id=gipfel.id "
                                          "  inner join begehungen on begehungen.weg_id=wege.id "
                                          "  inner join seilschaft on seilschaft.begehung_id=begehungen.id "
                                          "  where wege.typ=0 "
                                          "    and seilschaft.person_id=") +
                           person + QStringLiteral(" and versuch='F' ");
    zeile(zahl(dm.fctSQLWert(gipfel + QStringLiteral(" and gipfel.typ=1 "), QStringLiteral("nn"))) +
          QStringLiteral(" bestiegene Gipfel"));
    zeile(zahl(dm.fctSQLWert(gipfel, QStringLiteral("nn"))) + QStringLiteral(" bestiegene Kletterzeile"));
    zeile(QString());
    zeile(QString());
    zeile(QStringLiteral("Diagnose:"));
    zeile(QString());

    const QString fehlend = QStringLiteral("Unvollständige Schwierigkeitseinstufung (fehlender Grad af): ");
    // -1 marks a count that failed, so the follow-up count below runs only after a successful
    // count greater than zero.
    qint64 ohneGrad = -1;
    try {
        dm.commitRetaining();
        ohneGrad = dm.fctSQLWert(QStringLiteral(" SELECT count(id) as n FROM WEGE where ((grdx is null) or (grdx = 0) ) "
                                                " and ((grdsp is null) or (grdsp = 0) ) and typ < 10"),
                                 QStringLiteral("n"))
                       .toLongLong();
        zeile(fehlend + QString::number(ohneGrad));
    } catch (const DbFehler&) {
        zeile(fehlend + QStringLiteral("Fehler bei der Prüfung"));
    }
    if (ohneGrad > 0) {
        try {
            dm.commitRetaining();
            const qint64 davon = dm.fctSQLWert(QStringLiteral("select count(id) as n from wege "
                                                              " where ((grdx < 1) or (grdx is null) and not (grdxrp is null)) "
                                                              " and ((grdxou > 0) or (grdxrp > 0)) and (typ < 10)"),
                                               QStringLiteral("n"))
                                     .toLongLong();
            zeile(QStringLiteral("davon Grad o.U. oder RP vorhanden:  ") + QString::number(davon));
        } catch (const DbFehler&) {
            zeile(QStringLiteral("davon Grad o.U. oder RP vorhanden: Fehler bei der Prüfung"));
        }
    }
    const qint64 unplausibel =
        dm.fctSQLWert(QStringLiteral("select count(id) as n  from wege where (grdx > grdxrp and grdxrp > 0) or (grdx > grdxou and grdxou > 0)"),
                      QStringLiteral("n"))
            .toLongLong();
    // Only a count above zero adds a line; zero writes nothing.
    if (unplausibel > 0) zeile(QStringLiteral("unplausible Einstufungen: ") + QString::number(unplausibel));
}

// ---------------------------------------------------------------- script window

QStringList anweisungenZerlegen(const QString& text)
{
    // "a;\nb;;c" gives "a;", "b;", ";" and "c": each piece keeps its semicolon, and the empty
    // statement between two semicolons stays as ";".
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    QStringList stuecke;
    int von = 0;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] != QLatin1Char(';')) continue;
        stuecke << t.mid(von, i - von + 1).trimmed();
        von = i + 1;
    }
    const QString rest = t.mid(von).trimmed();
    if (!rest.isEmpty()) stuecke << rest;
    return stuecke;
}

QStringList skriptAnweisungen(const QString& text) { return skriptZerlegen(text); }

QString anweisungVerweigert(const QString& anweisung)
{
    QString a = anweisung.trimmed();
    while (a.endsWith(QLatin1Char(';'))) a.chop(1);
    const QStringList w = woerter(a);
    if (w.isEmpty()) return {};
    const QString knoepfe = QStringLiteral(" Commit und Rollback stehen als Knöpfe zur Verfügung.");
    // Transaction commands are refused only when they are the first words. Most of the later
    // checks match their words anywhere in the statement.
    if (beginntMit(w, {"COMMIT"}) || beginntMit(w, {"ROLLBACK"}) || beginntMit(w, {"SAVEPOINT"}) ||
        beginntMit(w, {"RELEASE", "SAVEPOINT"}) || beginntMit(w, {"SET", "TRANSACTION"}))
        return QStringLiteral("Transaktionsbefehle führt das Fenster nicht aus.") + knoepfe;
    // In the sequence checks that follow, SEQUENCE and RESTART are each looked for anywhere in the
    // statement, not as a pair.
    if (folge(w, {"AUTONOMOUS", "TRANSACTION"}) || beginntMit(w, {"CONNECT"}) || beginntMit(w, {"DISCONNECT"}) ||
        folge(w, {"CREATE", "DATABASE"}) || folge(w, {"DROP", "DATABASE"}) || folge(w, {"ALTER", "DATABASE"}) ||
        folge(w, {"CREATE", "SHADOW"}) || folge(w, {"DROP", "SHADOW"}) || beginntMit(w, {"SET", "TERM"}))
        return QStringLiteral("Diese Anweisung wirkt außerhalb der Transaktion des Fensters und wird nicht ausgeführt.");
    // Sequences keep a new value through a rollback.
    if (folge(w, {"GEN_ID", "("}) || folge(w, {"NEXT", "VALUE", "FOR"}) || folge(w, {"SET", "GENERATOR"}) ||
        folge(w, {"ALTER", "SEQUENCE"}) || folge(w, {"ALTER", "GENERATOR"}) ||
        (folge(w, {"SEQUENCE"}) && folge(w, {"RESTART"})))
        return QStringLiteral("Generatoren behalten ihren Wert auch nach einem Rollback; die Anweisung wird nicht ausgeführt.");
    return {};
}

Ergebnis anweisungAusfuehren(const QString& anweisung, int zeigen)
{
    Ergebnis e;
    QString a = anweisung.trimmed();
    while (a.endsWith(QLatin1Char(';'))) a.chop(1);
    // A refused statement returns with ok false and the reason in fehler, before the database is
    // touched.
    const QString grund = anweisungVerweigert(a);
    if (!grund.isEmpty()) {
        e.fehler = grund;
        return e;
    }
    auto& dm = dm1();
    FbAbfrage q(dm.verbindung());
    try {
        // The statement's text is the user's own and runs as written.
        q.setParamCheck(false);
        q.setSql(a);
        // Only the first word decides: SELECT or WITH opens the statement as a query, and anything
        // else is executed and reports the rows it changed.
        const QString erstes = woerter(a).value(0);
        if (erstes == QLatin1String("SELECT") || erstes == QLatin1String("WITH")) {
            e.abfrage = true;
            q.oeffnen();
            for (int i = 0; i < q.feldAnzahl(); ++i) e.spalten << q.feldName(i);
            while (!q.eof()) {
                // Every row is read, so zeilen holds the full count, but only the first zeigen
                // rows are kept: 500 rows with zeigen 20 give 20 entries in werte and zeilen 500.
                if (e.werte.size() < zeigen) {
                    QStringList z;
                    for (int i = 0; i < q.feldAnzahl(); ++i) {
                        const QVariant v = q.wert(i);
                        // NULL is shown as "<null>", so it differs from an empty string.
                        z << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                    }
                    e.werte << z;
                }
                ++e.zeilen;
                q.weiter();
            }
            q.schliessen();
        } else {
            e.zeilen = q.ausfuehren();
        }
        e.ok = true;
    } catch (const DbFehler& f) {
        // On failure ok stays false, and any columns and rows read before the error stay in the
        // result.
        e.fehler = f.meldung();
    }
    dm.verbindung().aktivitaet();
    return e;
}

// ---------------------------------------------------------------- about window

Kennzahlen kennzahlen(int personId)
{
    Kennzahlen k;
    const auto n = [](const char* tabelle) {
        return zaehlen(QStringLiteral("select count(*) from ") + QLatin1String(tabelle));
    };
    k.laender = n("land");
    k.regionen = n("regionen");
    k.gebiete = n("gebiete");
    k.gipfel = n("gipfel");
    k.wege = n("wege");
    k.begehungen = n("begehungen");
    k.seilschaft = n("seilschaft");
    k.personen = n("personen");
    k.nutzer = n("nutzer");
    k.kommentare = n("kommentare");
    const Parameter p{{QStringLiteral("P"), personId}};
    // Counts the person's rope-team rows with versuch 'F'.
    k.eigeneBegehungen = zaehlen(QStringLiteral("select count(*) from seilschaft s join begehungen b on b.id=s.begehung_id "
                                                "where s.person_id=:P and s.versuch='F'"),
                                 p);
    // Counts distinct gipfel_id on routes with typ 0, so several routes on one summit count once.
    k.eigeneGipfel = zaehlen(QStringLiteral("select count(distinct w.gipfel_id) from seilschaft s "
                                            "join begehungen b on b.id=s.begehung_id join wege w on w.id=b.weg_id "
                                            "where s.person_id=:P and s.versuch='F' and w.typ=0"),
                             p);
    k.dbVersion = QString::number(fctDBVersion());
    k.datei = dm1().verbindung().pfad();
    // A server path leaves dateigroesse at -1; the size is read only for a local file.
    if (!istServerPfad(k.datei)) k.dateigroesse = QFileInfo(k.datei).size();
    return k;
}

// ---------------------------------------------------------------- options window

namespace {
// The count and the update share this from/where, so the rows counted are the rows changed: style
// code 3 on routes with grdx below 6, for the person :P.
const QString RpBedingung = QStringLiteral(
    " from seilschaft "
    " inner join begehungen on begehungen.id=seilschaft.begehung_id "
    " inner join wege on wege.id=begehungen.weg_id "
    " where wege.grdx < 6 and seilschaft.stil = 3 and seilschaft.person_id = :P");
}

qint64 rpLeichteWegeAnzahl(int personId)
{
    return zaehlen(QStringLiteral("select count(seilschaft.id)") + RpBedingung, {{QStringLiteral("P"), personId}});
}

qint64 rpLeichteWegeLoeschen(int personId)
{
    auto& dm = dm1();
    // Pending work is committed before the batch step opens. The step is closed with abschliessen
    // after the notice.
    dm.commitRetaining();
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    const Parameter p{{QStringLiteral("P"), personId}};
    const qint64 n = dm.ausfuehrenAnzahl(
        QStringLiteral("update seilschaft set stil=null where id in (select seilschaft.id") + RpBedingung + QStringLiteral(")"), p);
    // The notice carries id 0, naming no single row, and is sent only when rows changed.
    if (n > 0) melden(Satzart::Seilschaft, 0, Vorgang::Geaendert);
    schritt.abschliessen();
    return n;
}

QStringList eigeneStile()
{
    QStringList out;
    for (const QVariantMap& z : dm1().fctSQLZeilen(QStringLiteral("SELECT STIL FROM BEGSTIL WHERE ORIGINAL='F' ORDER BY STIL")))
        out << z.value(QStringLiteral("STIL")).toString().trimmed();
    return out;
}

int stilId(const QString& stil)
{
    return int(zaehlen(QStringLiteral("SELECT ID FROM BEGSTIL WHERE STIL=:STIL"), {{QStringLiteral("STIL"), stil}}));
}

QString stilName(int id)
{
    return dm1().fctSQLErsterWert(QStringLiteral("SELECT STIL FROM BEGSTIL WHERE ID=:ID"), {{QStringLiteral("ID"), id}}).toString().trimmed();
}

qint64 stilVerwendungen(int id)
{
    return zaehlen(QStringLiteral("SELECT COUNT(ID) FROM SEILSCHAFT WHERE STIL=:S"), {{QStringLiteral("S"), id}});
}

void stilLoeschen(int id)
{
    auto& dm = dm1();
    dm.commitRetaining();
    Arbeitsschritt schritt(Arbeitsschritt::Art::Stapel);
    const Parameter p{{QStringLiteral("S"), id}};
    // References are cleared first, so no rope-team row still names the style once it is deleted.
    // Their notice goes out only when rows changed.
    if (dm.ausfuehrenAnzahl(QStringLiteral("UPDATE SEILSCHAFT SET STIL=NULL WHERE STIL=:S"), p) > 0)
        melden(Satzart::Seilschaft, 0, Vorgang::Geaendert);
    // Only the user's own styles; the program's standard styles stay.
    dm.ausfuehren(QStringLiteral("DELETE FROM BEGSTIL WHERE ID=:S AND ORIGINAL='F'"), p);
    melden(Satzart::Stil, id, Vorgang::Geloescht);
    schritt.abschliessen();
}

bool avatarAn(int nutzerId)
{
    // Only the exact text "T" means on; NULL and "F" read as off.
    return dm1().fctSQLErsterWert(QStringLiteral("select avatar from nutzer where id=:N"), {{QStringLiteral("N"), nutzerId}})
               .toString() == QLatin1String("T");
}

void setzeAvatar(int nutzerId, bool an)
{
    auto& dm = dm1();
    // Stored as "T" or "F". Like the online-account reset, this commits retaining at once and
    // notifies, without an Arbeitsschritt.
    dm.ausfuehren(QStringLiteral("update nutzer set avatar=:A where id=:N"),
                  {{QStringLiteral("A"), an ? QStringLiteral("T") : QStringLiteral("F")}, {QStringLiteral("N"), nutzerId}});
    dm.commitRetaining();
    melden(Satzart::Nutzer, nutzerId, Vorgang::Geaendert);
}

QString onlineName(int nutzerId)
{
    // Any database error gives an empty name.
    try {
        return dm1().fctSQLErsterWert(QStringLiteral("Select WKO_NAME from nutzer where id=:N"), {{QStringLiteral("N"), nutzerId}})
            .toString()
            .trimmed();
    } catch (const DbFehler&) {
        return {};
    }
}

void onlineKontoZuruecksetzen(int nutzerId)
{
    auto& dm = dm1();
    // Clears name, password and GUID in one statement, then commits retaining and notifies with
    // the user's id.
    dm.ausfuehren(QStringLiteral("update nutzer set WKO_NAME=null, WKO_PWD=null, WKO_GUID=NULL where id=:N"),
                  {{QStringLiteral("N"), nutzerId}});
    dm.commitRetaining();
    melden(Satzart::Nutzer, nutzerId, Vorgang::Geaendert);
}

} // namespace wk::db::wartung
