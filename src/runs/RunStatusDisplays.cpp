#include "runs/RunStatusDisplays.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/ScanDecoder.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SharedState.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

using platform::COLORREF;

// The texts the operator reads on the winch-run window and the workbench are in the screen font.
const QString screenFont = "Liberation Sans";

// A bar from the picture's left edge to x, full height.
void bar(platform::PictureBox& picture, double x, COLORREF colour) {
    picture.Box(0, 0, x, picture.ScaleHeight(), colour, true);
}

void centred(platform::PictureBox& picture, const QString& text, double y) {
    picture.setCurrentX((picture.ScaleWidth() - picture.TextWidth(text)) * 0.5);
    picture.setCurrentY(y);
    picture.Print(text);
}

double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return roundHalfEven(value * scale) / scale;
}

}  // namespace

RunDisplays& runDisplays() {
    return platform::ownedState<RunDisplays>();
}

RunStatusHooks& runStatusHooks() {
    return platform::ownedState<RunStatusHooks>();
}

MotorGaugeHooks& motorGaugeHooks() {
    return platform::ownedState<MotorGaugeHooks>();
}

QString gaugeText(float value) {
    return CStr(value);
}

// ---------------------------------------------------------------------------------------------
// Tool current and voltage

void drawMotorCurrentGauge(const MotorCurrentGauge& gauge, float toolCurrent) {
    if (!gauge.probecurrent) return;
    platform::PictureBox& picture = *gauge.probecurrent;
    const double range = Val(gauge.range);
    picture.Cls();
    picture.setFontBold(true);
    picture.setFontSize(16);
    if (range > 0)
        bar(picture, toolCurrent / range * picture.ScaleWidth(), statuscolour::barMagenta);
    centred(picture, gaugeText(toolCurrent), 0);
}

void Vek_ShowVekCurrent(const CurrentGauges& window) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_ShowVekCurrent");
    const VekBoxModel model = linkState().VekModel;
    const DecodedScan& scan = decodedScan();
    if (model == VekBoxModel::Vek2Plus) {
        if (platform::PictureBox* current = window.probecurrent) {
            current->Cls();
            current->setFontBold(true);
            bar(*current, scan.ToolCurrent / 255.0 * current->ScaleWidth(),
                statuscolour::barMagenta);
            centred(*current, gaugeText(scan.ToolCurrent), 0);
        }
    } else if (model == VekBoxModel::Vek4) {
        platform::PictureBox* current = window.probecurrent;
        platform::PictureBox* voltage = window.probevoltage;
        if (current) {
            current->Cls();
            current->setFontBold(true);
        }
        if (voltage) {
            voltage->Cls();
            voltage->setFontBold(true);
        }
        if (current) {
            const double width = current->ScaleWidth();
            if (appState().CurrentShutdown) {
                // The red zone starts where the run shuts the tool down: 1.2 times its maximum.
                const double maxCurrent = equipmentState().CurrentToolRec.MaxCurrent;
                const double caution = maxCurrent / 250.0 * width;
                const double trip = 1.2 * maxCurrent / 250.0 * width;
                current->Box(caution, 0, trip, current->ScaleHeight(), statuscolour::cautionOrange,
                             true);
                current->Box(trip + 1, 0, width, current->ScaleHeight(), statuscolour::tripRed,
                             true);
            }
            bar(*current, scan.ToolCurrent / 250.0 * width, statuscolour::barMagenta);
            centred(*current, gaugeText(scan.ToolCurrent), 0);
        }
        if (voltage) {
            bar(*voltage, scan.ToolVoltage / 100.0 * voltage->ScaleWidth(),
                statuscolour::barMagenta);
            centred(*voltage, gaugeText(scan.ToolVoltage), 0);
        }
    } else {
        return;
    }

    const ProgramState state = appState().ProgramState;
    const MotorGaugeHooks& motors = motorGaugeHooks();
    if (state == ProgramState::Caliper)
        drawMotorCurrentGauge(motors.caliperGauge(), scan.ToolCurrent);
    if (state == ProgramState::FluidSampler)
        drawMotorCurrentGauge(motors.fluidSamplerGauge(), scan.ToolCurrent);
}

