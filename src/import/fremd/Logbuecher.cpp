/*
 * Turns a logbook file from one of four climbing sites into FremdeZeile records. logbuchLesen
 * reads either a workbook, through libzip and QXmlStreamReader, or comma-separated text, giving
 * rows together with their file line numbers. logbuchAusZeilen takes the first row as titles,
 * picks the site whose required title keys are all present, and hands each later row to that
 * site's mapping function. The mapping functions share gradSetzen, orteSetzen, wieSetzen and
 * datumSetzen, which fill the program's columns and add log hints for texts they could not place.
 */
#include "import/fremd/Logbuecher.h"

#include "import/fremd/Begehungsweise.h"
#include "import/fremd/Einstufungen.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <zip.h>

namespace wk::import::fremd {

namespace {

// Title keys: lower case, letters and digits only ("Avg Stars" -> "avgstars").
QString titelKey(const QString& t)
{
    // isLetterOrNumber is Unicode-aware, so accented letters stay in the key while spaces,
    // brackets and punctuation go: "Partner(empty)" -> "partnerempty".
    QString k;
    for (const QChar c : t.toLower())
        if (c.isLetterOrNumber()) k += c;
    return k;
}

struct Kennung {
    Logbuchformat format;
    // Slots not listed in an entry are zero-initialised, and the detection loop reads the first
    // null as the end of the list.
    const char* pflicht[10];   // title keys the title row must hold (up to the first null)
};
// Order matters: the first entry whose keys are all in the title row wins, so a title row holding
// the keys of two sites is read as the earlier one.
const Kennung Kennungen[] = {
    {Logbuchformat::TheCrag, {"routename", "ascentid", "ascenttype", "routegrade", "cragpath", "ascentdate"}},
    {Logbuchformat::AchtANu, {"routebouldername", "difficulty", "sectorname", "cragname", "country", "type", "routeorboulder", "tries", "date"}},
    {Logbuchformat::MountainProject, {"date", "route", "rating", "notes", "location", "style", "leadstyle", "routetype"}},
    {Logbuchformat::UKClimbing, {"name", "grade", "style", "notes", "date", "crag", "county", "region", "country", "type"}},
};

class Spalten {
public:
    explicit Spalten(const QStringList& titel)
    {
        for (int i = 0; i < titel.size(); ++i) {
            QString k = titelKey(titel[i]);
            // Any title beginning with "partner" is filed as "partner". When two titles give the
            // same key, the leftmost column wins.
            if (k.startsWith(QLatin1String("partner"))) k = QStringLiteral("partner");   // "Partner(empty)"
            if (!index_.contains(k)) index_.insert(k, i);
        }
    }
    bool hat(const char* k) const { return index_.contains(QString::fromLatin1(k)); }
    QString operator()(const QStringList& f, const char* k) const
    {
        const int i = index_.value(QString::fromLatin1(k), -1);
        // A column missing from the titles, or lying beyond the end of a short row, reads as an
        // empty string rather than an error.
        return i >= 0 && i < f.size() ? f[i].trimmed() : QString();
    }

private:
    QHash<QString, int> index_;
};

// "World > Europe > Germany > Saxony > Schrammsteine": the parts, in order.
QStringList pfadTeile(const QString& pfad)
{
    // Parts may be separated by ">" or by a single or double angle quotation mark, with any spaces
    // around it; empty parts are dropped.
    static const QRegularExpression trenner(QStringLiteral("\\s*(?:>|\u203A|\u00BB)\\s*"));
    QStringList l;
    for (const QString& t : pfad.split(trenner))
        if (!t.trimmed().isEmpty()) l << t.trimmed();
    return l;
}

// Region: the first place below the country; area: the place the summit
// lies in. With a single place it is both.
void orteSetzen(FremdeZeile& z, const QString& land, QStringList unter, const QString& gipfel)
{
    // The summit may repeat as the last place of the path (compared case-insensitively) and is
    // then dropped, so it is not also the area. Example: ["Saxony", "Schrammsteine"] with summit
    // "Falkenstein" gives region Saxony and area Schrammsteine. ["Siurana"] gives Siurana for
    // both.
    if (!unter.isEmpty() && unter.last().compare(gipfel, Qt::CaseInsensitive) == 0) unter.removeLast();
    z.w[Land] = landKuerzel(land);
    z.w[Gipfel] = gipfel;
    if (unter.isEmpty()) {
        z.w[Region] = gipfel;
        z.w[Gebiet] = gipfel;
    } else {
        z.w[Region] = unter.first();
        z.w[Gebiet] = unter.last();
    }
}

void gradSetzen(FremdeZeile& z, const QString& grad, bool boulder)
{
    // An empty grade leaves all grade columns empty.
    if (grad.isEmpty()) return;
    const Skala s = skalaErkennen(grad, boulder);
    z.w[Grad] = grad;
    // A Saxon grade is read into the grade fields; any other is kept as written.
    if (s != Skala::Saechsisch) z.w[Grdo] = grad;
    z.w[wk::import::Spalte::Skala] = skalaName(s);
    // An unrecognised grade gets the scale text "unbekannt" in place of skalaName's empty text,
    // plus a hint for the log.
    if (s == Skala::Unbekannt) {
        // Kept as written; the import takes it as the original grade.
        z.w[wk::import::Spalte::Skala] = QStringLiteral("unbekannt");
        z.hinweise << QStringLiteral("Einstufung \u201E%1\u201C keiner Skala zugeordnet, nur als Text übernommen").arg(grad);
    }
    // The line counts as a boulder when the site says so or when the grade itself is on a boulder
    // scale.
    if (boulder || istBoulderSkala(s)) z.w[GTyp] = QStringLiteral("Boulder");
}

void wieSetzen(FremdeZeile& z, const QStringList& woerter, const QString& versuche = {})
{
    const Begehungsweise b = begehungsweiseLesen(woerter, versuche);
    z.w[Art] = artText(b.art, b.versuch);
    // An attempt with no kind is recorded as a lead attempt.
    if (b.art.isEmpty() && b.versuch) z.w[Art] = artText(QStringLiteral("Vorstieg"), true);
    z.w[Stil] = b.stil;
    if (!b.unbekannt.isEmpty())
        z.hinweise << QStringLiteral("Begehungsweise \u201E%1\u201C nicht zugeordnet").arg(b.unbekannt.join(QLatin1Char(' ')));
}

void datumSetzen(FremdeZeile& z, const QString& text)
{
    z.w[Datum] = datumLesen(text);
    // A date that datumLesen cannot read is kept as the raw text rather than lost.
    if (!text.isEmpty() && z.w[Datum].isEmpty()) z.w[Datum] = text;
}

FremdeZeile theCrag(const Spalten& s, const QStringList& f)
{
    FremdeZeile z;
    z.w[Weg] = s(f, "routename");
    z.fremdId = s(f, "ascentid");
    // The line is a boulder when either the ascent's or the route's gear style contains "boulder".
    const QString stilText = s(f, "ascentgearstyle") + QLatin1Char(' ') + s(f, "routegearstyle");
    const bool boulder = stilText.contains(QLatin1String("boulder"), Qt::CaseInsensitive);
    gradSetzen(z, s(f, "routegrade").isEmpty() ? s(f, "ascentgrade") : s(f, "routegrade"), boulder);
    const QString land = s(f, "country");
    QStringList teile = pfadTeile(s(f, "cragpath"));
    // The path is cut after the country name: "World > Europe > Germany > Saxony > Schrammsteine"
    // with country Germany leaves [Saxony, Schrammsteine]. If the country is not in the path, only
    // a leading "World" is removed.
    const qsizetype l = teile.indexOf(land);
    if (l >= 0) teile = teile.mid(l + 1);
    else if (!teile.isEmpty() && teile.first().compare(QLatin1String("World"), Qt::CaseInsensitive) == 0) teile.removeFirst();
    // Without a crag name, the last path part becomes the summit, and orteSetzen then drops it
    // from the places.
    const QString crag = s(f, "cragname").isEmpty() && !teile.isEmpty() ? teile.last() : s(f, "cragname");
    orteSetzen(z, land, teile, crag);
    datumSetzen(z, s(f, "ascentdate").isEmpty() ? s(f, "logdate") : s(f, "ascentdate"));
    wieSetzen(z, {s(f, "ascenttype")});
    z.w[Teilnehmer] = s(f, "with");
    z.w[Notiz] = s(f, "comment");
    return z;
}

FremdeZeile achtANu(const Spalten& s, const QStringList& f)
{
    FremdeZeile z;
    z.w[Weg] = s(f, "routebouldername");
    const bool boulder = s(f, "routeorboulder").contains(QLatin1String("boulder"), Qt::CaseInsensitive);
    gradSetzen(z, s(f, "difficulty"), boulder);
    const QString crag = s(f, "cragname");
    const QString sektor = s(f, "sectorname");
    // The crag becomes the region, and the sector, when given, the summit. Without a sector the
    // crag is summit, region and area. Without a crag the sector is all three.
    orteSetzen(z, s(f, "country"), crag.isEmpty() ? QStringList() : QStringList{crag}, sektor.isEmpty() ? crag : sektor);
    datumSetzen(z, s(f, "date"));
    // Only the type word and the tries count describe the ascent for this site.
    wieSetzen(z, {s(f, "type")}, s(f, "tries"));
    z.w[Notiz] = s(f, "comment");
    return z;
}

FremdeZeile mountainProject(const Spalten& s, const QStringList& f)
{
    FremdeZeile z;
    z.w[Weg] = s(f, "route");
    const bool boulder = s(f, "routetype").contains(QLatin1String("boulder"), Qt::CaseInsensitive);
    gradSetzen(z, s(f, "rating"), boulder);
    QStringList teile = pfadTeile(s(f, "location"));
    QString land = QStringLiteral("USA");
    // A location starting with "International" carries the country as its third part.
    // "International > Europe > Spain > Catalonia > Siurana" gives country Spain and places
    // [Catalonia, Siurana]. Any other location is taken as USA, with its first part as the region.
    if (teile.size() >= 3 && teile.first().compare(QLatin1String("International"), Qt::CaseInsensitive) == 0) {
        land = teile[2];
        teile = teile.mid(3);
    }
    // The last place is the summit; with no location at all, the route name is used as the summit.
    const QString gipfel = teile.isEmpty() ? z.w[Weg] : teile.takeLast();
    orteSetzen(z, land, teile, gipfel);
    datumSetzen(z, s(f, "date"));
    // Both style columns go in, the style column first.
    wieSetzen(z, {s(f, "style"), s(f, "leadstyle")});
    z.w[Notiz] = s(f, "notes");
    return z;
}

FremdeZeile ukClimbing(const Spalten& s, const QStringList& f)
{
    FremdeZeile z;
    z.w[Weg] = s(f, "name");
    const bool boulder = s(f, "type").contains(QLatin1String("boulder"), Qt::CaseInsensitive);
    gradSetzen(z, s(f, "grade"), boulder);
    QStringList unter;
    // Region, then county, each only when present and not already listed, so a county equal to its
    // region appears once; the crag is the summit.
    for (const char* k : {"region", "county"})
        if (!s(f, k).isEmpty() && !unter.contains(s(f, k))) unter << s(f, k);
    orteSetzen(z, s(f, "country"), unter, s(f, "crag"));
    datumSetzen(z, s(f, "date"));
    wieSetzen(z, {s(f, "style")});
    z.w[Teilnehmer] = s(f, "partner");
    z.w[Notiz] = s(f, "notes");
    return z;
}

QString erwartet()
{
    return QStringLiteral("Die Datei ist kein Logbuch, das der Import kennt. Erwartet wird ein Logbuch-Export "
                          "von theCrag (CSV), 8a.nu (CSV), Mountain Project (Ticks als CSV) oder UKClimbing "
                          "(CSV oder .xlsx), jeweils mit der Kopfzeile, die die Seite schreibt.");
}

// A real logbook's sheet unpacks to a few megabytes; a part that grows past
// this is a packed bomb, not a logbook. Counted while reading: the size in the
// archive's directory is the sender's word.
constexpr qsizetype GroessterTeil = 64 * 1024 * 1024;

// Returns the entry as UTF-8 text, or an empty text when the entry is missing or cannot be opened.
// zuGross is only ever set, never cleared, so one flag can span several calls.
QString ausZip(zip_t* z, const char* name, bool& zuGross)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name, 0, &st) != 0) return {};
    zip_file_t* d = zip_fopen(z, name, 0);
    if (!d) return {};
    QByteArray b;
    char puffer[65536];
    zip_int64_t n = 0;
    while ((n = zip_fread(d, puffer, sizeof puffer)) > 0) {
        // The check runs before each append, so no more than GroessterTeil bytes are ever held,
        // whatever the archive's directory states.
        if (b.size() + qsizetype(n) > GroessterTeil) {
            zuGross = true;
            zip_fclose(d);
            return {};
        }
        b.append(puffer, qsizetype(n));
    }
    zip_fclose(d);
    return QString::fromUtf8(b);
}

