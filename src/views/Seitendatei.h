#pragma once
// The file a page window writes its page to: "wk_temp_" + n in the html
// folder, n the first number from 1 that is free when the window writes its
// first page. The name is kept for the whole run; every page overwrites it.
#include <QString>

namespace wk::views {

inline const QString SeitendateiPraefix = QStringLiteral("wk_temp_");

class Seitendatei {
public:
    explicit Seitendatei(const QString& ordner) : ordner_(ordner) {}
    ~Seitendatei();
    Seitendatei(const Seitendatei&) = delete;
    Seitendatei& operator=(const Seitendatei&) = delete;

    // The folder of a window that has not written yet (the program folder is
    // known only once the start has read the configuration).
    void setzeOrdner(const QString& ordner)
    {
        if (pfad_.isEmpty()) ordner_ = ordner;
    }
    // Empty until the first page was written.
    QString pfad() const { return pfad_; }
    // Writes the page (UTF-8); false when the folder or file cannot be written.
    bool schreiben(const QString& html);
    // Deletes the file (at the end of the run).
    void entfernen();

private:
    QString ordner_;
    QString pfad_;
};

} // namespace wk::views
