/*
 * A dialog that drives its TTImport object tt_: it copies the user's choices into tt_.optionen()
 * and shows tt_'s signals in the labels, the progress bar and the memo. Each zustandGeaendert
 * signal runs knoepfe, so the buttons and option widgets always follow tt_'s state. verbinden
 * copies every option before connecting and, with "automatisch starten" checked, goes straight on
 * to download; download re-reads only the two comment check boxes. During tt_.verbinden and
 * tt_.download the laeuft_ flag is set through Laufend, and closing, Escape and beenden then only
 * ask tt_ to stop. Button actions run inside sicher, which turns database and standard exceptions
 * into error dialogs.
 */
#include "import/teufelsturm/ui/FormTTImport.h"

#include "config/Einstellungen.h"
#include "config/Dialoge.h"
#include "config/Fortschritt.h"
#include "db/Fb.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace wk::import::tt {

namespace {
// The status text before any connection; modusGeaendert compares the status label against it to
// decide whether to ask for a new connection.
const char NichtVerbunden[] = "Noch nicht verbunden.";

// Button actions: a database error is said, never thrown into Qt.
template <typename F>
auto sicher(F f)
{
    // f is captured by value, so the returned callable stays valid as a slot after sicher has
    // returned.
    return [f] {
        try {
            f();
        } catch (const wk::db::DbFehler& e) {
            // The progress display is closed before the error dialog, so it does not stay open
            // behind the message.
            wk::fortschritt().schliessen();
            wk::dialoge().fehler(e.text());
        } catch (const std::exception& e) {
            wk::fortschritt().schliessen();
            // what() is a narrow char string, so it is converted with the local 8-bit encoding.
            wk::dialoge().fehler(QString::fromLocal8Bit(e.what()));
        }
    };
}

// While the import works, the window does not close.
struct Laufend {
    // The destructor clears the flag even when the guarded call throws and sicher catches the
    // exception, so laeuft_ cannot stay true after a failed run.
    explicit Laufend(bool& b) : b_(b) { b_ = true; }
    ~Laufend() { b_ = false; }
    bool& b_;
};

// Sets the object name and, unless zugaenglich is empty, the accessible name, then returns the
// same pointer so a widget is created and named in one expression; EditStart and EditEnde get no
// accessible name.
template <typename W>
W* benannt(W* w, const char* name, const QString& zugaenglich = {})
{
    w->setObjectName(QLatin1String(name));
    if (!zugaenglich.isEmpty()) w->setAccessibleName(zugaenglich);
    return w;
}
} // namespace

