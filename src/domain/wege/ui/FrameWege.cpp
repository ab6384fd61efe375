#include "domain/wege/ui/FrameWege.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "domain/grade/ui/DlgEinstufung.h"
#include "domain/grade/ui/GradBox.h"
#include "domain/grade/Grade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wk::wege {

using db::dm1;

namespace {
const QString S_ID = QStringLiteral("ID");

QLineEdit* nurLesen(QWidget* eltern, const QString& hinweis)
{
    auto* e = new QLineEdit(eltern);
    e->setReadOnly(true);
    e->setToolTip(hinweis);
    return e;
}

QToolButton* punkte(QWidget* eltern, const QString& hinweis = {})
{
    auto* b = new QToolButton(eltern);
    b->setText(QStringLiteral("..."));
    b->setToolTip(hinweis);
    return b;
}

QWidget* zeile(QWidget* a, QWidget* b, QWidget* c = nullptr)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, 1);
    l->addWidget(b);
    if (c) l->addWidget(c);
    return w;
}

using wk::formular::Bindung;

// A text box that may shrink to three lines: the form fits a 1024x768 screen
// and the box grows with the room there is.
QPlainTextEdit* notizfeld(QWidget* eltern = nullptr)
{
    auto* m = new QPlainTextEdit(eltern);
    m->setMinimumHeight(m->fontMetrics().lineSpacing() * 3 + 2 * m->frameWidth() + 8);
    return m;
}

QString feld(const QVariantMap& r, const char* s) { return r.value(QString::fromLatin1(s)).toString(); }

// Windows colour order (blue-green-red) to a colour.
QColor bgrFarbe(int bgr) { return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff); }

void komboListen(QComboBox* qw, QComboBox* si)
{
    Bindung::fuellen(qw, fctNachschlag(Nachschlag::Q), S_ID,
                     [](const QVariantMap& r) { return (feld(r, "Q") + QLatin1Char(' ') + feld(r, "W_HINT")).trimmed(); });
    Bindung::fuellen(si, fctNachschlag(Nachschlag::SI), S_ID,
                     [](const QVariantMap& r) { return (feld(r, "AKZ") + QLatin1Char(' ') + feld(r, "TEXT")).trimmed(); });
}

const char* const EigenschaftHinweis[7] = {"Charakter des Weges", "Anforderung des Weges", "Sicherung des Weges",
                                           "Neigung des Weges", "weitere Informationen zur Lage und Ausrichtung des Weges",
                                           "zusätzliche Informationen", "Besondere Eignung des Weges für ..."};
} // namespace

// ---------------------------------------------------------------- TDLG_C

TDLG_C::TDLG_C(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DLG_C"));
    auto* l = new QVBoxLayout(this);
    Titel = new QLabel(this);
    Liste = new QListWidget(this);
    LabelRinge = new QLabel(QStringLiteral("Anzahl der Ringe:"), this);
    Ringe = new QSpinBox(this);
    Ringe->setRange(0, 50);
    auto* knoepfe = new QDialogButtonBox(this);
    BtnOK = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    BtnAbbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    l->addWidget(Titel);
    l->addWidget(Liste, 1);
    l->addWidget(zeile(LabelRinge, Ringe));
    l->addWidget(knoepfe);
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(320, 420);
}

void TDLG_C::laden(Eigenschaft e, int wegId)
{
    art_ = e;
    wegId_ = wegId;
    setWindowTitle(eigenschaftDef(e).titel);
    Titel->setText(eigenschaftDef(e).titel);
    liste_ = eigenschaftListe(e, wegId);
    Liste->clear();
    for (const auto& eintrag : liste_) {
        auto* item = new QListWidgetItem(eintrag.text, Liste);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(eintrag.an ? Qt::Checked : Qt::Unchecked);
    }
    const bool sicherung = e == Eigenschaft::Sicherung;
    LabelRinge->setVisible(sicherung);
    Ringe->setVisible(sicherung);
    ringeAnfangs_ = sicherung ? int(dm1().SetWege().zahl(QStringLiteral("NR"))) : 0;
    Ringe->setValue(ringeAnfangs_);
}

QList<EigenschaftEintrag> TDLG_C::eintraege() const
{
    QList<EigenschaftEintrag> l = liste_;
    for (int i = 0; i < l.size() && i < Liste->count(); ++i) l[i].an = Liste->item(i)->checkState() == Qt::Checked;
    return l;
}

bool TDLG_C::speichern()
{
    // The ticks and the number of rings are kept together or not at all.
    try {
        db::Arbeitsschritt schritt;
        eigenschaftenSpeichern(art_, wegId_, eintraege());
        if (art_ == Eigenschaft::Sicherung && Ringe->value() != ringeAnfangs_) {
            auto& s = dm1().SetWege();
            s.setzeWert(QStringLiteral("NR"), Ringe->value());
            s.post();
        }
        schritt.abschliessen();
        return true;
    } catch (const db::DbFehler& f) {
        dialoge().fehler(f.meldung());
        return false;
    }
}

bool TDLG_C::bearbeiten(Eigenschaft e, int wegId)
{
    laden(e, wegId);
    if (exec() != QDialog::Accepted) return false;
    return speichern();
}

// ---------------------------------------------------------------- TFrameMSL

