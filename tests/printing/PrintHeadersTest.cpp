// The printed headers on the test printer at 10 pixels per millimetre, 200 mm wide: where the
// title band, the site, drilling, casing and fluid blocks and the tool, file, channel, calibration
// and comment blocks stand, and what they say.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLocale>

#include "PrintedRunFile.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Canvas.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "printing/PrintHeaders.h"
#include "printing/PrintWindowModel.h"
#include "printing/ProgramLogo.h"
#include "state/PrintState.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

class PrintHeadersTest : public TarvikTest {
  protected:
    PrintState& ps = printState();
    PrintWindowModel& w = printWindow();
    RunHoleHeader& hole = runFileRecords().HoleHeaderRec;
    PrinterInfo printer;
    Canvas page{2000, 3000};
    std::shared_ptr<DrawingRecorder> drawn = std::make_shared<DrawingRecorder>();
    LOGFONT lf;

    void SetUp() override {
        TarvikTest::SetUp();
        printer.dpiX = printer.dpiY = 254;
        printer.pageWidthMm = 200;
        printer.pageHeightMm = 287;
        page.setRecorder(drawn, "page1");
        lf.lfFaceName = "Arial";
        hole.HoleID = "BH1";
        hole.Loggingday = "Monday";
        hole.Loggingdate = "14-Dec-2026";
        hole.LoggingTime = "10:17 am";
        ps.PrintVertUnits = PrintUnits::Cms;
        ps.PrintVertScale = 200;
        ps.PlotLogCount = 2;
        ps.PlotLogName(1) = "Gamma";
        ps.PlotLogName(2) = "Density";
        ps.PrintFileName = root() + "/BH1_K101_01.trv";
        QDir().mkpath(programFolder());
    }
    std::vector<DrawCall> texts() const { return drawn->calls("TextOut"); }
    const DrawCall* text(const QString& t) const {
        for (const DrawCall& c : drawn->calls())
            if (c.op == "TextOut" && c.text == t) return &c;
        return nullptr;
    }
    const DrawCall* textStarting(const QString& t) const {
        for (const DrawCall& c : drawn->calls())
            if (c.op == "TextOut" && c.text.startsWith(t)) return &c;
        return nullptr;
    }
    // The text's left edge (mm x 10) when centred in the band between the logos: the left logo
    // is the program's, R the room kept on the right.
    static int centredX(const DrawCall& c, double R) {
        const QImage logo = programLogo();
        const double L = 20.0 * logo.width() / logo.height() + 2;
        Canvas measure(0, 0);
        measure.SelectObject(c.font);
        const double w = measure.GetTextExtentPoint32(c.text).cx / 10.0;
        return int(std::lround((10 + L + (200 - 20 - L - R - w) / 2) * 10));
    }
    void small() { printlogheadersmall(page, printer, lf); }
    void full() { printlogheader(page, printer, "BH1_K101_01", lf); }
};

}  // namespace

TEST_F(PrintHeadersTest, TheSmallHeaderCentresItsLinesBetweenTheLogos) {
    const qint64 before = clock().elapsedMs();
    small();
    EXPECT_GE(clock().elapsedMs() - before, 250) << "the pause after the program's logo";
    // The frame from 10 mm, 24 mm high; the rule under the band on its lower edge.
    EXPECT_EQ(firstOf(drawn->lines()), "MoveToEx(100, 100)");
    const DrawCall* holeLine = text("Hole : BH1");
    ASSERT_NE(holeLine, nullptr);
    EXPECT_EQ(holeLine->args[1], 120);
    // Without a company logo the band ends 32 mm from the page's right edge.
    EXPECT_EQ(holeLine->args[0], centredX(*holeLine, 22));
    const DrawCall* date = text("Logged on Monday, 14-Dec-2026  10:17 am,    SCALE 1:200");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->args[0], centredX(*date, 22));
    const DrawCall* names = text("GAMMA, DENSITY");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->args[1], date->args[1] + 60);
    // The program's logo at (12, 12), 20 mm high, in 16 colours.
    const auto logos = drawn->calls("StretchDIBits");
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_EQ(logos[0].args[0], 120);
    EXPECT_EQ(logos[0].args[1], 120);
    EXPECT_EQ(logos[0].args[3], 200);
    EXPECT_EQ(lf.lfHeight, -42);  // 12 points at 254 dpi
    EXPECT_EQ(lf.lfWeight, 700);
    for (const DrawCall& c : drawn->calls("LineTo")) EXPECT_EQ(c.pen.width, 2);
}

