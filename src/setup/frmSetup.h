#pragma once
// The setup window: where the operator prepares a job (project and drive, hole, winch and tool,
// acquisition options, review display, system test, firmware check, box-search ports). The
// settings it shows are the program's live settings, `setupModel()`, which exist with or without
// the window; its widgets are bound to them, so the window is a view, and the rest of the program
// reads the settings, never the window. The window's own controls (the frame, lists, pages'
// buttons) are below.
//
// Opening it: set `TbSetup`'s tab (which prepares that tab at once), then `showModal()`; every
// showing reloads the equipment lists and the current tool and winch. OK keeps the settings,
// copies the sampling choice and the tool-current switch into the shared state and writes the
// settings store; Cancel restores the review display settings only. Depth units, time display,
// sensor offsets and search ports act at once and survive Cancel.

#include <QString>

#include <array>
#include <functional>

#include "datafiles/CaliperUnits.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/DetailsPanel.h"
#include "platform/Forms.h"
#include "platform/SBList.h"
#include "setup/LogReviewTab.h"
#include "setup/SetupModel.h"

class QScrollBar;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace platform {
class PictureBox;
}

class frmSetup : public platform::Form, public platform::DefaultInstance<frmSetup> {
    // The settings the window shows (first, so the controls below may be wired to them).
    SetupModel& model_;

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

    // ---- Winch-Tool: the winch and tool databases
    platform::TextBox winchserialnumber;
    platform::TextBox toolserialnumber;
    // Under each serial-number box: why its ADD button is off while the number is too short.
    platform::Label lbwinchserial;
    platform::Label lbtoolserial;
    platform::CommandButton comaddwinch{"ADD winch to user list"};
    platform::CommandButton comremovewinch{"REMOVE winch from user list"};
    platform::CommandButton comaddtool{"ADD tool to user list "};
    platform::CommandButton comremovetool{"REMOVE tool from user list"};
    platform::CommandButton comabouttool{"About tool"};
    // The tool-details frame: `filedet` inside the viewport `picport`, scrolled by
    // `filedetscroll`.
    platform::Frame frameabouttool;
    platform::CommandButton cmdclosetool{"Close"};
    platform::PictureBox* picport = nullptr;
    platform::PictureBox* filedet = nullptr;
    QScrollBar* filedetscroll = nullptr;
    // The details panel's controls, for the routines that print into it.
    DetailsPanel detailsPanel() const { return {picport, filedet, filedetscroll}; }

    // ---- Winch-Tool: tool parameters
    platform::SBList& sensorlist;
    platform::Label lbsensoroffset;
    platform::Label lbbridle;
    platform::TextBox newvalue;
    platform::CommandButton comupdateoffset{"Update"};
    std::array<platform::Label, 2> lbmode1, lbmode2;
    platform::Label lbthresh1, lbthresh2;
    std::array<platform::Label, 2> lbvalthresh;
    std::array<platform::UpDown, 2> threshspin;
    std::array<platform::CommandButton, 2> comupdatethresh;
    std::array<platform::TextBox, 4> vek2_power;
    std::array<platform::UpDown, 4> vek2_updown;
    std::array<platform::TextBox, 8> vek4_power;
    std::array<platform::UpDown, 8> vek4_updown;
    std::array<platform::CommandButton, 2> comupdatepower;
    platform::Label lbcaliper;
    platform::OptionArray caliperunit{{caliperUnitsCaption(CaliperUnits::Millimetres),
                                       caliperUnitsCaption(CaliperUnits::Centimetres),
                                       caliperUnitsCaption(CaliperUnits::Inches)}};
    platform::CommandButton comupdatecaliper{"Update"};
    platform::Label lbtemperature;
    platform::OptionArray temperatureunit{{"Degrees Centigrade", "Degrees Fahrenheit"}};
    platform::CommandButton comupdatetemperature{"Update"};

    // ---- Project page
    platform::Label spacebytes;
    platform::Label lbproject{"No project directory exists on this drive."};
    platform::Label lbnumprojects{"Number projects"};
    platform::SBList& setup_projectlist;
    platform::SBList& setup_projectnames;  // the bare names, line for line; never shown
    platform::CommandButton comselect{"Change project"};
    platform::TextBox setup_newproject;
    platform::CommandButton comaddproject;
    platform::Label current_project;
    platform::Label current_drive;

    // ---- Hole page (the boxes are the model's)
    platform::CommandButton comsavehole{"Save hole details"};
    platform::CommandButton comclearfields{"Clear all fields"};
    platform::SBList& holelist;
    platform::CommandButton comswitch{"Switch to selected hole"};

    // ---- Lithology page
    platform::TextBox formname, formstartdepth, formenddepth;
    platform::CommandButton comaddformation{"Add entry"};
    platform::TextBox Text1{"Depth range      Formation name"};
    platform::SBList& formationlist;
    platform::CommandButton comremoveformation{"Remove entry"};
    platform::CommandButton comsavelitho{"Save/update lithology"};
    platform::Label lbhole;

