#pragma once
// The calibration and test workbench apart from its widgets: its controls as plain objects and
// its handlers, named as the window names them, so that a calibration can be taken, fitted,
// drawn and saved with no window made. The window `frmCalibTest` is a view bound to these.
//
// What the workbench asks of windows of other subsystems goes through `calibTestHooks()`, which
// the shell installs; a missing one on a path taken is a fault.
//
// The bench runs (the test run, a calibration reading, the threshold sweep) show on the workbench
// through its `BenchScreen` side.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "calibration/CalibHistoryTab.h"
#include "calibration/CalibrationGraph.h"
#include "calibration/ToolLayoutPage.h"
#include "core/BoxNumbers.h"
#include "link/LinkLamps.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/Hooks.h"
#include "platform/ListRows.h"
#include "runs/BenchRuns.h"

namespace platform {
class PictureBox;
}

struct CalibTestHooks {
    // The main screen's start-up frame hidden.
    Hook<void()> hideSplash{"calibTestHooks.hideSplash"};
    // The main toolbar's "MB-Review", as the operator's click performs it.
    Hook<void()> review{"calibTestHooks.review"};
    // The main screen's logging frame hidden and the setup window shown modally on its
    // winch-and-tool tab.
    Hook<void()> goToSetup{"calibTestHooks.goToSetup"};
    // The caliper-arm window, shown modally; empty while this version has none.
    Hook<void()> frmCaliperControl{"calibTestHooks.frmCaliperControl"};
    // The event-log window, shown modally (after a bench run that faulted).
    Hook<void()> frmEventLog{"calibTestHooks.frmEventLog"};
};
CalibTestHooks& calibTestHooks();

// The caliper-arm window.
void showCaliperControl();

// A points grid: one per sensor of the calibration entry.
struct PointsGrid {
    platform::ListRows rows;
    int ListIndex = -1;
    platform::Frame shown;  // the grid on show (hidden grids keep their rows)
};

// Where a control stands, in twips, for those the workbench moves.
struct TwipsPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

class CalibTestControls : public ToolLayoutPage, public CalibHistoryTab, public BenchScreen {
  public:
    CalibTestControls();
    ~CalibTestControls() override;
    CalibTestControls(const CalibTestControls&) = delete;
    CalibTestControls& operator=(const CalibTestControls&) = delete;

    // ---- outside the tab strips
    platform::Label lbtool{"Current tool : "};
    platform::Frame frtoolinfo;
    platform::Frame frdual{"Dual mode tool - select mode"};
    platform::OptionArray optsensors{{"", ""}};
    platform::Frame frwhoops;
    platform::CommandButton comgosetup{"Go to SETUP"};
    platform::CommandButton cmdclose{"Close"};
    platform::Label lbstandby{"STANDBY ... powering down tool ..."};
    platform::Label lbvoltage{"Voltage"};
    platform::Frame probevoltage;
    // The data-activity and box-status lamps `Status_Data` and `Status_Vek`: the workbench's own
    // set, which the bench runs colour.
    LinkLamps lamps;
    platform::TabStrip Tbtest{{"Test", "Calibrate", "Calibrations history", "Threshhold setup"}};
    platform::TabStrip TbCalib{
        {"STEP 1 - Acquire data points", "STEP 2 - Polynomial fit ", "Tool layout and Help"}};

    // ---- "Test"
    platform::ComboBox sensornames{platform::ComboBox::DropdownList};
    platform::ComboBox logscale{platform::ComboBox::DropdownList,
                                {"100", "500", "1000", "2000", "4000", "8000", "16000", "24000"}};
    platform::ComboBox showstyle{platform::ComboBox::DropdownList,
                                 {benchTestStyleCaption(BenchTestStyle::Graph),
                                  benchTestStyleCaption(BenchTestStyle::Values),
                                  benchTestStyleCaption(BenchTestStyle::FullScan)}};
    platform::TextBox dataLHSvalue;
    platform::TextBox dataRHSvalue;
    platform::CommandButton comstart{"Start acquiring data"};
    platform::CommandButton comstop{"Stop acquiring data"};
    platform::CommandButton comcaliper2{"Caliper control"};
    platform::CheckBox chkzoom{"Zoom display"};
    // The test picture: its size in pixels (the window shows its own picture).
    static constexpr int PictlogWidth = 600;
    static constexpr int PictlogHeight = 229;
    platform::PictureBox* pictlog = nullptr;

