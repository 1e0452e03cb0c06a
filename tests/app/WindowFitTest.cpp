// Every window opened as a user opens it, on a 1024 x 768 screen: each control inside the screen
// and inside what holds it, each caption shown whole in its font.

#include <QDialog>
#include <QTabBar>

#include "../review/ReviewFixture.h"
#include "WindowFit.h"
#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "core/AppState.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "review/frmFile.h"

namespace {

class WindowFitTest : public ReviewTest {
  protected:
    void SetUp() override {
        ReviewTest::SetUp();
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        ASSERT_TRUE(platform::ensureProgramFolder());
    }
    void TearDown() override {
        platform::setScreenFacts(std::nullopt);
        ReviewTest::TearDown();
    }
    IntroScreen& start() {
        Main();
        appState().ProjectRoot = platform::projectsRoot(root());
        appState().Current_project = "Proj";
        return IntroScreen::instance();
    }
};

}  // namespace

TEST_F(WindowFitTest, TheFileManagerFitsOnEachTab) {
    makeProject();
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, {1, 2, 3});
    IntroScreen& screen = start();
    bool seen = false;
    modal.expect("frmFile", [&](QDialog& d) {
        seen = true;
        auto& f = static_cast<frmFile&>(d);
        f.show();  // the script plays the operator without showing the window
        const char* pictures[] = {"frmFile-files-1024x768", "frmFile-splice-1024x768",
                                  "frmFile-merge-1024x768"};
        for (int tab = 0; tab < 3; ++tab) {
            f.TBSelect->setCurrentIndex(tab);
            f.TBSelect_Click(tab);
            if (tab == 0) f.filelist->setListIndex(0);
            const QStringList found = windowfit::look(f, pictures[tab]);
            EXPECT_TRUE(found.isEmpty()) << "tab " << tab << windowfit::listed(found).toStdString();
        }
        d.close();
    });
    screen.controlbar.click("MB-Open");
    EXPECT_TRUE(seen);
}
