// The print entry on run files recorded by the run-file writer: the range and time it takes from
// the file, the print window it opens, and what Print makes of a depth run and of a sonic run.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileFixture.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "platform/Printer.h"
#include "printing/PagePreview.h"
#include "printing/PlotLogs.h"
#include "printing/PrintEntry.h"
#include "printing/PrintRange.h"
#include "printing/PrintSettings.h"
#include "printing/PrintWindowModel.h"
#include "review/MergeRuns.h"
#include "runs/RunFileWriter.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/PrintState.h"
#include "state/RunState.h"
#include "support/LoggedLines.h"
#include "support/PdfText.h"
#include "support/ScreenRecorders.h"

namespace {

class PrintRunFileTest : public RunFileTest {
  protected:
    PrintState& ps = printState();
    // What the print window did while it was open.
    std::function<void()> inWindow;
    int windows = 0;

    // The main screen's repaints as the print entry reads the file and the window loads.
    QStringList screenCalls;
    void SetUp() override {
        RunFileTest::SetUp();
        testing_support::recordPrintEntryScreenHooks(screenCalls);
        printEntryHooks().showPrintWindow = [this] {
            ++windows;
            printWindowLoad();
            if (inWindow) inWindow();
            printWindowUnload();
        };
    }
    // The preview's texts, of the single panel and then the two panels, as the window stands.
    static QStringList previewTexts() {
        platform::PictureBox picture;
        picture.resize(300, 431);
        picture.Scale(0, 0, 200, 287);
        auto drawn = std::make_shared<platform::DrawingRecorder>();
        picture.hdc().setRecorder(drawn, "picpage");
        for (int style : {0, 1}) {
            printState().PrintStyle = qint16(style);
            drawpagepreview(printWindow(), picture);
        }
        QStringList texts;
        for (const platform::DrawCall& c : drawn->calls("TextOut")) texts << c.text.trimmed();
        return texts;
    }
    // The file at `path` printed at 10 pixels a millimetre and previewed, the window laid out by
    // `lay`: whether it printed, the printout's texts and the preview's.
    struct Shown {
        bool printed = false;
        QStringList written, previewed;
    };
    Shown printAndPreview(const QString& path, const std::function<void()>& lay) {
        platform::TestPrinterSetup wanted;
        wanted.dpiX = wanted.dpiY = 254;
        auto record = platform::installTestPrinter(wanted);
        Shown shown;
        inWindow = [&] {
            lay();
            shown.printed = comprint_Click();
            shown.previewed = previewTexts();
        };
        doprintlog(path);
        inWindow = nullptr;
        for (const platform::DrawCall& c : record->drawing->calls("TextOut"))
            shown.written << c.text.trimmed();
        return shown;
    }
    // Two gamma runs of two sensors merged: S1 of each, S2 of the second and the tool current.
    MergeOutcome mergeTwoGammaRuns() {
        giveTool("K120", 2);
        std::vector<float> depths;
        for (int n = 0; n <= 40; ++n) depths.push_back(10.0f + 0.25f * float(n));
        const QString first = recordRun("BH-7_GAMMA_01.trv", depths);
        recordRun("BH-7_GAMMA_02.trv", depths);
        locateMergeRuns(projectDir(), "BH-7");
        MergeList& merge = mergeList();
        EXPECT_EQ(merge.MergeRunCount, 4);
        for (int r = 0; r < merge.MergeRunCount; ++r)
            merge.MergeRunSelected[size_t(r)] = merge.MergeRunLogs[size_t(r)].trimmed() == "S2" &&
                                                        merge.MergeRunFile[size_t(r)] == first
                                                    ? 0
                                                    : 1;
        return mergeTickedRuns(projectDir(), "BH-7", {"10.0", "20.0", "25"});
    }
    QString storedPrinter(const QString& path) {
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(f, 6);
        return runFileRecords().PrintSettingsRec.PrinterName.trimmed();
    }
};

}  // namespace