// "AB12" -> 27
int spalteAusZelle(const QString& r)
{
    // Spreadsheets have at most 16,384 columns (XFD); a longer reference is no column.
    int n = 0;
    for (const QChar c : r) {
        if (!c.isLetter()) break;
        // Base 26 with A=1: "AB" -> 1*26+2 = 28, returned as the zero-based 27. Reading stops at
        // the first non-letter, so the row digits are ignored; a reference with no leading letter
        // gives -1.
        n = n * 26 + (c.toUpper().unicode() - 'A' + 1);
        if (n > 16384 || n < 0) return -1;
    }
    return n - 1;
}

} // namespace

QString formatName(Logbuchformat f)
{
    switch (f) {
    case Logbuchformat::TheCrag: return QStringLiteral("theCrag");
    case Logbuchformat::AchtANu: return QStringLiteral("8a.nu");
    case Logbuchformat::MountainProject: return QStringLiteral("Mountain Project");
    case Logbuchformat::UKClimbing: return QStringLiteral("UKClimbing");
    case Logbuchformat::Unbekannt: break;
    }
    return {};
}

// The fixed QUELLE_ID that marks each site's rows in the staging table; an unknown format gives 0.
int quelleVon(Logbuchformat f)
{
    switch (f) {
    case Logbuchformat::TheCrag: return 21;
    case Logbuchformat::AchtANu: return 22;
    case Logbuchformat::MountainProject: return 23;
    case Logbuchformat::UKClimbing: return 24;
    case Logbuchformat::Unbekannt: break;
    }
    return 0;
}

