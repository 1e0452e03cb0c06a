// Every place where the program deletes, converts or rewrites a user's file on its own account:
// the file's bytes as they were are on disk after the act, beside it, and the event log names the
// file and its copy. Each case sets a real file up in the test's folders and acts as the operator
// does, through the routine the window's button runs.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <functional>
#include <ostream>

#include "../datafiles/RuvoFileBuilder.h"
#include "ReviewShellTest.h"
#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "datafiles/CompanionRecords.h"
#include "datafiles/MergedFileHeader.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RuvoConvert.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentFixtures.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/OldCalibrationRecord.h"
#include "equipment/PolyCalibration.h"
#include "equipment/ToolWinchData.h"
#include "equipment/frmOldDatabase.h"
#include "platform/MsgBox.h"
#include "platform/SBList.h"
#include "printing/PrintSettings.h"
#include "printing/PrintTemplates.h"
#include "review/SpliceRuns.h"
#include "setup/HoleDetails.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
#include "state/PrintState.h"
#include "support/CaseNames.h"
#include "support/LoggedLines.h"

namespace {

// Declared ahead because each refers to the other: the functions in Place take a FilesKept&, and
// the fixture takes Place as its parameter type.
class FilesKept;

// One row of the case table. The test calls prepare, reads the bytes at the path it returns, then
// calls act on the same fixture object, so whatever prepare leaves in the fixture or in the
// program's shared state is there for act.
struct Place {
    const char* name;
    // Puts the user's file in place (and what the act needs) and gives its path.
    std::function<QString(FilesKept&)> prepare;
    // The act, as the operator brings it about.
    std::function<void(FilesKept&)> act;
    // Whether the act wrote a file at the path or took the file away: it did what it does.
    bool acts = true;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Place.
// Without it a failing case would be printed as the raw bytes of the struct instead of its name.
void PrintTo(const Place& p, std::ostream* os) {
    *os << p.name;
}

// The using-declarations make inherited helpers public here, because the lambdas of the case table
// are not members of the class and could not reach protected ones. Helpers that need no fixture
// object are static; the others use the project folder or members of the running case.
class FilesKept : public ReviewShellTest, public ::testing::WithParamInterface<Place> {
  public:
    using ReviewTest::recordNamedRun;
    using ReviewTest::writeBytes;
    using RunFileTest::projectFile;
    using TarvikTest::msgbox;
    using TarvikTest::root;

    // A calibration of the current layout of a tool serial's sensor, its version field `version`.
    static void writeCalibrationFile(const QByteArray& version) {
        fixtures::writeCalibrations({fixtures::calibration("K120", "G-1", "Gamma", "API", 2.0)});
        platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::ReadWrite);
        // Only the start of the finished file is overwritten, so the record behind the header
        // stays whole. The padding to ten characters wipes out the version written before: "-5"
        // goes in as "-5" and eight spaces.
        f.write(0, version.leftJustified(10, ' '));
    }

    // A calibration file of the current layout and a record of another sensor cut short after
    // `cut` bytes at its end.
    static QString calibrationFileCutAt(int cut) {
        // A cut of at least the header size leaves the complete file and adds the first `cut`
        // bytes of a second record, so `cut` must be smaller than a record for that tail to be
        // partial. A smaller cut shortens the whole file to `cut` bytes, which leaves part of the
        // header and no record.
        writeCalibrationFile("201");
        const QByteArray record = fixtures::calibration("K120", "G-1", "SP", "mV", 3.0).toBytes();
        QByteArray bytes = fileBytes(calibrationFilePath()) + record.left(cut);
        if (cut < CalibrationFileHeader::Size) bytes = bytes.left(cut);
        writeBytes(calibrationFilePath(), bytes);
        return calibrationFilePath();
    }
    // A user database whose first tool, serial number 7, counts 999 sensors.
    static QString userDatabaseWithDamagedTool() {
        ToolRecord damaged = fixtures::tool("K120", "Gamma", {}, "7");
        // The count is changed after the fixture has built a consistent record, so it no longer
        // matches the one sensor the tool has. The second tool, serial 8, keeps its own values and
        // gives the database another entry beside the one that is removed.
        damaged.SensorCount(1) = 999;
        fixtures::writeUser({damaged, fixtures::tool("K101", "Gamma", {}, "8")}, {});
        return userDatabasePath();
    }
    // One bench calibration of the tool serial's Gamma sensor saved.
    static void saveCalibration() {
        // Tool K120 with serial G-1 and its Gamma sensor in API are the same as in the record
        // writeCalibrationFile() stores, so the save concerns a sensor the file already knows. The
        // single point, 80.5 counts for a value of 40, lies within the valid counts of 0 to 1000.
        // The expectation at the end means that the save must succeed even when the file it meets
        // is damaged.
        equipmentState().CurrentToolRec = fixtures::tool("K120", "Gamma", {}, "G-1");
        CalibrationWorkbench bench;
        bench.CalibSensorCount = 1;
        bench.caliblistRows = 1;
        bench.minvalidcounts = "0";
        bench.maxvalidcounts = "1000";
        bench.optfieldtype = true;
        bench.CalibCounts(1, 1) = 80.5;
        bench.CalibValues(1, 1) = 40;
        EXPECT_TRUE(savecalibrationhistorydata({"Gamma"}, "API", bench));
    }

