/*
 * Pins down the main toolbar: which tools four of its bands hold and in what order, what enabling
 * and disabling the menus does to them, and how toolbar keys map to tool names and back. Each test
 * works on a bar newly filled by buildMainToolbar, so none sees another's switches. The two menu
 * tests first turn on the tools that start hidden or off, call applyMenuState, then walk one
 * shared table. Tools the call must leave alone are checked beside the table, so a change that
 * reaches too far fails as well as one that reaches too little.
 */
#include "app/MainToolbar.h"
#include "app/ToolbarKeys.h"
#include "platform/ControlBar.h"
#include "support/TarvikTest.h"

using platform::BarTool;
using platform::ControlBar;

namespace {

// One tool, found by its band and then its name, with the two flags it must have after
// MenuState::Enabled. The disabling test reads only the names, since it wants the same flags for
// every row.
struct Expected {
    const char* tool;
    const char* band;
    bool enabled;
    bool visible;
};

// Every tool setmenustate switches, as it must stand after enabling and after disabling, starting
// from a bar where every tool is enabled and visible.
const Expected kAfterEnable[] = {
    {"File", "trvmenu", true, true},
    {"Setup", "trvmenu", true, true},
    {"Help", "trvmenu", true, true},
    {"MB-Paint", "mainbuttons", false, true},
    {"MB-Details", "mainbuttons", false, true},
    {"MB-Acquire", "mainbuttons", true, true},
    {"MB-CalibTest", "mainbuttons", true, true},
    {"MB-Open", "mainbuttons", true, true},
    {"MB-Eventlog", "mainbuttons", true, true},
    {"MB-Notes", "mainbuttons", true, true},
    {"MB-Setup", "mainbuttons", true, true},
    {"Log-scale", "mainbuttons", true, true},
    {"MB-Review", "mainbuttons", true, true},
    {"MB-Exit", "mainbuttons", true, true},
    {"MB-Bullseye", "mainbuttons", true, false},
    {"MB-Fluid", "mainbuttons", true, false},
};

class MainToolbarTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        buildMainToolbar(bar);
    }
    // The view tools as a run of a tool with those views shows them (they start hidden), and
    // Print as a drawn file switches it on (it starts off).
    void showViewTools() {
        // MB-Fluid and MB-Bullseye must end hidden after enabling. They start hidden, so without
        // this loop that check would pass even if applyMenuState hid nothing.
        for (const char* view : {"MB-Fluid", "MB-Sonic", "MB-Bullseye"})
            bar.Bands("mainbuttons").Tools(view).setVisible(true);
        // Print is put on so that a stray switch-off by applyMenuState would show.
        bar.Bands("mainbuttons").Tools("MB-Print").setEnabled(true);
    }
    ControlBar bar;
};

TEST_F(MainToolbarTest, EnableLeavesEveryToolAsTheTableSays) {
    showViewTools();
    applyMenuState(bar, MenuState::Enabled);
    for (const Expected& e : kAfterEnable) {
        // MB-Paint and MB-Details are the rows that must be off even after enabling.
        BarTool& t = bar.Bands(e.band).Tools(e.tool);
        EXPECT_EQ(t.Enabled(), e.enabled) << e.tool;
        EXPECT_EQ(t.Visible(), e.visible) << e.tool;
    }
    // Tools outside the table keep what they had.
    EXPECT_TRUE(bar.Bands("mainbuttons").Tools("MB-Print").Enabled());
    // MB-Sonic stays in view although the same call hides the other two view tools.
    EXPECT_TRUE(bar.Bands("mainbuttons").Tools("MB-Sonic").Visible());
}