QString landKuerzel(const QString& land)
{
    // Built once on the first call. Keys are lower case, so the input is simplified and
    // lower-cased before lookup.
    static const QHash<QString, QString> tabelle = [] {
        QHash<QString, QString> h;
        // English names and ISO codes of the sites, each with the program's code.
        static const char* const laender[][2] = {
            {"germany", "D"},
            {"de", "D"},
            {"deu", "D"},
            {"czech republic", "CZ"},
            {"czechia", "CZ"},
            {"cz", "CZ"},
            {"cze", "CZ"},
            {"austria", "A"},
            {"at", "A"},
            {"aut", "A"},
            {"switzerland", "CH"},
            {"ch", "CH"},
            {"che", "CH"},
            {"italy", "I"},
            {"it", "I"},
            {"ita", "I"},
            {"france", "F"},
            {"fr", "F"},
            {"fra", "F"},
            {"spain", "E"},
            {"es", "E"},
            {"esp", "E"},
            {"portugal", "P"},
            {"pt", "P"},
            {"prt", "P"},
            {"united kingdom", "GB"},
            {"uk", "GB"},
            {"great britain", "GB"},
            {"england", "GB"},
            {"scotland", "GB"},
            {"wales", "GB"},
            {"northern ireland", "GB"},
            {"gb", "GB"},
            {"gbr", "GB"},
            {"ireland", "IRL"},
            {"ie", "IRL"},
            {"irl", "IRL"},
            {"netherlands", "NL"},
            {"the netherlands", "NL"},
            {"nl", "NL"},
            {"nld", "NL"},
            {"belgium", "B"},
            {"be", "B"},
            {"bel", "B"},
            {"luxembourg", "L"},
            {"lu", "L"},
            {"lux", "L"},
            {"poland", "PL"},
            {"pl", "PL"},
            {"pol", "PL"},
            {"slovakia", "SK"},
            {"sk", "SK"},
            {"svk", "SK"},
            {"slovenia", "SLO"},
            {"si", "SLO"},
            {"svn", "SLO"},
            {"croatia", "HR"},
            {"hr", "HR"},
            {"hrv", "HR"},
            {"hungary", "H"},
            {"hu", "H"},
            {"hun", "H"},
            {"romania", "RO"},
            {"ro", "RO"},
            {"rou", "RO"},
            {"bulgaria", "BG"},
            {"bg", "BG"},
            {"bgr", "BG"},
            {"greece", "GR"},
            {"gr", "GR"},
            {"grc", "GR"},
            {"turkey", "TR"},
            {"türkiye", "TR"},
            {"turkiye", "TR"},
            {"tr", "TR"},
            {"tur", "TR"},
            {"norway", "N"},
            {"no", "N"},
            {"nor", "N"},
            {"sweden", "S"},
            {"se", "S"},
            {"swe", "S"},
            {"finland", "FIN"},
            {"fi", "FIN"},
            {"fin", "FIN"},
            {"denmark", "DK"},
            {"dk", "DK"},
            {"dnk", "DK"},
            {"united states", "USA"},
            {"united states of america", "USA"},
            {"usa", "USA"},
            {"us", "USA"},
            {"canada", "CDN"},
            {"ca", "CDN"},
            {"can", "CDN"},
            {"thailand", "T"},
            {"th", "T"},
            {"tha", "T"},
            {"morocco", "MA"},
            {"ma", "MA"},
            {"mar", "MA"},
            {"south africa", "ZA"},
            {"za", "ZA"},
            {"zaf", "ZA"},
            {"australia", "AUS"},
            {"au", "AUS"},
            {"aus", "AUS"},
            {"new zealand", "NZ"},
            {"nz", "NZ"},
            {"nzl", "NZ"},
            {"nepal", "NEP"},
            {"np", "NEP"},
            {"npl", "NEP"},
        };
        for (const auto& [name, nkz] : laender) h.insert(QString::fromUtf8(name), QString::fromLatin1(nkz));
        return h;
    }();
    const QString k = land.simplified().toLower();
    // A name not in the table comes back as written, with only its whitespace simplified: " czech
    // republic " -> "CZ", "Japan" -> "Japan".
    return tabelle.value(k, land.simplified());
}

