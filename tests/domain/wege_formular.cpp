// The route form driven offscreen: grades written as codes, the derived grade
// text re-read, guidebook and cave inputs, property dialog.
#include "wege_fixture.h"

#include "config/Einstellungen.h"
#include "domain/grade/ui/GradBox.h"
#include "domain/wege/ui/FrameKlettersteige.h"
#include "domain/wege/ui/FrameWege.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>

using namespace wk;
using namespace wk::wege;

namespace {
// Route form cases run on the WegeTest catalogue; the fixture adds nothing of its own.
class WegeFormular : public test::WegeTest {};
} // namespace

TEST_F(WegeFormular, GradEingebenSpeichernUndAbgeleitetenGradLesen)
{
    // The home region with a scale-1 area.
    const int w = weg(gipfel(QStringLiteral("Sächsische Schweiz"), 1), QStringLiteral("Talweg"));
    TFrameWege form;
    // The form is shown so that typing, clicks and visibility checks act on live widgets.
    form.show();
    form.wegZeigen(w);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("Talweg"));
    // Posting stays disabled until something in the form is edited.
    EXPECT_FALSE(form.BtnPost->isEnabled());

    // Short codes are typed into the grade boxes. The stored codes expected below are 9 for the
    // first and 11 for the second.
    QTest::keyClicks(form.BoxAF, QStringLiteral("7c"));     // VIIc
    QTest::keyClicks(form.BoxRP, QStringLiteral("8b"));     // VIIIb
    // Clicking CheckB stores 'T' in column B.
    form.CheckB->click();
    EXPECT_TRUE(form.BtnPost->isEnabled());
    QTest::mouseClick(form.BtnPost, Qt::LeftButton);

    // After the post the route dataset is no longer in edit state.
    EXPECT_FALSE(dm().SetWege().bearbeitet());
    const auto z = dm().fctSQLZeilen(QStringLiteral("select grdx, grdxrp, b, grad from wege where id=:W"), {{"W", w}});
    ASSERT_EQ(z.size(), 1);
    EXPECT_EQ(z[0].value("GRDX").toInt(), 9);
    EXPECT_EQ(z[0].value("GRDXRP").toInt(), 11);
    EXPECT_EQ(z[0].value("B").toString(), QStringLiteral("T"));
    // The grade text is derived from both codes, joined by " RP ".
    EXPECT_EQ(z[0].value("GRAD").toString(), QStringLiteral("VIIc RP VIIIb"));
    // No message dialog may have appeared while posting; if one did, its text is printed.
    EXPECT_TRUE(dialoge_->eintraege.isEmpty()) << dialoge_->letzterText().toStdString();

    // Showing it again reads the stored codes back into the lists.
    form.wegZeigen(w);
    EXPECT_EQ(form.BoxAF->grad(), 9);
    EXPECT_EQ(form.BoxRP->grad(), 11);
}

TEST_F(WegeFormular, FuehrerboxenNachRegionUndSkala)
{
    // Each route gets its own summit. The first lies in the home region with scale 1, the others
    // in Frankenjura with scale 3, and the third has type 50.
    const int heim = weg(gipfel(QStringLiteral("Sächsische Schweiz"), 1), QStringLiteral("Alter Weg"));
    const int fremd = weg(gipfel(QStringLiteral("Frankenjura"), 3), QStringLiteral("Plattenweg"));
    const int hoehle = weg(gipfel(QStringLiteral("Frankenjura"), 3), QStringLiteral("Schluf"), 50);
    TFrameWege form;
    form.show();

    form.wegZeigen(heim);
    // The home-region route shows the Kletterführer group and hides the original-grading group.
    EXPECT_TRUE(form.GruppeFuehrer->isVisibleTo(&form));
    EXPECT_FALSE(form.GruppeOriginal->isVisibleTo(&form));

    form.wegZeigen(fremd);
    EXPECT_FALSE(form.GruppeFuehrer->isVisibleTo(&form));
    EXPECT_TRUE(form.GruppeOriginal->isVisibleTo(&form));
    // For this scale-3 area the original-grading group appears, with UIAA in its title, together
    // with the Saxony grading group.
    EXPECT_TRUE(form.GruppeOriginal->title().contains(QStringLiteral("UIAA")));
    EXPECT_TRUE(form.GruppeSachsen->isVisibleTo(&form));

    form.wegZeigen(hoehle);
    // A type-50 route shows the cave box and hides orientation, the Saxony grading, multi-pitch
    // and guidebook groups.
    EXPECT_FALSE(form.GruppeSachsen->isVisibleTo(&form));
    EXPECT_TRUE(form.BoxHoehle->isVisibleTo(&form));
    EXPECT_FALSE(form.BoxAusrichtung->isVisibleTo(&form));
    EXPECT_FALSE(form.GruppeMSL->isVisibleTo(&form));
    EXPECT_FALSE(form.GruppeFuehrer->isVisibleTo(&form));
    EXPECT_EQ(form.BoxHoehle->count(), 6);   // "", "1" .. "5"
}

