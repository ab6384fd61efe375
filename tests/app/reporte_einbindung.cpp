// The summit list in the running main window: a friend's list, written by
// the export, loaded with "Ansicht" > "Filter" > "Gipfelliste" shows exactly
// the summits the friend has not climbed; the entry is offered before any
// list was loaded.
#include "programm_fixture.h"

#include "Katalog.h"
#include "TestDb.h"
#include "app/Dateiaufruf.h"
#include "app/Menue.h"
#include "app/Module.h"
#include "db/DM1.h"
#include "output/Gipfelliste.h"
#include "tree/Baum.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSet>
#include <QTextEdit>
#include <QTimer>

using wk::app::TFormMain;
using namespace wk::tree;
namespace menue = wk::app::menue;

namespace {

class ReporteFenster : public wk::test::ProgrammTest {
protected:
    // Home region: an area with three summits; the friend climbed the first,
    // the user himself the second.
    bool starten()
    {
        TFormMain& f = fensterMitModulen([this] {
            wk::test::Katalog k;
            const int ich = k.ich();
            freund_ = k.person(QStringLiteral("Freund"), QStringLiteral("Fritz"));
            ssz_ = int(k.zahl(QStringLiteral("select first 1 id from regionen where mid_r='SSZ'")));
            gebiet_ = k.gebiet(ssz_, QStringLiteral("Listengebiet"));
            for (const char* name : {"Erster Turm", "Zweiter Turm", "Dritter Turm"}) {
                const int g = k.gipfel(gebiet_, QString::fromUtf8(name));
                gipfel_ << g;
                wege_ << k.weg(g, QStringLiteral("Alter Weg"));
            }
            k.sql(QStringLiteral("update gipfel set gip_guid=lpad(id, 32, '0') where gip_guid is null"));
            k.begehung(wege_[0], QDate(2024, 5, 1), {{freund_, wk::test::Katalog::Vorstieg}});
            k.begehung(wege_[1], QDate(2024, 5, 2), {{ich, wk::test::Katalog::Vorstieg}});
        });
        if (!f.FormCreate()) return false;
        f.show();
        return f.FormShow();
    }
    QAction* aktion(const char* name) { return fenster().aktion(QLatin1String(name)); }
    // The summits shown in the test's area.
    QSet<int> gipfelImGebiet()
    {
        TBaum& b = module_->baum();
        QSet<int> s;
        TKnoten* land = b.fctKindFindenOhneOeffnen(nullptr, typ::Land, int(dm_->fctSQLZahl(QStringLiteral("select land_id from regionen where id=:R"), {{"R", ssz_}})));
        if (!land) return s;
        b.expandieren(land);
        TKnoten* region = b.fctKindFindenOhneOeffnen(land, typ::Region, ssz_);
        if (!region) return s;
        b.expandieren(region);
        TKnoten* gebiet = b.fctKindFindenOhneOeffnen(region, typ::Gebiet, gebiet_);
        if (!gebiet) return s;
        b.expandieren(gebiet);
        for (int i = 0; i < gebiet->childCount(); ++i)
            if (TKnoten* k = gebiet->kind(i); k && k->typ() == typ::Gipfel) s.insert(k->id());
        return s;
    }

    int freund_ = 0, ssz_ = 0, gebiet_ = 0;
    QList<int> gipfel_, wege_;
};

TEST_F(ReporteFenster, GipfellisteEinesFreundesWirdZumFilter)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    ASSERT_EQ(gipfel_.size(), 3);
    EXPECT_EQ(gipfelImGebiet(), (QSet<int>{gipfel_[0], gipfel_[1], gipfel_[2]}));

    // The friend's list (written by the export for him).
    const wk::output::GipfellisteErgebnis e =
        wk::output::fctGipfellisteExportieren(freund_, QStringLiteral("Fritz Freund"), QDir(tmp()).filePath(QStringLiteral("Liste von Fritz")));
    ASSERT_TRUE(e.fehler.isEmpty()) << qPrintable(e.fehler);

    // Offered although no list has been loaded yet.
    Q_EMIT f.menue(QLatin1String(menue::MenueAnsicht))->aboutToShow();
    ASSERT_TRUE(aktion(menue::FilterGipfelliste)->isEnabled());
    dialoge_->antworten = {e.archiv};
    aktion(menue::FilterGipfelliste)->trigger();
    EXPECT_TRUE(dialoge_->enthaelt(QStringLiteral("Informationen zur Datei:\rWandkladde VI Gipfelliste\rFritz Freund\r")))
        << qPrintable(dialoge_->texte().join('\n'));
    EXPECT_TRUE(dialoge_->letzterText().endsWith(QStringLiteral("\r\r%1 Gipfel").arg(e.gipfel))) << qPrintable(dialoge_->letzterText());
    ASSERT_TRUE(module_->baum().filter().aktiv);
    EXPECT_TRUE(aktion(menue::FilterAufheben)->isEnabled());
    // His climbed summit goes; the one the user climbed stays (it is the friend's list).
    EXPECT_EQ(gipfelImGebiet(), (QSet<int>{gipfel_[1], gipfel_[2]}));