QString datumLesen(const QString& text)
{
    const QString t = text.trimmed();
    // Only the start must be an ISO date, so anything after it, such as a time, is ignored. An
    // impossible day gives an empty result.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    static const QRegularExpression uk(QStringLiteral("^(\\?\\?|\\d{1,2})/(\\?\\?\\??|[A-Za-z]{3})/(\\d{2}|\\d{4})$"));
    if (const auto m = iso.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? datierungText(Datierung{d, false, {}}) : QString();
    }
    // A workbook's date cell: days since 30.12.1899.
    bool zahl = false;
    const int tage = t.toInt(&zahl);
    // Any whole number from 1 to 199999 is taken as a serial day count from 30.12.1899, so 1 is
    // the day after it.
    if (zahl && tage > 0 && tage < 200000) return datierungText(Datierung{QDate(1899, 12, 30).addDays(tage), false, {}});
    if (const auto m = uk.match(t); m.hasMatch()) {
        int j = m.captured(3).toInt();
        if (m.captured(3).size() == 2) {
            const int jetzt = QDate::currentDate().year();
            // A two-digit year up to the last two digits of the current year goes into the current
            // century, and a larger one into the previous century, so a year is never read as
            // later than the current one.
            j += j <= jetzt % 100 ? jetzt / 100 * 100 : (jetzt / 100 - 1) * 100;
        }
        static const QStringList monate{QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
                                        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
                                        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
        const int mo = int(monate.indexOf(m.captured(2).toLower())) + 1;
        if (mo == 0) return datierungText(Datierung{QDate(j, 12, 31), true, {}});   // month unknown: the year
        // An unknown day gives the first of the month, again with the flag set to true.
        if (m.captured(1).startsWith(u'?')) return datierungText(Datierung{QDate(j, mo, 1), true, {}});
        const QDate d(j, mo, m.captured(1).toInt());
        return d.isValid() ? datierungText(Datierung{d, false, {}}) : QString();
    }
    return {};
}

// Splits comma-separated text into records, honouring double-quoted fields, doubled quotes inside
// them and line breaks inside quotes. For each kept record, nummern receives the file line on
// which it starts. Line breaks inside quotes are counted too, so messages point at the real line.
QList<QStringList> kommaListe(const QString& text, QList<int>& nummern)
{
    QList<QStringList> saetze;
    QStringList felder;
    QString feld;
    bool inQuote = false, gequotet = false, etwas = false;
    int zeile = 1, anfang = 1;
    auto feldFertig = [&] {
        felder << (gequotet ? feld : feld.trimmed());
        feld.clear();
        gequotet = false;
    };
    auto satzFertig = [&] {
        feldFertig();
        if (etwas) {
            saetze << felder;
            nummern << anfang;
        }
        felder.clear();
        etwas = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuote) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    feld += u'"';
                    ++i;
                } else {
                    inQuote = false;
                }
            } else {
                if (c == u'\n') ++zeile;
                feld += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start, after blanks at most; elsewhere
        // it is ordinary text. Characters after the closing quote are appended to the field.
        if (c == u'"' && feld.trimmed().isEmpty()) {
            // A quoted field, even "", counts as content, so a record made only of empty quotes is
            // kept.
            inQuote = gequotet = etwas = true;
            feld.clear();
        } else if (c == u',') {
            feldFertig();
        } else if (c == u'\r') {
            continue;
        } else if (c == u'\n') {
            // Records without any non-blank character, such as blank lines or ",,,", are not kept.
            satzFertig();
            anfang = ++zeile;
        } else {
            feld += c;
            if (!c.isSpace()) etwas = true;
        }
    }
    // Closes the last record when the text does not end with a line break. After a trailing break
    // this record is empty and is not kept.
    satzFertig();
    return saetze;
}

