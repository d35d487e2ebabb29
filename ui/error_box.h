#pragma once
// The standard error box: the failure's German text with a full stop, an error icon and OK.

#include "base/io_result.h"

class QWidget;

void show_error(QWidget* parent, io_result result);
