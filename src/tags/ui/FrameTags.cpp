/*
 * Builds the form for one placed tag, a row of VTAG, whose note and link are bound to the dataset
 * while number, time set and type info are filled from fctZuordnung by pcdMarkierungZeigen.
 * vtagId_ holds the shown row's key and is 0 when the form is empty; nachAnzeigen then clears
 * those fields and disables the buttons. A link can be picked as an image or document file, is
 * stored as an absolute native path, and "Anzeigen" passes it on through dokumentZeigen when the
 * file exists. Deleting removes the row and reports it through geloescht.
 */
#include "tags/ui/FrameTags.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/Datensatz.h"
#include "tags/Markierungen.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace wk::tags {

// Rows are chosen by ID; only note and link belong to the dataset, which changes existing rows
// only.
std::unique_ptr<wk::db::Datensatz> setTagsAnlegen()
{
    wk::db::Datensatz::Definition d;
    d.name = QStringLiteral("SetTAGS");
    d.tabelle = QStringLiteral("VTAG");
    d.auswahlSpalte = QStringLiteral("ID");
    d.spalten = {QStringLiteral("NOTIZ"), QStringLiteral("LINK")};
    d.nurAendern = true;
    d.art = wk::db::Satzart::Markierung;
    d.elternSpalte = QStringLiteral("ZIEL_ID");
    return std::make_unique<wk::db::Datensatz>(wk::db::dm1().verbindung(), d);
}

