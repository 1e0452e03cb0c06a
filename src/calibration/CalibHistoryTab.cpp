/*
 * Runs the calibration history as a chain of choices: a tool fills the sensor list, a sensor fills
 * the list of its calibrations, and a calibration fills the detail lines. A handler that fills a
 * list goes on to choose a row in it, so one click on a tool can end with a calibration's details.
 * History printing starts from the same selections; the fit tab's printout has its own button and
 * timer-driven icon. Callbacks tell the view when the details or the icon change.
 */
#include "calibration/CalibHistoryTab.h"

#include <QPainter>

#include "calibration/CalibrationSheet.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "printing/ProgramLogo.h"

// Rows count from 1, so histsensors_Click passes its index plus 1: for K286, index 3 is row 4, the
// first that qualifies.
bool isSpecialHistorySensor(const QString& toolId, int row) {
    const QString id = toolId.trimmed();
    if (id == "K305" || id == "K327") return true;
    if (id == "K286") return row >= 4;
    if (id == "K289") return row >= 5;
    if (id == "K293") return row >= 3;
    return false;
}

QImage printerIconFrame(int k) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(Qt::black);
    // The sheet coming out, higher with each frame.
    const int out = 3 * std::clamp(k, 1, 4);
    p.setBrush(Qt::white);
    // The sheet's lower edge stays at 16 - out + out + 4 = 20, below the body's top at 16, so the
    // body must be drawn afterwards to cover that part.
    p.drawRect(9, 16 - out, 14, out + 4);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(3, 16, 26, 10);
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(7, 26, 18, 3);
    p.fillRect(24, 19, 3, 2, k % 2 ? QColor(0, 255, 0) : QColor(0, 128, 0));
    return icon;
}

CalibHistoryTab::CalibHistoryTab() : imglogo(programLogo()) {
    picnodata.setVisible(false);
    picspecial.setVisible(false);
    comprintselcalib.setEnabled(false);
    optprint[0].setValue(true);
    printtimer.setInterval(500);
    printtimer.setEnabled(false);
    printtimer.setOnTick([this] { printtimer_Timer(); });
    usertools.onClick = [this] { usertools_Click(); };
    comprintselcalib.onClick = [this] { comprintselcalib_Click(); };
    comprintcalib.onClick = [this] { comprintcalib_Click(); };
}

void CalibHistoryTab::clearDetails() {
    filedet.clear();
    if (onFiledetChanged) onFiledetChanged();
}

void CalibHistoryTab::chooseHistSensor(int index) {
    if (index < 0 || index >= histsensors.count()) return;
    histsensorsIndex = index;
    histsensors_Click();
}

void CalibHistoryTab::chooseHistUser(int index) {
    if (index < 0 || index >= histusers.count()) return;
    histusersIndex = index;
    histusers_Click();
}

void CalibHistoryTab::usertools_Click() {
    loadhistusersensorlist(usertools, histsensors);
    histsensorsIndex = -1;
    if (histsensors.count() > 0) {
        chooseHistSensor(0);
        return;
    }
    // A tool without sensors: no calibrations, no details.
    histusers.clear();
    histusersIndex = -1;
    picspecial.setVisible(false);
    picnodata.setVisible(false);
    comprintselcalib.setEnabled(false);
    clearDetails();
}

void CalibHistoryTab::histsensors_Click() {
    const platform::RoutineScope routineScope("histsensors_click");
    const platform::ListRow& row = histsensors.at(histsensorsIndex);
    const QString sensor = row.display.trimmed();
    const QString units = row.second.trimmed();
    const EquipmentState& eq = equipmentState();
    if (isSpecialHistorySensor(eq.CalHistToolID, histsensorsIndex + 1)) {
        clearDetails();
        picspecial.setVisible(true);
        comprintselcalib.setEnabled(false);
        return;
    }
    picspecial.setVisible(false);
    showhistsensorcalibrations(sensor, units, eq.CalHistToolID.trimmed(),
                               eq.CalHistSerial.trimmed(), histusers);
    histusersIndex = -1;
    const bool none = histusers.count() == 0;
    picnodata.setVisible(none);
    comprintselcalib.setEnabled(!none);
    clearDetails();
    if (none) return;
    // With five calibrations the top row is index 3, so 3 and 4 are in view; the bound at 0 covers
    // a single row.
    histusersTopIndex = std::max(0, histusers.count() - 2);
    chooseHistUser(histusers.count() - 1);
}

// Needs a valid histusersIndex; chooseHistUser checks the range before calling it.
void CalibHistoryTab::histusers_Click() {
    const platform::RoutineScope routineScope("histusers_click");
    filedet = showcalibsensordata(histusers.at(histusersIndex).key);
    if (onFiledetChanged) onFiledetChanged();
}

void CalibHistoryTab::comprintselcalib_Click() {
    // The index alone is not enough: under the special-sensor notice it can still name a row of
    // the sensor chosen before, while the button is disabled.
    if (histusersIndex < 0 || !comprintselcalib.Enabled()) return;
    const int option = optprint.selectedIndex();
    std::vector<int> records;
    if (option == 0) {
        records.push_back(histusers.at(histusersIndex).key);
    } else if (option == 1 || option == 2) {
        const EquipmentState& eq = equipmentState();
        // The whole-tool option passes an empty sensor name; the limit applies to both options,
        // and `more` tells that it was exceeded.
        const QString sensor =
            option == 1 ? histsensors.at(histsensorsIndex).display.trimmed() : QString();
        bool more = false;
        records = calibrationRecordsOf(eq.CalHistToolID, eq.CalHistSerial, sensor,
                                       MaxHistoryPrintout, more);
        if (more)
            MsgBox("More than " + CStr(MaxHistoryPrintout) + " calibrations match: the first " +
                       CStr(MaxHistoryPrintout) + " are printed.",
                   vbOKOnly + vbInformation, "Calibration printout");
    }
    // One sheet a document; a printer that refuses one is not asked for the rest.
    UnmarkedSheets unmarked;
    for (int number : records)
        if (!printselectedcalibration(imglogo, number, &unmarked)) break;
    // Called once after the loop, also when printing broke off, with what the sheets gathered in
    // `unmarked`.
    reportUnmarkedSheets(unmarked);
}

// The frame number is stored before the callback, so a view that reads it there gets the new one.
void CalibHistoryTab::showIconFrame(int k) {
    PrintIconFrame = k;
    if (onPrintIconChanged) onPrintIconChanged();
}

void CalibHistoryTab::offerPrintout() {
    comprintcalib.setEnabled(true);
    showIconFrame(1);
    printtimer.setEnabled(true);
}

void CalibHistoryTab::stopPrintIcon() {
    printtimer.setEnabled(false);
}

// One offer gives one printout: the button stays disabled until offerPrintout enables it again.
// The -1 goes in place of a history record's key.
void CalibHistoryTab::comprintcalib_Click() {
    comprintcalib.setEnabled(false);
    printtimer.setEnabled(false);
    showIconFrame(1);
    int last = -1;
    printselectedcalibration(imglogo, last);
}

// Frames run 1, 2, 3, 4 and back to 1; at 500 ms a step the cycle takes two seconds.
void CalibHistoryTab::printtimer_Timer() {
    showIconFrame(PrintIconFrame >= 4 ? 1 : PrintIconFrame + 1);
}