TFrameMSL::TFrameMSL(QWidget* parent) : QWidget(parent), bindung_(new Bindung(dm1().SetMSL(), this))
{
    setObjectName(QStringLiteral("FrameMSL"));
    auto* l = new QVBoxLayout(this);
    auto* oben = new QGridLayout;
    EditNSL = new QLineEdit(this);
    EditNSL->setToolTip(QStringLiteral("Anzahl der Seillängen"));
    EditL = new QLineEdit(this);
    EditL->setToolTip(QStringLiteral("Länge der Kletterei (Klettermeter)"));
    EditTK = new QLineEdit(this);
    EditTK->setToolTip(QStringLiteral("Zeitdauer einer Begehung"));
    // One line: the figures are short.
    for (QLineEdit* e : {EditNSL, EditL, EditTK}) e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    oben->addWidget(new QLabel(QStringLiteral("Seillängen")), 0, 0);
    oben->addWidget(EditNSL, 0, 1);
    oben->addWidget(new QLabel(QStringLiteral("Länge")), 0, 2);
    oben->addWidget(EditL, 0, 3);
    oben->addWidget(new QLabel(QStringLiteral("m")), 0, 4);
    oben->addWidget(new QLabel(QStringLiteral("Kletterei")), 0, 5);
    oben->addWidget(EditTK, 0, 6);
    oben->addWidget(new QLabel(QStringLiteral("Stunden")), 0, 7);
    oben->setColumnStretch(8, 1);
    l->addLayout(oben);

    auto* grad = new QGroupBox(QStringLiteral("Einstufung (UIAA)"), this);
    auto* gl = new QHBoxLayout(grad);
    BoxUIAA = new QComboBox(grad);
    BoxUIAA->setToolTip(QStringLiteral("Schwierigkeit bei freier Durchsteigung"));
    BoxAUIAA = new QComboBox(grad);
    BoxAUIAA->setToolTip(QStringLiteral("Schwierigkeit bei nicht freier Durchsteigung"));
    BoxA = new QComboBox(grad);
    BoxA->setToolTip(QStringLiteral("Schwierigkeit bei künstlicher Kletterei"));
    EditEinstufung = new QLineEdit(grad);
    EditEinstufung->setToolTip(QStringLiteral("Freitext zur Schwierigkeitseinstufung"));
    gl->addWidget(BoxUIAA);
    gl->addWidget(new QLabel(QStringLiteral("(")));
    gl->addWidget(BoxAUIAA);
    gl->addWidget(new QLabel(QStringLiteral("A")));
    gl->addWidget(BoxA);
    gl->addWidget(new QLabel(QStringLiteral(")")));
    gl->addWidget(EditEinstufung, 1);
    l->addWidget(grad);

    Tabs = new QTabWidget(this);
    auto* zustieg = new QWidget;
    auto* zl = new QGridLayout(zustieg);
    EditStartpunkt = nurLesen(zustieg, QStringLiteral("Ausgangspunkt"));
    BtnStartpunkt = punkte(zustieg, QStringLiteral("Ausgangspunkt"));
    EditTZ = new QLineEdit(zustieg);
    EditTZ->setToolTip(QStringLiteral("Zeitdauer des Zustieges"));
    EditTZ->setMaximumWidth(EditTZ->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    MemoZustieg = notizfeld(zustieg);
    MemoZustieg->setToolTip(QStringLiteral("Hinweise zum Zustieg"));
    zl->addWidget(new QLabel(QStringLiteral("Ausgangspunkt")), 0, 0);
    zl->addWidget(zeile(EditStartpunkt, BtnStartpunkt), 0, 1);
    zl->addWidget(new QLabel(QStringLiteral("Stunden")), 0, 2);
    zl->addWidget(EditTZ, 0, 3);
    zl->addWidget(MemoZustieg, 1, 0, 1, 4);
    Tabs->addTab(zustieg, QStringLiteral("Zustieg"));
    MemoEinstieg = notizfeld();
    MemoEinstieg->setToolTip(QStringLiteral("Hinweise zum Einstieg"));
    Tabs->addTab(MemoEinstieg, QStringLiteral("Einstieg"));
    auto* abstieg = new QWidget;
    auto* al = new QGridLayout(abstieg);
    MemoAbstieg = notizfeld(abstieg);
    MemoAbstieg->setToolTip(QStringLiteral("Hinweise zum Abstieg"));
    EditTA = new QLineEdit(abstieg);
    EditTA->setToolTip(QStringLiteral("Zeitdauer des Abstieges"));
    al->addWidget(MemoAbstieg, 0, 0, 1, 2);
    al->addWidget(new QLabel(QStringLiteral("Stunden")), 1, 0);
    al->addWidget(EditTA, 1, 1);
    Tabs->addTab(abstieg, QStringLiteral("Abstieg"));
    MemoSicherung = notizfeld();
    MemoSicherung->setToolTip(QStringLiteral("Hinweise zur Sicherung"));
    Tabs->addTab(MemoSicherung, QStringLiteral("Sicherung"));
    l->addWidget(Tabs, 1);

    auto& b = *bindung_;
    b.zahl(EditNSL, QStringLiteral("NSL"), 0, 9999);
    b.zahl(EditL, QStringLiteral("L"), 0, 9999);
    b.text(EditTK, QStringLiteral("TK"));
    b.liste(BoxUIAA, QStringLiteral("GRDXUIAA"));
    b.liste(BoxAUIAA, QStringLiteral("GRDXAUIAA"));
    b.liste(BoxA, QStringLiteral("GRDAUIAA"));
    b.text(EditEinstufung, QStringLiteral("EINSTUFUNG"));
    b.text(EditTZ, QStringLiteral("TZ"));
    b.memo(MemoZustieg, QStringLiteral("ZUSTIEG"));
    b.memo(MemoEinstieg, QStringLiteral("EINSTIEG"));
    b.memo(MemoAbstieg, QStringLiteral("ABSTIEG"));
    b.text(EditTA, QStringLiteral("TA"));
    b.memo(MemoSicherung, QStringLiteral("SICHERUNG"));

    connect(BtnStartpunkt, &QToolButton::clicked, this, [this] {
        auto& s = dm1().SetMSL();
        if (!startpunktWaehlen || !s.aktiv() || s.leer()) return;
        const int neu = startpunktWaehlen(int(s.zahl(QStringLiteral("APUNKT"))));
        s.setzeWert(QStringLiteral("APUNKT"), neu > 0 ? QVariant(neu) : QVariant());
        EditStartpunkt->setText(startpunktAnzeige());
    });
    connect(&dm1().SetMSL(), &db::Datensatz::wertGeaendert, this, [this] { Q_EMIT geaendert(); });
}

void TFrameMSL::listenOeffnen()
{
    if (listenOffen_) return;
    listenOffen_ = true;
    // The table's own empty row would stand beside the list's empty entry.
    QVector<QVariantMap> uiaa;
    for (const QVariantMap& r : fctNachschlag(Nachschlag::GradeUIAA))
        if (!r.value(QStringLiteral("GRDUIAA")).toString().trimmed().isEmpty()) uiaa << r;
    for (auto* box : {BoxUIAA, BoxAUIAA}) {
        Bindung::fuellen(box, uiaa, QStringLiteral("GRDXUIAA"), [](const QVariantMap& r) { return feld(r, "GRDUIAA"); });
    }
    BoxA->clear();
    BoxA->addItem(QString(), QVariant());
    for (int i = 0; i <= 5; ++i) BoxA->addItem(QString::number(i), i);
}

void TFrameMSL::oeffnen(int wegId)
{
    listenOeffnen();
    posten();
    auto& s = dm1().SetMSL();
    s.oeffnen(wegId);
    Tabs->setCurrentIndex(0);
    bindung_->anzeigen();
    EditStartpunkt->setText(startpunktAnzeige());
}

bool TFrameMSL::posten()
{
    auto& s = dm1().SetMSL();
    if (!s.bearbeitet()) return true;
    try {
        s.post();
        dm1().commitRetaining();
        return true;
    } catch (const db::DbFehler& f) {
        dialoge().fehler(f.meldung());
        return false;
    }
}

QString TFrameMSL::startpunktAnzeige() const
{
    auto& s = dm1().SetMSL();
    if (!s.aktiv() || s.leer()) return {};
    return startpunktText(int(s.zahl(QStringLiteral("APUNKT"))));
}

// ---------------------------------------------------------------- common part

WegFormBasis::WegFormBasis(QWidget* parent) : FormBasis(dm1().SetWege(), parent)
{
    BtnPost = knopfSpeichern();
    BtnAbbrechen = knopfVerwerfen();
    BtnBegehung = new QPushButton(QStringLiteral("Begehung"), this);
    BtnBegehung->setToolTip(QStringLiteral("Neue Begehung dieses Weges anlegen"));
    BtnBegehung->setAccessibleName(QStringLiteral("Neue Begehung"));
    BtnWeg = new QPushButton(QStringLiteral("Weg"), this);
    BtnWeg->setToolTip(QStringLiteral("Diesen Weg löschen"));
    BtnWeg->setAccessibleName(QStringLiteral("Weg löschen"));
    BtnWeg->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(BtnBegehung, &QPushButton::clicked, this, [this] {
        if (speichern() && wegId_ > 0) Q_EMIT neueBegehung(wegId_);
    });
    connect(BtnWeg, &QPushButton::clicked, this, [this] { loeschen(); });
    // A new route thrown away leaves no new-route state behind.
    connect(this, &FormBasis::verworfen, this, [this] { neuAnlage_ = false; });
}

bool WegFormBasis::vorSpeichern()
{
    if (dm1().SetWege().text(QStringLiteral("WEG")).trimmed().isEmpty()) {
        dialoge().warnung(klettersteig() ? QStringLiteral("Bitte gib einen Namen für den Klettersteig ein.")
                                         : QStringLiteral("Bitte gib einen Namen für den Weg ein."));
        return false;
    }
    return true;
}

void WegFormBasis::nachSpeichern()
{
    wegId_ = id();
    neuAnlage_ = false;
    knoepfeFreigeben(true);
}

bool WegFormBasis::vorOeffnen()
{
    if (!ausstehendeSpeichern()) return false;
    knoepfeFreigeben(!neuAnlage_);
    return true;
}

void WegFormBasis::knoepfeFreigeben(bool an)
{
    BtnBegehung->setEnabled(an);
    BtnWeg->setEnabled(an);
}

void WegFormBasis::loeschen()
{
    if (dm1().SetWege().bearbeitet()) dm1().SetWege().abbrechen();
    const int id = wegId_;
    try {
        if (!wegLoeschen(id, klettersteig())) return;
    } catch (const db::DbFehler& e) {
        // Nothing was deleted: the route stays shown.
        dialoge().fehler(e.meldung());
        return;
    }
    dm1().SetWege().schliessen();
    bindung().leeren();
    wegId_ = 0;
    // Nothing can be made under the deleted route.
    knoepfeFreigeben(false);
    Q_EMIT geloescht(id);
}

// ---------------------------------------------------------------- TFrameWege

TFrameWege::TFrameWege(QWidget* parent) : WegFormBasis(parent)
{
    setObjectName(QStringLiteral("FrameWege"));
    auto* haupt = new QVBoxLayout(this);
    GruppeWeg = new QGroupBox(QStringLiteral("Weg"), this);
    auto* gw = new QGridLayout(GruppeWeg);
    EditName = new QLineEdit(GruppeWeg);
    EditName->setToolTip(QStringLiteral("Name des Weges"));
    EditName->setAccessibleName(QStringLiteral("Name"));
    EditName->installEventFilter(this);
    EditName2 = new QLineEdit(GruppeWeg);
    EditName2->setToolTip(QStringLiteral("Weitere Namen, landessprachliche Bezeichnung"));
    gw->addWidget(new QLabel(QStringLiteral("Name")), 0, 0);
    gw->addWidget(EditName, 0, 1, 1, 3);
    gw->addWidget(EditName2, 1, 1, 1, 3);

    GruppeSachsen = new QGroupBox(QStringLiteral("Einstufung (sächsisch)"), GruppeWeg);
    auto* gs = new QGridLayout(GruppeSachsen);
    BoxAF = new GradBox(GruppeSachsen);
    BoxAF->setToolTip(QStringLiteral("Einstufung - sächsisch af  (die Angabe im Kletterführer)"));
    BoxOU = new GradBox(GruppeSachsen);
    BoxOU->setToolTip(QStringLiteral("Einstufung - sächsisch af ohne Unterstützung  (die Klammer-Angabe im Kletterführer)"));
    BoxRP = new GradBox(GruppeSachsen);
    BoxRP->setToolTip(QStringLiteral("Einstufung - sächsisch RP  (die RP-Angabe im Kletterführer)"));
    BoxSP = new SprungBox(GruppeSachsen);
    BoxSP->setToolTip(QStringLiteral("gegebenenfalls Sprungschwierigkeit"));
    BoxOU->setVorschlag([this] { return BoxAF->grad(); });
    BoxRP->setVorschlag([this] { return BoxAF->grad(); });
    for (QComboBox* c : {static_cast<QComboBox*>(BoxAF), static_cast<QComboBox*>(BoxOU), static_cast<QComboBox*>(BoxRP),
                         static_cast<QComboBox*>(BoxSP)}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(5);
    }
    gs->addWidget(new QLabel(QStringLiteral("af")), 0, 0);
    gs->addWidget(BoxAF, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("(")), 0, 2, Qt::AlignRight);
    gs->addWidget(BoxOU, 0, 3);
    gs->addWidget(new QLabel(QStringLiteral("o.U.)")), 0, 4);
    gs->addWidget(new QLabel(QStringLiteral("RP")), 1, 0);
    gs->addWidget(BoxRP, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Sprung")), 1, 2, 1, 1, Qt::AlignRight);
    gs->addWidget(BoxSP, 1, 3);
    gs->setColumnStretch(5, 1);
    gw->addWidget(GruppeSachsen, 2, 0, 1, 4);

    LabelHoehle = new QLabel(QStringLiteral("Einstufung"), GruppeWeg);
    BoxHoehle = new QComboBox(GruppeWeg);
    BoxHoehle->addItem(QString(), QVariant());
    for (int i = 1; i <= 5; ++i) BoxHoehle->addItem(QString::number(i), i);
    gw->addWidget(LabelHoehle, 3, 0);
    gw->addWidget(BoxHoehle, 3, 1);

    GruppeOriginal = new QGroupBox(QStringLiteral("Original Einstufung"), GruppeWeg);
    auto* go = new QHBoxLayout(GruppeOriginal);
    EditGRDO = new QLineEdit(GruppeOriginal);
    go->addWidget(EditGRDO);
    gw->addWidget(GruppeOriginal, 4, 0, 1, 4);

    CheckB = new QCheckBox(QStringLiteral("bedeutend"), GruppeWeg);
    CheckB->setToolTip(QStringLiteral("Klettersportlich/historisch besonders bedeutender Weg"));
    CheckX = new QCheckBox(QStringLiteral("markiert"), GruppeWeg);
    CheckX->setToolTip(QStringLiteral("nutzerunabhängige ('globale') Markierung"));
    CheckPrivat = new QCheckBox(QStringLiteral("privat"), GruppeWeg);
    CheckPrivat->setToolTip(QStringLiteral("Weg als privat markieren"));
    auto* haken = new QHBoxLayout;
    haken->addWidget(CheckB);
    haken->addWidget(CheckX);
    haken->addWidget(CheckPrivat);
    haken->addStretch(1);
    gw->addLayout(haken, 5, 0, 1, 4);
    haupt->addWidget(GruppeWeg);

    Tabs = new QTabWidget(this);
    // "Bewertung"
    auto* bew = new QWidget;
    auto* bl = new QGridLayout(bew);
    BoxQW = new QComboBox(bew);
    BoxQW->setToolTip(QStringLiteral("Bewertung der Qualität des Weges"));
    BoxSI = new QComboBox(bew);
    BoxSI->setToolTip(QStringLiteral("Bewertung der Sicherung des Weges"));
    bl->addWidget(new QLabel(QStringLiteral("Qualität")), 0, 0);
    bl->addWidget(BoxQW, 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("Sicherung")), 1, 0);
    bl->addWidget(BoxSI, 1, 1);
    GruppeFuehrer = new QGroupBox(QStringLiteral("Kletterführer"), bew);
    auto* fl = new QGridLayout(GruppeFuehrer);
    BoxWHaupt = new QComboBox(GruppeFuehrer);
    BoxWHaupt->setToolTip(QStringLiteral("Bewertung im Standardführer"));
    BoxWKKF = new QComboBox(GruppeFuehrer);
    BoxWKKF->setToolTip(QStringLiteral("Bewertung im Kompaktführer"));
    CheckAHaupt = new QCheckBox(QStringLiteral("!"), GruppeFuehrer);
    CheckAKKF = new QCheckBox(QStringLiteral("!"), GruppeFuehrer);
    for (auto* c : {CheckAHaupt, CheckAKKF}) c->setToolTip(QStringLiteral("Ausrufezeichen für schlechte Sicherung"));
    EditGradHaupt = nurLesen(GruppeFuehrer, QStringLiteral("abweichende Einstufung im Standardführer"));
    EditGradKKF = nurLesen(GruppeFuehrer, QStringLiteral("abweichende Einstufung im Kompaktführer"));
    auto* btnHaupt = punkte(GruppeFuehrer, EditGradHaupt->toolTip());
    auto* btnKKF = punkte(GruppeFuehrer, EditGradKKF->toolTip());
    EditGradHaupt->installEventFilter(this);
    EditGradKKF->installEventFilter(this);
    fl->addWidget(new QLabel(QStringLiteral("Standardführer")), 0, 0);
    fl->addWidget(BoxWHaupt, 0, 1);
    fl->addWidget(CheckAHaupt, 0, 2);
    fl->addWidget(zeile(EditGradHaupt, btnHaupt), 0, 3);
    fl->addWidget(new QLabel(QStringLiteral("Kompaktführer")), 1, 0);
    fl->addWidget(BoxWKKF, 1, 1);
    fl->addWidget(CheckAKKF, 1, 2);
    fl->addWidget(zeile(EditGradKKF, btnKKF), 1, 3);
    bl->addWidget(GruppeFuehrer, 2, 0, 1, 2);
    GruppeUIAA = new QGroupBox(QStringLiteral("Einstufung UIAA"), bew);
    auto* ul = new QHBoxLayout(GruppeUIAA);
    EditUIAA = nurLesen(GruppeUIAA, QStringLiteral("Einstufung UIAA"));
    auto* btnUIAA = punkte(GruppeUIAA, QStringLiteral("UIAA Einstufung des Weges bearbeiten"));
    ul->addWidget(zeile(EditUIAA, btnUIAA));
    bl->addWidget(GruppeUIAA, 3, 0, 1, 2);
    bl->setRowStretch(4, 1);
    Tabs->addTab(bew, QStringLiteral("Bewertung"));

    for (int i = 0; i < 7; ++i) {
        EditEigenschaft[i] = nurLesen(this, QString::fromUtf8(EigenschaftHinweis[i]));
        BtnEigenschaft[i] = punkte(this, QString::fromUtf8(EigenschaftHinweis[i]));
        connect(BtnEigenschaft[i], &QToolButton::clicked, this, [this, i] { eigenschaftBearbeiten(Eigenschaft(i)); });
    }
    // "Charakter"
    auto* cha = new QWidget;
    auto* cl = new QFormLayout(cha);
    const char* const namen[4] = {"Charakter", "Anforderung", "Sicherung", "Neigung"};
    for (int i = 0; i < 4; ++i) cl->addRow(QString::fromUtf8(namen[i]), zeile(EditEigenschaft[i], BtnEigenschaft[i]));
    GruppeMSL = new QGroupBox(cha);
    auto* ml = new QVBoxLayout(GruppeMSL);
    auto* mslText = new QLabel(QStringLiteral("Zusätzliche Informationen für Wege mit mehreren Seillängen"), GruppeMSL);
    mslText->setWordWrap(true);
    ml->addWidget(mslText);
    EditMSL = nurLesen(GruppeMSL, mslText->text());
    BtnMSL = punkte(GruppeMSL, QStringLiteral("Zusatzinformationen bearbeiten"));
    BtnMSLLoeschen = new QToolButton(GruppeMSL);
    BtnMSLLoeschen->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BtnMSLLoeschen->setToolTip(QStringLiteral("Zusatzinformationen löschen"));
    ml->addWidget(zeile(EditMSL, BtnMSL, BtnMSLLoeschen));
    cl->addRow(GruppeMSL);
    Tabs->addTab(cha, QStringLiteral("Charakter"));
    // "Info"
    auto* inf = new QWidget;
    auto* il = new QFormLayout(inf);
    BoxAusrichtung = new QComboBox(inf);
    BoxAusrichtung->setToolTip(QStringLiteral("Ausrichtung des Weges"));
    LabelAusrichtung = new QLabel(QStringLiteral("Lage"), inf);
    il->addRow(LabelAusrichtung, zeile(BoxAusrichtung, EditEigenschaft[4], BtnEigenschaft[4]));
    il->addRow(QStringLiteral("Info"), zeile(EditEigenschaft[5], BtnEigenschaft[5]));
    il->addRow(QStringLiteral("Eignung"), zeile(EditEigenschaft[6], BtnEigenschaft[6]));
    MemoCrux = notizfeld(inf);
    il->addRow(QStringLiteral("Crux"), MemoCrux);
    BoxStatus = new QComboBox(inf);
    BoxStatus->setToolTip(QStringLiteral("Sperrungen"));
    il->addRow(QStringLiteral("Sperrung"), BoxStatus);
    Tabs->addTab(inf, QStringLiteral("Info"));
    // "Tipps"
    auto* tip = new QWidget;
    auto* tl = new QFormLayout(tip);
    MemoBeschreibung = notizfeld(tip);
    MemoTipp = notizfeld(tip);
    MemoNotiz = notizfeld(tip);
    tl->addRow(QStringLiteral("Wegverlauf"), MemoBeschreibung);
    tl->addRow(QStringLiteral("Tipps"), MemoTipp);
    tl->addRow(QStringLiteral("Notizen"), MemoNotiz);
    Tabs->addTab(tip, QStringLiteral("Tipps"));
    // "Alpin"
    MSL = new TFrameMSL;
    TabAlpin = Tabs->addTab(MSL, QStringLiteral("Alpin"));
    Tabs->setTabVisible(TabAlpin, false);
    haupt->addWidget(Tabs, 1);

    EditErstbegehung = nurLesen(this, QStringLiteral("Daten der Erstbegehung"));
    BtnErstbegehung = punkte(this, QStringLiteral("Daten der Erstbegehung"));
    auto* eb = new QHBoxLayout;
    eb->addWidget(new QLabel(QStringLiteral("Erstbegehung")));
    eb->addWidget(zeile(EditErstbegehung, BtnErstbegehung), 1);
    haupt->addLayout(eb);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnPost);
    knoepfe->addWidget(BtnAbbrechen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(BtnBegehung);
    knoepfe->addWidget(BtnWeg);
    haupt->addLayout(knoepfe);

    auto& b = bindung();
    b.text(EditName, QStringLiteral("WEG"));
    b.text(EditName2, QStringLiteral("NAME2"));
    b.grad(BoxAF, QStringLiteral("GRDX"));
    b.grad(BoxOU, QStringLiteral("GRDXOU"));
    b.grad(BoxRP, QStringLiteral("GRDXRP"));
    b.sprung(BoxSP, QStringLiteral("GRDSP"));
    b.liste(BoxHoehle, QStringLiteral("GRDX"));
    b.text(EditGRDO, QStringLiteral("GRDO"));
    b.flag(CheckB, QStringLiteral("B"));
    b.flag(CheckX, QStringLiteral("X"));
    b.flag(CheckPrivat, QStringLiteral("PRIVAT"));
    b.liste(BoxQW, QStringLiteral("QW"));
    b.liste(BoxSI, QStringLiteral("SI"));
    b.liste(BoxWHaupt, QStringLiteral("W_HAUPT"));
    b.liste(BoxWKKF, QStringLiteral("W_KKF"));
    b.flag(CheckAHaupt, QStringLiteral("A_HAUPT"));
    b.flag(CheckAKKF, QStringLiteral("A_KKF"));
    b.liste(BoxAusrichtung, QStringLiteral("AUSRICHTUNG"));
    b.memo(MemoCrux, QStringLiteral("CRUX"));
    b.liste(BoxStatus, QStringLiteral("STATUS"));
    b.memo(MemoBeschreibung, QStringLiteral("BESCHREIBUNG"));
    b.memo(MemoTipp, QStringLiteral("TIPP"));
    b.memo(MemoNotiz, QStringLiteral("NOTIZ"));

    connect(btnHaupt, &QToolButton::clicked, this, [this] { fuehrerGradBearbeiten(0); });
    connect(btnKKF, &QToolButton::clicked, this, [this] { fuehrerGradBearbeiten(1); });
    connect(btnUIAA, &QToolButton::clicked, this, [this] { mslBearbeiten(); });
    connect(BtnMSL, &QToolButton::clicked, this, [this] { mslBearbeiten(); });
    connect(BtnMSLLoeschen, &QToolButton::clicked, this, [this] { mslLoeschenKnopf(); });
    connect(BtnErstbegehung, &QToolButton::clicked, this, [this] { erstbegehung(); });
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int i) { tabGewechselt(i); });
    connect(EditName, &QLineEdit::textEdited, this, [this](const QString& t) { nameGeaendert(t); });
    connect(MSL, &TFrameMSL::geaendert, this, [this] { EditUIAA->setText(db::fctUIAAGrad(wegId_)); });
}

