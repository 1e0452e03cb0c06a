#pragma once
// The setup window's controls apart from any widget: every control that shows a setting, with its
// design value, and the handlers of the acquisition options (depth units, sampling method and step,
// the inch steps, review drawing flags, the box-search ports) with their effects on the shared
// state. One instance, reached through `setupModel()`; the window is a view bound to it.
//
// The setup's values live in `settings()`: the model shows them when the window is shown
// (`showSettings`), and what the operator types or picks goes into them at once, so Cancel hides
// the window and leaves what was typed in force, as the window always did.

#include <QDate>
#include <QString>
#include <QStringList>

#include <QHash>

#include <functional>
#include <span>

#include "core/BoxNumbers.h"
#include "core/Settings.h"
#include "platform/Controls.h"

class SetupModel {
  public:
    SetupModel();
    SetupModel(const SetupModel&) = delete;
    SetupModel& operator=(const SetupModel&) = delete;
    virtual ~SetupModel() = default;

    // The inch steps offered for depth sampling in feet, and the step in centimetres each puts
    // into the step box.
    static const QStringList& inchEntries();
    static QString inchStep(int index);  // "10" for no selection

    // ---- Project
    platform::ComboBox filedrive{platform::ComboBox::DropdownList};
    platform::CheckBox autobackup{"Auto backup files in this project directory", 1};

    // ---- Hole
    platform::TextBox HoleID{"ABC-001"};
    platform::Label Loggingday;
    platform::Label Loggingdate;
    platform::TabStrip TbHole{
        {"General", "Hole details", "Casing / Fluid", "Change date", "Other holes"}};
    QDate setup_monthview;  // the date of the "Change date" calendar
    platform::TextBox Company, Area, Operator, DrillerDepth, Contractor, Prospect;
    platform::TextBox HoleDiameter, HoleCoordinates, CollarElevation, PermanentDatum;
    platform::TextBox HoleAzimuth, HoleInclination;
    platform::ComboBox CasingType{platform::ComboBox::DropdownCombo, {"None", "Steel", "PVC"}};
    platform::ComboBox FluidType{platform::ComboBox::DropdownCombo, {"None", "Water"}};
    platform::TextBox CasingDepth, CasingDiameter, CasingThickness, FluidLevel;

    // ---- Winch-Tool
    platform::TabStrip WTTab{
        {"Current Setup", "Winch database", "Tool database", "Tool parameters", "Options"}};
    platform::TabStrip ToolParamTab{{"Sensor offset", "Threshhold (1)", "Threshhold (2)",
                                     "Power (1)", "Power (2)", "Caliper", "Temperature"}};
    // "Current Setup"
    platform::ComboBox ToolID{platform::ComboBox::DropdownList};
    platform::ComboBox WinchID{platform::ComboBox::DropdownList};
    platform::OptionButton optmetres{"Metres", true};
    platform::OptionButton optfeet{"Feet"};
    platform::ComboBox SamplingMethod{platform::ComboBox::DropdownList, {"DEPTH", "TIME"}};
    platform::TextBox SamplingStep{"0.5"};
    platform::Label lbintunits{"seconds"};
    platform::ComboBox loginches{platform::ComboBox::DropdownList, inchEntries()};
    platform::ComboBox setup_logdirection{platform::ComboBox::DropdownList, {"UP", "DOWN"}};
    platform::CheckBox setup_allowlogging{"Allow logging past the drillers nominated hole depth",
                                          1};
    platform::TextBox WarningDistance{"3.0"};
    platform::TextBox PercentDepthOffset{"40"};
    platform::TextBox winchscalefactor;
    platform::Label lbscalefactor{"Selected winch USER depth scale factor"};
    platform::Label lbwinchname;
    // "Tool database": the factory database heading.
    platform::Label databaseversion;
    // "Options"
    platform::CheckBox Checktoolcurrent{
        "Automatically shut down tool power if current exceeds factory recommended value"};
    platform::CheckBox ShowMagneticMarker{
        "Display magnetic marker data - used ONLY on a few special winches"};
    platform::TextBox newcablelength, newscalefactor;
    platform::CommandButton comupdatedepthscaling{"Update"};
    platform::CommandButton comupdatewinch{"Update"};

