// The program on a 1024x768 screen: every form of the right half fits its
// width without sideways scrolling (the route form with its buttons in view),
// and the dialogs fit the screen with no caption cut. With WK_FENSTERBILDER
// naming a folder, the windows checked are saved there to be looked at.
#include "programm_fixture.h"

#include "Katalog.h"
#include "app/FormInfo.h"
#include "app/FormOptionen.h"
#include "app/ScriptFrontend.h"
#include "config/Einstellungen.h"
#include "domain/begehungen/ui/DlgSeilschaft.h"
#include "domain/wege/ui/DlgSpell.h"
#include "domain/wege/ui/FrameWege.h"
#include "stats/ui/Stilgruppen.h"
#include "tags/Markierungen.h"
#include "tags/ui/DlgNeuesTag.h"
#include "tags/ui/FormTags.h"
#include "tree/Baum.h"
#include "tree/Knoten.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QPushButton>
#include <QScrollBar>
#include <QAction>
#include <QFile>
#include <QTabWidget>

using wk::app::TFormMain;

namespace {

// Dialogs are measured against this whole screen, so a dialog may be as large as 1024x768 but no
// larger.
const QSize Bildschirm(1024, 768);
// What a maximised main window gets of it: less a task bar and the title bar.
const QSize Arbeitsflaeche(1024, 768 - 40 - 30);

// With WK_FENSTERBILDER unset or empty nothing is grabbed at all; the result of save() is not
// checked, so a folder that cannot take the picture fails no test.
void bild(QWidget* w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("WK_FENSTERBILDER");
    if (!ordner.isEmpty()) w->grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

// Captions of labels and buttons shown narrower than they need are cut.
QStringList abgeschnitten(QWidget* fenster)
{
    QStringList l;
    // findChildren searches at every depth, so captions inside nested group boxes, tab pages and
    // scroll areas are checked too.
    for (QWidget* w : fenster->findChildren<QWidget*>()) {
        // isVisibleTo skips widgets hidden themselves or under a hidden parent, such as the pages
        // of tabs not shown, and works before the window itself is shown.
        if (!w->isVisibleTo(fenster)) continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        else if (auto* t = qobject_cast<QLabel*>(w); t && !t->wordWrap() && t->pixmap().isNull()) text = t->text();
        if (text.isEmpty()) continue;
        // Each entry holds the caption and both widths, e.g. a button "Speichern" laid out 60 wide
        // whose minimumSizeHint asks for 75 gives "Speichern (60 < 75)".
        if (w->width() < w->minimumSizeHint().width()) l << QStringLiteral("%1 (%2 < %3)").arg(text).arg(w->width()).arg(w->minimumSizeHint().width());
    }
    // Callers compare with an empty QStringList, so a failure prints every cut caption at once.
    return l;
}

class Bildschirm1024 : public wk::test::ProgrammTest {
protected:
    // Looked up by object name; nullptr if the main window has no scroll area of that name.
    QScrollArea* rollbereich() { return fenster().findChild<QScrollArea*>(QStringLiteral("FormularRollbereich")); }
};

TEST_F(Bildschirm1024, FormulareDerRechtenHaelftePassenOhneQuerrollen)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    // The maximised size, 1024x698, not the full screen, since the right half lives in the main
    // window.
    f.resize(Arbeitsflaeche);
    // Lets the layout settle after the resize before any size or scrollbar is read.
    QApplication::processEvents();
    QScrollArea* rollen = rollbereich();
    ASSERT_TRUE(rollen);

    // The route form as a click on a route shows it, filled.
    wk::tree::TBaum& baum = module_->baum();
    // The lowest id among routes with typ 0 makes the same route come up in every run.
    const int weg = int(wk::db::dm1().fctSQLZahl(QStringLiteral("select first 1 id from wege where typ = 0 order by id")));
    ASSERT_TRUE(baum.fctZumDatensatz(wk::tree::typ::Weg, weg));
    baum.TreeMainClick();
    QApplication::processEvents();
    auto* wege = qobject_cast<wk::wege::TFrameWege*>(f.sichtbaresFormular());
    // On failure the message names the form shown instead, or "kein Formular".
    ASSERT_TRUE(wege) << (f.sichtbaresFormular() ? f.sichtbaresFormular()->objectName().toStdString() : "kein Formular");
    bild(&f, QStringLiteral("wegformular"));
    // Both bars hidden means the route form fits the viewport in width and in height.
    EXPECT_FALSE(rollen->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(rollen->verticalScrollBar()->isVisible());
    const QRect sichtbar = rollen->viewport()->rect();
    for (QWidget* k : {static_cast<QWidget*>(wege->BtnPost), static_cast<QWidget*>(wege->BtnAbbrechen),
                       static_cast<QWidget*>(wege->BtnBegehung), static_cast<QWidget*>(wege->BtnWeg)}) {
        // The button's top-left is mapped into viewport coordinates, so the containment check
        // fails for a button partly scrolled out of view as well as for one wholly outside.
        const QRect r(k->mapTo(rollen->viewport(), QPoint(0, 0)), k->size());
        EXPECT_TRUE(sichtbar.contains(r)) << k->accessibleName().toStdString() << " bei " << r.x() << "," << r.y();
    }
    EXPECT_EQ(abgeschnitten(wege), QStringList());

    // Every other form of the right half, shown on its own.
    for (QWidget* w : f.Panel2->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->objectName().isEmpty() || w == wege) continue;
        SCOPED_TRACE(w->objectName().toStdString());
        f.formularZeigen(w);
        QApplication::processEvents();
        EXPECT_FALSE(rollen->horizontalScrollBar()->isVisible());
        // Beyond the hidden bar, the form's minimum width must not exceed the viewport, so it is
        // never squeezed below what its layout needs.
        EXPECT_LE(w->minimumSizeHint().width(), rollen->viewport()->width());
    }
}

TEST_F(Bildschirm1024, DialogeHabenPlatzUndNichtsIstAbgeschnitten)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    // Dialogs get the full screen, not the work area.
    f.resize(Bildschirm);
    wk::test::Katalog k;
    // Long names make long lists.
    const int lang = k.person(QStringLiteral("Oberhofer-Langenscheidt von der Hohen Schrammsteinwand und zum Falkenstein"),
                              QStringLiteral("Maximilian Alexander Friedrich Wilhelm Karl-Theodor Johann"));
    // A long nickname as well, for lists that show it next to the names.
    k.sql(QStringLiteral("update personen set spitzname = 'Der lange Max vom Großen Zschirnstein' where id = :ID"), {{"ID", lang}});
    const int weg = int(wk::db::dm1().fctSQLZahl(QStringLiteral("select first 1 id from wege where typ = 0 order by id")));
    wk::begehungen::TDLG_Seilschaft seilschaft(&f);
    seilschaft.neu(k.begehung(weg, QDate(2024, 5, 1)));
    seilschaft.show();
    QApplication::processEvents();
    bild(&seilschaft, QStringLiteral("seilschaft"));
    // The pyramid's groups of the user's own styles, with a long style name.
    wk::stats::TDLG_Stilgruppen stilgruppen({{40, QStringLiteral("af nach Ruhepunkt"), QStringLiteral("alles frei nach Ruhepunkt"), 1},
                                             {41, QStringLiteral("RP"), QStringLiteral("Rotpunkt"), 3}},
                                            &f);
    stilgruppen.show();
    QApplication::processEvents();
    bild(&stilgruppen, QStringLiteral("stilgruppen"));

