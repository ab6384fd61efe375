/*
 * Creates a Paradox table file through pxlib from a field list and rows of QVariant. Each field
 * descriptor gets a fixed byte size for short, long, date and logical types and the given length
 * otherwise, and the sum gives the record size. Then the file is created, the codepage set, and a
 * .MB blob file attached if any memo field exists. Each row is packed field by field into a zeroed
 * record buffer, with text encoded in that codepage, and written with PX_put_record. Null or
 * missing values leave their bytes zero. False is returned only when the document or file cannot
 * be created.
 */
#pragma once
// Writes small Paradox tables (and their memo files) with pxlib, as the
// previous program generation left them, for the import tests.
#include "import/wk5/Paradox.h"

#include <QDate>
#include <QFile>
#include <QStringEncoder>
#include <QVariant>

// pxlib's header has no C++ linkage block of its own.
extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <string>
#include <vector>

namespace wk::test {

struct PxFeld {
    const char* name;
    char typ;     // pxfAlpha, pxfShort, pxfLong, pxfDate, pxfLogical, pxfMemoBLOb
    int laenge;   // alpha: characters; memo: bytes kept in the record (10 + n)
};

inline bool paradoxSchreiben(const QString& pfad, const std::vector<PxFeld>& felder, const std::vector<std::vector<QVariant>>& zeilen,
                             int codepage = 850)
{
    PX_boot();
    pxdoc_t* d = PX_new3(nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!d) return false;
    // The descriptor array is allocated through the document's own malloc hook and handed to
    // PX_create_file.
    auto* f = static_cast<pxfield_t*>(d->malloc(d, felder.size() * sizeof(pxfield_t), "Felder"));
    int satz = 0;
    bool memo = false;
    for (size_t i = 0; i < felder.size(); ++i) {
        f[i].px_fname = PX_strdup(d, felder[i].name);
        f[i].px_ftype = felder[i].typ;
        // Short is 2 bytes, long and date 4, logical 1, alpha and memo laenge; e.g. an Alpha of
        // 20, a Long and a Date make a 28-byte record.
        f[i].px_flen = felder[i].typ == pxfShort ? 2 : felder[i].typ == pxfLong || felder[i].typ == pxfDate ? 4
                     : felder[i].typ == pxfLogical ? 1 : felder[i].laenge;
        f[i].px_fdc = 0;
        satz += f[i].px_flen;
        memo = memo || felder[i].typ == pxfMemoBLOb;
    }
    const QByteArray datei = QFile::encodeName(pfad);
    if (PX_create_file(d, f, int(felder.size()), datei.constData(), pxfFileTypNonIndexDB) < 0) {
        PX_delete(d);
        return false;
    }
    PX_set_value(d, "codepage", float(codepage));
    if (memo) {
        QByteArray mb = datei;
        // Drops the last three characters and appends .MB, so "GIPFEL.DB" becomes "GIPFEL.MB"; the
        // path needs a three-letter extension.
        mb.chop(3);
        mb += ".MB";
        PX_set_blob_file(d, mb.constData());
    }
    // The encoder uses the codepage written into the header, so text bytes match what a reader
    // decodes.
    QStringEncoder enc(wk::import::wk5::codepageName(codepage).constData());
    for (const auto& z : zeilen) {
        std::vector<char> daten(size_t(satz), 0);
        int pos = 0;
        for (size_t i = 0; i < felder.size(); ++i) {
            char* p = daten.data() + pos;
            const int len = f[i].px_flen;
            pos += len;
            // A row shorter than the field list leaves its remaining fields null, and so zero.
            const QVariant v = i < z.size() ? z[i] : QVariant();
            if (v.isNull()) continue;
            switch (felder[i].typ) {
            case pxfAlpha: {
                QByteArray b = enc(v.toString());
                // Encoded text longer than the field is cut to len bytes.
                b.truncate(len);
                PX_put_data_alpha(d, p, len, b.data());
                break;
            }
            case pxfShort: PX_put_data_short(d, p, len, short(v.toInt())); break;
            case pxfLong: PX_put_data_long(d, p, len, v.toInt()); break;
            case pxfDate: {
                const QDate t = v.toDate();
                // Dates go in as a long: PX_GregorianToSdn's day number minus the constant.
                PX_put_data_long(d, p, len, int(PX_GregorianToSdn(t.year(), t.month(), t.day()) - 1721425));
                break;
            }
            case pxfLogical: PX_put_data_byte(d, p, len, v.toBool() ? 1 : 0); break;
            case pxfMemoBLOb: {
                QByteArray b = enc(v.toString());
                // The memo text goes through PX_put_data_blob, which uses the len bytes kept in
                // the record for this field.
                PX_put_data_blob(d, p, len, b.data(), int(b.size()));
                break;
            }
            default: break;
            }
        }
        PX_put_record(d, daten.data());
    }
    PX_close(d);
    PX_delete(d);
    return true;
}

} // namespace wk::test
