#pragma once
// Reading the pages of the Teufelsturm web site from their visible text: a
// route page (route, grade, summit, area, the users' comments with their
// ratings), the overview's route count and the route numbers of a search list.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace wk::import::tt {

struct TTKommentar {
    QDateTime zeit;     // to the minute
    QString autor;
    QString wertung;    // "", "+", "++", "+++", "-", "--", "---"
    QString text;
};

struct TTWegSeite {
    enum class Art {
        KeinWeg,          // no route under this number
        Gelesen,
        Unvollstaendig,   // a route page without its summit line or its end
    };
    Art art = Art::KeinWeg;
    QString weg, grad, gipfel, gebiet;
    QStringList block;             // the lines of the comment block
    QList<TTKommentar> kommentare;
    QString fehler;                // Unvollstaendig: what is missing
};

inline const QString TextNeuerKommentar = QStringLiteral("Neuen Kommentar zu diesem Weg schreiben");

// The lines of a route page (see htmlZeilen), read by their structure: the
// title line "Gipfel - Weg", the site's title, the route name with the grade
// in brackets on its line or on its own below it ("[** II ]"), the line
// "Gipfel, Gebiet", the table head "Benutzer Kommentar Bewertung", the
// comments, and the line with the link for a new comment. A page without the
// route name or the summit line is Unvollstaendig, saying what is missing.
TTWegSeite wegSeiteLesen(const QStringList& zeilen);

// The comments of a block: a line that begins with "dd.mm.yyyy hh:nn" starts
// one, the line before it names the author ("Wohnort: ..." lines left out),
// the text runs up to the rating marker that ends a line ("++ (sehr gut)").
// Without a marker the text runs up to the next author, rated "".
QList<TTKommentar> kommentareLesen(QStringList block);

// Summit and area of the summit line: one comma divides them; with two, the
// last one does (summit names may hold a comma); otherwise both are the line.
void gipfelUndGebiet(const QString& zeile, QString& gipfel, QString& gebiet);

// "+++" 3, "++" 2, "+" 1, "" 0, "-" -1, "--" and "---" -2, else 0.
int wertungZahl(const QString& symbol);

// "Momentan sind <n> Wege mit ..." of the overview page; 0 when missing.
int wegAnzahlAusUebersicht(const QStringList& zeilen);

// "Weg 1 bis 10 von <n>" of the route list; 0 when missing.
int wegAnzahlAusSuche(const QStringList& zeilen);

// Route numbers linked from a search list ("...?wegnr=<n>..."), each once, at most hoechstens.
QList<int> wegnummernAusSuche(const QString& html, int hoechstens);

// Typographic punctuation of web pages in the form Latin-1 can hold
// ("„Riss“ – gut…" → "\"Riss\" - gut..."); other characters stay.
QString typografieErsetzen(QString text);

} // namespace wk::import::tt
