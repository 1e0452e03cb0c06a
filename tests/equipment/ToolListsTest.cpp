// Database versions, the setup window's tool and winch lists, the factory marks, and adding and
// removing user equipment, on real files in the test's program folder.

#include <QComboBox>
#include <QDir>

#include "platform/Controls.h"

#include "EquipmentFixtures.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SBList.h"
#include "platform/SharedState.h"
#include "setup/SetupModel.h"
#include "support/FailingDisk.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

using namespace fixtures;

namespace {

class ToolLists : public TarvikTest {
  protected:
    // Factory: 3 tools ("K305", "K120", "K101") and 2 winches.
    void SetUp() override {
        TarvikTest::SetUp();
        writeFactory({tool("K305", "Deviation - magnetics", {{"MAG X", "Gauss"}}),
                      tool("K120", "Temperature - fluid conductivity", {{"TEMPERATURE", "Deg C"}}),
                      tool("K101", "Natural gamma", {{"GAMMA", "API"}})},
                     {winch("W500", "Minilog 500 m winch", "", 1.0, 500),
                      winch("W1000", "Corvan 1000 m electric winch", "", 1.25, 1000)});
    }
    EquipmentState& eq = equipmentState();
    platform::SBList list;
    platform::ComboBox combo{platform::ComboBox::DropdownList};
};

std::vector<ToolRecord> userTools() {
    return readToolDatabase(userDatabasePath()).tools;
}
std::vector<WinchRecord> userWinches() {
    return readToolDatabase(userDatabasePath()).winches;
}

}  // namespace

TEST_F(ToolLists, VersionsOfBothDatabases) {
    struct Case {
        const char* userVersion;  // nullptr: no user file
        const char* critical;
        float expectedUser;
        bool outdated;
    };
    const Case cases[] = {
        {nullptr, "1.00", 1000.0f, false},  // no user file: never outdated
        {nullptr, "2.00", 1000.0f, false}, {"1.0", "1.0", 1.0f, true},  // equal is not greater
        {"1.0", "0.9", 1.0f, false},       {"1.05   ", "1.00", 1.05f, false},
        {"0.5", "0.5", 0.5f, true},
    };
    for (const auto& c : cases) {
        platform::resetAllState();
        QFile::remove(userDatabasePath());
        writeFactory({}, {}, header("2.05", c.critical));
        if (c.userVersion) writeUser({}, {}, header(c.userVersion, "9"));
        getdatabasecriticalversion();
        EXPECT_FLOAT_EQ(eq.UserDBVersion, c.expectedUser) << c.userVersion;
        EXPECT_FLOAT_EQ(eq.FactoryDBVersion, 2.05f);
        EXPECT_FLOAT_EQ(eq.CriticalDBVersion, float(Val(c.critical)));
        EXPECT_EQ(eq.FactoryDBDate, "14-Mar-2024         ");
        EXPECT_EQ(userdatabaseoutdated(), c.outdated) << c.userVersion << " / " << c.critical;
    }
}

