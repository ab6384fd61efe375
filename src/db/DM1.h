#pragma once
// The main data module: the one connection and transaction, the shared
// scratch queries, the editing datasets and the helpers every module calls.
#include "db/Datensatz.h"
#include "db/Fb.h"

#include <QDate>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <memory>
#include <utility>

namespace wk::db {

// Named parameters for the helpers' safe form: {{"NAME", value}, ...}.
using Parameter = std::vector<std::pair<QString, QVariant>>;

// The one quoting helper for text that must stand inside SQL text:
// 'O''Brien'. Prefer parameters; use this only where a statement is built.
QString sqlText(const QString& s);
// 'dd.mm.yyyy' as a quoted date literal.
QString sqlDatum(const QDate& d);
// A date as the program writes it: dd.mm.yyyy.
QString datumText(const QDate& d);

// The process-wide user values (set at login).
struct Sitzung {
    static inline int nutzerId = 0;    // NUTZER.ID of the current user, 0: none
    static inline int personId = 0;    // NUTZER.PERSON of the current user
};

class TDM1 : public QObject {
    Q_OBJECT
public:
    explicit TDM1(QObject* parent = nullptr);
    ~TDM1() override;

    static inline const QString StandardBenutzer = QStringLiteral("sysdba");
    static inline const QString StandardPasswort = QStringLiteral("quillbend");
    static inline const QString TextNichtAktiv = QStringLiteral(
        "Der Datenbank Server ist nicht aktiv \roder wird von einem anderen Programm blockiert. \r"
        "Das Wandkladde kann nicht gestartet werden :-(");
    static inline const QString TextFehlerSQL = QStringLiteral("Fehler beim Ausführen des folgenden SQL Befehls:\r");

    FbVerbindung& verbindung() { return *db_; }

    // Connecting and disconnecting. Shows the error box on failure: which
    // path failed and why (file missing, damaged, locked, server, login ...).
    bool fctDBVerbindungAufbauen(const QString& pfad);
    // The same without a message; fehlertext gets the German text.
    bool fctVerbinden(const QString& pfad, QString* fehlertext = nullptr);
    void pcdDBVerbindungAbbauen();
    bool verbunden() const { return db_->istOffen(); }
    // User name and password: settings "Benutzer@Datenbank" and "Passwort@Datenbank",
    // empty meaning the built-in defaults.
    static QString benutzerName();
    static QString passwort();

    // Inside an Arbeitsschritt a commit waits for the outermost step, and a
    // rollback takes back everything since that step began.
    void commitRetaining();
    void rollbackRetaining();
    int offeneSchritte() const { return schritte_; }

    // --- running SQL
    // Services use these: they throw DbFehler and show nothing.
    void ausfuehren(const QString& sql, const Parameter& p = {});
    qint64 ausfuehrenAnzahl(const QString& sql, const Parameter& p = {});
    // The classic helpers: fctSQLAusfuehren shows the failing statement and
    // returns false (-1); the value helpers pass errors on.
    QVariant fctSQLWert(const QString& sql, const QString& feld, const Parameter& p = {});
    QVariant fctSQLErsterWert(const QString& sql, const Parameter& p = {});
    qint64 fctSQLZahl(const QString& sql, const Parameter& p = {});
    QStringList fctSQLZeile(const QString& sql, const Parameter& p = {});
    FbAbfrage& pcdSQLOeffnen(const QString& sql, const Parameter& p = {});
    bool fctSQLAusfuehren(const QString& sql, const Parameter& p = {});
    qint64 fctSQLAusfuehrenAnzahl(const QString& sql, const Parameter& p = {});
    // All rows of a statement as field maps (choice lists and small reads).
    QVector<QVariantMap> fctSQLZeilen(const QString& sql, const Parameter& p = {});

    FbAbfrage& QSQL() { return *qsql_; }
    FbAbfrage& Q1() { return *q1_; }
    FbAbfrage& Q2() { return *q2_; }

    // --- keys and identities
    int fctNeueID(const QString& tabelle);
    static QString fctNeueGUID();

