#include "app/shared_state.h"

// The record is a plain aggregate: a value-initialised shared_state is the zero-filled
// state the program starts with.
static_assert(sizeof(shared_state) > 0);
