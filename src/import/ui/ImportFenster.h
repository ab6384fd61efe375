#pragma once
// What the windows of the file imports share: the two options, the protocol,
// the progress bar and the buttons "Öffnen", "Importieren", "Abbruch" and
// "Beenden". While work runs only "Abbruch" is on and the window stays open.
#include "import/ImportSonderformate.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace wk::import {

class ImportFenster : public QDialog {
    Q_OBJECT
public:
    bool laeuft() const { return laeuft_; }

    QPushButton* ButtonOeffnen = nullptr;
    QPushButton* ButtonImportieren = nullptr;
    QPushButton* ButtonAbbruch = nullptr;
    QPushButton* ButtonBeenden = nullptr;
    QCheckBox* CheckNachfragen = nullptr;
    QCheckBox* CheckKurz = nullptr;
    QPlainTextEdit* Protokoll = nullptr;
    QProgressBar* Fortschritt = nullptr;

    // The steps behind the buttons (tests call them with a file of their own).
    virtual void dateiLaden(const QString& datei) = 0;
    virtual void importStarten() = 0;

protected:
    // nachfragenText: the caption of the option to ask about unknown partners.
    ImportFenster(const QString& nachfragenText, QWidget* eltern);

    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    // The row of the two options and the row of the buttons (links: a button before the stretch).
    QHBoxLayout* optionenZeile() const { return optionen_; }
    QHBoxLayout* knopfZeile(QPushButton* links = nullptr);
    // Protocol, progress bar and the cancel button for the import.
    ImportAnzeige anzeige();
    void knoepfe(bool oeffnen, bool importieren, bool abbruch, bool beenden);
    // The file dialog, then dateiLaden.
    void oeffnen(const QString& titel, const QString& filter);
    // Runs the work as running (only "Abbruch" on when abbrechbar); an
    // exception lands in the protocol and gives false. The caller sets the buttons afterwards.
    bool arbeiten(bool abbrechbar, const std::function<void()>& arbeit);

    template <class W>
    static W* benannt(W* w, const char* name, const QString& zugang)
    {
        w->setObjectName(QString::fromLatin1(name));
        w->setAccessibleName(zugang);
        return w;
    }

private:
    QHBoxLayout* optionen_ = nullptr;
    bool laeuft_ = false;
    bool abbruch_ = false;
};

} // namespace wk::import
