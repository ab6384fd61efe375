/*
 * Builds the pyramid frame, with a bar of choices above a chart view, and draws the grade pyramid
 * from the figures that dm_.pyramide returns. The constructor restores the grade choice and the
 * attempts switch from stored settings. Each later change writes its setting back and calls
 * neuZeichnen, which repeats the last zeichnen call with the stored person and year. zeichnen
 * reads the figures into pyramide_, builds a new stacked series with one bar set per style group
 * that has any entries, and then sets the axis range and the title. satz finds a group's set
 * through the "gruppe" property that zeichnen puts on each set.
 */
#include "stats/ui/FramePyramide.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "stats/ui/DiagrammExport.h"
#include "stats/ui/Diagrammstil.h"
#include "stats/ui/Stilgruppen.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>
#include <cmath>

namespace wk::stats {

TFramePyramide::TFramePyramide(TDM_Statistik& dm, QWidget* eltern) : QWidget(eltern), dm_(dm)
{
    setObjectName(QStringLiteral("FramePyramide"));
    setAccessibleName(QStringLiteral("Pyramide"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto* leiste = new QHBoxLayout;
    leiste->setContentsMargins(6, 4, 6, 0);
    auto* gradText = new QLabel(QStringLiteral("Grad:"), this);
    leiste->addWidget(gradText);
    gradWahl = new QComboBox(this);
    gradWahl->setObjectName(QStringLiteral("PyramideGrad"));
    gradWahl->setAccessibleName(QStringLiteral("Grad"));
    gradWahl->addItems({QStringLiteral("Grad des Weges"), QStringLiteral("Grad der Begehung")});
    gradWahl->setToolTip(QStringLiteral("Grad der Begehung: die Einstufung, die der Stil der Begehung nennt (af, o.U., RP)"));
    gradText->setBuddy(gradWahl);
    // The stored choice selects index 1 only when it reads "Begehung", ignoring surrounding blanks
    // and case; any other value selects the route's grade. This runs before the connect below, so
    // restoring it neither writes the setting back nor draws.
    gradWahl->setCurrentIndex(einstellung::PyramideGrad.lesen().trimmed().compare(QLatin1String("Begehung"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    leiste->addWidget(gradWahl);
    versucheWahl = new QCheckBox(QStringLiteral("Versuche anzeigen"), this);
    versucheWahl->setObjectName(QStringLiteral("PyramideVersuche"));
    // Restored before the toggled connect, so the restore does not trigger a drawing.
    versucheWahl->setChecked(einstellung::PyramideVersuche.lesen());
    leiste->addWidget(versucheWahl);
    leiste->addStretch(1);
    stilgruppenKnopf = new QPushButton(QStringLiteral("Stilgruppen ..."), this);
    stilgruppenKnopf->setObjectName(QStringLiteral("PyramideStilgruppen"));
    stilgruppenKnopf->setToolTip(QStringLiteral("Eigene Begehungsstile einer Gruppe der Pyramide zuordnen"));
    leiste->addWidget(stilgruppenKnopf);
    l->addLayout(leiste);

    chart = neuesDiagramm();
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignBottom);
    ansicht = new Diagrammansicht(chart, this);
    ansicht->setObjectName(QStringLiteral("ChartPyramide"));
    ansicht->setAccessibleName(QStringLiteral("Diagramm Pyramide"));
    l->addWidget(ansicht, 1);
    // The title is read when an export happens, so the export names whatever zeichnen set last.
    exportMenueEinrichten(ansicht, [this] { return chart->title(); });

    connect(gradWahl, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index 1 is stored as "Begehung" and index 0 as "Weg", the same text the constructor
        // compares against.
        einstellung::PyramideGrad.setzen(i == 1 ? QStringLiteral("Begehung") : QStringLiteral("Weg"));
        neuZeichnen();
    });
    connect(versucheWahl, &QCheckBox::toggled, this, [this](bool an) {
        einstellung::PyramideVersuche.setzen(an);
        neuZeichnen();
    });
    connect(stilgruppenKnopf, &QPushButton::clicked, this, [this] { stilgruppenBearbeiten(); });
}

// Matches the "gruppe" property that zeichnen sets to the group's index. The result is nullptr
// before the first drawing, and also for a group whose total was zero, because that group got no
// set.
QBarSet* TFramePyramide::satz(Stilgruppe g) const
{
    if (!reihe) return nullptr;
    for (QBarSet* s : reihe->barSets())
        if (s->property("gruppe").toInt() == int(g)) return s;
    return nullptr;
}

void TFramePyramide::neuZeichnen()
{
    // Does nothing until zeichnen has stored a positive person. A database error is shown in a
    // message and is not passed on.
    if (person_ <= 0) return;
    try {
        zeichnen(person_, jahr_);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFramePyramide::zeichnen(int pid, int jahr)
{
    // Person and year are stored first, so that a later neuZeichnen repeats exactly this drawing.
    person_ = pid;
    jahr_ = jahr;
    PyramidenOptionen o;
    o.grad = gradWahl->currentIndex() == 1 ? Gradart::Begehung : Gradart::Weg;
    o.jahr = jahr;
    o.versuche = versucheWahl->isChecked();
    // Kept in the member because the hover handlers below read the bars from it when the mouse
    // moves.
    pyramide_ = dm_.pyramide(pid, o);

    const QLocale de(QLocale::German, QLocale::Germany);
    QStringList kategorien;
    for (const Pyramidenbalken& b : pyramide_.balken) kategorien << b.text;
    // A new series is made for every drawing, and reihe points at the new one afterwards.
    reihe = new QHorizontalStackedBarSeries;
    reihe->setBarWidth(0.75);
    double rechts = 0, links = 0;
    for (int i = 0; i < AnzahlStilgruppen; ++i) {
        const auto g = Stilgruppe(i);
        const int summe = pyramide_.summe(g);
        // A group with a zero total gets no set, so it has no legend entry and no result from
        // satz.
        if (summe == 0) continue;
        // Attempts stand apart, to the left of the axis.
        const double vorzeichen = g == Stilgruppe::Versuch ? -1 : 1;
        QVector<double> werte;
        // Attempts are negated, so a grade with 3 attempts gets a bar of -3, which is drawn left
        // of the axis.
        for (const Pyramidenbalken& b : pyramide_.balken) werte << vorzeichen * b.n[size_t(i)];
        // The label carries the total in German number format; for example, 1234 reads "(1.234)".
        QBarSet* s = neuerSatz(stilgruppeText(g) + QStringLiteral(" (") + de.toString(summe) + QLatin1Char(')'), werte,
                               stilgruppeFarbe(g), false);
        s->setProperty("gruppe", i);
        reihe->append(s);
        connect(s, &QBarSet::hovered, this, [this, g](bool ueber, int index) {
            // Qt passes the category index, which is also the index into pyramide_.balken. An
            // index outside that range, or leaving the bar, hides the tooltip.
            if (!ueber || index < 0 || index >= pyramide_.balken.size()) {
                QToolTip::hideText();
                return;
            }
            const Pyramidenbalken& b = pyramide_.balken[index];
            // The tooltip shows the stored count, which is positive even for attempts, although
            // their bars are drawn negative.
            QToolTip::showText(QCursor::pos(), b.text + QStringLiteral(": ") + stilgruppeText(g) + QStringLiteral(" ") +
                                                   QLocale(QLocale::German, QLocale::Germany).toString(b.n[size_t(g)]),
                               ansicht);
        });
    }
    // The two ends are taken over all bars: rechts is the largest erfolge() and links the largest
    // attempt count.
    for (const Pyramidenbalken& b : pyramide_.balken) {
        rechts = std::max(rechts, double(b.erfolge()));
        links = std::max(links, double(b.n[size_t(Stilgruppe::Versuch)]));
    }
    balkenSetzen(chart, reihe, kategorien);
    // Room for both sides; whole steps.
    for (QAbstractAxis* a : chart->axes())
        if (auto* w = qobject_cast<QValueAxis*>(a)) {
            // Each side gets a 10% margin rounded up. For example, 7 attempts and 15 successes
            // give -8 to 17 before applyNiceNumbers widens the range. With no successes the right
            // end is 1, so the range is never empty.
            w->setRange(links > 0 ? -std::ceil(links * 1.1) : 0, rechts > 0 ? std::ceil(rechts * 1.1) : 1);
            w->applyNiceNumbers();
        }
    // A year of 0 (or below) gives the all-years title.
    QString titel = jahr > 0 ? QStringLiteral("Pyramide %1").arg(jahr) : QStringLiteral("Pyramide (alle Jahre)");
    titel += o.grad == Gradart::Begehung ? QStringLiteral(" - Grad der Begehung") : QStringLiteral(" - Grad des Weges");
    chart->setTitle(titel);
    // The legend is shown only when the pyramid has figures.
    chart->legend()->setVisible(!pyramide_.leer());
}

void TFramePyramide::stilgruppenBearbeiten()
{
    QVector<EigenerStil> stile;
    try {
        // If the styles cannot be read, the error is shown and the dialog does not open.
        stile = dm_.eigeneStile();
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
        return;
    }
    TDLG_Stilgruppen d(stile, this);
    // The pyramid is drawn again only when the dialog is accepted.
    if (d.exec() == QDialog::Accepted) neuZeichnen();
}

} // namespace wk::stats