    // A run file of the project whose print record holds settings and lists 999 logs.
    QString runFileListing999Logs() {
        const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {1, 2, 3});
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        // This fills the shared run file records from the file, so the print record below starts
        // from what the run really holds. As `r` is a reference, the 999 also stays in the shared
        // records in memory, not just in the file.
        readRunHeaderRecords(f, 6);
        PrintSettingsRecord& r = runFileRecords().PrintSettingsRec;
        r.PrinterName = "Office laser";
        r.LogCount = 999;
        // Only the print record is written back, at its own offset, so the rest of the run file
        // keeps its bytes.
        f.write(runfile::PrintSettingsOffset, r.toBytes());
        // The print acts are called without a run file path, so the file they are to work on is
        // named here.
        printState().PrintFileName = path;
        return path;
    }

    // Two Gamma runs of hole BH1 over 0-5 m and 3-9 m, spliced at 4 m once; the spliced run then
    // edited, as the operator may before a second splice of the same selection.
    QString splicedOnce() {
        // The entries go metre by metre: 0 to 5 for the upper run and 3 to 9 for the lower. The
        // runs therefore overlap from 3 to 5 m, and the splice at 4 m falls where both have data.
        std::vector<float> upper, lower;
        for (int d = 0; d <= 5; ++d) upper.push_back(float(d));
        for (int d = 3; d <= 9; ++d) lower.push_back(float(d));
        recordNamedRun("BH1_K120_01.trv", {"Gamma"}, upper);
        recordNamedRun("BH1_K120_02.trv", {"Gamma"}, lower);
        LocateDrillHoleRuns(projectDir(), "BH1");
        ShowRunDetails(false);
        SpliceState& s = spliceState();
        // The outer loop goes over the entries, so the lines of entry 1 are selected before those
        // of entry 2, whatever order the list shows them in.
        for (int entry : {1, 2})
            for (size_t i = 0; i < s.runLines.size(); ++i)
                if (s.runLines[i].entry == entry) selectRunLine(int(i));
        GetSpliceDepthLimits(true, false);
        // SpliceRunA and SpliceRunB count from 1 while HoleRunFile is indexed from 0, so run 1 is
        // element 0. The last argument tells the two sides of the splice apart.
        EXPECT_TRUE(LoadSpliceData(s.HoleRunFile[size_t(s.SpliceRunA - 1)], 1));
        EXPECT_TRUE(LoadSpliceData(s.HoleRunFile[size_t(s.SpliceRunB - 1)], 2));
        s.SpliceTop = 0;
        s.SpliceBottom = 10;
        // The window runs from 0 to 10 m, so a marker at 40 on a length of 100 is four tenths of
        // the way down: 0 + 10 * 40 / 100 = 4 m.
        s.SpliceMarkerDepth = 40;
        setSplicePoint(100);
        std::vector<ProcedureLine> lines;
        EXPECT_TRUE(spliceProcedure(true, 1, lines));
        writeSplicedRun(spliceInputs());
        QByteArray bytes = fileBytes(s.SpliceFileName);
        // The edit makes the file differ from what the splice writes. If the second splice
        // produced the same bytes again, the kept copy and the new file would both match the
        // original, and the test's demand for exactly one holder would fail.
        bytes[bytes.size() - 1] = 'E';
        writeBytes(s.SpliceFileName, bytes);
        return s.SpliceFileName;
    }
    static SpliceInputs spliceInputs() {
        // The date and time are fixed and both splices use this function, so the second write gets
        // the same inputs as the first. The leading true and 1 match the arguments given to
        // spliceProcedure() above.
        return {true, 1, "01-Apr-2026", "Wednesday", QDateTime(QDate(2026, 4, 1), QTime(14, 5))};
    }