    // --- maintenance
    void pcdPosNrNeuWege(int gipfelId);
    void pcdPosNrNeuGebiete(int regionId);
    void pcdPosNrNeuGipfel(int gebietId);
    int fctDoppelteKommentareLoeschen();
    void pcdProtokollBegehung(int seilschaftId);
    void pcdProtokollBegehung(int begehungId, int personId);
    void pcdDatenpflege();

    // --- editing datasets
    Datensatz& SetRegion() { return *setRegion_; }
    Datensatz& SetGebiet() { return *setGebiet_; }
    Datensatz& SetGruppe() { return *setGruppe_; }
    Datensatz& SetGipfel() { return *setGipfel_; }
    Datensatz& SetWege() { return *setWege_; }
    Datensatz& SetUpdateWege() { return *setUpdateWege_; }
    Datensatz& SetMSL() { return *setMSL_; }
    Datensatz& SetBegehung() { return *setBegehung_; }
    Datensatz& SetSeilschaft() { return *setSeilschaft_; }
    Datensatz& SetPersonen() { return *setPersonen_; }
    Datensatz& SetNutzer() { return *setNutzer_; }
    Datensatz& SetOrte() { return *setOrte_; }
    Datensatz& SetTagesnotiz() { return *setTagesnotiz_; }

    // Default date of the next new ascent (the last one saved).
    // Its uncertainty comes along: a year-only date stays a year-only date.
    QDate vorgabeDatum() const { return vorgabeDatum_; }
    bool vorgabeUnsicher() const { return vorgabeUnsicher_; }
    void setzeVorgabeDatum(const QDate& d, bool unsicher = false)
    {
        vorgabeDatum_ = d;
        vorgabeUnsicher_ = unsicher;
    }

    // --- lookup queries for choice lists
    QVector<QVariantMap> QArt();
    QVector<QVariantMap> QStil();
    QVector<QVariantMap> QQ();
    QVector<QVariantMap> QGipfelgruppen(int gebietId);
    QVector<QVariantMap> QNutzer();
    QVector<QVariantMap> QPersonenAZ();          // persons who are not users (IBQNichtNutzer too)
    QVector<QVariantMap> Q_AllePersonenAZ();
    QVector<QVariantMap> Q_WeitereBegeher(int begehungId);

    // Idle time after which the transaction commits itself (ms).
    void setzeLeerlaufCommit(int ms) { leerlaufMs_ = ms; }
    void leerlaufPruefen();    // called by the timer

private:
    friend class Arbeitsschritt;
    void protokollSchreiben(const QString& bedingung, const Parameter& p);
    void dateiPruefen(const QString& pfad);
    void pcdPosNrNeu(const QString& tabelle, const QString& elternSpalte, int elternId);
    void offeneAbfragePruefen(FbAbfrage& q, const QString& name);
    static void parameterSetzen(FbAbfrage& q, const Parameter& p);
    void datensaetzeAnlegen();
    std::unique_ptr<Datensatz> neuerDatensatz(Datensatz::Definition d);

    std::unique_ptr<FbVerbindung> db_;
    std::unique_ptr<FbAbfrage> qsql_, qsql2_, qexec_, q1_, q2_;
    std::unique_ptr<Datensatz> setRegion_, setGebiet_, setGruppe_, setGipfel_, setWege_, setUpdateWege_,
        setMSL_, setBegehung_, setSeilschaft_, setPersonen_, setNutzer_, setOrte_, setTagesnotiz_;
    QTimer leerlauf_;
    int leerlaufMs_ = 60000;
    QDate vorgabeDatum_;
    bool vorgabeUnsicher_ = false;
    int schritte_ = 0;             // open Arbeitsschritte
    bool commitVerlangt_ = false;  // a commit asked for inside a step
    bool verworfen_ = false;       // rolled back inside a step: the steps are gone
};

// The one instance, made at start and living for the whole run.
TDM1& dm1();
// The instance in force or nullptr, without making one.
TDM1* dm1WennDa();
// Sets the instance in force (tests make their own). Not owned.
void setzeDM1(TDM1* dm);

} // namespace wk::db
