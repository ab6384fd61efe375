#pragma once
// What every record form is made of.
//
// Bindung ties input widgets to the columns of one editing dataset: a user's
// change goes into the dataset's edit buffer at once (so a click elsewhere
// that posts the dataset keeps it), anzeigen() shows the current row again.
// Text inputs take their maximum length from the column and mark characters
// the database cannot hold as soon as they are typed; the text stays for
// correction and the post refuses it with a message naming the characters.
//
// FormBasis is the base of the record forms: the dataset, its binding, the
// navigator ("Speichern", "Verwerfen"), required-field colours, the read-only
// state, and one way to save that never lets an exception out.
#include "db/Datensatz.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wk {
class GradBox;
class SprungBox;
} // namespace wk

namespace wk::formular {

class Bindung : public QObject {
    Q_OBJECT
public:
    explicit Bindung(db::Datensatz& ds, QObject* eltern = nullptr);

    QLineEdit* text(QLineEdit* e, const QString& spalte);
    // Whole numbers in [min, max]; empty is NULL.
    QLineEdit* zahl(QLineEdit* e, const QString& spalte, int min = -99999, int max = 99999);
    QPlainTextEdit* memo(QPlainTextEdit* e, const QString& spalte);
    // A date typed as dd.mm.yyyy; empty is NULL. A text that is no date stays
    // in the input, marked, and the save refuses it.
    QLineEdit* datum(QLineEdit* e, const QString& spalte);
    QCheckBox* flag(QCheckBox* c, const QString& spalte);        // "T"/"F"
    // Item data is the stored value; an entry with null data stands for NULL.
    QComboBox* liste(QComboBox* c, const QString& spalte);
    GradBox* grad(GradBox* b, const QString& spalte);
    SprungBox* sprung(SprungBox* b, const QString& spalte);

    // Fills a list: first an empty entry (NULL), then one per row.
    static void fuellen(QComboBox* c, const QVector<QVariantMap>& zeilen, const QString& schluessel,
                        const std::function<QString(const QVariantMap&)>& text);

    // The current row into every widget (no change signals). Widgets are
    // enabled only while there is a row to edit and the form is not read-only.
    void anzeigen();
    void leeren();
    void setzeNurLesen(bool an);
    bool nurLesen() const { return nurLesen_; }

    db::Datensatz& datensatz() { return ds_; }
    QWidget* feld(const QString& spalte) const { return felder_.value(spalte.toUpper()); }
    // The first value the database would refuse (characters, length), with
    // its widget; empty when all is well.
    QString pruefen(QWidget** feld = nullptr) const;

Q_SIGNALS:
    // A bound value was changed by the user.
    void geaendert(const QString& spalte);
    // Characters beyond what the database holds were typed (empty: fixed).
    void textProblem(QWidget* feld, const QString& meldung);

private:
    struct Eintrag {
        QString spalte;
        QPointer<QWidget> widget;
        std::function<void()> zeigen;
        std::function<void()> leeren;
        std::function<QString()> text;   // text inputs only
        std::function<QString()> fehler; // why the input cannot be stored (empty: it can)
    };
    void schreiben(const QString& spalte, const QVariant& wert);
    void textPruefen(QWidget* w, const QString& text);
    Eintrag& neu(QWidget* w, const QString& spalte);
    bool bearbeitbar() const;

    db::Datensatz& ds_;
    std::vector<Eintrag> eintraege_;
    QHash<QString, QWidget*> felder_;
    bool laedt_ = false;
    bool nurLesen_ = false;
    bool laengenGesetzt_ = false;
};

class FormBasis : public QWidget {
    Q_OBJECT
public:
    FormBasis(db::Datensatz& ds, QWidget* eltern = nullptr);

    db::Datensatz& datensatz() { return ds_; }
    Bindung& bindung() { return *bindung_; }
    int id() const { return int(ds_.zahl(QStringLiteral("ID"))); }

    // Posts and commits. False: the reason was shown, the edits stay.
    bool speichern();
    void verwerfen();
    // Saves what is being edited before another record is shown; false
    // when the edits could not be kept (then the caller stays).
    bool ausstehendeSpeichern();
    // True while such a save runs: the user is on his way elsewhere.
    bool wirdVerlassen() const { return verlassen_; }
    bool geaendert() const { return ds_.bearbeitet(); }
    void setzeNurLesen(bool an);

    QPushButton* knopfSpeichern() const { return speichern_; }
    QPushButton* knopfVerwerfen() const { return verwerfen_; }

    // A required input: coloured while empty (the form's colour or the
    // configured one for required fields).
    void pflichtfeld(QLineEdit* e, const QColor& farbe = {});
    void pflichtfarbenSetzen();

Q_SIGNALS:
    void gespeichert(int id);
    void verworfen(int id);
    void statusText(int panel, const QString& text);

protected:
    // Return presses the focused button, otherwise standardKnopf(); Escape
    // presses abbruchKnopf() (a new record's "Verwerfen" or "Abbrechen").
    void keyPressEvent(QKeyEvent* e) override;
    virtual QAbstractButton* standardKnopf() const;
    virtual QAbstractButton* abbruchKnopf() const;
    // The record's own checks before a post; false stops it (message shown).
    virtual bool vorSpeichern() { return true; }
    virtual void nachSpeichern() {}
    // After the row was shown again (after showing, saving, discarding).
    virtual void nachAnzeigen() {}
    // Shows the current row in every bound widget, then nachAnzeigen().
    void felderAnzeigen();
    // The status bar text of the shown record. A form whose text counts what
    // other records hold (ascents of a summit) sends it again after every
    // notice statusBetroffen accepts while it is shown: a save, an undo, an import.
    virtual void statusMelden() {}
    virtual bool statusBetroffen(const db::Aenderung&) const { return false; }
    // A row holding the two navigator buttons, for the form's layout.
    QWidget* navigator() const { return navigator_; }

private:
    void navigatorAnpassen();
    // The shown record changed elsewhere (a service, an import): show it as it is now.
    void fremdeAenderung(const db::Aenderung& a);
    db::Datensatz& ds_;
    Bindung* bindung_;
    QWidget* navigator_;
    QPushButton* speichern_;
    QPushButton* verwerfen_;
    struct Pflicht {
        QPointer<QLineEdit> e;
        QColor farbe;
    };
    QVector<Pflicht> pflicht_;
    bool speichert_ = false;
    bool verlassen_ = false;
};

// Marks an input whose text holds characters the database cannot store (and
// shows why near it); unmarks it once they are gone. True when all is well.
bool zeichenPruefen(QWidget* feld, const QString& text);

// The colour of required inputs (FarbePflichtfeld@Farben@Ansicht).
QColor farbePflichtfeld();
// A stored colour number (blue-green-red) as a colour.
QColor bgrFarbe(qint64 bgr);

} // namespace wk::formular
