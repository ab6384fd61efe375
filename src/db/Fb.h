#pragma once
// Thin wrapper over Firebird's C++ client interface: one attachment, one
// transaction, statements with named parameters, typed reads by field name.
// All text crosses this boundary as Latin-1 (the connection's character set).
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <stdexcept>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}

namespace wk::db {

// A database error with Firebird's own text.
class DbFehler : public std::runtime_error {
public:
    DbFehler(const QString& text, long gdsCode = 0, QVector<long> codes = {});
    QString text() const { return text_; }
    long gdsCode() const { return gds_; }   // first error code of the status vector
    bool hatCode(long code) const { return gds_ == code || codes_.contains(code); }
    // What the user is told: a German sentence for the causes a user can
    // act on (locked record, too long, duplicate, still in use), else the
    // engine's text behind a German lead.
    QString meldung() const;
    // Everything the status vector named: its error codes in order, the text
    // arguments (operation, file name) and the system's error number (errno).
    QVector<long> codes() const { return codes_; }
    QStringList argumente() const { return argumente_; }
    int systemFehler() const { return system_; }
    void setzeDetails(const QStringList& argumente, int systemFehler);
private:
    QString text_;
    long gds_;
    QVector<long> codes_;
    QStringList argumente_;
    int system_ = 0;
};

// Text that the connection's character set cannot hold. Nothing is stored
// in its place.
class TextFehler : public DbFehler {
public:
    explicit TextFehler(const QString& zeichen);
    QString zeichen() const { return zeichen_; }
private:
    QString zeichen_;
};

// The characters of s beyond Latin-1, each once, in order of appearance.
QString nichtLatin1(const QString& s);
// "Diese Zeichen kann das Fahrtenbuch nicht speichern: ..." for the characters.
QString textNichtSpeicherbar(const QString& zeichen);

// Throws TextFehler for characters beyond Latin-1.
QByteArray zuLatin1(const QString& s);
QString ausLatin1(const char* data, int len);
QString ausLatin1(const QByteArray& b);

class FbVerbindung {
public:
    FbVerbindung();
    ~FbVerbindung();
    FbVerbindung(const FbVerbindung&) = delete;
    FbVerbindung& operator=(const FbVerbindung&) = delete;

    // Points the embedded engine's lock folder to a per-user place; call before
    // the first use of the client library (done by oeffnen too).
    static void umgebungVorbereiten();

    // Plain path: embedded engine; "host:/path/file.fdb": a Firebird server.
    void oeffnen(const QString& pfad, const QString& benutzer, const QString& passwort);
    void schliessen();
    // Drops the open database (ends the transaction first); the connection is closed then.
    void datenbankLoeschen();
    bool istOffen() const;
    QString pfad() const { return pfad_; }

    // The one transaction; started by oeffnen.
    bool transaktionAktiv() const;
    void transaktionStarten();
    void commitRetaining();
    void rollbackRetaining();
    void commit();     // ends the transaction
    void rollback();

    // Next value of a generator (step 0 reads it).
    qint64 generator(const QString& name, qint64 schritt = 1);

    // Runs a statement without parameters and results (DDL, simple DML).
    void ausfuehren(const QString& sql);

    // The engine's own count of rows inserted, updated and deleted by this
    // connection since it opened, by table (relation id → rows). Triggers and
    // procedures count with the statement that ran them; the difference of two
    // calls is what ran in between.
    QHash<int, qint64> satzAenderungen();

    // Declared length in characters of a text column, 0 for other columns
    // and unknown ones. Read once per table and connection.
    int spaltenLaenge(const QString& tabelle, const QString& spalte);

    Firebird::IAttachment* attachment() const { return att_; }
    Firebird::ITransaction* transaktion() const { return tra_; }

