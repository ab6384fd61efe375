/*
 * Decides where the program folder lies and fills it from a shipped template folder.
 * fctProgrammordner uses the template only when that folder contains the logbook; otherwise the
 * executable's own folder is the program folder and no template is set. pcdProgrammordnerFuellen
 * then takes a lock file, hashes the template listing and compares that hash with the stand file.
 * If the two differ, it copies the files, writes the new stand last and leaves existing user files
 * alone.
 */
#include "config/Programmordner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace wk {

namespace {

// The user's own files: copied once, never replaced.
bool nurWennFehlt(const QString& relativ)
{
    // Relative paths use "/" and are compared exactly, including case.
    return relativ == QLatin1String("Daten/WK6DATENBANK.FDB") || relativ == QLatin1String("WKKonfiguration.xml");
}

QStringList vorlageDateien(const QString& vorlage)
{
    QStringList dateien;
    // Hidden files are included.
    QDirIterator it(vorlage, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir basis(vorlage);
    while (it.hasNext()) dateien << basis.relativeFilePath(it.next());
    // Sorting makes the hash independent of the order in which the directory is iterated.
    std::sort(dateien.begin(), dateien.end());
    return dateien;
}

// Names, sizes and times of the shipped files: a package update changes it.
QByteArray stand(const QString& vorlage, const QStringList& dateien)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString& d : dateien) {
        const QFileInfo fi(vorlage + QLatin1Char('/') + d);
        h.addData(d.toUtf8());
        // Each file adds its relative name, then "size msecs\n". Only metadata is hashed, not file
        // contents.
        h.addData(QByteArray::number(fi.size()) + ' ' + QByteArray::number(fi.lastModified().toMSecsSinceEpoch()) + '\n');
    }
    return h.result().toHex();
}

bool kopieren(const QString& von, const QString& nach, QString* fehler)
{
    QFile quelle(von);
    QSaveFile ziel(nach);
    if (!quelle.open(QIODevice::ReadOnly)) {
        *fehler = QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2").arg(von, quelle.errorString());
        return false;
    }
    // The result is not checked; if the folder is missing, ziel.open fails and reports it.
    QDir().mkpath(QFileInfo(nach).absolutePath());
    if (!ziel.open(QIODevice::WriteOnly)) {
        *fehler = QStringLiteral("Die Datei %1 konnte nicht angelegt werden: %2").arg(nach, ziel.errorString());
        return false;
    }
    while (!quelle.atEnd()) {
        // Copies in 1 MiB blocks. A read error or a short write ends the loop, and the check below
        // then decides whether to commit.
        const QByteArray block = quelle.read(1 << 20);
        if (block.isEmpty() && quelle.error() != QFileDevice::NoError) break;
        if (ziel.write(block) != block.size()) break;
    }
    if (quelle.error() != QFileDevice::NoError || !ziel.commit()) {
        *fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(nach, ziel.errorString());
        return false;
    }
    // Shipped files are read-only in the package; the copies belong to the user.
    QFile::setPermissions(nach, QFile::permissions(nach) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

Programmordner fctProgrammordner(const QString& programmVerzeichnis)
{
    // "/usr/bin" gives "/usr/share/wandkladde" after cleanPath.
    const QString vorlage = QDir::cleanPath(programmVerzeichnis + QLatin1Char('/') + VorlageRelativ);
    // The logbook marks a real template. Without it, the program folder is the executable's folder
    // and vorlage stays empty.
    if (!QFileInfo(vorlage + QStringLiteral("/Daten/WK6DATENBANK.FDB")).isFile())
        return {QDir(programmVerzeichnis).absolutePath() + QLatin1Char('/'), {}};
    // GenericDataLocation honours XDG_DATA_HOME, as ./wk does.
    const QString daten = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {daten + QLatin1Char('/') + DatenordnerName + QLatin1Char('/'), vorlage};
}

bool pcdProgrammordnerFuellen(const Programmordner& ordner, QString* fehler)
{
    if (ordner.vorlage.isEmpty()) return true;
    if (!QDir().mkpath(ordner.pfad)) {
        *fehler = QStringLiteral("Der Programmordner %1 konnte nicht angelegt werden.").arg(ordner.pfad);
        return false;
    }
    // Two starts at once: the second waits and then finds the folder filled.
    QLockFile sperre(ordner.pfad + VorlageStandDatei + QStringLiteral(".lock"));
    // The result is not checked: after 60 s the fill runs anyway. The lock is released when sperre
    // goes out of scope.
    sperre.tryLock(60000);
    const QStringList dateien = vorlageDateien(ordner.vorlage);
    const QByteArray neu = stand(ordner.vorlage, dateien);
    QFile standDatei(ordner.pfad + VorlageStandDatei);
    // A matching stand means the folder already holds this template state, including when a second
    // start waited on the lock.
    if (standDatei.open(QIODevice::ReadOnly) && standDatei.readAll().trimmed() == neu) return true;
    standDatei.close();
    for (const QString& d : dateien) {
        const QString ziel = ordner.pfad + d;
        // The logbook and configuration are copied only when missing.
        if (nurWennFehlt(d) && QFileInfo::exists(ziel)) continue;
        // The first failed copy ends the fill before the stand is written, so the next start tries
        // again.
        if (!kopieren(ordner.vorlage + QLatin1Char('/') + d, ziel, fehler)) return false;
    }
    QSaveFile s(ordner.pfad + VorlageStandDatei);
    // Writes the hash plus "\n"; the comparison above trims that newline away.
    if (!s.open(QIODevice::WriteOnly) || s.write(neu + '\n') != neu.size() + 1 || !s.commit()) {
        *fehler = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden: %2").arg(s.fileName(), s.errorString());
        return false;
    }
    return true;
}

} // namespace wk
