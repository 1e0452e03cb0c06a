#pragma once
// The desktop's taskbar and the mouse pointer. The main screen covers the taskbar by taking the
// whole screen as a full-screen window, and shows it again by leaving full screen (or by being
// minimised). The window system offers programs no way to confine the pointer, so the confinement
// rectangle is worked out and kept, and the pointer stays free.

#include <QRect>

class QWidget;

// Covers the taskbar with the main screen (when the main screen is loaded).
void hidetaskbar();
// Shows it again: the main screen leaves full screen.
void showtaskbar();
// Whether the main screen covers the taskbar.
bool taskbarHidden();

// The screen rectangle of a control's inside, in pixels: its top-left corner on the screen and
// its size.
QRect cursorClipRectangle(QWidget& control);
// Confines the mouse pointer to the control (as far as the window system allows).
void clipcursortocontrol(QWidget& control);
// Frees the pointer again.
void releasecursorclip();
// The rectangle the pointer is confined to; empty when it is free.
QRect cursorClipRect();
