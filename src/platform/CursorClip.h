#pragma once
// Confining the mouse pointer to a control. The window system offers programs no way to confine
// the pointer, so the confinement rectangle is worked out and kept, and the pointer stays free.

#include <QRect>

class QWidget;

// The screen rectangle of a control's inside, in pixels: its top-left corner on the screen and
// its size.
QRect cursorClipRectangle(QWidget& control);
// Confines the mouse pointer to the control (as far as the window system allows).
void clipcursortocontrol(QWidget& control);
// Frees the pointer again.
void releasecursorclip();
// The rectangle the pointer is confined to; empty when it is free.
QRect cursorClipRect();