int TFrameWege::typ() const { return int(dm1().SetWege().zahl(QStringLiteral("TYP"))); }

void TFrameWege::listenOeffnen()
{
    if (listenOffen_) return;
    listenOffen_ = true;
    BoxAF->listeAusDb(dm1().verbindung());
    BoxOU->listeAusDb(dm1().verbindung());
    BoxRP->listeAusDb(dm1().verbindung());
    BoxSP->listeAusDb(dm1().verbindung());
    komboListen(BoxQW, BoxSI);
    Bindung::fuellen(BoxWHaupt, fctNachschlag(Nachschlag::WertungHaupt), S_ID,
                     [](const QVariantMap& r) { return feld(r, "WHAUPT"); });
    Bindung::fuellen(BoxWKKF, fctNachschlag(Nachschlag::WertungKKF), S_ID,
                     [](const QVariantMap& r) { return feld(r, "WKKF"); });
    Bindung::fuellen(BoxAusrichtung, fctNachschlag(Nachschlag::Ausrichtung), S_ID,
                     [](const QVariantMap& r) { return feld(r, "AUSRICHTUNG"); });
    Bindung::fuellen(BoxStatus, fctNachschlag(Nachschlag::Status), S_ID,
                     [](const QVariantMap& r) { return feld(r, "STATUS"); });
}

