// The setup window's Winch-Tool pages over real databases in the test's program folder: the
// serial-number boxes, adding and removing equipment, the details frame, the winch options and
// the tool parameters with their updates.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ToolFixtures.h"
#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "setup/frmSetup.h"
#include "support/TarvikTest.h"

using namespace fixtures;

namespace {
const QString kInUse = "Serial number entered already in use.  Correct entry and try again.";

class WinchToolPages : public TarvikTest {
  protected:
    // Factory: the single-mode and the dual-mode tool, two winches. User: both tools and two
    // winches; the dual-mode tool and the second winch are current.
    void SetUp() override {
        TarvikTest::SetUp();
        writeFactory({singleModeTool(""), dualModeTool("")},
                     {winch("W500", "Minilog 500 m winch", "", 1.0, 500),
                      winch("W1000", "Electric winch", "", 1.25, 1000)});
        writeUser({singleModeTool("T-1"), dualModeTool("D-1")},
                  {winch("W500", "Minilog 500 m winch", "W-1", 1.0, 500),
                   winch("W1000", "Electric winch", "W-2", 1.25, 1000)});
        eq.CurrentTool = "K273    Caliper - temperature  SN-D-1";
        eq.CurrentWinch = "W1000  Electric winch  SN-W-2";
    }
    // The lists and the current equipment as a showing of the window loads them.
    frmSetup& loaded() {
        frmSetup& w = frmSetup::instance();
        loadusertoollist(w.usertoollist, setupModel().ToolID);
        QString heading;
        loadcorvantoollist(w.toollist, setupModel().ToolID, heading);
        loaduserwinchlist(w.userwinchlist, setupModel().WinchID);
        loadcorvanwinchlist(w.winchlist, setupModel().WinchID);
        for (auto [box, current] : {std::pair{&setupModel().ToolID, eq.CurrentTool},
                                    std::pair{&setupModel().WinchID, eq.CurrentWinch}}) {
            const int i = box->indexOf(current);
            if (i >= 0) box->setListIndex(i);
        }
        return w;
    }
    void type(platform::TextBox& box, const QString& keys) {
        for (QChar c : keys) box.KeyPress(c.unicode());
    }
    // The Tool parameters page showing the tool at `position`.
    frmSetup& parameters(int position = 0) {
        frmSetup& w = loaded();
        setupModel().WTTab.setTab(3);
        w.paramtoollist.setListIndex(position);
        return w;
    }
    EquipmentState& eq = equipmentState();
};
}  // namespace

TEST_F(WinchToolPages, SerialBoxFilterEnablesAddAtFourCharacters) {
    frmSetup& w = loaded();
    w.toollist.setListIndex(0);
    EXPECT_FALSE(w.comaddtool.Enabled());
    EXPECT_EQ(w.lbtoolserial.Caption(), "");
    type(w.toolserialnumber, "T-9");
    EXPECT_FALSE(w.comaddtool.Enabled());
    // Why ADD stays off is said under the box while the number is too short.
    const QString shortNumber = "ADD needs a serial number of at least 4 characters.";
    EXPECT_EQ(w.lbtoolserial.Caption(), shortNumber);
    type(w.toolserialnumber, " ");
    EXPECT_EQ(w.toolserialnumber.Text(), "T-9");
    w.toolserialnumber.setSelStart(1);
    type(w.toolserialnumber, "x");
    EXPECT_EQ(w.toolserialnumber.Text(), "T-9x");  // at the end, wherever the caret was
    EXPECT_EQ(w.toolserialnumber.SelStart(), 4);
    // Selected (Ctrl+A, a triple click), the number is replaced by what is typed over it, where
    // "T-10" typed made "T-9xT-10"; backspace takes the selection alone, and a key the box
    // refuses takes nothing.
    w.toolserialnumber.setSelection(0, 4);
    type(w.toolserialnumber, "T-10");
    EXPECT_EQ(w.toolserialnumber.Text(), "T-10");
    w.toolserialnumber.setSelection(2, 2);
    type(w.toolserialnumber, " ");
    EXPECT_EQ(w.toolserialnumber.Text(), "T-10");
    w.toolserialnumber.setSelection(2, 2);
    w.toolserialnumber.KeyPress(8);
    EXPECT_EQ(w.toolserialnumber.Text(), "T-");
    type(w.toolserialnumber, "9x");
    EXPECT_TRUE(w.comaddtool.Enabled());
    EXPECT_EQ(w.lbtoolserial.Caption(), "");
    w.toolserialnumber.KeyPress(8);
    EXPECT_EQ(w.toolserialnumber.Text(), "T-9");
    EXPECT_FALSE(w.comaddtool.Enabled());
    EXPECT_EQ(w.lbtoolserial.Caption(), shortNumber);
    type(w.winchserialnumber, "W-7");
    EXPECT_EQ(w.lbwinchserial.Caption(), shortNumber);
    type(w.winchserialnumber, "7");
    EXPECT_TRUE(w.comaddwinch.Enabled());
    EXPECT_EQ(w.lbwinchserial.Caption(), "");
    EXPECT_FALSE(w.comaddtool.Enabled());
    // A factory tool chosen anew empties the box, and there is nothing to say.
    w.toollist.setListIndex(1);
    w.toollist_Click();
    EXPECT_EQ(w.toolserialnumber.Text(), "");
    EXPECT_EQ(w.lbtoolserial.Caption(), "");

    // A paste goes through the filter as typed keys: blanks and characters beyond a byte are
    // left out, and ADD follows the text.
    w.toolserialnumber.setText("");
    w.toolserialnumber.operatorEdit(QString("T-") + QChar(0x3A9) + " 9x");
    EXPECT_EQ(w.toolserialnumber.Text(), "T-9x");
    EXPECT_TRUE(w.comaddtool.Enabled());
}

