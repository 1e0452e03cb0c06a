#pragma once
// What the operator watches while the tool is powered or moving: the tool-current and voltage
// gauges, the depth and speed odometers with the speed measurement behind them, the run's progress
// bar, the winch-run window's distance and time to go, and the workbench's progress bars. They
// draw and keep the speed measurement; they never talk to the box.
//
// The odometers are kept here as a model (`runDisplays()`); the main screen shows it whenever
// `onChanged` tells it, and code that needs the speed or the depth's sign reads the model. The
// pictures are passed in: the drawing is the same on the main screen, the workbench, the motor
// windows and a recording canvas in a test.

#include <QString>

#include <array>
#include <functional>

#include "platform/Controls.h"
#include "platform/GdiObjects.h"
#include "platform/Hooks.h"

namespace platform {
class PictureBox;
}

// ---- colours of the displays
namespace statuscolour {
constexpr platform::COLORREF barMagenta = platform::RGB(255, 0, 255);
constexpr platform::COLORREF cautionOrange = platform::RGB(255, 170, 30);
constexpr platform::COLORREF tripRed = platform::RGB(255, 100, 60);
constexpr platform::COLORREF progressGreen = platform::RGB(0, 255, 0);
constexpr platform::COLORREF warningRed = platform::RGB(255, 0, 0);
constexpr platform::COLORREF negativeDepthCyan = platform::RGB(0, 255, 255);
constexpr platform::COLORREF white = platform::RGB(255, 255, 255);
constexpr platform::COLORREF depthWarningOrange = platform::RGB(250, 150, 75);
}  // namespace statuscolour

// One odometer as the program drives it: the value shown, the digits' colour, the background,
// and the two roll settings (how the wheels roll between values: ours ignore them).
struct OdometerDisplay {
    double Value = 0;
    platform::COLORREF DigitColour = statuscolour::white;
    platform::COLORREF BackColour = statuscolour::white;
    int Roll27 = 100;
    int Roll28 = 5;
};

struct RunDisplays {
    // Element 0 the depth, element 1 the logging speed (displayed units, per minute).
    std::array<OdometerDisplay, 2> Odometer;
    std::function<void()> onChanged;  // set by the main screen while it is loaded

    void changed() const {
        if (onChanged) onChanged();
    }
};
RunDisplays& runDisplays();

// ---- tool current and voltage

// The gauges of one window: the main screen or the workbench (no voltage gauge: nullptr).
struct CurrentGauges {
    platform::PictureBox* probecurrent = nullptr;
    platform::PictureBox* probevoltage = nullptr;
};

// Redraws the gauges for the box model ("Vek2Plus": 0-255 mA; "Vek4": 0-250 mA with the shutdown
// zones while the shutdown is on, and 0-100 V), nothing for any other model; then, in the
// "CALIPER" or "FLUIDSAMPLER" state, the motor window's gauge while that window is loaded.
void Vek_ShowVekCurrent(const CurrentGauges& window);

// The current gauge of a motor window (caliper arm, fluid sampler) and its range list's text.
struct MotorCurrentGauge {
    platform::PictureBox* probecurrent = nullptr;
    QString range;  // the chosen entry of `list_current`, mA
};
// Set by the motor windows while they are loaded. Optional: a motor window that is not open has
// no gauge to draw (a gauge with no picture).
struct MotorGaugeHooks {
    OptionalHook<MotorCurrentGauge()> caliperGauge{"motorGaugeHooks.caliperGauge"};
    OptionalHook<MotorCurrentGauge()> fluidSamplerGauge{"motorGaugeHooks.fluidSamplerGauge"};
};
MotorGaugeHooks& motorGaugeHooks();
void drawMotorCurrentGauge(const MotorCurrentGauge& gauge, float toolCurrent);

// The text of a reading on a gauge: up to seven significant digits, no blank, no trailing zeros.
QString gaugeText(float value);

// ---- depth and speed

// Reads `CurrentDepth` and the program's clock, measures the speed over intervals above 900 ms,
// and updates both odometers and the poll interval: the depth polls with no frames to time them
// (a winch run, the equipment and fluid-sampler windows, a demo replay).
void Vek_ShowDepthSpeed();

// The box's clock counts a frame's time step in 16 bits of 0.0001 s: a step at its top count
// (6.5535 s) stands for that time or any longer one.
constexpr qint32 BoxClockTopCount = 65535;
// A frame the program read more than twice the box's time for it, and this, after the one
// before, with nothing read together with it from behind, came after time the box's clock does
// not count.
constexpr int UncountedGapMs = 1000;