TEST_F(PrintRunFileTest, ADepthRunIsReadWholeAndPrintedToThePdfPrinter) {
    giveTool("K120", 2);
    std::vector<float> depths;
    for (int n = 0; n <= 80; ++n) depths.push_back(2.0f + float(n) * 0.25f);  // 2 to 22 m
    const QString path = recordRun("BH-7_GAMMA_01.trv", depths);
    bool printed = false;
    inWindow = [&] {
        printWindow().comment[0] = "Logged for the client";
        printWindow().comment[1] = "Second comment";
        printed = comprint_Click();
    };
    doprintlog(path);
    ASSERT_EQ(windows, 1);
    EXPECT_EQ(ps.PrintFileName, path);
    EXPECT_EQ(ps.PrintHole, "BH-7      ");
    EXPECT_EQ(loadedLogStore().ScanCount, 81);
    EXPECT_FLOAT_EQ(ps.PrintDepthStart, 2.0f);
    EXPECT_FLOAT_EQ(ps.PrintDepthEnd, 22.0f);
    // Every scan's step of 1000 counts from scan 2: 80 x 0.1 s.
    EXPECT_NEAR(ps.PrintTimeEnd, 8.0, 1e-4);
    EXPECT_EQ(loadedLogStore().ChanName(1).trimmed(), "Speed") << "the depth log takes no slot";
    EXPECT_EQ(loadedLogStore().ChanName(2).trimmed(), "S1");
    ASSERT_TRUE(printed);
    EXPECT_EQ(storedPrinter(path), "PDF file");

    const QString pdf = root() + "/Printouts/Tarvik - BH-7_GAMMA_01.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Title"), "Tarvik - BH-7_GAMMA_01");
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Pages"), "2");
    QFile::remove(artefactFolder() + "/print_run_file.pdf");
    QFile::copy(pdf, artefactFolder() + "/print_run_file.pdf");
    EXPECT_TRUE(testing_support::pdfPageToPng(
        pdf, 1, 60,
        artefactFolder() +
            "/print_run_file_page1.png"));  // the full header's room, then 20 cm of log
    const auto words = testing_support::pdfWords(pdf);
    // 2 to 22 m at 1:100 in 2 m divisions: annotated from 2.00 to 22.00, the range the full
    // header gives for the file too.
    EXPECT_EQ(testing_support::pdfWordsNamed(words, "2.00").size(), 2u);
    EXPECT_EQ(testing_support::pdfWordsNamed(words, "22.00").size(), 2u);
    EXPECT_EQ(testing_support::pdfWordsNamed(words, "81").size(), 1u) << "81 scans";
    EXPECT_EQ(testing_support::pdfWordsNamed(words, "DOWN").size(), 1u);
    // The full header as a reader finds it on page 1 (the page's printable area starts 5 mm in):
    // the hole line centred between the program's logo and the room kept for the company's,
    // the company line 37 mm down, the blocks and both comments.
    // The first of the words that read so (the title band comes first in reading order).
    auto first = [&](const QString& t) {
        const auto found = testing_support::pdfWordsNamed(words, t);
        EXPECT_FALSE(found.empty()) << t.toStdString();
        return found.empty() ? testing_support::PdfWord{} : found[0];
    };
    const double logo = 20.0 * 267 / 251;
    const double hole = (first("Hole").xMin + first("BH-7").xMax) / 2;
    EXPECT_NEAR(hole, 5 + (10 + logo + 2 + 200 - 10 - 22) / 2, 0.5);
    EXPECT_NEAR(first("Company").yMin, 5 + 37, 0.5);
    EXPECT_NEAR(first("Company").xMin, 5 + 58, 0.5);
    for (const char* t : {"Hole", "Tool", "Channel", "Calibration", "Comments", "client", "Second"})
        EXPECT_EQ(first(t).page, 1) << t;
    // Each sensor: its heading, its channel row and its calibration row.
    EXPECT_EQ(testing_support::pdfWordsNamed(words, "S1").size(), 3u);
    EXPECT_EQ(testing_support::pdfWordsNamed(words, "S2").size(), 3u);
}