TEST_F(MainToolbarTest, DisableSwitchesEveryTableToolOffAndHidesNothing) {
    showViewTools();
    applyMenuState(bar, MenuState::Disabled);
    for (const Expected& e : kAfterEnable) {
        BarTool& t = bar.Bands(e.band).Tools(e.tool);
        EXPECT_FALSE(t.Enabled()) << e.tool;
        // MB-Fluid and MB-Bullseye are rows of the table too, so hiding them belongs to enabling
        // alone.
        EXPECT_TRUE(t.Visible()) << e.tool;
    }
    EXPECT_TRUE(bar.Bands("mainbuttons").Tools("MB-Print").Enabled());
    EXPECT_TRUE(bar.Bands("mainbuttons").Tools("MB-Sonic").Enabled());
    // MB-Close is looked up over the whole bar because the mainbuttons row does not hold it.
    EXPECT_TRUE(bar.findTool("MB-Close")->Enabled());
}

TEST_F(MainToolbarTest, TheViewToolsStartHidden) {
    for (const char* view : {"MB-Fluid", "MB-Sonic", "MB-Bullseye"})
        EXPECT_FALSE(bar.Bands("mainbuttons").Tools(view).Visible()) << view;
}

TEST_F(MainToolbarTest, BandsHoldTheDesignedTools) {
    // The names are gathered in band order and compared as whole lists, so a tool added, dropped
    // or moved fails the test.
    QStringList file, setup, help, row;
    for (const auto& t : bar.Bands("ch-file").tools()) file << t->Name();
    for (const auto& t : bar.Bands("ch-setup").tools()) setup << t->Name();
    for (const auto& t : bar.Bands("ch-help").tools()) help << t->Name();
    for (const auto& t : bar.Bands("mainbuttons").tools()) row << t->Name();
    EXPECT_EQ(file, QStringList({"File-open", "File-batch", "File-minimise", "", "File-exit"}));
    EXPECT_EQ(setup, QStringList({"Setup-project", "Setup-hole", "Setup-winch", "Setup-lithology",
                                  "Setup-logdisplay", "Setup-systemtest", "Setup-firmware", "",
                                  "Setup-Veksearch"}));
    EXPECT_EQ(help, QStringList({"Help-contents", "Help-ReleaseNotes", "", "Help-backup",
                                 "Help-diagnostics", "Help-demo", "Help-about"}));
    EXPECT_EQ(row, QStringList({"MB-Open",
                                "MB-Setup",
                                "MB-Print",
                                "MB-Review",
                                "MB-Acquire",
                                "MB-CalibTest",
                                "",
                                "Log-scale",
                                "",
                                "MB-Paint",
                                "MB-Details",
                                "",
                                "MB-Eventlog",
                                "",
                                "MB-Notes",
                                "",
                                "MB-Fluid",
                                "MB-Sonic",
                                "MB-Bullseye",
                                "",
                                "MB-Exit"}));
    EXPECT_EQ(bar.Bands("ch-setup").Tools("Setup-Veksearch").ToolTipText(),
              "Toggle search ON and OFF for Vek");
    EXPECT_EQ(bar.findTool("MB-Close")->ToolTipText(), "Clear screen");
}

// Every key the program tells apart turns into its text and back, and names a tool the bar holds
// (the bar's own customise command aside); keys of tools the program does not tell apart, and
// texts in another case, name none.
TEST_F(MainToolbarTest, EveryToolbarKeyNamesItsToolAndComesBack) {
    // The loop casts plain numbers to keys, so it relies on the enum running without gaps from 0
    // to SysCustomize as its last value. A key added after SysCustomize would not be tested.
    for (int i = 0; i <= int(ToolbarKey::SysCustomize); ++i) {
        const ToolbarKey key = ToolbarKey(i);
        const QString text = toolbarKeyText(key);
        // toolbarKeyOf gives an optional, and an empty one never equals a key, so this also fails
        // when the text is not recognised.
        EXPECT_EQ(toolbarKeyOf(text), key) << text.toStdString();
        if (key != ToolbarKey::SysCustomize) {
            EXPECT_NE(bar.findTool(text), nullptr) << text.toStdString();
        }
    }
    // Matching is exact: "mb-open" fails on case and "MB-Open " on its trailing space.
    for (const char* other : {"File-save", "MB-Mode", "trvlogo", "mb-open", "MB-Open ", ""})
        EXPECT_EQ(toolbarKeyOf(other), std::nullopt) << other;
}

}  // namespace