TEST_F(WegeFormular, EigenschaftsdialogUndMehrseillaengen)
{
    // A type-10 route starts without a multi-pitch row, so the alpine tab is hidden.
    const int w = weg(gipfel(QStringLiteral("Dolomiten"), 3), QStringLiteral("Nordwand"), 10);
    TFrameWege form;
    form.show();
    form.wegZeigen(w);
    EXPECT_FALSE(form.Tabs->isTabVisible(form.TabAlpin));

    // The property dialog, loaded for protection, offers a ring-count spin box.
    TDLG_C dlg;
    dlg.laden(Eigenschaft::Sicherung, w);
    EXPECT_TRUE(dlg.Ringe->isVisibleTo(&dlg));
    // The "Ring" item is found by its text and ticked.
    for (int i = 0; i < dlg.Liste->count(); ++i) {
        if (dlg.Liste->item(i)->text() == QStringLiteral("Ring")) dlg.Liste->item(i)->setCheckState(Qt::Checked);
    }
    dlg.Ringe->setValue(2);
    // Saving writes both the tick and the count: the text becomes the plural "Ringe (2)", and the
    // route's nr column holds 2.
    ASSERT_TRUE(dlg.speichern());
    EXPECT_EQ(fctEigenschaftText(Eigenschaft::Sicherung, w), QStringLiteral("Ringe (2)"));
    EXPECT_EQ(kat.zahl(QStringLiteral("select nr from wege where id=:W"), {{"W", w}}), 2);

    // Opening the multi-pitch editor twice still leaves one row, and the alpine tab appears.
    form.mslBearbeiten();
    form.mslBearbeiten();
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from msl where weg_id=:W"), {{"W", w}}), 1);
    EXPECT_TRUE(form.Tabs->isTabVisible(form.TabAlpin));
    // Five typed into the pitch count field is saved to msl.nsl.
    QTest::keyClicks(form.MSL->EditNSL, QStringLiteral("5"));
    form.MSL->speichern();
    EXPECT_EQ(kat.zahl(QStringLiteral("select nsl from msl where weg_id=:W"), {{"W", w}}), 5);

    // Deleting the multi-pitch row removes it and hides the alpine tab again.
    form.mslLoeschenKnopf();
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from msl where weg_id=:W"), {{"W", w}}), 0);
    EXPECT_FALSE(form.Tabs->isTabVisible(form.TabAlpin));
}

TEST_F(WegeFormular, ErstbegehungszeileMitUnsicheremDatum)
{
    const int g = gipfel(QStringLiteral("Sächsische Schweiz"), 1);
    const int p = nutzerPerson(QStringLiteral("Erstling"));
    // Both cases store du='T'. Without du_text, the line shows month and year ("Juni 1890"); with
    // du_text, it shows that word before the year ("vor 1890").
    const struct {
        const char* datum;
        const char* duText;
        const char* erwartet;
    } faelle[] = {{"01.06.1890", nullptr, "Juni 1890"}, {"31.12.1890", "vor", "vor 1890"}};
    TFrameWege form;
    form.show();
    for (const auto& f : faelle) {
        // Each case gets its own route, named after its date string, on the same summit.
        const int w = weg(g, QString::fromLatin1(f.datum));
        const int b = kat.neu(QStringLiteral("BEGEHUNGEN"));
        // The ascent row is inserted directly with gez=1 and x='F'. A nullptr du_text becomes SQL
        // NULL.
        kat.sql(QStringLiteral("insert into begehungen (id, weg_id, datum, gez, x, du, du_text) values (:I, :W, :D, 1, 'F', 'T', :T)"),
            {{"I", b}, {"W", w}, {"D", QDate::fromString(QString::fromLatin1(f.datum), QStringLiteral("dd.MM.yyyy"))},
             {"T", f.duText ? QVariant(QString::fromLatin1(f.duText)) : QVariant()}});
        // The single crew member at position 1 is the person created above.
        kat.sql(QStringLiteral("insert into seilschaft (begehung_id, person_id, posnr) values (:B, :P, 1)"), {{"B", b}, {"P", p}});
        form.wegZeigen(w);
        // Only the start is checked; the rest of the line is not compared.
        EXPECT_TRUE(form.EditErstbegehung->text().startsWith(QString::fromUtf8(f.erwartet)))
            << form.EditErstbegehung->text().toStdString();
        // The tooltip is the line text behind a fixed prefix.
        EXPECT_EQ(form.EditErstbegehung->toolTip(), QStringLiteral("Erstbegehung: ") + form.EditErstbegehung->text());
    }
}

