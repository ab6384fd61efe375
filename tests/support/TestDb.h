#pragma once
// Fixtures: a temporary program folder holding a fresh copy of the template
// database, and a connection to it. No test shares a file with another.
#include "db/Fb.h"
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace wk::test {

class TestProgrammordner {
public:
    TestProgrammordner();                       // folder with Daten/WK6DATENBANK.FDB
    QString pfad() const { return dir_.path(); }
    QString datenbankPfad() const;              // .../Daten/WK6DATENBANK.FDB
    QString datei(const QString& relativ) const { return dir_.filePath(relativ); }
private:
    QTemporaryDir dir_;
};

// Base fixture: program folder plus an open connection (transaction started).
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    wk::db::FbVerbindung& db() { return *db_; }
    // First field of the first row, for short checks.
    QVariant wert(const QString& sql);
    qint64 zahl(const QString& sql) { return wert(sql).toLongLong(); }

    std::unique_ptr<TestProgrammordner> ordner_;
    std::unique_ptr<wk::db::FbVerbindung> db_;
};

} // namespace wk::test
