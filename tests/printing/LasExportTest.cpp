#include "LasExportFixture.h"
#include "platform/BinaryFile.h"
#include "platform/SystemInfo.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"

namespace {

QString blanks(int n) {
    return QString(n, ' ');
}

}  // namespace

// A metre file from 10 to 110 m every 5 cm: Gamma in counts, Res calibrated with 3 decimals and a
// 5-point filter. Every figure below is worked out by hand from the rules of the export.
TEST_F(LasExportTest, WritesTheFileAsWorkedOutByHand) {
    scansEvery(10.0, 110.0, 0.05);
    values(2, [](int n) { return n == 1 ? 152.37 : 150 + n % 10; });
    values(
        3, [](int n) { return 500 + n; }, [](int n) { return n % 2 ? 12.346 : 13.0; });
    tick("Gamma", "CPS", 2);
    tick("Res", "ohm-m", 3, true, 5);
    range(10.0f, 110.0f, 1, 3);
    const QStringList lines = exportLines();

    const QStringList head{
        "~Version Information Section",
        "VERS.           2.0     :   CWLS log ASCII Standard -VERSION 2.0",
        "WRAP.           NO      :   One line per depth step",
        "~Well Information Section",
        "#MNEM.UNIT      VALUE/NAME      DESCRIPTION",
        "#--------     --------------   ---------------------",
        "STRT.M            10.00         :START DEPTH",
        "STOP.M           110.00         :STOP DEPTH",
        "STEP.M             0.05         :STEP",
        "NULL.             -1.00         :NULL",
        "COMP.   ACME MINING" + blanks(21) + ":COMPANY",
        "WELL.   BH1" + blanks(29) + ":WELL",
        "FLD .   North Creek" + blanks(21) + ":FIELD",
        "LOC .   123 456" + blanks(25) + ":LOCATION",
        "PROV.   Hills" + blanks(27) + ":PROVINCE",
        "SRVC.   J. Smith" + blanks(24) + ":SERVICE COMPANY",
        "DATE.   16-Mar-2026" + blanks(21) + ":LOG DATE",
        "UWI .                                   :UNIQUE WELL ID",
        "~CURVE INFORMATION",
        "#MNEM.UNIT                               CURVE DESCRIPTION",
        "#-------------                           -----------------",
        "Depth.M" + blanks(31) + " :  1   Depth",
        "Gamma.CPS" + blanks(29) + " :  2   Gamma",
        "Res.ohm-m" + blanks(29) + " :  3   Res",
        "#",
        "# NOTE : Data channels have been filtered as below",
        "#        Gamma - None",
        "#        Res - 5 pt",
        "#",
        "~Parameter Information Section",
        "#MNEM.UNIT         VALUE            DESCRIPTION",
        "#-----------     --------------   ---------------------",
        "HOLEAZIM.DEG        270               : Hole azimuth",
        "HOLEINCL.DEG        -60               : Hole inclination",
        "~A     Depth       Gamma         Res",
    };
    ASSERT_GE(lines.size(), head.size());
    for (int i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;

    const QStringList data = dataOf(lines);
    ASSERT_EQ(data.size(), 2001);  // 10.00 to 110.00: the deepest scan is a row
    EXPECT_EQ(data[0], "       10.00      152.37      12.346");
    // The first two and the last three rows keep their own value; between, the mean of five.
    EXPECT_EQ(data[1], "       10.05      152.00      13.000");
    EXPECT_EQ(data[2], "       10.10      153.00      12.608");
    EXPECT_EQ(data[1996], "      109.80      157.00      12.608");
    EXPECT_EQ(data[1997], "      109.85      158.00      12.738");
    EXPECT_EQ(data[1998], "      109.90      159.00      12.346");
    EXPECT_EQ(data[2000], "      110.00      151.00      12.346");
}

// The whole run as the window and the batch offer it, from the first scan to the last: the
// deepest reading is the last row, at every step that reaches it.
TEST_F(LasExportTest, TheEndOfTheRangeIsARowSoTheDeepestScanIsKept) {
    scansEvery(10.0, 12.0, 0.05);
    values(2, [](int n) { return 100.0 + n; });
    tick("Gamma", "CPS", 2);
    range(10.0f, 12.0f, 2);
    const QStringList lines = exportLines();
    EXPECT_TRUE(lines.contains("STOP.M            12.00         :STOP DEPTH"));
    EXPECT_EQ(lastOf(dataOf(lines)), "       12.00      141.00");
}

// A calibrated reading that rounds to the null's text would be read back as no value: it keeps a
// decimal more, or lies one unit of it off the null, within the column's own rounding.
TEST_F(LasExportTest, AValueThatRoundsToTheNullsTextIsWrittenSoItDoesNotReadAsNull) {
    scans({10.0, 10.05, 10.1, 10.15, 10.2});
    const std::vector<double> sp{-0.996, -1.0004, -1.0, -0.9, -1.0};
    values(
        2, [](int n) { return 500 + n; }, [&](int n) { return sp[size_t(n - 1)]; });
    values(
        3, [](int n) { return n == 5 ? -1 : 500 + n; }, [](int) { return 7.0; });
    tick("SP", "mV", 2, true);
    tick("Res", "ohm-m", 3, true);
    range(10.0f, 10.2f, 1, 2);
    QStringList spText, resText;
    for (const QString& row : dataOf(exportLines())) {
        spText << columns(row)[1];
        resText << columns(row)[2];
    }
    EXPECT_EQ(spText, QStringList({"-0.996", "-1.001", "-0.999", "-0.90", "-0.999"}));
    // A reading without value stays the null.
    EXPECT_EQ(lastOf(resText), "-1.00");
}

TEST_F(LasExportTest, FeetAtEverySecondStepAreWholeStepsOfTheStepWritten) {
    hole.DepthUnits = "Feet";
    scansEvery(10.0, 20.0, 0.1);
    values(2, [](int n) { return 100.0 + (n - 1); });  // ten times the depth
    tick("Gamma", "CPS", 2);
    range(10.0f, 12.0f, 2);
    const QStringList lines = exportLines();
    EXPECT_TRUE(lines.contains("STEP.FT             0.33         :STEP"));
    EXPECT_TRUE(lines.contains("STRT.FT            10.00         :START DEPTH"));
    EXPECT_TRUE(lines.contains("Depth.FT" + blanks(30) + " :  1   Depth"));
    EXPECT_EQ(dataOf(lines), QStringList({"       10.00      100.00", "       10.33      103.30",
                                          "       10.66      106.60", "       10.99      109.90",
                                          "       11.32      113.20", "       11.65      116.50",
                                          "       11.98      119.80"}));
}

TEST_F(LasExportTest, HalfAMetreOffsetExtendsTheGridAndRowsPastTheLastScanHaveNoValue) {
    scansEvery(10.0, 12.2, 0.05);  // 45 scans
    values(2, [](int n) { return n; });
    values(3, [](int n) { return 1000 + n; });
    loadedLogStore().ChanOffset(1) = 0.5f;  // Gamma's sensor
    tick("Gamma", "CPS", 2);
    tick("Res", "CPS", 3);
    range(10.0f, 12.0f);
    const QStringList data = dataOf(exportLines());
    ASSERT_EQ(data.size(), 51);  // to 12.50: the end and half a metre
    EXPECT_EQ(columns(data[0]), QStringList({"10.00", "-1.00", "1001.00"}));
    EXPECT_EQ(columns(data[9]), QStringList({"10.45", "-1.00", "1010.00"}));
    EXPECT_EQ(columns(data[10]), QStringList({"10.50", "1.00", "1011.00"}));
    EXPECT_EQ(columns(data[44]), QStringList({"12.20", "35.00", "1045.00"}));
    EXPECT_EQ(columns(data[45]), QStringList({"12.25", "36.00", "-1.00"}));
    EXPECT_EQ(columns(data[49]), QStringList({"12.45", "40.00", "-1.00"}));
    EXPECT_EQ(columns(data[50]), QStringList({"12.50", "41.00", "-1.00"}));
}

TEST_F(LasExportTest,
       RowsBetweenTheFirstTwoScansHaveValuesAndANullScanNullsOnlyTheRowsBetweenItAndItsNeighbours) {
    scans({10.0, 10.2, 10.3, 10.4, 10.5, 10.6, 10.7});
    values(2, [](int n) { return n == 5 ? -1 : 100 + 10 * (n - 1); });
    tick("Gamma", "CPS", 2);
    range(10.0f, 10.75f);
    const QStringList data = dataOf(exportLines());
    QStringList gamma;
    for (const QString& row : data) gamma << columns(row)[1];
    // 10.00 to 10.75 every 5 cm (past the last scan, no value): between the first two scans
    // interpolated; the rows between the null scan at 10.5 and its neighbours are null, while 10.40
    // and 10.60 are the neighbours' own recorded values.
    EXPECT_EQ(gamma, QStringList({"100.00", "102.50", "105.00", "107.50", "110.00", "115.00",
                                  "120.00", "125.00", "130.00", "-1.00", "-1.00", "-1.00", "150.00",
                                  "155.00", "160.00", "-1.00"}));
}

TEST_F(LasExportTest, TwoEntriesOfOneLogAndLongNamesGetTheirOwnMnemonics) {
    scansEvery(10.0, 11.0, 0.05);
    values(
        2, [](int) { return 152.37; }, [](int) { return 12.3456; });
    values(3, [](int) { return 1; });
    values(4, [](int) { return 2; });
    tick("Gamma", "API", 2, true);
    tick("Gamma", "CPS", 2);
    tick("Magnetic Marker", "", 3);
    tick("Conductivity2", "mS/m", 4);
    tick("Gamma", "CPS", 4);
    range(10.0f, 10.1f, 1, 4);
    const QStringList lines = exportLines();
    EXPECT_TRUE(lines.contains("Gamma.API" + blanks(29) + " :  2   Gamma"));
    EXPECT_TRUE(lines.contains("Gamma_CPS.CPS" + blanks(25) + " :  3   Gamma"));
    EXPECT_TRUE(lines.contains("Magnetic_Marker." + blanks(22) + " :  4   Magnetic Marker"));
    EXPECT_TRUE(lines.contains("Conductivity2.mS/m" + blanks(20) + " :  5   Conductivity2"));
    EXPECT_TRUE(lines.contains("Gamma_2.CPS" + blanks(27) + " :  6   Gamma"));
    // Names of twelve characters stand apart from their neighbours; the next shorter one is
    // right-aligned over its column again (the data lines are as before).
    EXPECT_TRUE(
        lines.contains("~A     Depth       Gamma   Gamma_CPS Magnetic_Mar Conductivity   Gamma_2"));
    EXPECT_EQ(firstOf(dataOf(lines)),
              "       10.00     12.3456      152.37        1.00        2.00        2.00");
}

TEST_F(LasExportTest, AValueOfTwelveCharactersStandsApartFromTheOneBefore) {
    hole.SamplingStep = 0.01f;  // 0.1 mm: the step has four decimals
    scans({10.0, 11.0});
    values(2, [](int n) { return n == 1 ? 123456.0 : 123456.125; });
    tick("Gamma", "API", 2, true);
    range(10.98f, 10.99f, 1, 5);
    const QStringList lines = exportLines();
    EXPECT_TRUE(lines.contains("STEP.M           0.0001         :STEP"));
    EXPECT_EQ(dataOf(lines)[76], "     10.9876 123456.12345");
}

// A start typed to the most decimals a depth is written with is where the file starts, its depths
// written to them.
TEST_F(LasExportTest, AStartOfFourDecimalsIsWhereTheFileStarts) {
    scansEvery(10.0, 12.0, 0.05);
    values(2, [](int n) { return 100.0 + n; });
    tick("Gamma", "CPS", 2);
    range(10.0125f, 10.2f);
    const QStringList lines = exportLines();
    EXPECT_TRUE(lines.contains("STRT.M          10.0125         :START DEPTH"));
    EXPECT_EQ(firstOf(dataOf(lines)), "     10.0125      101.25");
}

TEST_F(LasExportTest, ASecondExportWritesTheSameBytesOverTheFirst) {
    scansEvery(10.0, 12.0, 0.05);
    values(2, [](int n) { return n * 1.5; });
    tick("Gamma", "CPS", 2, false, 3);
    range(10.0f, 12.0f);
    ASSERT_TRUE(exportNow().written);
    const QByteArray first = platform::readWholeFile(lasFileOf(runFile));
    ASSERT_TRUE(exportNow().written);
    EXPECT_EQ(platform::readWholeFile(lasFileOf(runFile)), first);
    // Nothing else is left in the folder.
    EXPECT_EQ(QDir(root() + "/Proj").entryList(QDir::Files), QStringList({"BH1_GAMMA_01.LAS"}));
}

TEST_F(LasExportTest, ShowsItsProgressInTheStatusLine) {
    scansEvery(10.0, 12.0, 0.05);
    values(2, [](int n) { return n; });
    tick("Gamma", "CPS", 2);
    tick("Res", "CPS", 3);
    range(10.0f, 12.0f);
    exportLines();
    EXPECT_EQ(status.printed,
              QStringList({"1,1: Interpolate...1", "1,13:Gamma ", "1,1: Interpolate...2",
                           "1,13:Res ", "3,1: Write", "3,13: data to file"}));
}

TEST_F(LasExportTest, RefusesWhatItCannotExportAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(LasExportTest&)> set;
        QString message;
    };
    const std::vector<Case> cases{
        {"start at the end", [](LasExportTest& t) { t.range(12.0f, 12.0f); },
         "Start depth must be less than end depth"},
        {"start below the end", [](LasExportTest& t) { t.range(12.0f, 10.0f); },
         "Start depth must be less than end depth"},
        {"time sampling", [](LasExportTest& t) { t.hole.SamplingMethod = "TIME"; },
         "Not sampled by DEPTH: no export"},
        {"depth in lower case", [](LasExportTest& t) { t.hole.SamplingMethod = "depth"; },
         "Not sampled by DEPTH: no export"},
        {"step 0", [](LasExportTest& t) { t.hole.SamplingStep = 0.0f; },
         "Not sampled by DEPTH: no export"},
        // A depth unit neither word (a damaged header) names no unit to write the depths in: it
        // was exported as metres.
        {"depth unit blank", [](LasExportTest& t) { t.hole.DepthUnits = ""; },
         "Depth units not Metres or Feet: no export"},
        {"depth unit yards", [](LasExportTest& t) { t.hole.DepthUnits = "Yards"; },
         "Depth units not Metres or Feet: no export"},
        {"one scan", [](LasExportTest& t) { t.scans({10.0}); }, "Too few scans to export"},
        {"nothing ticked", [](LasExportTest&) { lasExportSettings().ExportLogSelected(1) = 0; },
         "No logs ticked for export"},
        {"too many rows", [](LasExportTest& t) { t.range(0.0f, 10001.0f); },
         "Over 200,000 depths: choose a larger step"},
        // A start finer than the places a depth is written with would start elsewhere (at
        // 46.0054, or past the end), so it is refused.
        {"a start of five decimals", [](LasExportTest& t) { t.range(46.00537f, 48.0f); },
         "Start depth must have at most 4 decimals"},
        {"a start finer than the range", [](LasExportTest& t) { t.range(10.00006f, 10.00007f); },
         "Start depth must have at most 4 decimals"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lasExportSettings() = LasExportSettings{};
        hole.SamplingMethod = "DEPTH";
        hole.SamplingStep = 5.0f;
        hole.DepthUnits = "Metres";
        scansEvery(10.0, 12.0, 0.05);
        tick("Gamma", "CPS", 2);
        range(10.0f, 12.0f);
        c.set(*this);
        const LasExportOutcome out = exportNow();
        EXPECT_FALSE(out.written);
        EXPECT_EQ(out.message, c.message);
        EXPECT_FALSE(QFile::exists(lasFileOf(runFile)));
    }
}

// A disk that fills halfway through (full, or a file past the size this user may write): the old
// LAS stays as it was, nothing else is left behind and the export says why in words; once there
// is room the same export writes the whole file.
TEST_F(LasExportTest, AWriteThatFailsMidwayLeavesTheOldFile) {
    using namespace testing_support;
    scansEvery(10.0, 60.0, 0.05);
    values(2, [](int n) { return n; });
    tick("Gamma", "CPS", 2);
    range(10.0f, 60.0f);
    const LasExportOutcome clean = exportNow();
    ASSERT_TRUE(clean.written);
    const QByteArray whole = platform::readWholeFile(lasFileOf(runFile));
    ASSERT_GT(whole.size(), 16384);
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        {
            QFile old(lasFileOf(runFile));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("the earlier export\r\n");
        }
        LasExportOutcome out;
        {
            RefusingDisk disk(r, 16384);
            EXPECT_NO_THROW(out = exportNow());
        }

        EXPECT_FALSE(out.written) << out.length;
        EXPECT_EQ(out.message, "Not written: BH1_GAMMA_01.LAS - " + refusalWords(r));
        EXPECT_EQ(platform::readWholeFile(lasFileOf(runFile)),
                  QByteArray("the earlier export\r\n"));
        EXPECT_EQ(QDir(root() + "/Proj").entryList(QDir::Files), QStringList({"BH1_GAMMA_01.LAS"}));

        const LasExportOutcome again = exportNow();
        EXPECT_TRUE(again.written);
        EXPECT_EQ(platform::readWholeFile(lasFileOf(runFile)), whole);
    }
}