TEST_F(WegeFormular, NamensautokorrekturBeimTippen)
{
    const int w = weg(gipfel(QStringLiteral("Sächsische Schweiz"), 1), QStringLiteral("Kante"));
    // The corrector is global and switched on here. Its pairs are emptied again at the end so
    // later cases see no replacements.
    autokorrektur().setzePaare({{QStringLiteral("NW"), QStringLiteral("Nordwest")}});
    autokorrektur().einschalten();
    TFrameWege form;
    form.show();
    form.wegZeigen(w);
    form.EditName->setFocus();
    // With the cursor at 0, the typed text goes in front of "Kante".
    form.EditName->setCursorPosition(0);
    // The "-" after "NW" triggers the replacement. The cursor ends at 9, just past "Nordwest-".
    QTest::keyClicks(form.EditName, QStringLiteral("NW-"));
    EXPECT_EQ(form.EditName->text(), QStringLiteral("Nordwest-Kante"));
    EXPECT_EQ(form.EditName->cursorPosition(), 9);
    // Saving stores the corrected name, not the typed abbreviation.
    ASSERT_TRUE(form.speichern());
    EXPECT_EQ(dm().fctSQLErsterWert(QStringLiteral("select weg from wege where id=:W"), {{"W", w}}).toString(),
              QStringLiteral("Nordwest-Kante"));
    autokorrektur().setzePaare({});
}

TEST_F(WegeFormular, KlettersteigLoeschen)
{
    // A type-30 route in a scale-8 area is shown in the via ferrata form.
    const int w = weg(gipfel(QStringLiteral("Dolomiten"), 8), QStringLiteral("Via delle Bocchette"), 30);
    TFrameKlettersteige form;
    form.show();
    form.klettersteigZeigen(w);
    EXPECT_EQ(form.EditName->text(), QStringLiteral("Via delle Bocchette"));
    QSignalSpy geloescht(&form, &WegFormBasis::geloescht);
    // A queued yes answers the deletion question.
    dialoge_->antworten.push_back(true);
    // The question names the via ferrata. The form then emits geloescht with its id, and the row
    // is gone.
    form.BtnWeg->click();
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Soll dieser Klettersteig (Via delle Bocchette) gelöscht werden?"));
    ASSERT_EQ(geloescht.size(), 1);
    EXPECT_EQ(geloescht.first().at(0).toInt(), w);
    EXPECT_EQ(kat.zahl(QStringLiteral("select count(*) from wege where id=:W"), {{"W", w}}), 0);
}

TEST_F(WegeFormular, LeererNameWirdNichtGespeichertUndBleibtBearbeitbar)
{
    const int w = weg(gipfel(QStringLiteral("Sächsische Schweiz"), 1), QStringLiteral("Kante"));
    TFrameWege form;
    form.show();
    form.wegZeigen(w);
    form.EditName->clear();
    form.MemoNotiz->setPlainText(QStringLiteral("nass"));
    // A save with an empty name fails with a message. The dataset stays in edit state with the new
    // note kept, so typing a name and saving again stores both.
    EXPECT_FALSE(form.speichern());
    EXPECT_EQ(dialoge_->letzterText(), QStringLiteral("Bitte gib einen Namen für den Weg ein."));
    EXPECT_TRUE(dm().SetWege().bearbeitet());
    EXPECT_EQ(dm().SetWege().text(QStringLiteral("NOTIZ")), QStringLiteral("nass"));

    QTest::keyClicks(form.EditName, QStringLiteral("Neue Kante"));
    EXPECT_TRUE(form.speichern());
    EXPECT_EQ(dm().fctSQLErsterWert(QStringLiteral("select weg || '/' || notiz from wege where id=:W"), {{"W", w}}).toString(),
              QStringLiteral("Neue Kante/nass"));
}

TEST_F(WegeFormular, LeererNameInDerPflichtfarbeDerEinstellung)
{
    const int w = weg(gipfel(QStringLiteral("Sächsische Schweiz"), 1), QStringLiteral("Riss"));
    const int k = weg(gipfel(QStringLiteral("Dolomiten"), 8), QStringLiteral("Via Ferrata"), 30);
    TFrameWege wege;
    TFrameKlettersteige steige;
    // Each form is paired with a lambda that loads its own record.
    const QList<std::tuple<WegFormBasis*, std::function<void()>>> formen{{&wege, [&] { wege.wegZeigen(w); }},
                                                                          {&steige, [&] { steige.klettersteigZeigen(k); }}};
    // The colour checked is the line edit's Base palette colour, the fill behind the text.
    const auto grund = [](QLineEdit* e) { return e->palette().color(QPalette::Base); };
    for (const auto& [form, zeigen] : formen) {
        wk::einstellung::FarbePflichtfeld.setzen(0x0000FF);   // blue-green-red: red
        form->show();
        zeigen();
        // While the name is not empty, the edit is not painted in the required-field colour.
        EXPECT_NE(grund(form->EditName), QColor(Qt::red)) << form->objectName().toStdString();
        form->EditName->clear();
        EXPECT_EQ(grund(form->EditName), QColor(Qt::red)) << form->objectName().toStdString();
        // A colour changed in the options counts at once.
        wk::einstellung::FarbePflichtfeld.setzen(0xFF0000);   // blue
        QTest::keyClicks(form->EditName, QStringLiteral("x"));
        form->EditName->clear();
        EXPECT_EQ(grund(form->EditName), QColor(Qt::blue)) << form->objectName().toStdString();
        // Discarding ends the edit so the next form starts from a clean state.
        form->verwerfen();
    }
}
