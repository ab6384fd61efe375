#pragma once
// The settings of the program: one XML document (file "WKKonfiguration.xml" in
// the program folder, ISO-8859-1), addressed by key paths such as
// "Grundfarbe@Farben@Ansicht" = root > Ansicht > Farben > Grundfarbe.
#include <QDomDocument>
#include <QFileDevice>
#include <QString>

namespace wk {

class Konfiguration {
public:
    static inline const QString Dateiname = QStringLiteral("WKKonfiguration.xml");
    static inline const QString Wurzel = QStringLiteral("Konfiguration");
    // Shown when a key path has five or more names.
    static inline const QString FehlerZuTief =
        QStringLiteral("Fehler in der Funktion \"FormMain.fctOption\" , Ebenenstaffelung zu tief");

    // Read and write for the owner only (0600): the file holds passwords.
    static constexpr QFileDevice::Permissions NurEigentuemer = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // programmordner: replaces "~\" in values; empty = folder of the executable.
    explicit Konfiguration(const QString& programmordner = {});

    void setzeProgrammordner(const QString& ordner);
    QString programmordner() const;        // always with trailing separator
    QString standardDatei() const;         // programmordner() + Dateiname

    // Loads the file and keeps its path. On failure the document is unloaded
    // (reads yield empty texts, writes are ignored) and letzterFehler() says why.
    bool laden(const QString& pfad);
    // An empty document with only the root element; pfad is kept for speichern().
    void neuLeer(const QString& pfad = {});
    // Writes ISO-8859-1; characters beyond it become character references.
    // An unloaded document is never written, so a damaged file is not overwritten.
    bool speichern();
    bool speichern(const QString& pfad);
    void schliessen();

    bool geladen() const { return geladen_; }
    QString pfad() const { return pfad_; }
    QString letzterFehler() const { return fehler_; }
    QDomDocument& dokument() { return doc_; }

    // The file written at a first start, before it is loaded.
    static bool geruestSchreiben(const QString& pfad, QString* fehler = nullptr);

    // Text of the element; missing elements on the way are created (empty).
    QString fctOption(const QString& schluessel);
    bool fctOptionJa(const QString& schluessel);
    // Sets the text and returns it read back as fctOption does.
    QString pcdOptionSetzen(const QString& schluessel, const QString& wert);

    // The file's text as it would be written (ISO-8859-1 bytes).
    QByteArray alsBytes() const;

private:
    QDomElement element(const QString& schluessel);
    QString ersetzeTilde(QString wert) const;

    QDomDocument doc_;
    QString pfad_;
    QString ordner_;
    QString fehler_;
    bool geladen_ = false;
};

// True exactly for JA, ON, X, 1, TRUE, WAHR, RICHTIG (trimmed, any case).
bool istJaWert(const QString& wert);

// The process-wide store every module reads its settings from.
Konfiguration& konfiguration();
// Sets the instance in force (nullptr: back to the built-in one). Not owned.
void setzeKonfiguration(Konfiguration* k);

QString fctOption(const QString& schluessel);
bool fctOptionJa(const QString& schluessel);
QString pcdOptionSetzen(const QString& schluessel, const QString& wert);

} // namespace wk

namespace wk {
// A path setting as a path of this system: stored paths use "\" (and "~\" for
// the program folder); here every "\" becomes "/".
QString fctOptionPfad(const QString& schluessel);
} // namespace wk
