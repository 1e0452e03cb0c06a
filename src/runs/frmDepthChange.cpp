/*
 * Presets the depth counter to a value the operator types. Form_Activate takes the present depth
 * from the odometer display and offers it as the starting entry. Update then passes the entry
 * through three gates, a valid number, no demo or stream under way, and a count that fits the
 * counter, before sending it to the Vek. Both buttons end in closeAndRedraw, which unloads the
 * window and redraws the live logs.
 */
#include "runs/frmDepthChange.h"

#include <cmath>
#include <limits>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "core/EventLog.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "runs/LiveLogHooks.h"
#include "runs/RunStatusDisplays.h"
#include "state/RunState.h"

namespace {

constexpr int kWidthTwips = 4800;
constexpr int kHeightTwips = 2850;
const QString kTitle = "Adjust Odometer Depth";

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top),
                   platform::twipsToPixelsX(width), platform::twipsToPixelsY(height));
}

}  // namespace

// The display holds the size of the depth and shows the sign by its background, so 12.5 on cyan
// comes back as -12.5. A change of that colour elsewhere would lose the sign here.
float odometerDepthOf(const OdometerDisplay& odometer) {
    const float shown = float(odometer.Value);
    return odometer.BackColour == statuscolour::negativeDepthCyan ? -shown : shown;
}

// The factor is the number of depth units in a metre, so dividing by it gives metres and the 100
// makes centimetres: at factor 1 a depth of 12.34 gives 1234. Exact halves go to the even count,
// so 0.125 gives 12.
std::optional<qint32> presetCentimetres(double depth, double depthUnitFactor) {
    const double count = roundHalfEven(depth * 100.0 / depthUnitFactor);
    // Written as a negated "less or equal" so that NaN, which fails every comparison, is refused
    // too. The limit is 2147483647 either way, and checking it before the cast matters because
    // converting an out-of-range double to an integer is undefined.
    if (!(std::fabs(count) <= double(std::numeric_limits<qint32>::max()))) return std::nullopt;
    return qint32(count);
}

// An empty string means the preset may go ahead. Demo mode is tested first, so the link is not
// asked about a stream during a replay.
QString presetRefusal() {
    // A preset sent into a stream is refused by the link, and the reset that would follow a
    // failed preset stops the stream: the run would end behind this window.
    if (runState().DemoMode)
        return "The depth cannot be changed during a demo run: no Vek is counting it.";
    if (Vek_StreamUnderWay())
        return "The depth cannot be changed while the Vek is sending logging data.\r\n"
               "The run goes on; change the depth when it has ended.";
    return QString();
}

frmDepthChange::frmDepthChange() : platform::Form("frmDepthChange") {
    setWindowTitle("  Adjust Odometer Depth");
    setFixedSize(platform::twipsToPixelsX(kWidthTwips), platform::twipsToPixelsY(kHeightTwips));
    Label2 = new QLabel(
        "This will change the odometer depth and update the Vek.  All winch movement will now "
        "start relative to this new depth.",
        this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    place(Label2, 240, 180, 4320, 840);
    place(platform::boundWidget<QLabel>(lbcurrentdepth, this, "lbcurrentdepth"), 240, 1140, 4320,
          300);
    newdepthBox = platform::boundWidget<QLineEdit>(newdepth, this, "newdepth");
    place(newdepthBox, 240, 1560, 2000, 360);
    place(platform::boundWidget<QPushButton>(comupdate, this, "comupdate"), 240, 2100, 2000, 500);
    comupdate.onClick = [this] { platform::handleEvent([this] { comupdate_Click(); }); };
    place(platform::boundWidget<QPushButton>(comcancel, this, "comcancel"), 2560, 2100, 2000, 500);
    comcancel.onClick = [this] { platform::handleEvent([this] { comcancel_Click(); }); };
    platform::setKeyButtons(*this, "comupdate", "comcancel");
}

// The origin is in pixels and the geometry in twips. The window's right edge lands on the origin:
// at 15 twips to the pixel, x = 1000 gives 15000 - 4800 = 10200 for the left edge.
void frmDepthChange::placeBeside(QPoint sideFrameOrigin) {
    const AppState& app = appState();
    setTwipsGeometry(sideFrameOrigin.x() * app.TwipsPerPixelX - kWidthTwips,
                     sideFrameOrigin.y() * app.TwipsPerPixelY, kWidthTwips, kHeightTwips);
}

// The shared OdometerDepth is refreshed from the display as well, with its sign restored. The
// caret goes behind the last character so the operator can amend the depth offered.
void frmDepthChange::Form_Activate() {
    const platform::RoutineScope routineScope("Comcalc click", "Depth Change");
    runState().OdometerDepth = odometerDepthOf(runDisplays().Odometer[0]);
    const QString shown = CStr(runState().OdometerDepth);
    lbcurrentdepth.setCaption("Current odometer value " + shown);
    newdepth.setText(shown);
    newdepthBox->setFocus();
    newdepth.setSelStart(int(shown.size()));
    DoEvents();
    Wait(20);
    redrawLiveLogs();
}

void frmDepthChange::Form_Unload(int& cancel) {
    (void)cancel;
    platform::setFormContext("??");
}

// A bad or too large entry keeps the window open with the focus back in the box, since the
// operator can correct it. A refusal closes the window, because no other entry would help.
void frmDepthChange::comupdate_Click() {
    // An entry that is not wholly a number would preset the counter to another depth ("3,5" to
    // 3.00 m), and every later depth would be as far off: the operator corrects it.
    const std::optional<double> depth =
        boxNumber(BoxNumber::Depth, newdepth.Text(), "the new depth", kTitle);
    if (!depth) {
        newdepthBox->setFocus();
        return;
    }
    // Asked at the click and not when the window opens, so a stream that started in the meantime
    // is noticed.
    const QString refusal = presetRefusal();
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbOKOnly + vbInformation, kTitle);
        closeAndRedraw();
        return;
    }
    const std::optional<qint32> preset = presetCentimetres(*depth, settings().DepthUnitFactor);
    if (!preset) {
        MsgBox("The depth " + newdepth.Text().trimmed() + " is beyond the Vek depth counter.",
               vbOKOnly + vbExclamation, kTitle);
        newdepthBox->setFocus();
        return;
    }
    qint32 count = *preset;
    qint32 readBack = 0;
    // Success is exactly 1. The depth display is refreshed on either result, and a failure is
    // logged before the reset so that the log explains why the reset happened.
    const int ok = Vek_SetDepth(count, readBack);
    Vek_ShowDepthSpeed();
    if (ok != 1) {
        logstatus("Problem setting new depth to " + CStr(*depth), true, "BLK");
        logstatus("Vek will be reset", true, "BLK");
        Vek_Reset();
    }
    closeAndRedraw();
}

void frmDepthChange::comcancel_Click() {
    closeAndRedraw();
}

// Must be the last thing a handler does, since unloading may end the window; the two calls after
// it touch no member. Pending events are handled before the redraw, so the logs are drawn with the
// window already gone.
void frmDepthChange::closeAndRedraw() {
    unload();
    DoEvents();
    redrawLiveLogs();
}
