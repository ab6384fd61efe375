#pragma once
// The information pages of the tree's records: the template of a node type,
// the text of every placeholder read from the database for the current user,
// and the finished page. Widget-free; the page frame and the list window
// show what this produces.
#include "views/Seitenbezug.h"
#include "views/Vorlage.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>

namespace wk::views {

// Template names.
namespace vorlage {
inline const QString Gebiet = QStringLiteral("gebiet.htm");
inline const QString Gruppe = QStringLiteral("gruppe.htm");
inline const QString Gipfel = QStringLiteral("gipfel.htm");
inline const QString Weg = QStringLiteral("weg.htm");
inline const QString Kommentare = QStringLiteral("kommentare.htm");
inline const QString Begehung = QStringLiteral("begehung.htm");
inline const QString Fehlt = QStringLiteral("404.htm");
inline const QString Markierung = QStringLiteral("TAG_allgemein.htm");
inline const QString Monat = QStringLiteral("monat.htm");
inline const QString Tag = QStringLiteral("tag.htm");
inline const QString Nix = QStringLiteral("nix.htm");
inline const QString KommentarBlock = QStringLiteral("patern_kommentare.htm");
} // namespace vorlage

struct Seite {
    QString vorlage;                 // file name in the html folder
    QHash<QString, QString> werte;   // placeholder name -> HTML
    Seitenbezug bezug;               // what the page shows
    bool gefunden = true;            // false: the record is gone; the page says so
};

// Pieces of HTML shared by pages and lists. Every text argument is plain
// text and is escaped here.
QString satzLink(int id, int knotentyp, const QString& text);   // <a href="id@typ">text</a>
QString tagLink(const QDate& datum);                             // <a href="dd.mm.yyyy@104">dd.mm.yyyy</a>
QString tagLink(const QDate& datum, const QString& text);
// "Samstag, 14. September 2019" / without the year.
QString datumLangText(const QDate& d, bool mitJahr = true);
// The date of an ascent as a link to its day; an uncertain date as text
// ("1998", "März 1998"), since no day node stands for it.
QString begehungDatumHtml(const QVariant& datum, const QString& du, const QString& duText);

class Seitenerzeuger {
public:
    // ordner: the html folder of the program (templates, pictures).
    explicit Seitenerzeuger(const QString& htmlOrdner);
    QString htmlOrdner() const { return ordner_; }

    static QString vorlageFuer(int knotentyp);

    // The data of the page of a tree node (type, record id, node date) for
    // the current user. Throws wk::db::DbFehler, and VorlageFehler when the
    // comment block template is missing.
    Seite lesen(int knotentyp, int id, const QDate& datum);
    // The page from its template; throws VorlageFehler.
    QString erzeugen(const Seite& seite) const;
    QString erzeugen(int knotentyp, int id, const QDate& datum) { return erzeugen(lesen(knotentyp, id, datum)); }

private:
    // A node type with a page: its template and the reader of its data (none: no data).
    struct Seitenart {
        int knotentyp;
        const QString& vorlage;
        void (Seitenerzeuger::*lesen)(Seite& s, int id, const QDate& datum);
    };
    static const Seitenart* seitenart(int knotentyp);

    void gebiet(Seite& s, int id, const QDate&);
    void gruppe(Seite& s, int id, const QDate&);
    void gipfel(Seite& s, int id, const QDate&);
    void weg(Seite& s, int id, const QDate&);
    void markierung(Seite& s, int id, const QDate&);
    void monat(Seite& s, int, const QDate& datum);
    void tag(Seite& s, int, const QDate& datum);
    QString gipfelTabelle(Seite& s, const QString& bedingung, int id, bool mitGruppe);
    QString kommentare(Seite& s, int wegId);
    QString vorlageText(const QString& datei) const;

    QString ordner_;
};

} // namespace wk::views