// ---------------------------------------------------------------------------------------------
// Depth and speed

namespace {

// A depth on the depth odometer: above the zero point it shows its size on cyan; the depth-change
// window reads the sign back from that colour.
void showDepthOn(OdometerDisplay& depthOdometer, float depth) {
    depthOdometer.BackColour = depth < 0 ? statuscolour::negativeDepthCyan : statuscolour::white;
    depthOdometer.Value = roundTo(std::abs(double(depth)) * settings().DepthUnitFactor, 2);
}

// The depth's digits in a run: red outside the hole, orange within the warning distance.
platform::COLORREF depthColour(bool warning, bool inRange) {
    if (!inRange) return statuscolour::warningRed;
    return warning ? statuscolour::depthWarningOrange : statuscolour::white;
}

void setSpeedRolls(OdometerDisplay& speedOdometer) {
    if (runState().DemoMode) {
        speedOdometer.Roll27 = 20;
        speedOdometer.Roll28 = 1;
    } else {
        speedOdometer.Roll27 = 100;
        speedOdometer.Roll28 = 5;
    }
}

// One reading of the speed: the depth moved since the reference over `seconds`, in tenths of a
// metre a minute and then the displayed unit. Returns the figure to show, its mean with the
// reading before (to a tenth); the reading becomes the new reference.
double takeSpeedReading(float depth, double seconds) {
    RunState& run = runState();
    const double tenths =
        roundHalfEven(std::abs(double(depth) - run.SpeedRefDepth) * 600.0 / seconds);
    const float speed = float(tenths * 0.1 * settings().DepthUnitFactor);
    const double shown = roundTo((double(run.LastSpeed) + speed) * 0.5, 1);
    run.SpeedRefDepth = depth;
    run.LastSpeed = speed;
    return shown;
}

// The depth odometer, the poll interval and, in a run, the depth's digit colour.
void showDepthAndPoll(qint32 now) {
    AppState& app = appState();
    RunState& run = runState();
    RunDisplays& displays = runDisplays();
    OdometerDisplay& depthOdometer = displays.Odometer[0];
    showDepthOn(depthOdometer, linkState().CurrentDepth);

    if (run.LastPollTick == 0) run.LastPollTick = now;
    int n = (now - run.LastPollTick) / 100;
    n = std::clamp(n, 2, 20);
    run.LastPollTick = now;
    app.PollInterval = qint16(n);
    depthOdometer.Roll28 = n;

    if (app.ProgramState == ProgramState::Acquire) {
        const DecodedScan& scan = decodedScan();
        depthOdometer.DigitColour = depthColour(scan.DepthWarning, scan.DepthInRange);
    }
    displays.changed();
}

}  // namespace

void Vek_ShowDepthSpeed() {
    const platform::RoutineScope routineScope("VekFunctions-Vek_ShowDepthSpeed");
    const qint32 now = qint32(GetTickCount());
    RunState& run = runState();
    OdometerDisplay& speedOdometer = runDisplays().Odometer[1];
    const float depth = linkState().CurrentDepth;
    setSpeedRolls(speedOdometer);

    const ProgramState state = appState().ProgramState;
    if (state != ProgramState::Acquire && state != ProgramState::RunWinch &&
        state != ProgramState::FluidSampler) {
        speedOdometer.Value = 0;
    } else {
        if (run.SpeedRefTick == 0) {
            run.SpeedRefTick = now;
            run.SpeedRefDepth = depth;
            run.LastSpeed = 0;
        }
        const qint32 dt = now - run.SpeedRefTick;
        if (dt > 900) {
            speedOdometer.Value = takeSpeedReading(depth, dt / 1000.0);
            run.SpeedRefTick = now;
        }
    }
    showDepthAndPoll(now);
}

