#pragma once
// Ascents and their rope teams without widgets: date encoding, creating and
// cancelling ascents, adding and removing participants, the checks of "OK"
// and what follows a save.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace wk::begehungen {

// An ascent's date as stored: DATUM, DU, DU_TEXT.
struct Datierung {
    QVariant datum;      // QDate or null
    bool unsicher = false;
    QVariant duText;     // text or null (null: leave as it is)
};

// Only the year known: 31 December; month and year: the 1st of the month.
// Without a year the old date stays (nullopt).
std::optional<QDate> unsicheresDatum(int jahr, int monat);
// The form's date text of DATUM/DU/DU_TEXT.
QString datumText(const QVariant& datum, bool unsicher, const QString& duText);
// The caption of the date dialog.
QString datumTitel(const QVariant& datum, bool unsicher);
QString monatsname(int monat);   // 1..12, German
// "n. Begehung", empty for none or below 1.
QString zaehlungText(const QVariant& gez);

// Creates the ascent row of a route (new key, GUID, remembered date) and
// commits; 0 on failure.
int fctNeueBegehung(int wegId);
// Removes an unsaved ascent with its rope team, as one unit of work
// (throws DbFehler; then nothing is removed).
void pcdNeueBegehungVerwerfen(int begehungId);
// Deletes an ascent with all participants (after the question) as one unit
// of work; false when the user said no. Throws DbFehler: then both rows stay
// and no notice goes out.
bool fctBegehungLoeschen(int begehungId);

// Adds a participant through SetSeilschaft (the protocol line follows its post).
// Returns the rope-team row's key, 0 on failure.
int fctTeilnehmerZufuegen(int begehungId, int personId, int art, const QVariant& stil,
                          bool versuch = false, const QString& notiz = {});
// Quick add with the default kind and style; 0 when the person is in already.
int fctSchnellZufuegen(int begehungId, int personId);
bool fctTeilnehmerLoeschen(int seilschaftId);   // asks first
bool fctIstTeilnehmer(int begehungId, int personId);
// Swaps a member with the neighbouring one; leaders always stay above the
// others, so such a move is refused (false).
bool fctTeilnehmerVerschieben(int seilschaftId, bool hoch);
// A member dragged onto another member takes that member's place; the ones
// between shift by one. The same leader rule; false when refused.
bool fctTeilnehmerZiehen(int seilschaftId, int zielId);
// The ascent with the current user's number n, or his n-th lead; 0: none.
int fctBegehungMitNummer(int n);
int fctVorstiegMitNummer(int n);
// The menu searches: asks for the number, reports a miss; 0 when nothing
// is to be shown.
int fctNummerSuchen(bool vorstieg);
// "Begehung: n" (and " | Vorstieg: m" for a lead) of the current user's row.
QString fctStatusText(int begehungId);
// A new ascent style (or the existing one of that abbreviation); bewertung
// 1 af, 2 o.U., 3 RP. 0 when nothing was stored.
int fctNeuerStil(const QString& stil, const QString& text, int bewertung);
int fctAnzahlTeilnehmer(int begehungId);

// One line of the rope-team list, in position order.
struct Teilnehmer {
    int id = 0;              // SEILSCHAFT.ID
    int personId = 0;
    QString name;            // nickname, else first name and name
    QString art;
    QString stil;
    QString notiz;
    bool vorstieg = false;
};
QList<Teilnehmer> fctSeilschaft(int begehungId);   // throws DbFehler
// Date of the person's latest ascent, and of the ascent entered last.
QDate fctLetztesDatum(int personId);
QDate fctDatumLetzteEintragung(int personId);
// The name a favourite button shows.
QString fctPersonNamen(int personId);
// Saxon grade of the route climbed in the ascent.
int fctWegGrad(int begehungId);

// The checks before "OK" posts: false stops the save (message shown).
bool fctSpeichernErlaubt(int begehungId, const QVariant& gez);

// "Glückwunsch!..." for the n-th summit.
QString glueckwunschText(int n);
// The summit number to congratulate on for the current user's row of the
// ascent, 0 when there is nothing to say.
int fctNeuerGipfel(int begehungId);

// What follows a saved ascent: offer to remove the lead/follow tags, then the
// congratulation. The two callbacks show the message window; frage returns
// 0 Behalten, 1 Löschen, 2 Immer Löschen. abschalten is the key that
// switches the message off for good ("JA").
struct NachSpeichernAnzeige {
    std::function<int(const QString& text, const QString& abschalten)> frage;
    std::function<void(const QString& titel, const QString& text, int sekunden, const QString& abschalten)> glueckwunsch;
};
void pcdNachSpeichern(int begehungId, const NachSpeichernAnzeige& anzeige);

} // namespace wk::begehungen