    // Called whenever a statement runs; the idle commit watches it.
    qint64 leerlaufMs() const;   // ms since the last statement
    void aktivitaet();

private:
    QString pfad_;
    Firebird::IAttachment* att_ = nullptr;
    Firebird::ITransaction* tra_ = nullptr;
    qint64 letzteAktivitaet_ = 0;
    QHash<QString, QHash<QString, int>> laengen_;
};

// A statement on the connection's transaction. Like a dataset: after oeffnen()
// the first row is current (eof() when there is none); weiter() moves on.
// Named parameters ":NAME" become positional markers when the text is set
// (off with setParamCheck(false), needed for PSQL bodies with :variables).
class FbAbfrage {
public:
    explicit FbAbfrage(FbVerbindung& v);
    ~FbAbfrage();
    FbAbfrage(const FbAbfrage&) = delete;
    FbAbfrage& operator=(const FbAbfrage&) = delete;

    void setSql(const QString& sql);
    QString sql() const { return sql_; }
    void setParamCheck(bool an) { paramCheck_ = an; }
    void leeren();   // closes and clears the text and parameters

    // Binds by name (every place the name stands) or by position (0-based).
    // QString → text, integral → integer, double → double, QDate → date,
    // QDateTime → time stamp, bool → "T"/"F", null/invalid QVariant → NULL.
    void param(const QString& name, const QVariant& wert);
    void param(int index, const QVariant& wert);
    QStringList paramNamen() const { return paramNamen_; }

    void oeffnen();           // select (or executable procedure: its one result row)
    bool istOffen() const { return offen_; }
    bool eof() const { return eof_; }
    bool weiter();            // next row; false at the end
    void schliessen();

    // Runs a statement that returns no rows; returns the rows it changed.
    qint64 ausfuehren();
    qint64 betroffeneZeilen() const { return betroffen_; }
    // The engine's plan of the statement (prepared when needed), for benchmarks.
    QString plan();

    int feldAnzahl() const { return felder_.size(); }
    QString feldName(int i) const { return felder_.value(i); }
    int feldIndex(const QString& name) const;   // -1 when unknown
    bool hatFeld(const QString& name) const { return feldIndex(name) >= 0; }

    // Current row. By name: case-insensitive; unknown name throws DbFehler.
    QVariant wert(int i) const;
    QVariant wert(const QString& name) const;
    bool istNull(const QString& name) const;
    QString text(const QString& name) const;        // NULL → ""
    qint64 zahl(const QString& name) const;         // NULL → 0
    int ganz(const QString& name) const { return int(zahl(name)); }
    double gleitzahl(const QString& name) const;    // NULL → 0
    QDate datum(const QString& name) const;
    QVector<QVariant> zeile() const;

private:
    void vorbereiten();
    void eingabeBauen(std::vector<unsigned char>& puffer, Firebird::IMessageMetadata*& meta);
    void zeileLesen();
    QVariant feldDekodieren(int i) const;
    int feldIndexSuchen(const QString& name) const;
    int feldPruefen(const QString& name) const;   // index or DbFehler

    FbVerbindung& v_;
    QString sql_;
    QString sqlFb_;                 // with "?" for named parameters
    bool paramCheck_ = true;
    QStringList paramNamen_;        // one per "?", in order
    QVector<QVariant> paramWerte_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IResultSet* rs_ = nullptr;
    Firebird::IMessageMetadata* ausMeta_ = nullptr;
    std::vector<unsigned char> ausPuffer_;
    struct FeldInfo { unsigned offset, nullOffset, typ, laenge; int scale, subTyp; };
    std::vector<FeldInfo> feldInfo_;   // read once per prepare, used for every row
    QStringList felder_;
    QHash<QString, int> feldIndex_;
    struct NamenEintrag { const QChar* adresse; int laenge; int index; };
    mutable std::vector<NamenEintrag> namenCache_;
    mutable QVector<QVariant> zeile_;
    mutable std::vector<char> dekodiert_;
    bool zeileDa_ = false;
    bool offen_ = false;
    bool eof_ = true;
    qint64 betroffen_ = 0;
};

// Splits a script into statements: honours SET TERM, comments and quoted text;
// COMMIT/ROLLBACK become transaction calls. Used for patch scripts.
QStringList skriptZerlegen(const QString& skript);

} // namespace wk::db
