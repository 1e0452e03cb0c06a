// The program used on equipment files of which one record holds a count or index no record can
// hold (999, -5, one past the most, 32767): a tool record, a winch record, a calibration record.
// Each case meets it with the acts that read it, as the operator brings them about: the start,
// the setup window with that tool current, calibrate/test mode with its workbench, and logging
// mode up to the equipment window's YES. Nothing ends, the damaged record is told once, naming
// the file and the record, and no file of the data root changes.

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGroupBox>
#include <QtEndian>

#include <ostream>
#include <vector>

#include "ShellTestSupport.h"
#include "calibration/frmCalibTest.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentFixtures.h"
#include "equipment/frmEquipment.h"
#include "platform/BinaryFile.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "support/BoxPort.h"
#include "support/CaseNames.h"
#include "support/IntroScreenTestView.h"

namespace {

enum class Kind { Tool, Winch, Calibration };

struct RecordCase {
    QString name;
    Kind kind;
    qint64 offset;  // of the Integer in the file
    qint16 value;
    QString told;  // what the operator is told, after the record's name; empty: nothing
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name.toStdString();
}

// The user's database: the temperature tool K120 SN-D-1 (two sensors), the gamma tool K101 SN-G-2
// and the winch W250 SN-W-3, in that order; a calibration in force of each tool's first sensor.
constexpr qint64 kTool1 = ToolDatabaseHeader::Size;
constexpr qint64 kWinch1 = ToolDatabaseHeader::Size + 2 * ToolRecord::Size;
constexpr qint64 kCalibration1 = CalibrationFileHeader::Size;

std::vector<RecordCase> recordCases() {
    struct Field {
        const char* name;
        Kind kind;
        qint64 offset;
        qint16 past;  // one past the most the field can hold
        const char* told;
    };
    const Field fields[] = {
        {"tool mode 1 sensor count", Kind::Tool, kTool1 + 138, 21,
         "its mode 1 has a sensor count of %1, where a mode has 0 to 20 sensors"},
        {"tool calibration group", Kind::Tool, kTool1 + 1802, 21,
         "place 1 of its mode 1 calibration group names sensor %1, where a mode has sensors 1 to "
         "20"},
        {"winch cable length and type", Kind::Winch, kWinch1 + 68, 21, ""},
        {"calibration points", Kind::Calibration, kCalibration1 + 160, 21,
         "it has %1 calibration points (0 to 20 are read)"},
        {"calibration order", Kind::Calibration, kCalibration1 + 388, 10,
         "its curve is of order %1 (0 to 9 are read)"},
    };
    std::vector<RecordCase> cases;
    for (const Field& f : fields) {
        for (const qint16 value : {qint16(999), qint16(-5), f.past, qint16(32767)}) {
            const QString told = *f.told ? QString(f.told).arg(value) : QString();
            cases.push_back(
                {QString(f.name) + " " + QString::number(value), f.kind, f.offset, value, told});
        }
    }
    return cases;
}

class DamagedRecords : public ShellTest, public ::testing::WithParamInterface<RecordCase> {
  protected:
    void writeEquipment() {
        const ToolDatabase shipped = readToolDatabase(factoryDatabasePath());
        ToolDatabase user;
        user.header = shipped.header;
        for (const char* code : {"K120", "K101"})
            for (const ToolRecord& t : shipped.tools)
                if (t.ToolID.trimmed() == code) user.tools.push_back(t);
        ASSERT_EQ(user.tools.size(), 2u);
        user.tools[0].SerialNumber = "D-1";
        user.tools[1].SerialNumber = "G-2";
        user.winches.push_back(shipped.winches.front());
        user.winches[0].SerialNumber = "W-3";
        writeToolDatabase(userDatabasePath(), user);
        // The factory marks as the setup leaves them for these tools and winch.
        updatecorvantoollist();
        updatecorvanwinchlist();
        std::vector<CalibrationRecord> records;
        for (const ToolRecord& t : user.tools)
            records.push_back(fixtures::calibration(t.ToolID.trimmed(), t.SerialNumber.trimmed(),
                                                    t.SensorName(1, 1).trimmed(),
                                                    t.SensorUnits(1, 1).trimmed(), 2.0));
        fixtures::writeCalibrations(records);
        // Chosen before, as the settings keep them.
        SaveSetting("Tarvik", "WinchTool", "CurrentTool",
                    listPlainText(userToolEntry(user.tools[0])));
        SaveSetting("Tarvik", "WinchTool", "CurrentWinch",
                    listPlainText(userWinchEntry(user.winches[0])));
    }

    static QString pathOf(Kind kind) {
        return kind == Kind::Calibration ? calibrationFilePath() : userDatabasePath();
    }

    // Every file under the data root with a digest of its bytes, but the event log, the errors
    // file and the settings, which the acts write as they always do.
    QStringList filesOfRoot() const {
        QStringList files;
        QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path == errorsFilePath() || path.startsWith(platform::runHistoryFolder()) ||
                QFileInfo(path).suffix() == "ini")
                continue;
            files << QDir(root()).relativeFilePath(path) + " " +
                         QCryptographicHash::hash(fixtures::fileBytes(path),
                                                  QCryptographicHash::Sha1)
                             .toHex();
        }
        files.sort();
        return files;
    }

    testing_support::BoxPorts ports{clock()};
};

}  // namespace