void TFrameWege::wegZeigen(int id)
{
    if (!vorOeffnen()) return;
    listenOeffnen();
    for (auto* e : EditEigenschaft) e->clear();
    EditMSL->clear();
    EditUIAA->clear();
    EditErstbegehung->clear();
    BtnErstbegehung->setEnabled(!neuAnlage_);

    FuehrerBoxen fb;
    if (fuehrerBoxen(id, fb)) {
        GruppeFuehrer->setVisible(fb.kletterfuehrer);
        GruppeOriginal->setVisible(fb.original);
        GruppeOriginal->setTitle(fb.skalaAkz.isEmpty() ? QStringLiteral("Original Einstufung")
                                                       : QStringLiteral("Original Einstufung (%1)").arg(fb.skalaAkz));
    }

    wegId_ = id;
    dm1().SetWege().oeffnen(id);
    korrigiert_ = false;
    felderAnzeigen();
}

void TFrameWege::neuZeigen()
{
    neuAnlage_ = true;
    knoepfeFreigeben(false);
    listenOeffnen();
    for (auto* e : EditEigenschaft) e->clear();
    EditMSL->clear();
    EditUIAA->clear();
    EditErstbegehung->clear();
    BtnErstbegehung->setEnabled(false);
    FuehrerBoxen fb;
    if (fuehrerBoxenGipfel(int(dm1().SetWege().zahl(QStringLiteral("GIPFEL_ID"))), fb)) {
        GruppeFuehrer->setVisible(fb.kletterfuehrer);
        GruppeOriginal->setVisible(fb.original);
        GruppeOriginal->setTitle(fb.skalaAkz.isEmpty() ? QStringLiteral("Original Einstufung")
                                                       : QStringLiteral("Original Einstufung (%1)").arg(fb.skalaAkz));
    }
    wegId_ = id();
    korrigiert_ = false;
    Tabs->setCurrentIndex(0);
    felderAnzeigen();
    EditName->setFocus();
}