    // ---- "Threshhold setup"
    platform::ComboBox sensornamesth{platform::ComboBox::DropdownList};
    platform::ComboBox readtime{platform::ComboBox::DropdownList,
                                {"0.5", "1.0", "2.0", "5.0", "10.0"}};
    platform::ComboBox logscaleth{platform::ComboBox::DropdownList,
                                  {"100", "500", "1000", "2000", "5000", "10000"}};
    platform::ComboBox thlevel{platform::ComboBox::DropdownList, {"2%", "5%", "10%"}};
    platform::CommandButton comstartth{"Start threshhold data acquire"};
    platform::CommandButton comstopth{"Stop acquiring"};
    static constexpr int PictthreshWidth = 500;
    static constexpr int PictthreshHeight = 300;
    platform::PictureBox* pictthresh = nullptr;
    // The sweep's progress bar, shown while it runs.
    platform::Frame picprog;
    platform::PictureBox* picprogPicture = nullptr;

    // ---- "STEP 1 - Acquire data points"
    platform::ComboBox sensornamescal{platform::ComboBox::DropdownList};
    platform::ListRows sensornamescalunits;  // hidden: units, channels, channel count
    platform::ListRows sensornamescalmulti;  // hidden: the group members' names
    platform::Label lbunits;
    platform::Label lbtop{"Calibration points"};
    // caliblist(k) is caliblist[k - 1]; grids 2.. are made for a group.
    std::vector<std::unique_ptr<PointsGrid>> caliblist;
    platform::UpDown calibspin;
    platform::TextBox realvalue;
    platform::TextBox countsvalue;
    platform::TextBox finalresult;
    platform::CommandButton comstartcal{"Start acquiring a data point"};
    platform::CommandButton comaccept{"Accept this point"};
    platform::CommandButton comremove{"Remove selected point"};
    platform::TextBox username;
    platform::TextBox location;
    platform::CommandButton comoptions{"Options..."};
    platform::CommandButton comcaliper{"Caliper control"};
    platform::Frame picstatus;
    // The reading's status lines on `picstatus`.
    platform::Label picstatusText;
    QStringList statusLines;
    platform::TextBox lastreading;
    platform::TextBox avgsofar;
    platform::TextBox varsofar;
    platform::PictureBox* picprogcal = nullptr;
    // The result box's background (a palette entry) and whether its text is centred.
    int finalresultBackColour = 15;
    bool finalresultCentred = true;
    // The view shows the result box's new look.
    std::function<void()> finalresultLookChanged;
    void setFinalResultLook(int backColour, bool centred);
    // Cycles a group's results once a second.
    platform::Timer timerfinal{{}, 1000};
    int FinalResultSensor = 1;
    platform::Label lbwarmup;
    platform::Frame picmessage;
    platform::Frame picgamma;
    platform::Frame picmultichannel;
    platform::Frame picoptions;
    platform::CommandButton comoptpic{"Close"};
    // On the options panel: "Number of seconds to average" and "Warm up period".
    platform::OptionArray optnumread{{"5", "10", "50", "100"}};
    platform::OptionArray optwarmperiod{{"5", "30"}};

