// The main window for users of assistive tools and the name list as a tool
// window beside it.
#include "programm_fixture.h"

#include "Katalog.h"
#include "app/Menue.h"
#include "app/Module.h"
#include "domain/begehungen/ui/FrameBegehung.h"
#include "domain/personen/ui/FormNamensliste.h"
#include "tree/Baum.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace {

class WerkzeugfensterTest : public wk::test::ProgrammTest {
protected:
    bool mitNutzerStarten()
    {
        anna_ = angemeldetVorDemStart(QStringLiteral("Kühn"), QStringLiteral("Anna")).person;
        return starten();
    }
    // Shows the ascent form of a fresh ascent of a route on Mönch.
    wk::begehungen::TFrameBegehung* begehungZeigen()
    {
        auto& dm = wk::db::dm1();
        const int gipfel = int(dm.fctSQLZahl(QStringLiteral("select id from gipfel where gipfel = 'Mönch'")));
        const int weg = int(dm.fctSQLZahl(QStringLiteral("select first 1 id from wege where gipfel_id=:G order by id"), {{"G", gipfel}}));
        wk::test::Katalog k;
        const int begehung = k.begehung(weg, QDate(2024, 6, 14), {{anna_, wk::test::Katalog::Vorstieg}});
        auto& baum = fenster().findChild<wk::app::TModule*>()->baum();
        if (!baum.fctZumDatensatz(wk::tree::typ::Begehung, begehung)) return nullptr;
        baum.TreeMainClick();
        return fenster().findChild<wk::begehungen::TFrameBegehung*>();
    }
    static QRect global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
    int anna_ = 0;
};

// Every input of the main window and its record forms (hidden or not) tells
// a screen reader what it is.
TEST_F(WerkzeugfensterTest, JedeEingabeHatEinenNamen)
{
    ASSERT_TRUE(mitNutzerStarten());
    QStringList ohne;
    const QList<QLabel*> labels = fenster().findChildren<QLabel*>();
    for (QWidget* w : fenster().findChildren<QWidget*>()) {
        const bool eingabe = qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
            || (qobject_cast<QTextEdit*>(w) && !static_cast<QTextEdit*>(w)->isReadOnly())
            || (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())
                && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            || (qobject_cast<QToolButton*>(w) && qobject_cast<QLineEdit*>(w->parentWidget()));
        if (!eingabe || w->isHidden()) continue;
        // A box's name must not be its current text: its own name or its label's.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        const bool benannt = qobject_cast<QComboBox*>(w)
            ? !w->accessibleName().isEmpty() || std::any_of(labels.begin(), labels.end(), [w](QLabel* l) { return l->buddy() == w; })
            : a && !a->text(QAccessible::Name).trimmed().isEmpty();
        if (benannt) continue;
        // Class and the path up to the first named parent, to find it.
        QString pfad = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->objectName();
        for (QWidget* p = w->parentWidget(); p && p != &fenster(); p = p->parentWidget()) {
            pfad += QStringLiteral(" < ") + QString::fromLatin1(p->metaObject()->className()) + QLatin1Char(':') + p->objectName();
            if (!p->objectName().isEmpty()) break;
        }
        ohne << pfad;
    }
    EXPECT_TRUE(ohne.isEmpty()) << ohne.join(QStringLiteral("\n")).toStdString();
}

// Opened from the menu, the name list lies beside the main window (not over
// its view buttons or the form that takes the names), leaves the form and the
// status bar alone and closes by its button or Escape.
TEST_F(WerkzeugfensterTest, NamenslisteNebenDemHauptfensterUndSchliessbar)
{
    ASSERT_TRUE(mitNutzerStarten());
    // No room beside it: the list goes over the tree.
    fenster().setGeometry(fenster().screen()->availableGeometry());
    auto* form = begehungZeigen();
    ASSERT_TRUE(form && form->isVisible());
    const QString status0 = fenster().statusText(0), status1 = fenster().statusText(1);
    auto* liste = fenster().findChild<wk::personen::TForm_Namensliste*>();
    ASSERT_TRUE(liste);

    fenster().aktion(QLatin1String(wk::app::menue::FensterNamen))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste));
    const QRect lage = liste->geometry();
    EXPECT_FALSE(lage.intersects(global(fenster().SteuerPanel))) << lage.x() << "," << lage.y();
    EXPECT_FALSE(lage.intersects(global(fenster().Panel1))) << lage.x() << "," << lage.y();
    EXPECT_TRUE(fenster().screen()->availableGeometry().contains(lage.topLeft()));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(fenster().statusText(0), status0);
    EXPECT_EQ(fenster().statusText(1), status1);

    auto* schliessen = liste->findChild<QPushButton*>(QStringLiteral("BtnSchliessen"));
    ASSERT_TRUE(schliessen) << "kein Knopf zum Schließen";
    EXPECT_EQ(schliessen->text(), QStringLiteral("Schließen"));
    schliessen->click();
    EXPECT_FALSE(liste->isVisible());
    form->BtnNamensliste->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(liste));
    EXPECT_EQ(liste->geometry().topLeft(), lage.topLeft()) << "bleibt, wo es war";
    liste->EdtSuchen->setFocus();
    QTest::keyClick(liste->EdtSuchen, Qt::Key_Escape);
    EXPECT_FALSE(liste->isVisible());
}

} // namespace
