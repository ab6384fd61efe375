#pragma once
// Every setting of the configuration file in one table: key path, type and
// default. Code reads and writes settings through these typed keys, never
// through literal key paths; the options window lists them from alle().
//
//   if (wk::einstellung::AutoBackUp.lesen()) ...
//   wk::einstellung::Anzeigemodus.setzen(QStringLiteral("HTML"));
//   wk::einstellung::ReportOrdnerNutzer.lesen(QString::number(nutzerId));  // "%1" in the key
//
// An empty stored value reads as the default; nothing is written by reading
// (apart from the empty element the store itself adds).
#include <QString>
#include <QVector>

namespace wk::einstellung {

enum class Typ { Text, Ja, Zahl, Pfad, Farbe };

// One row of the table.
struct Beschreibung {
    const char* schluessel;   // key path; "%1" stands for a part given when reading
    Typ typ;
    const char* vorgabe;      // as stored text
    const char* bereich;      // section of the options window
};

class Schluessel {
public:
    constexpr Schluessel(const char* schluessel, const char* vorgabe) : s_(schluessel), v_(vorgabe) {}
    // The key path with "%1" replaced by teil.
    QString pfad(const QString& teil = {}) const;
    QString vorgabe() const { return QString::fromUtf8(v_); }
    // The stored text as it is, empty when nothing is stored.
    QString roh(const QString& teil = {}) const;
    void setzenRoh(const QString& wert, const QString& teil = {}) const;
    bool leer(const QString& teil = {}) const { return roh(teil).trimmed().isEmpty(); }
    // Writes the default when nothing is stored (the start does this for the
    // values a user may want to find in the file) and returns the stored text.
    QString vorgabeSichern(const QString& teil = {}) const;

protected:
    const char* s_;
    const char* v_;
};

struct Text : Schluessel {
    using Schluessel::Schluessel;
    QString lesen(const QString& teil = {}) const;
    void setzen(const QString& wert, const QString& teil = {}) const { setzenRoh(wert, teil); }
};

// Yes/no: JA, ON, X, 1, TRUE, WAHR, RICHTIG count as yes; written as "JA"/"NEIN".
struct Ja : Schluessel {
    using Schluessel::Schluessel;
    bool lesen(const QString& teil = {}) const;
    void setzen(bool wert, const QString& teil = {}) const;
};

struct Zahl : Schluessel {
    using Schluessel::Schluessel;
    // An unreadable stored number reads as the default.
    qint64 lesen(const QString& teil = {}) const;
    void setzen(qint64 wert, const QString& teil = {}) const;
};

// A path: stored with "\" and "~\" for the program folder, read as a path of this system.
struct Pfad : Schluessel {
    using Schluessel::Schluessel;
    QString lesen(const QString& teil = {}) const;
    void setzen(const QString& wert, const QString& teil = {}) const { setzenRoh(wert, teil); }
};

// A colour as stored: an integer in blue-green-red order.
struct Farbe : Zahl {
    using Zahl::Zahl;
};

// Sections, so that each part of the program keeps its rows together.
// X(type, name, key path, default, options section)
#define WK_EINSTELLUNGEN(X) \
    /* start, paths, users */ \
    X(Text, AktuellerNutzer, "AktuellerNutzer", "", "Nutzer") \
    X(Text, InstallationsId, "ID", "", "Programm") \
    X(Pfad, DatenbankPfad, "DatenbankPfad@Pfade", "", "Pfade") \
    X(Text, DatenbankBenutzer, "Benutzer@Datenbank", "", "Datenbank") \
    X(Text, DatenbankPasswort, "Passwort@Datenbank", "", "Datenbank") \
    X(Pfad, ProtokollDatei, "ProtokollDatei@Pfade", "~\\Protokolle\\protokoll.txt", "Pfade") \
    X(Pfad, ProtokollDateiPfad, "ProtokollDateiPfad@Pfade", "", "Pfade") \
    X(Pfad, Reports, "Reports@Pfade", "", "Pfade") \
    X(Pfad, ReportOrdnerNutzer, "N%1@ReportVerzeichnisse@Pfade", "", "Pfade") \
    X(Text, Fehlersuche, "Meldungen@Fehlersuche", "", "Programm") \
    X(Text, LetztesDatum, "LetztesDatum@Nutzer_%1@Favoriten", "", "Nutzer") \
    X(Text, Favorit1, "Person1@Nutzer_%1@Favoriten", "", "Nutzer") \
    X(Text, Favorit2, "Person2@Nutzer_%1@Favoriten", "", "Nutzer") \
    X(Zahl, FensterOben, "Top@%1@Forms", "", "Fenster") \
    X(Zahl, FensterLinks, "Left@%1@Forms", "", "Fenster") \
    X(Zahl, FensterBreite, "Width@%1@Forms", "", "Fenster") \
    X(Zahl, FensterHoehe, "Height@%1@Forms", "", "Fenster") \
    /* backup (1.4) */ \
    X(Pfad, DatenSicherungPfad, "DatenSicherung@Pfad", "", "Datensicherung") \
    X(Pfad, AutoSicherungsPfad, "AutoSicherungsPfad@DatenSicherung", "", "Datensicherung") \
    X(Ja, AutoBackUp, "AutoBackUp@DatenSicherung", "JA", "Datensicherung") \
    X(Zahl, AutoSaveLimit, "AutoSaveLimit@DatenSicherung", "", "Datensicherung") \
    X(Ja, ZipAutoBackUp, "ZipAutoBackUp@DatenSicherung", "", "Datensicherung") \
    X(Ja, ZipBackUp, "ZipBackUp@DatenSicherung", "", "Datensicherung") \
    X(Ja, SichernBeiWiederherstellung, "SichernBeiWiederherstellung@DatenSicherung", "", "Datensicherung") \
    X(Text, LetzteWiederherstellung, "LetzteWiederherstellung@DatenSicherung", "", "Datensicherung") \
    X(Zahl, SicherungZeilen, "Zeilen@DatenSicherung", "", "Datensicherung") \
    X(Text, SicherungLetzte, "Letzte@DatenSicherung", "", "Datensicherung") \
    X(Text, SicherungLetzteDatei, "LetzteDatei@DatenSicherung", "", "Datensicherung") \
    X(Text, AutoSicherungFehler, "AutoSicherungFehler@DatenSicherung", "", "Datensicherung") \
    X(Pfad, AutoSicherungPfadAlt, "Pfad@AutoSicherung", "", "Datensicherung") \
    X(Ja, ProtokollBegehungen, "ProtokollBegehungenSchreiben@DatenSicherung", "", "Datensicherung") \
    /* view, colours, tree (2.1, 3.x) */ \
    X(Text, Anzeigemodus, "Anzeigemodus@Ansicht", "Formular", "Ansicht") \
    X(Farbe, Grundfarbe, "Grundfarbe@Farben@Ansicht", "15793151", "Farben") \
    X(Farbe, EditFeldFarbe, "EditFeldFarbe@Farben@Ansicht", "15793151", "Farben") \
    X(Farbe, FarbePflichtfeld, "FarbePflichtfeld@Farben@Ansicht", "14672893", "Farben") \
    X(Farbe, LesezeichenFarbe, "Lesezeichen_Brush@Farben@Ansicht", "15793151", "Farben") \
    X(Ja, LesezeichenFarbeAnzeigen, "Anzeigen@LesezeichenBrush@Ansicht", "JA", "Ansicht") \
    X(Ja, FarbigeTexte, "FarbigeText@Ansicht", "JA", "Ansicht") \
    X(Ja, GruppenExpandieren, "GruppenExpandieren@Ansicht", "JA", "Ansicht") \
    X(Ja, TagsHinterKnoten, "TAGsHinterKnotenAnzeigen@Ansicht", "", "Ansicht") \
    X(Zahl, LetzteMarkierteTag, "LetzteMarkierte_TAG_ID@Ansicht", "", "Ansicht") \
    X(Text, StandardRegion, "StandardRegion@Favoriten", "SSZ", "Ansicht") \
    X(Text, GipfelzaehlungTypen, "Typen@Gipfelzählung", "Gipfel", "Ansicht") \
    X(Ja, MehrfachbesteigungAnzeigen, "Anzeigen@Mehrfachbesteigung@Ansicht", "", "Ansicht") \
    X(Zahl, MehrfachbesteigungSchwelle, "Schwelle@Mehrfachbesteigung@Ansicht", "", "Ansicht") \
    X(Zahl, SplitterFormular, "Formular@Splitter1@Ansicht", "", "Ansicht") \
    X(Zahl, SplitterHTML, "HTML@Splitter1@Ansicht", "", "Ansicht") \
    X(Zahl, SplitterAnsicht, "A%1@Splitter1@Ansicht", "", "Ansicht") \
    X(Text, KnotentypModus, "T%1@Typen@Ansicht", "", "Ansicht") \
    X(Zahl, LetzteKommentareAnzahl, "Anzahl@LetzteKommentare@Ansicht", "", "Ansicht") \
    X(Text, OptAlleLaender, "OptAlleLänder@FrameRegion@Forms", "", "Ansicht") \
    /* ascents and messages (4.4, 5.1) */ \
    X(Zahl, VorgabeStil, "VorgabeStil@Begehungen", "1", "Begehungen") \
    X(Zahl, VorgabeArt, "VorgabeArt@Begehungen", "1", "Begehungen") \
    X(Zahl, AutoOffTimer, "AutoOffTimer@Meldungen", "7", "Meldungen") \
    X(Text, MeldungNutzer1, "Meldung_1@Nutzer", "", "Meldungen") \
    X(Text, MeldungNutzer2, "Meldung_2@Nutzer", "", "Meldungen") \
    X(Text, MeldungNutzer3, "Meldung_3@Nutzer", "", "Meldungen") \
    X(Ja, NichtMehrAnzeigen, "%1@NichtMehrAnzeigen@Meldungen", "", "Meldungen") \
    X(Ja, ImmerLoeschenNachstieg, "ImmerLöschen@TAGNachstieg@TAGsNachBegehung@Meldungen", "", "Meldungen") \
    X(Ja, ImmerLoeschenVorstieg, "ImmerLöschen@TAGVorstieg@TAGsNachBegehung@Meldungen", "", "Meldungen") \
    /* statistics: the grade pyramid's groups of the user's own styles (style key), its choices */ \
    X(Text, PyramideStilgruppe, "Stil%1@Stilgruppen@Pyramide@Statistik", "", "Statistik") \
    X(Text, PyramideGrad, "Grad@Pyramide@Statistik", "Weg", "Statistik") \
    X(Ja, PyramideVersuche, "Versuche@Pyramide@Statistik", "JA", "Statistik") \
    /* reports (8.1) */ \
    X(Ja, UnbestiegeneSSZ, "SSZ@UnbestiegeneGipfel@Reports", "JA", "Reporte") \
    X(Ja, UnbestiegeneBSZ, "BSZ@UnbestiegeneGipfel@Reports", "JA", "Reporte") \
    X(Zahl, TagesplanungBreite, "Breite@Tagesplanung@Reports", "", "Reporte") \
    X(Zahl, TagesplanungGrdxMax, "GRDX_MAX@Tagesplanung@Reports", "", "Reporte") \
    X(Zahl, TagesplanungGrdxMin, "GRDX_MIN@Tagesplanung@Reports", "", "Reporte") \
    X(Text, ReportFormat, "Format@Reports", "", "Reporte") \
    X(Zahl, PdfDpi, "DPI@PDF@Reports", "", "Reporte") \
    X(Ja, PdfSchriftenEinbetten, "EmbedFonts@PDF@Reports", "", "Reporte") \
    X(Zahl, PdfBildqualitaet, "ImageQuality@PDF@Reports", "", "Reporte") \
    X(Ja, PdfKomprimieren, "UseCompression@PDF@Reports", "", "Reporte") \
    /* imports (9.x) */ \
    X(Text, LetzterImportWk5, "LetzterImport@wk5@import", "", "Import") \
    X(Ja, TtNurVorhandeneWege, "NurVorhandeneWege@TT@import", "", "Import") \
    X(Text, TtServer, "Server@TT@import", "http://www.teufelsturm.de", "Import") \
    X(Zahl, TtFortsetzenAb, "FortsetzenAb@TT@import", "", "Import") \
    /* online (10.x) */ \
    X(Text, OnlineLetzte, "letzte@online", "", "Online") \
    X(Text, OnlineVerbinden, "connect@online", "1", "Online") \
    X(Text, OnlineLetzteUpdatePruefung, "last_check_updates@online", "", "Online") \
    X(Text, OnlineLetztesDatenupdate, "last_datenupdate@online", "", "Online") \
    X(Text, OnlineLetzterDownloadInfowege, "last_download_infowege@online", "", "Online") \
    X(Text, OnlineLetzterSyncWege, "last_sync_wege@online", "", "Online") \
    X(Text, OnlineLetzterSyncWegePosition, "last_sync_wege_position@online", "", "Online") \
    X(Zahl, OnlineMaxDownloadSyncWege, "maxdownload_sync_wege@online", "1000", "Online") \
    X(Zahl, OnlineZeitlimit, "Zeitlimit@online", "30", "Online") \
    X(Ja, OnlineUpdatesPruefen, "check_updates@online", "", "Online") \
    X(Zahl, OnlineUpdateZeitraum, "zeitraum@online", "7", "Online") \
    /* public Ed25519 keys (base64, ";"-separated) whose signatures updates need; the maker's by default */ \
    X(Text, VertrauteSchluessel, "VertrauteSchluessel@online", "QzOYELCXHrhoBOWXvi7phUzpO3blJc0aJwMjiRgWi64=", "Online") \
    /* plain http addresses of the update server the user allowed, "host:port" separated by ";" */ \
    X(Text, UnverschluesseltErlaubt, "UnverschluesseltErlaubt@online", "", "Online")

#define WK_EINSTELLUNG_DEKLARIEREN(T, name, schluessel, vorgabe, bereich) inline constexpr T name{schluessel, vorgabe};
WK_EINSTELLUNGEN(WK_EINSTELLUNG_DEKLARIEREN)
#undef WK_EINSTELLUNG_DEKLARIEREN

// Every row, in the order above.
const QVector<Beschreibung>& alle();

} // namespace wk::einstellung