// An ELK run printed as the print window lays it out: its eight logs on 2 cm tracks below the full
// header. The headings stand together on the sheet of the track captions, and the two scale values
// of each track stand apart as two words.
TEST_F(PrintRunFileTest, AnElkRunPrintedAsTheWindowLaysItOutKeepsItsHeadingsTogether) {
    const struct {
        const char* name;
        float least, most;  // counts per second
    } sensors[] = {
        {"LF IN-PHASE", -32768, 32767},
        {"LF QUADRATURE", -32768, 32767},
        {"HF IN-PHASE", -32768, 32767},
        {"HF QUADRATURE", -32768, 32767},
        {"LF QUAD. COMPONENT", -32768, 32767},
        {"HF QUAD. COMPONENT", -32768, 32767},
        {"RESISTIVITY", 0, 100000},
        {"LOG PERMEABILITY", -200000, 0},
    };
    giveTool("K327", 8);
    ToolRecord& tool = equipmentState().CurrentToolRec;
    for (int s = 1; s <= 8; ++s) {
        tool.SensorName(1, s) = sensors[s - 1].name;
        tool.SensorUnits(1, s) = "mV";
        tool.CpsMin(1, s) = sensors[s - 1].least;
        tool.CpsMax(1, s) = sensors[s - 1].most;
    }
    std::vector<float> depths;
    for (int n = 0; n <= 80; ++n) depths.push_back(2.0f + float(n) * 0.25f);
    const QString path = recordRun("BH-7_ELK_01.trv", depths);
    bool printed = false;
    inWindow = [&] {
        // The eight sensors; the tool current is not printed.
        printWindow().listlogreqd.ListIndex = 8;
        comremovelog_Click();
        printed = comprint_Click();
    };
    doprintlog(path);
    ASSERT_TRUE(printed);
    const QString pdf = root() + "/Printouts/Tarvik - BH-7_ELK_01.pdf";
    QFile::remove(artefactFolder() + "/print_elk.pdf");
    QFile::copy(pdf, artefactFolder() + "/print_elk.pdf");
    for (int page : {1, 2}) {
        const QString png = artefactFolder() + QString("/print_elk_page%1.png").arg(page);
        QFile::remove(png);
        EXPECT_TRUE(testing_support::pdfPageToPng(pdf, page, 60, png));
    }
    const auto words = testing_support::pdfWords(pdf);
    // The header's "Sensor offset (m)", then the depth track's caption.
    const auto captions = testing_support::pdfWordsNamed(words, "(m)");
    ASSERT_EQ(captions.size(), 2u);
    const testing_support::PdfWord caption = captions[1];
    // The panels' top: the first depth written beside them, on the captions' sheet.
    double panelTop = 0;
    for (const auto& w : testing_support::pdfWordsNamed(words, "2.00"))
        if (w.page == caption.page) panelTop = w.yMin;
    ASSERT_GT(panelTop, caption.yMax);
    // Every scale value a word of its own above the panels, on the captions' sheet.
    for (const auto& [value, count] : std::vector<std::pair<QString, long>>{
             {"-32768", 6}, {"32767", 6}, {"100000", 1}, {"-200000", 1}}) {
        const auto found = testing_support::pdfWordsNamed(words, value);
        EXPECT_EQ(found.size(), size_t(count)) << value.toStdString();
        EXPECT_EQ(std::count_if(found.begin(), found.end(),
                                [&](const testing_support::PdfWord& w) {
                                    return w.page == caption.page && w.yMax < panelTop;
                                }),
                  count)
            << value.toStdString();
    }
    // No two words of the headings print over each other: on one line, each ends before the next
    // begins.
    std::vector<testing_support::PdfWord> headings;
    for (const auto& w : words)
        if (w.page == caption.page && w.yMax < caption.yMin) headings.push_back(w);
    for (const auto& a : headings)
        for (const auto& b : headings)
            if (&a != &b && std::abs(a.yMin - b.yMin) < 0.5 && a.xMin <= b.xMin) {
                EXPECT_LT(a.xMax, b.xMin) << a.text.toStdString() << " " << b.text.toStdString();
            }
}

// A merged file of two gamma runs holds S1 of each, S2 of the second and the tool current. Its
// printout names each S1 by its run, as the LAS export titles them, wherever it names them: the
// headings, the header's names line, channel table and calibration table, and the page preview.
// S2, of one run only, keeps its name.
TEST_F(PrintRunFileTest, AMergedFileNamesEachLogWhoseNameRepeatsByItsRun) {
    const MergeOutcome merged = mergeTwoGammaRuns();
    ASSERT_TRUE(merged.written);

    const Shown shown = printAndPreview(merged.path, [] { printWindow().optsmallheader = 0; });
    ASSERT_TRUE(shown.printed);
    const QStringList &written = shown.written, &previewed = shown.previewed;
    // The heading, the channel row and the calibration row of each log.
    EXPECT_EQ(written.count("S1 (GAMMA_01)"), 3);
    EXPECT_EQ(written.count("S1 (GAMMA_02)"), 3);
    EXPECT_EQ(written.count("S2"), 3);
    EXPECT_EQ(written.count("S1"), 0);
    EXPECT_EQ(written.filter("S2 (").size(), 0);
    EXPECT_TRUE(written.contains("S1 (GAMMA_01), S1 (GAMMA_02), S2, CURRENT"));
    // Each style's legends.
    EXPECT_EQ(previewed.count("S1 (GAMMA_01)"), 2);
    EXPECT_EQ(previewed.count("S1 (GAMMA_02)"), 2);
    EXPECT_EQ(previewed.count("S2"), 2);
}

