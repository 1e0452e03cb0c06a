// The ELK and EAL windows as their entries open them: at a run's end and from the file manager.

#include <QTabWidget>

#include "ShellTestSupport.h"
#include "app/IntroScreenRun.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "review/FileDetails.h"
#include "review/FileManagerHooks.h"
#include "review/frmEAL.h"
#include "review/frmELK.h"

namespace {

class PostProcessingEntriesTest : public ShellTest {};

// An opening closed by the window's close box, after "Process" has shown its outcome, leaves
// nothing for the next opening: it shows no outcome and the first tab.
TEST_F(PostProcessingEntriesTest, EachOpeningStartsAfreshHoweverTheLastWasClosed) {
    start();
    const QString missing = root() + "/gone.trv";
    fileManagerState().ELKFileName = missing;
    const struct {
        const char* entry;
        const char* window;
        std::function<void()> open;
        std::function<platform::PictureBox&()> progress;
        std::function<void()> process;
    } entries[] = {
        {"run end EAL", "frmEAL", [&] { acquireRunWindows().frmEAL(missing); },
         []() -> platform::PictureBox& { return *frmEAL::instance().picmessage; },
         [] { frmEAL::instance().comprocess->click(); }},
        {"run end ELK", "frmELK", [&] { acquireRunWindows().frmELK(missing); },
         []() -> platform::PictureBox& { return *frmELK::instance().picmessage; },
         [] { frmELK::instance().comprocess->click(); }},
        {"file manager ELK", "frmELK", [] { fileManagerHooks().frmELK(); },
         []() -> platform::PictureBox& { return *frmELK::instance().picmessage; },
         [] { frmELK::instance().comprocess->click(); }},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        msgbox.answerAllWith(vbOK);
        modal.expect(e.window, [&](QDialog& d) {
            if (auto* tabs = d.findChild<QTabWidget*>()) tabs->setCurrentIndex(1);
            e.process();
            EXPECT_FALSE(e.progress().isHidden());
            d.close();
        });
        e.open();
        modal.expect(e.window, [&](QDialog& d) {
            EXPECT_TRUE(e.progress().isHidden());
            if (auto* tabs = d.findChild<QTabWidget*>()) {
                EXPECT_EQ(tabs->currentIndex(), 0);
            }
            d.close();
        });
        e.open();
    }
}

}  // namespace
