// The tools-and-winches editor's rules apart from the window: the serial-number key filter, the
// details print-out of a tool, and the two winch updates on a real user database.

#include <gtest/gtest.h>

#include "ToolFixtures.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "platform/MsgBox.h"
#include "setup/SetupModel.h"
#include "setup/ToolWinchEditor.h"
#include "support/TarvikTest.h"

using namespace fixtures;

class ToolWinchEditorTest : public TarvikTest {};

TEST_F(ToolWinchEditorTest, SerialNumberKeysAppendAtTheEndAndAddFollowsTheLength) {
    struct Step {
        int key;
        const char* text;
        bool complete;
    };
    const Step steps[] = {
        {'A', "A", false},
        {'-', "A-", false},
        {' ', "A-", false},
        {13, "A-", false},
        {'1', "A-1", false},
        {'2', "A-12", true},
        {8, "A-1", false},
        {9, "A-1", false},
        {0x263A, "A-1", false},  // beyond single-byte text: refused
        {0xE9, "A-1\u00e9", true},
        {8, "A-1", false},
        {8, "A-", false},
        {8, "A", false},
        {8, "", false},
        {8, "", false},
    };
    QString text;
    for (const auto& s : steps) {
        text = serialNumberAfterKey(text, s.key);
        EXPECT_EQ(text, QString::fromUtf8(s.text)) << "key " << s.key;
        EXPECT_EQ(serialNumberComplete(text), s.complete) << "key " << s.key;
    }
    EXPECT_EQ(serialNumberAfterKey("AB", 8), "A");
    EXPECT_FALSE(serialNumberComplete("  AB1 "));
}

namespace {
QStringList texts(const QList<ToolDetailLine>& lines) {
    QStringList out;
    for (const auto& l : lines) out << l.line.text;
    return out;
}
}  // namespace