TEST_F(WinchToolPages, SerialNumbersOfToolsAndWinchesAreOneSet) {
    frmSetup& w = loaded();
    struct Case {
        bool tool;
        const char* serial;
        bool refused;
    };
    const Case cases[] = {
        {true, "W-2", true},   // a winch holds it
        {false, "D-1", true},  // a tool holds it
        {true, "w-2", false},  // a difference of case is another number
        {false, "d-1", false},
    };
    for (const auto& c : cases) {
        platform::SBList& factory = c.tool ? w.toollist : w.winchlist;
        platform::TextBox& box = c.tool ? w.toolserialnumber : w.winchserialnumber;
        platform::CommandButton& add = c.tool ? w.comaddtool : w.comaddwinch;
        factory.setListIndex(1);
        type(box, c.serial);
        const QByteArray before = fileBytes(userDatabasePath());
        if (c.refused) msgbox.expect(vbOK, kInUse);
        add.Click();
        EXPECT_EQ(msgbox.pending(), 0) << c.serial;
        EXPECT_EQ(box.Text(), "");
        EXPECT_FALSE(add.Enabled());
        if (c.refused) {
            EXPECT_EQ(msgbox.last().prompt, kInUse);
            EXPECT_EQ(msgbox.last().title, "Error");
            EXPECT_EQ(msgbox.last().buttons, vbOKOnly | vbCritical);
            EXPECT_EQ(fileBytes(userDatabasePath()), before) << c.serial;
        } else {
            EXPECT_NE(fileBytes(userDatabasePath()), before) << c.serial;
        }
    }
    const ToolDatabase db = readToolDatabase(userDatabasePath());
    EXPECT_EQ(db.tools.size(), 3u);
    EXPECT_EQ(db.winches.size(), 3u);
    EXPECT_EQ(w.usertoollist.ListCount(), 3);
    EXPECT_EQ(w.userwinchlist.ListCount(), 3);
}

