// The workbench's calibration history tab: the cascade from tool to sensor to calibration, the
// sensors that need no bench calibration, and the sheets printed from the history.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "../equipment/EquipmentFixtures.h"
#include "calibration/CalibHistoryTab.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "platform/Printer.h"
#include "platform/SystemInfo.h"
#include "support/TarvikTest.h"

using namespace fixtures;

namespace {

// Each test gets its own tab, which stays empty until load() runs the cascade over the files
// written in SetUp. A test that needs other records must write them before load().
class CalibHistoryTabTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        writeUser(
            {tool("K210", "Density", {{"SS DENSITY", "g/cc"}, {"LS DENSITY", "g/cc"}}, "D-77"),
             tool("K286", "Gauges", {{"A", "x"}, {"B", "x"}, {"C", "x"}, {"D", "x"}}, "G-1"),
             tool("K305", "Deviation", {{"TILT", "deg"}}, "V-1")},
            {});
        // The tests name calibrations by their place in the file, counted from 1. Records 1, 2, 3
        // and 5 belong to K210 SN-D-77; 4 has another serial and 6 is the only one of K286.
        // Reordering them changes the sheet names expected below.
        CalibrationRecord older = calibration("K210", "D-77", "SS DENSITY", "g/cc", 1.0, 0);
        older.CalDate = "01-Jan-2024";
        older.CalUser = "Bo";
        writeCalibrations({older, calibration("K210", "D-77", "ss density", "g/cc", 2.0, 0),
                           calibration("K210", "D-77", "SS DENSITY", "kg/m3", 3.0),
                           calibration("K210", "D-78", "SS DENSITY", "g/cc", 3.0),
                           calibration("K210", "D-77", "SS DENSITY", "g/cc", 4.0),
                           calibration("K286", "G-1", "A", "x", 1.0)});
    }
    // The user's tools listed, the first chosen (as the window's loading does).
    void load() { loadhistusertoollist(tab.usertools); }
    // Only the PDF printer leaves files here, so tests that install a test printer count its
    // recorded calls instead. A sheet that overwrote an earlier one would not raise this count.
    int pdfCount() const {
        return int(QDir(root() + "/Printouts").entryList({"*.pdf"}, QDir::Files).size());
    }

    CalibHistoryTab tab;
};

TEST_F(CalibHistoryTabTest,
       ChoosingAToolListsItsSensorsAndTheFirstSensorsCalibrationsNewestChosen) {
    load();
    EXPECT_EQ(equipmentState().CalHistToolID, "K210");
    EXPECT_EQ(equipmentState().CalHistSerial, "D-77");
    ASSERT_EQ(tab.histsensors.count(), 2);
    EXPECT_EQ(tab.histsensorsIndex, 0);
    // Other units and another serial are not listed; the name matches whatever its case.
    ASSERT_EQ(tab.histusers.count(), 3);
    EXPECT_EQ(tab.histusers.at(0).display, "01-Jan-2024, Bo");
    EXPECT_EQ(tab.histusers.at(2).key, 5);
    // The list keeps file order, so the newest calibration is the last row: index 2, holding
    // record 5. The key is the record's number in the file, not its row.
    EXPECT_EQ(tab.histusersIndex, 2);
    EXPECT_EQ(tab.histusersTopIndex, 1);
    EXPECT_FALSE(tab.filedet.isEmpty());
    // The choice also fills the shared equipment state, here with the 4.0 given to record 5, which
    // shows that the last of the three matches was taken.
    EXPECT_EQ(equipmentState().SelCalRec.Coefficients(2), 4.0);
    EXPECT_TRUE(tab.comprintselcalib.Enabled());
    EXPECT_FALSE(tab.picnodata.Visible());

    tab.chooseHistSensor(1);  // LS DENSITY: none yet
    EXPECT_EQ(tab.histusers.count(), 0);
    EXPECT_TRUE(tab.picnodata.Visible());
    EXPECT_FALSE(tab.comprintselcalib.Enabled());
    EXPECT_TRUE(tab.filedet.isEmpty());
}

