#pragma once
// Enter and Escape of a window, as its default and Cancel buttons take them.
//
// Enter presses the window's default button wherever the focus is in the window, before the
// control with the focus sees the key (a box that filters its keys, a list), except on another
// button (Enter presses that one) and in a box of several lines (Enter starts a new line); in a
// window without a default, Enter that its controls leave presses nothing. Escape presses the
// window's Cancel or Close wherever the focus is, or, for a window whose way out has conditions
// of its own, runs its `reject`. A button disabled or not shown is not pressed, and the key then
// does nothing. A window that names none of them keeps the dialog's own ways.

#include <QString>

class QDialog;
class QWidget;

namespace platform {

// The buttons by their names (empty: none). Buttons named one after the other, with commas
// ("cmdclose0,cmdclose1"), are one button on several pages: the one on the page shown is pressed.
// A name the window lacks is a fault.
void setKeyButtons(QDialog& window, const QString& enter, const QString& escape);
// Escape, wherever the focus is in the window, is its `reject`.
void setEscapeRejects(QDialog& window);

// Whether Escape is the window's `reject`.
bool escapeRejects(const QWidget& window);

}  // namespace platform
