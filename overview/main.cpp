// Protokollübersicht: the class at a glance from the stored typing protocols. Started in the
// program's working folder it reads dateipfad.ina as the main program does; a data folder
// named as the one argument is read instead.

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "overview/class_folder.h"
#include "overview/class_table.h"
#include "overview/figure_cache.h"
#include "overview/overview_start.h"
#include "overview/overview_window.h"
#include "surface/printer_port.h"
#include "surface/qt_printer.h"
#include "ui/error_box.h"
#include "ui/module_dialog.h"
#include "ui/qt_german.h"

int main(int argc, char* argv[])
{
    if (argc > 2) {
        std::fprintf(stderr, "Aufruf: %s [Datenordner]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> argumente;
    if (argc == 2)
        argumente.emplace_back(argv[1]);
    const uebersicht_start start = datenordner_bestimmen(argumente);

    QApplication application(argc, argv);
    qt_texte_deutsch();
    alt_zeichen_abfangen();
    set_printer(&system_printer());

    TProtokolle fenster(TProtokolle::klasse_folgt{}, start_hinweis(start));
    fenster.oeffnen();
    // The first paint comes from the event loop, with the class in the table.
    fenster.klasse_zeigen(tabelle_von(start.erststart ? klasse{} : klasse_lesen_gemerkt(start.datpfad)));
    if (!start.fehler.ok())
        show_error(&fenster, start.fehler);
    return application.exec();
}