TForm_TTImport::TForm_TTImport(QWidget* eltern) : QDialog(eltern)
{
    setObjectName(QStringLiteral("Form_TTImport"));
    setWindowTitle(QStringLiteral("TT Import"));
    setAccessibleName(QStringLiteral("TT Import"));

    LabelStatus = benannt(new QLabel(this), "LabelStatus", QStringLiteral("Status"));
    QFont fett = LabelStatus->font();
    fett.setBold(true);
    LabelStatus->setFont(fett);
    LabelPosition = benannt(new QLabel(this), "LabelPosition", QStringLiteral("Position"));
    LabelZeit = benannt(new QLabel(this), "LabelZeit", QStringLiteral("Zeit"));
    LabelWeg = benannt(new QLabel(this), "LabelWeg", QStringLiteral("Weg"));
    LabelWeg->setMinimumWidth(420);
    LabelKommentare = benannt(new QLabel(this), "LabelKommentare", QStringLiteral("Kommentare"));
    Memo = benannt(new QPlainTextEdit(this), "Memo", QStringLiteral("Kommentare der Seite"));
    Memo->setReadOnly(true);
    Memo->setMinimumHeight(140);

    auto* umfang = new QGroupBox(QStringLiteral("Umfang des Downloads"), this);
    RadioVollstaendig = benannt(new QRadioButton(QStringLiteral("Vollständiger Download"), umfang), "RadioVollstaendig",
                                QStringLiteral("Vollständiger Download"));
    RadioUpdate = benannt(new QRadioButton(QStringLiteral("Update der letzten"), umfang), "RadioUpdate", QStringLiteral("Update der letzten"));
    RadioVollstaendig->setChecked(true);
    ComboAnzahl = benannt(new QComboBox(umfang), "ComboAnzahl", QStringLiteral("Anzahl der Wege"));
    ComboAnzahl->setEditable(true);
    ComboAnzahl->addItems({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500")});
    // The validator limits typed counts to 1..100000; text that still does not parse to a positive
    // number, such as an empty box, becomes 50 in optionenUebernehmen.
    ComboAnzahl->setValidator(new QIntValidator(1, 100000, ComboAnzahl));
    auto* wege = new QLabel(QStringLiteral("Wege"), umfang);
    CheckNurVorhandene = benannt(new QCheckBox(QStringLiteral("nur Kommentare zu vorhandenen Wegen"), umfang), "CheckNurVorhandene",
                                 QStringLiteral("nur Kommentare zu vorhandenen Wegen"));
    CheckNurVorhandene->setToolTip(QStringLiteral("Es werden keine neuen Wege importiert und angelegt"));
    CheckNurNeue = benannt(new QCheckBox(QStringLiteral("nur Kommentare seit dem letzten Download"), umfang), "CheckNurNeue",
                           QStringLiteral("nur Kommentare seit dem letzten Download"));
    CheckNurNeue->setChecked(true);
    auto* gl = new QGridLayout(umfang);
    gl->addWidget(RadioVollstaendig, 0, 0, 1, 3);
    gl->addWidget(RadioUpdate, 1, 0);
    gl->addWidget(ComboAnzahl, 1, 1);
    gl->addWidget(wege, 1, 2);
    gl->addWidget(CheckNurVorhandene, 2, 0, 1, 3);
    gl->addWidget(CheckNurNeue, 3, 0, 1, 3);

    auto* dl = new QGroupBox(QStringLiteral("Download"), this);
    CheckAutomatisch = benannt(new QCheckBox(QStringLiteral("automatisch starten"), dl), "CheckAutomatisch",
                               QStringLiteral("automatisch starten"));
    CheckAutomatisch->setChecked(true);
    (new QVBoxLayout(dl))->addWidget(CheckAutomatisch);

    ButtonVerbinden = benannt(new QPushButton(QStringLiteral("Verbinden"), this), "ButtonVerbinden", QStringLiteral("Verbinden"));
    ButtonVerbinden->setToolTip(QStringLiteral("Online Verbindung zum Teufelsturm-Netzauftritt aufbauen"));
    ButtonDownload = benannt(new QPushButton(QStringLiteral("Download"), this), "ButtonDownload", QStringLiteral("Download"));
    ButtonDownload->setToolTip(QStringLiteral("Download starten"));
    ButtonAbbrechen = benannt(new QPushButton(QStringLiteral("Abbrechen"), this), "ButtonAbbrechen", QStringLiteral("Abbrechen"));
    ButtonAbbrechen->setToolTip(QStringLiteral("Download anhalten"));
    ButtonBeenden = benannt(new QPushButton(QStringLiteral("Beenden"), this), "ButtonBeenden", QStringLiteral("Beenden"));
    ButtonBeenden->setToolTip(QStringLiteral("Programm beenden"));
    // No button becomes the default button through focus, so Enter in the dialog does not start
    // one of these actions.
    for (QPushButton* b : {ButtonVerbinden, ButtonDownload, ButtonAbbrechen, ButtonBeenden}) b->setAutoDefault(false);
    ProgressBar = benannt(new QProgressBar(this), "ProgressBar", QStringLiteral("Fortschritt"));
    ProgressBar->setTextVisible(false);
    // The two hidden spin boxes carry the start and end numbers into the options; EditEnde starts
    // at TTImport::StandardEnde and after verbinden takes the end that tt_ left in its options.
    EditStart = benannt(new QSpinBox(this), "EditStart");
    EditStart->setRange(1, 10000000);
    EditStart->setValue(1);
    EditStart->setVisible(false);
    EditEnde = benannt(new QSpinBox(this), "EditEnde");
    EditEnde->setRange(1, 10000000);
    EditEnde->setValue(TTImport::StandardEnde);
    EditEnde->setVisible(false);

    auto* optionen = new QHBoxLayout;
    optionen->addWidget(umfang, 1);
    optionen->addWidget(dl, 0, Qt::AlignTop);
    auto* leiste = new QHBoxLayout;
    leiste->addWidget(ButtonVerbinden);
    leiste->addWidget(ButtonDownload);
    leiste->addWidget(ButtonAbbrechen);
    leiste->addStretch(1);
    leiste->addWidget(ButtonBeenden);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(LabelPosition);
    zeile->addStretch(1);
    zeile->addWidget(LabelZeit);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LabelStatus);
    l->addLayout(zeile);
    l->addWidget(LabelWeg);
    l->addWidget(LabelKommentare);
    l->addWidget(Memo, 1);
    l->addLayout(optionen);
    l->addWidget(ProgressBar);
    l->addLayout(leiste);

    connect(ButtonVerbinden, &QPushButton::clicked, this, sicher([this] { verbinden(); }));
    connect(ButtonDownload, &QPushButton::clicked, this, sicher([this] { download(); }));
    // Abbrechen is not wrapped in sicher; it only calls tt_.anhalten.
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &TForm_TTImport::abbrechen);
    connect(ButtonBeenden, &QPushButton::clicked, this, sicher([this] { beenden(); }));
    // Any change of mode or count drops a ready connection, because modus and anzahl reach tt_
    // only through verbinden.
    connect(RadioVollstaendig, &QRadioButton::toggled, this, &TForm_TTImport::modusGeaendert);
    connect(ComboAnzahl, &QComboBox::currentTextChanged, this, &TForm_TTImport::modusGeaendert);

    connect(&tt_, &TTImport::statusGeaendert, LabelStatus, &QLabel::setText);
    connect(&tt_, &TTImport::zustandGeaendert, this, [this] { knoepfe(); });
    connect(&tt_, &TTImport::positionGeaendert, this, [this](const QString& t, int pos, int min, int max) {
        LabelPosition->setText(t);
        // The maximum is raised to at least min, so the range never runs backwards; with max 0
        // (e.g. pos 5, min 0, max 0) the bar gets range 0..0 and shows 0.
        ProgressBar->setRange(min, qMax(min, max));
        ProgressBar->setValue(max > 0 ? pos : min);
    });
    connect(&tt_, &TTImport::zeitGeaendert, LabelZeit, &QLabel::setText);
    connect(&tt_, &TTImport::wegGelesen, LabelWeg, &QLabel::setText);
    connect(&tt_, &TTImport::kommentarBlock, this, [this](const QStringList& z) { Memo->setPlainText(z.join(QLatin1Char('\n'))); });
    connect(&tt_, &TTImport::kommentareGezaehlt, this, [this](int gesamt, int diesesWegs) {
        LabelKommentare->setText(QStringLiteral("%1 Kommentare").arg(gesamt));
        setWindowTitle(QStringLiteral("TT Import (%1)").arg(diesesWegs));
    });
    // tt_ can switch off "only new comments" by itself; the check box follows it.
    connect(&tt_, &TTImport::nurNeueKommentareAus, this, [this] { CheckNurNeue->setChecked(false); });
    resize(620, 560);
}