TEST_F(PrintHeadersTest, TheScaleTextFollowsTheVerticalUnits) {
    struct Case {
        const char* units;
        float scale;
        const char* ending;
    };
    for (const Case& c : {Case{"inches", 8, ",    SCALE  8 ft / inch"},
                          Case{"seconds", 500, ",    SCALE  500 seconds / cm"},
                          Case{"cms", 2.5f, ",    SCALE 1:2.5"}, Case{"feet", 100, "10:17 am,"}}) {
        drawn->clear();
        ps.PrintVertUnits = printUnitsOf(c.units);
        ps.PrintVertScale = c.scale;
        small();
        const DrawCall* date = textStarting("Logged on ");
        ASSERT_NE(date, nullptr);
        EXPECT_TRUE(date->text.endsWith(c.ending)) << date->text.toStdString();
    }
}

TEST_F(PrintHeadersTest, CompressedPageThinLinesNoNamesAndTwoNameLines) {
    w.optprintpage = 1;
    w.optthinlines = 1;
    w.optNOTprintlogs = 1;
    small();
    EXPECT_EQ(firstOf(drawn->lines()), "MoveToEx(100, 50)");
    for (const DrawCall& c : drawn->calls("LineTo")) EXPECT_EQ(c.pen.width, 1);
    EXPECT_EQ(text("GAMMA, DENSITY"), nullptr);
    EXPECT_EQ(lf.lfHeight, -35);  // left at the date line's 10 points

    // A first name of 107 mm or more leaves the first line empty: every name is on the second.
    drawn->clear();
    w.optprintpage = 0;
    w.optNOTprintlogs = 0;
    ps.HeaderExtraHeight = 5;
    ps.PlotLogName(1) = "NATURAL GAMMA RAY COUNT RATE BELOW THE COLLAR";
    small();
    const DrawCall* date = textStarting("Logged on ");
    ASSERT_NE(date, nullptr);
    const DrawCall* first = nullptr;
    const DrawCall* second = text("NATURAL GAMMA RAY COUNT RATE BELOW THE COLLAR, DENSITY");
    const std::vector<DrawCall> texts = drawn->calls("TextOut");
    for (const DrawCall& c : texts)
        if (c.args[1] == date->args[1] + 60) first = &c;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->args[1], date->args[1] + 110);
    // The frame takes the extra line: 24 + 5 mm.
    EXPECT_TRUE(drawn->lines().contains("LineTo(1900, 390)"));
}

TEST_F(PrintHeadersTest, TheCompanyLogoSitsAtTheRightAndAWideOneIsCentredInTheBand) {
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(programFolder() + "/complogo.bmp", "BMP"));
    small();
    const auto logos = drawn->calls("StretchDIBits");
    ASSERT_EQ(logos.size(), 2u);
    // 40 mm wide, 40 / 3 mm high, its top 12 + (20 - 13.33) / 2 mm down, its right edge at W - 12.
    EXPECT_EQ(logos[1].args[0], 1480);
    EXPECT_EQ(logos[1].args[1], 153);
    EXPECT_EQ(logos[1].args[2], 400);
    EXPECT_EQ(logos[1].args[3], 133);
    const DrawCall* holeLine = text("Hole : BH1");
    ASSERT_NE(holeLine, nullptr);
    EXPECT_EQ(holeLine->args[0], centredX(*holeLine, 42));

    // A file of that name that is no picture counts as no logo: the band keeps its 22 mm.
    QFile junk(programFolder() + "/complogo.bmp");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    drawn->clear();
    small();
    EXPECT_EQ(drawn->calls("StretchDIBits").size(), 1u);
    EXPECT_EQ(text("Hole : BH1")->args[0], centredX(*text("Hole : BH1"), 22));
}