TEST_F(WinchToolPages, AfterAnAddOrARemovalTheCurrentEquipmentIsChosenAgainAndLoaded) {
    frmSetup& w = loaded();
    ASSERT_EQ(eq.CurrentToolIndex, 2);
    w.toollist.setListIndex(0);
    type(w.toolserialnumber, "T-22");
    w.comaddtool.Click();
    EXPECT_EQ(setupModel().ToolID.Text(), eq.CurrentTool);
    EXPECT_EQ(setupModel().WinchID.Text(), eq.CurrentWinch);
    EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), "K273");
    EXPECT_EQ(eq.CurrentWinchRec.WinchID.trimmed(), "W1000");
    EXPECT_EQ(eq.CurrentWinchIndex, 2);

    // The first winch goes: the current one moves up and is found there.
    w.userwinchlist.setListIndex(0);
    EXPECT_TRUE(w.comremovewinch.Enabled());
    w.comremovewinch.Click();
    EXPECT_FALSE(w.comremovewinch.Enabled());
    EXPECT_EQ(eq.CurrentWinchIndex, 1);
    EXPECT_EQ(setupModel().WinchID.Text(), "W1000  Electric winch  SN-W-2");
    const QByteArray before = fileBytes(userDatabasePath());
    setupModel().newcablelength.setText("1500");
    setupModel().comupdatewinch.Click();
    const ToolDatabase db = readToolDatabase(userDatabasePath());
    ASSERT_EQ(db.winches.size(), 1u);
    EXPECT_EQ(db.winches[0].CableLength, 1500);
    const int cable = 128 + 4000 * 3 + 90;
    for (const auto& [first, last] : changedRanges(before, fileBytes(userDatabasePath()))) {
        EXPECT_GE(first, cable);
        EXPECT_LE(last, cable + 1);
    }

    // The current tool removed: no tool is current, and OK would keep none.
    w.usertoollist.setListIndex(1);
    w.comremovetool.Click();
    EXPECT_EQ(eq.CurrentToolIndex, 0);
    EXPECT_EQ(setupModel().ToolID.ListIndex(), -1);
    EXPECT_EQ(setupModel().ToolID.Text(), "");
    EXPECT_EQ(w.usertoollist.ListCount(), 2);
}

TEST_F(WinchToolPages, WinchOptionsShowTheCurrentWinchOrNone) {
    frmSetup& w = loaded();
    setupModel().WTTab.setTab(4);
    EXPECT_EQ(setupModel().lbwinchname.Caption(), "Current winch : Electric winch");
    EXPECT_EQ(setupModel().newcablelength.Text(), "1000");
    EXPECT_EQ(setupModel().newscalefactor.Text(), "1.25");
    EXPECT_TRUE(setupModel().comupdatewinch.Enabled());
    EXPECT_TRUE(setupModel().lbscalefactor.Visible());
    EXPECT_TRUE(setupModel().winchscalefactor.Visible());

    // The current winch goes, then the one left, which had become current as the only one.
    for (int i : {1, 0}) {
        w.userwinchlist.setListIndex(i);
        w.comremovewinch.Click();
    }
    EXPECT_EQ(w.userwinchlist.ListCount(), 0);
    setupModel().WTTab.setTab(0);
    setupModel().WTTab.setTab(4);
    EXPECT_EQ(setupModel().lbwinchname.Caption(), "Current winch : -- none selected --");
    EXPECT_EQ(setupModel().newcablelength.Text(), "");
    EXPECT_EQ(setupModel().newscalefactor.Text(), "");
    EXPECT_FALSE(setupModel().comupdatewinch.Enabled());
    EXPECT_FALSE(setupModel().comupdatedepthscaling.Enabled());
    EXPECT_FALSE(setupModel().lbscalefactor.Visible());
    EXPECT_FALSE(setupModel().winchscalefactor.Visible());
}

TEST_F(WinchToolPages, DetailsFrameFollowsTheFactoryChoiceWhileOpen) {
    frmSetup& w = loaded();
    EXPECT_FALSE(w.frameabouttool.Visible());
    w.toollist.setListIndex(0);
    w.comabouttool.Click();
    EXPECT_TRUE(w.frameabouttool.Visible());
    EXPECT_EQ(platform::errorContext().RoutineName, "");  // the routine has put ours back
    type(w.toolserialnumber, "ABC");
    w.toollist.setListIndex(1);  // prints the dual-mode tool instead of preparing entry
    EXPECT_EQ(platform::errorContext().RoutineStep, 0);  // ours again, not the routine's last
    EXPECT_EQ(w.toolserialnumber.Text(), "ABC");
    EXPECT_GT(w.filedet->height(), w.picport->height());  // grown past the viewport
    EXPECT_EQ(w.filedet->FontName(), "Courier New");

    w.cmdclosetool.Click();
    EXPECT_FALSE(w.frameabouttool.Visible());
    w.toollist.setListIndex(0);
    EXPECT_EQ(w.toolserialnumber.Text(), "");
}

