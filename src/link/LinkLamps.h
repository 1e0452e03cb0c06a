#pragma once
// The link lamps: small lamps whose colour shows the state of the link. The comms lamp
// `Status_Comms` follows the line's CTS signal, the box lamp `Status_Vek` the latest status byte,
// the data lamp `Status_Data` blinks while scans arrive and the depth lamp `Status_Depth` while
// depth readings arrive.
//
// A window's lamps are state (`LinkLamps`) that the window paints whenever `onChanged` tells it:
// the main screen's are `mainScreenLamps()`, and a bench window keeps its own set and passes it
// to the routines that colour a window's lamps. Also the reset of the main screen's logging
// controls.

#include <QColor>

#include <array>
#include <functional>

// The lamp colours: black, grey, light green and light red of the 16-colour palette.
QColor lampBlack();
QColor lampGrey();
QColor lampGreen();
QColor lampRed();

enum class Lamp { Status_Comms, Status_Vek, Status_Data, Status_Depth };

// The lamps of one window. A lamp not coloured yet holds an invalid colour; the window shows it
// grey.
class LinkLamps {
  public:
    QColor colour(Lamp lamp) const { return colours_[size_t(lamp)]; }
    // Tells `onChanged` only when the colour changes: the data lamp is set once per scan.
    void setColour(Lamp lamp, const QColor& colour);

    // Set by the window that shows these lamps, while it is loaded.
    std::function<void(Lamp)> onChanged;

  private:
    std::array<QColor, 4> colours_;
};

// The main screen's lamps.
LinkLamps& mainScreenLamps();

// Reads CTS of `VekPort` and colours the main screen's comms lamp: on COM1 and COM2 green while
// CTS is asserted and red otherwise, on higher ports green. Returns the CTS state.
int Vek_CheckCTS();
// Colours the window's box lamp: green while the latest status is the idle status found by the
// search, else red. Returns 0.
int ShowVekStatus(LinkLamps& window);
// Blinks the window's data lamp while active (grey turns green, any other colour grey); grey when
// not.
void ShowDataActivity(LinkLamps& window, bool active);
// The same for the main screen's depth lamp.
void ShowDepthActivity(bool active);

// Back to review: no run going, menus enabled, Start and winch buttons enabled, Stop disabled.
int ResetLoggingControls();