void TFrameWege::nachAnzeige()
{
    auto& s = dm1().SetWege();
    // Multi-pitch details.
    GruppeUIAA->setVisible(false);
    mslAnzeigen();
    // Inputs by route type.
    const int t = typ();
    const bool hoehle = t == 50;
    GruppeSachsen->setVisible(!hoehle);
    BoxAusrichtung->setVisible(!hoehle);
    LabelAusrichtung->setVisible(!hoehle);
    EditEigenschaft[int(Eigenschaft::Lage)]->setVisible(!hoehle);
    BtnEigenschaft[int(Eigenschaft::Lage)]->setVisible(!hoehle);
    GruppeMSL->setVisible(!hoehle);
    if (hoehle) GruppeFuehrer->setVisible(false);
    LabelHoehle->setVisible(hoehle);
    BoxHoehle->setVisible(hoehle);
    if (t == 10) GruppeUIAA->setVisible(true);
    // Guidebook grades.
    const auto z = [&s](const char* c) { return int(s.zahl(QString::fromLatin1(c))); };
    EditGradHaupt->setText(GradFormatieren(z("GRDX_HAUPT"), z("GRDXOU_HAUPT"), z("GRDXRP_HAUPT"), QString(), z("GRDSP_HAUPT")));
    EditGradKKF->setText(GradFormatieren(z("GRDX_KKF"), z("GRDXOU_KKF"), z("GRDXRP_KKF"), QStringLiteral("KKF"), z("GRDSP_KKF")));
    eigenschaftenAnzeigen();
    const QString eb = wegId_ > 0 ? db::fctErstbegehungText(wegId_, false) : QString();
    EditErstbegehung->setText(eb);
    EditErstbegehung->setToolTip(eb.isEmpty() ? QStringLiteral("Daten der Erstbegehung") : QStringLiteral("Erstbegehung: ") + eb);
    tabMarkerSetzen();
    nameFaerben();
}