// Reads the first worksheet of a workbook into rows of cell texts, resolving shared strings;
// nummern gets the spreadsheet row number of each kept row. Any failure sets fehler, and rows read
// before an XML error are still returned.
QList<QStringList> xlsxLesen(const QString& pfad, QList<int>& nummern, QString& fehler)
{
    QList<QStringList> zeilen;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY, &err);
    if (!z) {
        fehler = QStringLiteral("Die Arbeitsmappe ist kein lesbares ZIP-Archiv.");
        return zeilen;
    }
    bool zuGross = false;
    QStringList geteilt;
    {
        // A missing sharedStrings.xml gives empty text and so no shared strings. Within one si,
        // the texts of all t runs are joined, so formatted text comes out as one string.
        QXmlStreamReader x(ausZip(z, "xl/sharedStrings.xml", zuGross));
        QString aktuell;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                aktuell.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                aktuell += x.readElementText();
            } else if (x.isStartElement() && x.name() == QLatin1String("rPh")) {
                x.skipCurrentElement();   // phonetic hints are not part of the text
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                geteilt << aktuell;
                inSi = false;
            }
        }
    }
    // sheet1.xml is tried first; otherwise the first entry under xl/worksheets/ ending in .xml is
    // used, in archive order.
    QString blatt = zuGross ? QString() : ausZip(z, "xl/worksheets/sheet1.xml", zuGross);
    if (blatt.isEmpty() && !zuGross) {
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n && blatt.isEmpty() && !zuGross; ++i) {
            const QString name = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
            if (name.startsWith(QLatin1String("xl/worksheets/")) && name.endsWith(QLatin1String(".xml")))
                blatt = ausZip(z, name.toUtf8().constData(), zuGross);
        }
    }
    // Both parts are already in memory, so the archive is closed before parsing.
    zip_close(z);
    if (zuGross) {
        fehler = QStringLiteral("Die Arbeitsmappe ist zu groß: ein Teil entpackt sich zu mehr als 64 MB.");
        return zeilen;
    }
    if (blatt.isEmpty()) {
        fehler = QStringLiteral("Die Arbeitsmappe enthält kein Tabellenblatt.");
        return zeilen;
    }
    QXmlStreamReader x(blatt);
    QStringList reihe;
    int reiheNr = 0;
    int spalte = 0;
    QString typ, wert;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("row")) {
                reihe.clear();
                reiheNr = x.attributes().value(QLatin1String("r")).toInt();
                // Without a usable r attribute, the row takes the number after the count of rows
                // kept so far.
                if (reiheNr <= 0) reiheNr = int(zeilen.size()) + 1;
                spalte = 0;
            } else if (x.name() == QLatin1String("c")) {
                const QString r = x.attributes().value(QLatin1String("r")).toString();
                // A cell reference sets the column; without one, the cell takes the column after
                // the previous cell, by the increment at the cell's end.
                if (!r.isEmpty()) spalte = spalteAusZelle(r);
                typ = x.attributes().value(QLatin1String("t")).toString();
                wert.clear();
            } else if (x.name() == QLatin1String("v")) {
                wert = x.readElementText();
            } else if (x.name() == QLatin1String("t")) {
                wert += x.readElementText();   // inline string
            }
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("c")) {
                QString text = wert;
                if (typ == QLatin1String("s")) {
                    const int i = wert.toInt();
                    // For shared-string cells the value is an index, and an index outside the list
                    // gives an empty cell. Other cells keep their value or inline text as it
                    // stands, so date cells reach datumLesen as day counts.
                    text = i >= 0 && i < geteilt.size() ? geteilt[i] : QString();
                }
                // Skipped columns are padded with empty strings, so field positions match the
                // title row; a cell outside the 16,384 columns is dropped.
                if (spalte >= 0 && spalte < 16384) {
                    while (reihe.size() < spalte) reihe << QString();
                    if (reihe.size() == spalte) reihe << text;
                    else reihe[spalte] = text;
                }
                ++spalte;
            } else if (x.name() == QLatin1String("row")) {
                // Rows without any non-blank cell are left out.
                bool etwas = false;
                for (const QString& t : reihe) etwas = etwas || !t.trimmed().isEmpty();
                if (etwas) {
                    zeilen << reihe;
                    nummern << reiheNr;
                }
            }
        }
    }
    if (x.hasError()) fehler = QStringLiteral("Das Tabellenblatt der Arbeitsmappe ist beschädigt: ") + x.errorString();
    return zeilen;
}