// Each time the window is shown, the display is reset, the count goes back to 50 and "nur
// vorhandene" is read from the stored setting TtNurVorhandeneWege. While a run is active nothing
// is reset.
void TForm_TTImport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (laeuft_) return;
    LabelStatus->setText(QLatin1String(NichtVerbunden));
    LabelPosition->clear();
    LabelZeit->clear();
    LabelWeg->clear();
    LabelKommentare->clear();
    Memo->clear();
    ProgressBar->reset();
    ComboAnzahl->setCurrentText(QStringLiteral("50"));
    CheckNurVorhandene->setChecked(wk::einstellung::TtNurVorhandeneWege.lesen());
    setWindowTitle(QStringLiteral("TT Import"));
    knoepfe();
}

void TForm_TTImport::knoepfe()
{
    const auto z = tt_.zustand();
    // Verbinden, Beenden and the option widgets are usable only when nothing runs (NichtVerbunden
    // or Bereit); Download only when Bereit, Abbrechen only while connecting or reading.
    const bool frei = z == TTImport::Zustand::NichtVerbunden || z == TTImport::Zustand::Bereit;
    ButtonVerbinden->setEnabled(frei);
    ButtonDownload->setEnabled(z == TTImport::Zustand::Bereit);
    ButtonAbbrechen->setEnabled(z == TTImport::Zustand::Laeuft || z == TTImport::Zustand::Verbindet);
    ButtonBeenden->setEnabled(frei);
    for (QWidget* w : {static_cast<QWidget*>(RadioVollstaendig), static_cast<QWidget*>(RadioUpdate),
                       static_cast<QWidget*>(ComboAnzahl), static_cast<QWidget*>(CheckNurVorhandene),
                       static_cast<QWidget*>(CheckNurNeue)})
        w->setEnabled(frei);
}

