/*
 * Builds the navigation tree and wires it and the feature modules into the main window. A
 * `HauptfensterUmgebung` adapter, owned here, is handed to the tree so that it can reach the
 * window's status bar, menus, quick search and display mode without knowing `TFormMain`. The
 * constructor then links window signals and menu entries to tree calls, lets each `...Einbinden`
 * function add its own commands, and fills the start sequence's step slots (`schritte()`) with
 * tree rebuild, node restore, user choice and avatar. A login after the window is fully shown is
 * handled by `nutzerAngemeldet`, which repeats those start steps itself.
 */
#include "app/Module.h"

#include "app/EinbindungBearbeitung.h"
#include "app/EinbindungBegehungen.h"
#include "app/EinbindungEigenschaften.h"
#include "app/EinbindungHTML.h"
#include "app/EinbindungImport.h"
#include "app/EinbindungKarte.h"
#include "app/EinbindungKommentare.h"
#include "app/EinbindungMarkierungen.h"
#include "app/EinbindungOnline.h"
#include "app/EinbindungOrte.h"
#include "app/EinbindungPersonen.h"
#include "app/EinbindungReporte.h"
#include "app/EinbindungRueckgaengig.h"
#include "app/EinbindungSicherung.h"
#include "app/EinbindungStart.h"
#include "app/EinbindungStatistik.h"
#include "app/EinbindungSuche.h"
#include "app/EinbindungMarkierungstypen.h"
#include "app/EinbindungWartung.h"
#include "app/EinbindungWege.h"
#include "app/EinbindungZeichnen.h"
#include "app/FormMain.h"
#include "config/Fortschritt.h"
#include "db/DM1.h"
#include "domain/nutzer/ui/DlgNutzer.h"
#include "domain/nutzer/Nutzer.h"
#include "tree/Baum.h"
#include "tree/Personen.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace wk::app {

namespace {
// Any window mode other than HTML maps to the tree's Formular mode, so the two enums need not list
// the same values.
wk::tree::Anzeigemodus baumModus(Anzeigemodus m)
{
    // Example: `Anzeigemodus::HTML` gives `wk::tree::Anzeigemodus::HTML`, and every other value
    // gives `Formular`.
    return m == Anzeigemodus::HTML ? wk::tree::Anzeigemodus::HTML : wk::tree::Anzeigemodus::Formular;
}
// This is the reverse of `baumModus`, with the same fallback to Formular for every value but HTML.
Anzeigemodus fensterModus(wk::tree::Anzeigemodus m)
{
    return m == wk::tree::Anzeigemodus::HTML ? Anzeigemodus::HTML : Anzeigemodus::Formular;
}
} // namespace

// What the tree asks of the main window.
class HauptfensterUmgebung : public wk::tree::BaumUmgebung {
public:
    // Holds a reference to the window, so the adapter must not outlive `TFormMain`. The module
    // that owns it is a child of that window.
    explicit HauptfensterUmgebung(TFormMain& f) : f_(f) {}

    void formulareVerbergen() override { f_.pcdFormulareVerbergen(); }
    int breiteRechts() const override { return f_.breiteRechts(); }
    void setzeBreiteRechts(int breite) override { f_.setzeBreiteRechts(breite); }
    int inhaltsBreite() const override { return f_.width(); }
    // The tree reads and sets the window's mode through the two mapping helpers, so each side
    // keeps its own enum.
    wk::tree::Anzeigemodus anzeigemodus() const override { return baumModus(f_.anzeigemodus()); }
    void setzeAnzeigemodus(wk::tree::Anzeigemodus m) override { f_.setzeAnzeigemodus(fensterModus(m)); }
    void statusText(int panel, const QString& text) override { f_.statusText(panel, text); }
    QString statusText(int panel) const override { return f_.statusText(panel); }
    void infoTextVerbergen() override { f_.infoTextVerbergen(); }
    // Closes the shared progress display, not a widget of the window.
    void fortschrittVerbergen() override { wk::fortschritt().schliessen(); }
    void ansichtAnzeigen(int code) override { f_.setzeAnsicht(code); }
    void markierteEintraegeZuruecksetzen() override { f_.markierteEintraegeZuruecksetzen(); }
    void aktionAktivieren(const QString& name, bool an) override { f_.eintragFreigeben(name, an); }
    void aktionZeigen(const QString& name, bool an) override { f_.eintragZeigen(name, an); }
    void fusszeileZeigen(bool an) override { f_.PanelFusszeile->setVisible(an); }
    // Empties both the search field and its result label before showing or hiding the field and
    // its button together.
    void schnellsucheZuruecksetzen(bool sichtbar) override
    {
        f_.Schnellsuche->clear();
        f_.LabelErgebnis->clear();
        f_.Schnellsuche->setVisible(sichtbar);
        f_.ButtonSchnellsuche->setVisible(sichtbar);
    }
    bool bearbeitungGesperrt() const override { return f_.hauptmenueGesperrt(); }
    void setzeBearbeitungGesperrt(bool an) override { f_.hauptmenueSperren(an); }
    bool offenesFormularSpeichern() override { return f_.offenesFormularSpeichern(); }

private:
    TFormMain& f_;
};