// A version that is no version number, or one that cannot be true (a version of 0 or below, which
// no database had; a critical version at or above the factory database's own, which would find
// out of date every user database made from it), marks its database damaged: the operator is told
// which file and why, once, in a message and in the event log; the file keeps every byte; and the
// program goes on as without it, so no user database is found out of date (the notice would take
// it out of use).
TEST_F(ToolLists, AVersionThatCannotBeTrueMarksItsDatabaseDamaged) {
    struct Case {
        const char* factory;
        const char* critical;
        const char* user;
        bool factoryDamaged;
        const char* why;
    };
    const Case cases[] = {
        {"2.05", "1E400", "1.05", true, "its critical version \"1E400\" is not a version number"},
        {"2.05", "nan", "1.05", true, "its critical version \"nan\" is not a version number"},
        {"1E400", "1.00", "1.05", true, "its version \"1E400\" is not a version number"},
        {"2.05", "1.00", "-1E400", false, "its version \"-1E400\" is not a version number"},
        {"2.05", "1.00", "1E39", false, "its version \"1E39\" is not a version number"},
        {"2.05", "1.00", "-1E39", false, "its version \"-1E39\" is not a version number"},
        {"2.05", "1.00", "nan", false, "its version \"nan\" is not a version number"},
        {"2.05", "1.00", "", false, "its version is blank"},
        {"2.05", "9999999999", "1.05", true,
         "its critical version \"9999999999\" is above its own version \"2.05\""},
        {"2.05", "2.06", "1.05", true,
         "its critical version \"2.06\" is above its own version \"2.05\""},
        {"2.05", "2.05", "2.05", true,
         "its critical version \"2.05\" is the same as its own version \"2.05\""},
        {"-5", "-6", "1.05", true, "its version \"-5\" is below any version a database has"},
        {"2.05", "1.00", "-5", false, "its version \"-5\" is below any version a database has"},
        {"2.05", "1.00", "0", false, "its version \"0\" is below any version a database has"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.factory) + " " + c.critical + " " + c.user);
        platform::resetAllState();
        writeFactory({tool("K101", "Natural gamma", {})}, {}, header(c.factory, c.critical));
        writeUser({tool("K101", "Natural gamma", {}, "G-1")}, {}, header(c.user, "9"));
        const QByteArray factoryBytes = fileBytes(factoryDatabasePath());
        const QByteArray userBytes = fileBytes(userDatabasePath());
        const QString path = c.factoryDamaged ? factoryDatabasePath() : userDatabasePath();
        const QString name = QFileInfo(path).fileName();
        const int shown = int(msgbox.shown().size());
        msgbox.expect(vbOK, c.why);
        getdatabasecriticalversion();
        ASSERT_EQ(int(msgbox.shown().size()), shown + 1) << msgbox.transcript().toStdString();
        const platform::MessageBoxCall& box = msgbox.last();
        EXPECT_EQ(box.title, "Database error");
        EXPECT_TRUE(
            box.prompt.startsWith(QString(c.factoryDamaged ? "The Tools and Winches database "
                                                           : "Your tools and winches database ") +
                                  name + " cannot be used: " + c.why + ".\r\n\r\n" + path +
                                  "\r\n\r\nThe file is left as it is. "))
            << box.prompt.toStdString();
        EXPECT_TRUE(loggedTexts().contains(
            QString(c.factoryDamaged ? "The Tools and Winches database "
                                     : "Your tools and winches database ") +
            path + " cannot be used: " + c.why + ". The file is left as it is."))
            << loggedTexts().join(" | ").toStdString();
        EXPECT_EQ(lastOf(loggedLines()).colour, 2);

        EXPECT_FALSE(userdatabaseoutdated());
        if (c.factoryDamaged) {
            EXPECT_FALSE(eq.FactoryDBHeaderRead);
        } else {
            EXPECT_EQ(eq.UserDBVersion, 1000.0f);
            EXPECT_EQ(eq.CriticalDBVersion, 1.0f);
        }
        // Told once while it stays so; the lists, the marks and the checks leave it as it is.
        getdatabasecriticalversion();
        QString heading = "kept";
        loadcorvantoollist(list, combo, heading);
        loadusertoollist(list, combo);
        updatecorvantoollist();
        updatecorvanwinchlist();
        if (!c.factoryDamaged) removeusertool("G-1");
        EXPECT_EQ(int(msgbox.shown().size()), shown + 1) << msgbox.transcript().toStdString();
        EXPECT_EQ(fileBytes(factoryDatabasePath()), factoryBytes);
        EXPECT_EQ(fileBytes(userDatabasePath()), userBytes);
    }
}

