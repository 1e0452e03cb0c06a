#pragma once
// The workbench's "Calibrations history" tab and its printouts apart from the widgets: a tool of
// the user's database chosen, its sensors listed, a sensor's stored calibrations listed (newest
// chosen), the chosen one shown in detail, and calibration sheets printed from the history; with
// the fit tab's "Print this calibration" and its animated printer icon.
//
// Some sensors need no bench calibration: for them a notice covers the list of calibrations and
// Print is off, since the rows under the notice belong to another sensor.

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

#include "equipment/PolyCalibration.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "platform/ListRows.h"

// Whether row `row` (from 1) of a tool's sensor list is a sensor that needs no bench calibration.
bool isSpecialHistorySensor(const QString& toolId, int row);

// Frame k (1 to 4) of the printer icon that invites a printout.
QImage printerIconFrame(int k);

// Most calibrations printed by one history printout.
constexpr int MaxHistoryPrintout = 500;

class CalibHistoryTab {
  public:
    CalibHistoryTab();
    virtual ~CalibHistoryTab() = default;
    CalibHistoryTab(const CalibHistoryTab&) = delete;
    CalibHistoryTab& operator=(const CalibHistoryTab&) = delete;

    // ---- "Calibrations history"
    platform::ComboBox usertools{platform::ComboBox::DropdownList};
    // Shown text the sensor name, second text its units.
    platform::ListRows histsensors;
    int histsensorsIndex = -1;
    // Shown text date and user, the key the record's position in the calibration file.
    platform::ListRows histusers;
    int histusersIndex = -1;
    // The row shown first (the list is scrolled to show the newest two).
    int histusersTopIndex = 0;
    // The chosen calibration's details, line by line.
    QList<DetailLine> filedet;
    platform::Frame picnodata;
    platform::Frame picspecial;
    platform::OptionArray optprint{{"Selected calibration", "Selected sensor - all calibrations",
                                    "Selected tool - all calibrations"}};
    platform::CommandButton comprintselcalib{"Print"};
    // The maker's logo, printed in each sheet's header.
    QImage imglogo;

    // ---- the fit tab's printout
    platform::CommandButton comprintcalib{"Print this calibration"};
    platform::Timer printtimer;
    int PrintIconFrame = 1;

    // The details or the printer icon changed (the view shows them again).
    std::function<void()> onFiledetChanged;
    std::function<void()> onPrintIconChanged;

    void usertools_Click();
    void histsensors_Click();
    void histusers_Click();
    void comprintselcalib_Click();
    void comprintcalib_Click();
    void printtimer_Timer();
    // A calibration just saved: the printout offered, the icon running from its first picture.
    void offerPrintout();
    // The icon stopped (the fit tab chosen again).
    void stopPrintIcon();

    // Chooses a row of the lists as the operator does (its handler runs).
    void chooseHistSensor(int index);
    void chooseHistUser(int index);

  private:
    void clearDetails();
    void showIconFrame(int k);
};
