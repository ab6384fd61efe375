#pragma once
// The numbered help texts of "WKOInfoTexte.XML": the information pane below
// the tree shows them (the statistics explain each topic there), the tips
// window shows some the first time a view or window is opened, until the user
// turns the tip off. The per-user marks ("N" + user key = "NEIN") are written
// back into the file at once, written aside and renamed; a file that cannot
// be read is reported and never overwritten.
#include <QDomDocument>
#include <QString>
#include <functional>

class QTextDocument;

namespace wk::app {

class TFormMain;

inline constexpr char InfoTexteDatei[] = "WKOInfoTexte.XML";
inline const QString TextInfoNichtGefunden = QStringLiteral("Die Datei WKOInfoTexte.XML konnte nicht gefunden werden!");
inline const QString TextInfoNichtGelesen = QStringLiteral("Die Datei WKOInfoTexte.XML konnte nicht gelesen werden!");

// Fills the text box with every entry whose id is nummer, in file order:
// headings, lines, an empty line, remarks; then "fett" passages and headings
// bold, remarks grey, "achtung" passages red and bold (each at the first place
// its text occurs in the box). An unknown number leaves the box empty.
void infoTextFuellen(QTextDocument& box, const QDomDocument& texte, int nummer);
// Whether the file holds an entry with that number.
bool infoTextVorhanden(const QDomDocument& texte, int nummer);

// pcdInfoTextZeigen: the main window's information pane shows entry nummer
// (0 or an entry without text: the pane is hidden).
void pcdInfoTextZeigen(TFormMain& f, int nummer);

// The tips' copy of the file.
class InfoTexte {
public:
    enum class Laden { Ok, Fehlt, Kaputt };
    Laden laden(const QString& pfad);
    bool geladen() const { return geladen_; }
    QString pfad() const { return pfad_; }
    const QDomDocument& dokument() const { return doc_; }

    // The tip is shown to the user unless its flag "N" + user key says "NEIN".
    bool tippAn(int nummer, int nutzerId) const;
    // Turns the tip off for the user and writes the file. Reads the file
    // afresh first, so a newer file is not overwritten by an old copy; false
    // (with fehler set) when it cannot be read or written - then nothing is written.
    bool tippAbschalten(int nummer, int nutzerId, QString* fehler = nullptr);
    // Every tip on again for the user ("NEIN" becomes "JA").
    bool alleTippsAn(int nutzerId, QString* fehler = nullptr);

    // The file's bytes for a document: its declared encoding kept
    // (ISO-8859-1: characters beyond it as character references).
    static QByteArray alsBytes(const QDomDocument& doc, const QByteArray& altesKopfstueck);

private:
    bool aendern(const std::function<bool(QDomDocument&)>& schritt, QString* fehler);

    QDomDocument doc_;
    QString pfad_;
    bool geladen_ = false;
};

} // namespace wk::app
