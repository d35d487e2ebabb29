#pragma once
// An offscreen screen as large as a classroom monitor (1920 x 1080 at 96 dpi), so maximised
// windows with fixed layouts fit as they do there. For the tests and the benchmarks of whole
// windows; call before the application is created.

#include <QList>
#include <QSize>

void use_classroom_screen();

// The same, unless the environment names a platform of its own (a benchmark run under
// xvfb-run or on a desktop keeps it).
void use_classroom_screen_unless_set();

// Offscreen screens of these sizes side by side, at 96 dpi, the first one primary; each is
// named by its size ("1024x768") and gives windows all of its area. A test moves a window to
// one of them to see it on a smaller or larger screen.
void use_screens(const QList<QSize>& sizes);