    // A Ruvo file converted once, its run file then edited.
    QString convertedOnce() {
        QByteArray bytes = ruvofile::ruvoFileHeader("BH 3", {{"GAMMA"}}, 1);
        // Twenty records: the first number climbs from 1005 to 1100 in steps of 5, and the channel
        // value from 10 to 200 in steps of 10.
        for (int k = 1; k <= 20; ++k) bytes += ruvofile::dataRecord(1000 + 5 * k, 1000, {10 * k});
        ruvoFile = root() + "/G101.DAT";
        writeBytes(ruvoFile, bytes);
        ruvoConvertState().PointReduction = 1;
        ruvoconvert(ruvoFile);
        // The hole is "BH 3" in the Ruvo header, but the run file's name has it without the space.
        const QString converted = projectFile("BH3_K101_01.trv");
        QByteArray edited = fileBytes(converted);
        // As with the splice, the changed last byte lets the test tell the operator's edited file
        // from the one a second conversion writes.
        edited[edited.size() - 1] = 'E';
        writeBytes(converted, edited);
        return converted;
    }
    // Set by convertedOnce() so that the act can convert the same source again; it stays empty in
    // the other cases.
    QString ruvoFile;

    // Run 02 backed up, then deleted from the project, and a later run numbered 02 on file.
    QString backupOfADeletedRun() {
        // The steps depend on their order: QFile::copy() does not create folders, so Backup is
        // made first, and the copy must be taken before the run is deleted. The later run has
        // other data, 1 to 3 instead of 4 to 6, so its backup cannot be mistaken for the old one.
        // The path returned is that of the copy in Backup, which makes that folder the one the
        // test searches.
        const QString deleted = recordNamedRun(run02, {"Gamma"}, {4, 5, 6});
        QDir().mkpath(projectFile("Backup"));
        const QString copy = projectFile("Backup/" + run02);
        EXPECT_TRUE(QFile::copy(deleted, copy));
        EXPECT_TRUE(QFile::remove(deleted));
        recordNamedRun(run02, {"Gamma"}, {1, 2, 3});
        return copy;
    }
    // Shared by the preparation and the act, so that the run backed up has the same file name as
    // the copy already in Backup.
    const QString run02 = "BH1_K120_02.trv";

    // The setup window's lithology page of hole BH1, its file ending in part of a formation.
    QString lithologyCutShort() {
        AppState& app = appState();
        app.Project_drive = root();
        app.CurrentHole = "BH1";
        setupModel().HoleID.setText("BH1");
        LithologyRecord r;
        r.TopDepth = 1;
        r.BottomDepth = 2;
        r.FormationName = QString("Clay");
        const QString path = projectFile("BH1_lithology.trv");
        // One whole formation is followed by the first 37 bytes of the same record, the number the
        // notice below must report.
        writeBytes(path, r.toBytes() + r.toBytes().left(37));
        // Expected before the pages are switched, because opening the lithology page is what reads
        // the file and brings up the notice.
        msgbox.expect(vbOK, "ends in 37 bytes of a formation cut short");
        frmSetup& w = frmSetup::instance();
        // The window is a single shared instance that may have been left on another page. Going to
        // the hole page first makes the step to lithology a real change of page.
        w.TbSetup.setTab(frmSetup::tabHole);
        w.TbSetup.setTab(frmSetup::tabLithology);
        return path;
    }

    // The files of the path's folder that hold exactly `bytes`.
    static QStringList holding(const QString& path, const QByteArray& bytes) {
        // Whole contents are compared, not names, so a copy is found whatever it is called. Only
        // files directly in the folder are looked at: a copy placed in a subfolder or elsewhere
        // would count as lost.
        const QDir folder = QFileInfo(path).dir();
        QStringList names;
        for (const QString& name : folder.entryList(QDir::Files))
            if (fileBytes(folder.filePath(name)) == bytes) names << name;
        return names;
    }
};

}  // namespace