    // ---- System Test (the report box is the model's `infotext`)
    platform::CommandButton comruntests{"Run Tests"};
    // ---- Firmware (the lines box is the model's `infofirm`)
    platform::CommandButton comchkfirmware{"Check"};
    platform::OptionButton opt24v{" 24 V", true};
    platform::OptionButton Option2{" 40 V"};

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
    // Project page.
    void listprojects();
    void setup_newproject_Change();
    void comaddproject_Click();
    void setup_projectlist_Click();
    void comselect_Click();
    // Hole page.
    void HoleID_KeyPress(int& KeyAscii);
    void comsavehole_Click();
    void SaveHoleDetails();
    void LoadHoleDetails(const QString& hole);
    void GetAllHoleDetails();
    void TbHole_Click();
    void holelist_Click();
    void comswitch_Click();
    void setup_monthview_DateClick(const QDate& date);
    void comclearfields_Click();
    // Lithology page.
    // The hole whose formations the list shows, and whether entries were added or removed there
    // since they were read or saved.
    QString lithologyHole_;
    bool lithologyUnsaved_ = false;
    void get_lithology();
    void formname_KeyPress(int& KeyAscii);
    void formstartdepth_KeyPress(int& KeyAscii);
    void formenddepth_KeyPress(int& KeyAscii);
    void comaddformation_Click();
    void formationlist_Click();
    void comremoveformation_Click();
    void comsavelitho_Click();
    // A tool or winch chosen: it becomes the current one.
    void ToolID_Click();
    void WinchID_Click();

    // System Test and Firmware.
    void comruntests_Click();
    void logsysinfo(const QString& text);
    void comchkfirmware_Click();
    void logfirmware(const QString& text);
    // Whether a system test or firmware check is under way (the window cannot be closed then).
    bool busy() const { return busy_; }

    // ---- Winch-Tool handlers
    void WTTab_Click(int previousTab);
    void toollist_Click();
    void winchlist_Click();
    void toolserialnumber_KeyPress(int& KeyAscii);
    void winchserialnumber_KeyPress(int& KeyAscii);
    void comaddtool_Click();
    void comaddwinch_Click();
    void usertoollist_Click();
    void userwinchlist_Click();
    void comremovetool_Click();
    void comremovewinch_Click();
    void comabouttool_Click();
    void cmdclosetool_Click();
    void filedetscroll_Change();
    void comupdatedepthscaling_Click();
    void comupdatewinch_Click();
    void paramtoollist_Click();
    void sensorlist_Click();
    void vek2_updown_UpClick(int Index);
    void vek2_updown_DownClick(int Index);
    void vek4_updown_UpClick(int Index);
    void vek4_updown_DownClick(int Index);
    void threshspin_UpClick(int Index);
    void threshspin_DownClick(int Index);
    void comupdateoffset_Click();
    void comupdatethresh_Click(int Index);
    void comupdatepower_Click(int Index);
    void comupdatecaliper_Click();
    void comupdatetemperature_Click();

    // Whether the window is in its loading state (between the start of a showing and " OK... ").
    bool loading() const { return loading_; }
    // The widget of a tab of `TbSetup`, for the pages built on it.
    QWidget* tabPage(int tab) const;

  protected:
    // Escape and the window's close box leave the window as its Cancel does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // A handler of the window set on a control of the settings: it reaches the window loaded at
    // the time, so the settings never hold on to a window that is gone.
    template <class... A>
    static std::function<void(A...)> onWindow(void (frmSetup::*handler)(A...)) {
        return [handler](A... a) {
            if (isLoaded()) (instance().*handler)(a...);
        };
    }

    void buildView();
    // The Winch-Tool tab's pages and their handlers.
    void buildWinchToolView(QTabWidget* wt);
    void connectWinchToolHandlers();
    // The current tool and winch chosen again in `ToolID` and `WinchID`, then loaded, so that the
    // boxes, the records and their numbers agree after the user lists were filled again.
    void chooseCurrentEquipment();
    // After the current tool was loaded: a tool refused as damaged is chosen in `ToolID` no more.
    void showNoRefusedTool();
    // After a tool parameter update: the lists filled again, the tool at `position` shown again
    // (and the sensor at `sensor` when not negative), the current equipment loaded again.
    void reloadAfterToolUpdate(int position, int sensor = -1);
    void enterLoadingState();
    void leaveLoadingState();
    // The window's own part of the shared state copied at OK.
    void keepSettings();
    // The number boxes' texts, each refused with a message where no run can use it: the window
    // then shows the box's tab, and OK goes no further.
    bool takeTypedNumbers();
    // The winch and tool in force when the window was shown: their list texts, and whether their
    // records were loaded. Cancel leaves them in force; false when one of those loaded was removed
    // from the user's lists meanwhile.
    struct EquipmentInForce {
        QString tool;
        QString winch;
        bool toolLoaded = false;
        bool winchLoaded = false;
    };
    EquipmentInForce shownEquipment_;
    bool putBackShownEquipment();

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
    // The "Log review" tab's view and handlers over its controls (LogReviewControls).
    void buildReviewPage(QTabWidget* review);
    void paintReviewColourBand();
    void connectReviewHandlers(bool on);
    ReviewTrackArea reviewTrackArea() const;
    void logdisp_depthspin_Change();
    void logdisp_thickspin_Change();
    void comadvanced_Click();
    platform::PictureBox* reviewColourBand_ = nullptr;

    // The project, hole and lithology pages.
    void wirePages();
    void buildProjectPage(QVBoxLayout* page, QWidget* parent);
    void buildHolePageParts(QTabWidget* hole, QVBoxLayout* page, QWidget* parent);
    void buildLithologyPage(QVBoxLayout* page, QWidget* parent);
    static QLineEdit* mustFill(QLineEdit* box);
    // Focus to a formation box (0 name, 1 start, 2 end) while the window shows.
    void focusOn(int formBox);
    QLineEdit* formWidgets_[3] = {nullptr, nullptr, nullptr};

    // The System Test and Firmware tabs.
    void buildTestPages();
    // Runs a test or check with the window's closing buttons off and the hourglass shown.
    void runBusy(const std::function<void()>& work);

    QTabWidget* tabs_ = nullptr;
    bool loading_ = false;
    bool busy_ = false;
};
