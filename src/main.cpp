#include "app/Signale.h"
#include "app/Start.h"

#include <QApplication>

int main(int argc, char** argv)
{
    wk::app::stopSignaleSperren();
    QApplication app(argc, argv);
    return wk::app::programmStarten(app);
}