    // ---- "STEP 2 - Polynomial fit "
    platform::Frame picnopoly;
    platform::ComboBox polyorder{platform::ComboBox::DropdownList};
    platform::ComboBox polymaxcount{platform::ComboBox::DropdownList};
    platform::TextBox realminvalue;
    platform::TextBox realmaxvalue;
    platform::TextBox minvalidcounts;
    platform::TextBox maxvalidcounts;
    platform::UpDown updownMIN;
    platform::UpDown updownMAX;
    platform::CommandButton comredraw{"Redraw"};
    platform::CommandButton compolyhistory{"History..."};
    platform::Frame picpolyoptions;
    platform::CheckBox chkfactory{"Also show LATEST factory calibration"};
    platform::ListRows calibhistory;
    int calibhistoryIndex = -1;  // the history row chosen, -1 none
    platform::Label lbhistory;
    platform::Label lbcalibvers;
    platform::CommandButton comclosepolyopt{"Close"};
    platform::Label lbpoly;
    platform::UpDown polyspin;
    platform::Frame frtypecalib{"Type of calibration"};
    platform::OptionButton optfactorytype{"Factory"};
    platform::OptionButton optfieldtype{"Field"};
    platform::CommandButton comsavecalib{"Save this calibration"};
    platform::Frame frprintcalib{"Printout"};

    // The graph's picture: its surface and size in pixels (the window shows its own surface).
    static constexpr int PicpolyWidth = 500;
    static constexpr int PicpolyHeight = 300;
    platform::Canvas* picpoly = &ownPicpoly_;
    // The graph's pointer is the west-east sizing pointer (a marker is under it or dragged).
    bool picpolySizing = false;

    // ---- what the workbench places, in twips
    int Height = 7365;
    int cmdcloseTop = 6340;
    int frtoolinfoHeight = 735;
    int comoptionsTop = 1680;
    int comstartTop = 0;
    int comstopTop = 0;
    TwipsPlace frwhoopsPlace{60, 60, 8595, 6885};  // over the whole window

    // ---- window state
    bool CaliperControlShown = false;
    int CalibSensorIndex = 1;
    int CalibGridCount = 0;
    int CalibToolLogged = 0;
    // A calibration reading has given the counts of the point in hand.
    bool pointRead = false;
    // How many readings the last reading took, of how many it asked for.
    int lastReadingsTaken = 0;
    int lastReadingsWanted = 0;
    // A test run, a reading or a sweep is on the bench; the window's tabs stay open meanwhile.
    bool benchRunInProgress = false;

    // The window's own unloading (the view sets it; the model alone only records it).
    std::function<void()> unloadWindow;
    // A points grid k was made (the view gives it a list).
    std::function<void(int k)> onGridAdded;
    // A panel that wants the operator's answer holds the mouse pointer until it is closed (the
    // view confines it to the panel's place on the screen and frees it again).
    std::function<void(platform::Frame& panel)> confinePointer;
    std::function<void()> releasePointer;

    // ---- opening
    void Form_Load();
    void Form_Activate();
    // The opener's preparation: without a box only the history tab, the shorter window; with one
    // the tool information and the test, calibrate and threshold tabs.
    void prepareWithoutBox();
    void prepareWithBox();

    // ---- tabs, panels, buttons of the window
    void Tbtest_Click(int previousTab);
    void TbCalib_Click(int previousTab);
    void comoptions_Click();
    void comoptpic_Click();
    void picgamma_Click();
    void picmultichannel_Click();
    void comcaliper_Click();
    void comcaliper2_Click();
    void comgosetup_Click();
    void cmdclose_Click();

    // ---- sensors and modes
    void GetCalibSensorNames();
    void LoadCalibControls();
    void sensornamescal_Click();
    void optsensors_Click(int Index);

    // ---- points
    void realvalue_KeyPress(int& KeyAscii);
    void countsvalue_KeyPress(int& KeyAscii);
    void username_KeyPress(int& KeyAscii);
    void comaccept_Click();
    void caliblist_Click(int Index);
    void comremove_Click();
    void calibspin_DownClick();
    void calibspin_UpClick();
    void SetupMinMaxValues();
    void comsavecalib_Click();

