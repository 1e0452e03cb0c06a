#include "runs/frmFluidSampler.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QPixmap>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/FileHelpers.h"
#include "equipment/EquipmentState.h"
#include "link/LinkLamps.h"
#include "link/VekFunctions.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "runs/MotorPictures.h"
#include "runs/RunStatusDisplays.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

constexpr int kWidthTwips = 9600;
constexpr int kHeightTwips = 6000;

const char* const stepTexts[frmFluidSampler::Steps] = {
    "Reset the valve operator",
    "Manually fit an empty sample chamber and open the sample chamber valve",
    "Trip the tool to the required depth for taking the sample",
    "Close the valve operator to seal in the fluid sample",
    "Trip the tool back to the surface to retrieve sample",
    "Manually remove the sample chamber.",
    "Reset the valve operator again.",
};

template <class W, class C>
W* placed(C& control, QWidget* parent, const char* name, int left, int top, int width, int height) {
    W* w = platform::boundWidget<W>(control, parent, name);
    platform::placeTwips(w, left, top, width, height);
    return w;
}

QLabel* label(const QString& text, QWidget* parent, const char* name, int left, int top, int width,
              int height) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::placeTwips(l, left, top, width, height);
    return l;
}

}  // namespace

frmFluidSampler::frmFluidSampler()
    : platform::Form("frmFluidSampler"), GetDepthTimer([this] { GetDepthTimer_Timer(); }, 1000) {
    setWindowTitle(" Fluid sampling operation");
    setFixedSize(platform::twipsToPixelsX(kWidthTwips), platform::twipsToPixelsY(kHeightTwips));

    endView = new QWidget(this);
    endView->setObjectName("endView");
    platform::placeTwips(endView, 120, 120, 9360, 4920);
    label("Your fluid sampling operation has completed.  ", endView, "Label5", 600, 600, 8000, 300);
    label("If you wish to take another sample then click on the button below.", endView, "Label6",
          600, 1000, 8000, 300);
    label("If not please click on Close button.", endView, "Label7", 600, 1400, 8000, 300);
    placed<QPushButton>(comtake, endView, "comtake", 600, 2000, 2800, 480);

    tbMain = new QTabWidget(this);
    tbMain->setObjectName("tbMain");
    platform::placeTwips(tbMain, 120, 120, 9360, 4920);
    auto* control = new QWidget;
    tbMain->addTab(control, "Control");
    for (int i = 0; i < Steps; ++i) {
        const int top = 160 + i * 580;
        // The number and the first line of the step's text stand level with the button's caption.
        label(QString::number(i + 1), control, "Label3", 120, top + 90, 240, 300);
        Label4[size_t(i)] = label(stepTexts[i], control, "Label4", 420, top + 90, 3000, 480);
        Label4[size_t(i)]->setStyleSheet("font-size: 8pt;");
        placed<QPushButton>(cmdaction[size_t(i)], control,
                            qPrintable(QString("cmdaction%1").arg(i)), 3540, top, 900, 420);
        imgtick[size_t(i)] = new QLabel(control);
        imgtick[size_t(i)]->setPixmap(QPixmap::fromImage(stepTickPicture()));
        // The tick takes the place of the step's button once the step is done.
        platform::placeTwips(imgtick[size_t(i)], 3540 + 240, top + 80, 240, 240);
        cmdaction[size_t(i)].onClick = [this, i] {
            platform::handleEvent([this, i] { cmdaction_Click(i); });
        };
    }

    auto* current = placed<QGroupBox>(frcurrent, control, "frcurrent", 4800, 120, 4400, 3900);
    placed<QLabel>(lbtime, current, "lbtime", 120, 240, 2800, 270);
    currentgraph = new platform::PictureBox(current);
    currentgraph->setObjectName("currentgraph");
    platform::placeTwips(currentgraph, 120, 540, 2800, 1800);
    currentgraph->setBackColor(platform::RGB(255, 255, 192));
    label("Current value", current, "Label1", 3060, 240, 1200, 270);
    probecurrent = new platform::PictureBox(current);
    probecurrent->setObjectName("probecurrent");
    platform::placeTwips(probecurrent, 3060, 540, 1200, 1000);
    label("Maximum display current", current, "Label2", 3060, 1620, 1200, 480);
    placed<QComboBox>(list_current, current, "list_current", 3060, 2160, 1000, 330);
    imgstatus = new QLabel(current);
    imgstatus->setObjectName("imgstatus");
    platform::placeTwips(imgstatus, 120, 2520, 540, 540);
    // Lines enough for the longest state, a run the box ended ("Striker reset NOT confirmed -
    // ..."), to be read whole.
    auto* status = placed<QLabel>(lbstatus, current, "lbstatus", 780, 2520, 3500, 1260);
    status->setStyleSheet("font-weight: bold;");
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* odometer = placed<QGroupBox>(frodometer, control, "frodometer", 4800, 120, 4400, 1800);
    auto* depth =
        placed<QLabel>(Odometer_sampler, odometer, "Odometer_sampler", 240, 360, 3000, 600);
    depth->setStyleSheet(
        "font-size: 20pt; font-weight: bold; background: black; color: white;"
        " padding-right: 6px;");
    depth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placed<QLabel>(lbdist, odometer, "lbdist", 240, 1140, 3900, 300);

    auto* help = new QWidget;
    tbMain->addTab(help, "Help");
    pichelp = new QLabel(help);
    pichelp->setObjectName("pichelp");
    pichelp->setAlignment(Qt::AlignCenter);
    pichelp->setWordWrap(true);
    pichelp->setGeometry(2, 8, 505, 225);
    placed<QPushButton>(comhelpback, help, "comhelpback", 240, 3600, 1200, 400);
    placed<QPushButton>(comhelpnext, help, "comhelpnext", 1560, 3600, 1200, 400);

    placed<QPushButton>(cmdclose, this, "cmdclose", 8040, 5160, 1440, 480);
    placed<QLabel>(lbstandby, this, "lbstandby", 120, 5220, 6000, 300);

    comhelpback.onClick = [this] { platform::handleEvent([this] { comhelpback_Click(); }); };
    comhelpnext.onClick = [this] { platform::handleEvent([this] { comhelpnext_Click(); }); };
    list_current.onClick = [this] { platform::handleEvent([this] { list_current_Click(); }); };
    comtake.onClick = [this] { platform::handleEvent([this] { comtake_Click(); }); };
    cmdclose.onClick = [this] { platform::handleEvent([this] { cmdclose_Click(); }); };
    platform::setKeyButtons(*this, "", "cmdclose");
}

