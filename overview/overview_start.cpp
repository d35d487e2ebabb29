#include "overview/overview_start.h"

#include <memory>

#include "app/data_folder.h"
#include "app/shared_state.h"
#include "base/cp1252.h"

uebersicht_start datenordner_bestimmen(const std::vector<std::string>& argumente)
{
    uebersicht_start start;
    if (!argumente.empty()) {
        start.datpfad = utf8_to_cp1252(argumente.front());
        if (start.datpfad.empty() || (start.datpfad.back() != '\\' && start.datpfad.back() != '/'))
            start.datpfad += '\\';
        return start;
    }
    // The record is large; like the program's own, it lives on the heap.
    auto state = std::make_unique<shared_state>();
    start.fehler = datpfad_lesen(*state);
    if (!start.fehler.ok())
        return start;
    if (erster_start(*state)) {
        start.erststart = true;
        return start;
    }
    start.datpfad = state->datpfad;
    return start;
}