// Counts that no file of that length holds mark the database damaged as a bad version does; such
// counts would place every record wrongly, and the next add or remove would write them back.
TEST_F(ToolLists, CountsThatDisagreeWithTheFileMarkItsDatabaseDamaged) {
    struct Case {
        const char* name;
        qint16 tools;
        qint16 winches;
        int extraBytes;  // beyond the records, or cut from them when negative
        const char* why;
    };
    const Case cases[] = {
        {"a count below 0", -1, 1, 0,
         "its header counts -1 tools and 1 winch, and a count cannot be below 0"},
        {"too many tools", 3, 1, 0,
         "its header counts 3 tools and 1 winch (13152 bytes), but the file holds 5152 bytes"},
        {"a tail", 1, 1, 10,
         "its header counts 1 tool and 1 winch (5152 bytes), but the file holds 5162 bytes"},
        {"a record cut short", 1, 1, -24,
         "its header counts 1 tool and 1 winch (5152 bytes), but the file holds 5128 bytes"},
        {"no whole header", 0, 0, -5100, "it is shorter than its header (52 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::resetAllState();
        QFile::remove(userDatabasePath());
        addusertool(3, "G-1");
        adduserwinch(1, "W-1");
        QByteArray bytes = fileBytes(userDatabasePath());
        bytes[30] = char(c.tools & 0xFF);
        bytes[31] = char((c.tools >> 8) & 0xFF);
        bytes[32] = char(c.winches & 0xFF);
        bytes[33] = char((c.winches >> 8) & 0xFF);
        if (c.extraBytes > 0) bytes += QByteArray(c.extraBytes, 'x');
        if (c.extraBytes < 0) bytes.chop(-c.extraBytes);
        {
            QFile f(userDatabasePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        EXPECT_EQ(toolDatabaseProblem(userDatabasePath()), c.why);
        msgbox.expect(vbOK, c.why);
        loaduserwinchlist(list, combo);
        EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
        removeuserwinch("W-1");
        EXPECT_EQ(fileBytes(userDatabasePath()), bytes);
    }
    EXPECT_EQ(toolDatabaseProblem(factoryDatabasePath()), std::nullopt);
}

// A new user database takes the place of a damaged one only once that one is kept beside it,
// under its own name with ".damaged-" and the day, never over a copy kept earlier; both are told.
TEST_F(ToolLists, AddingToADamagedUserDatabaseKeepsItBesideTheNewOne) {
    const QString day = Format(Now(), "dd-mmm-yyyy");
    const QString kept = userDatabasePath() + ".damaged-" + day;
    for (const QString& keptAs : {kept, kept + "-2"}) {
        SCOPED_TRACE(keptAs.toStdString());
        writeUser({tool("K305", "Deviation - magnetics", {}, "D-1")}, {}, header("nan"));
        const QByteArray damaged = fileBytes(userDatabasePath());
        msgbox.expect(vbOK, "its version \"nan\" is not a version number");
        msgbox.expect(vbOK, "The damaged file UserTools-Winches.dat is kept as " +
                                QFileInfo(keptAs).fileName() +
                                ", and a new one is started in its place.");
        addusertool(3, "G-1");
        EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
        EXPECT_EQ(fileBytes(keptAs), damaged);
        EXPECT_TRUE(loggedTexts().contains("The damaged file " + userDatabasePath() +
                                           " is kept as " + QFileInfo(keptAs).fileName() +
                                           ", and a new one is started in its place."))
            << loggedTexts().join(" | ").toStdString();
        const ToolDatabase user = readToolDatabase(userDatabasePath());
        EXPECT_EQ(user.header.DatabaseVersion.trimmed(), "1.05");
        ASSERT_EQ(user.tools.size(), 1u);
        EXPECT_EQ(user.tools[0].SerialNumber.trimmed(), "G-1");
    }
    EXPECT_EQ(fileBytes(kept).size(), fileBytes(kept + "-2").size());
}

TEST_F(ToolLists, MissingFactoryFileIsReportedAndNeverCallsTheUserDatabaseOutdated) {
    QFile::remove(factoryDatabasePath());
    writeUser({}, {}, header("0.5"));
    msgbox.expect(vbOK, "Unable to locate the Tools and Winches database file");
    getdatabasecriticalversion();
    const auto& box = msgbox.last();
    EXPECT_EQ(box.title, "Database error");
    EXPECT_EQ(box.buttons & vbCritical, vbCritical);
    EXPECT_EQ(box.prompt,
              "Unable to locate the Tools and Winches database file\r\n\r\n" +
                  factoryDatabasePath() +
                  "\r\n\r\nThis file is necessary for ALL data acquisition operations.");
    // The versions keep their start values (the user file is not read) ...
    EXPECT_EQ(eq.UserDBVersion, 0.0f);
    EXPECT_EQ(eq.CriticalDBVersion, 0.0f);
    // ... and without a factory header nothing invites the operator to delete his database.
    EXPECT_FALSE(userdatabaseoutdated());
}

TEST_F(ToolLists, FactoryListEntriesAndHeading) {
    QString heading = "untouched";
    loadcorvantoollist(list, combo, heading);
    EXPECT_EQ(heading, "CORVAN Winch and Tool database version 1.05  date 14-Mar-2024");
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.columnPosition(), 50);
    EXPECT_EQ(list.DisplayText(0), "\\BK305    \\tDeviation - magnetics" + QString(19, ' '));
    EXPECT_EQ(list.SecondValue(0), "NO");
    EXPECT_EQ(list.ItemData(2), 3);

    addusertool(1, "D-100");
    updatecorvantoollist();
    loadcorvantoollist(list, combo, heading);
    EXPECT_EQ(list.DisplayText(0), "\\1\\BK305    \\0\\tDeviation - magnetics" + QString(19, ' '));
    EXPECT_EQ(list.SecondValue(0), "YES");
    EXPECT_EQ(list.SecondValue(1), "NO");

    loadcorvanwinchlist(list, combo);
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.DisplayText(1), "\\BW1000  Corvan 1000 m electric winch" + QString(12, ' '));
    EXPECT_EQ(list.ItemData(1), 2);
    adduserwinch(2, "W-7");
    updatecorvanwinchlist();
    loadcorvanwinchlist(list, combo);
    EXPECT_EQ(list.DisplayText(1),
              "\\1\\BW1000  \\0Corvan 1000 m electric winch" + QString(12, ' '));
    EXPECT_EQ(list.SecondValue(1), "YES");
}

TEST_F(ToolLists, WithoutFactoryFileTheFactoryRoutinesDoNothing) {
    QFile::remove(factoryDatabasePath());
    list.AddItem("kept");
    QString heading = "kept";
    loadcorvantoollist(list, combo, heading);
    loadcorvanwinchlist(list, combo);
    updatecorvantoollist();
    addusertool(1, "S1");
    adduserwinch(1, "S2");
    EXPECT_EQ(heading, "kept");
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(userDatabasePath()));
}

