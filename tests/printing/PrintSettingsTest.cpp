#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "printing/LogTrace.h"
#include "printing/PlotLogs.h"
#include "printing/PrintSettings.h"
#include "printing/PrintWindowModel.h"
#include "runs/RunFileWriter.h"
#include "state/PrintState.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"
#include "support/TarvikTest.h"

namespace {

class PrintSettingsTest : public TarvikTest {
  protected:
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    PrintSettingsRecord& rec = runFileRecords().PrintSettingsRec;

    // A run file whose header records are the ones in memory, followed by some scan bytes.
    QString writeFile() {
        const QString path = root() + "/BH1_K101_01.trv";
        platform::BinaryFile f(path, platform::BinaryFile::Create);
        f.write(0, runHeaderBytes() + QByteArray(1000, '\x55'));
        ps.PrintFileName = path;
        return path;
    }
    // A record that holds settings: 5 logs, two panels.
    void printedRecord() {
        rec.PrinterName = "Office laser";
        rec.PrintDate = "03-Feb-2025";
        rec.PrintTime = "02:15 pm";
        rec.Style = 1;
        rec.vertunits = "inches";
        rec.horizunits = "cms";
        rec.RangeStart = 10;
        rec.RangeEnd = 100;
        rec.widthpanel1 = 4, rec.widthpanel2 = 10, rec.majorhorizdivn = 2,
        rec.minorhorizdivn = 0.4f;
        rec.vertscale = 5, rec.vertannotation = 2, rec.majorvertdivn = 1, rec.minorvertdivn = 0.2f;
        rec.GridStyle = 2, rec.FineGrid = 0, rec.TrackWidth = 1.5f;
        rec.FullHeader = 1, rec.ShowLithology = 1, rec.StandardLines = -1, rec.PageNumbers = -1;
        rec.LogCount = 5;
        for (int k = 0; k < 5; ++k) {
            PrintLogRecord& e = rec.Logs[size_t(k)];
            e.LogName = QString("Log%1").arg(k + 1);
            e.Units = k == 1 ? "CPS" : "API";
            e.Calibrated = k == 1 ? 0 : -1;
            e.Channel = qint16(k + 2);
            e.Panel = 2;
            e.Left = float(k), e.Right = float(k + 1), e.LHS = 0, e.RHS = 100;
            e.LineStyle = 3, e.LineWidth = 2, e.Colour = 2, e.Wrap = 3;
            e.Filter = "  5";
            e.SensorOffset = 0.25f;
        }
        rec.comment[0] = "First comment";
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

}  // namespace

TEST_F(PrintSettingsTest, AFileWhosePrinterFieldIsBlanksOrNulsWasNeverPrinted) {
    for (const QString& printer : {QString(40, ' '), QString(40, QChar(0))}) {
        ClearPrintSettingsRecord();
        rec.PrinterName = printer;
        writeFile();
        w.vertunits.ListIndex = 2;
        ASSERT_TRUE(GetPreviousPlotValues());
        EXPECT_EQ(w.lbprintwhen, "NOTE : File has never been printed before.");
        EXPECT_EQ(w.lbprintused, " ");
        EXPECT_EQ(ps.PrintVertUnits, PrintUnits::Cms);
        EXPECT_EQ(ps.PrintHorizUnits, PrintUnits::Cms);
        EXPECT_EQ(w.vertscale, "100");
    }
}

TEST_F(PrintSettingsTest, APrintedFileRestoresItsSettingsLogsAndFlags) {
    LoadLineColours(-1);  // the test printer is not installed: "PDF file" prints colour
    printedRecord();
    writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    EXPECT_EQ(w.lbprintwhen, "File was last printed on 03-Feb-2025, 02:15 pm");
    EXPECT_EQ(w.lbprintused, "Printer used : Office laser");
    EXPECT_EQ(ps.PrintStyle, 1);
    EXPECT_EQ(w.lbpanel[0].Caption, "Small panel");
    EXPECT_EQ(ps.PrintVertUnits, PrintUnits::Inches);
    EXPECT_EQ(w.widthpanel1, "4");
    EXPECT_EQ(w.minorhorizdivn, "0.4");
    EXPECT_FALSE(w.opttrackauto) << "a track width of 1.5 is set by hand";
    EXPECT_TRUE(w.depthtrackwidthEnabled);
    EXPECT_EQ(w.depthtrackwidth, "1.5");
    EXPECT_EQ(w.gridlistline.ListIndex, 1);
    // Only -1 sets a flag.
    EXPECT_EQ(w.optsmallheader, 1);
    EXPECT_EQ(w.optlithology, 0);
    EXPECT_EQ(w.optpagenumbers, 1);
    ASSERT_EQ(ps.PlotLogCount, 5);
    ASSERT_EQ(w.listlogreqd.ListCount(), 5);
    EXPECT_EQ(w.listlogreqd.DisplayText(0), "Log1 (API)");
    EXPECT_EQ(w.listlogreqd.DisplayText(1), "Log2 (counts/sec)");
    EXPECT_EQ(w.listlogreqd.ItemData(1), -3);
    EXPECT_EQ(ps.PlotLogColour(1), 2);
    EXPECT_EQ(ps.PlotLogOffset(1), "0.25");
    EXPECT_EQ(w.comment[0], "First comment");
}

TEST_F(PrintSettingsTest, EveryFieldIsWrittenToTheFileAndReadBackAsItWas) {
    // A file never printed, then the window's settings, each field a value of its own (so a save
    // that wrote one field in another's place shows), saved with a print stamp and read back.
    ClearPrintSettingsRecord();
    const QString path = writeFile();
    LoadLineColours(-1);  // "PDF file" prints colour: every colour index is offered
    ASSERT_TRUE(GetPreviousPlotValues());
    clock().setNow(QDateTime(QDate(2025, 7, 9), QTime(16, 5)));
    ps.PrintStyle = 1;
    w.vertunits.ListIndex = 1;                        // inches
    w.horizunits.ListIndex = 1;                       // inches
    ps.PrintRangeStart = 10, ps.PrintRangeEnd = 100;  // whole major divisions of 5 ft
    w.widthpanel1 = "2.5", w.widthpanel2 = "4.5", w.majorhorizdivn = "1.5",
    w.minorhorizdivn = "0.3";
    w.vertscale = "5", w.vertannotation = "3", w.majorvertdivn = "1", w.minorvertdivn = "0.25";
    ps.PrintGridStyle = 2, ps.PrintFineGrid = false, ps.PrintTrackWidth = 1.25f;
    ps.PrintFullHeader = false, ps.PrintShowLithology = true;
    ps.PrintStandardLines = false, ps.PrintPageNumbers = true;
    w.comment[0] = "First comment", w.comment[1] = "Second comment";
    ps.PlotLogCount = 3;
    // Within each log the small whole-number fields differ from one another and from the
    // channel, so no two of them can change places unseen.
    const qint16 styles[] = {4, 5, 3}, widths[] = {2, 1, 1}, colours[] = {5, 3, 5},
                 wraps[] = {3, 4, 4};
    for (int k = 1; k <= 3; ++k) {
        ps.PlotLogName(k) = QString("Log%1").arg(k);
        ps.PlotLogUnits(k) = k == 2 ? "CPS" : QString("U%1").arg(k);
        ps.PlotLogChannel(k) = qint16(k + 10);
        ps.PlotLogPanel(k) = qint16(k == 1 ? 1 : 2);
        ps.PlotLogLeft(k) = 0.5f * float(k);
        ps.PlotLogRight(k) = 0.5f * float(k) + 0.25f;
        ps.PlotLogLHS(k) = -10.0f * float(k);
        ps.PlotLogRHS(k) = 100.0f * float(k);
        ps.PlotLogStyle(k) = styles[k - 1];
        ps.PlotLogWidth(k) = widths[k - 1];
        ps.PlotLogColour(k) = colours[k - 1];
        ps.PlotLogWrap(k) = wraps[k - 1];
        ps.PlotLogFilter(k) = k == 3 ? "None" : QString::number(2 * k + 1);
        ps.PlotLogOffset(k) = QString::number(0.125 * k);
    }
    ASSERT_TRUE(SavePrintSettings(0));

    // What the file holds.
    PrintSettingsRecord stored;
    stored.fromBytes(fileBytes(path).mid(runfile::PrintSettingsOffset, runfile::PrintSettingsSize));
    // The window and print state reloaded from it, after everything was put back to nothing.
    ps = PrintState();
    w = PrintWindowModel();
    rec = PrintSettingsRecord();
    LoadLineColours(-1);
    ps.PrintFileName = path;
    ASSERT_TRUE(GetPreviousPlotValues());
    const auto n = [](double v) { return QString::number(v); };
    const struct {
        QString field, expected;
        std::function<QString()> inFile, reloaded;
    } fields[] = {
        {"PrinterName", "PDF file", [&] { return stored.PrinterName.trimmed(); },
         [&] { return w.lbprintused.mid(QString("Printer used : ").size()); }},
        {"PrintDate", "09-Jul-2025", [&] { return stored.PrintDate.trimmed(); },
         [&] { return w.lbprintwhen.section(' ', 5, 5).chopped(1); }},
        {"PrintTime", "04:05 pm", [&] { return stored.PrintTime.trimmed(); },
         [&] { return w.lbprintwhen.section(", ", 1); }},
        {"RangeStart", "10", [&] { return n(stored.RangeStart); },
         [&] { return n(ps.PrintRangeStart); }},
        {"RangeEnd", "100", [&] { return n(stored.RangeEnd); },
         [&] { return n(ps.PrintRangeEnd); }},
        {"Style", "1", [&] { return n(stored.Style); }, [&] { return n(ps.PrintStyle); }},
        {"vertunits", "inches", [&] { return stored.vertunits.trimmed(); },
         [&] { return printUnitsText(ps.PrintVertUnits); }},
        {"horizunits", "inches", [&] { return stored.horizunits.trimmed(); },
         [&] { return printUnitsText(ps.PrintHorizUnits); }},
        {"widthpanel1", "2.5", [&] { return n(stored.widthpanel1); },
         [&] { return w.widthpanel1; }},
        {"widthpanel2", "4.5", [&] { return n(stored.widthpanel2); },
         [&] { return w.widthpanel2; }},
        {"majorhorizdivn", "1.5", [&] { return n(stored.majorhorizdivn); },
         [&] { return w.majorhorizdivn; }},
        {"minorhorizdivn", "0.3", [&] { return n(stored.minorhorizdivn); },
         [&] { return w.minorhorizdivn; }},
        {"vertscale", "5", [&] { return n(stored.vertscale); }, [&] { return w.vertscale; }},
        {"vertannotation", "3", [&] { return n(stored.vertannotation); },
         [&] { return w.vertannotation; }},
        {"majorvertdivn", "1", [&] { return n(stored.majorvertdivn); },
         [&] { return w.majorvertdivn; }},
        {"minorvertdivn", "0.25", [&] { return n(stored.minorvertdivn); },
         [&] { return w.minorvertdivn; }},
        {"LogCount", "3", [&] { return n(stored.LogCount); }, [&] { return n(ps.PlotLogCount); }},
        {"GridStyle", "2", [&] { return n(stored.GridStyle); },
         [&] { return n(ps.PrintGridStyle); }},
        {"FineGrid", "0", [&] { return n(stored.FineGrid); },
         [&] { return n(ps.PrintFineGrid ? -1 : 0); }},
        {"TrackWidth", "1.25", [&] { return n(stored.TrackWidth); },
         [&] { return n(ps.PrintTrackWidth); }},
        {"FullHeader", "0", [&] { return n(stored.FullHeader); },
         [&] { return n(ps.PrintFullHeader ? -1 : 0); }},
        {"ShowLithology", "-1", [&] { return n(stored.ShowLithology); },
         [&] { return n(ps.PrintShowLithology ? -1 : 0); }},
        {"StandardLines", "0", [&] { return n(stored.StandardLines); },
         [&] { return n(ps.PrintStandardLines ? -1 : 0); }},
        {"PageNumbers", "-1", [&] { return n(stored.PageNumbers); },
         [&] { return n(ps.PrintPageNumbers ? -1 : 0); }},
        {"comment 1", "First comment", [&] { return stored.comment[0].trimmed(); },
         [&] { return w.comment[0]; }},
        {"comment 2", "Second comment", [&] { return stored.comment[1].trimmed(); },
         [&] { return w.comment[1]; }},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(f.inFile(), f.expected) << "in the file: " << f.field.toStdString();
        EXPECT_EQ(f.reloaded(), f.expected) << "read back: " << f.field.toStdString();
    }
    ASSERT_EQ(ps.PlotLogCount, 3);
    for (int k = 1; k <= 3; ++k) {
        const PrintLogRecord& e = stored.Logs[size_t(k - 1)];
        const QString units = k == 2 ? "CPS" : QString("U%1").arg(k);
        const QString filter = k == 3 ? "None" : QString::number(2 * k + 1);
        const struct {
            QString field, expected, inFile, reloaded;
        } logFields[] = {
            {"LogName", QString("Log%1").arg(k), e.LogName.trimmed(), ps.PlotLogName(k).trimmed()},
            {"Units", units, e.Units.trimmed(), ps.PlotLogUnits(k).trimmed()},
            {"Calibrated", k == 2 ? "0" : "-1", n(e.Calibrated),
             n(ps.PlotLogCalibrated(k) ? -1 : 0)},
            {"Channel", n(k + 10), n(e.Channel), n(ps.PlotLogChannel(k))},
            {"Panel", n(k == 1 ? 1 : 2), n(e.Panel), n(ps.PlotLogPanel(k))},
            {"Left", n(0.5 * k), n(e.Left), n(ps.PlotLogLeft(k))},
            {"Right", n(0.5 * k + 0.25), n(e.Right), n(ps.PlotLogRight(k))},
            {"LHS", n(-10 * k), n(e.LHS), n(ps.PlotLogLHS(k))},
            {"RHS", n(100 * k), n(e.RHS), n(ps.PlotLogRHS(k))},
            {"LineStyle", n(styles[k - 1]), n(e.LineStyle), n(ps.PlotLogStyle(k))},
            {"LineWidth", n(widths[k - 1]), n(e.LineWidth), n(ps.PlotLogWidth(k))},
            {"Colour", n(colours[k - 1]), n(e.Colour), n(ps.PlotLogColour(k))},
            {"Wrap", n(wraps[k - 1]), n(e.Wrap), n(ps.PlotLogWrap(k))},
            {"Filter", filter, e.Filter.trimmed(), ps.PlotLogFilter(k).trimmed()},
            {"SensorOffset", n(0.125 * k), n(e.SensorOffset), ps.PlotLogOffset(k)},
        };
        for (const auto& f : logFields) {
            EXPECT_EQ(f.inFile, f.expected)
                << "in the file: log " << k << " " << f.field.toStdString();
            EXPECT_EQ(f.reloaded, f.expected)
                << "read back: log " << k << " " << f.field.toStdString();
        }
    }
}

TEST_F(PrintSettingsTest, StoredChoicesOutsideTheirListsReadAsTheFirst) {
    struct Case {
        qint16 grid, colour, style, wrap, count;
    };
    for (const Case& c : {Case{0, 0, 9, -1, 21}, Case{4, 6, 0, 5, 30}}) {
        LoadLineColours(-1);
        printedRecord();
        rec.GridStyle = c.grid;
        rec.LogCount = c.count;
        for (auto& e : rec.Logs) e.Colour = c.colour, e.LineStyle = c.style, e.Wrap = c.wrap;
        const QString path = writeFile();
        // A count no record holds is told; the twenty entries the record holds are read.
        msgbox.expect(vbOK, "they list " + QString::number(c.count) + " logs");
        ASSERT_TRUE(GetPreviousPlotValues());
        EXPECT_EQ(w.gridlistline.ListIndex, 0);
        EXPECT_EQ(ps.PlotLogCount, 20);
        EXPECT_EQ(ps.PlotLogColour(20), 1);
        EXPECT_EQ(ps.PlotLogStyle(1), 1);
        EXPECT_EQ(ps.PlotLogWrap(1), 1);
        ASSERT_TRUE(SavePrintSettings(-1));
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(f, 6);
        EXPECT_EQ(rec.GridStyle, 1) << "the next save stores the first grid style";
        EXPECT_EQ(rec.LogCount, 20);
    }
}

TEST(PrintUnitsTest, EachWordNamesItsUnitsAndShowsAsTheSameWord) {
    const struct {
        const char* word;
        std::optional<PrintUnits> units;
        const char* shown;
    } cases[] = {{"cms", PrintUnits::Cms, "cms"},
                 {"inches", PrintUnits::Inches, "inches"},
                 {"seconds", PrintUnits::Seconds, "seconds"},
                 {" inches  ", PrintUnits::Inches, "inches"},
                 {"CMS", std::nullopt, ""},
                 {"feet", std::nullopt, ""},
                 {"", std::nullopt, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(printUnitsOf(c.word), c.units) << c.word;
        EXPECT_EQ(printUnitsText(printUnitsOf(c.word)), c.shown) << c.word;
    }
}

TEST_F(PrintSettingsTest, AStoredUnitWordSelectsItsRowAndAnyOtherLeavesTheListAsItWas) {
    const struct {
        const char* stored;
        int row;  // the vertical list's row after reading; the list showed "seconds" before
    } cases[] = {{"cms", 0}, {"inches", 1}, {"  inches", 1}, {"feet", 2}, {"Inches", 2}};
    for (const auto& c : cases) {
        printedRecord();
        rec.vertunits = c.stored;
        const QString path = writeFile();
        w.vertunits.ListIndex = 2;
        ASSERT_TRUE(GetPreviousPlotValues());
        EXPECT_EQ(w.vertunits.ListIndex, c.row) << c.stored;
        ASSERT_TRUE(SavePrintSettings(-1));
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(f, 6);
        EXPECT_EQ(rec.vertunits.trimmed(), w.vertunits.PlainText(c.row)) << c.stored;
    }
}

TEST_F(PrintSettingsTest, OnAMonochromePrinterEveryRestoredLogIsBlack) {
    platform::TestPrinterSetup mono;
    mono.ColorMode = 1;
    platform::installTestPrinter(mono);
    LoadLineColours(-1);
    ASSERT_EQ(w.listcolour.ListCount(), 1);
    printedRecord();
    writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    EXPECT_EQ(ps.PlotLogColour(1), 1);
}

TEST_F(PrintSettingsTest, SavingWritesRecordSixInPlaceAndStampsOnlyWhenPrinting) {
    printedRecord();
    const QString path = writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    const QByteArray before = fileBytes(path);
    // Three plot logs over a record that held five.
    ps.PlotLogCount = 3;
    ps.PrintFullHeader = true;
    w.comment[1] = "  Second  ";
    ASSERT_TRUE(SavePrintSettings(-1));
    QByteArray after = fileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(15164), before.left(15164));
    EXPECT_EQ(after.mid(17164), before.mid(17164));
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 6);
    EXPECT_EQ(rec.PrinterName.trimmed(), "Office laser");
    EXPECT_EQ(rec.PrintDate.trimmed(), "03-Feb-2025");
    EXPECT_EQ(rec.LogCount, 3);
    EXPECT_EQ(rec.Logs[3].LogName.trimmed(), "Log4")
        << "entries past the count keep what the file held";
    EXPECT_EQ(rec.Logs[4].LogName.trimmed(), "Log5");
    EXPECT_EQ(rec.FullHeader, -1);
    EXPECT_EQ(rec.comment[1].trimmed(), "Second");
    EXPECT_EQ(rec.Logs[1].Calibrated, 0);
    EXPECT_EQ(rec.Logs[0].Calibrated, -1);

