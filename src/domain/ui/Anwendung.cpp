#include "domain/ui/Anwendung.h"

#include "config/Dialoge.h"
#include "db/Fb.h"

#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace wk {

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv)
{
    // The program speaks German whatever the system's language is, Qt's own
    // dialogs included ("Suchen in", "Dateiname", "Abbrechen").
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qt = new QTranslator(this);
    if (qt->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qtDeutsch_ = installTranslator(qt);
    } else {
        delete qt;
    }
}

void ausnahmeMelden(const char* was)
{
    qCritical() << "Unerwarteter Fehler:" << was;
    static bool zeigt = false;
    if (zeigt) return;   // a message box of our own must not stack up more of them
    zeigt = true;
    wk::dialoge().fehler(QStringLiteral("Bei dieser Aktion ist ein unerwarteter Fehler aufgetreten; sie wurde nicht ausgeführt.\r"
                                        "Deine gespeicherten Daten sind unverändert.\r\r%1")
                             .arg(QString::fromUtf8(was)));
    zeigt = false;
}

bool Anwendung::notify(QObject* empfaenger, QEvent* ereignis)
{
    try {
        return QApplication::notify(empfaenger, ereignis);
    } catch (const db::DbFehler& e) {
        ausnahmeMelden(e.meldung().toUtf8().constData());
    } catch (const std::exception& e) {
        ausnahmeMelden(e.what());
    } catch (...) {
        ausnahmeMelden("unbekannte Ausnahme");
    }
    return false;
}

} // namespace wk
