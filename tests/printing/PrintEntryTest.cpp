/*
 * Exercises the way into a printout: the Print button, the file manager's Print and the print
 * window with its printer list and option boxes. The fixture writes a small run file stamped with
 * an old printer name and installs a test printer that records its calls. A test can then tell a
 * printout that happened from one refused by two traces: the printer name stored in the file and
 * the recorded calls. State is shared through the global print state, window model and run file
 * records, so the order in which they are filled and read back matters.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "printing/PlotLogs.h"
#include "printing/PrintEntry.h"
#include "printing/PrintRange.h"
#include "printing/PrintWindowModel.h"
#include "runs/RunFileWriter.h"
#include "state/PrintState.h"
#include "support/ScreenRecorders.h"
#include "support/TarvikTest.h"

namespace {

// Holds references to the global print state and window, so a value set in a test is what the code
// under test sees.
class PrintEntryTest : public TarvikTest {
  protected:
    PrintState& ps = printState();
    PrintWindowModel& w = printWindow();
    std::shared_ptr<platform::TestPrinterRecord> printer;

    // A file last printed on the office laser, set up to print one log of two scans.
    // The main screen's repaints as the print entry reads the file and the window loads.
    QStringList screenCalls;
    void SetUp() override {
        TarvikTest::SetUp();
        testing_support::recordPrintEntryScreenHooks(screenCalls);
        printer = platform::installTestPrinter();
        ClearPrintSettingsRecord();
        // Filled before runHeaderBytes() is called below, so that the file on disk carries the old
        // stamp and not only the record in memory.
        PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
        rec.PrinterName = "Office laser";
        rec.PrintDate = "03-Feb-2025";
        rec.PrintTime = "02:15 pm";
        ps.PrintFileName = root() + "/BH1_K101_01.trv";
        platform::BinaryFile f(ps.PrintFileName, platform::BinaryFile::Create);
        f.write(0, runHeaderBytes() + QByteArray(100, '\0'));
        LoadedLogStore& store = loadedLogStore();
        store.ScanCount = 2;
        // The two scans lie at 0 and 10, the ends of the range to be printed.
        store.setLogData(1, 1, 1, 0), store.setLogData(1, 1, 2, 10);
        // Ten metres at 1:100 make 10 cm of plot, far below the lengths that bring a warning.
        ps.PrintRangeEnd = 10, ps.PrintVertUnits = PrintUnits::Cms,
        ps.PrintHorizUnits = PrintUnits::Cms;
        ps.PrintVertScale = 100, ps.PrintPanelWidth1 = 4;
        ps.PrintMajorHorizDivn = 2, ps.PrintMinorHorizDivn = 1, ps.PrintMajorVertDivn = 2,
        ps.PrintMinorVertDivn = 1;
        ps.PlotLogCount = 1, ps.PlotLogName(1) = "Gamma", ps.PlotLogChannel(1) = 1;
        ps.PlotLogOffset(1) = "0", ps.PlotLogRight(1) = 4, ps.PlotLogRHS(1) = 100,
        ps.PlotLogFilter(1) = "None";
        setLineColours();
        w.optsmallheader = 1;
    }
    // Reads the header back from disk, so the answer is what was really saved. The read replaces
    // the shared run file records, so changes made to them in memory can be lost.
    QString storedPrinter() {
        platform::BinaryFile f(ps.PrintFileName, platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(f, 6);
        return runFileRecords().PrintSettingsRec.PrinterName.trimmed();
    }
};

}  // namespace

TEST_F(PrintEntryTest, PrintStampsTheFileAndPrints) {
    EXPECT_TRUE(comprint_Click());
    EXPECT_EQ(storedPrinter(), "Test printer");
    EXPECT_TRUE(printer->calls.contains("EndDoc"));
    EXPECT_FALSE(ps.PrintRunning);
}

TEST_F(PrintEntryTest, NoToTheLengthWarningPrintsNothingAndKeepsTheOldStamp) {
    // Sets the warning and its figure directly, without the window's own calculation, to test the
    // question alone.
    ps.PrintLengthWarning = true;
    ps.PrintLengthFigure = "210.5";
    ps.PrintLengthUnits = PrintUnits::Cms;
    msgbox.expect(vbNo,
                  "You are about to print a log that is 210.5 cms long.\r\n\r\n Are you sure you "
                  "wish to proceed ??");
    EXPECT_FALSE(comprint_Click());
    EXPECT_EQ(msgbox.last().title, "Print length warning");
    EXPECT_EQ(storedPrinter(), "Office laser");
    // Checked before the second click, which does print. That click also shows that answering No
    // leaves the warning in force: the question comes again.
    EXPECT_TRUE(printer->calls.isEmpty());
    msgbox.expect(vbYes, "210.5 cms");
    EXPECT_TRUE(comprint_Click());
    EXPECT_EQ(storedPrinter(), "Test printer");
}

TEST_F(PrintEntryTest, TheLengthWarningTellsTheLengthTheWindowShows) {
    // 0 to 2135.4666 ft at 8 ft an inch is 266.93333 inches; 0 to 100.7 m at 1:40 is 251.75 cm
    // of the Single 100.69999 m, which the window shows as 251.7.
    struct Case {
        int units;  // the vertical units list's position
        const char* scale;
        float end;
        const char* figure;
    };
    for (const Case& c :
         {Case{1, "8", 2135.4666f, "266.9 inches"}, Case{0, "40", 100.7f, "251.7 cms"}}) {
        w.vertunits.ListIndex = c.units;
        w.vertscale = c.scale;
        // The scale is set both as the window's text and as the number, so the two agree whichever
        // one is read.
        ps.PrintVertScale = float(Val(c.scale));
        ps.PrintRangeStart = 0;
        // PrintRangeEnd is not set here: with a start of 0 and an end index of 1, one major span
        // gives the range its end.
        ps.PrintMajorSpan = c.end;
        w.endindex = "1";
        UpdateDepthTimeRange(2);
        ASSERT_TRUE(ps.PrintLengthWarning) << c.figure;
        // The label and the question must give the same figure, rounded the same way.
        EXPECT_EQ(w.lbprintlength.Caption, QString("Plot length will be ") + c.figure);
        msgbox.expect(vbNo, QString("You are about to print a log that is ") + c.figure +
                                " long.\r\n\r\n Are you sure you wish to proceed ??");
        EXPECT_FALSE(comprint_Click()) << c.figure;
    }
    EXPECT_TRUE(printer->calls.isEmpty());
}

// Unlike the length question, this message offers only OK and the printout is refused outright. At
// 19948.6 ft the length is 19948.6 / 0.5 = 39897.2 inches.
TEST_F(PrintEntryTest, ALogLongerThanAPrintoutIsToldItsLengthAsTheWindowShowsIt) {
    // 19948.5 ft at half a foot an inch is 39897 inches exactly; 414 m at 1:0.3 is 138000 cms;
    // 10.0 to 1010.2 m at 1:1 is 100020 cms, not the 100020.0012 cms of the Singles' ends.
    struct Case {
        PrintUnits units;
        float scale, start, end;
        const char* told;
    };
    for (const Case& c :
         {Case{PrintUnits::Inches, 0.5f, 0, 19948.5f,
               "would be 39897.0 inches long, more than the 39370"},
          Case{PrintUnits::Inches, 0.5f, 0, 19948.6f, "would be 39897.2 inches long"},
          Case{PrintUnits::Cms, 0.3f, 0, 414, "would be 138000.0 cms long, more than the 100000"},
          Case{PrintUnits::Cms, 1, 10, 1010.2f, "would be 100020.0 cms long"},
          // 100000.03 cms: a hair over, never told as the limit itself.
          Case{PrintUnits::Cms, 3, 0, 3000.001f, "would be 100000.1 cms long"}}) {
        ps.PrintVertUnits = c.units;
        ps.PrintVertScale = c.scale;
        ps.PrintRangeStart = c.start;
        ps.PrintRangeEnd = c.end;
        msgbox.expect(vbOK, c.told);
        EXPECT_FALSE(comprint_Click()) << c.told;
        ASSERT_FALSE(msgbox.shown().empty());
        EXPECT_EQ(msgbox.last().title, "Print length warning");
    }
    EXPECT_EQ(storedPrinter(), "Office laser");
    EXPECT_TRUE(printer->calls.isEmpty());
}

// The tool type is cleared before the second click, so that only the running printout can be the
// cause of that refusal. No message is expected for it.
TEST_F(PrintEntryTest, SonicFilesAndASecondPrintAreRefusedWithoutAStamp) {
    runFileRecords().HoleHeaderRec.ToolType = "SONIC";
    msgbox.expect(vbOK, "Sonic logs cannot be printed.");
    EXPECT_FALSE(comprint_Click());
    EXPECT_EQ(msgbox.last().title, "Warning");
    runFileRecords().HoleHeaderRec.ToolType = "";
    ps.PrintRunning = true;
    EXPECT_FALSE(comprint_Click());
    EXPECT_EQ(storedPrinter(), "Office laser");
    EXPECT_TRUE(printer->calls.isEmpty());
}

TEST_F(PrintEntryTest, ANotesFileIsPrintedWithoutTheWindowAndAFileNoLongerARunFileStops) {
    int windows = 0;
    // Counts openings of the print window; it must still be 0 after the notes file and the cut
    // file.
    printEntryHooks().showPrintWindow = [&] { ++windows; };
    const QString notes = root() + "/BH1_notes.trv";
    platform::replaceFileAtomically(notes, "Wet at 12 m\r\n");
    // While a printout runs, the file manager's Print starts nothing.
    ps.PrintRunning = true;
    msgbox.expect(vbOK, "still running");
    doprintlog(notes);
    EXPECT_TRUE(printer->calls.isEmpty());
    ps.PrintRunning = false;
    doprintlog(notes);
    EXPECT_EQ(ps.PrintFileName, notes);
    EXPECT_TRUE(printer->calls.contains("StartDoc Tarvik - BH1_notes"));
    EXPECT_TRUE(printer->calls.contains("EndDoc"));
    // A hundred bytes of text cannot hold a run file's header, so the print must end with a
    // message before the window opens.
    QFile shortFile(root() + "/cut.trv");
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(100, 'x'));
    shortFile.close();
    msgbox.expect(vbOK);
    doprintlog(root() + "/cut.trv");
    EXPECT_EQ(windows, 0);
}

TEST_F(PrintEntryTest, OpeningThePrintWindowListsThePrintersAndClosingItReturnsToReview) {
    printWindowLoad();
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Print);
    ASSERT_GE(w.prlist.ListCount(), 2);
    // The \B prefix marks the printer in use; it moves when another is selected.
    EXPECT_EQ(w.prlist.DisplayText(0), "\\BTest printer");
    EXPECT_EQ(w.prlist.ListIndex, 0);
    EXPECT_EQ(w.frprdefault, "Test printer");
    // This name comes from the stamp of the last printout, so it differs from the printer now in
    // use.
    EXPECT_EQ(w.lbprintused, "Printer used : Office laser");
    EXPECT_FLOAT_EQ(ps.PrintPageHeight, 287.0f);
    printWindowUnload();
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
}

TEST_F(PrintEntryTest, ThePrinterInUseIsShownWithItsPropertiesAndCanBeChanged) {
    platform::TestPrinterSetup mono;
    mono.ColorMode = 1;
    mono.dpiX = mono.dpiY = 600;
    // Replaces the printer installed by SetUp, so the names and properties have to be loaded
    // again.
    platform::installTestPrinter(mono);
    loadprinternames();
    // The page is 200 x 287 mm: 200 / 25.4 = 7.87 and 287 / 25.4 = 11.30 inches.
    EXPECT_EQ(w.picprop, QStringList({" Print mode : Monochrome", " Print resolution 600 dpi",
                                      " Page size 7.87 x 11.30 inch"}));
    LoadLineColours(-1);
    EXPECT_EQ(w.listcolour.ListCount(), 1);
    w.prlist.ListIndex = w.prlist.ListCount() - 1;
    // The selection alone must change the current printer, move the mark and refresh the colours
    // and properties; the test calls no loader after it.
    comselectprinter_Click();
    EXPECT_EQ(platform::currentPrinter().DeviceName, "PDF file");
    EXPECT_EQ(w.frprdefault, "PDF file");
    EXPECT_EQ(w.prlist.DisplayText(w.prlist.ListIndex), "\\BPDF file");
    EXPECT_EQ(w.listcolour.ListCount(), 5) << "a colour printer offers five colours";
    EXPECT_EQ(w.picprop.value(0), " Print mode : Colour");
}

// Two options are stored inverted: a small header of 1 gives FullHeader 0, and thin lines of 0
// give StandardLines -1, where -1 stands for true. Page numbers keep their sense, 1 becoming -1.
TEST_F(PrintEntryTest, OptionBoxesSaveTheirFlagsAndKeepTheStamp) {
    w.optsmallheader = 1;
    optsmallheader_Click();
    w.optpagenumbers = 1;
    optpagenumbers_Click();
    w.optthinlines = 0;
    optthinlines_Click();
    platform::BinaryFile f(ps.PrintFileName, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 6);
    const PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;
    EXPECT_EQ(rec.FullHeader, 0);
    EXPECT_EQ(rec.PageNumbers, -1);
    EXPECT_EQ(rec.StandardLines, -1);
    // Saving an option is not printing, so the current printer's name must not replace the old
    // stamp.
    EXPECT_EQ(rec.PrinterName.trimmed(), "Office laser");
}
