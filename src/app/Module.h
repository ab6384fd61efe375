#pragma once
// Puts the modules built elsewhere into the main window: the navigation tree
// into its slot, the users' login into the start, the menu commands they
// offer. The main window itself knows none of them.
#include <QObject>
#include <functional>

namespace wk::tree {
class TBaum;
}

namespace wk::app {

class TFormMain;
class HauptfensterUmgebung;

class TModule : public QObject {
    Q_OBJECT
public:
    // Made once at start, owned by the main window.
    explicit TModule(TFormMain& fenster);
    ~TModule() override;

    wk::tree::TBaum& baum() { return *baum_; }

    // Opens the user management at start (tests answer it themselves).
    void setzeNutzerverwaltung(std::function<void()> oeffnen) { nutzerverwaltung_ = std::move(oeffnen); }

private:
    void nutzerAngemeldet();
    void nutzerverwaltungOeffnen();

    TFormMain& f_;
    wk::tree::TBaum* baum_ = nullptr;
    std::unique_ptr<HauptfensterUmgebung> umgebung_;
    std::function<void()> nutzerverwaltung_;
};

} // namespace wk::app
