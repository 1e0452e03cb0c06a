#pragma once
// The fluid-sampler window: one sampling operation in seven steps, from resetting the striker to
// retrieving the sample chamber. Three steps drive the striker through the box (a motor run, ended
// by the step's second press), two follow the chamber's depth while the winch trips the tool down
// and back, two are manual work the operator confirms. A help tab shows the tool's pictures.

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

#include <array>

#include "link/MotorRun.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"

class QGroupBox;

class frmFluidSampler : public platform::Form,
                        public platform::DefaultInstance<frmFluidSampler>,
                        public MotorRunView {
    Q_OBJECT
  public:
    static constexpr int Steps = 7;

    frmFluidSampler();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void initialisebuttons();
    void cmdaction_Click(int index);
    void GetDepthTimer_Timer();
    void ShowSamplerDepth();
    void comhelpback_Click();
    void comhelpnext_Click();
    void list_current_Click();
    void comtake_Click();
    void cmdclose_Click();

    // Where a step's button stands: not pressed yet, or pressed once (its motor run or trip going,
    // ended by the second press). The procedure follows this; the button's caption shows it.
    enum class StepPhase { Ready, Started };
    // The caption of step `index` (0 to 6) in a phase: "Go" to start, "Done" for the manual steps
    // 2 and 6; once started "Next", and "Done" for the last reset.
    static QString stepCaption(int index, StepPhase phase);
    void setStepPhase(int index, StepPhase phase);
    std::array<StepPhase, Steps> stepPhase{};

    // The step now current (0 to 6) and whether the last one is done.
    int SamplerStep = 0;
    bool SamplerDone = false;
    int HelpPage = 1;
    // Set by "Take another sample": whoever showed the window shows a fresh one (the window itself
    // is gone by then).
    inline static bool anotherSample = false;

    // The sample chamber's depth in the displayed unit, to two decimals.
    double chamberDepth() const;

    // The run's view of the window.
    void showStatus(const QString& text) override;
    void showPicture(int frame) override;
    void showCaption(const QString& text) override;
    platform::PictureBox& currentGraph() override { return *currentgraph; }
    double maximumCurrent() override;
    void streamStarted() override;
    void runEnded(MotorAction action, bool confirmed) override;
    bool endAsked() const override { return closeAfterRun_; }

    QTabWidget* tbMain;
    std::array<QLabel*, Steps> Label4{};
    std::array<platform::CommandButton, Steps> cmdaction;
    std::array<QLabel*, Steps> imgtick{};
    platform::Frame frcurrent;
    platform::PictureBox* currentgraph;
    platform::PictureBox* probecurrent;
    platform::Label lbtime{"Graph of tool current"};
    platform::ComboBox list_current{platform::ComboBox::DropdownList,
                                    {"40", "60", "80", "100", "150", "200"}};
    platform::Label lbstatus{"Standby.........."};
    QLabel* imgstatus;
    platform::Frame frodometer{"Sampling chamber depth"};
    platform::Label Odometer_sampler;
    platform::Label lbdist{"Distance to "};
    QLabel* pichelp;
    platform::CommandButton comhelpback{"< Back"};
    platform::CommandButton comhelpnext{"Next >"};
    QStringList helplist;
    platform::CommandButton cmdclose{"Close"};
    platform::CommandButton comtake{"Take another sample"};
    platform::Label lbstandby{"STANDBY ... powering down tool ..."};
    QWidget* endView;  // Label5 to Label7, under the tab until the operation is complete
    platform::Timer GetDepthTimer;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void motorStep(int index, MotorAction action);
    void endMotorStep(int index);
    void tripStep(int index);
    void advance(int index);
    void showHelpPage();
    void showEndView();
    // The window goes; the tool is powered down first unless a striker run that just ended did.
    void closeDown(bool toolPoweredDown = false);
    void stopDepthTimer();
    bool running_ = false;
    bool closeAfterRun_ = false;
};

// Shows the window modally; after "Take another sample", a fresh one, until it is closed.
void showFluidSampler();