TEST_F(ToolLists, FirstAddMakesTheUserFileFromTheFactoryHeader) {
    addusertool(2, "  TC-0042  ");
    EXPECT_EQ(fileSize(userDatabasePath()), 4128);
    const ToolDatabase user = readToolDatabase(userDatabasePath());
    EXPECT_EQ(user.header.DatabaseVersion.trimmed(), "1.05");
    EXPECT_EQ(user.header.CriticalVersion.trimmed(), "1.00");
    EXPECT_EQ(user.header.ToolCount, 1);
    EXPECT_EQ(user.header.WinchCount, 0);
    EXPECT_EQ(user.tools[0].ToolID.trimmed(), "K120");
    EXPECT_EQ(user.tools[0].SerialNumber.str(), "TC-0042" + QString(13, ' '));

    // Winches come after the tools; a new winch goes last.
    addusertool(3, "G-1");
    adduserwinch(1, "W-1");
    adduserwinch(2, "W-2");
    EXPECT_EQ(fileSize(userDatabasePath()), 128 + 2 * 4000 + 2 * 1024);
    EXPECT_EQ(lastOf(userWinches()).SerialNumber.trimmed(), "W-2");
    EXPECT_EQ(lastOf(userWinches()).WinchID.trimmed(), "W1000");
    EXPECT_EQ(lastOf(userTools()).ToolID.trimmed(), "K101");
}