// On tracks too narrow for a repeated log's name and whole run even in the least type (S1, S1 and
// S2 of a merged file on 1.2 cm tracks, the runs named "GAMMA_01" and on), each S1 is still named,
// and the two read apart: the printout's headings and the preview's legends show each S1's name,
// cut only where it must be, never the run alone ("(GAMMA_01)" twice, where both S1 were the
// same) nor one cut name for both.
TEST_F(PrintRunFileTest, ARepeatedLogOnANarrowTrackIsNamedAndToldApart) {
    const MergeOutcome merged = mergeTwoGammaRuns();
    ASSERT_TRUE(merged.written);
    const Shown shown = printAndPreview(merged.path, [this] {
        printWindow().optsmallheader = 1;
        // S1, S1 and S2 on 1.2 cm tracks side by side.
        for (int i = 1; i <= 3; ++i) ps.PlotLogLeft(i) = 1.2f * float(i - 1);
        for (int i = 1; i <= 3; ++i) ps.PlotLogRight(i) = 1.2f * float(i);
    });
    ASSERT_TRUE(shown.printed);
    for (const auto& [where, texts] :
         {std::pair{"printout", shown.written}, {"preview", shown.previewed}}) {
        // The headings of the two S1 (the small header names the logs on one line of its own),
        // once in the printout, once in each style's preview.
        QStringList s1 = texts.filter(QRegularExpression("^S1 \\("));
        s1.removeAll("S1 (GAMMA_01), S1 (GAMMA_02), S2, CURRENT");
        const int each = where == std::string("printout") ? 1 : 2;
        ASSERT_EQ(s1.size(), 2 * each) << where << ": " << texts.join(" | ").toStdString();
        EXPECT_EQ(QStringList(s1).removeDuplicates(), 2 * each - 2)
            << where << ": " << s1.join(" | ").toStdString();
        for (const QString& t : texts)
            EXPECT_FALSE(t.startsWith("(GAMMA")) << where << ": " << t.toStdString();
    }
}

// The print window's lists of the same merged file name each S1 by its run too, so that the
// operator can tell which S1 an entry is: the logs available, those to be plotted (as the window
// first offers them and as it restores them from the file's last printout), and the position,
// range and filter lists. S2 and the fixed logs keep their names.
TEST_F(PrintRunFileTest, ThePrintWindowsListsNameEachLogWhoseNameRepeatsByItsRun) {
    const MergeOutcome merged = mergeTwoGammaRuns();
    ASSERT_TRUE(merged.written);

    auto record = platform::installTestPrinter(platform::TestPrinterSetup{});
    const auto entries = [](const PrintList& l) {
        QStringList t;
        for (int k = 0; k < l.ListCount(); ++k)
            t << l.DisplayText(k).split("\\t").first().trimmed();
        return t;
    };
    std::vector<QStringList> seen;
    inWindow = [&] {
        const PrintWindowModel& w = printWindow();
        for (const PrintList* l :
             {&w.listlogavail, &w.listlogreqd, &w.listposition, &w.listrange, &w.listfilter})
            seen.push_back(entries(*l));
        comprint_Click();
    };
    doprintlog(merged.path);
    doprintlog(merged.path);  // the plotted logs restored from the printout's settings
    ASSERT_EQ(seen.size(), 10u);
    const QStringList plotted = {"S1 (GAMMA_01) (counts/sec)", "S1 (GAMMA_02) (counts/sec)",
                                 "S2 (counts/sec)", "Current (mA)"};
    EXPECT_EQ(seen[0].mid(0, 3), plotted.mid(0, 3));
    for (size_t k = 1; k < seen.size(); ++k) {
        if (k == 5) continue;  // the logs available, again
        EXPECT_EQ(seen[k], plotted) << k;
    }
    EXPECT_EQ(seen[5], seen[0]);
    for (const QString& entry : seen[0].mid(3))
        EXPECT_FALSE(entry.contains("GAMMA")) << entry.toStdString();
}

