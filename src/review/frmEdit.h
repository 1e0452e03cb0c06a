#pragma once
// The log editor: one run file of the project, opened from the file manager's Edit, with its
// header, the values of one trace around a cursor scan, spikes, statistics, depth shifts with
// their history and undo, the tool's serial number and the sensors' calibrations. Every change
// goes into the file whole or not at all (LogEditor); the window is a view over those commands
// and over the edit display's model.

#include <QList>
#include <QString>
#include <memory>

#include "platform/Controls.h"
#include "platform/DetailsPanel.h"
#include "platform/Forms.h"

class QLabel;
class QProgressBar;
class QScrollBar;
class QTabWidget;

namespace platform {
class PictureBox;
class SBList;
}  // namespace platform

class frmEdit : public platform::Form, public platform::DefaultInstance<frmEdit> {
    Q_OBJECT
  public:
    frmEdit();
    ~frmEdit() override;

    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    // Escape: as Close.
    void reject() override;

    // ---- opening and the trace
    void cmdclose_Click();
    void tbMain_Click(int previousTab);
    void sensornames_Click();
    void zoomdown_Click();
    void zoomup_Click();
    void Log_VScroll_Change();
    void changescan_DownClick();
    void changescan_UpClick();
    void pictlog_MouseDown(int button, int shift, double x, double y);
    void comreplot_Click();
    // ---- values, spikes and statistics
    void changecounts_Click();
    void comsave_Click();
    void comundochanges_Click();
    void comspike_Click();
    void showstatistics();
    // ---- shifts and history
    void comapplybulk_Click();
    void comapplysensor_Click();
    void comundoedit_Click();
    void edithist_Click();
    void showedithistory();
    // ---- header, tool and calibration
    void comupdateheader_Click();
    void showtoolinfo();
    void cmd_serial_Click();
    void showcurrentcalibration();
    void histsensors_Click();
    void histusers_Click(int a = 1, int b = 100, int c = 100);
    void comchangecalib_Click();
    void comremovecalib_Click();

    // Redraws the trace and shows what the display set in its model.
    void redraw();

    // ---- controls
    platform::TabStrip tbMain{{"Header", "Trace data", "Depth shift", "Tool", "Calibration",
                               "Edit history", "&Options, statistics"}};
    platform::CommandButton cmdclose{"Close"};
    // Header
    platform::Label lbproject, lbfname, lbfsize, lbdate;
    platform::TextBox holename, Company, Area, Operator, Contractor, Prospect, HoleCoordinates;
    platform::TextBox PermanentDatum, CollarElevation, HoleDiameter, DrillerDepth, HoleAzimuth,
        HoleInclination;
    platform::TextBox CasingType, CasingDepth, CasingDiameter, CasingThickness, FluidType,
        FluidLevel;
    platform::CommandButton comupdateheader{"Update header"};
    // Trace data
    platform::ComboBox sensornames{platform::ComboBox::DropdownList};
    platform::PictureBox* pictlog = nullptr;
    QScrollBar* Log_VScroll = nullptr;
    platform::CommandButton zoomup{"+"};
    platform::CommandButton zoomdown{"-"};
    platform::TextBox countscaleMIN, countscaleMAX;
    platform::CommandButton comreplot{"Replot the log"};
    platform::SBList* datavalues = nullptr;
    platform::UpDown changescan;
    platform::TextBox newvalue;
    platform::CommandButton changecounts{"Change value"};
    platform::CommandButton comsave{"SAVE changes"};
    platform::CommandButton comundochanges{"Undo changes"};
    platform::CommandButton comspike{"Locate spikes"};
    // Depth shift
    platform::TextBox bulkshift{"0"};
    platform::CommandButton comapplybulk{"Apply"};
    platform::TextBox sensorshift{"0"};
    platform::ComboBox shiftsensors{platform::ComboBox::DropdownList};
    platform::CommandButton comapplysensor{"Apply"};
    QProgressBar* prbar1 = nullptr;
    platform::Label lbstatus{"Progress status..."};
    // Tool
    platform::PictureBox* pictoolinfo = nullptr;
    platform::Label lb_description{"Description"};
    platform::Label lb_identifier{"Identifier"};
    platform::TextBox serialnumber;
    platform::CommandButton cmd_serial{"Change serial no."};
    platform::Label lb_message{"Serial  number updated OK .."};
    // Calibration
    platform::ComboBox histsensors{platform::ComboBox::DropdownList};
    platform::ComboBox sensorunits{platform::ComboBox::DropdownList};
    platform::TabStrip TbCalib{{"Data File Calibration details", "Available tool calibrations"}};
    platform::PictureBox* picnow = nullptr;
    QLabel* imgexclaim = nullptr;
    QLabel* imgOK = nullptr;
    platform::CommandButton comremovecalib{"Remove this calibration"};
    platform::SBList* histusers = nullptr;
    platform::Label picnodata{"No calibrations yet done for this sensor"};
    DetailsPanel details;
    platform::CommandButton comchangecalib{"Change to this calibration"};
    platform::Label lbchangecalib{"This is the calibration in use in the current data file."};
    // Edit history
    platform::SBList* edithist = nullptr;
    platform::Label picnoedit{"No edit actions yet performed or ALL actions have been undone."};
    platform::CommandButton comundoedit{"Undo this action"};
    // Options, statistics
    platform::OptionButton optspikeadjacent{"If a single data value is more than", true};
    platform::TextBox adjfactor{"3"};
    platform::OptionButton optspikeavg{"If a single data value is more than "};
    platform::TextBox avgfactor{"3"};
    platform::Label lbaverage, lbminvalue, lbmindepth, lbmaxvalue, lbmaxdepth;
    platform::PictureBox* picstats = nullptr;
    platform::Label lbprevscans;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Asks before unsaved values of the trace would be lost: true to go on (saved or dropped).
    bool unsavedValuesSettled();
    // The display track of the sensor chosen, and its earlier-edit count.
    void showSensorTrack();
    // The header boxes as typed, and filled from the file's header.
    void fillHeaderBoxes();
    void showFileName();
    // The sensors the shift list holds, with their tool channels.
    void shiftSensors(QStringList& names, QList<int>& channels) const;
    class Screen;
    std::unique_ptr<Screen> screen_;
    QTabWidget* tabs_ = nullptr;
    QTabWidget* calibTabs_ = nullptr;
    int shownSensor_ = -1;
    // The file's history told as one that cannot be true: once while the window is open.
    bool historyDamageTold_ = false;
    // The tool channels of the entries of `histsensors` and `shiftsensors`, in their order.
    QList<int> histChannels_;
    QList<int> shiftChannels_;
    bool loaded_ = false;
};