// A disk that refuses the user database part-way (full, or a file past the size this user may
// write) ends nothing: the add says once which file and why, the database stays byte for byte as
// it was, and the same add goes through once there is room.
TEST_F(ToolLists, AnAddTheDiskRefusesIsToldOnceAndLeavesTheDatabase) {
    using namespace testing_support;
    addusertool(2, "TC-0042");
    ASSERT_EQ(userTools().size(), 1u);
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        expectRefusalToldOnce(msgbox, r, 4096,
                              "Your tools and winches database " +
                                  QDir::toNativeSeparators(userDatabasePath()) +
                                  " is not written: " + refusalWords(r) + ".",
                              platform::programFolder(), [&] { addusertool(3, "G-1"); });
    }
    addusertool(3, "G-1");
    ASSERT_EQ(userTools().size(), 2u);
    EXPECT_EQ(lastOf(userTools()).SerialNumber.trimmed(), "G-1");
}

TEST_F(ToolLists, FirstWinchAddMakesAUserFileWithNoTools) {
    adduserwinch(2, "W-9");
    EXPECT_EQ(fileSize(userDatabasePath()), 128 + 1024);
    EXPECT_EQ(readToolDatabase(userDatabasePath()).header.ToolCount, 0);
}

TEST_F(ToolLists, SerialNumbersAreUniqueAcrossToolsAndWinches) {
    bool ok = false;
    checkserialnumber("ANY", ok);
    EXPECT_TRUE(ok);  // no user file
    addusertool(1, "SN-A1");
    adduserwinch(1, "W-7");
    struct Case {
        const char* serial;
        bool free;
    };
    for (const Case c :
         {Case{"SN-A1", false}, Case{" W-7 ", false}, Case{"w-7", true}, Case{"SN-A2", true},
          // Stored cut to 20 characters: it would be the same serial as this one.
          Case{"ABCDEFGHIJKLMNOPQRSTUV", true}}) {
        checkserialnumber(c.serial, ok);
        EXPECT_EQ(ok, c.free) << c.serial;
    }
    addusertool(2, "ABCDEFGHIJKLMNOPQRST");
    checkserialnumber("ABCDEFGHIJKLMNOPQRSTUV", ok);
    EXPECT_FALSE(ok);
}

TEST_F(ToolLists, UserListsAndTheirChoosers) {
    addusertool(1, "D-100");
    adduserwinch(2, "W-7");
    loadusertoollist(list, combo);
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.DisplayText(0), "\\BK305    \\tDeviation - magnetics\\I\\1  SN-D-100");
    EXPECT_EQ(list.SecondValue(0), "D-100");
    EXPECT_EQ(list.ItemData(0), 1);
    EXPECT_EQ(list.columnPosition(), 50);
    // One tool: it is chosen and becomes current.
    EXPECT_EQ(combo.ListCount(), 1);
    EXPECT_EQ(combo.ListIndex(), 0);
    EXPECT_EQ(eq.CurrentTool, "K305    Deviation - magnetics  SN-D-100");

    loaduserwinchlist(list, combo);
    EXPECT_EQ(list.DisplayText(0), "\\BW1000  Corvan 1000 m electric winch  SN-W-7");
    EXPECT_EQ(eq.CurrentWinch, "W1000  Corvan 1000 m electric winch  SN-W-7");
    EXPECT_EQ(setupModel().winchscalefactor.Text(), "1.25");

    // Two tools: nothing is chosen and the current tool stays.
    addusertool(1, "D-101");
    eq.CurrentTool = "unchanged";
    loadusertoollist(list, combo);
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(combo.ListCount(), 2);
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.List(1), "K305    Deviation - magnetics  SN-D-101");
    EXPECT_EQ(eq.CurrentTool, "unchanged");
}