// The first row is the title row. An empty list, or a title row matching no Kennung, gives the
// erwartet text as the error and no records.
Logbuch logbuchAusZeilen(const QList<QStringList>& zeilen, const QList<int>& nummern)
{
    Logbuch b;
    if (zeilen.isEmpty()) {
        b.fehler = erwartet();
        return b;
    }
    const QStringList& titel = zeilen.first();
    const Spalten s(titel);
    for (const Kennung& k : Kennungen) {
        bool alle = true;
        // A null entry ends the key list, so every listed key must be present and the rest of the
        // array is not checked.
        for (const char* p : k.pflicht) alle = alle && (!p || s.hat(p));
        if (alle) {
            b.format = k.format;
            break;
        }
    }
    if (b.format == Logbuchformat::Unbekannt) {
        b.fehler = erwartet();
        return b;
    }
    for (qsizetype i = 1; i < zeilen.size(); ++i) {
        const QStringList& f = zeilen[i];
        FremdeZeile z;
        switch (b.format) {
        case Logbuchformat::TheCrag: z = theCrag(s, f); break;
        case Logbuchformat::AchtANu: z = achtANu(s, f); break;
        case Logbuchformat::MountainProject: z = mountainProject(s, f); break;
        case Logbuchformat::UKClimbing: z = ukClimbing(s, f); break;
        case Logbuchformat::Unbekannt: break;
        }
        // The file line comes from nummern; without one, it falls back to the row's position plus
        // one.
        z.zeile = nummern.value(i, int(i) + 1);
        // The joined fields are kept for the error log.
        z.text = f.join(QLatin1Char(','));
        // A row with fewer than half the title columns is marked but still returned: with 10
        // titles, a row of 4 fields is marked and one of 5 is not.
        if (f.size() < titel.size() / 2) z.fehler = QStringLiteral("zu wenige Spalten (%1 statt %2)").arg(f.size()).arg(titel.size());
        b.zeilen << z;
    }
    return b;
}