void frmFluidSampler::Form_Load() {
    const platform::RoutineScope routineScope("Form load", "Fluid sampler");
    tbMain->setCurrentIndex(0);
    tbMain->show();
    lbstandby.setVisible(false);
    frodometer.setVisible(false);
    frcurrent.setVisible(true);
    initialisebuttons();
    GetDepthTimer.setEnabled(false);
    SamplerDone = false;
    comtake.setVisible(false);

    // The tool's help pictures, in name order.
    helplist.clear();
    const QString folder =
        platform::joinPath(platform::joinPath(platform::programFolder(), "help"), "calibration");
    for (const QString& name : folderFiles(folder, "K135-*.gif"))
        helplist << platform::joinPath(folder, name);
    HelpPage = 1;
    comhelpback.setEnabled(false);
    showHelpPage();

    lbstatus.setVisible(false);
    imgstatus->hide();
    list_current.setListIndex(2);
    motorGaugeHooks().fluidSamplerGauge = [this] {
        return MotorCurrentGauge{probecurrent, list_current.Text()};
    };
    logstatus("============ NEW logging run ============", true, "BLU");
    logstatus("Project : " + appState().Current_project, true, "BLU");
    logstatus("Using : " + equipmentState().CurrentToolRec.Description.trimmed(), true, "BLU");
}

void frmFluidSampler::Form_Unload(int& cancel) {
    (void)cancel;
    stopDepthTimer();
    platform::setFormContext("??");
    motorGaugeHooks().fluidSamplerGauge = nullptr;
}