// Print on one page: the window's search for the scale counts the headings' room and the small
// header's lines of names as the printout takes them, so the printout is one page whatever its
// logs and their names, in centimetres and in inches.
TEST_F(PrintRunFileTest, APrintOnOnePageIsOnePageWhateverItsLogs) {
    std::vector<float> depths;
    for (int n = 0; n <= 80; ++n) depths.push_back(2.0f + float(n) * 0.25f);  // 2 to 22 m
    // Long names fill four lines of the small header and more, each 5 mm taller.
    for (int named : {1, 4, 8, -8, -14})
        for (int units : {0, 1}) {
            const bool longNames = named < 0;
            const int sensors = std::abs(named);
            const std::string layout = std::to_string(sensors) + " logs, " +
                                       (units == 0 ? "cms" : "inches") +
                                       (longNames ? ", long names" : "");
            giveTool("K120", sensors);
            for (int s = 1; longNames && s <= sensors; ++s)
                equipmentState().CurrentToolRec.SensorName(1, s) =
                    QString("NATURAL GAMMA RAY %1").arg(s);
            const QString path = recordRun("BH-7_GAMMA_01.trv", depths);
            platform::TestPrinterSetup wanted;
            wanted.dpiX = wanted.dpiY = 254;
            auto record = platform::installTestPrinter(wanted);
            bool printed = false;
            int logs = 0;
            inWindow = [&] {
                PrintWindowModel& w = printWindow();
                // The sensors; the tool current is not printed.
                w.listlogreqd.ListIndex = sensors;
                comremovelog_Click();
                logs = ps.PlotLogCount;
                w.vertunits.ListIndex = units;
                vertunits_Click();
                w.optprintpage = 1;
                optprintpage_Click(ps.PrintPageHeight);
                printed = comprint_Click();
            };
            doprintlog(path);
            ASSERT_TRUE(printed) << layout;
            EXPECT_EQ(logs, sensors) << layout;
            EXPECT_EQ(record->calls.count("StartPage"), 1) << layout;
            EXPECT_EQ(record->calls.count("EndPage"), 1) << layout;
            QFile::remove(path);
        }
}

TEST_F(PrintRunFileTest, ASonicRunLoadsNoScansTakesItsRangeAscendingAndIsNotPrinted) {
    // Logged upwards.
    const QString path = recordSonicRun("BH-7_SONIC_01.trv", {30.0f, 25.0f, 20.0f});
    loadedLogStore().ScanCount = 7;  // what an earlier file left loaded
    bool printed = true;
    inWindow = [&] {
        msgbox.expect(vbOK, "Sonic logs cannot be printed.");
        printed = comprint_Click();
    };
    doprintlog(path);
    ASSERT_EQ(windows, 1);
    EXPECT_FLOAT_EQ(ps.PrintDepthStart, 20.0f);
    EXPECT_FLOAT_EQ(ps.PrintDepthEnd, 30.0f);
    EXPECT_FLOAT_EQ(ps.PrintTimeStart, 0.0f);
    EXPECT_GT(ps.PrintTimeEnd, 0.0f);
    EXPECT_EQ(loadedLogStore().ScanCount, 7) << "no scans are loaded";
    EXPECT_FALSE(printed);
    EXPECT_EQ(storedPrinter(path), "") << "no stamp";
    EXPECT_FALSE(QFileInfo::exists(root() + "/Printouts/Tarvik - BH-7_SONIC_01.pdf"));
}

// Reading a run file for print repaints the main screen through the shell's hooks: one the shell
// has not installed is a fault naming it, never a step silently skipped.
TEST_F(PrintRunFileTest, AMainScreenHookNotInstalledIsAFaultNamingIt) {
    giveTool("K120", 2);
    const QString path = recordRun("BH-7_GAMMA_01.trv", {2.0f, 2.25f, 2.5f});
    PrintEntryHooks& h = printEntryHooks();
    const std::vector<std::pair<QString, std::function<void()>>> removals = {
        {"clearlogdisplay", [&h] { h.clearlogdisplay = nullptr; }},
        {"showinformation", [&h] { h.showinformation = nullptr; }},
        {"setmaincaption", [&h] { h.setmaincaption = nullptr; }},
        {"showPrintWindow", [&h] { h.showPrintWindow = nullptr; }},
    };
    for (const auto& [name, remove] : removals) {
        testing_support::recordPrintEntryScreenHooks(screenCalls);
        h.showPrintWindow = [] {};
        remove();
        try {
            doprintlog(path);
            ADD_FAILURE() << "no fault without " << name.toStdString();
        } catch (const platform::RuntimeFault& fault) {
            EXPECT_EQ(fault.number(), platform::errApplicationDefined);
            EXPECT_EQ(fault.description(), "printEntryHooks." + name + " not installed");
        }
    }
}