    // ---- the bench runs
    // Refuses to start a bench run while another runs: the second would power the tool down or
    // read the first one's scans.
    bool benchRunRefused();
    void comstart_Click();
    void comstop_Click();
    void sensornames_Click();
    void comstartcal_Click();
    void timerfinal_Timer();
    void comstartth_Click();
    void comstopth_Click();

    // ---- what the bench runs show
    LinkLamps& benchLamps() override;
    void showVekCurrent() override;
    void setBusyPointer(bool busy) override;
    void setCloseEnabled(bool on) override;
    int warmUpSeconds() const override;
    void frmEventLog() override;
    void setTestStartEnabled(bool on) override;
    void setTestStopEnabled(bool on) override;
    void setScaleBoxesEnabled(bool on) override;
    std::optional<BenchTestStyle> testStyle() const override;
    bool testZoomed() const override;
    int testSensorCount() const override;
    int testSensorShown() const override;
    int testPlotHeight() const override;
    void clearTestPlot(bool standby) override;
    void drawtestlogs() override;
    void printListing(const BenchListing& listing) override;
    void printStatusLine(const QString& text) override;
    void setWarmUpCaption(const QString& text) override;
    void showReadingSoFar(const QString& last, const QString& average,
                          const QString& variation) override;
    void showCalibrationProgress(int done, int total) override;
    void setThresholdStartEnabled(bool on) override;
    void setThresholdStopEnabled(bool on) override;
    void showThresholdText(const QString& text) override;
    void drawthreshholdgraph(int steps) override;
    void showThresholdProgress(int done, int total) override;

    // ---- the graph
    void drawGraph();
    CalibGraphInputs graphInputs() const;
    void comredraw_Click();
    void picpoly_MouseMove(int Button, int X);
    void updownMIN_DownClick();
    void updownMIN_UpClick();
    void updownMAX_DownClick();
    void updownMAX_UpClick();
    void polyspin_DownClick();
    void polyspin_UpClick();
    void compolyhistory_Click();
    void comclosepolyopt_Click();

    // The points grid k (from 1).
    PointsGrid& grid(int k);
    // Grids up to k made (hidden, as the first is placed).
    void ensureGrids(int k);

  private:
    void wireEvents();
    // The point in hand may be accepted once a user is named: Accept offered and the name kept,
    // or the name asked for.
    void offerAccept();
    void showGroupCaption();
    void stepValidCounts(platform::TextBox& box, bool up);
    // The graph's number boxes, each with the text the graph last took from it: a redraw takes
    // a box's text only when the graph can use it, and draws with the text it last took
    // otherwise; Redraw, the spinners and the save refuse such a text with a message.
    struct GraphBox {
        platform::TextBox* box;
        BoxNumber kind;
        QString name;
        QString drawn;
    };
    std::array<GraphBox, 4> graphBoxes_{
        {{&realminvalue, BoxNumber::RealValue, "the real value minimum", {}},
         {&realmaxvalue, BoxNumber::RealValue, "the real value maximum", {}},
         {&minvalidcounts, BoxNumber::ValidCounts, "the MIN valid counts", {}},
         {&maxvalidcounts, BoxNumber::ValidCounts, "the MAX valid counts", {}}}};
    GraphBox& graphBox(const platform::TextBox& box);
    // The first of the graph's boxes (from `first`) that cannot be taken, told to the operator;
    // false when every one can.
    bool graphBoxRefused(int first, const QString& title);
    platform::Canvas ownPicpoly_{PicpolyWidth, PicpolyHeight};
    // The pictures the model draws on until the window gives its own.
    std::unique_ptr<platform::PictureBox> ownPictlog_;
    std::unique_ptr<platform::PictureBox> ownPictthresh_;
    std::unique_ptr<platform::PictureBox> ownPicprogcal_;
    std::unique_ptr<platform::PictureBox> ownPicprog_;
};
