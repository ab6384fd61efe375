#pragma once
// Program start: the main routine and the user's document folder.
#include <QString>

class QApplication;

namespace wk::app {

// The user's document folder (the place of "Wandkladde VI" with its
// "Datensicherung" and "Reporte"); tests point it elsewhere.
QString dokumentenordner();
void setzeDokumentenordner(const QString& ordner);   // empty: the system's one
// dokumentenordner() + "/Wandkladde VI"
QString wkDokumentenordner();

// The main routine: splash, main window and modules, message loop.
// programmordner empty: the folder of the executable.
int programmStarten(QApplication& app, const QString& programmordner = {});

} // namespace wk::app
