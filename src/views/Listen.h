#pragma once
// The lists of the pop-up page window: latest comments, counted ascents,
// comment authors, bookmarks, the spelling dictionaries and the data-update
// log. Each is one table in a template of the html folder.
#include <QString>

namespace wk::views {

// Modes of the list window; they decide what its links do.
namespace modus {
inline const QString Liste = QStringLiteral("LISTE");
inline const QString Autoren = QStringLiteral("AUTOREN");
inline const QString Lesezeichen = QStringLiteral("LESEZEICHEN");
inline const QString SpellWege = QStringLiteral("SPELLWEGE");
inline const QString SpellGipfel = QStringLiteral("SPELLGIPFEL");
inline const QString Dokument = QStringLiteral("--");
inline const QString Datenupdate = QStringLiteral("DATENUPDATE");
} // namespace modus

struct Liste {
    QString titel;         // caption of the window
    QString modus;         // empty: the window keeps its mode
    QString vorlage;       // template file in the html folder
    QString platzhalter;   // the placeholder the table replaces
    QString inhalt;        // "<table class="xxs" border="0" >" rows "</table>"
    int zeilen = 0;        // rows of data
};

enum class LesezeichenOrdnung { Zeitstempel, Titel };

class Listenerzeuger {
public:
    explicit Listenerzeuger(const QString& htmlOrdner) : ordner_(htmlOrdner) {}

    // The latest route comments; anzahl < 1: the setting "Anzahl@LetzteKommentare@Ansicht".
    Liste letzteKommentare(int anzahl = 0);
    Liste letzteWege();
    // Shows the progress window while it reads; cancel ends the list early.
    Liste gezaehlteBegehungen();
    Liste autoren();
    Liste lesezeichen(LesezeichenOrdnung ordnung = LesezeichenOrdnung::Zeitstempel);
    // bearbeiten / ausfuehren: offer the "EDIT@" and "DO@" links (only
    // when somebody handles them).
    Liste woerterbuch(bool wege, bool bearbeiten = false, bool ausfuehren = false);
    Liste datenupdates();

    // The page of a list; throws VorlageFehler.
    QString erzeugen(const Liste& liste) const;

private:
    QString ordner_;
};

// "Anzahl@LetzteKommentare@Ansicht"; written as 25 when empty.
int letzteKommentareAnzahl();

} // namespace wk::views