// A run file as the run-file writer leaves it, opened for print: the window shows the defaults
// and the whole file. Its print record written back as the window leaves it, with numbers a page
// cannot use put in as a damaged disk holds them, opens again as the file did then; a sound
// number beside them reads as stored.
TEST_F(PrintRunFileTest, ANumberOfItsPrintRecordAPageCannotUseReadsAsTheNewFileShowedIt) {
    giveTool("K120", 2);
    std::vector<float> depths;
    for (int n = 0; n <= 80; ++n) depths.push_back(2.0f + float(n) * 0.25f);  // 2 to 22 m
    const QString path = recordRun("BH-7_GAMMA_01.trv", depths);
    // The boxes of the grid, the range and the tracks, as the window shows them.
    auto shown = [this] {
        const PrintWindowModel& w = printWindow();
        QStringList s = {w.vertscale,       w.majorvertdivn,  w.minorvertdivn, w.widthpanel1,
                         w.majorhorizdivn,  w.minorhorizdivn, w.startindex,    w.endindex,
                         w.printstartvalue, w.printendvalue};
        for (int k = 1; k <= ps.PlotLogCount; ++k)
            s << QString("%1-%2").arg(ps.PlotLogLeft(k)).arg(ps.PlotLogRight(k));
        return s;
    };
    QStringList first;
    inWindow = [&] {
        first = shown();
        SavePrintSettings(0);
    };
    doprintlog(path);
    ASSERT_EQ(first, QStringList({"100", "2.0", "0.4", "16", "2.0", "0.4", "1", "11", "2.0", "22.0",
                                  "0-4", "4-8", "8-12"}));
    ASSERT_EQ(storedPrinter(path), "PDF file");

    const float tiny = std::bit_cast<float>(quint32(1));  // the bytes 01 00 00 00: 1.4e-45
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::function<void(PrintSettingsRecord&)> damage;
        QStringList expected;
    };
    // The sound numbers as stored: 1:200 (4 m a major division), the start at 4 m, the major
    // horizontal division 2; the damaged end at the whole file's, 24 m.
    QStringList keptScale = first;
    keptScale[0] = "200", keptScale[4] = "2";
    keptScale[6] = "1", keptScale[7] = "6", keptScale[8] = "4.0", keptScale[9] = "24.0";
    const Case cases[] = {
        {[&](PrintSettingsRecord& r) {
             r.vertscale = inf, r.majorvertdivn = tiny, r.minorvertdivn = 1e-44f;
             r.widthpanel1 = 1e9f, r.majorhorizdivn = std::nanf(""), r.minorhorizdivn = 1e-6f;
             r.RangeStart = -1e15f, r.RangeEnd = 1e15f;
             r.Logs[0].Left = -inf, r.Logs[1].Right = 1e9f;
         },
         first},
        {[&](PrintSettingsRecord& r) {
             r.vertscale = 200, r.majorvertdivn = tiny, r.RangeEnd = 1e15f;
         },
         keptScale},
    };
    for (const Case& c : cases) {
        {
            platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
            readRunHeaderRecords(f, 6);
            PrintSettingsRecord& r = runFileRecords().PrintSettingsRec;
            r.vertscale = 100, r.majorvertdivn = 2, r.minorvertdivn = 0.4f;
            r.widthpanel1 = 16, r.majorhorizdivn = 2, r.minorhorizdivn = 0.4f;
            r.RangeStart = 4, r.RangeEnd = 20;
            r.Logs[0].Left = 0, r.Logs[1].Right = 8;
            c.damage(r);
            f.write(runfile::PrintSettingsOffset, r.toBytes());
        }
        QStringList again;
        inWindow = [&] { again = shown(); };
        doprintlog(path);
        EXPECT_EQ(again, c.expected);
    }
}

