// What all reports share: name formats, option lists, file names.
#include "output/Reporte.h"

#include "config/Einstellungen.h"
#include "config/Konfiguration.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

namespace wk::output {

// Maps an option name to its item texts, and the position of an item is the int stored in the
// matching JahresOptionen field. The hash is built once, on the first call. An unknown name
// returns an empty list.
QStringList optionenListe(const char* name)
{
    static const QHash<QString, QStringList> listen = {
        {QStringLiteral("eigenerName"), {QStringLiteral("immer"), QStringLiteral("nicht wenn solo"), QStringLiteral("nie")}},
        {QStringLiteral("seilschaft"), {QStringLiteral("anzeigen"), QStringLiteral("nicht anzeigen")}},
        {QStringLiteral("modus"), {QStringLiteral("ausführlich"), QStringLiteral("kompakt")}},
        {QStringLiteral("formatNamen"),
         {QStringLiteral("Spitzname [V. Nachname]"), QStringLiteral("Spitzname [Vorname Nachname]"),
          QStringLiteral("Spitzname [Kletterführer]"), QStringLiteral("V. Nachname"), QStringLiteral("V. Nachname (Spitzname)"),
          QStringLiteral("Vorname Nachname"), QStringLiteral("Vorname Nachname (Spitzname)"), QStringLiteral("Kletterführer"),
          QStringLiteral("Kletterführer (Spitzname)")}},
        {QStringLiteral("qualitaet"), {QStringLiteral("immer"), QStringLiteral("nur überdurchschnittliche"), QStringLiteral("nie")}},
        {QStringLiteral("quelle"), {QStringLiteral("Qualität"), QStringLiteral("Bewertung SKF"), QStringLiteral("Bewertung KKF")}},
        {QStringLiteral("fuss"), {QStringLiteral("<leer>"), QStringLiteral("Nutzername"), QStringLiteral("Jahr"), QStringLiteral("Seite aktuell/gesamt")}},
        {QStringLiteral("skala"),
         {QStringLiteral("nur sächsisch"), QStringLiteral("sächsisch [original]"), QStringLiteral("sächsisch bevorzugt"),
          QStringLiteral("original bevorzugt"), QStringLiteral("original [sächsisch]"), QStringLiteral("nur original")}},
        {QStringLiteral("anzeige"), {QStringLiteral("alle verfügbaren"), QStringLiteral("nur zum Stil passende")}},
        {QStringLiteral("region"),
         {QStringLiteral("immer"), QStringLiteral("nicht Sächsische Schweiz"), QStringLiteral("nicht sächsische Skala"), QStringLiteral("nie")}},
        {QStringLiteral("land"), {QStringLiteral("immer"), QStringLiteral("nicht Deutschland"), QStringLiteral("nie")}},
        {QStringLiteral("landAnzeige"), {QStringLiteral("Kurzform"), QStringLiteral("Langform")}},
        {QStringLiteral("zweitname"), {QStringLiteral("anzeigen"), QStringLiteral("nicht anzeigen")}},
        {QStringLiteral("art"),
         {QStringLiteral("immer"), QStringLiteral("nicht wenn Vorgabe"), QStringLiteral("nicht wenn ersichtlich"), QStringLiteral("nie")}},
        {QStringLiteral("eigenerStil"),
         {QStringLiteral("immer"), QStringLiteral("nicht af"), QStringLiteral("nicht wenn Vorgabe"), QStringLiteral("nie")}},
        {QStringLiteral("stilTeilnehmer"),
         {QStringLiteral("immer"), QStringLiteral("nicht af"), QStringLiteral("ungleich eigener Stil"), QStringLiteral("nie")}},
        {QStringLiteral("notizTag"),
         {QStringLiteral("keine"), QStringLiteral("nur Titel"), QStringLiteral("nur Notiz"), QStringLiteral("Titel und Notiz")}},
        {QStringLiteral("anzeigen"), {QStringLiteral("anzeigen"), QStringLiteral("nicht anzeigen")}},
        {QStringLiteral("notizTeilnehmer"),
         {QStringLiteral("von allen Teilnehmern"), QStringLiteral("nur von eigener Person"), QStringLiteral("keine")}},
    };
    return listen.value(QString::fromLatin1(name));
}

// kurz is the first initial with a dot plus the surname. Without a first name, kurz is just the
// surname; without a surname, it is just the initial, for example "X.". voll is the first name and
// surname, or whichever of the two exists. Example: "Xa", "Yb", "Z" gives kurz "X. Yb" and voll
// "Xa Yb". Format 0 then yields "Z", and format 4 yields "X. Yb (Z)".
QString personNameFormat(const QString& vorname, const QString& name, const QString& spitzname, int format)
{
    const QString s = spitzname.trimmed(), v = vorname.trimmed(), n = name.trimmed();
    QString kurz;
    if (!v.isEmpty()) kurz = v.left(1) + QLatin1Char('.');
    if (!kurz.isEmpty() && !n.isEmpty()) kurz += QLatin1Char(' ') + n;
    else if (kurz.isEmpty()) kurz = n;
    const QString voll = (!v.isEmpty() && !n.isEmpty()) ? v + QLatin1Char(' ') + n : (v.isEmpty() ? n : v);
    QString t;
    // Formats 20 and 21 behave like 0 and 1 here. Format 2 and any other unlisted value fall to
    // voll.
    switch (format) {
    case 0:
    case 20: t = s.isEmpty() ? kurz : s; break;
    case 1:
    case 21: t = s.isEmpty() ? voll : s; break;
    case 3: t = kurz; break;
    case 4: t = kurz.isEmpty() ? s : (s.isEmpty() ? kurz : kurz + QStringLiteral(" (") + s + QLatin1Char(')')); break;
    case 5: t = voll; break;
    case 6: t = voll.isEmpty() ? s : (s.isEmpty() ? voll : voll + QStringLiteral(" (") + s + QLatin1Char(')')); break;
    default: t = voll; break;
    }
    // A person known only by the nickname keeps it in every format.
    if (t.trimmed().isEmpty()) t = s;
    // When the format and the nickname both leave nothing, the result is "<unbekannt>".
    return t.trimmed().isEmpty() ? QStringLiteral("<unbekannt>") : t;
}

// Maps the index of "Format Namen" to a pair of person-name formats. For example, option 2 gives
// (21, 20) and option 7 gives (5, 3). Any index outside 0..8 gives (5, 5), the same as option 5.
std::pair<int, int> namensformate(int option)
{
    static const std::pair<int, int> f[] = {{0, 0}, {1, 1}, {21, 20}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {5, 3}, {6, 4}};
    return option >= 0 && option < 9 ? f[option] : std::pair<int, int>{5, 5};
}

// Reads the folder setting stored for this user id. If that is blank, it falls back to the
// documents folder, which QStandardPaths may report as empty.
QString reportOrdner(int nutzerId)
{
    QString ordner = wk::einstellung::ReportOrdnerNutzer.lesen(QString::number(nutzerId));
    if (ordner.trimmed().isEmpty()) ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return ordner;
}

// Example: "ReportNeueWegeMitKommentaren_1.htm" becomes "ReportNeueWegeMitKommentaren_1" after the
// extension is dropped, then "ReportNeueWegeMitKommentaren" after the cut at "_". The capitals
// then give "Report Neue Wege Mit Kommentaren", and finally "Report Neue Wege mit Kommentaren".
// punkt > 0 keeps a name that starts with a dot whole.
QString titelAusVorlage(const QString& vorlage)
{
    QString t = vorlage;
    if (const int punkt = t.lastIndexOf(u'.'); punkt > 0) t = t.left(punkt);
    if (const int strich = t.indexOf(u'_'); strich >= 0) t = t.left(strich);
    // The lookbehind needs one character before the capital, so the first letter gets no leading
    // blank.
    static const QRegularExpression gross(QStringLiteral("(?<=.)([A-Z])"));
    t.replace(gross, QStringLiteral(" \\1"));
    // Replaces every occurrence of "Mit" and "Von", including those inside longer words.
    t.replace(QStringLiteral("Mit"), QStringLiteral("mit"));
    t.replace(QStringLiteral("Von"), QStringLiteral("von"));
    return t.trimmed();
}

// The trimmed title is preferred, and the template name is used only when the title is blank. The
// date is formatted dd.MM.yyyy, so a title "Report A/B" with endung ".rtf" gives "Report A-B vom
// dd.MM.yyyy.rtf" with today's date.
QString reportDateiname(const TReport& r, const QString& endung)
{
    QString basis = r.titel.trimmed().isEmpty() ? titelAusVorlage(r.vorlage) : r.titel.trimmed();
    // A name from the data must not leave the folder or break the file system.
    static const QRegularExpression verboten(QStringLiteral("[/\\\\:*?\"<>|]"));
    basis.replace(verboten, QStringLiteral("-"));
    return basis + QStringLiteral(" vom ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) + endung;
}

} // namespace wk::output
