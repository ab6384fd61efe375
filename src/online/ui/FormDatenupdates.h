#pragma once
// The list of data updates on the update server ("Online Datenupdates"): the
// server's page in a browser whose links are taken by the program - a data
// update is fetched and run, "COMMAND(BACKUP)" backs the logbook up,
// "COMMAND(CLOSE)" closes the window. Other links open in the user's browser.
#include <QDialog>
#include <functional>

class QPushButton;
class QTextBrowser;
class QUrl;

namespace wk::online {

class TForm_Datenupdates : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Datenupdates(QWidget* eltern = nullptr);

    // Asks for the online consent, fetches and shows the list. False: not shown.
    bool oeffnen();
    void neuLaden();
    // What a click on a link of the page does.
    void linkGeklickt(const QUrl& adresse);

    // The manual backup (the app installs it).
    std::function<void()> sicherung;

    QTextBrowser* Browser = nullptr;
    QPushButton* ButtonNeuLaden = nullptr;
    QPushButton* ButtonSchliessen = nullptr;
};

} // namespace wk::online