TEST_F(ToolLists, LoadingTheUserListClearsTheCurrentRecords) {
    eq.CurrentToolRec = tool("K120", "Temp", {{"T", "Deg C"}}, "S1");
    eq.CurrentToolRec.PowerCommandVek4(2, 4) = "PA95";
    eq.CurrentToolRec.CaliperArm = -1;
    eq.CurrentWinchRec = winch("W500", "Minilog", "W1", 1.5, 700);
    eq.CurrentWinchRec.WinchType = 4;
    loadusertoollist(list, combo);  // no user file: only the clearing happens
    EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), "");
    EXPECT_EQ(eq.CurrentToolRec.PowerCommandVek4(2, 4).trimmed(), "");
    EXPECT_EQ(eq.CurrentToolRec.CaliperArm, 0);
    EXPECT_EQ(eq.CurrentToolRec.SerialNumber.trimmed(), "S1");  // not an identity field it clears
    EXPECT_EQ(eq.CurrentToolRec.SensorCount(1), 1);
    EXPECT_EQ(eq.CurrentWinchRec.Description.trimmed(), "");
    EXPECT_EQ(eq.CurrentWinchRec.CableLength, 0);
    EXPECT_EQ(eq.CurrentWinchRec.WinchType, 0);
    EXPECT_EQ(eq.CurrentWinchRec.DepthFactor, 0.0);
}

TEST_F(ToolLists, RemovingTheLastToolOfAModelClearsItsFactoryMark) {
    addusertool(1, "D-1");
    addusertool(1, "D-2");
    addusertool(2, "T-1");
    adduserwinch(1, "W-1");
    updatecorvantoollist();
    QString heading;
    loadcorvantoollist(list, combo, heading);
    EXPECT_EQ(list.SecondValue(0), "YES");

    removeusertool("D-1");
    updatecorvantoollist();
    loadcorvantoollist(list, combo, heading);
    EXPECT_EQ(list.SecondValue(0), "YES");  // a second "K305" keeps it

    removeusertool(" D-2 ");
    updatecorvantoollist();
    loadcorvantoollist(list, combo, heading);
    EXPECT_EQ(list.SecondValue(0), "NO");
    EXPECT_EQ(list.SecondValue(1), "YES");
    ASSERT_EQ(userTools().size(), 1u);
    EXPECT_EQ(userWinches().size(), 1u);  // the winches stay
    EXPECT_EQ(fileSize(userDatabasePath()), 128 + 4000 + 1024);

    removeuserwinch("W-1");
    EXPECT_EQ(userWinches().size(), 0u);
    EXPECT_EQ(userTools().size(), 1u);
}

TEST_F(ToolLists, RemovingASerialNumberNoRecordHoldsLeavesTheFileUntouched) {
    addusertool(1, "D-1");
    adduserwinch(1, "W-1");
    const QByteArray before = fileBytes(userDatabasePath());
    removeusertool("NOPE");
    removeuserwinch("D-1");  // a tool's serial is no winch's
    EXPECT_EQ(fileBytes(userDatabasePath()), before);
    removeusertool("NOPE");
    EXPECT_EQ(readToolDatabase(userDatabasePath()).header.ToolCount, 1);
}