void showFrameDepthSpeed(const FrameTime& frame) {
    const platform::RoutineScope routineScope("VekFunctions-showFrameDepthSpeed");
    RunState& run = runState();
    OdometerDisplay& speedOdometer = runDisplays().Odometer[1];
    const float depth = linkState().CurrentDepth;
    setSpeedRolls(speedOdometer);

    // The box's time from the frame before, 0.0001 s: its time step, or, at the clock's top
    // count, the box's own interval between frames when it has one longer than the clock counts
    // (a time run's sampling). Otherwise the time is not known (a depth run's winch stood longer).
    // The step counts from the frame sent before, also when a busy line dropped shots between.
    qint64 boxTime = frame.timeStep;
    if (frame.timeStep >= BoxClockTopCount)
        boxTime = frame.boxInterval > BoxClockTopCount ? frame.boxInterval : -1;
    // A frame read more than twice the box's time, and UncountedGapMs, after the one before, with
    // nothing read together with it from behind, came after time the box's clock does not tell (a
    // stream that went quiet, a winch that stood longer than the clock counts): that time is the
    // program's. A program held up reads the frame late together with those behind it, or no later
    // than the box's next frame: the box's clock holds.
    const qint64 readTime = qint64(qint32(frame.readAt - run.FrameSpeedReadAt)) * 10;
    if (run.FrameSpeedStarted && !frame.readWithNext &&
        readTime > std::max<qint64>(boxTime, 0) * 2 + UncountedGapMs * 10)
        boxTime = readTime;
    if (!run.FrameSpeedStarted || boxTime < 0) {
        if (!run.FrameSpeedStarted) run.LastSpeed = 0;
        run.FrameSpeedStarted = true;
        run.SpeedRefDepth = depth;
        run.FrameSpeedBoxTime = 0;
    } else {
        run.FrameSpeedBoxTime += boxTime;
        if (run.FrameSpeedBoxTime > 9000) {
            run.FrameSpeed = takeSpeedReading(depth, run.FrameSpeedBoxTime / 10000.0);
            run.FrameSpeedBoxTime = 0;
        }
    }
    run.FrameSpeedReadAt = frame.readAt;
    speedOdometer.Value = run.FrameSpeed;
    showDepthAndPoll(qint32(GetTickCount()));
}

void showNewestDepth(float depth) {
    const scandecode::DepthMarks marks = scandecode::depthMarks(depth);
    if (!marks.plausible) return;
    RunDisplays& displays = runDisplays();
    OdometerDisplay& depthOdometer = displays.Odometer[0];
    const OdometerDisplay before = depthOdometer;
    showDepthOn(depthOdometer, depth);
    depthOdometer.DigitColour = depthColour(marks.warning, marks.inRange);
    if (depthOdometer.Value != before.Value || depthOdometer.BackColour != before.BackColour ||
        depthOdometer.DigitColour != before.DigitColour)
        displays.changed();
}

void showNewestSonicDepth(float depth) {
    RunDisplays& displays = runDisplays();
    OdometerDisplay& depthOdometer = displays.Odometer[0];
    const OdometerDisplay before = depthOdometer;
    showDepthOn(depthOdometer, depth);
    if (depthOdometer.Value != before.Value || depthOdometer.BackColour != before.BackColour)
        displays.changed();
}

void showDepthPollStopped() {
    ShowDepthActivity(false);
    RunDisplays& displays = runDisplays();
    if (displays.Odometer[1].Value == 0) return;
    displays.Odometer[1].Value = 0;
    displays.changed();
}

// ---------------------------------------------------------------------------------------------
// Progress of a run

bool loggingProgress(float drillerDepth, float toolDepth, bool logDirectionUp, float& percent) {
    if (!(drillerDepth > 0)) return false;
    float p = logDirectionUp ? (drillerDepth - toolDepth) * 100.0f / drillerDepth
                             : toolDepth * 100.0f / drillerDepth;
    if (p > 99.9f) p = 99.9f;
    if (p < 0) p = 0;
    percent = p;
    return true;
}

void Vek_ShowLoggingProgress() {
    const platform::RoutineScope routineScope("VekFunctions-Vek_ShowLoggingProgress");
    // The driller's depth is taken in the displayed unit; the tool's depth is brought to it, so a
    // run in feet shows the same bar as one in metres.
    const float toolDepth = float(linkState().CurrentDepth * settings().DepthUnitFactor);
    float percent = 0;
    if (!loggingProgress(displayState().DrillerDepthValue, toolDepth,
                         equipmentState().LogDirection == LogDirection::Up, percent))
        return;
    LinkScreen& screen = linkScreen();
    screen.ProgressBar1 = percent;
    screen.changed();
}