// A run's frame as the speed measurement times it.
struct FrameTime {
    qint32 timeStep = 0;        // the box's time since the frame before, 0.0001 s
    qint64 boxInterval = 0;     // the box's own interval between frames (a time run's sampling)
    quint32 readAt = 0;         // the tick at which the program read the frame's last byte
    bool readWithNext = false;  // the next frame's first bytes came in the same read
};
// A run's frame whose depth is plausible: measures the speed by the box's clock, as
// `Vek_ShowDepthSpeed` does by the program's (a new reading once more than 0.9 s of the box's time
// have passed since the last, shown as the mean with it), keeps it as the speed the frame carries
// to the run file (`FrameSpeed`), and shows it on the speed odometer with the depth, whenever and
// however fast the program reads the frames. Time the box's clock does not count (frames it never
// sent, a winch standing longer than its clock counts) is the program's; where neither clock
// tells it (a step at the top count read with more behind it), the measurement starts again from
// this frame, the speed shown staying until the next reading.
void showFrameDepthSpeed(const FrameTime& frame);
// The box's newest depth (metres) on the depth odometer during a run, read from the head of a
// frame not yet shown whole: its value and the depth window's colours, the warning distance's in
// a depth run. A depth outside the sane window is not shown.
void showNewestDepth(float depth);
// The sonic run's newest depth (metres) on the depth odometer, read from the marks of a frame not
// yet taken: its value only. The sonic run records every frame wherever the tool stands, so the
// digits keep the colours its frames give them.
void showNewestSonicDepth(float depth);
// Once nothing polls the depth any more the depth odometer keeps the last depth read, but the
// speed odometer reads 0 (a speed nobody measures is not shown, and the depth can be set again:
// the depth-change window wants a standing winch) and the depth lamp goes idle.
void showDepthPollStopped();

// ---- progress of a run

// The part of the hole logged, per cent (0 to 99.9), from the driller's depth and the tool's depth
// in the displayed unit; none when there is no driller's depth.
bool loggingProgress(float drillerDepth, float toolDepth, bool logDirectionUp, float& percent);
// Sets the main screen's progress bar from the run's depth.
void Vek_ShowLoggingProgress();

// ---- distance and time to go in the winch-run window

struct DistanceLeftInputs {
    double drillerDepth = 0;     // the setup's driller's depth, displayed unit
    double warningDistance = 0;  // the setup's warning distance, displayed unit
    bool addToolLength = false;  // `chktoollength` ticked
    float toolLengthCm = 0;
    float currentDepth = 0;  // metres
    double depthUnitFactor = 1.0;
    float winchRunDistance = 0;  // distance to go when the window opened, displayed unit
    double speedShown = 0;       // the speed odometer's value
};
struct DistanceLeftDisplay {
    QString distanceleft;  // "###0.00"
    double fraction = 0;   // part of the way done, 0 to 1
    bool warning = false;  // the bar is warning red rather than progress green
    QString text;          // time left, or that the winch stands
    bool buttonsEnabled = false;
};
DistanceLeftDisplay distanceLeft(const DistanceLeftInputs& in);

// The winch-run window's controls that show the distance to go.
struct WinchRunControls {
    platform::TextBox& distanceleft;
    platform::PictureBox& pictogo;
    platform::CommandButton& comready;
    platform::CommandButton& comswap;
    const platform::CheckBox& chktoollength;
};
// The setup's driller's depth and warning distance boxes, read as numbers in the displayed unit.
// The shell installs the reader; a run display without it is a fault.
struct SetupDistances {
    double drillerDepth = 0;
    double warningDistance = 0;
};
struct RunStatusHooks {
    Hook<SetupDistances()> setupDistances{"runStatusHooks.setupDistances"};
};
RunStatusHooks& runStatusHooks();

// The window's controls from the display.
void showDistanceLeftOn(const WinchRunControls& window, const DistanceLeftDisplay& display);
// From the run's state, the setup and the speed odometer, on the winch-run window's controls.
void ShowDistanceLeft(const WinchRunControls& window);

// ---- workbench progress bars

// "Completed d of n" with a green bar for the part done (none up to 1 %, none for a total of 0).
void drawBenchProgress(platform::PictureBox& picture, int done, int total);
// The threshold test's `picprog` and the calibration readings' `picprogcal`; each yields once.
void Vek_ShowThreshholdProgress(platform::PictureBox& picprog, int done, int total);
void ShowCalibrationProgress(platform::PictureBox& picprogcal, int done, int total);
