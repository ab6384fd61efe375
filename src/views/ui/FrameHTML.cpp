/*
 * Shows the information page of the tree's current node in an embedded browser and keeps that page
 * up to date. seiteZeigen stores type, id and date and builds the page; erzeugen reads the data,
 * fills the template, and shows an error page instead when the template or the database fails. A
 * change that concerns the shown page starts a zero-interval single-shot timer, so several changes
 * in one pass lead to one rebuild that keeps its position. Links switch to the form, mark the
 * route, ask for the area's map, or move the tree to a record or a day.
 */
#include "views/ui/FrameHTML.h"

#include "config/Dialoge.h"
#include "config/Konfiguration.h"
#include "db/DM1.h"
#include "db/lookup/Suche.h"
#include "tree/Baum.h"
#include "views/HtmlText.h"
#include "views/Seitenaktionen.h"
#include "views/ui/HtmlBrowser.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace wk::views {

using wk::db::dm1;
using wk::tree::TBaum;
using wk::tree::TKnoten;
namespace typ = wk::tree::typ;
namespace ansicht = wk::tree::ansicht;

QString htmlOrdnerDesProgramms() { return wk::konfiguration().programmordner() + QStringLiteral("html"); }

namespace {

// Shown instead of a page that could not be made (missing template, database error).
QString fehlerSeite(const QString& text)
{
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" type=\"text/css\" href=\"wk.css\"></head><body>"
                          "<h2>Diese Seite kann nicht angezeigt werden</h2><p>") +
           htmlZeilen(text) + QStringLiteral("</p></body></html>");
}

} // namespace

