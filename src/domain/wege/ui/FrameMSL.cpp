/*
 * A form for a route's additional climbing data, bound to the SetMSL dataset through a
 * formular::Bindung. It covers pitch count, length and time, UIAA grades, and approach, entry,
 * descent and protection notes on tabs. oeffnen posts a pending edit, fills the grade lists on
 * first use, opens the dataset for the route and shows its row. The start point is picked through
 * the startpunktWaehlen callback and stored in APUNKT. Every value change of SetMSL is passed on
 * as geaendert.
 */
#include "domain/wege/ui/FrameMSL.h"

#include "config/Dialoge.h"
#include "db/DM1.h"
#include "domain/wege/Wege.h"
#include "domain/wege/ui/WegFelder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wk::wege {

using db::dm1;
using wk::formular::Bindung;
using namespace felder;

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
    // The three grade boxes are bound here but filled only in listenOeffnen, which oeffnen calls
    // before showing a row.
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
        // Without a callback, or without an active and non-empty dataset, the button does nothing.
        if (!startpunktWaehlen || !s.aktiv() || s.leer()) return;
        const int neu = startpunktWaehlen(int(s.zahl(QStringLiteral("APUNKT"))));
        // A result of 0 or below clears APUNKT to NULL.
        s.setzeWert(QStringLiteral("APUNKT"), neu > 0 ? QVariant(neu) : QVariant());
        // APUNKT has no bound widget, so its display text is refreshed here by hand.
        EditStartpunkt->setText(startpunktAnzeige());
    });
    // This covers every value change of SetMSL, including the APUNKT write above, not only those
    // made through this form.
    connect(&dm1().SetMSL(), &db::Datensatz::wertGeaendert, this, [this] { Q_EMIT geaendert(); });
}

void TFrameMSL::listenOeffnen()
{
    // The lists are filled only once per form.
    if (listenOffen_) return;
    listenOffen_ = true;
    // The table's own empty row would stand beside the list's empty entry.
    QVector<QVariantMap> uiaa;
    for (const QVariantMap& r : fctNachschlag(Nachschlag::GradeUIAA))
        if (!r.value(QStringLiteral("GRDUIAA")).toString().trimmed().isEmpty()) uiaa << r;
    for (auto* box : {BoxUIAA, BoxAUIAA}) {
        // Both UIAA boxes use GRDXUIAA as item data and GRDUIAA as item text.
        Bindung::fuellen(box, uiaa, QStringLiteral("GRDXUIAA"), [](const QVariantMap& r) { return feld(r, "GRDUIAA"); });
    }
    BoxA->clear();
    BoxA->addItem(QString(), QVariant());
    // BoxA gets the empty entry and then the items 0 to 5, with data equal to the number shown.
    for (int i = 0; i <= 5; ++i) BoxA->addItem(QString::number(i), i);
}

void TFrameMSL::oeffnen(int wegId)
{
    listenOeffnen();
    // Posts any edit of the previously shown route before the dataset moves on. The result of this
    // save is not checked.
    speichern();
    auto& s = dm1().SetMSL();
    s.oeffnen(wegId);
    Tabs->setCurrentIndex(0);
    bindung_->anzeigen();
    EditStartpunkt->setText(startpunktAnzeige());
}

bool TFrameMSL::speichern()
{
    auto& s = dm1().SetMSL();
    // With no pending edit this reports success without touching the database.
    if (!s.bearbeitet()) return true;
    try {
        s.post();
        // Commits right after the post, so a successful save also commits.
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
    // With no active row the field shows empty rather than calling startpunktText.
    if (!s.aktiv() || s.leer()) return {};
    return startpunktText(int(s.zahl(QStringLiteral("APUNKT"))));
}

} // namespace wk::wege