    // The team dialog comes first and is left out of the scan below, so it is checked once; every
    // other top-level dialog of the application, shown or hidden, is added, including the style
    // groups dialog.
    QList<QWidget*> fenster{&seilschaft};
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w != &seilschaft) fenster << w;
    for (QWidget* w : fenster) {
        SCOPED_TRACE(w->metaObject()->className());
        // The minimum size is checked before showing, so even a dialog that has never been shown
        // must fit the screen.
        const QSize mindestens = w->minimumSizeHint();
        EXPECT_LE(mindestens.width(), Bildschirm.width());
        EXPECT_LE(mindestens.height(), Bildschirm.height());
        const bool sichtbar = w->isVisible();
        // A hidden dialog is shown only for measuring and hidden again afterwards, so the dialogs
        // are left as they were found.
        if (!sichtbar) w->show();
        QApplication::processEvents();
        EXPECT_LE(w->width(), Bildschirm.width());
        EXPECT_EQ(abgeschnitten(w), QStringList());
        if (!sichtbar) w->hide();
    }
    seilschaft.verwerfen();
}

TEST_F(Bildschirm1024, MarkierungstypenUndWoerterbuchHabenPlatz)
{
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    f.resize(Arbeitsflaeche);
    // The form of a tag type in the right half.
    wk::tree::TBaum& baum = module_->baum();
    // The tree is switched to the tag view, the Vorsteigen tag type node is made current without
    // being opened, and form mode makes the click show its form.
    baum.pcdAnsichtKnopf(wk::tree::ansicht::Markierungen);
    baum.setCurrentItem(
        baum.fctKindFindenOhneOeffnen(nullptr, wk::tree::typ::Markierungstyp, wk::tags::markierungstyp::Vorsteigen));
    baum.pcdAnzeigemodus(wk::tree::Anzeigemodus::Formular);
    baum.TreeMainClick();
    QApplication::processEvents();
    ASSERT_TRUE(f.sichtbaresFormular());
    EXPECT_EQ(f.sichtbaresFormular()->objectName(), QStringLiteral("FrameMainTAGs"));
    bild(&f, QStringLiteral("markierungstyp_formular"));
    EXPECT_FALSE(rollbereich()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(abgeschnitten(f.sichtbaresFormular()), QStringList());

    wk::tags::TDLG_NeuesTAG neu(wk::tags::markierungstyp::Vorsteigen, &f);
    wk::woerterbuch::TDLG_Spell spell(true, 0, &f);
    wk::woerterbuch::Umbenennung u;
    u.gipfel = QStringLiteral("Großer Zschirnstein");
    u.alt = QStringLiteral("Alter Weg über die Nordkante");
    u.neu = QStringLiteral("Alter Weg");
    // Two renamings, the second with an obstacle text, so the dialog has a row with the long
    // obstacle and one without.
    QVector<wk::woerterbuch::Umbenennung> liste{u, u};
    liste[1].hindernis = QStringLiteral("am Gipfel gibt es schon einen Weg \"Alter Weg\"");
    wk::woerterbuch::TDLG_Spelling spelling(liste, &f);
    auto* tags = f.findChild<wk::tags::TForm_Tags*>();
    ASSERT_TRUE(tags);
    tags->show();
    // The tags form is put into editing Vorsteigen before it is measured in the loop.
    tags->bearbeiten(wk::tags::markierungstyp::Vorsteigen);
    const std::pair<QWidget*, const char*> fenster[] = {
        {&neu, "neues_tag"}, {&spell, "woerterbuch_eintrag"}, {&spelling, "spelling"}, {tags, "markierungstags"}};
    for (const auto& [w, name] : fenster) {
        SCOPED_TRACE(name);
        w->show();
        QApplication::processEvents();
        bild(w, QString::fromLatin1(name));
        EXPECT_LE(w->width(), Bildschirm.width());
        EXPECT_LE(w->height(), Bildschirm.height());
        // The minimum height is checked as well, so the dialog could not be made to fit only by
        // being forced smaller than its layout.
        EXPECT_LE(w->minimumSizeHint().height(), Bildschirm.height());
        EXPECT_EQ(abgeschnitten(w), QStringList());
    }
    tags->close();
}

TEST_F(Bildschirm1024, OptionenSkriptUndInfoPassen)
{
    // The info texts are copied into the test folder before the start, so the info form at the end
    // has its texts.
    QFile::copy(QStringLiteral(WK_SOURCE_DIR "/resources/WKOInfoTexte.XML"), ordner_->datei(QStringLiteral("WKOInfoTexte.XML")));
    ASSERT_TRUE(starten());
    TFormMain& f = fenster();
    f.resize(Bildschirm);
    wk::einstellung::OnlineVerbinden.setzen(QStringLiteral("0"));   // the "WKO Sync" tab stays offline
    f.aktion(QLatin1String(wk::app::menue::Optionen))->trigger();
    auto* o = f.findChild<wk::app::TFormOptionen*>();
    ASSERT_TRUE(o);
    QApplication::processEvents();
    EXPECT_LE(o->minimumSizeHint().width(), Bildschirm.width());
    // 30 pixels of the screen height are left for the title bar.
    EXPECT_LE(o->minimumSizeHint().height(), Bildschirm.height() - 30);
    EXPECT_LE(o->width(), Bildschirm.width());
    EXPECT_LE(o->height(), Bildschirm.height() - 30);
    // Each tab is made current in turn, because captions on tabs not shown are skipped by
    // abgeschnitten.
    for (int i = 0; i < o->Tabs->count(); ++i) {
        SCOPED_TRACE(o->Tabs->tabText(i).toStdString());
        o->Tabs->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_EQ(abgeschnitten(o), QStringList());
        bild(o, QStringLiteral("optionen_%1").arg(i));
    }
    o->ButtonAbbrechen->click();

    wk::app::TScriptFrontend skript(&f);
    skript.show();
    QApplication::processEvents();
    EXPECT_LE(skript.width(), Bildschirm.width());
    EXPECT_EQ(abgeschnitten(&skript), QStringList());
    bild(&skript, QStringLiteral("skript"));

    wk::app::TForm_Info info(&f);
    // Filled for the person logged in to the session.
    info.fuellen(wk::db::Sitzung::personId);
    info.show();
    QApplication::processEvents();
    EXPECT_LE(info.width(), Bildschirm.width());
    EXPECT_EQ(abgeschnitten(&info), QStringList());
    bild(&info, QStringLiteral("info"));
}

} // namespace
