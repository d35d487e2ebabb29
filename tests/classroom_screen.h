#pragma once
// An offscreen screen as large as a classroom monitor (1920 x 1080 at 96 dpi), so maximised
// windows with fixed layouts fit as they do there. For the tests and the benchmarks of whole
// windows; call before the application is created.

void use_classroom_screen();

// The same, unless the environment names a platform of its own (a benchmark run under
// xvfb-run or on a desktop keeps it).
void use_classroom_screen_unless_set();
