#pragma once
// Windows that fit small screens. The windows are laid out in fixed pixels for a screen of
// at least their design size; on a smaller one (a school laptop of 1366 x 768 with a desktop
// panel and a title bar, a netbook of 1024 x 600) the whole window is drawn smaller, the same
// across and down: controls, fonts and what the windows draw alike. The program's windows
// keep working in their design pixels; Qt's screen scale factor maps those onto the screen,
// as it does for a high-density screen the other way round. On a screen with room for the
// largest window nothing changes: one design pixel stays one screen pixel.

#include <QSize>

class QScreen;

// The factor a window of this design size is drawn at in this room: 1 where it fits, else
// the largest that shows it whole, the same across and down.
[[nodiscard]] double verkleinerung(QSize design, QSize raum);

// The room a window's client area has on a screen: what the screen leaves windows, less the
// frame and title bar where a window manager decorates the window.
[[nodiscard]] QSize fensterraum(QSize available, bool window_manager);

// Scales each screen of the display, and every screen added later, once, so that a window of
// this design size fits it. Call after the application is created and before any window is
// shown.
void bildschirme_einpassen(QSize groesstes_fenster);

// The factor from design pixels to the screen's pixels, after the screen scale of the
// desktop itself (a high-density screen) is taken out: below 1 where the screen was fitted.
[[nodiscard]] double eingepasst(const QScreen* screen);
