// The main screen is a view of the link's lamps, the run panel and the status text: what the
// link and the runs set there is what the operator sees, in pixels and texts of the rendered
// screen.

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "ShellTestSupport.h"
#include "app/ScreenHelpers.h"
#include "core/AppState.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "platform/Forms.h"
#include "platform/Palette.h"
#include "platform/StatusBar.h"
#include "state/LinkState.h"
#include "support/IntroScreenTestView.h"

namespace {

class MainScreenModelsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        appState().ProgramMode = ProgramMode::Acquire;
        // A Vek4 found: the side frame with its interface panel laid out for it.
        setupsideframe(2530);
        linkScreen().Interface = *interfaceFrameLayoutFor(VekBoxModel::Vek4);
        linkScreen().InterfaceLaidOut = true;
        linkScreen().changed();
        runPanel().LoggingframeVisible = true;
        runPanel().changed();
    }

    // The colour at the middle of a control in a picture of the whole screen.
    QColor shownAt(const QImage& picture, const QWidget* control) const {
        const QPoint middle = control->mapTo(screen, control->rect().center());
        return picture.pixelColor(middle);
    }
    QImage rendered() {
        DoEvents();
        return screen->grab().toImage();
    }

    IntroScreen* screen = nullptr;
};

TEST_F(MainScreenModelsTest, TheLampsShowTheLinksColours) {
    // Not coloured yet: each lamp shows grey.
    QImage picture = rendered();
    for (const QLabel* lamp : {controls(screen).Status_Comms, controls(screen).Status_Vek,
                               controls(screen).Status_Data, controls(screen).Status_Depth})
        EXPECT_EQ(shownAt(picture, lamp), lampGrey()) << lamp->objectName().toStdString();

    linkState().VekExpectedStatus = 145;
    linkState().VekLastStatus = 145;
    ShowVekStatus(mainScreenLamps());
    ShowDataActivity(mainScreenLamps(), true);  // not coloured yet: grey
    ShowDataActivity(mainScreenLamps(), true);  // grey: turns green
    ShowDepthActivity(true);                    // not coloured yet: grey
    mainScreenLamps().setColour(Lamp::Status_Comms, lampRed());
    picture = rendered();
    EXPECT_EQ(shownAt(picture, controls(screen).Status_Comms), lampRed());
    EXPECT_EQ(shownAt(picture, controls(screen).Status_Vek), lampGreen());
    EXPECT_EQ(shownAt(picture, controls(screen).Status_Data), lampGreen());
    EXPECT_EQ(shownAt(picture, controls(screen).Status_Depth), lampGrey());

    // A scan later the data lamp blinks off, and a wrong status turns the box lamp red.
    ShowDataActivity(mainScreenLamps(), true);
    linkState().VekLastStatus = -1;
    ShowVekStatus(mainScreenLamps());
    picture = rendered();
    EXPECT_EQ(shownAt(picture, controls(screen).Status_Data), lampGrey());
    EXPECT_EQ(shownAt(picture, controls(screen).Status_Vek), lampRed());
}

TEST_F(MainScreenModelsTest, TheRunPanelAndStatusTextAreWhatTheModelsSay) {
    RunPanel& panel = runPanel();
    panel.comstartlogging = {"Start", true, false};
    panel.comstoplogging = {"Stop", true, true};
    panel.comrunwinch = {"Run winch", false, true};
    panel.chkrecording = false;
    panel.chkrecordingCaption = "Record data - OFF";
    panel.lbrecording = 12;
    panel.ScansOnFile = "1234";
    panel.changed();
    linkScreen().StatusText = " Vek4 on COM1   (Version 4.02)";
    linkScreen().changed();

    const QImage picture = rendered();
    EXPECT_EQ(controls(screen).comstartlogging->text(), "Start");
    EXPECT_FALSE(controls(screen).comstartlogging->isEnabled());
    EXPECT_TRUE(controls(screen).comstoplogging->isEnabled());
    EXPECT_FALSE(controls(screen).comrunwinch->isVisible());
    EXPECT_EQ(controls(screen).chkrecording->text(), "Record data - OFF");
    EXPECT_FALSE(controls(screen).chkrecording->isChecked());
    EXPECT_EQ(shownAt(picture, controls(screen).lbrecording), platform::paletteColour(12));
    EXPECT_EQ(controls(screen).StatusBar1->panelText(1), " Vek4 on COM1   (Version 4.02)");

    // The reset after a run puts the buttons back, and the screen follows.
    ResetLoggingControls();
    rendered();
    EXPECT_TRUE(controls(screen).comstartlogging->isEnabled());
    EXPECT_TRUE(controls(screen).comrunwinch->isEnabled());
    EXPECT_FALSE(controls(screen).comstoplogging->isEnabled());
}

}  // namespace
