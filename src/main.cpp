/*
 * Signal setup precedes the application; the start routine's result is the exit code.
 */
#include "app/Signale.h"
#include "app/Start.h"

#include "domain/ui/Anwendung.h"

#include <QApplication>

int main(int argc, char** argv)
{
    wk::app::stopSignaleSperren();
    wk::Anwendung app(argc, argv);
    return wk::app::programmStarten(app);
}
