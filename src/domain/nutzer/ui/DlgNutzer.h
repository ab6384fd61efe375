#pragma once
// User management ("Nutzerverwaltung"): log in as a user, add persons as
// users, remove users. Choosing a user here is the login.
#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace wk::nutzer {

// The new-person dialog, handed in by whoever owns the person forms. It
// answers the new person key, 0 when creating failed, the negated key of an
// existing person with the same data, or nothing when the user cancelled.
// It clears its fields afterwards.
using NeuePersonDialog = std::function<std::optional<int>(QWidget* eltern)>;
void setzeNeuePersonDialog(NeuePersonDialog d);   // empty: the plain built-in one
std::optional<int> neuePersonErfragen(QWidget* eltern);

class TDLGNutzer : public QDialog {
    Q_OBJECT
public:
    static inline const QString TextHinweisAnmelden = QStringLiteral(
        "Es ist noch kein Nutzer angemeldet. Markiere den Namen hier und klicke \"Anmelden\".");
    static inline const QString TextHilfeAuswahl = QStringLiteral(
        "Bitte sieh erstmal nach, ob du dich im Auswahlfeld findest; wenn nicht, lege eine neue \"Person\" an und "
        "wähle dann diese aus. Klicke dann auf Zufügen.");
    static inline const QString TextHilfeListe = QStringLiteral(
        "Dann taucht der Namen hier auf; markiere ihn und klicke \"Anmelden\".");
    static inline const QString TextAktuellerLoeschen = QStringLiteral("Der derzeit angemeldete Nutzer kann nicht gelöscht werden.");
    static inline const QString TextAnlegenGescheitert = QStringLiteral("Das Anlegen der Person ist gescheitert!");
    static inline const QString TextPersonDoppelt = QStringLiteral(
        "Eine Person mit diesen Daten gibt es bereits.\rWenn tatsächlich zwei Personen den gleichen Namen haben, ergänze "
        "\rbitte den Spitznamen soweit, dass sich die Namen unterscheiden lassen.\rHandelt es sich tatsächlich um eine  "
        "a n d e r e  Person mit\rg l e i c h e m  Namen?");
    static inline const QString TextOhneNutzerSchliessen = QStringLiteral(
        "Es gibt derzeit keinen angemeldeten Nutzer! Viele Funktionen des Programms benötigen die Anmeldung eines "
        "Nutzers.\rJetzt einen Nutzer anlegen und/oder anmelden? (Empfohlen)");

    explicit TDLGNutzer(QWidget* parent = nullptr);

    // Re-reads both lists, the current user and the guidance texts.
    void aktualisieren();

    // The actions of the buttons.
    void zufuegen();
    void loeschen();
    void anmelden();
    void neuePerson();
    void schliessen();

    void reject() override;   // Escape and the window's close go through schliessen()

protected:
    void showEvent(QShowEvent* e) override;

private:
    void listenFuellen();
    void hinweiseSetzen();
    void aktuellenNutzerZeigen();
    int gewaehltePerson() const;   // person key of the selected user, 0 when none
    bool personAuswaehlen(int personId);

    QListWidget* listeNutzer_ = nullptr;
    QPushButton* knopfAnmelden_ = nullptr;
    QPushButton* knopfLoeschen_ = nullptr;
    QLabel* hinweisAnmelden_ = nullptr;
    QLabel* hilfeListe_ = nullptr;
    QComboBox* auswahlPerson_ = nullptr;
    QPushButton* knopfPerson_ = nullptr;
    QPushButton* knopfZufuegen_ = nullptr;
    QLabel* hilfeAuswahl_ = nullptr;
    QLabel* nameAktuell_ = nullptr;
    QLabel* bild_ = nullptr;
    QPushButton* knopfSchliessen_ = nullptr;
};

} // namespace wk::nutzer