void TFrameWege::mslAnzeigen()
{
    const int n = wegId_ > 0 ? mslAnzahl(wegId_) : 0;
    if (n == 0) {
        Tabs->setTabVisible(TabAlpin, false);
        EditMSL->clear();
        return;
    }
    Tabs->setTabVisible(TabAlpin, true);
    MSL->oeffnen(wegId_);
    EditMSL->setText(mslZusammenfassung(wegId_));
    EditUIAA->setText(db::fctUIAAGrad(wegId_));
}

void TFrameWege::eigenschaftenAnzeigen()
{
    for (int i = 0; i < 7; ++i) EditEigenschaft[i]->setText(fctEigenschaftText(Eigenschaft(i), wegId_));
}

QString TFrameWege::eigenschaftAnzeige(Eigenschaft e) const { return EditEigenschaft[int(e)]->text(); }

void TFrameWege::tabMarkerSetzen()
{
    auto& s = dm1().SetWege();
    const auto voll = [&s](const char* c) { return !s.text(QString::fromLatin1(c)).trimmed().isEmpty(); };
    const auto e = [this](Eigenschaft x) { return !EditEigenschaft[int(x)]->text().isEmpty(); };
    marker_[1] = voll("CRUX") || e(Eigenschaft::Charakter) || e(Eigenschaft::Anforderung) || e(Eigenschaft::Sicherung) ||
                 e(Eigenschaft::Neigung) || !EditMSL->text().isEmpty();
    marker_[2] = voll("CRUX") || e(Eigenschaft::Eignung) || e(Eigenschaft::Lage) || e(Eigenschaft::Info) ||
                 s.zahl(QStringLiteral("STATUS")) >= 1 || s.zahl(QStringLiteral("AUSRICHTUNG")) >= 1;
    marker_[3] = voll("NOTIZ") || voll("BESCHREIBUNG") || voll("TIPP");
    const QIcon icon = style()->standardIcon(QStyle::SP_FileDialogInfoView);
    for (int i = 1; i <= 3; ++i) Tabs->setTabIcon(i, marker_[i] ? icon : QIcon());
}

