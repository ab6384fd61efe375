// The statistics view in the main window as the program puts it together:
// the side button builds the topic tree, a topic shows its chart in the right
// half and its text in the information pane; the person view's button shows
// its tip once.
#include "programm_fixture.h"

#include "Katalog.h"
#include "TestDb.h"
#include "app/FormTipp.h"
#include "app/Module.h"
#include "db/DM1.h"
#include "stats/Statistik.h"
#include "stats/ui/FrameDiagramme.h"
#include "stats/ui/FramePyramide.h"
#include "tree/Baum.h"

#include <QBarSet>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using wk::app::TFormMain;

namespace {

class StatistikFenster : public wk::test::ProgrammTest {
protected:
    void SetUp() override
    {
        ProgrammTest::SetUp();
        QFile::copy(QStringLiteral(WK_PROGRAM_DIR "/WKOInfoTexte.XML"), ordner_->datei(QStringLiteral("WKOInfoTexte.XML")));
        QFile::setPermissions(ordner_->datei(QStringLiteral("WKOInfoTexte.XML")), QFile::ReadOwner | QFile::WriteOwner);
        // A user with a few ascents in the home region of the sample catalogue.
        anna_ = angemeldetVorDemStart(QStringLiteral("Kühn"), QStringLiteral("Anna"));
        vorDemStart([anna = anna_.person](wk::test::Katalog& k) {
            k.sql(QStringLiteral("insert into begehungen (id, beg_guid, weg_id, datum, du, x) "
                                 "select first 3 1000 + w.id, w.weg_guid, w.id, '01.05.2024', 'F', 'F' from wege w "
                                 "join gipfel g on g.id = w.gipfel_id join gebiete a on a.id = g.gebiet_id "
                                 "where a.region_id = 6 and w.grdx > 0 order by w.id"));
            k.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, art, v, versuch, posnr) "
                                 "select b.id, :P, (select first 1 id from begart where vorstieg = 'T' and id > 0), 'T', 'F', 1 "
                                 "from begehungen b where b.id > 1000"), {{"P", anna}});
        });
        ASSERT_TRUE(starten()) << dialoge_->texte().join(QLatin1Char('|')).toStdString();
    }
    Nutzer anna_;
};

TEST_F(StatistikFenster, TopicShowsChartAndText)
{
    TFormMain& f = fenster();
    f.ButtonAnsicht30->click();
    wk::tree::TBaum& baum = module_->baum();
    EXPECT_EQ(baum.ansicht(), 30);
    ASSERT_EQ(baum.topLevelItemCount(), 12);
    auto* frame = f.findChild<wk::stats::TFrameDiagramme*>();
    ASSERT_TRUE(frame);
    // "Pyramide" last: the three leads (no style, nothing tried before) in the right half, its text below the tree.
    baum.setCurrentItem(baum.topLevelItem(11));
    baum.TreeMainClick();
    EXPECT_EQ(f.sichtbaresFormular(), frame);
    EXPECT_EQ(frame->hauptDiagramm(), frame->FramePyramide);
    EXPECT_EQ(frame->FramePyramide->pyramide().summe(wk::stats::Stilgruppe::OnsightFlash), 3);
    EXPECT_TRUE(f.InfoText->toPlainText().startsWith(QStringLiteral("Pyramide\n"))) << f.InfoText->toPlainText().toStdString();
    // "Begehungen Jahre (Gesamt)": three leads in 2024.
    baum.setCurrentItem(baum.topLevelItem(2));
    baum.TreeMainClick();
    EXPECT_EQ(f.sichtbaresFormular(), frame);
    EXPECT_TRUE(f.InfoText->isVisibleTo(&f));
    EXPECT_TRUE(f.InfoText->toPlainText().startsWith(QStringLiteral("Begehungen Jahre (Gesamt)")));
    ASSERT_TRUE(frame->Series4);
    EXPECT_EQ(frame->Series4->count(), 1);
    EXPECT_EQ(frame->Series4->at(0), 3);
    // "Top 10 Tage je Monat" hides the right half and the pane.
    wk::tree::TKnoten* klettertage = wk::tree::TBaum::knoten(baum.topLevelItem(1));
    klettertage->setExpanded(true);   // its topics are made afresh
    ASSERT_EQ(klettertage->childCount(), 7);
    baum.setCurrentItem(klettertage->child(5));
    baum.TreeMainClick();
    EXPECT_EQ(f.sichtbaresFormular(), nullptr);
    EXPECT_FALSE(f.InfoText->isVisibleTo(&f));
    EXPECT_EQ(f.ansicht(), 30);
}