TEST_F(ToolLists, TheFactoryFileChangesOnlyInItsMarks) {
    const QByteArray before = fileBytes(factoryDatabasePath());
    addusertool(2, "T-1");
    adduserwinch(1, "W-1");
    updatecorvantoollist();
    updatecorvanwinchlist();
    QByteArray expected = before;
    expected[128 + 4000 + 122] = char(0xFF);  // tool 2 Selected = -1
    expected[128 + 4000 + 123] = char(0xFF);
    expected[128 + 3 * 4000 + 88] = char(0xFF);  // winch 1 Selected = -1
    expected[128 + 3 * 4000 + 89] = char(0xFF);
    EXPECT_EQ(fileBytes(factoryDatabasePath()), expected);
}

// A damaged user database says nothing of the operator's equipment: the factory marks and their
// file stay byte for byte (they were all cleared, and the file written, each time the setup
// window showed). A user database that is not there at all clears them.
TEST_F(ToolLists, ADamagedUserDatabaseLeavesTheFactoryMarksAsTheyAre) {
    addusertool(2, "T-1");
    adduserwinch(1, "W-1");
    updatecorvantoollist();
    updatecorvanwinchlist();
    const QByteArray marked = fileBytes(factoryDatabasePath());
    ASSERT_EQ(marked[128 + 4000 + 122], char(0xFF));

    QByteArray user = fileBytes(userDatabasePath());
    user.replace(0, 10, "nan       ");  // its version, a text of 10
    {
        QFile f(userDatabasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(user);
    }
    msgbox.expect(vbOK, "its version \"nan\" is not a version number");
    updatecorvantoollist();
    updatecorvanwinchlist();
    EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
    EXPECT_EQ(fileBytes(factoryDatabasePath()), marked);
    EXPECT_EQ(fileBytes(userDatabasePath()), user);

    ASSERT_TRUE(QFile::remove(userDatabasePath()));
    updatecorvantoollist();
    updatecorvanwinchlist();
    QString heading;
    loadcorvantoollist(list, combo, heading);
    EXPECT_EQ(list.SecondValue(1), "NO");
    loadcorvanwinchlist(list, combo);
    EXPECT_EQ(list.SecondValue(0), "NO");
}

TEST_F(ToolLists, ListPlainTextDropsTheFormatCodes) {
    EXPECT_EQ(listPlainText("\\BK305    \\tDev\\I\\1  SN-7"), "K305    Dev  SN-7");
    EXPECT_EQ(listPlainText("\\1\\BW1  \\0Winch"), "W1  Winch");
    EXPECT_EQ(listPlainText("a\\xb\\"), "a\\xb\\");  // other backslashes stay
}

TEST_F(ToolLists, HistoryToolListAndSensorList) {
    ToolRecord dual = tool("K252", "Temp - diff temp", {{"TEMPERATURE", "Deg C"}, {"DT", "Deg C"}});
    dual.DualMode = -1;
    dual.SensorCount(2) = 1;
    dual.SensorName(2, 1) = "GAMMA";
    dual.SensorUnits(2, 1) = "API";
    writeFactory({dual}, {});
    QComboBox tools;
    tools.addItem("kept");
    loadhistusertoollist(tools);  // no user file: the list keeps its rows
    EXPECT_EQ(tools.itemText(0), "kept");

    addusertool(1, "X-1");
    int clicks = 0;
    QObject::connect(&tools, &QComboBox::currentIndexChanged, [&](int) { ++clicks; });
    loadhistusertoollist(tools);
    ASSERT_EQ(tools.count(), 1);
    EXPECT_EQ(tools.currentText(), "K252  Temp - diff temp  SN-X-1");
    EXPECT_EQ(clicks, 1);  // choosing the first runs the list's handling once

    loadhistusersensorlist(tools, list);
    EXPECT_EQ(eq.CalHistToolID, "K252");
    EXPECT_EQ(eq.CalHistSerial, "X-1");
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.PlainText(0), "TEMPERATURE" + QString(9, ' '));
    EXPECT_EQ(list.SecondValue(0), "Deg C" + QString(11, ' '));
    EXPECT_EQ(list.PlainText(2).trimmed(), "GAMMA");
}
