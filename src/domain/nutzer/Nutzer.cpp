/*
 * Tracks the program's current user in Sitzung's nutzerId and personId. It picks the user at
 * start, logs a person in, adds and removes a person's user row and finds the user's picture. The
 * helper queries turn database errors into a warning and 0 or an empty string. Adding and removing
 * each run inside an Arbeitsschritt with a notice. Logging in announces vorAnmeldung before the
 * change and angemeldet after it through the Anmeldung singleton, and stores the user key for the
 * next start.
 */
#include "domain/nutzer/Nutzer.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "config/Konfiguration.h"
#include "config/Registry.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "db/Rueckgaengig.h"
#include "db/lookup/Suche.h"

#include <QDir>
#include <QFileInfo>

namespace wk::nutzer {

using wk::db::dm1;
using wk::db::Sitzung;

namespace {
// Errors are logged and give 0, so callers cannot tell a failed query from a missing row.
int zahlOder0(const QString& sql, const wk::db::Parameter& p)
{
    try {
        return int(dm1().fctSQLZahl(sql, p));
    } catch (const wk::db::DbFehler& e) {
        qWarning("Nutzer: %s", qPrintable(e.text()));
        return 0;
    }
}

QString textOderLeer(const QString& sql, const wk::db::Parameter& p)
{
    try {
        const QVariant w = dm1().fctSQLErsterWert(sql, p);
        return w.isNull() ? QString() : w.toString();
    } catch (const wk::db::DbFehler& e) {
        qWarning("Nutzer: %s", qPrintable(e.text()));
        return {};
    }
}
} // namespace

// A function-local static: one instance, created on first use.
Anmeldung& Anmeldung::instanz()
{
    static Anmeldung a;
    return a;
}

void pcdNutzerAnlegen(int personId)
{
    wk::db::Arbeitsschritt schritt;
    dm1().ausfuehren(QStringLiteral("insert into nutzer (person, avatar) values (:PID, 'F')"), {{QStringLiteral("PID"), personId}});
    // The new key is read back by person after the insert; a failed read makes the notice carry 0.
    const int id = zahlOder0(QStringLiteral("select id from nutzer where person=:PID"), {{QStringLiteral("PID"), personId}});
    wk::db::melden(wk::db::Satzart::Nutzer, id, wk::db::Vorgang::Angelegt, personId);
    // The notice goes out inside the step, before the step is completed.
    schritt.abschliessen();
}

void pcdNutzerEntfernen(int personId)
{
    wk::db::Arbeitsschritt schritt;
    // The key is read before the delete, because afterwards the row is gone.
    const int id = zahlOder0(QStringLiteral("select id from nutzer where person=:PID"), {{QStringLiteral("PID"), personId}});
    dm1().ausfuehren(QStringLiteral("delete from nutzer where person=:PID"), {{QStringLiteral("PID"), personId}});
    wk::db::melden(wk::db::Satzart::Nutzer, id, wk::db::Vorgang::Geloescht, personId);
    schritt.abschliessen();
}

QString fctFensterTitel()
{
    if (Sitzung::nutzerId < 1) return TitelOhneNutzer;
    return Programmtitel + QStringLiteral(" - [") + wk::db::fctNutzerName(Sitzung::nutzerId) + QLatin1Char(']');
}

bool pcdNutzerAnmelden(int personId)
{
    const QString name = wk::db::fctPersonName(personId);
    // A key of 0 or below skips the query and counts as no user.
    const int nutzerId = personId > 0 ? zahlOder0(QStringLiteral("select id from nutzer where person=:PID"),
                                                  {{QStringLiteral("PID"), personId}})
                                      : 0;
    // These steps run whether or not the person turns out to be a user, so listeners get
    // vorAnmeldung even when the login then fails.
    Q_EMIT Anmeldung::instanz().vorAnmeldung();
    dm1().setzeVorgabeDatum(QDate::currentDate());
    dm1().commitRetaining();
    if (nutzerId <= 0) return false;
    // The previous user's steps are not the new one's to take back.
    if (nutzerId != Sitzung::nutzerId) wk::db::Rueckgaengig::instanz().leeren();
    Sitzung::nutzerId = nutzerId;
    Sitzung::personId = personId;
    const QString schluessel = QString::number(nutzerId);
    // The key goes both to the registry and to the setting that fctNutzerBeimStartWaehlen reads.
    wk::pcdRegistrySchreibenBenutzer(SchluesselAktuellerNutzer, schluessel);
    wk::einstellung::AktuellerNutzer.setzen(schluessel);
    Q_EMIT Anmeldung::instanz().angemeldet(nutzerId, personId, name);
    return true;
}

StartWahl fctNutzerBeimStartWaehlen(const std::function<void()>& verwaltungOeffnen)
{
    // The session starts at 0, so each return leaves either a checked user, the fallback user or
    // 0.
    Sitzung::nutzerId = 0;
    Sitzung::personId = 0;
    bool ok = false;
    // The stored value only counts if it parses to a positive number whose row names a person key
    // of 1 or more.
    const int gespeichert = wk::einstellung::AktuellerNutzer.roh().trimmed().toInt(&ok);
    if (ok && gespeichert > 0) {
        const int person = zahlOder0(QStringLiteral("select person from nutzer where id=:ID"), {{QStringLiteral("ID"), gespeichert}});
        if (person >= 1) {
            Sitzung::nutzerId = gespeichert;
            Sitzung::personId = person;
            return StartWahl::Gespeichert;
        }
    }
    const auto oeffnen = [&] {
        if (verwaltungOeffnen) verwaltungOeffnen();
    };
    // An empty user table, or a failed count, leads to KeinNutzer with Sitzung left at 0.
    if (zahlOder0(QStringLiteral("select count(id) as nid from nutzer"), {}) < 1) {
        wk::dialoge().info(TextErsteNutzer);
        oeffnen();
        return StartWahl::KeinNutzer;
    }
    // Otherwise the smallest key becomes current until the user management changes it.
    const int erster = zahlOder0(QStringLiteral("select min(id) minid from nutzer"), {});
    Sitzung::nutzerId = erster;
    Sitzung::personId = wk::db::fctNutzerPerson(erster);
    wk::dialoge().info(TextAnmeldungPruefen);
    oeffnen();
    return StartWahl::ErsterNutzer;
}

QString fctAvatarDatei(int nutzerId)
{
    if (nutzerId <= 0) return {};
    const wk::db::Parameter p{{QStringLiteral("ID"), nutzerId}};
    if (textOderLeer(QStringLiteral("select avatar from nutzer where id=:ID"), p) != QLatin1String("T")) return {};
    // Only the file name counts: the picture always comes from "Avatare".
    QString roh = textOderLeer(QStringLiteral("select bilddatei from nutzer where id=:ID"), p).trimmed();
    // Backslashes become slashes first so fileName also strips backslash folders: "x\y\a.png"
    // becomes "a.png".
    roh.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString datei = QFileInfo(roh).fileName();
    // An empty name or ".." gives no file.
    if (datei.isEmpty() || datei == QLatin1String("..")) return {};
    const QString pfad = QDir(wk::konfiguration().programmordner()).filePath(AvatarOrdner + QLatin1Char('/') + datei);
    return QFileInfo::exists(pfad) ? pfad : QString();
}

QPixmap fctAvatarBild(int nutzerId)
{
    const QString pfad = fctAvatarDatei(nutzerId);
    return pfad.isEmpty() ? QPixmap() : QPixmap(pfad);
}

} // namespace wk::nutzer