    ASSERT_TRUE(SavePrintSettings(0));
    readRunHeaderRecords(f, 6);
    EXPECT_EQ(rec.PrinterName.trimmed(), "PDF file");
    EXPECT_TRUE(QRegularExpression("^\\d\\d-[A-Z][a-z][a-z]-\\d{4}$")
                    .match(rec.PrintDate.trimmed())
                    .hasMatch())
        << rec.PrintDate.str().toStdString();
    EXPECT_TRUE(
        QRegularExpression("^\\d\\d:\\d\\d [ap]m$").match(rec.PrintTime.trimmed()).hasMatch())
        << rec.PrintTime.str().toStdString();
    EXPECT_EQ(w.lbprintused, "Printer used : PDF file");
    after = fileBytes(path);
    EXPECT_EQ(after.left(15164), before.left(15164));
    EXPECT_EQ(after.mid(17164), before.mid(17164));
}

TEST_F(PrintSettingsTest, AReadOnlyFileIsNotChangedAndTheOperatorIsTold) {
    printedRecord();
    const QString path = writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    // The read-only attribute stops the save whoever runs the program (the superuser too).
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    const QByteArray before = fileBytes(path);
    msgbox.expect(vbOK, "BH1_K101_01.trv (the file is read-only).");
    EXPECT_FALSE(SavePrintSettings(0));
    EXPECT_EQ(fileBytes(path), before);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // A file cut short before its print settings cannot hold them: nothing is written.
    QFile cut(path);
    ASSERT_TRUE(cut.resize(17000));
    const QByteArray shortBytes = fileBytes(path);
    msgbox.expect(vbOK, "could not be saved in BH1_K101_01.trv.");
    EXPECT_FALSE(SavePrintSettings(-1));
    EXPECT_EQ(fileBytes(path), shortBytes);

    // A file gone since it was opened is not made again.
    ASSERT_TRUE(QFile::remove(path));
    msgbox.expect(vbOK, "could not be saved in BH1_K101_01.trv.");
    EXPECT_FALSE(SavePrintSettings(-1));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(PrintSettingsTest, ATemplateIsExactlyOneRecordAndItsNameAPlainName) {
    printedRecord();
    writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    ASSERT_TRUE(QDir().mkpath(platform::programFolder()));
    const QString file = platform::programFolder() + "/Standard.tpr";
    {
        QFile longer(file);
        ASSERT_TRUE(longer.open(QIODevice::WriteOnly));
        longer.write(QByteArray(5000, 'x'));
    }
    ASSERT_TRUE(saveprinttemplate(" Standard "));
    const QByteArray bytes = fileBytes(file);
    ASSERT_EQ(bytes.size(), 2000);
    PrintSettingsRecord t;
    t.fromBytes(bytes);
    EXPECT_EQ(t.PrinterName.trimmed(), "Loaded template");
    EXPECT_EQ(t.comment[0].trimmed(), "");
    EXPECT_EQ(t.LogCount, 5);
    EXPECT_EQ(w.comment[0], "First comment") << "the window keeps its comments";
    for (const QString& bad : {QString("../x"), QString("a/b"), QString(".."), QString("  ")}) {
        msgbox.expect(vbOK, "plain name");
        EXPECT_FALSE(saveprinttemplate(bad)) << bad.toStdString();
    }
}

// A disk that refuses a template part-way (full, or a file past the size this user may write)
// ends nothing: the save says once which file and why, the template saved before stays byte for
// byte, nothing is left beside it, and the same save goes through once there is room.
TEST_F(PrintSettingsTest, ATemplateTheDiskRefusesIsToldOnceAndSavedAgain) {
    using namespace testing_support;
    printedRecord();
    writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    ASSERT_TRUE(QDir().mkpath(platform::programFolder()));
    const QString file = platform::programFolder() + "/Standard.tpr";
    ASSERT_TRUE(saveprinttemplate("Standard"));
    const QByteArray saved = platform::readWholeFile(file);
    ASSERT_EQ(saved.size(), 2000);
    platform::replaceFileAtomically(file, "an earlier template");
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        expectRefusalToldOnce(
            msgbox, r, 1000,
            "The template Standard could not be saved: " + QDir::toNativeSeparators(file) +
                " is not written: " + refusalWords(r) + ".",
            platform::programFolder(), [&] { EXPECT_FALSE(saveprinttemplate("Standard")); });
    }
    ASSERT_TRUE(saveprinttemplate("Standard"));
    PrintSettingsRecord again;
    again.fromBytes(platform::readWholeFile(file));
    EXPECT_EQ(again.PrinterName.trimmed(), "Loaded template");
    EXPECT_EQ(again.LogCount, 5);
    EXPECT_EQ(platform::readWholeFile(file).size(), saved.size());
}

// A template marked read-only keeps its bytes and its mark whoever runs the program: the
// superuser, who may write any file, was saving over it.
TEST_F(PrintSettingsTest, ATemplateMarkedReadOnlyIsNotSavedOver) {
    printedRecord();
    writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    ASSERT_TRUE(QDir().mkpath(platform::programFolder()));
    const QString file = platform::programFolder() + "/Standard.tpr";
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(PrintSettingsRecord().toBytes());
    }
    const QByteArray before = fileBytes(file);
    ASSERT_TRUE(
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto readOnly = QFile::permissions(file);
    msgbox.expect(vbOK, "The template Standard could not be saved: " +
                            QDir::toNativeSeparators(file) + " is read-only.");
    EXPECT_FALSE(saveprinttemplate("Standard"));
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(QFile::permissions(file), readOnly);
}

TEST_F(PrintSettingsTest, ANewRunFilesRecordGetsFixedValuesNotThoseOfTheLastPrintedFile) {
    printedRecord();
    for (auto& e : rec.Logs) e.LineWidth = 2;
    ClearPrintSettingsRecord();
    EXPECT_EQ(rec.GridStyle, 1);
    EXPECT_EQ(rec.FineGrid, -1);
    EXPECT_EQ(rec.TrackWidth, -1.0f);
    EXPECT_EQ(rec.FullHeader, -1);
    EXPECT_EQ(rec.ShowLithology, 0);
    EXPECT_EQ(rec.StandardLines, -1);
    EXPECT_EQ(rec.PageNumbers, 0);
    for (const auto& e : rec.Logs) EXPECT_EQ(e.LineWidth, 1);
    EXPECT_EQ(rec.PrinterName.trimmed(), "");
}

// A log naming a channel no run file has, or one its own file does not, is told as the window
// opens and left out (printed, it would end the printout or draw what the store holds of another
// file); the settings saved over it keep the file beside first.
TEST_F(PrintSettingsTest, AStoredLogWhoseChannelTheFileHasNotIsToldAndLeftOut) {
    LoadLineColours(-1);
    printedRecord();
    // The speed and two sensors: channels 1 to 3, then the current, voltage and marker, 4 to 6.
    runFileRecords().RunToolRec.Channels = 3;
    rec.Logs[1].Channel = 20;  // the store holds the depth and channels 1 to 19
    rec.Logs[3].Channel = -32768;
    rec.Logs[4].Channel = 7;
    const QString path = writeFile();
    const QByteArray before = fileBytes(path);
    msgbox.expect(vbOK,
                  "The print settings kept in BH1_K101_01.trv cannot all be used: their log 2 "
                  "(Log2) names channel 20, which no run file has. When they are next saved, the "
                  "file is first kept beside it under another name.");
    ASSERT_TRUE(GetPreviousPlotValues());
    ASSERT_EQ(ps.PlotLogCount, 2);
    ASSERT_EQ(w.listlogreqd.ListCount(), 2);
    const char* names[] = {"Log1", "Log3"};
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(ps.PlotLogName(k).trimmed(), names[k - 1]);
        EXPECT_NO_THROW(filterlogdata(k)) << "log " << k;
    }
    EXPECT_EQ(fileBytes(path), before);
    // Read again while the window is open (after the template window), it is not told again.
    ASSERT_TRUE(GetPreviousPlotValues());
    EXPECT_EQ(ps.PlotLogCount, 2);
    ASSERT_TRUE(SavePrintSettings(-1));
    const QStringList kept = QDir(root()).entryList({"BH1_K101_01.trv.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fileBytes(root() + "/" + kept[0]), before);

    // Its own file's last channel, the magnetic marker's, is read as any.
    printedRecord();
    runFileRecords().RunToolRec.Channels = 3;
    rec.Logs[4].Channel = -6;
    writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    EXPECT_EQ(ps.PlotLogCount, 5);
    EXPECT_EQ(ps.PlotLogChannel(5), -6);

    // Beyond it, named by its channel alone when it has no name.
    printedRecord();
    runFileRecords().RunToolRec.Channels = 3;
    rec.Logs[0].Channel = 7;
    rec.Logs[0].LogName = "";
    writeFile();
    msgbox.expect(vbOK, "their log 1 names channel 7, which the file does not have.");
    ASSERT_TRUE(GetPreviousPlotValues());
    EXPECT_EQ(ps.PlotLogCount, 4);
    EXPECT_EQ(ps.PlotLogName(1).trimmed(), "Log2");
}

// Print settings the disk refuses end nothing: a damaged record's copy kept beside that the disk
// cuts short, and the record itself written in place, are each told once naming the file and the
// cause, and the print goes on. A copy refused leaves the folder as it was, and the same save
// then keeps the copy and writes the record once there is room. Both ended the program.
TEST_F(PrintSettingsTest, PrintSettingsTheDiskRefusesAreToldOnceAndSavedAgain) {
    using namespace testing_support;
    LoadLineColours(-1);
    printedRecord();
    runFileRecords().RunToolRec.Channels = 3;
    rec.Logs[1].Channel = 20;
    const QString path = writeFile();
    const QByteArray before = fileBytes(path);
    msgbox.expect(vbOK, "cannot all be used");
    ASSERT_TRUE(GetPreviousPlotValues());
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        expectRefusalToldOnce(
            msgbox, r, 1000,
            "The print settings could not be saved in BH1_K101_01.trv (" + refusalWords(r) + ").",
            root(), [&] { EXPECT_FALSE(SavePrintSettings(-1)); });
    }
    ASSERT_TRUE(SavePrintSettings(-1));
    const QStringList kept = QDir(root()).entryList({"BH1_K101_01.trv.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fileBytes(root() + "/" + kept[0]), before);

    // The record, now sound, refused where it stands (a disk that will not take the bytes).
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        FailingDisk disk(0, error);
        msgbox.expect(vbOK, "The print settings could not be saved in BH1_K101_01.trv (" +
                                platform::systemErrorText(error) + ").");
        EXPECT_NO_THROW(EXPECT_FALSE(SavePrintSettings(0)));
        EXPECT_EQ(msgbox.pending(), 0);
    }
    EXPECT_TRUE(SavePrintSettings(0));
    EXPECT_EQ(QDir(root()).entryList({"BH1_K101_01.trv.damaged-*"}), kept);
}

TEST_F(PrintSettingsTest, AStoredNumberThatIsNoNumberReadsAsTheWindowShowsAFileNeverPrinted) {
    // 0xFFFFFFFF on disk: a NaN.
    float nan = 0;
    const quint32 bits = 0xFFFFFFFFu;
    memcpy(&nan, &bits, 4);
    ASSERT_TRUE(std::isnan(nan));
    LoadLineColours(-1);
    // A file in metres from 0 to 100 m; its channels 2 to 6 with their scales and offsets.
    ps.PrintDepthStart = 0;
    ps.PrintDepthEnd = 100;
    LoadedLogStore& store = loadedLogStore();
    for (int c = 2; c <= 6; ++c) {
        store.ChanCalLeft(c) = float(c), store.ChanCalRight(c) = float(10 * c);
        store.ChanUncalLeft(c) = float(-c), store.ChanUncalRight(c) = float(100 * c);
        store.ChanOffset(c) = 0.25f * float(c);
    }

    // The range alone: the whole file, in whole major divisions of 5 ft (5 ft to the inch, major
    // division 1 inch): 0 to 66 x 5 ft.
    printedRecord();
    rec.RangeStart = rec.RangeEnd = nan;
    const QString path = writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    EXPECT_EQ(ps.PrintRangeStart, 0.0f);
    EXPECT_EQ(ps.PrintRangeEnd, 330.0f);
    EXPECT_EQ(w.startindex, "0");
    EXPECT_EQ(w.endindex, "66");
    EXPECT_EQ(w.printendvalue, "330.0");

    // Every other number of the record: each reads as the window shows a file never printed in
    // the record's units ("inches" down, "cms" across) and style (two panels): the defaults'
    // boxes, the depth track's width automatic, the tracks laid out as the defaults lay them, and
    // each log's scale and offset its channel's.
    printedRecord();
    for (float* f : {&rec.widthpanel1, &rec.widthpanel2, &rec.majorhorizdivn, &rec.minorhorizdivn,
                     &rec.vertscale, &rec.majorvertdivn, &rec.minorvertdivn, &rec.TrackWidth})
        *f = nan;
    for (PrintLogRecord& e : rec.Logs) e.Left = e.Right = e.LHS = e.RHS = e.SensorOffset = nan;
    writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    EXPECT_EQ(QStringList({w.widthpanel1, w.widthpanel2, w.majorhorizdivn, w.minorhorizdivn,
                           w.vertscale, w.majorvertdivn, w.minorvertdivn}),
              QStringList({"4", "10", "2.0", "0.4", "8", "1.0", "0.2"}));
    EXPECT_EQ(std::vector<float>({ps.PrintPanelWidth1, ps.PrintPanelWidth2, ps.PrintMajorHorizDivn,
                                  ps.PrintMinorHorizDivn, ps.PrintVertScale, ps.PrintMajorVertDivn,
                                  ps.PrintMinorVertDivn, ps.PrintPositionStep, ps.PrintMajorSpan}),
              std::vector<float>({4, 10, 2, 0.4f, 8, 1, 0.2f, 0.4f, 8}));
    EXPECT_EQ(ps.PrintTrackWidth, -1.0f);
    EXPECT_TRUE(w.opttrackauto);
    ASSERT_EQ(ps.PlotLogCount, 5);
    // Log 1 across panel 1; the other four share panel 2's five divisions, one each.
    const float lefts[] = {0, 0, 2, 4, 6}, rights[] = {4, 2, 4, 6, 8};
    for (int k = 1; k <= 5; ++k) {
        const int c = k + 1;
        const bool calibrated = k != 2;  // the second log is plotted in counts
        EXPECT_EQ(ps.PlotLogLeft(k), lefts[k - 1]) << k;
        EXPECT_EQ(ps.PlotLogRight(k), rights[k - 1]) << k;
        EXPECT_EQ(ps.PlotLogLHS(k), calibrated ? float(c) : float(-c)) << k;
        EXPECT_EQ(ps.PlotLogRHS(k), calibrated ? float(10 * c) : float(100 * c)) << k;
        EXPECT_EQ(ps.PlotLogOffset(k), CStr(0.25f * float(c))) << k;
    }
    EXPECT_EQ(w.listposition.DisplayText(0), "Log1 (API) \\t    2\\t  0.0\\t  4.0");
    // Saved, the record holds those values: no NaN goes back into the file.
    ASSERT_TRUE(SavePrintSettings(-1));
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 6);
    EXPECT_EQ(rec.widthpanel1, 4.0f);
    EXPECT_EQ(rec.TrackWidth, -1.0f);
    EXPECT_EQ(rec.Logs[0].SensorOffset, 0.5f);
}

// Templates are files of the program's folder: where the user may not write, the save names that
// folder (another template name would not help), and every template there stays as it was.
TEST_F(PrintSettingsTest, ATemplateThatCannotBeSavedInItsFolderNamesIt) {
    printedRecord();
    writeFile();
    ASSERT_TRUE(GetPreviousPlotValues());
    const QString folder = platform::programFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(saveprinttemplate("Standard"));
    {
        QFile damaged(folder + "/Damaged.tpr");
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(5000, 'x'));
    }
    const QByteArray standard = fileBytes(folder + "/Standard.tpr");
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    {
        testing_support::UnwritableFolder closed(folder);
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        // A new template, one saved over, and a damaged one that would first be kept beside.
        for (const QString& name : {QString("Deep"), QString("Standard"), QString("Damaged")}) {
            SCOPED_TRACE(name.toStdString());
            msgbox.expect(vbOK, "The template " + name +
                                    " could not be saved: this user may not write in the folder " +
                                    QDir::toNativeSeparators(folder) + ".");
            EXPECT_FALSE(saveprinttemplate(name));
            EXPECT_EQ(msgbox.pending(), 0);
        }
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(fileBytes(folder + "/Standard.tpr"), standard);
    EXPECT_EQ(fileBytes(folder + "/Damaged.tpr"), QByteArray(5000, 'x'));
}
