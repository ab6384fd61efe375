#pragma once
// Reading one Paradox table (.DB, with its memo file .MB beside it) through
// pxlib (the memo file by our own reader). Every pxlib complaint is collected as German text instead of being
// printed or ending the program; texts are decoded from the table's code page.
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct px_doc;

namespace wk::import::wk5 {

struct ParadoxFeld {
    QString name;
    int typ = 0;      // pxlib's field type
    int laenge = 0;   // bytes in the record
};

class ParadoxTabelle {
public:
    ParadoxTabelle();
    ~ParadoxTabelle();
    ParadoxTabelle(const ParadoxTabelle&) = delete;
    ParadoxTabelle& operator=(const ParadoxTabelle&) = delete;

    // false with fehler() when the file is no readable Paradox table.
    bool oeffnen(const QString& pfad);
    QString fehler() const { return fehler_; }

    const QVector<ParadoxFeld>& felder() const { return felder_; }
    int anzahl() const { return anzahl_; }
    int codepage() const { return codepage_; }
    bool hatMemodatei() const { return memo_; }

    // One record by its number from 0: texts as QString, whole numbers as
    // qlonglong, dates as QDate, logical fields as "T"/"F", empty fields null.
    // false with fehler() when the record cannot be read.
    bool zeile(int nr, QVector<QVariant>& werte);

    // pxlib's error handler; public for the C callback only.
    void meldung(int art, const char* text);

private:
    QString text(const char* daten, int laenge) const;
    // 1: read, 0: empty, -1: unreadable (fehler says why).
    int memoLesen(const char* feld, int laenge, QVariant& v, QString& fehler);
    void schliessen();

    px_doc* doc_ = nullptr;
    QVector<ParadoxFeld> felder_;
    QStringList meldungen_;
    QString fehler_;
    QString pfad_;
    int anzahl_ = 0;
    int codepage_ = 0;
    int satzlaenge_ = 0;
    bool memo_ = false;
    QFile memoDatei_;
};

// The text decoder's name for a DOS/Windows code page number; 1252 for an unknown one.
QByteArray codepageName(int codepage);

} // namespace wk::import::wk5
