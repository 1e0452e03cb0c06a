// The review drawings installed as the main screen's review redraws: a reviewed file drawn on
// the log picture, its move buttons placed, the review tools switched on, and "MB-Print" only
// where printing is part of the program.

#include <QScrollBar>

#include "ShellTestSupport.h"
#include "core/AppState.h"
#include "app/IntroReviewScreen.h"
#include "app/IntroScreenHooks.h"
#include "app/LogPicture.h"
#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "platform/PictureBox.h"

namespace {

class ReviewOnMainScreenTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        appState().ProgramMode = "REVIEW";
        LoadedLogStore& st = loadedLogStore();
        st.ScanCount = 3;
        float* depth = st.loadLogData(1, 1);
        float* gamma = st.loadLogData(1, 2);
        for (int i = 0; i < 3; ++i) {
            depth[i] = 10.0f + float(i);
            gamma[i] = 50.0f;
        }
        st.currentIsAsRead(1);
        st.currentIsAsRead(2);
        st.displayFollowsLogData();
        st.FileLoaded = true;
        st.FileOrigin = "Tarvik";
        st.FileUnits = "M";
        st.FileDepthMin = 10;
        st.FileDepthMax = 12;
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 1;
        t.DepthTrackWidth = 60;
        t.Track[1].DispName = "Gamma";
        t.Track[1].DispTitle = "Gamma";
        t.Track[1].DispChannel = 1;
        t.Track[1].DispColour = 3;
        t.Track[1].DispRightPixel = 200;
        t.Track[1].DispRightValue = 100;
    }
    platform::BarTool& tool(const char* key) {
        return screen->controlbar.Bands("mainbuttons").Tools(key);
    }
    IntroScreen* screen = nullptr;
};

}  // namespace

TEST_F(ReviewOnMainScreenTest, DrawsTheReviewedFileAndSwitchesTheToolsOn) {
    tool("MB-Paint").setEnabled(false);
    tool("MB-Print").setEnabled(false);
    screen->framesplash->show();
    redrawReviewDisplay();
    EXPECT_FALSE(screen->framesplash->isVisible());
    EXPECT_TRUE(screen->movelog[0]->isVisible());
    EXPECT_FALSE(screen->movelog[1]->isVisible());
    EXPECT_TRUE(tool("MB-Paint").Enabled());
    EXPECT_TRUE(tool("MB-Details").Enabled());
    // The header band is on the picture.
    EXPECT_EQ(screen->pictlog->hdc().GetPixel(1, 20), platform::GetSysColor(platform::COLOR_BTNFACE));
    EXPECT_EQ(screen->Log_VScroll->maximum(), 5000);

    // No print window in the program: the tool stays off and says why.
    EXPECT_FALSE(tool("MB-Print").Enabled());
    EXPECT_EQ(tool("MB-Print").ToolTipText(), kPrintNotAvailable);
    introScreenHooks().doprintlog = [](const QString&) {};
    redrawReviewDisplay();
    EXPECT_TRUE(tool("MB-Print").Enabled());

    // Against time the scroll bar counts windows of the file.
    appState().LogsAgainstTime = true;
    loadedLogStore().FileTimeEnd = 3;
    redrawReviewDisplay();
    EXPECT_EQ(screen->Log_VScroll->maximum(), 1);
}
