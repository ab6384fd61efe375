/*
 * Shows lists as HTML pages in a separate window and routes each link click according to the
 * current mode. Each pcd method passes zeigen a finished list together with a lambda that builds
 * the same list again. erneut calls that lambda after a delete link, so the page reloads in place
 * with the browser's keep-position flag. linkFolgen first asks a handler registered for the mode
 * through setzeLinkBehandlung, then the built-in handler for that mode, then hands web and mail
 * links to the system, and finally treats the target as a file beside the shown page. Position and
 * size are read from the settings on the first show and written back on every hide.
 */
#include "views/ui/FormPopUpHTML.h"

#include "config/Dialoge.h"
#include "config/Einstellungen.h"
#include "db/Aenderungen.h"
#include "db/DM1.h"
#include "tree/Baum.h"
#include "views/HtmlText.h"
#include "views/Seitenaktionen.h"
#include "views/ui/FrameHTML.h"
#include "views/ui/HtmlBrowser.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace wk::views {

using wk::db::dm1;
using wk::tree::TKnoten;
namespace ansicht = wk::tree::ansicht;

namespace {
// Used both as the object name and as the key under which the settings keep this window's
// geometry.
const QString FensterName = QStringLiteral("FormPopUpHTML");

// The key after a command prefix ("DELETE@12" -> 12), 0 when there is none.
int schluesselNach(const QString& ziel, const QString& praefix)
{
    // "DELETE@x" fails toInt and gives 0, and so does "DELETE@-3", since only positive keys count;
    // callers read 0 as "not this command".
    if (!ziel.startsWith(praefix)) return 0;
    bool ok = false;
    const int id = ziel.mid(praefix.size()).toInt(&ok);
    return ok && id > 0 ? id : 0;
}
} // namespace

