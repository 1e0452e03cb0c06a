/*
 * Shows how far the tool still has to travel and hands over to the run panel when the operator is
 * ready. Activation works out the distance from the driller's depth and the current depth and
 * stores it in the run state's WinchRunDistance. The length tick then adjusts that stored number,
 * and both paths redraw through ShowDistanceLeft. Ready sets the panel's start and caliper buttons
 * for the tool in use, unloads the window and puts the program in standby.
 */
#include "runs/frmWinchRun.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "display/LogPicture.h"
#include "equipment/EquipmentState.h"
#include "link/RunPanel.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

constexpr int kWidthTwips = 6000;
constexpr int kHeightTwips = 3900;

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top),
                   platform::twipsToPixelsX(width), platform::twipsToPixelsY(height));
}

// The tool's length is held in centimetres: 0.01 makes metres and DepthUnitFactor the displayed
// unit. A 250 cm tool at factor 1 gives 2.5.
double toolLengthInUnits() {
    return settings().DepthUnitFactor * 0.01 * equipmentState().CurrentToolRec.ToolLength;
}

}  // namespace

// With 120.456 to TD, a 250 cm tool allowed for and factor 1, the distance is 117.956, returned as
// 117.96. A tool already past TD gives a negative distance, which is not clamped.
float winchRunDistanceFrom(double distanceToTD, bool allowForToolLength, float toolLengthCm,
                           double depthUnitFactor) {
    const double distance =
        allowForToolLength ? distanceToTD - toolLengthCm * 0.01 * depthUnitFactor : distanceToTD;
    // Going through the text does the rounding to two decimals.
    return float(Val(Format(distance, "###0.00")));
}

frmWinchRun::frmWinchRun() : platform::Form("frmWinchRun") {
    setWindowTitle("  Run WINCH");
    setFixedSize(platform::twipsToPixelsX(kWidthTwips), platform::twipsToPixelsY(kHeightTwips));
    auto* tick = platform::boundWidget<QCheckBox>(chktoollength, this, "chktoollength");
    place(tick, 240, 180, 5520, 300);
    chktoollength.onClick = [this] { platform::handleEvent([this] { chktoollength_Click(); }); };
    Label2 = new QLabel(
        "When tool has reached desired depth, STOP the winch and click on the READY to start "
        "logging button.  This button will only be activated if winch speed is zero.",
        this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    place(Label2, 240, 600, 5520, 840);
    auto* distance = platform::boundWidget<QLineEdit>(distanceleft, this, "distanceleft");
    distance->setReadOnly(true);
    distance->setAlignment(Qt::AlignRight);
    place(distance, 240, 1560, 1800, 360);
    lbunits = new QLabel(this);
    lbunits->setObjectName("lbunits");
    place(lbunits, 2160, 1600, 2400, 300);
    pictogo = new platform::PictureBox(this);
    pictogo->setObjectName("pictogo");
    place(pictogo, 240, 2100, 5520, 360);
    auto* swap = platform::boundWidget<QPushButton>(comswap, this, "comswap");
    place(swap, 240, 2700, 2640, 600);
    comswap.onClick = [this] { platform::handleEvent([this] { comswap_Click(); }); };
    auto* ready = platform::boundWidget<QPushButton>(comready, this, "comready");
    place(ready, 3120, 2700, 2640, 600);
    comready.onClick = [this] { platform::handleEvent([this] { comready_Click(); }); };
    platform::setKeyButtons(*this, "comready", "");
}

WinchRunControls frmWinchRun::controls() {
    return WinchRunControls{distanceleft, *pictogo, comready, comswap, chktoollength};
}

void frmWinchRun::Form_Load() {
    const platform::RoutineScope routineScope("Form load", "WinchRun");
    const AppState& app = appState();
    const int widthTwips = logPictureWidthTwips();
    // Centred across the log picture but down the whole screen: a picture 12000 twips wide puts
    // the left edge at (12000 - 6000) / 2 = 3000.
    setTwipsGeometry((widthTwips - kWidthTwips) / 2, (app.ScreenHeight - kHeightTwips) / 2,
                     kWidthTwips, kHeightTwips);
    lbunits->setText(settings().DepthUnits == DepthUnits::Feet ? "Feet to TD" : "Metres to TD");
}

void frmWinchRun::Form_Activate() {
    const platform::RoutineScope routineScope("Form load", "WinchRun");
    // CurrentDepth is scaled to the displayed unit before it is subtracted, so drillerDepth must
    // already be in that unit.
    const double toGo = runStatusHooks().setupDistances().drillerDepth -
                        settings().DepthUnitFactor * linkState().CurrentDepth;
    distanceleft.setText(CStr(toGo));
    // Computed afresh at each activation, replacing what earlier ticks did to the stored distance.
    // The tick's present state is taken in here, so chktoollength_Click has only later changes to
    // apply.
    runState().WinchRunDistance = winchRunDistanceFrom(toGo, chktoollength.ticked(),
                                                       equipmentState().CurrentToolRec.ToolLength,
                                                       settings().DepthUnitFactor);
    ShowDistanceLeft(controls());
}

void frmWinchRun::Form_Unload(int& cancel) {
    (void)cancel;
    platform::setFormContext("unload winchrun");
}

void frmWinchRun::chktoollength_Click() {
    const platform::RoutineScope routineScope("chktoollength click");
    float& distance = runState().WinchRunDistance;
    distance = float(chktoollength.ticked() ? distance - toolLengthInUnits()
                                            : distance + toolLengthInUnits());
    ShowDistanceLeft(controls());
}

void frmWinchRun::comswap_Click() {
    // The distance is always measured to the driller's depth: only the direction changes.
    swapLogDirection();
}

void frmWinchRun::comready_Click() {
    RunPanel& panel = runPanel();
    // A CaliperArm of zero means there are no arms to open, so logging may start at once and the
    // caliper button is hidden. Otherwise the start button is held disabled, and the caliper
    // button is shown but can be pressed only when logging upwards.
    if (equipmentState().CurrentToolRec.CaliperArm == 0) {
        panel.comstartlogging.enabled = true;
        panel.comcalipercontrol.enabled = false;
        panel.comcalipercontrol.visible = false;
    } else {
        // The arms are opened at the bottom of the hole, before an upward run.
        panel.comcalipercontrol.visible = true;
        panel.comstartlogging.enabled = false;
        panel.comcalipercontrol.enabled = settings().LogDirection == LogDirection::Up;
    }
    // Called after either branch, once the button flags are all set.
    panel.changed();
    unload();
    appState().ProgramState = ProgramState::Standby;
}
