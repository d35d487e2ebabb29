#pragma once
// The standard error box: the failure's German text with a full stop, an error icon and OK.

#include <QString>
#include <functional>

#include "base/io_result.h"

class QWidget;

void show_error(QWidget* parent, io_result result);

// Tests replace the modal box with a recorder of the texts; an empty function restores it.
void set_error_box_hook(std::function<void(const QString&)> hook);