TFrame_HTML::TFrame_HTML(TBaum& baum, const QString& htmlOrdner, QWidget* eltern)
    : QWidget(eltern), baum_(baum), festerOrdner_(htmlOrdner)
{
    setObjectName(QStringLiteral("Frame_HTML"));
    setAccessibleName(QStringLiteral("Informationsseite"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The folder is set again by erzeugen on each build, so a change of the program folder takes
    // effect on the next page.
    browser_ = new THtmlBrowser(this->htmlOrdner(), this);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    browser_->setAccessibleName(QStringLiteral("Informationsseite"));
    l->addWidget(browser_);
    // Pages are laid out for a reading width; narrower cuts their tables.
    browser_->setMinimumWidth(400);
    connect(browser_, &THtmlBrowser::linkGewaehlt, this, &TFrame_HTML::linkFolgen);

    // Restarting a pending zero-interval timer merges several notifications into a single rebuild
    // once control returns to the event loop.
    nachAenderung_.setSingleShot(true);
    nachAenderung_.setInterval(0);
    connect(&nachAenderung_, &QTimer::timeout, this, [this] { erzeugen(true); });
    connect(&wk::db::Aenderungen::instanz(), &wk::db::Aenderungen::geaendert, this, &TFrame_HTML::geaendert);
}

TFrame_HTML::~TFrame_HTML() = default;

QString TFrame_HTML::htmlOrdner() const { return festerOrdner_.isEmpty() ? htmlOrdnerDesProgramms() : festerOrdner_; }
QString TFrame_HTML::seitendatei() const { return browser_->seitendatei(); }

void TFrame_HTML::seiteZeigen(int knotentyp, int id, const QDate& datum)
{
    typ_ = knotentyp;
    id_ = id;
    datum_ = datum;
    gezeigt_ = true;
    // Stops a rebuild that is still pending, so the new page is not built a second time.
    nachAenderung_.stop();
    erzeugen(false);
}

void TFrame_HTML::erzeugen(bool positionHalten)
{
    // A new generator each time, on the html folder in force.
    Seitenerzeuger erzeuger(htmlOrdner());
    browser_->setzeOrdner(erzeuger.htmlOrdner());
    try {
        Seite s = erzeuger.lesen(typ_, id_, datum_);
        const QString html = erzeuger.erzeugen(s);
        // seite_ changes only after both steps succeed; on failure it is emptied, so its reference
        // no longer names the old page's records.
        seite_ = std::move(s);
        browser_->seiteZeigen(html, positionHalten);
    } catch (const VorlageFehler& e) {
        seite_ = Seite{};
        browser_->seiteZeigen(fehlerSeite(e.text()));
    } catch (const wk::db::DbFehler& e) {
        seite_ = Seite{};
        browser_->seiteZeigen(fehlerSeite(QStringLiteral("Die Daten der Seite konnten nicht gelesen werden:\n") + e.text()));
    }
    try {
        // A failing commit is ignored; the page is already shown.
        dm1().commitRetaining();
    } catch (const wk::db::DbFehler&) {
    }
}

void TFrame_HTML::geaendert(const wk::db::Aenderung& a)
{
    // A change that arrives before the first page, or while the frame is hidden, is dropped; the
    // page is rebuilt only by the next seiteZeigen.
    if (!gezeigt_ || !isVisible()) return;
    if (seite_.bezug.betrifft(a)) nachAenderung_.start();
}

void TFrame_HTML::linkFolgen(const QUrl& ziel)
{
    try {
        const QString schema = ziel.scheme().toLower();
        if (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("mailto")) {
            QDesktopServices::openUrl(ziel);
            return;
        }
        const QString name = linkZiel(ziel);
        if (name == QLatin1String("edit")) {
            baum_.pcdAnzeigemodus(wk::tree::Anzeigemodus::Formular);
            return;
        }
        if (name == QLatin1String("markieren") || name == QLatin1String("unmarkieren")) {
            markieren(name == QLatin1String("markieren"));
            return;
        }
        if (name == QLatin1String("Karte")) {
            // The map key is looked up for any page, but the signal goes out only for an area page
            // with a key above 0.
            const int karte = fctKarteZuGebiet(id_);
            if (typ_ == typ::Gebiet && karte > 0) Q_EMIT karteZeigen(karte);
            return;
        }
        if (name.contains(QLatin1Char('@'))) {
            const QString wert = name.section(QLatin1Char('@'), 0, 0);
            // "12@4" gives record 12 of type 4; for the Tag type the part before '@' is a date in
            // dd.MM.yyyy, and an unparsable one is ignored in zumTag.
            const int zieltyp = name.section(QLatin1Char('@'), 1).toInt();
            if (zieltyp == typ::Tag)
                zumTag(QDate::fromString(wert, QStringLiteral("dd.MM.yyyy")));
            else
                zumDatensatz(zieltyp, wert.toInt());
            return;
        }
        // Anything else is a file of the html folder, shown as it is.
        const QString pfad = ziel.isLocalFile() ? ziel.toLocalFile() : QDir(htmlOrdner()).filePath(ziel.path());
        if (!ziel.path().isEmpty() && QFileInfo(pfad).isFile())
            browser_->dateiZeigen(pfad);
        else
            wk::dialoge().fehler(QStringLiteral("Dieses Ziel konnte nicht gefunden werden."));
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFrame_HTML::markieren(bool an)
{
    // Acts only on a route page. The tree node is refreshed only when it is that same route and is
    // the one selected.
    if (typ_ != typ::Weg || id_ <= 0) return;
    if (!pcdWegMarkieren(id_, an)) return;
    TKnoten* k = baum_.ausgewaehlt();
    if (k && k->typ() == typ::Weg && k->id() == id_) baum_.pcdKnotenAktualisieren(k);
}

void TFrame_HTML::zumDatensatz(int knotentyp, int id)
{
    // Types outside Region..Begehung are ignored.
    if (knotentyp < typ::Region || knotentyp > typ::Begehung) return;
    // A record that is gone changes nothing, not even the view.
    if (!fctDatensatzVorhanden(wk::db::Satzart(knotentyp), id)) return;
    if (baum_.ansicht() != ansicht::Geografisch) baum_.pcdAnsichtKnopf(ansicht::Geografisch);
    if (TKnoten* k = baum_.fctZumDatensatz(knotentyp, id)) {
        baum_.setCurrentItem(k);
        // Handled as a click, so the selection is processed as if the user had clicked the node.
        baum_.TreeMainClick();
        baum_.setFocus();
    }
}

void TFrame_HTML::zumTag(const QDate& datum)
{
    if (!datum.isValid()) return;
    // Days are nodes of the calendar view, so the tree switches to it first.
    if (baum_.ansicht() != ansicht::Kalendarisch) baum_.pcdAnsichtKnopf(ansicht::Kalendarisch);
    if (TKnoten* k = baum_.fctZumDatum(datum)) {
        baum_.setCurrentItem(k);
        baum_.TreeMainClick();
        baum_.setFocus();
    }
}

} // namespace wk::views
