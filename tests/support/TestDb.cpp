/*
 * Gives each test its own database: the constructor makes a temporary folder with a Daten
 * subfolder and a copy of the template database, and DbTest opens a connection to it in SetUp.
 * TearDown closes the connection before the folder is dropped, because deleting the temporary
 * folder removes the database file.
 */
#include "TestDb.h"

#include <QDir>
#include <QFile>

namespace wk::test {

TestProgrammordner::TestProgrammordner()
{
    QDir(dir_.path()).mkpath(QStringLiteral("Daten"));
    const QString ziel = datenbankPfad();
    // QFile::copy refuses to overwrite an existing target. If the template is missing, the
    // constructor throws rather than letting a test open a file that is not there.
    if (!QFile::copy(QStringLiteral(WK_TEMPLATE_DB), ziel))
        throw std::runtime_error("Vorlage-Datenbank fehlt: " WK_TEMPLATE_DB);
    QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
}

QString TestProgrammordner::datenbankPfad() const
{
    return dir_.filePath(QStringLiteral("Daten/WK6DATENBANK.FDB"));
}

void DbTest::SetUp()
{
    ordner_ = std::make_unique<TestProgrammordner>();
    db_ = std::make_unique<wk::db::FbVerbindung>();
    db_->oeffnen(ordner_->datenbankPfad(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
}

void DbTest::TearDown()
{
    db_.reset();
    ordner_.reset();
}

QVariant DbTest::wert(const QString& sql)
{
    wk::db::FbAbfrage q(*db_);
    q.setSql(sql);
    q.oeffnen();
    return q.wert(0);
}

} // namespace wk::test
