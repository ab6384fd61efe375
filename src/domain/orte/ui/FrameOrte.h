#pragma once
// The record forms of the places: region, area, summit group and summit. Each
// is a panel of the right half bound to one editing dataset of TDM1; the
// fields write into the dataset's buffer, the two-button navigator posts or
// cancels. What the tree has to do afterwards leaves through the signals.
#include "domain/orte/Orte.h"
#include "domain/ui/Formular.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QFormLayout;

namespace wk::db {
class Datensatz;
}

namespace wk::orte {

// What the tree knows about the shown node.
struct OrtKontext {
    bool neuerfassung = false;   // a new record of any kind is being created
    bool heimatregion = false;   // area below the region with MID_R "SSZ"
    bool geografisch = true;     // shown from the geographic view
};

class TFrameOrt : public wk::formular::FormBasis {
    Q_OBJECT
public:
    TFrameOrt(wk::db::Datensatz& ds, const QString& titel, QWidget* eltern = nullptr);

    // Shows the record: saves pending edits first (stays on failure), reopens the dataset on id.
    void anzeigen(int id, const OrtKontext& kontext = {});
    // Shows the new record its dataset holds in insert mode (the tree has
    // prepared it): child and delete buttons off, the name coloured and focused.
    void neuAnzeigen(const OrtKontext& kontext);
    const OrtKontext& kontext() const { return kontext_; }

    // The navigator.
    QPushButton* knopfAbbrechen() const { return knopfVerwerfen(); }
    QGroupBox* gruppe() const { return box_; }
    QLineEdit* namensfeld() const { return name_; }
    // The name input coloured as missing and focused (a new record).
    void namensfeldHervorheben();

    // The name rule, as when the name input loses the focus.
    void nameVerlassen();
    // The field bound to a column (tests and the tree reach them by name too).
    QWidget* feld(const QString& spalte) const { return const_cast<TFrameOrt*>(this)->bindung().feld(spalte); }

Q_SIGNALS:
    // The child button: a new area, summit or route below the shown record.
    void neuesKind(int id);
    // The shown place was deleted (the tree removes its node).
    void geloescht(int id);

protected:
    // Building blocks bound to a column.
    QLineEdit* textFeld(const QString& spalte);
    QLineEdit* zahlFeld(const QString& spalte);
    QCheckBox* flagFeld(const QString& spalte, const QString& text);
    QPlainTextEdit* memoFeld(const QString& spalte);
    // A choice list filled by fuellen on first showing (or every time).
    QComboBox* listeFeld(const QString& spalte, std::function<Auswahl()> fuellen, bool jedesMal = false);
    // pflichtfarbe invalid: no name rule, coloured only when asked.
    QLineEdit* nameFeld(const QString& spalte, QColor pflichtfarbe);
    QFormLayout* formular() const { return form_; }
    QVBoxLayout* spalte() const { return spalte_; }
    QPushButton* knopf(const QString& text, const QString& hinweis, const QString& name);
    void knopfLeiste(const QList<QPushButton*>& knoepfe);

    void felderLesen() { felderAnzeigen(); }
    void listenFuellen();
    bool vorSpeichern() override;
    void nachAnzeigen() override { nachFelderLesen(); }
    // After a record was opened and shown.
    virtual void nachOeffnen() {}
    virtual void nachFelderLesen() {}
    // Buttons that create children or delete: off while a new record is made.
    QList<QPushButton*> aktionsKnoepfe_;

private:
    struct Liste {
        QComboBox* box;
        std::function<Auswahl()> fuellen;
        bool jedesMal;
        bool gefuellt = false;
    };

    OrtKontext kontext_;
    QGroupBox* box_ = nullptr;
    QVBoxLayout* spalte_ = nullptr;
    QFormLayout* form_ = nullptr;
    QLineEdit* name_ = nullptr;
    QString nameSpalte_;
    QColor pflicht_;
    QList<Liste> listen_;
};

class TFrameRegion : public TFrameOrt {
    Q_OBJECT
public:
    explicit TFrameRegion(QWidget* eltern = nullptr);
    // "Einstellungen zu Ländern ändern (alle anzeigen)".
    void laenderEinstellung();
    void loeschen();
    QPushButton* knopfGebiet = nullptr;
    QPushButton* knopfLoeschen = nullptr;
    QPushButton* knopfLaender = nullptr;
};

class TFrameGebiet : public TFrameOrt {
    Q_OBJECT
public:
    explicit TFrameGebiet(QWidget* eltern = nullptr);
    void loeschen();
    QPushButton* knopfGipfel = nullptr;
    QPushButton* knopfLoeschen = nullptr;

protected:
    void nachOeffnen() override;
};

class TFrameGipfelgruppe : public TFrameOrt {
    Q_OBJECT
public:
    explicit TFrameGipfelgruppe(QWidget* eltern = nullptr);
    void loeschen();
    // Runs after the first Yes; false refuses (the tree checks its selection).
    std::function<bool()> vorDemLoeschen;
    QPushButton* knopfLoeschen = nullptr;

Q_SIGNALS:
    void gruppeGeloescht(int id, wk::orte::GruppeLoeschen ergebnis);
};

class TFrameGipfel : public TFrameOrt {
    Q_OBJECT
public:
    explicit TFrameGipfel(QWidget* eltern = nullptr);
    void loeschen();
    void gruppeAufheben();
    // "Neue Gruppe anlegen": the new group's key, 0 on failure.
    int neueGruppe();
    // The closure inputs, as when they are left.
    void vonVerlassen();
    void bisVerlassen();

    QPushButton* knopfWeg = nullptr;
    QPushButton* knopfLoeschen = nullptr;
    QPushButton* knopfNeueGruppe = nullptr;
    QPushButton* knopfGruppeAufheben = nullptr;
    QLineEdit* sperrVon = nullptr;
    QLineEdit* sperrBis = nullptr;
    QLineEdit* gpsL = nullptr;
    QLineEdit* gpsB = nullptr;
    QLabel* gpsLText = nullptr;
    QLabel* gpsBText = nullptr;
    QLabel* hoeheLabel = nullptr;
    QTabWidget* tabs = nullptr;
    // Today for the closure notice (tests fix it).
    QDate heute;

Q_SIGNALS:
    // A new group row was made for this summit; the tree shows its form.
    void gruppeAngelegt(int gruppeId, int gipfelId);

protected:
    void nachOeffnen() override { statusMelden(); }
    void nachFelderLesen() override;
    // Closure notice, summit number and ascents: they follow ascents, routes and the summit itself.
    void statusMelden() override;
    bool statusBetroffen(const wk::db::Aenderung& a) const override;

private:
    void typAnpassen();
    void sperrFelderAnpassen(bool neuLesen);
    void gpsEingabe(QLineEdit* e, const QString& spalte);
    void tabMarken();
    QPlainTextEdit* notiz_ = nullptr;
    QComboBox* gruppen_ = nullptr;
};

} // namespace wk::orte

Q_DECLARE_METATYPE(wk::orte::GruppeLoeschen)