namespace {

// Lists every image format Qt can read, e.g. png and jpg give "Bilder (*.png *.jpg)".
QString bilderFilter()
{
    QStringList muster;
    for (const QByteArray& f : QImageReader::supportedImageFormats()) muster << QStringLiteral("*.") + QString::fromLatin1(f);
    return QStringLiteral("Bilder (") + muster.join(QLatin1Char(' ')) + QStringLiteral(")");
}

// Starts in the folder of the current link when that folder exists, otherwise in the user's
// documents folder; a relative link is taken from the working directory by QFileInfo.
QString startOrdner(const QString& link)
{
    const QFileInfo i(link);
    if (!link.isEmpty() && i.dir().exists()) return i.absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

TFrameTAGS::TFrameTAGS(wk::db::Datensatz& ds, QWidget* eltern) : FormBasis(ds, eltern)
{
    setObjectName(QStringLiteral("FrameTAGS"));
    auto* l = new QVBoxLayout(this);
    auto* grp = new QGroupBox(QStringLiteral("Markierung"));
    grp->setObjectName(QStringLiteral("GrpMarkierung"));
    auto* g = new QGridLayout(grp);
    LblSchluessel = new QLabel;
    LblSchluessel->setObjectName(QStringLiteral("LblSchluessel"));
    EdtZeitstempel = new QLineEdit;
    EdtZeitstempel->setObjectName(QStringLiteral("EdtZeitstempel"));
    EdtZeitstempel->setAccessibleName(QStringLiteral("gesetzt am"));
    EdtZeitstempel->setReadOnly(true);
    EdtInfo = new QLineEdit;
    EdtInfo->setObjectName(QStringLiteral("EdtInfo"));
    EdtInfo->setAccessibleName(QStringLiteral("Info"));
    EdtInfo->setReadOnly(true);
    EdtNotiz = bindung().memo(new QPlainTextEdit, QStringLiteral("NOTIZ"));
    EdtNotiz->setObjectName(QStringLiteral("EdtNotiz"));
    EdtNotiz->setAccessibleName(QStringLiteral("Notiz"));
    g->addWidget(new QLabel(QStringLiteral("Nr.")), 0, 0);
    g->addWidget(LblSchluessel, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("gesetzt am")), 1, 0);
    g->addWidget(EdtZeitstempel, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Info")), 2, 0);
    g->addWidget(EdtInfo, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Notiz")), 3, 0, Qt::AlignTop);
    g->addWidget(EdtNotiz, 3, 1);
    g->addWidget(navigator(), 4, 1, Qt::AlignRight);
    l->addWidget(grp, 1);

    auto* link = new QGroupBox(QStringLiteral("Link"));
    link->setObjectName(QStringLiteral("GrpLink"));
    auto* ll = new QVBoxLayout(link);
    EdtLink = bindung().text(new QLineEdit, QStringLiteral("LINK"));
    EdtLink->setObjectName(QStringLiteral("EdtLink"));
    EdtLink->setAccessibleName(QStringLiteral("Link"));
    ll->addWidget(EdtLink);
    auto* knoepfe = new QHBoxLayout;
    BtnBild = new QPushButton(QStringLiteral("Bild"));
    BtnBild->setObjectName(QStringLiteral("BtnBild"));
    BtnBild->setToolTip(QStringLiteral("Verknüpfung zu einem Bild anlegen"));
    BtnDokument = new QPushButton(QStringLiteral("Dokument"));
    BtnDokument->setObjectName(QStringLiteral("BtnDokument"));
    BtnDokument->setToolTip(QStringLiteral("Verknüpfung zu einem Dokument (Datei) anlegen"));
    BtnAnzeigen = new QPushButton(QStringLiteral("Anzeigen"));
    BtnAnzeigen->setObjectName(QStringLiteral("BtnAnzeigen"));
    BtnAnzeigen->setToolTip(QStringLiteral("Verknüpftes Bild/Dokument anzeigen"));
    for (QPushButton* b : {BtnBild, BtnDokument, BtnAnzeigen}) knoepfe->addWidget(b);
    knoepfe->addStretch(1);
    ll->addLayout(knoepfe);
    l->addWidget(link);

    auto* unten = new QHBoxLayout;
    BtnLoeschen = new QPushButton(QStringLiteral("Markierung"));
    BtnLoeschen->setObjectName(QStringLiteral("BtnMarkierungLoeschen"));
    BtnLoeschen->setAccessibleName(QStringLiteral("Markierung löschen"));
    BtnLoeschen->setToolTip(QStringLiteral("Diese Markierung löschen"));
    unten->addWidget(BtnLoeschen);
    unten->addStretch(1);
    l->addLayout(unten);

    connect(BtnBild, &QPushButton::clicked, this, &TFrameTAGS::bildWaehlen);
    connect(BtnDokument, &QPushButton::clicked, this, &TFrameTAGS::dokumentWaehlen);
    connect(BtnAnzeigen, &QPushButton::clicked, this, &TFrameTAGS::anzeigen);
    connect(BtnLoeschen, &QPushButton::clicked, this, [this] { loeschen(); });
    // A link typed by hand can be shown as soon as there is one.
    connect(EdtLink, &QLineEdit::textChanged, this, [this](const QString& t) { BtnAnzeigen->setEnabled(!t.trimmed().isEmpty()); });
}

// With pending edits that are not saved, the current row stays and false is returned. An unknown
// key empties the form; the time is shown as day.month.year hours:minutes:seconds.
bool TFrameTAGS::pcdMarkierungZeigen(int vtagId)
{
    auto& ds = datensatz();
    if (ds.bearbeitet() && !ausstehendeSpeichern()) return false;
    const Zuordnung z = fctZuordnung(vtagId);
    vtagId_ = z.gefunden ? vtagId : 0;
    if (!z.gefunden) {
        ds.schliessen();
        felderAnzeigen();
        return false;
    }
    ds.oeffnen(vtagId);
    LblSchluessel->setText(QString::number(vtagId));
    EdtZeitstempel->setText(z.zeitstempel.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    EdtInfo->setText(z.info);
    felderAnzeigen();
    return true;
}

void TFrameTAGS::nachAnzeigen()
{
    const bool da = vtagId_ > 0 && datensatz().aktiv() && !datensatz().leer();
    BtnAnzeigen->setEnabled(da && !EdtLink->text().trimmed().isEmpty());
    for (QPushButton* b : {BtnBild, BtnDokument, BtnLoeschen}) b->setEnabled(da);
    if (!da) {
        LblSchluessel->clear();
        EdtZeitstempel->clear();
        EdtInfo->clear();
    }
}

// An empty name from a cancelled dialog changes nothing. The path is made absolute and stored with
// native separators in edit mode, so it is written with the next save, not here.
void TFrameTAGS::linkSetzen(const QString& datei)
{
    if (datei.isEmpty() || vtagId_ <= 0) return;
    auto& ds = datensatz();
    if (!ds.bearbeitet()) ds.bearbeiten();
    ds.setzeWert(QStringLiteral("LINK"), QDir::toNativeSeparators(QFileInfo(datei).absoluteFilePath()));
    felderAnzeigen();
    BtnAnzeigen->setEnabled(true);
}

void TFrameTAGS::bildWaehlen()
{
    linkSetzen(wk::dialoge().dateiOeffnen(QStringLiteral("Bild wählen"), startOrdner(EdtLink->text()), bilderFilter()));
}

void TFrameTAGS::dokumentWaehlen()
{
    linkSetzen(wk::dialoge().dateiOeffnen(QStringLiteral("Dokument wählen"), startOrdner(EdtLink->text()),
                                          QStringLiteral("Dokumente (*.htm *.html *.txt *.pdf)")));
}

// Converts the stored link back to '/' separators; only an existing regular file is passed on, so
// a folder or missing file gives the error message.
void TFrameTAGS::anzeigen()
{
    const QString link = QDir::fromNativeSeparators(EdtLink->text().trimmed());
    if (link.isEmpty() || !QFileInfo(link).isFile()) {
        wk::dialoge().fehler(QStringLiteral("Die verknüpfte Datei konnte nicht gefunden werden!"));
        return;
    }
    Q_EMIT dokumentZeigen(link);
}

// The user is asked only when the note has text. Edits are cancelled and the dataset closed before
// the delete so no pending write targets the removed row; the form stays empty even when the
// delete fails, and geloescht is emitted only when it succeeded.
bool TFrameTAGS::loeschen()
{
    if (vtagId_ <= 0) return false;
    if (!EdtNotiz->toPlainText().trimmed().isEmpty() &&
        !wk::dialoge().frageJaNein(QStringLiteral("Möchtest du diese Markierung und die Notiz dazu jetzt löschen?")))
        return false;
    const int id = vtagId_;
    auto& ds = datensatz();
    if (ds.bearbeitet()) ds.abbrechen();
    ds.schliessen();
    vtagId_ = 0;
    bool weg = false;
    try {
        weg = fctMarkierungLoeschen(id);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(e.meldung());
    }
    felderAnzeigen();
    if (weg) Q_EMIT geloescht(id);
    return weg;
}

} // namespace wk::tags
