#include "typing/protocol.h"

#include "app/shared_state.h"

void protokoll_abschluss(shared_state&) {}
void protokoll_auswertung(shared_state&) {}
void protokoll_kopf(shared_state&, std::string_view) {}
void protokoll_pfad(shared_state&, std::string_view) {}
