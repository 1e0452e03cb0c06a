#pragma once
// The setup window: where the operator prepares a job (project and drive, hole, winch and tool,
// acquisition options, review display, system test, firmware check, box-search ports), and, while
// the program runs, the holder of its live settings. Its controls are plain objects (SetupModel
// and the frame's own below) that the rest of the program reads and sets through the single
// instance, shown or not; the widgets are a view bound to them.
//
// Opening it: set `TbSetup`'s tab (which prepares that tab at once), then `showModal()`; every
// showing reloads the equipment lists and the current tool and winch. OK keeps the settings,
// copies the sampling choice and the tool-current switch into the shared state and writes the
// settings store; Cancel restores the review display settings only. Depth units, time display,
// sensor offsets and search ports act at once and survive Cancel.

#include <QString>

#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/SBList.h"
#include "core/SetupModel.h"

class QTabWidget;
class QWidget;

class frmSetup : public SetupModel,
                 public platform::Form,
                 public platform::DefaultInstance<frmSetup> {
  public:
    frmSetup();
    ~frmSetup() override;

    // Tabs of `TbSetup`.
    enum Tab {
        tabProject = 0,
        tabHole = 1,
        tabWinchTool = 2,
        tabLithology = 3,
        tabLogReview = 4,
        tabSystemTest = 5,
        tabFirmware = 6,
        tabVekComms = 7,
    };

    // ---- The frame
    platform::TabStrip TbSetup{{"Project", "Hole ", "Winch-Tool", "Lithology", "Log review",
                                "System Test", "Firmware", "Vek Comms"}};
    platform::CommandButton cmdclose{"OK"};
    platform::CommandButton comcancel{"Cancel"};
    platform::Label lbstandby{"STANDBY ... loading data.."};
    platform::Label imgstandby;  // the standby picture: only its visibility matters
    platform::Timer timerstandby;

    // ---- Equipment lists (filled by the equipment database's list loaders)
    platform::SBList& toollist;
    platform::SBList& winchlist;
    platform::SBList& usertoollist;
    platform::SBList& userwinchlist;
    platform::SBList& paramtoollist;

    // ---- Handlers
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void TbSetup_Click(int previousTab);
    void timerstandby_Timer();
    void cmdclose_Click();
    void comcancel_Click();
    // A drive chosen in `filedrive` (also run when the window loads and on each showing).
    void filedrive_Click();
    // A tool or winch chosen: it becomes the current one.
    void ToolID_Click();
    void WinchID_Click();

    // Whether the window is in its loading state (between the start of a showing and " OK... ").
    bool loading() const { return loading_; }
    // The widget of a tab of `TbSetup`, for the pages built on it.
    QWidget* tabPage(int tab) const;

  protected:
    // Escape and the window's close box leave the window as its Cancel does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildView();
    // Records this showing's routine and step for an error report (the routines it calls record
    // their own).
    void activateStep(int step);
    // Shows the winch controls as the equipment routines left them.
    void showWinchControls();
    void enterLoadingState();
    void leaveLoadingState();
    void showDateLabels(const QDate& day);
    // The window's own part of the shared state copied at OK.
    void keepSettings();

    // Where the pages built on the frame take part in its showing, tab changes, OK and Cancel.
    void activateProjectPage();
    void activateReviewPage();
    void activateToolParameterPage();
    void activateLithologyPage();
    void prepareLithologyTab();
    void prepareLogReviewTab();
    void keepReviewDisplay();
    void restoreReviewDisplay();
    void stopReviewMarker();
    void closeLithologyPage();

    QTabWidget* tabs_ = nullptr;
    bool loading_ = false;
};