    // ---- Log review
    platform::TabStrip TbLogDisplay{{"Selection", "Range", "Filtering", "Advanced options"}};
    platform::CheckBox ShowLithology{"Show lithology if available", 1};
    platform::TextBox logdisp_depthchannel{"2"};
    platform::TextBox logdisp_linethick{"1"};
    platform::CheckBox optdisplayTIME{"Show logs as TIME based rather than DEPTH"};
    platform::CheckBox optnosensoroffset{"Display logs without sensor offset"};

    // ---- System Test: the report
    platform::TextBox infotext;

    // ---- Firmware: the check's lines
    platform::TextBox infofirm;

    // ---- Vek Comms
    platform::OptionArray optVeksearch{
        {"Search on ports COM1 and COM2", "Search on ports COM3 and COM4", "Only search COM1",
         "Only search COM2", "Only search COM3", "Only search COM4"}};

    // ---- The number boxes. What the operator types into one is taken at once only when the box
    // can take it. OK refuses a text it cannot take, naming the box, and the box shows the number
    // it showed when the window was shown again, which is then in force; Cancel, which leaves what
    // was typed in force, does the same without a word. No run sees a number it cannot use.

    // What the number box `box` stands for now (the step box: by the sampling shown).
    BoxNumber kindOf(const platform::TextBox& box) const;
    // The first number box whose text it cannot take: the operator is told, the box shows its
    // number as shown again, and the box is given. Nothing when every box can take its text.
    // `tab`: only the boxes on that tab of the window.
    platform::TextBox* refuseUnusableNumber(int tab = -1);
    // Every number box that holds a text it cannot take shows its number as shown again, without
    // a word.
    void putBackUnusableNumbers();
    // The text of a number box as far as it is in force: its own while the box can take it, else
    // the one it showed when the window was shown, which OK or Cancel will put back.
    QString numberInForce(const platform::TextBox& box) const;
    // The number boxes' texts as they are now are the ones OK and Cancel fall back on: the
    // settings or a hole's details were just put into them.
    void noteShownNumbers();

    // ---- Handlers of the acquisition options. They act on the shared state at once.
    void optmetres_Click();
    void optfeet_Click();
    void SamplingMethod_Click();
    void setup_logdirection_Click();
    void WarningDistance_Change();
    void loginches_Click();
    void optdisplayTIME_Click();
    void optnosensoroffset_Click();
    void optVeksearch_Click(int Index);

    // The settings (and the box-search option and project drive in force, and the equipment's
    // winch controls) into the controls, without running their handlers.
    void showSettings();
    // The equipment's winch controls and the winch's depth factor into the controls.
    void showWinchControls();

    // The sampling method the list shows (it offers only the two).
    ::SamplingMethod sampledBy() const {
        return samplingMethodOfField(SamplingMethod.Text()).value_or(::SamplingMethod::Time);
    }
    // Whether the inch list belongs on view: feet with depth sampling.
    bool inchListWanted() const;
    // The logging day and date labels for a day ("Monday", "07-Dec-2026"); the day is the one
    // runs are logged on.
    void showLoggingDate(const QDate& day);

  private:
    // While the settings are shown the handlers act on nothing: the values are already in force.
    bool showing_ = false;
    // Each number box's text when the settings were last shown.
    QHash<const platform::TextBox*, QString> shown_;
    void keepNumbers(platform::TextBox& box, const std::function<void()>& take);
};

// A number box of the setup: its control, its name in a refusal ("the warning distance"), and
// where it lies (a tab of the window, and a page of the Hole or Winch-Tool tab).
struct SetupNumberBox {
    platform::TextBox SetupModel::*box = nullptr;
    BoxNumber kind = BoxNumber::Depth;  // the step box's: by the sampling shown
    const char* name = "";
    int tab = 0;
    int page = 0;
};
std::span<const SetupNumberBox> setupNumberBoxes();

// A hole-detail box of the setup and the hole's text it shows and sets: a text box, or one of the
// two combo boxes that take free text.
struct HoleDetailBox {
    platform::TextBox SetupModel::*box = nullptr;
    platform::ComboBox SetupModel::*combo = nullptr;
    QString HoleSettings::*text = nullptr;
};
// The 19 hole-detail boxes, each with its own text, in the window's order.
std::span<const HoleDetailBox> holeDetailBoxes();

// Empties the 17 hole-detail boxes (not `HoleAzimuth`, `HoleInclination` or the current hole);
// touches no file.
void clearholedetails(SetupModel& setup);

// The setup window's one set of controls, made on first use (with the drives a project can live on
// in `filedrive`, the first chosen, and the settings shown) and made afresh between test cases.
SetupModel& setupModel();