// The information pane never stands empty: every topic and sub-topic either
// has its text there or hides the pane.
TEST_F(StatistikFenster, InfoPaneIsHiddenOrHasText)
{
    TFormMain& f = fenster();
    f.ButtonAnsicht30->click();
    wk::tree::TBaum& baum = module_->baum();
    QStringList leer;
    int gesehen = 0;
    const auto pruefen = [&](wk::tree::TKnoten* k) {
        baum.setCurrentItem(k);
        baum.TreeMainClick();
        ++gesehen;
        if (f.InfoText->isVisibleTo(&f) && f.InfoText->toPlainText().trimmed().isEmpty()) leer << k->beschriftung();
    };
    for (int i = 0; i < baum.topLevelItemCount(); ++i) {
        wk::tree::TKnoten* k = wk::tree::TBaum::knoten(baum.topLevelItem(i));
        pruefen(k);
        if (k->hatKinder() && k->id() != wk::stats::thema::Jahre) k->setExpanded(true);
        for (int j = 0; j < k->childCount(); ++j) pruefen(k->kind(j));
    }
    EXPECT_GT(gesehen, 20);
    EXPECT_TRUE(leer.isEmpty()) << leer.join(QStringLiteral(", ")).toStdString();
}

TEST_F(StatistikFenster, PersonViewTipUntilTurnedOff)
{
    TFormMain& f = fenster();
    int gezeigt = 0;
    // The tip runs modal inside the click, after the view switch, which may
    // let events run first: look for it until the click returns.
    const auto klicken = [&](bool aus) {
        QTimer suche;
        QObject::connect(&suche, &QTimer::timeout, &f, [&f, &gezeigt, aus] {
            auto* t = f.findChild<wk::app::TFormTipp*>();
            if (!t || !t->isVisible()) return;
            ++gezeigt;
            t->CheckNichtMehr->setChecked(aus);
            t->ButtonOK->click();
        });
        suche.start(0);
        f.ButtonAnsicht50->click();
    };
    klicken(false);
    EXPECT_EQ(gezeigt, 1);
    klicken(true);
    EXPECT_EQ(gezeigt, 2);
    klicken(false);
    EXPECT_EQ(gezeigt, 2);   // turned off for this user
    QFile datei(ordner_->datei(QStringLiteral("WKOInfoTexte.XML")));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(datei.readAll().contains(QStringLiteral("<N%1>NEIN</N%1>").arg(anna_.nutzer).toLatin1()));
}

// Selecting a node under a closed topic opens the topic without remaking its
// children: the node being made current stays alive.
TEST_F(StatistikFenster, AuswahlUnterGeschlossenemThemaBehaeltDenKnoten)
{
    TFormMain& f = fenster();
    f.ButtonAnsicht30->click();
    wk::tree::TBaum& baum = module_->baum();
    wk::tree::TKnoten* jahre = nullptr;
    for (int i = 0; i < baum.topLevelItemCount() && !jahre; ++i) {
        wk::tree::TKnoten* k = wk::tree::TBaum::knoten(baum.topLevelItem(i));
        if (k->id() == wk::stats::thema::Jahre) jahre = k;
    }
    ASSERT_NE(jahre, nullptr);
    jahre->setExpanded(false);
    ASSERT_GT(jahre->childCount(), 0);
    QTreeWidgetItem* jahr = jahre->child(0);
    baum.setCurrentItem(jahr);
    EXPECT_TRUE(jahre->isExpanded());
    EXPECT_EQ(jahre->indexOfChild(jahr), 0);
    EXPECT_EQ(baum.currentItem(), jahr);
}

} // namespace