TEST_P(FilesKept, TheOriginalBytesAreOnDiskAfterTheAct) {
    const Place& p = GetParam();
    const QString path = p.prepare(*this);
    ASSERT_TRUE(QFileInfo(path).isFile());
    // Read after the preparation and before the act, so edits and damage made by the preparation
    // are part of what must survive.
    const QByteArray before = fileBytes(path);
    const QString name = QFileInfo(path).fileName();
    // Set after the preparation, so that notices raised there have to be expected one by one. A
    // case that needs another answer during the act queues it itself, as the lithology case does
    // with Yes.
    msgbox.answerAllWith(vbOK);

    p.act(*this);

    const QStringList holders = holding(path, before);
    // None means that the bytes are gone. Two or more means that a copy was made while the file
    // itself still holds its old bytes, or that there are several copies.
    ASSERT_EQ(holders.size(), 1) << "the bytes of " << name.toStdString() << " are lost";
    // For a case with `acts` false, the one holder must be the file under its own name, which
    // shows both that it was left unchanged and that no copy was made. The log is not checked
    // then.
    if (!p.acts) {
        EXPECT_EQ(holders.front(), name) << "the act leaves the file as it is";
        return;
    }
    const QString kept = holders.front();
    EXPECT_NE(kept, name) << "the act did nothing to the file";
    // The copy keeps the full name, extension included, and adds to it: for BH1_holedetails.trv it
    // must start with "BH1_holedetails.trv.".
    EXPECT_TRUE(kept.startsWith(name + "."));
    // Exactly one log line must carry this text, so a missing entry and a repeated one both fail.
    // The file is given with its full path in the platform's separators, the copy by its bare
    // name.
    EXPECT_EQ(loggedTexts().filter(QDir::toNativeSeparators(path) + " is kept as " + kept).size(),
              1)
        << loggedTexts().join(" | ").toStdString();
}

