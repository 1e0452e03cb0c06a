#pragma once
// Confining the mouse pointer to a control's rectangle of the screen while a panel asks for the
// operator's attention. The pointer is put back inside whenever it is found outside, and a press
// outside reaches no control. A control not on the screen holds nothing; one that is hidden or
// destroyed frees the pointer.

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