TEST_F(PrintHeadersTest, TheFullHeaderFramesTheSiteDrillingCasingAndFluidBlocks) {
    ps.PlotLogCount = 0;
    hole.Company = "  Acme  ";
    hole.CasingType = " PVC";
    hole.HoleDiameter = 96;
    hole.FluidLevel = 12.75f;
    writePrintedRunFile(ps.PrintFileName);
    // Numbers print with a point on a machine whose language writes a comma.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    full();
    QLocale::setDefault(before);
    const QStringList lines = drawn->lines();
    // The frame from 10 to 155 mm (145 + 8 N + E below its top).
    EXPECT_EQ(firstOf(lines), "MoveToEx(100, 100)");
    EXPECT_TRUE(lines.contains("LineTo(1900, 1550)"));
    EXPECT_TRUE(lines.contains("LineTo(100, 1550)"));
    // The rules under the title band, the site block and the drilling block.
    for (int y : {340, 650, 930}) {
        EXPECT_TRUE(lines.contains(QString("MoveToEx(100, %1)").arg(y))) << y;
        EXPECT_TRUE(lines.contains(QString("LineTo(1900, %1)").arg(y))) << y;
    }
    struct Expected {
        const char* text;
        int x, y;
    };
    for (const Expected& e :
         {Expected{"Company : Acme", 580, 370}, Expected{"Area : ", 695, 430},
          Expected{"Prospect : ", 820, 510}, Expected{"Contractor : ", 820, 550},
          Expected{"Operator : ", 820, 590}, Expected{"Drilling data", 120, 670},
          Expected{"Casing data", 820, 670}, Expected{"Fluid data", 1360, 670},
          Expected{"Permanent datum : 0", 120, 710}, Expected{"Hole diameter : 96", 120, 830},
          Expected{"Drillers depth : 0", 120, 870}, Expected{"Fluid level : 12.75", 1360, 750},
          Expected{"Hole inclination : 0", 1360, 870}}) {
        const DrawCall* c = text(e.text);
        ASSERT_NE(c, nullptr) << e.text;
        EXPECT_EQ(c->args[0], e.x) << e.text;
        EXPECT_EQ(c->args[1], e.y) << e.text;
    }
    // A casing type keeps its leading blank, at its stored width.
    const DrawCall* casing = textStarting("Casing type : ");
    ASSERT_NE(casing, nullptr);
    EXPECT_EQ(casing->text, "Casing type :  PVC" + QString(16, ' '));
    // With no log the comments stand 50 and 54 mm below the drilling block's rule.
    const DrawCall* comments = text("Comments");
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(comments->args[1], 1390);
    EXPECT_EQ(lf.lfHeight, -35);
    EXPECT_EQ(lf.lfWeight, 400);
}

TEST_F(PrintHeadersTest, TheFileBlockDescribesTheFileOnDisk) {
    hole.DepthUnits = "Metres";
    struct Case {
        const char* method;
        float step;
        int scans;
        int firstMm, stepMm;
        const char* size;
        const char* sampling;
        const char* range;
    };
    for (const Case& c : {Case{"DEPTH", 5, 100, 1000, 50, "BH1_K101_01   (29,788 bytes, 100 scans)",
                               "Data logged DOWN by DEPTH at interval of 5 cms",
                               "Depth range on file 1.00 to 5.95 metres"},
                          Case{"DEPTH", 5, 3, 2000, 0, "BH1_K101_01   (26,296 bytes, 3 scans)",
                               "Data logged UP by DEPTH at interval of 5 cms",
                               "Depth range on file 2.00 to 2.00 metres"},
                          Case{"TIME", 0.5f, 2, 1500, 10, "BH1_K101_01   (26,260 bytes, 2 scans)",
                               "Data logged by TIME at interval of 0.5 secs",
                               "Depth range on file 1.50 to 1.51 metres"},
                          Case{"DEPTH", 5, 0, 0, 0, "BH1_K101_01   (26,188 bytes, 0 scans)",
                               "Data logged UP by DEPTH at interval of 5 cms",
                               "Depth range on file 0.00 to 0.00 metres"}}) {
        hole.SamplingMethod = c.method;
        hole.SamplingStep = c.step;
        QByteArray scans(36 * c.scans, '\0');
        for (int n = 0; n < c.scans; ++n) {
            const qint32 depth = c.firstMm + c.stepMm * n;
            memcpy(scans.data() + 36 * n, &depth, 4);
        }
        writePrintedRunFile(ps.PrintFileName, scans);
        drawn->clear();
        full();
        const float T = 93;
        for (auto [t, y] : {std::pair{c.size, T + 6}, std::pair{c.sampling, T + 10},
                            std::pair{c.range, T + 14}}) {
            const DrawCall* found = text(t);
            ASSERT_NE(found, nullptr) << t;
            EXPECT_EQ(found->args[0], 820) << t;
            EXPECT_EQ(found->args[1], int(y * 10)) << t;
        }
    }
    // Any other sampling leaves its row blank.
    hole.SamplingMethod = "STEP";
    writePrintedRunFile(ps.PrintFileName);
    drawn->clear();
    full();
    EXPECT_EQ(textStarting("Data logged"), nullptr);
    EXPECT_NE(text("Depth range on file 0.00 to 0.00 metres"), nullptr);
}

