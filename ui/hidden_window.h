#pragma once
// A hidden window holds no picture. Every window fills the screen, and Qt keeps a window's
// backing store (on X11 a shared-memory image in this process and a pixmap of the same size
// in the X server) for as long as the window exists, also while it is hidden: after a
// morning of use the program would hold one full-screen buffer pair per module window. A
// window gives its buffers back when it is hidden and gets them anew, at its size, with the
// first paint of its next showing; its native window stays, so keyboard focus and
// activation are unaffected.

class QWidget;

// Shrinks the backing store of a hidden top-level window to a single pixel. Nothing for a
// window that is visible or has never been shown.
void release_backing_store(QWidget* window);