Logbuch logbuchLesen(const QString& pfad)
{
    QFile f(pfad);
    Logbuch b;
    if (!f.open(QIODevice::ReadOnly)) {
        b.fehler = QStringLiteral("Datei konnte nicht geöffnet werden.");
        return b;
    }
    // A file beginning with these four bytes is read as a workbook; any other file is read as
    // comma-separated text.
    const QByteArray anfang = f.peek(4);
    QList<int> nummern;
    QList<QStringList> zeilen;
    if (anfang.startsWith("PK\x03\x04")) {
        f.close();
        QString fehler;
        zeilen = xlsxLesen(pfad, nummern, fehler);
        if (!fehler.isEmpty()) {
            // Workbook errors are followed by the list of expected formats.
            b.fehler = fehler + QLatin1Char(' ') + erwartet();
            return b;
        }
        b = logbuchAusZeilen(zeilen, nummern);
        b.xlsx = true;
        return b;
    }
    const QByteArray roh = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(roh);
    // Text that is not valid UTF-8 is decoded again with ausWindows1252.
    if (utf8.hasError()) text = ausWindows1252(roh);   // an export saved again by a spreadsheet
    // Removed because kommaListe opens a quoted field only after blanks, and this mark would stand
    // before a quote at the start of the first title.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    zeilen = kommaListe(text, nummern);
    return logbuchAusZeilen(zeilen, nummern);
}

} // namespace wk::import::fremd