TEST_F(WinchToolPages, SingleModeToolShowsOneModeAndKeepsTheModeTwoBoxes) {
    frmSetup& w = parameters(1);  // dual first, to see what the single-mode tool leaves
    w.vek4_power[5].setText("kept");
    w.paramtoollist.setListIndex(0);
    EXPECT_EQ(setupModel().ToolParamTab.TabCaption(1), "Threshhold");
    EXPECT_EQ(setupModel().ToolParamTab.TabCaption(3), "Power");
    EXPECT_FALSE(setupModel().ToolParamTab.TabEnabled(2));
    EXPECT_FALSE(setupModel().ToolParamTab.TabEnabled(4));
    EXPECT_FALSE(setupModel().ToolParamTab.TabEnabled(5));  // no caliper arm
    EXPECT_TRUE(setupModel().ToolParamTab.TabEnabled(6));
    for (const auto* labels : {&w.lbmode1, &w.lbmode2})
        for (const auto& l : *labels) EXPECT_EQ(l.Caption(), "");
    EXPECT_EQ(w.sensorlist.ListCount(), 3);
    EXPECT_EQ(w.sensorlist.ItemData(0), 101);
    EXPECT_EQ(w.sensorlist.ItemData(2), 103);
    EXPECT_EQ(w.lbthresh1.Caption(), "Current threshhold level is 20");
    EXPECT_EQ(w.lbvalthresh[0].Caption(), "20");
    EXPECT_EQ(w.lbthresh2.Caption(), "Current threshhold level is 20");  // the dual tool's
    EXPECT_EQ(w.vek2_power[0].Text(), "P1+A,A24");
    EXPECT_EQ(w.vek4_power[3].Text(), "PA80");
    EXPECT_EQ(w.vek4_power[5].Text(), "kept");
    EXPECT_EQ(w.lbsensoroffset.Caption(), "Current sensor offset is 12.5 cms");
    EXPECT_EQ(w.newvalue.Text(), "12.5");
    EXPECT_FALSE(w.lbbridle.Visible());
    EXPECT_EQ(w.lbtemperature.Caption(), "Current temperature units are Degrees Centigrade");
    EXPECT_EQ(w.temperatureunit.selectedIndex(), 0);
}

TEST_F(WinchToolPages, DualModeToolShowsBothModes) {
    frmSetup& w = parameters(1);
    EXPECT_EQ(setupModel().ToolParamTab.Tab(), 0);
    EXPECT_EQ(setupModel().ToolParamTab.TabCaption(1), "Threshhold (1)");
    EXPECT_EQ(setupModel().ToolParamTab.TabCaption(2), "Threshhold (2)");
    EXPECT_EQ(setupModel().ToolParamTab.TabCaption(3), "Power (1)");
    EXPECT_EQ(setupModel().ToolParamTab.TabCaption(4), "Power (2)");
    for (int tab : {1, 2, 3, 4, 5}) EXPECT_TRUE(setupModel().ToolParamTab.TabEnabled(tab)) << tab;
    EXPECT_FALSE(
        setupModel().ToolParamTab.TabEnabled(6));  // its temperature sensor is in mode 2 only
    std::vector<int> keys;
    for (int i = 0; i < w.sensorlist.ListCount(); ++i) keys.push_back(w.sensorlist.ItemData(i));
    EXPECT_EQ(keys, std::vector<int>({101, 102, 103, 201, 202}));
    EXPECT_EQ(w.lbmode1[1].Caption(), "Sensors : CALIPER, GAMMA, RESISTIVITY");
    EXPECT_EQ(w.lbmode2[0].Caption(), "Sensors : TEMPERATURE, caliper");
    EXPECT_EQ(w.lbvalthresh[0].Caption(), "15");
    EXPECT_EQ(w.lbvalthresh[1].Caption(), "20");
    EXPECT_EQ(w.vek4_power[4].Text(), "PA95");
    EXPECT_EQ(w.lbcaliper.Caption(), "Current caliper units are Inches");
    EXPECT_EQ(w.caliperunit.selectedIndex(), 2);
    EXPECT_TRUE(w.lbbridle.Visible());
    EXPECT_EQ(w.lbbridle.Caption(), "NOTE : This tool uses a bridle of 150.5 cms");
    w.paramtoollist.setListIndex(0);
    EXPECT_FALSE(w.lbbridle.Visible());

    // The spins act on their own box.
    w.vek4_updown[4].DownClick();
    EXPECT_EQ(w.vek4_power[4].Text(), "PA90");
    w.vek2_updown[1].DownClick();
    EXPECT_EQ(w.vek2_power[1].Text(), "P1+A,A24");
    w.threshspin[0].DownClick();  // the single-mode tool's level 20
    EXPECT_EQ(w.lbvalthresh[0].Caption(), "15");
    w.threshspin[0].UpClick();
    w.threshspin[0].UpClick();
    EXPECT_EQ(w.lbvalthresh[0].Caption(), "25");
}