// listen_ starts on htmlOrdner even when it is empty; listen() replaces it before every use, so
// that starting value is never used to build a list.
TFormPopUpHTML::TFormPopUpHTML(wk::tree::TBaum& baum, const QString& htmlOrdner, QWidget* eltern)
    : QWidget(eltern, Qt::Window), baum_(baum), festerOrdner_(htmlOrdner), listen_(htmlOrdner)
{
    setObjectName(FensterName);
    setAccessibleName(QStringLiteral("Liste"));
    setWindowTitle(QStringLiteral("Liste"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    browser_ = new THtmlBrowser(htmlOrdner, this);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    browser_->setAccessibleName(QStringLiteral("Liste"));
    l->addWidget(browser_);
    resize(640, 560);
    connect(browser_, &THtmlBrowser::linkGewaehlt, this, &TFormPopUpHTML::linkFolgen);
}

TFormPopUpHTML::~TFormPopUpHTML() = default;

Listenerzeuger& TFormPopUpHTML::listen()
{
    // Rebuilt on each call, so a list uses the html folder in force at that moment; the browser
    // gets the same folder so the page's relative stylesheet and links resolve there.
    const QString ordner = festerOrdner_.isEmpty() ? htmlOrdnerDesProgramms() : festerOrdner_;
    listen_ = Listenerzeuger(ordner);
    browser_->setzeOrdner(ordner);
    return listen_;
}

// Replaces any handler already set for the mode. An empty function is stored as well:
// pcdWoerterbuch's contains test counts it, but linkFolgen skips it because it tests b before
// calling.
void TFormPopUpHTML::setzeLinkBehandlung(const QString& modus, LinkBehandlung b) { behandlung_[modus] = std::move(b); }

// ------------------------------------------------------------------ lists

void TFormPopUpHTML::zeigen(const Liste& l, std::function<Liste()> neu)
{
    QString html;
    try {
        // On a template error only the message appears; title, mode, rebuild function and page
        // stay as they were.
        html = listen().erzeugen(l);
    } catch (const VorlageFehler& e) {
        wk::dialoge().fehler(e.text());
        return;
    }
    setWindowTitle(l.titel);
    // A list without a mode keeps the previous mode, and with it the previous link handling.
    if (!l.modus.isEmpty()) modus_ = l.modus;
    neu_ = std::move(neu);
    browser_->seiteZeigen(html);
    try {
        // A failing commit is ignored, because the page is already shown by then.
        dm1().commitRetaining();
    } catch (const wk::db::DbFehler&) {
    }
    show();
    raise();
    activateWindow();
}

void TFormPopUpHTML::erneut()
{
    // Does nothing after pcdDokument, which clears neu_. Errors leave the old page showing.
    if (!neu_) return;
    try {
        const Liste l = neu_();
        const QString html = listen().erzeugen(l);
        browser_->seiteZeigen(html, true);
        dm1().commitRetaining();
    } catch (const VorlageFehler& e) {
        wk::dialoge().fehler(e.text());
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFormPopUpHTML::geografisch()
{
    // Switches only when the tree is in another view. It is called before lists whose links lead
    // to records of the geographic tree.
    if (baum_.ansicht() != ansicht::Geografisch) baum_.pcdAnsichtKnopf(ansicht::Geografisch);
}

void TFormPopUpHTML::pcdLetzteKommentare(int anzahl)
{
    geografisch();
    try {
        // The lambda captures anzahl, so erneut rebuilds the same count. A DbFehler from the first
        // build is caught here; one from a rebuild is caught in erneut.
        zeigen(listen().letzteKommentare(anzahl), [this, anzahl] { return listen().letzteKommentare(anzahl); });
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFormPopUpHTML::pcdLetzteWege()
{
    geografisch();
    try {
        zeigen(listen().letzteWege(), [this] { return listen().letzteWege(); });
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFormPopUpHTML::pcdGezaehlteBegehungen()
{
    geografisch();
    try {
        zeigen(listen().gezaehlteBegehungen(), [this] { return listen().gezaehlteBegehungen(); });
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFormPopUpHTML::pcdAutoren()
{
    try {
        zeigen(listen().autoren(), [this] { return listen().autoren(); });
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFormPopUpHTML::pcdLesezeichen(LesezeichenOrdnung ordnung)
{
    try {
        zeigen(listen().lesezeichen(ordnung), [this, ordnung] { return listen().lesezeichen(ordnung); });
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

void TFormPopUpHTML::pcdWoerterbuch(bool wege)
{
    // Editing an entry and running it belong to the dictionary's own module:
    // offered only when it took over the links of the list.
    const auto liste = [this, wege] {
        // Checked each time the list is built, so a handler registered later brings the command
        // links on the next rebuild.
        const bool befehle = behandlung_.contains(wege ? modus::SpellWege : modus::SpellGipfel);
        return listen().woerterbuch(wege, befehle, befehle);
    };
    try {
        zeigen(liste(), liste);
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

bool TFormPopUpHTML::pcdDokument(const QString& datei)
{
    const QFileInfo info(datei);
    if (datei.trimmed().isEmpty() || !info.isFile()) {
        wk::dialoge().fehler(QStringLiteral("Die verknüpfte Datei konnte nicht gefunden werden!"));
        return false;
    }
    setWindowTitle(QStringLiteral("Verküpfte Dokumente (") + datei + QLatin1Char(')'));
    modus_ = modus::Dokument;
    // Clearing neu_ makes erneut a no-op while a document is shown.
    neu_ = nullptr;
    const QString endung = info.suffix().toLower();
    // imageFormat inspects the file's content rather than its name, so a picture is recognised
    // whatever its ending.
    if (!QImageReader::imageFormat(datei).isEmpty()) {
        // A picture gets a page around it.
        browser_->seiteZeigen(QStringLiteral("<html><body><img src=\"") + htmlText(QUrl::fromLocalFile(info.absoluteFilePath()).toString()) +
                              QStringLiteral("\"></body></html>"));
    } else if (endung == QLatin1String("htm") || endung == QLatin1String("html") || endung == QLatin1String("txt") ||
               endung == QLatin1String("md")) {
        browser_->dateiZeigen(info.absoluteFilePath());
    } else {
        // What the browser cannot show opens in the program the system has for it.
        QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
        // The window is not shown in this case, although its title and mode were already set
        // above.
        return true;
    }
    show();
    raise();
    activateWindow();
    return true;
}

void TFormPopUpHTML::pcdDatenupdates()
{
    try {
        zeigen(listen().datenupdates(), [this] { return listen().datenupdates(); });
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

// ------------------------------------------------------------------ links

void TFormPopUpHTML::linkFolgen(const QUrl& url)
{
    const QString ziel = linkZiel(url);
    try {
        // A registered handler that returns true ends the handling; false lets the built-in
        // handling run.
        if (auto b = behandlung_.value(modus_); b && b(ziel)) return;
        bool erledigt = false;
        if (modus_ == modus::Liste) erledigt = listenLink(ziel);
        else if (modus_ == modus::Autoren) erledigt = autorenLink(ziel);
        else if (modus_ == modus::Lesezeichen) erledigt = lesezeichenLink(ziel);
        else if (modus_ == modus::SpellWege || modus_ == modus::SpellGipfel) erledigt = woerterbuchLink(ziel);
        if (erledigt) return;
        // Reached when no handler took the link, or when the mode has no built-in handler.
        const QString schema = url.scheme().toLower();
        if (schema == QLatin1String("http") || schema == QLatin1String("https") || schema == QLatin1String("mailto")) {
            QDesktopServices::openUrl(url);
            return;
        }
        // Anything else is navigated to: a file beside the shown one.
        const QString pfad = url.isLocalFile() ? url.toLocalFile()
                                               : QFileInfo(browser_->source().toLocalFile()).dir().filePath(url.path());
        // An empty path, such as a bare anchor, is reported as not found.
        if (!url.path().isEmpty() && QFileInfo(pfad).isFile())
            browser_->dateiZeigen(pfad);
        else
            wk::dialoge().fehler(QStringLiteral("Dieses Ziel konnte nicht gefunden werden."));
    } catch (const wk::db::DbFehler& e) {
        wk::dialoge().fehler(wk::db::TDM1::TextFehlerSQL + e.text());
    }
}

bool TFormPopUpHTML::listenLink(const QString& ziel)
{
    // Route targets look like "57@…": the number before '@' is the route's key.
    if (!ziel.contains(QLatin1Char('@'))) return false;
    const int id = ziel.section(QLatin1Char('@'), 0, 0).toInt();
    geografisch();
    // A key of 0 or a route the tree cannot reach leads to the message below.
    if (TKnoten* k = id > 0 ? baum_.fctZumDatensatz(wk::tree::typ::Weg, id) : nullptr) {
        baum_.setCurrentItem(k);
        baum_.pcdAnzeigemodus(wk::tree::Anzeigemodus::HTML);
        baum_.setFocus();
        return true;
    }
    QString text = QStringLiteral("Das Ergebnis konnte nicht angezeigt werden.");
    if (baum_.filter().aktiv || baum_.filter().tagSymbol != 0)
        text += QStringLiteral("\r(Möglicherweise verhindern gesetzte Filter die Anzeige.)");
    wk::dialoge().info(text);
    // True even after a failure, so linkFolgen does not also try the target as a file.
    return true;
}

bool TFormPopUpHTML::autorenLink(const QString& ziel)
{
    const int autor = schluesselNach(ziel, QStringLiteral("DELETE@"));
    if (autor == 0) return false;
    pcdKommentareVonAutorLoeschen(autor);
    erneut();
    return true;
}

bool TFormPopUpHTML::lesezeichenLink(const QString& ziel)
{
    // "DO_DELETE@8" deletes bookmark 8 and reloads the list.
    if (const int id = schluesselNach(ziel, QStringLiteral("DO_DELETE@")); id > 0) {
        pcdLesezeichenLoeschen(id);
        erneut();
        return true;
    }
    // Other "DO_" commands and targets without '@' are left to linkFolgen.
    if (ziel.startsWith(QLatin1String("DO_")) || !ziel.contains(QLatin1Char('@'))) return false;
    const int id = ziel.section(QLatin1Char('@'), 0, 0).toInt();
    // "15@3" gives id 15 and node type 3.
    const int typ = ziel.section(QLatin1Char('@'), 1).toInt();
    // Places, routes and ascents are opened in the geographic view.
    if (typ >= wk::tree::typ::Region && typ <= wk::tree::typ::Begehung && id > 0) {
        geografisch();
        if (TKnoten* k = baum_.fctZumDatensatz(typ, id)) baum_.setCurrentItem(k);
    }
    // The tree switches to HTML display even when the type is out of range or the node is not
    // found.
    baum_.pcdAnzeigemodus(wk::tree::Anzeigemodus::HTML);
    baum_.setFocus();
    return true;
}

bool TFormPopUpHTML::woerterbuchLink(const QString& ziel)
{
    const int id = schluesselNach(ziel, QStringLiteral("DELETE@"));
    if (id > 0) {
        // The mode decides which dictionary, routes or summits, loses the entry.
        pcdWoerterbuchEintragLoeschen(modus_ == modus::SpellWege, id);
        erneut();
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ position

void TFormPopUpHTML::lageLesen()
{
    using namespace wk::einstellung;
    // If either position value is missing, the stored geometry is ignored completely.
    if (FensterOben.leer(FensterName) || FensterLinks.leer(FensterName)) {
        // First use: over the right half of the main window, its menu left free.
        if (const QWidget* haupt = parentWidget()) {
            const QRect h = haupt->frameGeometry();
            // Example: a main window right edge at 1200 and width 640 give a left edge of 530;
            // qMax keeps the window from starting left of the main window.
            move(qMax(h.left(), h.right() - width() - 30), h.top() + 70);
        }
        return;
    }
    QRect r(int(FensterLinks.lesen(FensterName)), int(FensterOben.lesen(FensterName)), int(FensterBreite.lesen(FensterName)),
            int(FensterHoehe.lesen(FensterName)));
    // Sizes below 200×150 fall back to the constructor's 640×560.
    if (r.width() < 200) r.setWidth(640);
    if (r.height() < 150) r.setHeight(560);
    if (const QScreen* s = screen()) {
        const QRect frei = s->availableGeometry();
        // An edge beyond the work area goes back to 10.
        if (r.left() < frei.left() || r.left() > frei.right() - 40) r.moveLeft(10);
        if (r.top() < frei.top() || r.top() > frei.bottom() - 40) r.moveTop(10);
    }
    resize(r.size());
    move(r.topLeft());
}

void TFormPopUpHTML::lageSpeichern()
{
    using namespace wk::einstellung;
    const QRect r = geometry();
    FensterOben.setzen(r.top(), FensterName);
    FensterLinks.setzen(r.left(), FensterName);
    FensterBreite.setzen(r.width(), FensterName);
    FensterHoehe.setzen(r.height(), FensterName);
}

void TFormPopUpHTML::showEvent(QShowEvent* e)
{
    // Read only on the first show; later shows keep wherever the window was.
    if (!lageGelesen_) {
        lageGelesen_ = true;
        lageLesen();
    }
    QWidget::showEvent(e);
}

void TFormPopUpHTML::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFormPopUpHTML::hideEvent(QHideEvent* e)
{
    // Saves only once the settings were read, so a window that was never shown writes nothing.
    if (lageGelesen_) lageSpeichern();
    QWidget::hideEvent(e);
}

} // namespace wk::views
