#pragma once
// The setup window's system test: facts about the computer, then the time the review display
// takes to draw a synthetic run of six logs, from which it estimates the highest logging speed
// this computer can follow. The report is a list of lines; the timing reads the platform clock,
// so a test on the virtual clock sees exact figures.

#include <QString>

#include <functional>
#include <optional>

#include "platform/SystemInfo.h"

// The main screen's log picture and its "Log-scale" tool, as the test draws on them. The main
// screen gives it; tests give one over a recording surface.
class SystemTestScreen {
  public:
    virtual ~SystemTestScreen() = default;
    // Empties the log picture and its review state.
    virtual void clearLogDisplay() = 0;
    virtual void setLogScale(const QString& text) = 0;
    virtual QString logScale() const = 0;
    // The picture's drawing width in pixels, and the width of a text in its font.
    virtual int pictureScaleWidth() const = 0;
    virtual int pictureTextWidth(const QString& text) const = 0;
    // The loaded logs drawn against depth on the picture.
    virtual void drawReview() = 0;
    // One pass of the event loop.
    virtual void yield() = 0;
};

// "Total memory : 3072 mbytes": the bytes in whole megabytes, halves to even.
QString memoryLine(quint64 bytes);
// "Screen resolution 1024 x 768,  graphics twips/pixel 15 x 15,  24 bit colour".
QString screenLine(const platform::ScreenFacts& screen, int twipsX, int twipsY);
// "Screen saver active" / "... NOT active" and "Screen saver running" / "... NOT running"; a line
// saying so where the display cannot tell.
QStringList screenSaverLines(const std::optional<platform::ScreenSaverState>& state);

// The width of each of `logCount` tracks beside a depth track of `depthChannel` pixels on a
// picture `scaleWidth` wide; a single track takes half the space.
int systemTestTrackWidth(double scaleWidth, int depthChannel, int logCount);
// The highest logging speed in metres per minute when a redraw takes `redrawMs`, for the timing
// with one track (pass 1) or six (pass 2).
float estimatedLoggingSpeed(float redrawMs, int pass);
// A time or speed as the report writes it: one decimal, no leading zero (".0", "56.6").
QString oneDecimalText(float value);

// Puts the synthetic run in the loaded-log store (4000 scans at 5 cm, six sine logs) with its
// depth track as wide as twice "200.00" on the screen.
void loadSyntheticRun(SystemTestScreen& screen);

// The whole test: each line of the report to `log` as it is written. Afterwards the picture is
// empty, no file is loaded and the scale shows "1:200". The running routine's step follows the
// test's progress (0 until the operating system is written, 1 until the synthetic channels are
// named, 2 until the first timing, then 3) for the error report.
void runSystemTest(SystemTestScreen& screen, const std::function<void(const QString&)>& log);