bool TFrameWege::tabMarkiert(int tab) const { return tab >= 0 && tab < 5 && marker_[tab]; }

void TFrameWege::tabGewechselt(int i)
{
    MSL->listenOeffnen();
    MSL->Tabs->setCurrentIndex(0);
    if ((i == 1 || i == 2) && dm1().SetWege().zustand() == db::Datensatz::Zustand::Einfuegen) posten();
    MSL->posten();
    if (wegId_ > 0) EditUIAA->setText(db::fctUIAAGrad(wegId_));
}

void TFrameWege::eigenschaftBearbeiten(Eigenschaft e)
{
    if (!posten() || wegId_ <= 0) return;
    dm1().commitRetaining();
    TDLG_C dlg(this);
    if (dlg.bearbeiten(e, wegId_)) {
        EditEigenschaft[int(e)]->setText(fctEigenschaftText(e, wegId_));
        tabMarkerSetzen();
    }
}

void TFrameWege::fuehrerGradBearbeiten(int fuehrer)
{
    auto& s = dm1().SetWege();
    if (!s.aktiv() || s.leer()) return;
    const auto f = fuehrer == 0 ? TDLG_Einstufung::Fuehrer::Standard : TDLG_Einstufung::Fuehrer::Kompakt;
    TDLG_Einstufung dlg(this);
    const QString text = dlg.bearbeiten(s, f);
    (fuehrer == 0 ? EditGradHaupt : EditGradKKF)->setText(text);
}