TEST_F(PrintHeadersTest, ChannelAndCalibrationRowsOfThePrintedLogs) {
    RunCalibrationRecord& cal = runFileRecords().RunCalibrationRec;
    cal.CalSource[1] = "Field";
    cal.CalType[1] = "Linear fit";
    cal.CalReference[1] = "141226-00002";
    cal.CalDate[1] = "14-Dec-2026";
    cal.CalUser[1] = "Ann";
    cal.CalSource[2] = "Field";
    cal.CalSource[3] = QString(10, QChar(0));
    writePrintedRunFile(ps.PrintFileName);
    ps.PlotLogCount = 3;
    const char* names[] = {"Gamma", "Current", "Density"};
    const qint16 channels[] = {-2, 3, 4};
    for (int i = 1; i <= 3; ++i) {
        ps.PlotLogName(i) = names[i - 1];
        ps.PlotLogChannel(i) = channels[i - 1];
        ps.PlotLogOffset(i) = "0.25";
        ps.PlotLogFilter(i) = i == 1 ? "None" : "5";
        ps.PlotLogColour(i) = qint16(i == 3 ? 7 : i);
        ps.PlotLogStyle(i) = qint16(i == 3 ? 9 : 4);
    }
    w.comment[0] = "  First line ";
    w.comment[1] = "Second line";
    full();
    const float T2 = 113, T3 = T2 + 12 + 12, T4 = T3 + 12 + 12;
    auto at = [&](const QString& t, float x, float y) {
        for (const DrawCall& c : drawn->calls("TextOut"))
            if (c.text == t && c.args[0] == int(std::lround(x * 10)) &&
                c.args[1] == int(std::lround(y * 10)))
                return true;
        return false;
    };
    EXPECT_TRUE(at("Gamma", 12, T2 + 10));
    EXPECT_TRUE(at("0.25", 68, T2 + 10));
    EXPECT_TRUE(at("None", 105, T2 + 10));
    EXPECT_TRUE(at("  5", 105, T2 + 14));
    EXPECT_TRUE(at("Black", 125, T2 + 10));
    EXPECT_TRUE(at("Red", 125, T2 + 14));
    EXPECT_TRUE(at("", 125, T2 + 18)) << "colour 7: a blank cell";
    // The counts log shows its channel's calibration in full.
    EXPECT_TRUE(at("Field     ", 60, T3 + 10));
    EXPECT_TRUE(at("Linear fit" + QString(10, ' '), 75, T3 + 10));
    EXPECT_TRUE(at("141226-00002" + QString(8, ' '), 113, T3 + 10));
    EXPECT_TRUE(at("14-Dec-2026 ", 140, T3 + 10));
    EXPECT_TRUE(at("Ann" + QString(17, ' '), 165, T3 + 10));
    // "Current" has a source but shows none of it; a source of NULs is none.
    EXPECT_TRUE(at("- n/a -", 60, T3 + 14));
    EXPECT_TRUE(at("None", 60, T3 + 18));
    int details = 0;
    for (const DrawCall& c : drawn->calls("TextOut"))
        if (c.args[0] == 750 && c.args[1] > int(T3 * 10 + 70)) ++details;
    EXPECT_EQ(details, 1) << "details for the counts log only";
    EXPECT_TRUE(at("First line", 12, T4 + 6));
    EXPECT_TRUE(at("Second line", 12, T4 + 10));
    // Style samples: dashes for style 4, one solid stroke for style 9.
    std::vector<const DrawCall*> row3;
    for (const DrawCall& c : drawn->calls())
        if ((c.op == "MoveToEx" || c.op == "LineTo") && c.args[1] == int((T2 + 18 + 2) * 10))
            row3.push_back(&c);
    ASSERT_EQ(row3.size(), 7u);  // MoveToEx, then a LineTo to each of the six points
    EXPECT_EQ(row3[0]->op, "MoveToEx");
    EXPECT_EQ(row3[0]->args[0], 1450);
    EXPECT_EQ(row3[6]->args[0], 1690);
    int dashes = 0;
    for (const DrawCall& c : drawn->calls("MoveToEx"))
        if (c.args[1] == int((T2 + 10 + 2) * 10)) ++dashes;
    EXPECT_GT(dashes, 1);
    // The frame closes 8 mm below the last comment line: 155 + 8 x 3.
    EXPECT_TRUE(drawn->lines().contains("LineTo(1900, 1790)"));
}