void frmFluidSampler::initialisebuttons() {
    for (int i = 0; i < Steps; ++i) {
        platform::CommandButton& b = cmdaction[size_t(i)];
        b.setVisible(i == 0);
        b.setEnabled(true);
        setStepPhase(i, StepPhase::Ready);
        imgtick[size_t(i)]->hide();
    }
    SamplerStep = 0;
}

QString frmFluidSampler::stepCaption(int index, StepPhase phase) {
    if (phase == StepPhase::Ready) return index == 1 || index == 5 ? "Done" : "Go";
    return index == Steps - 1 ? "Done" : "Next";
}

void frmFluidSampler::setStepPhase(int index, StepPhase phase) {
    stepPhase[size_t(index)] = phase;
    cmdaction[size_t(index)].setCaption(stepCaption(index, phase));
}

double frmFluidSampler::chamberDepth() const {
    const EquipmentState& eq = equipmentState();
    const double offset = eq.CurrentToolRec.SensorOffset(1, 1) / 100.0;
    return roundHalfEven((offset + linkState().CurrentDepth) * settings().DepthUnitFactor * 100.0) /
           100.0;
}

// Step i done: its button goes, the next one comes, the tick shows.
void frmFluidSampler::advance(int index) {
    cmdaction[size_t(index)].setVisible(false);
    if (index + 1 < Steps) cmdaction[size_t(index + 1)].setVisible(true);
    imgtick[size_t(index)]->show();
}

void frmFluidSampler::motorStep(int index, MotorAction action) {
    platform::CommandButton& b = cmdaction[size_t(index)];
    SamplerStep = index;
    setStepPhase(index, StepPhase::Started);
    b.setEnabled(false);
    running_ = true;
    Vek_Monitor_WaterSampler(action, *this);
    running_ = false;
    // A trip the operator started while the run was still ending keeps the sampler's state, which
    // the run's end gave up: the main screen goes on showing the winch's speed.
    if (GetDepthTimer.Enabled()) appState().ProgramState = ProgramState::FluidSampler;
    if (closeAfterRun_) closeDown(true);
}

void frmFluidSampler::endMotorStep(int index) {
    SamplerStep = index;
    runState().LoggingActive = false;
    currentgraph->Cls();
    lbtime.setCaption("Graph of tool current");
}

void frmFluidSampler::tripStep(int index) {
    appState().ProgramState = ProgramState::FluidSampler;
    runState().SpeedRefTick = 0;
    SamplerStep = index;
    frodometer.setVisible(true);
    frcurrent.setVisible(false);
    lbdist.setVisible(false);
    currentgraph->Cls();
    if (stepPhase[size_t(index)] == StepPhase::Ready) {
        setStepPhase(index, StepPhase::Started);
        GetDepthTimer.setEnabled(true);
    } else {
        stopDepthTimer();
        advance(index);
    }
}

void frmFluidSampler::cmdaction_Click(int index) {
    const platform::RoutineScope routineScope("cmdaction click", "Fluid sampler");
    frodometer.setVisible(false);
    frcurrent.setVisible(true);
    Odometer_sampler.setCaption(Format(chamberDepth(), "0.00"));
    const bool ready = stepPhase[size_t(index)] == StepPhase::Ready;
    switch (index) {
        case 0:
        case 3:
            if (ready) {
                motorStep(index, index == 0 ? MotorAction::Reset : MotorAction::TakeSample);
            } else {
                endMotorStep(index);
                advance(index);
            }
            break;
        case 1:
        case 5:
            SamplerStep = index;
            advance(index);
            break;
        case 2:
        case 4:
            tripStep(index);
            break;
        case 6:
            if (ready) {
                motorStep(index, MotorAction::Reset);
            } else {
                SamplerDone = true;
                cmdaction[size_t(index)].setEnabled(false);
                endMotorStep(index);
                imgtick[size_t(index)]->show();
                // A reset the box already ended by itself has no run left to show the end view.
                if (!running_) showEndView();
            }
            break;
        default:
            break;
    }
}

void frmFluidSampler::stopDepthTimer() {
    if (!GetDepthTimer.Enabled()) return;
    GetDepthTimer.setEnabled(false);
    showDepthPollStopped();
}