namespace {

// A recorded run of 2 to 22 m, its print record written once as the window leaves it and then
// changed by `change`, as a damaged disk or another program leaves it.
class PrintRecordTest : public PrintRunFileTest {
  protected:
    QString path;
    void SetUp() override {
        PrintRunFileTest::SetUp();
        giveTool("K120", 2);
        std::vector<float> depths;
        for (int n = 0; n <= 80; ++n) depths.push_back(2.0f + float(n) * 0.25f);
        path = recordRun("BH-7_GAMMA_01.trv", depths);
        inWindow = [] { SavePrintSettings(0); };
        doprintlog(path);
        inWindow = nullptr;
    }
    void storeRecord(const std::function<void(PrintSettingsRecord&)>& change) {
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        readRunHeaderRecords(f, 6);
        change(runFileRecords().PrintSettingsRec);
        f.write(runfile::PrintSettingsOffset, runFileRecords().PrintSettingsRec.toBytes());
    }
    QString pdf() const { return root() + "/Printouts/Tarvik - BH-7_GAMMA_01.pdf"; }
};

}  // namespace

// The eight logs of the ELK tool take three lines of names in the header's title band (the
// second ran off both edges of the page): each line within the frame, every name, in order.
TEST_F(PrintRecordTest, EveryLogNameOfTheHeaderStandsWithinItsFrame) {
    const QStringList elk = {"LF IN-PHASE",   "LF QUADRATURE",      "HF IN-PHASE",
                             "HF QUADRATURE", "LF QUAD. COMPONENT", "HF QUAD. COMPONENT",
                             "RESISTIVITY",   "LOG PERMEABILITY"};
    giveTool("K327", 8);
    for (int s = 1; s <= 8; ++s) equipmentState().CurrentToolRec.SensorName(1, s) = elk[s - 1];
    std::vector<float> depths;
    for (int n = 0; n <= 80; ++n) depths.push_back(2.0f + float(n) * 0.25f);
    path = recordRun("BH-7_ELK_01.trv", depths);
    bool printed = false;
    inWindow = [&] {
        // The eight sensors; the tool current is not printed.
        PrintWindowModel& w = printWindow();
        ASSERT_EQ(w.listlogreqd.ListCount(), 9);
        w.listlogreqd.ListIndex = 8;
        comremovelog_Click();
        printed = comprint_Click();
    };
    doprintlog(path);
    ASSERT_TRUE(printed);
    EXPECT_EQ(ps.HeaderExtraHeight, 10.0f);
    const QString file = root() + "/Printouts/Tarvik - BH-7_ELK_01.pdf";
    const auto words = testing_support::pdfWords(file);
    QFile::remove(artefactFolder() + "/print_elk_names_page1.png");
    EXPECT_TRUE(testing_support::pdfPageToPng(file, 1, 80,
                                              artefactFolder() + "/print_elk_names_page1.png"));
    // The names lie between the logging-date line and the company's line below the band.
    const auto logged = testing_support::pdfWordsNamed(words, "Logged");
    const auto company = testing_support::pdfWordsNamed(words, "Company");
    ASSERT_FALSE(logged.empty());
    ASSERT_FALSE(company.empty());
    QStringList band;
    for (const testing_support::PdfWord& word : words) {
        if (word.page != 1 || word.yMin <= logged[0].yMax || word.yMax >= company[0].yMin) continue;
        band << word.text;
        // The frame runs 10 mm in from the printable area's sides, 5 mm in from the paper's.
        EXPECT_GE(word.xMin, 15.0 - 0.5) << word.text.toStdString();
        EXPECT_LE(word.xMax, 210.0 - 15.0 + 0.5) << word.text.toStdString();
    }
    // Each line ends at a name and the next begins with the next name.
    EXPECT_EQ(band.join(' ').remove(','), elk.join(' '));
}

