/*
 * Runs two of the setup window's checks as an operator would: a toolbar tool opens the window, a
 * button on it does the work, and Cancel closes it. The results are read afterwards from the text
 * in setupModel(), which outlasts the window. The tests also check what is left behind, such as
 * the log picture, the loaded log and the serial port.
 */
#include <QImage>

#include "ShellTestSupport.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "platform/PictureBox.h"
#include "platform/SerialPort.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"

namespace {

class SetupTestTabsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
    }
    QString logScale() {
        return controls(screen).controlbar.Bands("mainbuttons").Tools("Log-scale").Text();
    }
    // Opens the setup window from the toolbar tool `key`, presses `button` on it and closes it
    // with Cancel.
    void useTab(const char* key, platform::CommandButton frmSetup::*button) {
        // Set by the handler, so a toolbar click that opens no window fails the test. The handler
        // has to be registered before that click.
        bool used = false;
        modal.expect("frmSetup", [&](QDialog& d) {
            auto& w = static_cast<frmSetup&>(d);
            (w.*button).Click();
            // The work is over when Click returns, and Cancel must be usable by then to close the
            // window.
            EXPECT_TRUE(w.comcancel.Enabled());
            w.comcancel.Click();
            used = true;
        });
        controls(screen).controlbar.click(key);
        EXPECT_TRUE(used);
        EXPECT_FALSE(frmSetup::isLoaded() && frmSetup::instance().isVisible());
    }

    IntroScreen* screen = nullptr;
};

TEST_F(SetupTestTabsTest, SystemTestDrawsOnTheMainScreenAndLeavesItEmpty) {
    useTab("Setup-systemtest", &frmSetup::comruntests);
    const QString report = setupModel().infotext.Text();
    EXPECT_TRUE(report.contains(" Log scale 1:20  (12 metres of log displayed)\r\n"));
    EXPECT_TRUE(report.contains(" Log scale 1:200  (120 metres of log displayed)\r\n"));
    // One timing line for each of the two scales, 1:20 and 1:200.
    EXPECT_EQ(report.count("  Time for 6 channel(s) is "), 2);
    EXPECT_EQ(logScale(), "1:200");
    EXPECT_FALSE(loadedLogStore().FileLoaded);
    EXPECT_FALSE(appState().ReviewLogsShown);
    // The width is rounded before it is doubled: a text 42.4 wide gives 84, not 85.
    EXPECT_EQ(reviewDisplayTable().DepthTrackWidth,
              2 * int(std::lround(controls(screen).pictlog->TextWidth("200.00"))));
    // Nothing of the synthetic run stays on the picture.
    const QImage picture = controls(screen).pictlog->Image();
    // The corner pixel serves as the background; every fourth pixel in both directions is compared
    // with it.
    const QRgb background = picture.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) drawn += picture.pixel(x, y) != background;
    EXPECT_EQ(drawn, 0);
}

TEST_F(SetupTestTabsTest, FirmwareCheckFromTheToolbar) {
    testing_support::BoxPorts ports{clock()};
    veksim::BoxConfig c;
    c.tool.firmware = "T2.1";
    ports.installBox(1, c);
    // The same port number as the simulated box above, which the report names as COM1.
    appState().VekComms = 1;
    useTab("Setup-firmware", &frmSetup::comchkfirmware);
    const QString lines = setupModel().infofirm.Text();
    EXPECT_TRUE(
        lines.contains(" Vek4 located on COM1\r\n Vek firmware version : V4.07\r\n"
                       " Tool firmware version : T2.1\r\n"))
        << lines.toStdString();
    // The check has to give the port back once it is done.
    EXPECT_FALSE(platform::serialPortIsOpen(1));
}

}  // namespace
