#pragma once
// The application object with the last safety net: an exception that a slot
// or event handler let out is reported in German and the event is dropped,
// so the program and its data stay as they were instead of ending.
#include <QApplication>

namespace wk {

class Anwendung : public QApplication {
public:
    Anwendung(int& argc, char** argv);
    bool notify(QObject* empfaenger, QEvent* ereignis) override;

    // True when Qt's own German texts (file dialogs, standard buttons) were found.
    bool qtDeutsch() const { return qtDeutsch_; }

private:
    bool qtDeutsch_ = false;
};

// Logs and tells the user; open edits stay as they are, so nothing typed is lost.
void ausnahmeMelden(const char* was);

} // namespace wk
