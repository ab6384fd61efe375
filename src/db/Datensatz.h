#pragma once
// The editing dataset every record form works on: one table, its key, the
// columns it writes, the current row, states browse/edit/insert and the
// events before post, after post, after cancel and on a change of state.
#include "db/Aenderungen.h"
#include "db/Fb.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace wk::db {

class Datensatz : public QObject {
    Q_OBJECT
public:
    enum class Zustand { Inaktiv, Anzeigen, Bearbeiten, Einfuegen };

    struct Definition {
        QString name;             // "SetWege"
        QString tabelle;          // "WEGE"
        QString auswahlSpalte;    // column the dataset is opened by ("ID", "WEG_ID"); empty: all rows
        QStringList spalten;      // columns written by insert and update
        bool einfuegenOhneSchluessel = false;   // database assigns ID
        bool nurAendern = false;  // never inserts (update by ID only)
        QString sortierung;       // order of the rows when opened on many
        // The change notice a post or delete sends (none for Satzart::Katalog
        // without meldet), and the column that names the parent record.
        Satzart art = Satzart::Katalog;
        QString elternSpalte;
        bool meldet = true;
        // A dataset of details of another record (MSL of a route) names that
        // record's key column: its notices say the record changed.
        QString meldeSpalte;
        // Further columns that place the record below its parent (a summit's
        // group): a change of these or of elternSpalte is reported as a move.
        QStringList lageSpalten;
    };

    Datensatz(FbVerbindung& v, Definition def, QObject* parent = nullptr);

    const Definition& definition() const { return def_; }
    QString name() const { return def_.name; }
    Zustand zustand() const { return zustand_; }
    bool aktiv() const { return zustand_ != Zustand::Inaktiv; }
    bool bearbeitet() const { return zustand_ == Zustand::Bearbeiten || zustand_ == Zustand::Einfuegen; }

    // Opens on the rows whose selection column equals wert (all rows without one).
    void oeffnen(const QVariant& wert = {});
    void schliessen();
    void aktualisieren();         // re-reads the rows, keeping the current key

    int anzahl() const { return zeilen_.size(); }
    bool leer() const { return zeilen_.isEmpty(); }
    int position() const { return pos_; }
    bool gehezu(int index);
    bool suche(const QString& spalte, const QVariant& wert);

    void bearbeiten();
    void einfuegen();             // new empty row; ID drawn later on post unless set
    // Insert or update, re-reads the row, runs nachPost and sends the change
    // notice; throws DbFehler (the row stays in the edit buffer).
    void post();
    void abbrechen();
    void loeschen();              // deletes the current row (ID = :OLD_ID) and sends the notice

    QVariant wert(const QString& spalte) const;
    QString text(const QString& spalte) const;
    qint64 zahl(const QString& spalte) const;
    void setzeWert(const QString& spalte, const QVariant& wert);
    QStringList alleSpalten() const { return spaltenDerZeile_; }

    // Hooks that forms and other modules fill.
    std::vector<std::function<void(Datensatz&)>> vorPost;
    std::vector<std::function<void(Datensatz&)>> nachPost;
    std::vector<std::function<void(Datensatz&)>> nachAbbruch;
    std::vector<std::function<void(Datensatz&)>> zustandGeaendert;

Q_SIGNALS:
    void zustandWechsel(wk::db::Datensatz::Zustand neu);
    void wertGeaendert(const QString& spalte);

private:
    std::optional<Arbeitsschritt> schrittBeginnen();
    void setzeZustand(Zustand z);
    void melden(Vorgang vorgang, const QVariantMap& zeile, const QVariantMap& vorher = {});
    // Text the database cannot hold stops the post with a German message.
    void pruefen(const QStringList& spalten);
    QVector<QVariantMap> lesen(const QString& spalte, const QVariant& wert);
    static QString gross(const QString& s) { return s.toUpper(); }

    FbVerbindung& v_;
    Definition def_;
    Zustand zustand_ = Zustand::Inaktiv;
    QVariant auswahlWert_;
    QVector<QVariantMap> zeilen_;
    QStringList spaltenDerZeile_;
    QVariantMap puffer_;          // row being edited
    int pos_ = -1;
};

} // namespace wk::db