void frmFluidSampler::GetDepthTimer_Timer() {
    ShowDepthActivity(true);
    // A poll without a reply keeps the last depth: the chamber does not jump to the surface.
    Vek_PollDepth();
    Vek_ShowDepthSpeed();
    ShowSamplerDepth();
}

void frmFluidSampler::ShowSamplerDepth() {
    const float depth = linkState().CurrentDepth;
    Odometer_sampler.setCaption(Format(chamberDepth(), "0.00"));
    if (SamplerStep == 2) {
        const double drillers = runStatusHooks().setupDistances().drillerDepth;
        // The driller's depth box is in the setup's depth units, as the setup shows it; the
        // tool's depth and length are metres.
        const double d = drillers - (depth + equipmentState().CurrentToolRec.ToolLength / 100.0) *
                                        settings().DepthUnitFactor;
        lbdist.setCaption("Distance to TD " + Format(d, "###0.00"));
    } else {
        const double d = roundHalfEven(depth * settings().DepthUnitFactor * 100.0) / 100.0;
        lbdist.setCaption("Distance to surface " + CStr(d));
    }
    lbdist.setVisible(true);
}

void frmFluidSampler::showHelpPage() {
    if (helplist.isEmpty()) {
        pichelp->setPixmap(QPixmap());
        pichelp->setText("No help pictures for this tool are installed.");
        return;
    }
    pichelp->setPixmap(QPixmap(helplist[HelpPage - 1]));
}

void frmFluidSampler::comhelpnext_Click() {
    ++HelpPage;
    if (HelpPage > helplist.size()) HelpPage = 1;
    comhelpback.setEnabled(HelpPage > 1);
    showHelpPage();
}

void frmFluidSampler::comhelpback_Click() {
    --HelpPage;
    if (HelpPage < 1) HelpPage = 1;
    comhelpback.setEnabled(HelpPage > 1);
    showHelpPage();
}

void frmFluidSampler::list_current_Click() {
    currentgraph->Cls();
}

void frmFluidSampler::comtake_Click() {
    // Whoever showed the window shows a fresh one once this one has gone.
    anotherSample = true;
    unload();
}

void frmFluidSampler::cmdclose_Click() {
    lbstandby.setVisible(true);
    cmdclose.setEnabled(false);
    comtake.setEnabled(false);
    if (running_) {
        // The striker run ends at its next pass and powers the tool down; the window goes then.
        closeAfterRun_ = true;
        runState().LoggingActive = false;
        return;
    }
    closeDown();
}

void frmFluidSampler::closeDown(bool toolPoweredDown) {
    stopDepthTimer();
    if (!toolPoweredDown) Vek_PowerOFF_Reset();
    appState().ProgramState = ProgramState::Off;
    logstatus("Logging run complete with Fluid Sampler", true, "BLU");
    unload();
}

void frmFluidSampler::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (cmdclose.Enabled()) platform::handleEvent([this] { cmdclose_Click(); });
}

void frmFluidSampler::showStatus(const QString& text) {
    lbstatus.setVisible(true);
    lbstatus.setCaption(text);
}

void frmFluidSampler::showPicture(int frame) {
    imgstatus->show();
    imgstatus->setPixmap(QPixmap::fromImage(strikerPicture(frame)));
}

void frmFluidSampler::showCaption(const QString& text) {
    lbtime.setForeColor(Qt::black);
    lbtime.setCaption(text);
}

double frmFluidSampler::maximumCurrent() {
    return Val(list_current.Text());
}

void frmFluidSampler::streamStarted() {
    // The step's second press ends the run.
    cmdaction[size_t(SamplerStep)].setEnabled(true);
}

void frmFluidSampler::runEnded(MotorAction, bool) {
    // However the run ended, the step's button (enabled when the stream started) moves on.
    if (SamplerDone) showEndView();
}

void frmFluidSampler::showEndView() {
    tbMain->hide();
    comtake.setVisible(true);
}

void showFluidSampler() {
    do {
        frmFluidSampler::anotherSample = false;
        frmFluidSampler::instance().showModal();
        frmFluidSampler::unload();
    } while (frmFluidSampler::anotherSample);
}