// ---------------------------------------------------------------------------------------------
// Distance and time to go

DistanceLeftDisplay distanceLeft(const DistanceLeftInputs& in) {
    DistanceLeftDisplay out;
    const double left =
        in.addToolLength
            ? in.drillerDepth - (in.toolLengthCm * 0.01 + in.currentDepth) * in.depthUnitFactor
            : in.drillerDepth - in.currentDepth * in.depthUnitFactor;
    out.distanceleft = Format(left, "###0.00");
    const float shown = float(Val(out.distanceleft));

    double f = in.winchRunDistance > 0 ? 1.0 - shown / in.winchRunDistance : 0.0;
    out.fraction = std::clamp(f, 0.0, 1.0);
    out.warning = in.warningDistance > left;

    const float speed = float(in.speedShown);
    if (speed != 0) {
        // Worked in single precision, as the time-left text always was: 45.5 m at 10 m/min is
        // 4 min(s) 33 secs.
        const float t = float(left) / speed;
        const float minutes = std::floor(t);
        const float seconds = std::floor((t - minutes) * 60.0f);
        out.text = minutes > 0 ? "Time left " + Format(minutes, "##0") + " min(s) " +
                                     Format(seconds, "#0") + " secs"
                               : "Time left " + Format(seconds, "#0") + " secs";
        out.buttonsEnabled = false;
    } else {
        out.text = "Time left unknown : winch not running.";
        out.buttonsEnabled = true;
    }
    return out;
}

void showDistanceLeftOn(const WinchRunControls& window, const DistanceLeftDisplay& display) {
    window.distanceleft.setText(display.distanceleft);
    platform::PictureBox& picture = window.pictogo;
    picture.Cls();
    if (display.fraction > 0.01)
        bar(picture, display.fraction * picture.ScaleWidth(),
            display.warning ? statuscolour::warningRed : statuscolour::progressGreen);
    window.comready.setEnabled(display.buttonsEnabled);
    window.comswap.setEnabled(display.buttonsEnabled);
    picture.setFontName(screenFont);
    picture.setFontBold(true);
    centred(picture, display.text, 1);
}

void ShowDistanceLeft(const WinchRunControls& window) {
    const platform::RoutineScope routineScope("VekFunctions-ShowDistanceLeft");
    const SetupDistances setup = runStatusHooks().setupDistances();
    DistanceLeftInputs in;
    in.drillerDepth = setup.drillerDepth;
    in.warningDistance = setup.warningDistance;
    in.addToolLength = window.chktoollength.ticked();
    in.toolLengthCm = equipmentState().CurrentToolRec.ToolLength;
    in.currentDepth = linkState().CurrentDepth;
    in.depthUnitFactor = settings().DepthUnitFactor;
    in.winchRunDistance = runState().WinchRunDistance;
    in.speedShown = runDisplays().Odometer[1].Value;
    showDistanceLeftOn(window, distanceLeft(in));
}

// ---------------------------------------------------------------------------------------------
// Workbench progress bars

void drawBenchProgress(platform::PictureBox& picture, int done, int total) {
    picture.Cls();
    // A total of 0 has no part done to show: no bar, the count still reads.
    if (total != 0) {
        const double f = std::clamp(double(done) / total, 0.0, 1.0);
        if (f > 0.01) bar(picture, f * picture.ScaleWidth(), statuscolour::progressGreen);
    }
    picture.setFontName(screenFont);
    centred(picture, "Completed " + CStr(done) + " of " + CStr(total), 1);
}

void Vek_ShowThreshholdProgress(platform::PictureBox& picprog, int done, int total) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_ShowThreshholdProgress");
    drawBenchProgress(picprog, done, total);
    DoEvents();
}

void ShowCalibrationProgress(platform::PictureBox& picprogcal, int done, int total) {
    const platform::RoutineScope routineScope("VekFunctions-ShowCalibrationProgress");
    drawBenchProgress(picprogcal, done, total);
    DoEvents();
}