TEST_F(WinchToolPages, UpdatesWriteTheShownToolAndShowItAsStored) {
    frmSetup& w = parameters(1);
    ASSERT_EQ(eq.CurrentToolIndex, 2);
    const int rec = 128 + 4000;

    // Key 201: the first sensor of mode 2.
    w.sensorlist.setListIndex(3);
    w.newvalue.setText("7");
    QByteArray before = fileBytes(userDatabasePath());
    w.comupdateoffset.Click();
    QByteArray after = fileBytes(userDatabasePath());
    ASSERT_EQ(changedRanges(before, after).size(), 1u);
    EXPECT_GE(changedRanges(before, after)[0].first, rec + 1586);
    EXPECT_LE(changedRanges(before, after)[0].second, rec + 1589);
    EXPECT_EQ(w.sensorlist.ListIndex(), 3);
    EXPECT_EQ(w.lbsensoroffset.Caption(), "Current sensor offset is 7 cms");
    EXPECT_EQ(eq.CurrentToolRec.SensorOffset(2, 1), 7.0f);  // the current tool, at once
    EXPECT_EQ(setupModel().ToolID.Text(), eq.CurrentTool);

    // Power (2) leaves mode 1; a long text keeps its first 10 characters.
    w.vek4_power[4].setText("PA30abcdefgh");
    w.comupdatepower[1].Click();
    EXPECT_EQ(eq.CurrentToolRec.PowerCommandVek4(2, 1).str(), "PA30abcdef");
    EXPECT_EQ(w.vek4_power[4].Text(), "PA30abcdef");
    EXPECT_EQ(eq.CurrentToolRec.PowerCommandVek4(1, 1).trimmed(), "PA50");

    w.lbvalthresh[1].setCaption("15");
    w.comupdatethresh[1].Click();
    EXPECT_EQ(eq.CurrentToolRec.ThresholdCommand(2).trimmed(), "15,15");
    EXPECT_EQ(w.lbthresh2.Caption(), "Current threshhold level is 15");

    w.caliperunit[1].setValue(true);
    w.comupdatecaliper.Click();
    EXPECT_EQ(eq.CurrentToolRec.SensorUnits(2, 2).trimmed(), "cms");
    EXPECT_EQ(w.lbcaliper.Caption(), "Current caliper units are Centimetres");
    w.temperatureunit[0].setValue(true);
    w.comupdatetemperature.Click();
    EXPECT_EQ(eq.CurrentToolRec.SensorUnits(2, 1).trimmed(), "Deg C");

    // Another tool's update leaves the current tool as it was.
    const QByteArray current = eq.CurrentToolRec.toBytes();
    w.paramtoollist.setListIndex(0);
    w.newvalue.setText("0");
    w.comupdateoffset.Click();
    EXPECT_EQ(readToolDatabase(userDatabasePath()).tools[0].SensorOffset(1, 1), 0.0f);
    EXPECT_EQ(eq.CurrentTool, "K273    Caliper - temperature  SN-D-1");
    EXPECT_EQ(eq.CurrentToolRec.toBytes(), current);
    EXPECT_EQ(setupModel().ToolID.Text(), eq.CurrentTool);
}

