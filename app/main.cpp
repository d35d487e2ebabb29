// Zorbel 05: start-up. Creates the shared state and the five windows, in this order, shows
// the main window and runs the event loop until the main window closes.

#include <QApplication>

#include "app/program.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "ui/qt_german.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    qt_texte_deutsch();
    set_printer(&system_printer());

    programm program;
    program.QMK_LS.zeigen();
    return application.exec();
}