// The sensor number passed to isSpecialHistorySensor counts from 1, while chooseHistSensor takes a
// list index from 0: K286's sensor 4 is index 3. Each pair of checks for a tool stands on both
// sides of the number where its special sensors begin.
TEST_F(CalibHistoryTabTest, SpecialSensorsCoverTheListAndTurnPrintOff) {
    EXPECT_TRUE(isSpecialHistorySensor("K305", 1));
    EXPECT_TRUE(isSpecialHistorySensor("K327", 1));
    EXPECT_FALSE(isSpecialHistorySensor("K286", 3));
    EXPECT_TRUE(isSpecialHistorySensor("K286", 4));
    EXPECT_FALSE(isSpecialHistorySensor("K289", 4));
    EXPECT_TRUE(isSpecialHistorySensor("K289", 5));
    EXPECT_FALSE(isSpecialHistorySensor("K293", 2));
    EXPECT_TRUE(isSpecialHistorySensor("K293", 3));
    EXPECT_FALSE(isSpecialHistorySensor("K210", 9));

    load();
    tab.usertools.setListIndex(1);  // K286: sensor A has a calibration
    ASSERT_EQ(tab.histusers.count(), 1);
    EXPECT_TRUE(tab.comprintselcalib.Enabled());
    tab.chooseHistSensor(3);  // D, the fourth: special
    EXPECT_TRUE(tab.picspecial.Visible());
    // Because the old row is still listed, a filled list does not mean that printing is allowed;
    // the special sensor has to turn the button off and clear the details itself.
    EXPECT_EQ(tab.histusers.count(), 1);  // A's row stays under the notice
    EXPECT_FALSE(tab.comprintselcalib.Enabled());
    EXPECT_TRUE(tab.filedet.isEmpty());
    tab.chooseHistSensor(0);
    EXPECT_FALSE(tab.picspecial.Visible());
    EXPECT_TRUE(tab.comprintselcalib.Enabled());
}

TEST_F(CalibHistoryTabTest, PrintSendsOneSheetPerCalibrationChosen) {
    // The file counts below hold only if the sheets go to the PDF printer, so the test stops here
    // if another one is current.
    ASSERT_EQ(platform::currentPrinter().DeviceName, "PDF file");
    load();
    tab.comprintselcalib_Click();  // the selected calibration
    EXPECT_EQ(pdfCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration 5.pdf"));
    // The history list shows three rows for this sensor, but the sensor printout also takes record
    // 3, whose units are kg/m3. That makes four new sheets, and 1 + 4 = 5 files.
    tab.optprint[1].setValue(true);  // the sensor, whatever its units
    tab.comprintselcalib_Click();
    // The sensor's sheets are 1, 2, 3 and 5 again: the second print of 5 takes the next free
    // name, the first stays as it was.
    EXPECT_EQ(pdfCount(), 5);
    EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration 5 (2).pdf"));
    for (int k : {1, 2, 3})
        EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration " +
                                      QString::number(k) + ".pdf"))
            << k;
    // Printing writes the flag back to the file: -1 for the four records of D-77, while record 4
    // (D-78) and record 6 (K286) keep 0.
    for (const CalibrationRecord& r : readCalibrations())
        EXPECT_EQ(r.PrintedFlag, r.SerialNumber.trimmed() == "D-77" ? -1 : 0);

    // The sensor option is still the one set above, so a missing choice stops that printout too,
    // not just the one for a single calibration.
    tab.histusersIndex = -1;  // nothing chosen: nothing printed
    tab.comprintselcalib_Click();
    EXPECT_EQ(pdfCount(), 5);
}

TEST_F(CalibHistoryTabTest, AToolPrintoutOfMoreThanFiveHundredPrintsTheFirstFiveHundredAndSaysSo) {
    // These records are added to those of SetUp: 4 + 500 = 504 match the tool, just over the
    // limit. Replacing the file would leave exactly 500 and no message.
    writeCalibrations(std::vector<CalibrationRecord>(
        500, calibration("K210", "D-77", "LS DENSITY", "g/cc", 1.0)));
    load();
    const auto rec = platform::installTestPrinter();
    tab.optprint[2].setValue(true);
    msgbox.expect(vbOK, "More than 500 calibrations match: the first 500 are printed.");
    tab.comprintselcalib_Click();
    EXPECT_EQ(rec->calls.filter("StartDoc").size(), 500);
    EXPECT_EQ(firstOf(rec->calls.filter("StartDoc")), "StartDoc Tarvik - Calibration 1");
    EXPECT_EQ(msgbox.pending(), 0);
}