TEST_F(WinchToolPages, NoToolOrNoSensorChosenWritesNothing) {
    writeUser({tool("K999", "No sensors", {}, "N-1")}, {});
    frmSetup& w = parameters(0);
    w.newvalue.setText("5");  // left from before
    w.lbsensoroffset.setCaption("left");
    w.paramtoollist.setListIndex(0);
    EXPECT_EQ(w.sensorlist.ListCount(), 0);
    EXPECT_EQ(w.lbsensoroffset.Caption(), "");
    EXPECT_EQ(w.newvalue.Text(), "");
    const QByteArray before = fileBytes(userDatabasePath());
    w.newvalue.setText("5");
    w.comupdateoffset.Click();
    w.paramtoollist.setListIndex(-1);
    w.comupdatepower[0].Click();
    w.comupdatethresh[0].Click();
    w.comupdatecaliper.Click();
    EXPECT_EQ(fileBytes(userDatabasePath()), before);
}

TEST_F(WinchToolPages, AnOffsetTheRecordCannotHoldIsRefused) {
    frmSetup& w = parameters(0);
    ASSERT_GT(w.sensorlist.ListCount(), 0);
    w.sensorlist.setListIndex(0);
    const QByteArray before = fileBytes(userDatabasePath());
    for (const char* text : {"1e39", "1e400", "10001"}) {
        w.newvalue.setText(text);
        msgbox.expect(vbOK, "Please enter a number of at most 10000 for the sensor offset.");
        w.comupdateoffset.Click();
        EXPECT_EQ(fileBytes(userDatabasePath()), before) << text;
    }
}

// A tool record holding a sensor count no record holds, the user's first and the factory's first:
// the parameters page shows nothing of the user's, the details frame and ADD refuse the factory's,
// and an update of the user's is refused, each saying why; neither database changes.
TEST_F(WinchToolPages, ADamagedToolRecordIsRefusedByEveryPageThatUsesIt) {
    ToolRecord damaged = singleModeTool("");
    damaged.SensorCount(1) = 999;
    writeFactory({damaged, dualModeTool("")}, {winch("W500", "Minilog 500 m winch", "", 1.0, 500)});
    damaged.SerialNumber = "T-1";
    writeUser({damaged, dualModeTool("D-1")},
              {winch("W1000", "Electric winch", "W-2", 1.25, 1000)});
    // The factory marks follow the user's tools, but a damaged record keeps its bytes.
    const QByteArray damagedRecord = fileBytes(factoryDatabasePath()).mid(128, 4000);
    updatecorvantoollist();
    EXPECT_EQ(fileBytes(factoryDatabasePath()).mid(128, 4000), damagedRecord);
    const QByteArray factory = fileBytes(factoryDatabasePath());
    const QByteArray user = fileBytes(userDatabasePath());
    const QString why =
        "cannot be used: its mode 1 has a sensor count of 999, where a mode has 0 to "
        "20 sensors.";

    msgbox.expect(vbOK, "The tool K120 SN-T-1 in UserTools-Winches.dat " + why);
    frmSetup& w = parameters(0);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(w.sensorlist.ListCount(), 0);
    EXPECT_FALSE(setupModel().ToolParamTab.TabEnabled(1));
    w.paramtoollist.setListIndex(1);
    EXPECT_EQ(w.sensorlist.ListCount(), 5);
    // Shown again: told once.
    w.paramtoollist.setListIndex(0);
    EXPECT_EQ(w.sensorlist.ListCount(), 0);
    for (int twice = 0; twice < 2; ++twice) {
        msgbox.expect(vbOK,
                      "The tool K120 SN-T-1 in UserTools-Winches.dat cannot be changed: its "
                      "mode 1 has a sensor count of 999");
        w.comupdatethresh[0].Click();
    }

    w.toollist.setListIndex(0);
    msgbox.expect(vbOK, "The tool K120 in CorvanTools-Winches.dat cannot be shown: its mode 1");
    w.comabouttool.Click();
    w.cmdclosetool.Click();
    type(w.toolserialnumber, "N-99");
    msgbox.expect(vbOK, "The tool K120 in CorvanTools-Winches.dat cannot be added: its mode 1");
    w.comaddtool.Click();
    EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();

    EXPECT_EQ(fileBytes(factoryDatabasePath()), factory);
    EXPECT_EQ(fileBytes(userDatabasePath()), user);
}
