/*
 * Exercises a command bar held as a model of bands and tools, first alone and then with Qt widgets
 * bound to it. The fixture builds a menu title, the popup it opens, a tool row and a tool in no
 * band, and its two handlers log what the bar raises. Tests act through click and pick, or through
 * a bound action, and read the logs; changes made to the model must show in the widgets.
 */
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include "platform/ControlBar.h"
#include "platform/ControlBarView.h"
#include "support/TarvikTest.h"

using platform::BarBand;
using platform::BarTool;
using platform::ControlBar;

namespace {

class ControlBarTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        BarBand& menus = bar.addBand(BarBand::MenuBar, "menu");
        // The last argument names the popup band added next; the two must match, since the title's
        // state governs the tools in that band.
        menus.addMenu("File", "&File", "ch-file");
        BarBand& file = bar.addBand(BarBand::PopupMenu, "ch-file");
        file.addButton("File-open", "Open");
        file.addSeparator();
        file.addButton("File-exit", "Exit");
        BarBand& row = bar.addBand(BarBand::ToolRow, "row");
        row.addButton("Go", "Go", "Go somewhere").setPicture("img_go");
        row.addCombo("Scale", "Pick a scale");
        bar.addLooseTool("Hidden", "Hidden");
        bar.ToolClick = [this](BarTool& t) { clicks << t.Name(); };
        // Logs the text as it stands when the event arrives, which lets a test tell whether the
        // selection came first.
        bar.ComboChange = [this](BarTool& t) { combos << t.Name() + "=" + t.Text(); };
    }
    ControlBar bar;
    QStringList clicks;
    QStringList combos;
};

TEST_F(ControlBarTest, ClicksReachOnlyToolsTheOperatorCanReach) {
    bar.click("File-open");
    bar.click("Go");
    bar.click("Hidden");
    bar.click("File");     // a menu title only opens its menu
    bar.click("Nowhere");  // no such tool
    EXPECT_EQ(clicks, QStringList({"File-open", "Go", "Hidden"}));

    clicks.clear();
    bar.Bands("row").Tools("Go").setEnabled(false);
    bar.click("Go");
    // Enabled again so that the next click is refused for being hidden alone.
    bar.Bands("row").Tools("Go").setEnabled(true);
    bar.Bands("row").Tools("Go").setVisible(false);
    bar.click("Go");
    // A disabled menu title closes its whole menu.
    bar.Bands("menu").Tools("File").setEnabled(false);
    // File-exit is itself enabled and visible; the disabled title is what stops it.
    bar.click("File-exit");
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(ControlBarTest, UnknownBandOrToolFaults) {
    EXPECT_EQ(faultNumberOf([&] { bar.Bands("nope"); }), platform::errInvalidCall);
    // File-open exists, but in the popup band: Tools looks in its own band and not across the bar.
    EXPECT_EQ(faultNumberOf([&] { bar.Bands("row").Tools("File-open"); }),
              platform::errInvalidCall);
}

TEST_F(ControlBarTest, ComboPickSelectsThenRaisesChange) {
    BarTool& scale = bar.Bands("row").Tools("Scale");
    for (const char* s : {"1:1", "1:2", "1:5"}) scale.AddItem(s);
    scale.setListIndex(0);  // from code: no event
    EXPECT_TRUE(combos.isEmpty());
    bar.pick("Scale", 2);
    EXPECT_EQ(scale.ListIndex(), 2);
    // Index 2 is the third item, and its text in the log shows that the selection was made before
    // the event was raised.
    EXPECT_EQ(combos, QStringList({"Scale=1:5"}));
    EXPECT_EQ(faultNumberOf([&] { scale.setListIndex(3); }), platform::errInvalidCall);
}

TEST_F(ControlBarTest, CustomiseAsksTheHandler) {
    bar.BeforeCustomize = [](BarTool& t, bool& cancel) { cancel = t.Name() == "Go"; };
    EXPECT_FALSE(bar.customise("Go"));
    EXPECT_TRUE(bar.customise("Scale"));
}

TEST_F(ControlBarTest, ViewFollowsTheBarAndPassesClicksBack) {
    QWidget parent;
    QStringList asked;
    auto view = platform::bindControlBar(bar, &parent, "menu", "row", [&](const QString& name) {
        asked << name;
        QPixmap p(8, 8);
        p.fill(Qt::red);
        return QIcon(p);
    });
    ASSERT_NE(view.menuBar, nullptr);
    ASSERT_NE(view.toolRow, nullptr);
    EXPECT_TRUE(asked.contains("img_go"));

    // The view gives a widget its tool's name as object name, which is how it is found here. The
    // pointer is fetched once, so the checks after it also show that the action is updated in
    // place, not replaced.
    QAction* go = view.toolRow->findChild<QAction*>("Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->toolTip(), "Go somewhere");
    bar.Bands("row").Tools("Go").setEnabled(false);
    EXPECT_FALSE(go->isEnabled());
    bar.Bands("row").Tools("Go").setEnabled(true);
    bar.Bands("row").Tools("Go").setCaption("Went");
    EXPECT_EQ(go->text(), "Went");
    go->trigger();
    EXPECT_EQ(clicks, QStringList({"Go"}));

    auto* combo = view.toolRow->findChild<QComboBox*>("Scale");
    ASSERT_NE(combo, nullptr);
    // Items added after binding must reach the combo too: two entries, with index 1 showing
    // "1:20".
    bar.Bands("row").Tools("Scale").AddItem("1:10");
    bar.Bands("row").Tools("Scale").AddItem("1:20");
    bar.Bands("row").Tools("Scale").setListIndex(1);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "1:20");

    // The menu carries the popup band's name, not the title's, while its enabled state follows the
    // title "File".
    QMenu* file = view.menuBar->findChild<QMenu*>("ch-file");
    ASSERT_NE(file, nullptr);
    bar.Bands("menu").Tools("File").setEnabled(false);
    EXPECT_FALSE(file->menuAction()->isEnabled());

    EXPECT_GT(bar.Bands("menu").Height(), 0);
    EXPECT_GT(bar.Bands("row").Height(), 0);
}

}  // namespace
