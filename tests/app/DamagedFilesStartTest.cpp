// The program started on a program folder whose equipment files hold a damaged number (a version
// that is no version number, a count no file of that length holds), then its setup window opened
// from the toolbar: the operator is told which file and why, every file of his keeps its bytes,
// and he can still choose his equipment or add new equipment.

#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include <ostream>

#include "ShellTestSupport.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentFixtures.h"
#include "equipment/frmOLDCalibrations.h"
#include "platform/BinaryFile.h"
#include "platform/ControlBar.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "support/CaseNames.h"
#include "support/IntroScreenTestView.h"

namespace {

enum class Damaged { Calibrations, Factory, User };

struct DamagedCase {
    const char* name;
    Damaged file;
    qint64 offset;
    QByteArray bytes;  // written over the file at `offset`
    const char* why;   // the reason the program tells
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

QString pathOf(Damaged file) {
    switch (file) {
        case Damaged::Calibrations:
            return calibrationFilePath();
        case Damaged::Factory:
            return factoryDatabasePath();
        case Damaged::User:
            return userDatabasePath();
    }
    return {};
}

QByteArray text10(const char* text) {
    return QByteArray(text).leftJustified(10, ' ');
}

class DamagedFilesStart : public ShellTest, public ::testing::WithParamInterface<DamagedCase> {
  protected:
    // The operator's own files before the start: the shipped database's first tool and first
    // winch, and a calibration in force of the tool's first sensor.
    void writeOperatorFiles() {
        addusertool(1, "G-101");
        adduserwinch(1, "W-1");
        const ToolRecord tool = firstOf(readToolDatabase(userDatabasePath()).tools);
        code = tool.ToolID.trimmed();
        fixtures::writeCalibrations(
            {fixtures::calibration(code, "G-101", tool.SensorName(1, 1).trimmed(),
                                   tool.SensorUnits(1, 1).trimmed(), 2.0)});
    }
    static void damage(const DamagedCase& c) {
        platform::BinaryFile f(pathOf(c.file), platform::BinaryFile::ReadWrite);
        f.write(c.offset, c.bytes);
    }
    QString code;
};

class DamagedFactoryDatabase : public ShellTest {};

}  // namespace

// Without the Tools and Winches database no tool can be added, so the message says how to get the
// one supplied with the program back; done, the next start puts it in place and tools can be added
// again, the damaged file kept under the name the operator gave it.
TEST_F(DamagedFactoryDatabase, TheMessageSaysHowToReplaceItAndTheNextStartDoesSo) {
    const QString factory = factoryDatabasePath();
    {
        platform::BinaryFile f(factory, platform::BinaryFile::ReadWrite);
        f.write(54, text10("1E400"));
    }
    const QByteArray damaged = fixtures::fileBytes(factory);
    msgbox.expect(vbOK,
                  "until it is replaced by the one supplied with the program: rename it or move "
                  "it away, and the program puts the one supplied in its place when it next "
                  "starts.");
    start();
    ASSERT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();

    const QString movedTo = factory + ".old";
    ASSERT_TRUE(QFile::rename(factory, movedTo));
    // The next start.
    ASSERT_TRUE(platform::ensureProgramFolder());
    getdatabasecriticalversion();
    EXPECT_EQ(msgbox.shown().size(), 1u) << msgbox.transcript().toStdString();
    EXPECT_TRUE(equipmentState().FactoryDBHeaderRead);
    EXPECT_EQ(fixtures::fileBytes(factory),
              fixtures::fileBytes(platform::shippedProgramFiles() + "/CorvanTools-Winches.dat"));
    EXPECT_EQ(fixtures::fileBytes(movedTo), damaged);
    addusertool(1, "G-101");
    EXPECT_EQ(readToolDatabase(userDatabasePath()).tools.size(), 1u);
}

TEST_P(DamagedFilesStart, TheProgramStartsTellsWhyKeepsTheFilesAndStaysUsable) {
    const DamagedCase& c = GetParam();
    writeOperatorFiles();
    damage(c);
    const QString damagedPath = pathOf(c.file);
    const QByteArray damaged = fixtures::fileBytes(damagedPath);
    const QByteArray user = fixtures::fileBytes(userDatabasePath());
    const QByteArray calibrations = fixtures::fileBytes(calibrationFilePath());

    msgbox.expect(vbOK, QFileInfo(damagedPath).fileName() + " cannot be used: " + c.why + ".");
    IntroScreen& screen = start();
    ASSERT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
    EXPECT_TRUE(msgbox.last().prompt.contains(damagedPath));
    EXPECT_FALSE(frmOLDCalibrations::isLoaded()) << "the upgrade would rewrite every record";
    EXPECT_TRUE(loggedTexts().filter(damagedPath + " cannot be used: " + c.why).size() == 1)
        << loggedTexts().join(" | ").toStdString();
    EXPECT_EQ(fixtures::fileBytes(damagedPath), damaged);

    const QString keptAs = userDatabasePath() + ".damaged-" + Format(Now(), "dd-mmm-yyyy");
    modal.expect("frmSetup", [&](QDialog& d) {
        frmSetup& w = static_cast<frmSetup&>(d);
        EXPECT_EQ(w.toollist.ListCount() > 0, c.file != Damaged::Factory);
        if (c.file == Damaged::User) {
            // Gone on without: no tool of the damaged file is listed, and a tool added
            // starts a new database once the damaged one is kept beside it. Added again under
            // its serial number, the tool finds its calibrations.
            EXPECT_EQ(w.usertoollist.ListCount(), 0);
            w.toollist.setListIndex(0);
            for (QChar key : QString("G-101")) w.toolserialnumber.KeyPress(key.unicode());
            msgbox.expect(vbOK, "The damaged file UserTools-Winches.dat is kept as " +
                                    QFileInfo(keptAs).fileName() +
                                    ", and a new one is started in its place.");
            w.comaddtool.Click();
            EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
            EXPECT_EQ(w.usertoollist.ListCount(), 1);
        } else {
            EXPECT_EQ(w.usertoollist.ListCount(), 1);
            setupModel().ToolID.setListIndex(0);
        }
        // The tool chosen is the current tool, ready for a run.
        EXPECT_EQ(equipmentState().CurrentToolRec.ToolID.trimmed(), code);
        EXPECT_EQ(equipmentState().CurrentCalibration.CalSource(1, 1).trimmed(),
                  c.file == Damaged::Calibrations ? "None" : "Factory");
        w.cmdclose.Click();
    });
    controls(screen).controlbar.click("MB-Setup");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();

    if (c.file == Damaged::User) {
        EXPECT_EQ(fixtures::fileBytes(keptAs), damaged);
        EXPECT_EQ(readToolDatabase(userDatabasePath()).tools.size(), 1u);
    } else {
        EXPECT_EQ(fixtures::fileBytes(userDatabasePath()), user);
    }
    EXPECT_EQ(fixtures::fileBytes(calibrationFilePath()), calibrations);
    if (c.file == Damaged::Factory) {
        EXPECT_EQ(fixtures::fileBytes(factoryDatabasePath()), damaged);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFilesStart,
    ::testing::Values(
        DamagedCase{"calibration version -1E400", Damaged::Calibrations, 0, text10("-1E400"),
                    "its version \"-1E400\" is not a version number"},
        DamagedCase{"calibration version -1E39", Damaged::Calibrations, 0, text10("-1E39"),
                    "its version \"-1E39\" is not a version number"},
        DamagedCase{"calibration version nan", Damaged::Calibrations, 0, text10("nan"),
                    "its version \"nan\" is not a version number"},
        DamagedCase{"calibration version -5", Damaged::Calibrations, 0, text10("-5"),
                    "its version \"-5\" is below any version a calibration file has"},
        DamagedCase{"calibration version blank over records of the current layout",
                    Damaged::Calibrations, 0, text10(""),
                    "its version is blank, which marks the older layout, but its records hold "
                    "count rates of the current layout"},
        DamagedCase{"factory critical version 1E400", Damaged::Factory, 54, text10("1E400"),
                    "its critical version \"1E400\" is not a version number"},
        DamagedCase{"factory critical version above its own", Damaged::Factory, 54,
                    text10("9999999999"),
                    "its critical version \"9999999999\" is above its own version \"2.05\""},
        DamagedCase{"user version -5", Damaged::User, 0, text10("-5"),
                    "its version \"-5\" is below any version a database has"},
        DamagedCase{"user version nan", Damaged::User, 0, text10("nan"),
                    "its version \"nan\" is not a version number"},
        DamagedCase{"user tool count", Damaged::User, 30, QByteArray("\x07\x00", 2),
                    "its header counts 7 tools and 1 winch (29152 bytes), but the file holds "
                    "5152 bytes"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) {
        return testing_support::caseName(info.param.name, info.index);
    });