// A LAS file of the run's name that the user marked read-only keeps its bytes and its mark,
// whoever runs the program, and the export says why it was not written.
TEST_F(LasExportTest, ALasFileMarkedReadOnlyIsNotWrittenOver) {
    scansEvery(10.0, 11.0, 0.05);
    values(2, [](int n) { return n; });
    tick("Gamma", "CPS", 2);
    range(10.0f, 11.0f);
    const QString las = lasFileOf(runFile);
    {
        QFile own(las);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the user's own LAS\r\n");
    }
    platform::setReadOnly(las, true);
    const auto mode = QFile::permissions(las);
    const LasExportOutcome out = exportNow();
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.message, "Not written: BH1_GAMMA_01.LAS - the file is read-only");
    EXPECT_EQ(platform::readWholeFile(las), QByteArray("the user's own LAS\r\n"));
    EXPECT_EQ(QFile::permissions(las), mode);
    platform::setReadOnly(las, false);
}

// The LAS file is a file of the run's folder: where the user may not write, the export says so,
// naming the folder; a name held by a link is neither written through nor replaced.
TEST_F(LasExportTest, AFolderTheUserMayNotWriteOrALinksNameIsNamedAndWrittenNothing) {
    scansEvery(10.0, 11.0, 0.05);
    values(2, [](int n) { return n; });
    tick("Gamma", "CPS", 2);
    range(10.0f, 11.0f);
    const QString folder = root() + "/Proj";
    {
        testing_support::UnwritableFolder closed(folder);
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        const LasExportOutcome out = exportNow();
        EXPECT_FALSE(out.written);
        EXPECT_EQ(out.message,
                  "Not written: BH1_GAMMA_01.LAS - this user may not write in the "
                  "folder " +
                      folder);
    }
    EXPECT_FALSE(QFileInfo::exists(lasFileOf(runFile)));

    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.las", lasFileOf(runFile)));
    const LasExportOutcome out = exportNow();
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.message,
              "Not written: BH1_GAMMA_01.LAS - its name is held by a link to a file "
              "that is not there");
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.las"));
    EXPECT_TRUE(QFileInfo(lasFileOf(runFile)).isSymLink());
}