void TFrameWege::mslBearbeiten()
{
    if (!posten() || wegId_ <= 0) return;
    mslAnlegen(wegId_);
    dm1().commitRetaining();
    Tabs->setTabVisible(TabAlpin, true);
    MSL->oeffnen(wegId_);
    Tabs->setCurrentIndex(TabAlpin);
    EditMSL->setText(mslZusammenfassung(wegId_));
}

void TFrameWege::mslLoeschenKnopf()
{
    if (wegId_ <= 0) return;
    auto& m = dm1().SetMSL();
    if (m.bearbeitet()) m.abbrechen();
    mslLoeschen(wegId_);
    dm1().commitRetaining();
    m.schliessen();
    Tabs->setTabVisible(TabAlpin, false);
    EditMSL->clear();
    EditUIAA->clear();
    tabMarkerSetzen();
}

void TFrameWege::erstbegehung()
{
    if (!posten() || wegId_ <= 0) return;
    bool neu = false;
    const int id = erstbegehungOeffnen(wegId_, &neu);
    if (id <= 0) return;
    hide();
    Q_EMIT erstbegehungZeigen(id, neu);
}

void TFrameWege::nameGeaendert(const QString& t)
{
    if (!autokorrektur().an()) return;
    int cursor = EditName->cursorPosition();
    const QString neu = autokorrektur().anwenden(t, cursor);
    if (neu == t) return;
    EditName->setText(neu);    // goes to the dataset through the binding
    EditName->setCursorPosition(cursor);
}

void TFrameWege::nameFaerben()
{
    QPalette p = EditName->palette();
    if (EditName->text().trimmed().isEmpty()) {
        p.setColor(QPalette::Base, bgrFarbe(pflichtfarbe_));
    } else {
        p = EditName2->palette();
    }
    EditName->setPalette(p);
}

bool TFrameWege::eventFilter(QObject* o, QEvent* e)
{
    if (o == EditName && e->type() == QEvent::FocusOut) nameFaerben();
    if ((o == EditGradHaupt || o == EditGradKKF) && e->type() == QEvent::MouseButtonRelease) {
        fuehrerGradBearbeiten(o == EditGradHaupt ? 0 : 1);
        return true;
    }
    return WegFormBasis::eventFilter(o, e);
}

// ---------------------------------------------------------------- TFrameKlettersteige

TFrameKlettersteige::TFrameKlettersteige(QWidget* parent) : WegFormBasis(parent)
{
    setObjectName(QStringLiteral("FrameKlettersteige"));
    BtnWeg->setToolTip(QStringLiteral("Diesen Klettersteig löschen"));
    BtnBegehung->setToolTip(QStringLiteral("Neue Begehung dieses Klettersteigs anlegen"));
    auto* haupt = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(QStringLiteral("Klettersteig"), this);
    auto* l = new QFormLayout(gruppe);
    EditName = new QLineEdit(gruppe);
    EditName2 = new QLineEdit(gruppe);
    EditName2->setToolTip(QStringLiteral("Weitere Namen, landessprachliche Bezeichnung"));
    CheckB = new QCheckBox(QStringLiteral("bedeutend"), gruppe);
    BoxQW = new QComboBox(gruppe);
    BoxSI = new QComboBox(gruppe);
    MemoBeschreibung = notizfeld(gruppe);
    MemoTipp = notizfeld(gruppe);
    MemoNotiz = notizfeld(gruppe);
    l->addRow(QStringLiteral("Name"), EditName);
    l->addRow(QString(), EditName2);
    l->addRow(QString(), CheckB);
    l->addRow(QStringLiteral("Qualität"), BoxQW);
    l->addRow(QStringLiteral("Sicherung"), BoxSI);
    l->addRow(QStringLiteral("Beschreibung"), MemoBeschreibung);
    l->addRow(QStringLiteral("Tipp"), MemoTipp);
    l->addRow(QStringLiteral("Notizen"), MemoNotiz);
    haupt->addWidget(gruppe, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnPost);
    knoepfe->addWidget(BtnAbbrechen);
    knoepfe->addStretch(1);
    knoepfe->addWidget(BtnBegehung);
    knoepfe->addWidget(BtnWeg);
    haupt->addLayout(knoepfe);

    auto& b = bindung();
    b.text(EditName, QStringLiteral("WEG"));
    EditName->setAccessibleName(QStringLiteral("Name"));
    pflichtfeld(EditName);
    b.text(EditName2, QStringLiteral("NAME2"));
    b.flag(CheckB, QStringLiteral("B"));
    b.liste(BoxQW, QStringLiteral("QW"));
    b.liste(BoxSI, QStringLiteral("SI"));
    b.memo(MemoBeschreibung, QStringLiteral("BESCHREIBUNG"));
    b.memo(MemoTipp, QStringLiteral("TIPP"));
    b.memo(MemoNotiz, QStringLiteral("NOTIZ"));
}

void TFrameKlettersteige::neuZeigen()
{
    neuAnlage_ = true;
    knoepfeFreigeben(false);
    if (!listenOffen_) {
        listenOffen_ = true;
        komboListen(BoxQW, BoxSI);
    }
    wegId_ = id();
    felderAnzeigen();
    EditName->setFocus();
}

void TFrameKlettersteige::klettersteigZeigen(int id)
{
    if (!vorOeffnen()) return;
    if (!listenOffen_) {
        listenOffen_ = true;
        komboListen(BoxQW, BoxSI);
    }
    wegId_ = id;
    dm1().SetWege().oeffnen(id);
    felderAnzeigen();
}

} // namespace wk::wege
