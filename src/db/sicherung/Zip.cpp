/*
 * Packs one file into a ZIP archive and unpacks a backup member from one, using libzip. Every
 * libzip or file-system failure becomes a German message in the caller's optional `fehler`
 * pointer. fctZippen adds the file as a single UTF-8 member, and the actual write happens in
 * zip_close, which reports progress as it goes. fctEntpacken picks the member, streams it in 1 MiB
 * chunks into a QSaveFile and only commits a complete copy. Both exit through a local `scheitern`
 * lambda that fills `fehler` and yields the failure value.
 */
#include "db/sicherung/Zip.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

namespace wk::db::sicherung {

namespace {
// libzip's own texts are English; the user reads the reason in German.
QString zipFehler(int code)
{
    // Groups libzip's error codes into a few reasons a user can act on. Any code not listed falls
    // through to a text that carries the raw number.
    switch (code) {
    case ZIP_ER_NOZIP: return QStringLiteral("Die Datei ist kein Zip-Archiv.");
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_ZLIB:
    case ZIP_ER_CRC: return QStringLiteral("Das Zip-Archiv ist beschädigt.");
    case ZIP_ER_NOENT: return QStringLiteral("Die Datei existiert nicht.");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK: return QStringLiteral("Die Datei kann nicht gelesen werden.");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("Das Kompressionsverfahren wird nicht unterstützt.");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("Verschlüsselte Archive werden nicht unterstützt.");
    case ZIP_ER_MEMORY: return QStringLiteral("Nicht genug Arbeitsspeicher.");
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE: return QStringLiteral("Die Datei kann nicht geschrieben werden.");
    case ZIP_ER_RDONLY: return QStringLiteral("Das Archiv ist schreibgeschützt.");
    default: return QStringLiteral("Zip-Fehler %1.").arg(code);
    }
}
// Overload for an error object, reduced to its libzip code.
QString zipFehler(zip_error_t* e)
{
    return zipFehler(zip_error_code_zip(e));
}
// Overload for an open archive, reading the archive's last error.
QString zipFehler(zip_t* z)
{
    return zipFehler(zip_get_error(z));
}
QString platzText(int fehler)
{
    // Yields a leading sentence only for out-of-space, file-too-large or quota errno values.
    // Otherwise it is empty, so callers can prepend it to any message.
    return fehler == ENOSPC || fehler == EFBIG || fehler == EDQUOT ? QStringLiteral("Auf dem Datenträger ist nicht genug Platz. ")
                                                                    : QString();
}
} // namespace

bool fctZippen(const QString& datei, const QString& archiv, QString* fehler, const std::function<void(double)>& fortschritt)
{
    // Wraps the reason with the archive path and returns false, so each failure path is a single
    // `return scheitern(...)`.
    auto scheitern = [&](const QString& warum) {
        if (fehler)
            *fehler = QStringLiteral("Die Sicherung konnte nicht komprimiert werden (%1): %2").arg(archiv, warum);
        return false;
    };
    if (!QFileInfo(datei).isFile()) return scheitern(QStringLiteral("Die Datei %1 fehlt.").arg(datei));
    int code = 0;
    // ZIP_TRUNCATE replaces an existing archive at this path. With no handle yet, the error
    // arrives through `code`.
    zip_t* z = zip_open(QFile::encodeName(archiv).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return scheitern(zipFehler(code));
    // Start 0 and length -1 select the whole file. libzip reads it only when zip_close writes the
    // archive.
    zip_source_t* quelle = zip_source_file(z, QFile::encodeName(datei).constData(), 0, -1);
    if (!quelle) {
        const QString t = zipFehler(z);
        // zip_discard frees the handle without writing anything.
        zip_discard(z);
        return scheitern(t);
    }
    const QByteArray name = QFileInfo(datei).fileName().toUtf8();
    // The member gets only the file name, with no folder. If adding fails, libzip has not taken
    // the source, so it is freed here; on success the archive owns it.
    if (zip_file_add(z, name.constData(), quelle, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(quelle);
        const QString t = zipFehler(z);
        zip_discard(z);
        return scheitern(t);
    }
    // The local copy stays alive on the stack until zip_close returns, and its address is the
    // callback's state. The callback gets a fraction of 0..1 at steps of about 1%.
    std::function<void(double)> f = fortschritt;
    if (f)
        zip_register_progress_callback_with_state(
            z, 0.01, [](zip_t*, double anteil, void* d) { (*static_cast<std::function<void(double)>*>(d))(anteil); },
            nullptr, &f);
    // libzip writes into a temporary file beside the archive and renames it.
    if (zip_close(z) < 0) {
        // After a failed zip_close the handle is still open. Its system errno selects the space
        // sentence, and the handle is then discarded.
        const QString t = platzText(zip_error_code_system(zip_get_error(z))) + zipFehler(z);
        zip_discard(z);
        return scheitern(t);
    }
    return true;
}

QString fctEntpacken(const QString& archiv, const QString& ziel, QString* fehler)
{
    // An empty QString is the failure result, and `fehler` gets the bare reason.
    auto scheitern = [&](const QString& warum) {
        if (fehler) *fehler = warum;
        return QString();
    };
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &code);
    if (!z)
        return scheitern(QStringLiteral("Das Archiv %1 kann nicht gelesen werden: %2").arg(archiv, zipFehler(code)));
    // The guard discards the read-only archive on every return path below.
    struct Zu {
        zip_t* z;
        ~Zu() { zip_discard(z); }
    } zu{z};

    // The expected member is the archive name without ".zip", e.g. "tour.fbk.zip" gives
    // "tour.fbk". ZIP_FL_NODIR ignores folders inside member names.
    QString gesucht = QFileInfo(archiv).fileName();
    if (gesucht.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) gesucht.chop(4);
    zip_int64_t index = zip_name_locate(z, gesucht.toUtf8().constData(), ZIP_FL_NODIR | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // Another tool may have named the member otherwise: take the only backup inside.
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const QString name = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
            if (name.endsWith(QLatin1String(".fbk"), Qt::CaseInsensitive)
                || name.endsWith(QLatin1String(".gbk"), Qt::CaseInsensitive)) {
                // A second .fbk/.gbk match resets the index and stops, so both zero and several
                // candidates end in failure.
                if (index >= 0) {
                    index = -1;
                    break;
                }
                index = i;
            }
        }
    }
    if (index < 0)
        return scheitern(QStringLiteral("Das Archiv %1 enthält keine Datensicherung (erwartet: %2).").arg(archiv, gesucht));

    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(z, zip_uint64_t(index), 0, &st);
    // st starts initialised, so a null name becomes empty. Only the last path component is kept,
    // so the output lands directly in `ziel`. An empty, "." or ".." name is replaced by a fixed
    // one.
    QString name = QFileInfo(QString::fromUtf8(st.name ? st.name : "")).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("sicherung.fbk");
    const QString ausgabe = QDir(ziel).filePath(name);

    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(index), 0);
    if (!f)
        return scheitern(QStringLiteral("Die Datensicherung im Archiv %1 kann nicht gelesen werden: %2").arg(archiv, zipFehler(z)));
    // QSaveFile writes to a temporary file and replaces `ausgabe` only on commit. cancelWriting
    // drops the partial copy.
    QSaveFile aus(ausgabe);
    if (!aus.open(QIODevice::WriteOnly)) {
        zip_fclose(f);
        return scheitern(QStringLiteral("Die Datensicherung kann nicht nach %1 entpackt werden: %2").arg(ausgabe, aus.errorString()));
    }
    std::vector<char> puffer(1 << 20);
    for (;;) {
        const zip_int64_t n = zip_fread(f, puffer.data(), puffer.size());
        if (n < 0) {
            const QString t = zipFehler(zip_file_get_error(f));
            zip_fclose(f);
            aus.cancelWriting();
            return scheitern(QStringLiteral("Das Archiv %1 ist beschädigt: %2").arg(archiv, t));
        }
        if (n == 0) break;
        // errno is cleared so platzText sees only what this write or flush set.
        errno = 0;
        // Flushing each 1 MiB chunk surfaces a write failure at the chunk that caused it.
        if (aus.write(puffer.data(), n) != n || !aus.flush()) {
            zip_fclose(f);
            const QString t = platzText(errno) + aus.errorString();
            aus.cancelWriting();
            return scheitern(QStringLiteral("Die Datensicherung kann nicht nach %1 entpackt werden: %2").arg(ausgabe, t));
        }
    }
    zip_fclose(f);
    // The commit itself can still fail, and then the target is left untouched.
    if (!aus.commit())
        return scheitern(QStringLiteral("Die Datensicherung kann nicht nach %1 entpackt werden: %2").arg(ausgabe, aus.errorString()));
    return ausgabe;
}

} // namespace wk::db::sicherung