// Each row gives the name, the preparation, the act and, if the file is to be left alone, a final
// false. Rows whose helper needs the project folder or a member use the fixture argument; the
// others leave it unnamed.
INSTANTIATE_TEST_SUITE_P(
    EveryPlace, FilesKept,
    ::testing::Values(Place{"an outdated tools database taken out of use by OK on its notice",
                            [](FilesKept&) {
                                // The factory database's header carries 1.6 and the user's
                                // database is at 1.5, which makes the latter outdated once
                                // getdatabasecriticalversion() has run.
                                fixtures::writeFactory({}, {}, fixtures::header("2", "1.6"));
                                fixtures::writeUser({fixtures::tool("K120", "Gamma", {}, "7")}, {},
                                                    fixtures::header("1.5"));
                                getdatabasecriticalversion();
                                // Replaced by an empty function so that OK on the notice does not
                                // go on to open the setup window.
                                equipmentScreenHooks().showSetup = [] {};
                                return userDatabasePath();
                            },
                            [](FilesKept&) { frmOldDatabase::instance().comOK.Click(); }},
                      Place{"a calibration file of the older layout upgraded",
                            [](FilesKept&) {
                                QDir().mkpath(platform::programFolder());
                                OldCalibrationRecord r;
                                r.Fields.ToolID = "K120";
                                r.Fields.CalPoints = 1;
                                r.PointCounts(1) = 150;
                                CalibrationFileHeader h;
                                // This 150 is the version in the file header; the 150 above is the
                                // count of the record's first point. The two are unrelated.
                                h.CalFileVersion = "150";
                                FilesKept::writeBytes(calibrationFilePath(),
                                                      h.toBytes() + r.toBytes());
                                return calibrationFilePath();
                            },
                            [](FilesKept&) { upgradeCalibrationFile(calibrationFilePath()); }},
                      Place{"a damaged calibration file when the history is shown",
                            [](FilesKept&) {
                                // Only the version is damaged. The record behind it belongs to the
                                // very tool, serial and sensor that the act asks for.
                                FilesKept::writeCalibrationFile("-5");
                                return calibrationFilePath();
                            },
                            [](FilesKept&) {
                                platform::SBList list;
                                showhistsensorcalibrations("Gamma", "API", "K120", "G-1", list);
                            }},
                      Place{"a damaged calibration file when a calibration is saved",
                            [](FilesKept&) {
                                FilesKept::writeCalibrationFile("-5");
                                return calibrationFilePath();
                            },
                            [](FilesKept&) { FilesKept::saveCalibration(); }},
                      Place{"a calibration file whose header is cut short when the history is "
                            "shown",
                            [](FilesKept&) { return FilesKept::calibrationFileCutAt(50); },
                            [](FilesKept&) {
                                QString caption;
                                platform::SBList list;
                                loadcalibrationhistorydata(caption, "K120", "G-1", "Gamma",
                                                           list.rows(), QImage());
                            }},
                      Place{"a calibration file ending in a record cut short when a calibration "
                            "is saved",
                            [](FilesKept&) { return FilesKept::calibrationFileCutAt(300); },
                            [](FilesKept&) { FilesKept::saveCalibration(); }},
                      Place{"a damaged tools database when a tool is added",
                            [](FilesKept&) {
                                fixtures::writeUser({fixtures::tool("K120", "Gamma", {}, "7")}, {},
                                                    fixtures::header("-5"));
                                return userDatabasePath();
                            },
                            [](FilesKept&) { addusertool(1, "G-101"); }},
                      Place{"a tools database whose damaged tool record is removed",
                            [](FilesKept&) { return FilesKept::userDatabaseWithDamagedTool(); },
                            [](FilesKept&) { removeusertool("7"); }},
                      Place{"a damaged print record when the print settings are saved",
                            [](FilesKept& t) { return t.runFileListing999Logs(); },
                            [](FilesKept&) { SavePrintSettings(-1); }},
                      Place{"a damaged print record when a template is loaded into it",
                            [](FilesKept& t) {
                                // The template itself is sound, with one log, so the damage is
                                // confined to the run file. Its printer name differs from the
                                // run's "Office laser", so loading it must change the run file,
                                // whose path is the one returned.
                                PrintSettingsRecord house;
                                house.PrinterName = "Loaded template";
                                house.LogCount = 1;
                                FilesKept::writeBytes(templateFile("HOUSE"), house.toBytes());
                                return t.runFileListing999Logs();
                            },
                            [](FilesKept&) { loadTemplate("HOUSE"); }},
                      Place{"a damaged print template when a template of its name is saved",
                            [](FilesKept&) {
                                FilesKept::writeBytes(templateFile("HOUSE"), QByteArray(1500, 'T'));
                                return templateFile("HOUSE");
                            },
                            [](FilesKept&) { saveprinttemplate("HOUSE"); }},
                      Place{"a damaged lithology file when the list is saved",
                            [](FilesKept& t) { return t.lithologyCutShort(); },
                            [](FilesKept& t) {
                                // Queued inside the act because the question comes up on the save,
                                // after the test has set OK as the general answer; going ahead
                                // over an existing file takes a Yes.
                                t.msgbox.expect(vbYes, "Lithology file already exists.");
                                frmSetup::instance().comsavelitho.Click();
                            }},
                      Place{"a hole details file longer than its record when the details are "
                            "saved",
                            [](FilesKept& t) {
                                // The drive and the hole are set in the shared state first, since
                                // the save is handed only the setup model and no path.
                                appState().Project_drive = t.root();
                                setupModel().HoleID.setText("BH1");
                                HoleDetailsRecord r;
                                r.Company = QString("Acme Drilling");
                                const QString path = t.projectFile("BH1_holedetails.trv");
                                // The record is complete and is followed by ten more bytes, which
                                // a save of the record alone would drop.
                                FilesKept::writeBytes(path, r.toBytes() + "and a note");
                                return path;
                            },
                            [](FilesKept&) { EXPECT_TRUE(holes::saveHoleDetails(setupModel())); }},
                      Place{"an earlier splice file when the splice writes it again",
                            [](FilesKept& t) { return t.splicedOnce(); },
                            [](FilesKept&) { writeSplicedRun(FilesKept::spliceInputs()); }},
                      Place{"an earlier merged file of the merge's name",
                            [](FilesKept& t) {
                                t.recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {1, 2, 3});
                                const QString merged = t.projectFile("BH1_mergedlog_01.trv");
                                FilesKept::writeBytes(merged, "an earlier merge");
                                return merged;
                            },
                            [](FilesKept& t) {
                                // A merge of one run, so every list has a single element
                                // describing it. The depths 1 to 3 are those recorded in the
                                // preparation.
                                MergeInputs m;
                                m.mergeMINdepth = "1";
                                m.mergeMAXdepth = "3";
                                m.mergeinterval = "50";
                                m.MergeRunCount = 1;
                                m.MergeRunFile = {t.projectFile("BH1_K120_01.trv")};
                                m.MergeRunSelected = {1};
                                m.MergeRunChannels = {2};
                                m.MergeRunLogs = {"Gamma"};
                                // This row ends in false: the earlier file must still hold its
                                // bytes under its own name afterwards, with no copy beside it.
                                merge_setupfileheader(m, t.projectFile("BH1_mergedlog_01.trv"));
                            },
                            false},
                      Place{"a run file that a Ruvo conversion replaces",
                            [](FilesKept& t) { return t.convertedOnce(); },
                            [](FilesKept& t) { ruvoconvert(t.ruvoFile); }},
                      Place{"a backup copy of a deleted run when a run of its number is backed up",
                            [](FilesKept& t) { return t.backupOfADeletedRun(); },
                            [](FilesKept& t) { backuploggingrun(t.projectFile(t.run02)); }}),
    [](const ::testing::TestParamInfo<Place>& info) {
        // googletest does not accept spaces in the names of parameterized cases, so the sentences
        // of the table are turned into valid names here.
        return testing_support::caseName(info.param.name, info.index);
    });