// The last message is kept at every click on the tree.
class KlickBeobachter : public QObject {
public:
    KlickBeobachter(TFormMain& f, QObject* eltern) : QObject(eltern), f_(f) {}
    // Only mouse presses are looked at, and every event is passed on unchanged.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Falls through to the base filter, which does not consume the event, so the press still
        // reaches the tree as usual.
        if (e->type() == QEvent::MouseButtonPress) f_.pcdLetzteMeldungBehalten();
        return QObject::eventFilter(o, e);
    }

private:
    TFormMain& f_;
};

// The module is a QObject child of the window and is deleted with it.
TModule::TModule(TFormMain& fenster) : QObject(&fenster), f_(fenster)
{
    setObjectName(QStringLiteral("Module"));
    using wk::tree::TBaum;

    // Navigation tree.
    umgebung_ = std::make_unique<HauptfensterUmgebung>(f_);
    // The tree gets only a raw pointer to the adapter, which `umgebung_` owns. `setzeUmgebung`
    // must be called before the tree is used.
    baum_ = new TBaum;
    baum_->setzeUmgebung(umgebung_.get());
    f_.setzeBaum(baum_);
    // The filter goes on the viewport because an item view's mouse presses arrive there, not at
    // the view itself. Its parent is this module, so it is deleted together with the module.
    baum_->viewport()->installEventFilter(new KlickBeobachter(f_, this));
    // `baum_` is the connection's context, so the connection ends when the tree is destroyed.
    connect(&f_, &TFormMain::ansichtGewaehlt, baum_, [this](int code) { baum_->pcdAnsichtKnopf(code); });
    connect(&f_, &TFormMain::anzeigemodusGewaehlt, baum_, [this](Anzeigemodus m) { baum_->pcdAnzeigemodus(baumModus(m)); });
    f_.verbinden(QLatin1String(menue::AnsichtHTML), [this] { baum_->pcdAnzeigemodus(wk::tree::Anzeigemodus::HTML); });
    f_.verbinden(QLatin1String(menue::AnsichtFormular), [this] { baum_->pcdAnzeigemodus(wk::tree::Anzeigemodus::Formular); });
    f_.verbinden(QLatin1String(menue::TiefeReduzieren), [this] {
        // With no selected node, the command does nothing.
        if (auto* k = baum_->ausgewaehlt()) baum_->pcdTiefeReduzieren(k);
    });
    f_.verbinden(QLatin1String(menue::AllesExpandieren), [this] {
        if (auto* k = baum_->ausgewaehlt()) baum_->pcdAllesExpandieren(k);
    });

    // Person view: all persons, and only the ascents shared with the current person.
    f_.verbinden(QLatin1String(menue::AllePersonen), [this] { wk::tree::pcdPersonenWurzel(*baum_, QStringLiteral("ALLE")); });
    f_.verbinden(QLatin1String(menue::MenueNurgemeinsameBegehungen), [this] {
        // The toggle returns the new state, and the menu check mark is set from it so the two
        // cannot drift apart.
        const bool an = wk::tree::pcdNurGemeinsameBegehungenUmschalten(*baum_);
        f_.aktion(menue::MenueNurgemeinsameBegehungen)->setChecked(an);
    });
    // The start sequence switches the filter on and checks the menu entry directly, without going
    // through the toggle.
    f_.schritte().nurGemeinsameBegehungen = [this] {
        wk::tree::setzeNurGemeinsameBegehungen(true);
        f_.aktion(menue::MenueNurgemeinsameBegehungen)->setChecked(true);
    };

    // Record forms.
    orteEinbinden(f_, *baum_);
    wegeEinbinden(f_, *baum_);
    begehungenEinbinden(f_, *baum_);
    bearbeitungEinbinden(f_, *baum_);
    personenEinbinden(f_, *baum_);
    kommentareEinbinden(f_, *baum_);
    sucheEinbinden(f_, *baum_);
    sicherungEinbinden(f_, *baum_);
    onlineEinbinden(f_, *baum_);
    htmlEinbinden(f_, *baum_);
    karteEinbinden(f_, *baum_);
    zeichnenEinbinden(f_, *baum_);
    markierungenEinbinden(f_, *baum_);
    markierungstypenEinbinden(f_, *baum_);
    importEinbinden(f_);
    statistikEinbinden(f_, *baum_);
    eigenschaftenEinbinden(f_, *baum_);
    reporteEinbinden(f_, *baum_);
    wartungEinbinden(f_, *baum_);
    rueckgaengigEinbinden(f_);
    startEinbinden(f_);   // wraps the version step of onlineEinbinden

    auto& s = f_.schritte();
    s.baumAufbauen = [this] { baum_->pcdBaumAufbauen(); };
    s.knotenWiederherstellen = [this] {
        baum_->pcdKnotenWiederherstellen();
        baum_->setFocus();
    };
    // Runs before the database connection is dropped, so that the tree lets go of its queries
    // first.
    s.vorDemTrennen = [this] { baum_->pcdAbfragenFreigeben(); };

    // Users.
    s.nutzerWaehlen = [this] {
        // A handler set through `setzeNutzerverwaltung` replaces the dialog. Otherwise the user
        // management dialog opens.
        wk::nutzer::fctNutzerBeimStartWaehlen(nutzerverwaltung_ ? nutzerverwaltung_ : [this] { nutzerverwaltungOeffnen(); });
    };
    // The avatar is looked up for the user id of the current session.
    s.avatarAnzeigen = [this] { f_.avatarZeigen(wk::nutzer::fctAvatarBild(wk::db::Sitzung::nutzerId)); };
    f_.verbinden(QLatin1String(menue::Nutzer), [this] { nutzerverwaltungOeffnen(); });
    // `this` is the context, so logins stop reaching the module once it is destroyed.
    connect(&wk::nutzer::Anmeldung::instanz(), &wk::nutzer::Anmeldung::angemeldet, this, [this] { nutzerAngemeldet(); });
}

TModule::~TModule() = default;

void TModule::nutzerverwaltungOeffnen()
{
    // A modal dialog on the stack, parented to the main window. `exec` blocks until it is closed,
    // and its result is not used.
    wk::nutzer::TDLGNutzer dlg(&f_);
    dlg.exec();
}

void TModule::nutzerAngemeldet()
{
    // During the start the start sequence does all of this itself.
    if (!f_.formShowFertig()) return;
    // After start, a login brings the title, tree, avatar, online menu and view button up to date
    // for the new user.
    f_.setWindowTitle(wk::nutzer::fctFensterTitel());
    baum_->pcdBaumAufbauen();
    f_.avatarZeigen(wk::nutzer::fctAvatarBild(wk::db::Sitzung::nutzerId));
    f_.menue(QLatin1String(menue::MenueOnline))->menuAction()->setEnabled(true);
    f_.ButtonAnsicht30->setEnabled(true);
    // The tree is rebuilt first, and then the remembered node is restored in the new tree and
    // given focus.
    baum_->pcdKnotenWiederherstellen();
    baum_->setFocus();
}

} // namespace wk::app
