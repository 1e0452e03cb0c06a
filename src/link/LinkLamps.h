#pragma once
// The link lamps: small labels whose back colour shows the state of the link. The comms lamp
// `Status_Comms` follows the line's CTS signal, the box lamp `Status_Vek` the latest status byte,
// the data lamp `Status_Data` blinks while scans arrive and the depth lamp `Status_Depth` while
// depth readings arrive. A window's lamp is found by its control name, so any window with a label
// of that name can be passed. Also the reset of the main screen's logging controls.

#include <QColor>

class QWidget;

// The lamp colours: black, grey, light green and light red of the 16-colour palette.
QColor lampBlack();
QColor lampGrey();
QColor lampGreen();
QColor lampRed();

// The back colour of the lamp `name` on `window` (invalid when the window has no such label).
QColor lampColour(QWidget& window, const char* name);
void setLampColour(QWidget& window, const char* name, const QColor& colour);

// Reads CTS of `VekPort` and colours the main screen's comms lamp: on COM1 and COM2 green while
// CTS is asserted and red otherwise, on higher ports green. Returns the CTS state.
int Vek_CheckCTS();
// Colours the window's box lamp: green while the latest status is the idle status found by the
// search, else red. Returns 0.
int ShowVekStatus(QWidget& window);
// Blinks the window's data lamp while active (grey turns green, any other colour grey); grey when
// not.
void ShowDataActivity(QWidget& window, bool active);
// The same for the main screen's depth lamp.
void ShowDepthActivity(bool active);

// Back to review: no run going, menus enabled, Start and winch buttons enabled, Stop disabled.
int ResetLoggingControls();
