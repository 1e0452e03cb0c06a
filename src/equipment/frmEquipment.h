#pragma once
// The last check before a logging run ("  Logging Specifications ....."): the hole, winch, tool,
// depth units, calibration state, direction and sampling on one page; the mode of a dual-mode
// tool; the calibration of every sensor; and, on the Options tab, a sensor of an earlier run to
// draw as a monitor trace beside the live logs. Yes fixes the tool mode and the sensor decoding,
// prepares the main screen's run panel and loads the monitor trace; No and "Go to SETUP" go back
// to the setup window's winch-and-tool tab.
//
// Show it with `showEquipmentWindow()`: after No the setup window is shown from there, and the
// setup window's OK in acquire mode brings this window back in the same loop, so the two windows
// follow one another and never nest.

#include <QString>

#include <vector>

#include "equipment/MonitorTrace.h"
#include "platform/Controls.h"
#include "platform/DetailsPanel.h"
#include "platform/Forms.h"
#include "platform/SBList.h"

class QCloseEvent;
class QGroupBox;
class QScrollBar;
class QWidget;
struct RunPanelSettings;

namespace platform {
class PictureBox;
}

class frmEquipment : public platform::Form, public platform::DefaultInstance<frmEquipment> {
    Q_OBJECT
  public:
    frmEquipment();
    ~frmEquipment() override;

    // ---- handlers
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void optsensors_Click(int Index);
    void comyes_Click();
    void comno_Click();
    void comgosetup_Click();
    void filedetscroll_Change();
    void filelist_Click();
    void sensorlist_Click();
    void holetab_Click(int previousTab);
    void otherholelist_Click();
    void comswitchhole_Click();

    // ---- methods
    // Prints the calibration listing of the current tool into a details panel.
    void ShowCalibrationDetails(const DetailsPanel& panel);
    // The details panel's controls, for the routines that print into it.
    DetailsPanel detailsPanel() const { return {picport, filedet, filedetscroll}; }

    void LoadFileRunList(const QString& hole);
    void LoadOtherHoleList();
    void LoadSensorList();
    void GetSensorValues(int channel);

    // ---- the window
    platform::TabStrip equiptab{{"Parameters", "Options", "&Calibration details"}};
    // Parameters
    platform::Label lbhole;
    platform::Label lbwinch;
    platform::Label lbtool;
    platform::Label lbunits;
    platform::Label lbcalibration;
    platform::Label lbdirection;
    platform::Label lbmodeinterval;
    platform::Label lbline;
    platform::Label Label2;
    platform::Label Label4;
    platform::Label framesensors{" Dual mode tool - Select sensors "};
    platform::OptionArray optsensors{{"", ""}};
    // Options
    platform::Label lbselected;
    platform::CheckBox chkmonitor{"Display selected sensor as monitor trace with log"};
    platform::TabStrip holetab{{"Hole ", "&Other project holes"}};
    platform::SBList& filelist;
    platform::Label lbdepthrange;
    platform::SBList& sensorlist;
    platform::ComboBox monitorwidth{platform::ComboBox::DropdownList,
                                    {"10", "20", "30", "40", "50"}};
    platform::ComboBox filterlength{platform::ComboBox::DropdownList,
                                    {"None", "Light", "Medium", "Strong"}};
    platform::Label Label10{
        "A sensor trace from a log in a different hole can be displayed as an alternative to "
        "data from the current hole.  Pick a hole from the list and click on the switch hole "
        "option below."};
    platform::SBList& otherholelist;
    platform::CommandButton comswitchhole{"Switch to selected hole"};
    // Calibration details
    platform::PictureBox* picport = nullptr;
    platform::PictureBox* filedet = nullptr;
    QScrollBar* filedetscroll = nullptr;
    // Over the tabs when equipment is missing
    platform::Label frwhoops;  // its text names what is missing (missingEquipmentWarning)
    platform::CommandButton comgosetup{"Go to SETUP"};
    // Always
    platform::Label Label1{"Important ...."};
    platform::Label lbok{"Is the above information correct ?"};
    platform::CommandButton comyes{"YES"};
    platform::CommandButton comno{"NO"};

  protected:
    // Escape and the window's close box unload the window without an answer, so that it loads
    // afresh, with the first mode chosen, when it is shown again; the run's direction, winch and
    // tool, and the run panel's and status bar's, follow the setup window's, which this window
    // showed, and so does whether the run logs past the driller's depth.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The run list's entries, row for row: the file each row names.
    std::vector<MonitorRunEntry> monitorRuns_;
    // The run file of the chosen row of the run list (empty when none is chosen).
    QString chosenMonitorRun() const;
    void buildView();
    // No and "Go to SETUP": back to the setup window.
    void backToSetup();
    // The mode chosen here: 2 when the second mode's option is selected, else 1.
    int chosenMode() const;
    // The current tool made ready for its run: the mode chosen here, the decoding of its
    // sensors in that mode, and its caliper arm (if any) taken as closed.
    void prepareTool();
    // What Yes and leaving without an answer both take from the setup for the run: its direction
    // and whether it logs past the driller's depth, the current tool remembered as the one the run
    // is prepared for, and the run panel and status bar texts for it.
    RunPanelSettings takeRunFromSetup();

    QGroupBox* framesensorsView_ = nullptr;
    QWidget* frwhoopsView_ = nullptr;
};

// Shows the equipment window modally until the operator accepts it or leaves the setup window
// without coming back; the setup window it leads to is shown here, after the equipment window
// has closed. Called again while it runs (by the setup window's OK), it only asks for the
// equipment window to be shown once more.
void showEquipmentWindow();