TEST_F(ToolWinchEditorTest, DetailsOfASingleModeToolLineByLine) {
    const QList<ToolDetailLine> lines = tooldetaillines(singleModeTool());
    const QStringList expected = {
        " Model : K120  (PULSE)",
        " ",
        " Description : Temperature - conductivity",
        " File identifier : K120",
        " Tool length :  120 cms",
        " ",
        " Sensors                Units         Offset(cms)",
        " TEMPERATURE            Deg C              12.5",
        " CONDUCTIVITY           uS/cm              0",
        " DIFFERENTIAL TEMP.     Deg C             -3.25",
        " ",
        " Vek Control",
        " ",
        " I command A1                  ",
        " Threshhold command 20,250    ",
        " Power command Vek2 - 1 P1+A,A24  ",
        " Power command Vek2 - 2 P1+A,A40  ",
        " Power command Vek4 - 1 PA20      ",
        " Power command Vek4 - 2 PA40      ",
        " Power command Vek4 - 3 PA60      ",
        " Power command Vek4 - 4 PA80      ",
    };
    EXPECT_EQ(texts(lines), expected);
    ASSERT_GE(lines.size(), 15);
    // Sensor names in columns 2-21, units 25-40, the offset text from column 43.
    const QString sensor = lines[7].line.text;
    EXPECT_EQ(sensor.mid(1, 20), "TEMPERATURE         ");
    EXPECT_EQ(sensor.mid(24, 16), "Deg C           ");
    EXPECT_EQ(sensor.mid(42), " 12.5");
    EXPECT_EQ(lines[6].line.text.indexOf("Units"), 24);
    EXPECT_EQ(lines[6].line.text.indexOf("Offset(cms)"), 38);

    struct Style {
        int line;
        const char* bold;
        int size;
        const char* colour;
    };
    for (const Style& s :
         {Style{0, "B", 10, "GRN"}, Style{2, "N", 8, "BLK"}, Style{6, "B", 8, "GRN"},
          Style{11, "B", 8, "GRN"}, Style{14, "N", 8, "BLK"}}) {
        EXPECT_EQ(lines[s.line].line.bold, s.bold) << s.line;
        EXPECT_EQ(lines[s.line].line.size, s.size) << s.line;
        EXPECT_EQ(lines[s.line].line.colour, s.colour) << s.line;
    }
    // The error step: 0 for the heading lines, 1 up to the mode-1 sensors, 2 for the rest.
    std::vector<int> steps;
    for (const auto& l : lines) steps.push_back(l.step);
    EXPECT_EQ(steps,
              std::vector<int>({0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
}

TEST_F(ToolWinchEditorTest, DetailsOfADualModeToolWithCaliperAndCalibrationGroup) {
    const QList<ToolDetailLine> lines = tooldetaillines(dualModeTool());
    const QStringList t = texts(lines);
    ASSERT_GE(t.size(), 15);
    EXPECT_EQ(t[0], " Model : K273  (PULSE)");
    EXPECT_EQ(t[3], " NOTE : This tool can operate in 2 modes");
    EXPECT_EQ(lines[3].line.colour, "RED");
    EXPECT_EQ(t[4], " File identifiers for each mode : K273  K273B");
    EXPECT_EQ(t[5], " Tool length :  210 cms");
    EXPECT_EQ(t[6], " NOTE : This tool has a CALIPER arm which means it");
    EXPECT_EQ(t[7], "        can only run logs in an upward direction.");
    EXPECT_EQ(t[8], " ");
    EXPECT_EQ(t[9], " TOOL MODE 1");
    EXPECT_EQ(t[10], " Sensors                Units         Offset(cms)");
    EXPECT_EQ(t[14], " This mode calibrates channels 1, 2, 3 simultaneously");
    // Mode 1 of "K273" prints its fixed format list whatever the record holds; mode 2 its own.
    EXPECT_EQ(t.filter(" I command "), QStringList({" I command f21,g21,h21,i21,a1,j21",
                                                    " I command d1,e1               "}));
    const int mode2 = int(t.indexOf(" TOOL MODE 2"));
    ASSERT_GT(mode2, 0);
    ASSERT_GT(t.size(), mode2 + 2);
    EXPECT_EQ(t[mode2 - 1], " ");
    EXPECT_EQ(t[mode2 + 2].left(22), " TEMPERATURE          ");
    EXPECT_EQ(t[mode2 + 2].mid(42), " 40");
    EXPECT_EQ(t.count(" Sensors                Units         Offset(cms)"), 2);
    EXPECT_EQ(t.filter("calibrates").size(), 1);  // mode 2's first sensor names no channel
    EXPECT_EQ(t.filter("Power command Vek4").size(), 8);
    EXPECT_EQ(lines[mode2].step, 3);
    EXPECT_EQ(lastOf(lines).step, 3);
    EXPECT_EQ(lines[14].step, 2);

    // A mode without sensors prints only its heading.
    ToolRecord empty = singleModeTool();
    empty.SensorCount(1) = 0;
    const QStringList e = texts(tooldetaillines(empty));
    ASSERT_GE(e.size(), 9);
    EXPECT_EQ(e[6], " Sensors                Units         Offset(cms)");
    EXPECT_EQ(e[7], " ");
    EXPECT_EQ(e[8], " Vek Control");
}

namespace {
class WinchUpdates : public ToolWinchEditorTest {
  protected:
    // Three user winches; the third is current.
    void SetUp() override {
        ToolWinchEditorTest::SetUp();
        prepare();
    }
    void prepare() {
        writeUser({singleModeTool()}, {winch("W500", "Minilog 500 m winch", "W-1", 1.0, 500),
                                       winch("W1000", "Electric winch", "W-2", 1.25, 1000),
                                       winch("W2000", "Deep winch", "W-3", 0.5, 2000)});
        choose("W2000  Deep winch  SN-W-3");
        ASSERT_EQ(equipmentState().CurrentWinchIndex, 3);
    }
    void choose(const QString& winch) {
        equipmentState().CurrentWinch = winch;
        loadcurrentttoolwinch();
    }
    // Byte offset of winch j's field.
    static int at(int j, int field) { return 128 + 4000 + 1024 * (j - 1) + field; }
};
}  // namespace

TEST_F(WinchUpdates, CableLengthsInRangeAreStoredAndOthersAsked) {
    struct Case {
        const char* text;
        int stored;  // -1: nothing stored
        int answer;  // the answer to the question, 0 when none is asked
        const char* asked;
    };
    const Case cases[] = {
        {"50", 50, 0, nullptr},       {"2000", 2000, 0, nullptr},
        {"2000.5", 2000, 0, nullptr}, {"49.5", 50, 0, nullptr},
        {"-60", 60, 0, nullptr},      {" 1200 ", 1200, 0, nullptr},
        {"49", -1, vbCancel, "49"},   {"2001", -1, vbCancel, "2001"},
        {"49", 49, vbOK, "49"},       {"32767", 32767, vbOK, "32767"},
    };
    for (const auto& c : cases) {
        prepare();
        const QByteArray before = fileBytes(userDatabasePath());
        if (c.answer) msgbox.expect(c.answer, "New winch cable length of");
        updatewinchcablelength(c.text);
        EXPECT_EQ(msgbox.pending(), 0) << c.text;
        const QByteArray after = fileBytes(userDatabasePath());
        if (c.asked) {
            const auto& box = msgbox.last();
            EXPECT_EQ(box.prompt, QString("New winch cable length of ") + c.asked +
                                      " metres appears incorrect\r\n\r\nDo you wish to proceed ? ");
            EXPECT_EQ(box.title, "Possible error");
            EXPECT_EQ(box.buttons, vbOKCancel | vbCritical);
        }
        if (c.stored < 0) {
            EXPECT_EQ(after, before) << c.text;  // byte for byte
            EXPECT_EQ(equipmentState().CurrentWinchRec.CableLength, 2000);
            continue;
        }
        EXPECT_EQ(readToolDatabase(userDatabasePath()).winches[2].CableLength, c.stored) << c.text;
        EXPECT_EQ(equipmentState().CurrentWinchRec.CableLength, c.stored);
        for (const auto& [first, last] : changedRanges(before, after)) {
            EXPECT_GE(first, at(3, 90)) << c.text;
            EXPECT_LE(last, at(3, 91)) << c.text;
        }
    }
}

TEST_F(WinchUpdates, ACableLengthTheRecordCannotHoldIsRefused) {
    const QByteArray before = fileBytes(userDatabasePath());
    msgbox.expect(vbOK, "Please enter a number of at most 32767 for the winch cable length.");
    updatewinchcablelength("32767.6");
    EXPECT_EQ(msgbox.last().title, "Error");
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly | vbCritical);
    msgbox.expect(vbOK, "of at most 32767 for the winch cable length.");
    updatewinchcablelength("1e5");
    // Beyond even a Double: the same refusal, never the error exit.
    msgbox.expect(vbOK, "of at most 32767 for the winch cable length.");
    updatewinchcablelength(" 1e400");
    // No number, or more than one: refused, not read as 0 or as the first.
    for (const char* text : {"abc", " 1 2 0 0", "3,5"}) {
        msgbox.expect(vbOK,
                      "Please enter a number from -32767 to 32767 for the winch cable length.");
        updatewinchcablelength(text);
    }
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(fileBytes(userDatabasePath()), before);
}

TEST_F(WinchUpdates, DepthFactorIsStoredAtItsPlaceAndZeroIsRefused) {
    const QByteArray before = fileBytes(userDatabasePath());
    // Stored without its sign, which both boxes then show, and the operator is told so.
    setupModel().newscalefactor.setText("-1.02");
    msgbox.expect(vbOK, "A depth scale factor is stored without its sign: the winch ");
    updatewinchdepthfactor(setupModel().newscalefactor.Text());
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_TRUE(msgbox.shown().back().prompt.endsWith(" now has the factor 1.02."));
    EXPECT_EQ(setupModel().newscalefactor.Text(), "1.02");
    const QByteArray after = fileBytes(userDatabasePath());
    for (const auto& [first, last] : changedRanges(before, after)) {
        EXPECT_GE(first, at(3, 80));
        EXPECT_LE(last, at(3, 87));
    }
    EXPECT_EQ(readToolDatabase(userDatabasePath()).winches[2].DepthFactor, 1.02);
    const EquipmentState& eq = equipmentState();
    EXPECT_EQ(eq.CurrentWinchRec.DepthFactor, 1.02);
    EXPECT_EQ(setupModel().winchscalefactor.Text(), "1.02");

    for (const char* zero : {"0", " -0.0"}) {
        msgbox.expect(vbOK, "A depth scale factor of 0");
        updatewinchdepthfactor(zero);
        EXPECT_EQ(fileBytes(userDatabasePath()), after) << zero;
    }
    for (const char* none : {"abc", "", "3,5"}) {
        msgbox.expect(vbOK, "Please enter a number from -100 to 100 for the depth scaling factor.");
        updatewinchdepthfactor(none);
        EXPECT_EQ(fileBytes(userDatabasePath()), after) << none;
    }
    EXPECT_EQ(eq.CurrentWinchRec.DepthFactor, 1.02);
    msgbox.expect(vbOK, "Please enter a number of at least -100 for the depth scaling factor.");
    updatewinchdepthfactor("-1e400");
    EXPECT_EQ(fileBytes(userDatabasePath()), after);
    EXPECT_EQ(eq.CurrentWinchRec.DepthFactor, 1.02);
}

// A winch loaded with a stored factor and cable length the options refuse is mended here: each
// value typed in is stored and in force from then on, and the winch logs again.
TEST_F(WinchUpdates, ARefusedStoredFactorAndCableLengthAreMendedInTheOptions) {
    writeUser({singleModeTool()}, {winch("W500", "Minilog 500 m winch", "W-1", 1E300, -32768)});
    msgbox.expect(vbOK,
                  "The depth scale factor of the winch W500  Minilog 500 m winch  SN-W-1 is "
                  "1E+300");
    choose("W500  Minilog 500 m winch  SN-W-1");
    EquipmentState& eq = equipmentState();
    ASSERT_EQ(eq.CurrentWinchIndex, 1);
    ASSERT_EQ(eq.CurrentWinchRec.DepthFactor, 0.0);
    EXPECT_EQ(eq.WinchControls.newscalefactor, "1E+300");

    updatewinchdepthfactor("1.02");
    EXPECT_EQ(readToolDatabase(userDatabasePath()).winches[0].DepthFactor, 1.02);
    EXPECT_EQ(eq.CurrentWinchRec.DepthFactor, 1.02);
    EXPECT_FALSE(eq.RefusedDepthFactor);
    // The length is still refused, and still told at Start.
    EXPECT_TRUE(winchRefusalText().startsWith("The cable length of the winch"));
    EXPECT_EQ(eq.CurrentWinchRec.CableLength, 0);

    updatewinchcablelength("750");
    EXPECT_EQ(readToolDatabase(userDatabasePath()).winches[0].CableLength, 750);
    EXPECT_EQ(eq.CurrentWinchRec.CableLength, 750);
    EXPECT_EQ(winchRefusalText(), "");

    // Loaded again: nothing to tell, both in force.
    choose("W500  Minilog 500 m winch  SN-W-1");
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(eq.CurrentWinchRec.DepthFactor, 1.02);
    EXPECT_EQ(eq.CurrentWinchRec.CableLength, 750);
    EXPECT_EQ(eq.WinchControls.newscalefactor, "1.02");
}

// A value typed into the winch options stays in its box once it is stored: the box never goes
// back to the refused value it was shown for mending (or to the value in force before), so the
// operator does not see the damaged value come back over the one just stored.
TEST_F(WinchUpdates, TheWinchOptionsKeepTheValuesTypedInOnceStored) {
    writeUser({singleModeTool()}, {winch("W500", "Minilog 500 m winch", "W-1", 1E300, -32768)});
    msgbox.expect(vbOK, "The depth scale factor of the winch W500");
    choose("W500  Minilog 500 m winch  SN-W-1");
    SetupModel& s = setupModel();
    ASSERT_EQ(s.newscalefactor.Text(), "1E+300");
    ASSERT_EQ(s.newcablelength.Text(), "-32768");

    s.newcablelength.setText("750");
    updatewinchcablelength(s.newcablelength.Text());
    s.newscalefactor.setText("1.02");
    updatewinchdepthfactor(s.newscalefactor.Text());
    EXPECT_EQ(winchRefusalText(), "");
    EXPECT_EQ(s.newscalefactor.Text(), "1.02");
    EXPECT_EQ(s.newcablelength.Text(), "750");
    EXPECT_EQ(s.winchscalefactor.Text(), "1.02");

    // A sound winch's factor typed in stays too, where the box went back to the one before.
    s.newscalefactor.setText("1.05");
    updatewinchdepthfactor(s.newscalefactor.Text());
    EXPECT_EQ(s.newscalefactor.Text(), "1.05");
    EXPECT_EQ(equipmentState().CurrentWinchRec.DepthFactor, 1.05);
    EXPECT_EQ(msgbox.pending(), 0);
}

TEST_F(WinchUpdates, AfterARemovalTheUpdateFindsTheCurrentWinchByIdentityOrRefuses) {
    removeuserwinch("W-1");  // the current winch moves up to place 2; the index still says 3
    ASSERT_EQ(equipmentState().CurrentWinchIndex, 3);
    const ToolDatabase before = readToolDatabase(userDatabasePath());
    updatewinchcablelength("1500");
    const ToolDatabase after = readToolDatabase(userDatabasePath());
    ASSERT_EQ(after.winches.size(), 2u);
    EXPECT_EQ(after.winches[0].toBytes(), before.winches[0].toBytes());
    EXPECT_EQ(after.winches[1].CableLength, 1500);
    EXPECT_EQ(after.winches[1].SerialNumber.trimmed(), "W-3");
    EXPECT_EQ(equipmentState().CurrentWinchIndex, 2);

    // The current winch itself removed: nothing is written.
    removeuserwinch("W-3");
    const QByteArray bytes = fileBytes(userDatabasePath());
    msgbox.expect(vbOK, "The current winch is no longer in the user database.");
    updatewinchdepthfactor("2");
    msgbox.expect(vbOK, "The current winch is no longer in the user database.");
    updatewinchcablelength("100");
    EXPECT_EQ(fileBytes(userDatabasePath()), bytes);

    // A damaged user database: told, and never written.
    {
        QFile f(userDatabasePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("nan       ");
    }
    const QByteArray damaged = fileBytes(userDatabasePath());
    msgbox.expect(vbOK, "its version \"nan\" is not a version number");
    updatewinchcablelength("49");
    updatewinchdepthfactor("2");
    EXPECT_EQ(fileBytes(userDatabasePath()), damaged);

    // No user database: nothing at all.
    QFile::remove(userDatabasePath());
    updatewinchcablelength("49");
    updatewinchdepthfactor("0");
    EXPECT_FALSE(QFile::exists(userDatabasePath()));
}