TEST_P(DamagedRecords, EveryActGoesOnTheRecordIsToldOnceAndNoFileChanges) {
    const RecordCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(writeEquipment());
    {
        platform::BinaryFile f(pathOf(c.kind), platform::BinaryFile::ReadWrite);
        QByteArray value(2, '\0');
        qToLittleEndian<qint16>(c.value, value.data());
        f.write(c.offset, value);
        // The winch's cable length beside its type.
        if (c.kind == Kind::Winch) f.write(c.offset + 22, value);
    }
    const QStringList before = filesOfRoot();
    const bool told = !c.told.isEmpty();
    const bool toolDamaged = c.kind == Kind::Tool;
    const QString record =
        c.kind == Kind::Calibration
            ? "Calibration 1 (tool K120 SN-D-1, sensor TEMPERATURE) in Corvan-Calibrations.dat"
            : "The tool K120 SN-D-1 in UserTools-Winches.dat";
    const QString message = record + " cannot be used: " + c.told + ".";

    // The start reads no record.
    IntroScreen& screen = start();
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.transcript().toStdString();

    // The setup with the tool current: told there, and the other tool can be chosen.
    if (told) msgbox.expect(vbOK, message);
    modal.expect("frmSetup", [&](QDialog& d) {
        frmSetup& w = static_cast<frmSetup&>(d);
        EXPECT_EQ(w.usertoollist.ListCount(), 2);
        const EquipmentState& eq = equipmentState();
        EXPECT_EQ(eq.CurrentToolIndex, toolDamaged ? 0 : 1);
        EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), toolDamaged ? "" : "K120");
        EXPECT_EQ(eq.CurrentWinchIndex, 1);
        if (c.kind == Kind::Calibration) {
            EXPECT_EQ(eq.CurrentCalibration.CalSource(1, 1).trimmed(), "None");
        }
        setupModel().ToolID.setListIndex(1);
        EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), "K101");
        // The damaged tool chosen again in the box is not taken: the box shows no tool.
        setupModel().ToolID.setListIndex(0);
        EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), toolDamaged ? "" : "K120");
        EXPECT_EQ(setupModel().ToolID.ListIndex(), toolDamaged ? -1 : 0);
        w.cmdclose.Click();
    });
    controls(screen).controlbar.click("MB-Setup");
    ASSERT_EQ(modal.pending(), 0);
    ASSERT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();

    // Calibrate/test mode with a box: without a tool the setup comes first; the workbench's
    // history lists the damaged tool's sensors only when it can; the graph's factory curve.
    ports.installBox(1);
    appState().VekComms = 1;
    if (toolDamaged)
        modal.expect("frmSetup", [](QDialog& d) { static_cast<frmSetup&>(d).comcancel.Click(); });
    modal.expect("frmCalibTest", [&](QDialog& d) {
        auto& w = static_cast<frmCalibTest&>(d);
        EXPECT_EQ(w.frwhoops.Visible(), toolDamaged);
        w.usertools.setListIndex(0);
        EXPECT_EQ(w.histsensors.count(), toolDamaged ? 0 : 2);
        w.usertools.setListIndex(1);
        EXPECT_EQ(w.histsensors.count(), 1);
        if (!toolDamaged) {
            // The graph of the first sensor, with the latest factory calibration over it.
            w.Tbtest.setTab(1);
            w.sensornamescal.setListIndex(0);
            for (const auto& [real, counts] : {std::pair{"20", "1000"}, std::pair{"40", "2100"}}) {
                for (const QChar key : QString(real)) w.realvalue.KeyPress(key.unicode());
                for (const QChar key : QString(counts)) w.countsvalue.KeyPress(key.unicode());
                w.comaccept.Click();
            }
            w.TbCalib.setTab(1);
            w.compolyhistory.Click();
            w.chkfactory.setValue(1);
            w.comclosepolyopt.Click();
            EXPECT_EQ(equipmentState().FactoryCalPoints, c.kind == Kind::Calibration ? 0 : 2);
        }
        w.cmdclose.Click();
    });
    controls(screen).controlbar.click("MB-CalibTest");
    ASSERT_EQ(modal.pending(), 0);

    // Logging: without a tool the setup comes again; with one, the equipment window's YES.
    AppState& app = appState();
    app.ProjectRoot = platform::projectsRoot(root());
    app.Current_project = "Kestrel";
    QDir().mkpath(app.ProjectRoot + "Kestrel");
    setupModel().HoleID.setText("BH1");
    if (toolDamaged)
        modal.expect("frmSetup", [](QDialog& d) { static_cast<frmSetup&>(d).comcancel.Click(); });
    else
        modal.expect("frmEquipment",
                     [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
    controls(screen).controlbar.click("MB-Acquire");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(controls(screen).Loggingframe->isVisibleTo(&screen), !toolDamaged);

    EXPECT_EQ(msgbox.shown().size(), told ? 1u : 0u) << msgbox.transcript().toStdString();
    EXPECT_EQ(testing_support::loggedTexts().filter(" cannot be used: " + c.told).size(),
              told ? 1 : 0);
    EXPECT_EQ(filesOfRoot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedRecords, ::testing::ValuesIn(recordCases()),
                         [](const ::testing::TestParamInfo<RecordCase>& info) {
                             return testing_support::caseName(info.param.name.toStdString(),
                                                              info.index);
                         });
