#pragma once
// A logbook with a user ("Ich Tester"), a region "Testregion" with the area
// "Testgebiet", the summit "Weißer Turm" and its route "Alter Weg" (VIIa),
// and the means to import a file into it and read the log back as text.
#include "Katalog.h"
#include "TestDm.h"
#include "import/ImportSonderformate.h"

#include <QFile>
#include <QStringList>

namespace wk::test {

class ImportTest : public DmTest {
protected:
    void SetUp() override;

    // Writes the bytes to a file of the test's folder and returns its path.
    QString datei(const QByteArray& inhalt, const QString& name = QStringLiteral("liste.csv"));
    // Stages and imports; the protocol lines land in protokoll.
    wk::import::TImportSonderformate::Ergebnis importieren(const QByteArray& inhalt);
    wk::import::TImportSonderformate& import() { return *import_; }

    // The person's ascents in key order, each as
    // "Gipfel|Weg|Datum|Art|Stil|Partner:Art, ...", the date as the export writes it.
    QStringList log(int person = 0);
    bool protokollEnthaelt(const QString& teil) const;
    // Row counts of every table the import writes.
    QList<qint64> bestand();

    Katalog k;
    int region = 0, gebiet = 0, turm = 0, alterWeg = 0;
    QStringList protokoll;
    wk::import::ImportAnzeige anzeige;
    std::unique_ptr<wk::import::TImportSonderformate> import_;
};

} // namespace wk::test