// A stored range that ends before it starts, or within the major division it starts in, printed
// a page of headings and no log, while the window told a negative length. It reads as the whole
// file does; typed in the index boxes, Print refuses it with its reason.
TEST_F(PrintRecordTest, ARangeThatHoldsNoLogReadsAsTheWholeFileOrIsRefused) {
    struct Case {
        const char* what;
        float start, end;
        QStringList shown;
        const char* lastMark;  // the range's last depth beside the log
        size_t marks;          // and in the header's range on file (2 to 22 m)
    };
    const QStringList whole = {"1", "11", "2.0", "22.0", "Plot length will be 20.0 cms"};
    for (const Case& c : {Case{"reversed", 20, 4, whole, "22.00", 2},
                          Case{"within one division", 10.2f, 10.8f, whole, "22.00", 2},
                          Case{"from ten million down", 1e7f, 46, whole, "22.00", 2},
                          Case{"sound",
                               4,
                               12,
                               {"2", "6", "4.0", "12.0", "Plot length will be 8.0 cms"},
                               "12.00",
                               1}}) {
        storeRecord([&](PrintSettingsRecord& r) { r.RangeStart = c.start, r.RangeEnd = c.end; });
        QFile::remove(pdf());
        QStringList shown;
        bool printed = false;
        inWindow = [&] {
            const PrintWindowModel& w = printWindow();
            shown = {w.startindex, w.endindex, w.printstartvalue, w.printendvalue,
                     w.lbprintlength.Caption};
            printed = comprint_Click();
        };
        doprintlog(path);
        EXPECT_EQ(shown, c.shown) << c.what;
        ASSERT_TRUE(printed) << c.what;
        const auto words = testing_support::pdfWords(pdf());
        EXPECT_EQ(testing_support::pdfWordsNamed(words, c.lastMark).size(), c.marks) << c.what;
    }

    QFile::remove(pdf());
    bool printed = true;
    inWindow = [&] {
        PrintWindowModel& w = printWindow();
        w.startindex = "6";
        UpdateDepthTimeRange(1);
        w.endindex = "2";
        UpdateDepthTimeRange(2);
        msgbox.expect(vbOK,
                      "Please enter an end index greater than the start index: the range from "
                      "12.0 to 4.0 metres holds no log.");
        printed = comprint_Click();
    };
    doprintlog(path);
    EXPECT_FALSE(printed);
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

// A stored sensor offset no run file's channel can hold (beyond 100 m) printed its digits across
// the header's Filter and Colour columns over an empty track. It reads as the channel's offset; a
// sound one as stored.
TEST_F(PrintRecordTest, ASensorOffsetNoChannelCanHoldReadsAsTheChannelsOwn) {
    struct Case {
        float stored;
        const char* shown;
    };
    // S1 sits 10 cm from the tool's reference.
    for (const Case& c : {Case{3.4e38f, "0.10"}, Case{-3.4e38f, "0.10"}, Case{100.5f, "0.10"},
                          Case{-2.5f, "-2.50"}}) {
        storeRecord([&](PrintSettingsRecord& r) { r.Logs[0].SensorOffset = c.stored; });
        QFile::remove(pdf());
        bool printed = false;
        inWindow = [&] { printed = comprint_Click(); };
        doprintlog(path);
        ASSERT_TRUE(printed) << c.stored;
        const auto words = testing_support::pdfWords(pdf());
        // The channel table: the log's name, then its offset.
        const auto s1 = testing_support::pdfWordsNamed(words, "S1");
        ASSERT_FALSE(s1.empty());
        QString offset;
        for (const testing_support::PdfWord& word : words)
            if (word.page == 1 && offset.isEmpty() && std::abs(word.yMin - s1[0].yMin) < 0.5 &&
                word.xMin > s1[0].xMax)
                offset = word.text;
        EXPECT_EQ(offset, c.shown) << c.stored;
        for (const testing_support::PdfWord& word : words)
            EXPECT_FALSE(word.text.startsWith("34028")) << c.stored;
    }
}

// A print record that lists more logs than a record holds is told as the window opens, and the
// file keeps every byte while the window is open; the settings saved over it keep the file as it
// was beside it, named in the event log.
TEST_F(PrintRecordTest, ALogCountNoRecordHoldsIsToldAndTheFileKeptBesideWhenSaved) {
    storeRecord([](PrintSettingsRecord& r) { r.LogCount = 999; });
    const QByteArray damaged = fileBytes(path);
    msgbox.expect(vbOK,
                  "The print settings kept in BH-7_GAMMA_01.trv cannot all be used: they list 999 "
                  "logs, where a print holds 0 to 20. When they are next saved, the file is first "
                  "kept beside it under another name.");
    inWindow = [&] {
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(fileBytes(path), damaged);
        SavePrintSettings(0);
    };
    doprintlog(path);
    const QString kept = path + ".damaged-" + Format(Now(), "dd-mmm-yyyy");
    EXPECT_EQ(fileBytes(kept), damaged);
    EXPECT_NE(fileBytes(path), damaged);
    EXPECT_EQ(loggedTexts().filter(path + " is kept as " + QFileInfo(kept).fileName()).size(), 1)
        << loggedTexts().join(" | ").toStdString();
}
