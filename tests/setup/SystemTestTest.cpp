/*
 * Runs the system test against a fake screen and a virtual clock, so every time and speed in its
 * report is an exact figure instead of a measurement. The small tests check the text and layout
 * helpers alone, and the two report tests pass a FakeTestScreen to runSystemTest and compare the
 * lines it hands back. The last test starts the same run from the setup window's button. Work done
 * inside a redraw is seen through the fake's onDraw callback, which fires before the clock moves
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "setup/SetupHooks.h"
#include "setup/SystemTest.h"
#include "setup/frmSetup.h"
#include "support/TarvikTest.h"

namespace {

// A log picture 1000 pixels wide whose "200.00" is 30 pixels, on which each redraw takes
// `redrawMs` of the virtual clock.
class FakeTestScreen : public SystemTestScreen {
  public:
    void clearLogDisplay() override {
        ++clears;
        calls << "clear";
    }
    void setLogScale(const QString& text) override { scale = text; }
    QString logScale() const override { return scale; }
    int pictureScaleWidth() const override { return 1000; }
    // Any other text measures 0, so the DepthTrackWidth of 60 expected below depends on this very
    // string being measured.
    int pictureTextWidth(const QString& text) const override { return text == "200.00" ? 30 : 0; }
    void drawReview() override {
        ++redraws;
        // Calling an empty std::function throws, and tests that only read the report leave this
        // one unset.
        if (onDraw) onDraw();
        // The cast is unchecked: platform::clock() must be a VirtualClock whenever a redraw runs.
        static_cast<platform::VirtualClock&>(platform::clock()).advance(redrawMs);
    }
    void yield() override { calls << "yield"; }

    QString scale = "1:500";
    int redrawMs = 0;
    int clears = 0;
    int redraws = 0;
    QStringList calls;
    std::function<void()> onDraw;
};

class SystemTestTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // With 1440 twips to the inch, 96 gives the 15 twips per pixel that the report prints.
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        platform::setScreenSaverState(std::optional<platform::ScreenSaverState>{});
    }
    void TearDown() override {
        // These facts are global to the process, so they are cleared here or later tests would see
        // a 1024 x 768 screen.
        platform::setScreenFacts(std::nullopt);
        platform::setScreenSaverState(std::nullopt);
        TarvikTest::TearDown();
    }
    QStringList run(FakeTestScreen& screen) {
        QStringList lines;
        runSystemTest(screen, [&](const QString& line) { lines << line; });
        return lines;
    }
};

TEST_F(SystemTestTest, FactLines) {
    // The cast comes before the shift because 3 << 30 does not fit an int. 3 x 2^30 bytes over
    // 1048576 is 3072.
    EXPECT_EQ(memoryLine(quint64(3) << 30), "Total memory : 3072 mbytes");
    EXPECT_EQ(memoryLine(quint64(64) << 30), "Total memory : 65536 mbytes");
    EXPECT_EQ(memoryLine(1572864), "Total memory : 2 mbytes");  // 1.5 to the even neighbour
    EXPECT_EQ(screenLine({1024, 768, 96, 24}, 15, 15),
              "Screen resolution 1024 x 768,  graphics twips/pixel 15 x 15,  24 bit colour");

    using platform::ScreenSaverState;
    EXPECT_EQ(screenSaverLines(ScreenSaverState{true, true}),
              QStringList({"Screen saver active", "Screen saver running"}));
    EXPECT_EQ(screenSaverLines(ScreenSaverState{false, false}),
              QStringList({"Screen saver NOT active", "Screen saver NOT running"}));
    EXPECT_EQ(screenSaverLines(ScreenSaverState{true, std::nullopt}),
              QStringList({"Screen saver active",
                           "Whether the screen saver is running cannot be told on this display"}));
    EXPECT_EQ(screenSaverLines(std::nullopt),
              QStringList({"Screen saver state cannot be told on this display"}));
}

TEST_F(SystemTestTest, TrackWidthsAndEstimates) {
    // The depth track comes off first: 1000 - 60 = 940. One channel gets half of that, 470; six
    // get 940 / 6 = 156.67, cut to 156 and not rounded up.
    EXPECT_EQ(systemTestTrackWidth(1000, 60, 1), 470);
    EXPECT_EQ(systemTestTrackWidth(1000, 60, 6), 156);
    EXPECT_EQ(systemTestTrackWidth(1000.5, 60, 6), 156);  // 940.5 to the even 940
    struct Case {
        float ms;
        int pass;
        const char* speed;
    } cases[] = {{0, 1, "56.6"}, {0, 2, "53.6"}, {50, 1, "29.1"}, {50, 2, "28.3"}};
    // The expected speeds agree with one 5 cm sample every c.ms plus 53 ms in pass 1, or plus 56
    // ms in pass 2: 3 / 0.053 = 56.6 and 3 / 0.103 = 29.1 m/min, then 3 / 0.056 = 53.6 and 3 /
    // 0.106 = 28.3.
    for (const auto& c : cases)
        EXPECT_EQ(oneDecimalText(estimatedLoggingSpeed(c.ms, c.pass)), c.speed) << c.ms << c.pass;
    // A value below one is printed without its leading zero, which is why the report reads ".0
    // msec".
    EXPECT_EQ(oneDecimalText(0), ".0");
    EXPECT_EQ(oneDecimalText(50), "50.0");
}

TEST_F(SystemTestTest, ReportOfARedrawFasterThanTheClock) {
    FakeTestScreen screen;
    const QStringList lines = run(screen);
    // Four fact lines, six fixed lines and six for each of two scales make 22. It asserts because
    // the indexing below needs them all.
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], platform::operatingSystemText());
    // The amount of memory depends on the machine running the test, so only the start of the line
    // is compared.
    EXPECT_TRUE(lines[1].startsWith("Total memory : ")) << lines[1].toStdString();
    EXPECT_EQ(lines[2],
              "Screen resolution 1024 x 768,  graphics twips/pixel 15 x 15,  24 bit colour");
    EXPECT_EQ(lines[3], "Screen saver state cannot be told on this display");
    EXPECT_EQ(lines.mid(4, 6),
              QStringList({" ", "Testing graphics .. standby ..", " ",
                           "Depth sampling interval set at 5 cms for these tests",
                           "Lowering depth sampling rate e.g. 2 cms, will further degrade "
                           "performance.",
                           " "}));
    EXPECT_EQ(
        lines.mid(10),
        QStringList(
            {"Log scale 1:20  (12 metres of log displayed)", "  Time for 1 channel(s) is .0 msec",
             "    Estimated maximum logging speed possible 56.6 m/min",
             "  Time for 6 channel(s) is .0 msec",
             "    Estimated maximum logging speed possible 53.6 m/min", " ",
             "Log scale 1:200  (120 metres of log displayed)", "  Time for 1 channel(s) is .0 msec",
             "    Estimated maximum logging speed possible 56.6 m/min",
             "  Time for 6 channel(s) is .0 msec",
             "    Estimated maximum logging speed possible 53.6 m/min", " "}));
}

TEST_F(SystemTestTest, TimesTenRedrawsOfEachLayoutAndLeavesNothingLoaded) {
    LoadedLogStore& st = loadedLogStore();
    ReviewDisplayTable& table = reviewDisplayTable();
    table.Track(3).DispCalibrated = true;  // not the test's to change
    FakeTestScreen screen;
    screen.redrawMs = 50;
    // What each redraw finds: the loaded run and the tracks laid out for it.
    QStringList layouts;
    // Track 2 starts where track 1 ends, so its left pixel equals the track width and tells the
    // one-channel layout (470) from the six-channel one (156).
    screen.onDraw = [&] {
        EXPECT_TRUE(st.FileLoaded);
        layouts << screen.scale + " " + QString::number(table.DisplayLogCount) + " " +
                       QString::number(table.Track(2).DispLeftPixel);
    };
    const QStringList lines = run(screen);

    // Two scales times two channel counts times ten redraws. The four counts below add up to 40,
    // so no redraw found another layout.
    EXPECT_EQ(screen.redraws, 40);
    EXPECT_EQ(layouts.count("1:20 1 470"), 10);
    EXPECT_EQ(layouts.count("1:20 6 156"), 10);
    EXPECT_EQ(layouts.count("1:200 1 470"), 10);
    EXPECT_EQ(layouts.count("1:200 6 156"), 10);
    EXPECT_EQ(lines.filter("Time for").join('|'),
              "  Time for 1 channel(s) is 50.0 msec|  Time for 6 channel(s) is 50.0 msec|"
              "  Time for 1 channel(s) is 50.0 msec|  Time for 6 channel(s) is 50.0 msec");
    EXPECT_EQ(lines.filter("Estimated").join('|'),
              "    Estimated maximum logging speed possible 29.1 m/min|"
              "    Estimated maximum logging speed possible 28.3 m/min|"
              "    Estimated maximum logging speed possible 29.1 m/min|"
              "    Estimated maximum logging speed possible 28.3 m/min");

    // The synthetic run stays in the store, unloaded; the picture was emptied last.
    EXPECT_FALSE(st.FileLoaded);
    EXPECT_EQ(screen.scale, "1:200");
    EXPECT_EQ(screen.clears, 3);
    EXPECT_EQ(lastOf(screen.calls), "clear");
    EXPECT_EQ(table.DepthTrackWidth, 60);
    EXPECT_EQ(st.ScanCount, 4000);
    EXPECT_EQ(st.ChanCount, 6);
    EXPECT_EQ(st.ChanName(6), "TEST6");
    EXPECT_EQ(st.ChanTitle(1), "TESTING1");
    EXPECT_EQ(st.FileUnits, DepthUnits::Metres);
    // Item 1 grows by 0.05 a scan, matching the 5 cm interval in the report: 4000 x 0.05 = 200 at
    // the last scan.
    EXPECT_FLOAT_EQ(st.logDataDisplay(1, 1, 1), 0.05f);
    EXPECT_FLOAT_EQ(st.logDataDisplay(1, 1, 4000), 200.0f);
    EXPECT_NEAR(st.logDataDisplay(1, 2, 1), 655.767, 0.001);
    EXPECT_FLOAT_EQ(st.logData(1, 7, 1), st.logDataDisplay(1, 7, 1));
    const ReviewTrack& t6 = table.Track(6);
    // Tracks lie side by side from pixel 0, each ending one pixel before the next begins: track 6
    // covers 780 to 935.
    EXPECT_EQ(t6.DispLeftPixel, 5 * 156);
    EXPECT_EQ(t6.DispRightPixel, 6 * 156 - 1);
    EXPECT_EQ(t6.DispColour, 11);
    EXPECT_EQ(t6.DispRightValue, 1000);
    EXPECT_TRUE(table.Track(3).DispCalibrated);
}

TEST_F(SystemTestTest, TheWindowStaysOpenWhileTheTestRuns) {
    FakeTestScreen screen;
    // The hook returns a reference to the local fake, so it has to be set before the first click
    // and used only while the fake lives.
    setupHooks().systemTestScreen = [&]() -> SystemTestScreen& { return screen; };
    frmSetup& w = frmSetup::instance();
    w.comruntests.Click();  // a report to be replaced
    bool checked = false;
    screen.onDraw = [&] {
        // The callback comes with every redraw, but one look is enough. The flag also proves
        // afterwards that a redraw happened at all, without which the expectations inside would
        // pass unrun.
        if (checked) return;
        checked = true;
        EXPECT_TRUE(w.busy());
        EXPECT_FALSE(w.comcancel.Enabled());
        EXPECT_FALSE(w.cmdclose.Enabled());
        EXPECT_FALSE(w.comruntests.Enabled());
    };
    w.comruntests.Click();
    EXPECT_TRUE(checked);
    EXPECT_FALSE(w.busy());
    EXPECT_TRUE(w.comcancel.Enabled() && w.cmdclose.Enabled() && w.comruntests.Enabled());
    const QString report = setupModel().infotext.Text();
    EXPECT_TRUE(report.startsWith(" " + platform::operatingSystemText() + "\r\n"));
    // The blank after 1:20 keeps the 1:200 heading from matching. A count of 1 shows that the
    // second run replaced the first report and did not append to it.
    EXPECT_EQ(report.count("Log scale 1:20 "), 1);
    // Each line is stored with a blank in front and CR LF behind, so the closing " " line becomes
    // two blanks.
    EXPECT_TRUE(report.endsWith("  \r\n"));
}

}  // namespace
