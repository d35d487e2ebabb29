#include "settings/settings_file.h"

#include "app/shared_state.h"

io_result abschnitt_lesen(shared_state&, std::string_view, std::span<std::int32_t* const>) { return {}; }
io_result abschnitt_schreiben(shared_state&, std::span<const std::int32_t>) { return {}; }