TEST_F(LasExportTest, HeaderTextsCarryPrintableBytesOnly) {
    hole.Company = QString("ACME") + QChar(0) + QString("MINING") + QChar(0xE9);
    scansEvery(10.0, 11.0, 0.05);
    values(2, [](int n) { return n; });
    tick(QString("Gamma") + QChar(0xB5), "c/s", 2);
    range(10.0f, 11.0f);
    const QStringList lines = exportLines();
    EXPECT_EQ(itemOf(lines, 10), "COMP.   ACME MINING?" + blanks(20) + ":COMPANY");
    EXPECT_TRUE(lines.contains("Gamma_.c/s" + blanks(28) + " :  2   Gamma?"));
}

TEST_F(LasExportTest, OffsetsInMetresShiftAFeetFileByTheirLengthInFeet) {
    hole.DepthUnits = "Feet";
    scansEvery(10.0, 20.0, 0.1);
    values(2, [](int n) { return 100.0 + (n - 1); });  // ten times the depth in feet
    loadedLogStore().ChanOffset(1) = 0.6096f;          // two feet
    tick("Gamma", "CPS", 2);
    range(12.0f, 12.5f, 2);
    const QStringList data = dataOf(exportLines());
    // The grid reaches two feet past the end; each row reads the log two feet above it.
    EXPECT_EQ(columns(firstOf(data)), QStringList({"12.00", "100.00"}));
    EXPECT_EQ(columns(lastOf(data)), QStringList({"14.31", "123.10"}));
}