    // Cancelling the file dialog keeps the filter; a broken file says so and keeps it too.
    dialoge_->antworten = {QString()};
    aktion(menue::FilterGipfelliste)->trigger();
    EXPECT_TRUE(module_->baum().filter().aktiv);
    QFile kaputt(QDir(tmp()).filePath(QStringLiteral("kaputt.tbl")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein zip");
    kaputt.close();
    dialoge_->leeren();
    dialoge_->antworten = {kaputt.fileName()};
    aktion(menue::FilterGipfelliste)->trigger();
    ASSERT_FALSE(dialoge_->eintraege.isEmpty());
    EXPECT_EQ(dialoge_->eintraege.last().art, QStringLiteral("fehler"));
    EXPECT_EQ(gipfelImGebiet(), (QSet<int>{gipfel_[1], gipfel_[2]}));

    aktion(menue::FilterAufheben)->trigger();
    EXPECT_EQ(gipfelImGebiet(), (QSet<int>{gipfel_[0], gipfel_[1], gipfel_[2]}));
}

// "Neue Wege RTF-Format" without marked routes says so and asks for no file;
// with one it writes the file under the name chosen.
TEST_F(ReporteFenster, NeueWegeRtfOhneMarkierteWegeSagtEs)
{
    ASSERT_TRUE(starten());
    dialoge_->leeren();
    const QString datei = QDir(tmp()).filePath(QStringLiteral("neue.rtf"));
    dialoge_->antworten = {datei};
    aktion(menue::ReportNeueWegeRTF)->trigger();
    EXPECT_EQ(dialoge_->texte(), QStringList{QStringLiteral("Keine markierten Wege.")});
    EXPECT_FALSE(QFile::exists(datei));

    wk::test::Katalog k;
    k.sql(QStringLiteral("update or insert into tags (id, titel, vorgabe) values (68, 'Neuer Weg', 'T') matching (id)"));
    k.sql(QStringLiteral("insert into vtag (ziel_typ, ziel_id, tag_id, nutzer_id) values (7, :W, 68, :N)"),
          {{"W", wege_[2]}, {"N", wk::db::Sitzung::nutzerId}});
    dialoge_->leeren();
    dialoge_->antworten = {datei};
    aktion(menue::ReportNeueWegeRTF)->trigger();
    ASSERT_TRUE(QFile::exists(datei)) << qPrintable(dialoge_->texte().join('\n'));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Dritter Turm"));
}

// A list opened from the file manager (a program argument or a later start)
// becomes the filter the same way, without a file dialog.
TEST_F(ReporteFenster, GipfellisteAlsDateiargumentWirdZumFilter)
{
    ASSERT_TRUE(starten());
    const wk::output::GipfellisteErgebnis e =
        wk::output::fctGipfellisteExportieren(freund_, QStringLiteral("Fritz Freund"), QDir(tmp()).filePath(QStringLiteral("Liste von Fritz")));
    ASSERT_TRUE(e.fehler.isEmpty()) << qPrintable(e.fehler);
    dialoge_->leeren();
    wk::app::dateienOeffnen(fenster(), {e.archiv});
    ASSERT_EQ(dialoge_->eintraege.size(), 1) << qPrintable(dialoge_->texte().join('\n'));
    EXPECT_TRUE(dialoge_->letzterText().startsWith(QStringLiteral("Informationen zur Datei:\rWandkladde VI Gipfelliste\rFritz Freund\r")));
    ASSERT_TRUE(module_->baum().filter().aktiv);
    EXPECT_EQ(gipfelImGebiet(), (QSet<int>{gipfel_[1], gipfel_[2]}));
}

// The message pane's context menu: copy the selection (offered only with one),
// copy the whole text, save it to a file.
TEST_F(ReporteFenster, MeldungsbereichKopierenUndSpeichern)
{
    ASSERT_TRUE(starten());
    QTextEdit* pane = fenster().RichEdit1;
    ASSERT_TRUE(pane);
    pane->setPlainText(QStringLiteral("Zeile eins\nZeile zwei mit ß"));
    // Chooses the entry of the menu that the pane opens, after checking whether it is offered.
    const auto waehlen = [pane](const QString& eintrag) {
        bool angeboten = false;
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QAction* a = m ? m->findChild<QAction*>(eintrag) : nullptr;
            angeboten = a && a->isEnabled();
            if (angeboten) a->trigger();
            if (m) m->close();
        });
        Q_EMIT pane->customContextMenuRequested(QPoint(5, 5));
        return angeboten;
    };
    EXPECT_FALSE(waehlen(QStringLiteral("MeldungKopieren")));   // nothing selected
    ASSERT_TRUE(waehlen(QStringLiteral("MeldungTextKopieren")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Zeile eins\nZeile zwei mit ß"));
    QTextCursor c = pane->textCursor();
    c.setPosition(6);
    c.setPosition(10, QTextCursor::KeepAnchor);
    pane->setTextCursor(c);
    ASSERT_TRUE(waehlen(QStringLiteral("MeldungKopieren")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("eins"));

    const QString datei = QDir(tmp()).filePath(QStringLiteral("meldungen.txt"));
    dialoge_->antworten = {datei};
    ASSERT_TRUE(waehlen(QStringLiteral("MeldungSpeichern")));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Zeile eins\nZeile zwei mit ß"));
}

} // namespace