// Four sheets match the tool. A single StartDoc and a single message show that the first refusal
// ends the run, instead of the operator being told four times.
TEST_F(CalibHistoryTabTest, APrinterThatRefusesASheetIsNotAskedForTheRest) {
    load();
    platform::TestPrinterSetup refusing;
    refusing.failStartDoc = true;
    const auto rec = platform::installTestPrinter(refusing);
    tab.optprint[2].setValue(true);
    msgbox.expect(vbOK, "The calibration sheet was not printed");
    tab.comprintselcalib_Click();
    EXPECT_EQ(rec->calls.filter("StartDoc").size(), 1);
    EXPECT_EQ(msgbox.shown().size(), 1u);
}

// A read-only calibration file: every sheet of the tool prints, and one message says that none
// of them could be marked.
TEST_F(CalibHistoryTabTest, SheetsOnAReadOnlyCalibrationFilePrintAndSayOnceTheyAreUnmarked) {
    load();
    // The bytes are kept so that the end of the test can show that no flag, nor anything else, was
    // written.
    const QByteArray before = fileBytes(calibrationFilePath());
    platform::setReadOnly(calibrationFilePath(), true);
    const auto rec = platform::installTestPrinter();
    tab.optprint[2].setValue(true);
    msgbox.expect(vbOK,
                  "calibration sheets have been printed, but they could not be marked as "
                  "printed in the calibration file");
    tab.comprintselcalib_Click();
    EXPECT_GT(rec->calls.filter("EndDoc").size(), 1);
    EXPECT_EQ(msgbox.shown().size(), 1u);
    // The number in the message has to equal the sheets the printer finished, so it is taken from
    // the recorded EndDoc calls and not written out here.
    EXPECT_TRUE(msgbox.at(0).prompt.contains(QString::number(rec->calls.filter("EndDoc").size()) +
                                             " calibration sheets"));
    EXPECT_TRUE(msgbox.at(0).prompt.endsWith("(it is read-only)."));
    // The file is made writable again so that the attribute does not outlast the test and hinder
    // later writes or removal.
    platform::setReadOnly(calibrationFilePath(), false);
    EXPECT_EQ(fileBytes(calibrationFilePath()), before);
}

TEST_F(CalibHistoryTabTest, ADamagedCalibrationIsLeftOutOfAToolPrintoutWithoutEndingIt) {
    std::vector<CalibrationRecord> records = readCalibrations();
    CalibrationRecord damaged = calibration("K210", "D-77", "SS DENSITY", "g/cc", 1.0);
    damaged.CalPoints = 25;
    // Putting the damaged record first moves the others up by one, so the usable sheets of D-77
    // become 2, 3, 4 and 6. The old file is removed first because writeCalibrations adds to what
    // is there.
    records.insert(records.begin(), damaged);
    ASSERT_TRUE(QFile::remove(calibrationFilePath()));
    writeCalibrations(records);
    // The first sensor's history, listed as the tool is chosen, tells it; the printout leaves it
    // out without another word.
    msgbox.expect(vbOK,
                  "Calibration 1 (tool K210 SN-D-77, sensor SS DENSITY) in Corvan-Calibrations.dat "
                  "cannot be used: it has 25 calibration points (0 to 20 are read).");
    load();
    // The message must already have come from load(); otherwise the printout could be the one that
    // shows it and the final count of one would prove nothing.
    ASSERT_EQ(msgbox.pending(), 0);
    tab.optprint[2].setValue(true);
    tab.comprintselcalib_Click();
    EXPECT_EQ(pdfCount(), 4);
    for (int k : {2, 3, 4, 6})
        EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration " +
                                      QString::number(k) + ".pdf"))
            << k;
    EXPECT_EQ(msgbox.shown().size(), 1u);
}

// No tool is loaded here: this button does not depend on the history selection but prints the last
// record of the file, number 6, although it belongs to K286.
TEST_F(CalibHistoryTabTest, ThePrintoutAfterASaveRunsItsIconAndPrintsTheLastRecordOnce) {
    tab.offerPrintout();
    EXPECT_TRUE(tab.comprintcalib.Enabled());
    EXPECT_TRUE(tab.printtimer.Enabled());
    for (int expected : {2, 3, 4, 1}) {
        tab.printtimer_Timer();
        EXPECT_EQ(tab.PrintIconFrame, expected);
    }
    // One more tick moves the icon to frame 2, so that frame 1 after the click shows a reset and
    // not merely where the cycle had ended.
    tab.printtimer_Timer();
    tab.comprintcalib_Click();
    EXPECT_EQ(tab.PrintIconFrame, 1);
    EXPECT_FALSE(tab.printtimer.Enabled());
    EXPECT_FALSE(tab.comprintcalib.Enabled());
    EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration 6.pdf"));
}

}  // namespace
