// Protokollübersicht: the class at a glance from the stored typing protocols. Started in the
// program's working folder it reads dateipfad.ina as the main program does; a data folder
// named as the one argument is read instead.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "base/error_box.h"
#include "overview/overview_start.h"
#include "overview/overview_window.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"

int main(int argc, char* argv[])
{
    if (argc > 2) {
        std::fprintf(stderr, "Aufruf: %s [Datenordner]\n", argv[0]);
        return 2;
    }
    QApplication application(argc, argv);
    set_printer(&system_printer());

    std::vector<std::string> argumente;
    if (argc == 2)
        argumente.emplace_back(argv[1]);
    const uebersicht_start start = datenordner_bestimmen(argumente);
    std::string hinweis;
    if (start.erststart)
        hinweis = "Noch kein Datenordner eingerichtet: Zorbel 05 einmal starten und ihn w\xE4hlen.";
    TProtokolle fenster(start.datpfad, hinweis);
    fenster.showMaximized();
    if (!start.fehler.ok())
        show_error(&fenster, start.fehler);
    return application.exec();
}