void TForm_TTImport::modusGeaendert()
{
    // A ready connection was made with the previous mode and count, so it is dropped and a new
    // connection is needed; before the first connection the status stays as it is.
    if (tt_.zustand() == TTImport::Zustand::Bereit) tt_.trennen();
    if (LabelStatus->text() != QLatin1String(NichtVerbunden)) LabelStatus->setText(QStringLiteral("Neuverbindung erforderlich."));
    knoepfe();
}

void TForm_TTImport::optionenUebernehmen()
{
    auto& o = tt_.optionen();
    o.modus = RadioUpdate->isChecked() ? TTImport::Modus::Update : TTImport::Modus::Vollstaendig;
    const int n = ComboAnzahl->currentText().trimmed().toInt();
    // A count that is not positive falls back to 50.
    o.anzahl = n > 0 ? n : 50;
    o.nurVorhandeneWege = CheckNurVorhandene->isChecked();
    o.nurNeueKommentare = CheckNurNeue->isChecked();
    o.start = EditStart->value();
    o.ende = EditEnde->value();
}

void TForm_TTImport::verbinden()
{
    optionenUebernehmen();
    bool ok = false;
    {
        // The block keeps laeuft_ set exactly for the duration of tt_.verbinden.
        Laufend l(laeuft_);
        ok = tt_.verbinden();
    }
    // The end number shown follows the value tt_ holds after connecting.
    EditEnde->setValue(tt_.optionen().ende);
    // A failed connection in update mode switches off automatic start.
    if (!ok && RadioUpdate->isChecked()) CheckAutomatisch->setChecked(false);
    knoepfe();
    if (ok && CheckAutomatisch->isChecked()) download();
}

void TForm_TTImport::download()
{
    // Does nothing unless tt_ is Bereit. The option widgets stay enabled while Bereit, so the two
    // comment options are taken again here; mode and count changes instead go through
    // modusGeaendert.
    if (tt_.zustand() != TTImport::Zustand::Bereit) return;
    auto& o = tt_.optionen();
    o.nurVorhandeneWege = CheckNurVorhandene->isChecked();
    o.nurNeueKommentare = CheckNurNeue->isChecked();
    TTImport::Ergebnis e;
    {
        Laufend l(laeuft_);
        e = tt_.download();
    }
    knoepfe();
    // After the closing message the window ends as "Beenden" does; a run
    // whose storing was cancelled stays open to be tried again.
    if (e.gespeichert) beenden();
}

// Only asks tt_ to stop; the running download call returns by itself and clears laeuft_.
void TForm_TTImport::abbrechen() { tt_.anhalten(); }

void TForm_TTImport::beenden()
{
    // Ignored while a connect or download is running.
    if (laeuft_) return;
    tt_.optionen().nurVorhandeneWege = CheckNurVorhandene->isChecked();
    tt_.beenden();
    // hide() sends no close event, so closeEvent does not run tt_.beenden again.
    hide();
}

void TForm_TTImport::closeEvent(QCloseEvent* e)
{
    // Closed while reading: the reading stops first, then the window ends by itself.
    if (laeuft_) {
        tt_.anhalten();
        // Ignoring the event keeps the window open until the run has stopped.
        e->ignore();
        return;
    }
    tt_.optionen().nurVorhandeneWege = CheckNurVorhandene->isChecked();
    tt_.beenden();
    QDialog::closeEvent(e);
}

// Escape while running only stops the run; otherwise it ends the window the same way Beenden does.
void TForm_TTImport::reject()
{
    if (laeuft_) {
        tt_.anhalten();
        return;
    }
    beenden();
}

} // namespace wk::import::tt