TEST_F(LasExportTest, ARunningMeanOverARowWithoutValueKeepsTheRowsOwnValue) {
    scansEvery(10.0, 10.5, 0.05);
    values(2, [](int n) { return n == 4 ? -1 : 10.0 * n; });
    tick("Gamma", "CPS", 2, false, 3);
    range(10.0f, 10.55f);
    QStringList gamma;
    for (const QString& row : dataOf(exportLines())) gamma << columns(row)[1];
    // 10.15 has no value (its scan holds the null one), 10.20 is its own scan's 50; the rows beside
    // the null keep their own values rather than a mean with the null value in it (16.33, 36.33).
    EXPECT_EQ(gamma, QStringList({"10.00", "20.00", "30.00", "-1.00", "50.00", "60.00", "70.00",
                                  "80.00", "90.00", "100.00", "110.00", "-1.00"}));
}

// The grid starts at the start asked and goes on in whole steps of the step written, each depth
// the decimal number written for it, however long the file: the rows and STRT are the start the
// window shows, to the places of the step or of the start where it is given finer. Scans lie every
// `scanStep` from `scansFrom` with values ten times their depth, so each row shows it read at its
// own depth.
TEST_F(LasExportTest, TheGridStartsWhereAskedInWholeStepsEachDepthExact) {
    struct Export {
        const char* units;
        float samplingStep;
        int stepChoice;
        float start, stop;
    };
    struct Scans {
        double from, to, step;
    };
    struct Case {
        const char* what;
        Export asked;
        Scans scans;
        QStringList header;  // STRT, STOP and STEP as written
        QStringList rows;    // the first two and the last
        int count;
    };
    const Case cases[] = {
        {"3 ft steps from 80 ft",
         {"Feet", 4.572f, 5, 80.0f, 140.0f},
         {80.0, 140.0, 0.15},
         {"80.00", "140.00", "3.00"},
         {"       80.00      800.00", "       83.00      830.00", "      140.00     1400.00"},
         21},
        {"from 20 ft in 0.33 ft steps",
         {"Feet", 5.0f, 2, 20.0f, 22.0f},
         {10.0, 30.0, 0.1},
         {"20.00", "21.98", "0.33"},
         {"       20.00      200.00", "       20.33      203.30", "       21.98      219.80"},
         7},
        {"from a scan's depth in thousandths",
         {"Feet", 5.0f, 2, 130.315f, 131.0f},
         {130.0, 132.0, 0.005},
         {"130.315", "130.975", "0.33"},
         {"     130.315     1303.15", "     130.645     1306.45", "     130.975     1309.75"},
         3},
        {"metres between whole steps",
         {"Metres", 5.0f, 1, 10.02f, 10.3f},
         {10.0, 10.5, 0.01},
         {"10.02", "10.27", "0.05"},
         {"       10.02      100.20", "       10.07      100.70", "       10.27      102.70"},
         6},
        // 100,000 rows of 0.033 ft: added up as numbers held in binary, the depths would drift off
        // their printed places long before the end.
        {"a long file",
         {"Feet", 1.0f, 1, 0.5f, 3300.47f},
         {0.0, 3400.0, 1.0},
         {"0.500", "3300.467", "0.033"},
         {"       0.500        5.00", "       0.533        5.33", "    3300.467    33004.67"},
         100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lasExportSettings() = LasExportSettings{};
        hole.DepthUnits = c.asked.units;
        hole.SamplingStep = c.asked.samplingStep;
        scansEvery(c.scans.from, c.scans.to, c.scans.step);
        values(2, [&](int n) { return 10.0 * (c.scans.from + (n - 1) * c.scans.step); });
        tick("Gamma", "CPS", 2);
        range(c.asked.start, c.asked.stop, c.asked.stepChoice);
        const QStringList lines = exportLines();
        const QString unit = c.asked.units == QString("Feet") ? "FT" : "M";
        const QStringList keys{"STRT", "STOP", "STEP"};
        const QStringList says{":START DEPTH", ":STOP DEPTH", ":STEP"};
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(lines.contains(keys[k] + "." + unit + blanks(5) +
                                       c.header[k].rightJustified(12) + blanks(9) + says[k]))
                << keys[k].toStdString();
        const QStringList data = dataOf(lines);
        ASSERT_EQ(data.size(), c.count);
        EXPECT_EQ(QStringList({data[0], data[1], lastOf(data)}), c.rows);
    }
}
