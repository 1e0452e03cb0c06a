// How the main logging run ends for the tools with work after the run (EAL, ELK, caliper), when
// the disk refuses a write of the run, and the deviation tool's live trace.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "AcquireRunSupport.h"
#include "core/EventLog.h"
#include "core/HoleNotes.h"
#include "datafiles/RunFileHelpers.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/RecordCodec.h"
#include "runs/frmContinue.h"
#include "support/FailingDisk.h"

namespace {

struct EndingCase {
    const char* code;
    const char* fileId;
    bool record;
    QStringList windows;
    bool startEnabled;
};

TEST_F(AcquireRunTest, ToolsWithWorkAfterTheRunOpenTheirWindowsOnlyForARecordedRun) {
    const EndingCase cases[] = {
        {"K273", "EAL", true, {"frmEAL", "frmContinue"}, true},
        {"K273", "EAL", false, {"frmContinue"}, true},
        {"K327", "ELK", true, {"frmELK", "frmContinue"}, true},
        {"K327", "ELK", false, {"frmContinue"}, true},
        {"K160", "CAL", true, {"frmCaliperControl", "frmContinue"}, false},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.record ? " recorded" : " not recorded"));
        prepare();
        runState().RecordData = c.record;
        veksim::VekBox& box = boxFor(c.code);
        timeSampling(0.5f);
        stopAfter(box, 3000);
        start();
        EXPECT_EQ(decodedScan().OverflowType, 0);
        EXPECT_EQ(screen.windows, c.windows);
        const QString file = runFilePath(projectFolder(), "ABC-001", c.fileId, 1);
        EXPECT_EQ(screen.ealFile, c.windows.contains("frmEAL") ? file : QString());
        EXPECT_EQ(screen.elkFile, c.windows.contains("frmELK") ? file : QString());
        EXPECT_EQ(QFileInfo::exists(file), c.record);
        EXPECT_EQ(screen.startEnabled, c.startEnabled);
        EXPECT_FALSE(box.toolPowered());
    }
}

TEST_F(AcquireRunTest, ARunThatEndsWhileTheWinchMovesLeavesTheSpeedAtZero) {
    // 6 m/min down; the run ends by itself (as when its time count is full) while the odometer
    // still shows the winch's speed. The run before ended in a buffer overflow.
    decodedScan().OverflowType = 1;
    veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0);
    timeSampling(0.5f);
    double speedInRun = 0;
    clock().addListener([&box, &speedInRun](qint64) {
        if (!runState().LoggingActive || !box.streaming()) return;
        speedInRun = runDisplays().Odometer[1].Value;
        if (speedInRun > 5) runState().LoggingActive = false;
    });
    clock().awaiting("the winch's speed on the odometer, to end the run");
    start();
    EXPECT_EQ(decodedScan().OverflowType, 0);
    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
    EXPECT_GT(speedInRun, 5);
    // Outside a run the odometer does not read a speed the run last saw.
    EXPECT_EQ(runDisplays().Odometer[1].Value, 0.0);
}

struct RefusalCase {
    const char* what;  // as the red line names it
    qint16 kind;
    const char* window;
};

TEST_F(AcquireRunTest, AWriteTheDiskRefusesIsReportedAndTheRunEndsSoundly) {
    const RefusalCase cases[] = {
        {"header", WriteRefusedKind, "frmEventLog"},
        {"scan", WriteRefusedKind, "frmEventLog"},
        {"notes copy", 0, "frmContinue"},
        {"backup copy", 0, "frmContinue"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        FileSizeLimit limit;
        const QString what = c.what;
        const QString path = runFile(1);
        if (what == "backup copy")
            QDir().mkpath(projectFolder() + "/Backup/" + QFileInfo(path).fileName());
        veksim::VekBox& box = boxFor("K101");
        timeSampling(0.5f);
        stopAfter(box, 6000);
        // The limit comes just before the write it refuses: the header once the tool is set up,
        // a scan once a few are on file. It goes as soon as the run has seen the refusal. The
        // notes copy at the end is refused by a folder where the hole's notes file should be.
        auto alive = std::make_shared<bool>(true);
        clock().addListener([&, alive](qint64) {
            if (!*alive) return;
            if (what == "header" && box.commandTexts().contains("IA1") &&
                !QFileInfo::exists(path) && !acquireRunState().WriteFailed)
                limit.set(8192);
            if (what == "scan" && acquireRunState().RunScans == 4 && !acquireRunState().WriteFailed)
                limit.set(QFileInfo(path).size() + 10);
            if (acquireRunState().WriteFailed) limit.lift();
            // The hole's notes become unreadable once the header has copied them.
            if (what == "notes copy" && acquireRunState().RunScans == 1)
                QDir().mkpath(*notesFilePath("ABC-001"));
        });
        QString contextAtTheEnd;
        screen.continueChoice = [&] { contextAtTheEnd = platform::errorContext().RoutineName; };
        // A refused scan ends the run before Stop: the operator is told why.
        if (what == "scan") msgbox.expect(vbOK, "the disk refused a scan of the run file");
        start();
        limit.lift();

        const QStringList log = loggedTexts();
        EXPECT_TRUE(log.contains("The disk refused the " + what + " of the run file " + path))
            << log.filter("refused").join("|").toStdString();
        EXPECT_EQ(log.filter("Reason : ").size(), 1);
        EXPECT_EQ(decodedScan().OverflowType, c.kind);
        EXPECT_EQ(screen.windows, QStringList{c.window});
        EXPECT_FALSE(box.toolPowered());
        EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
        if (what == "header") {
            // A file without its whole header is no run file; the stream never started.
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_FALSE(box.commandTexts().contains("V"));
        } else {
            // Every scan the disk took is on file, whole; the refused one's part is cut off.
            const auto layout = readableRunFile(path);
            ASSERT_TRUE(layout);
            EXPECT_EQ(layout->length, layout->dataStart + layout->scans * layout->scanLength);
            const int refused = what == "scan" ? 1 : 0;
            EXPECT_EQ(layout->scans, acquireRunState().RunScans - refused);
            EXPECT_GE(layout->scans, 4);
            // The message counts the scans the file keeps, not the one refused.
            if (what == "scan") {
                EXPECT_TRUE(msgbox.transcript().contains("keeps the " +
                                                         QString::number(layout->scans) + " scans"))
                    << msgbox.transcript().toStdString();
            }
        }
        if (c.kind == 0) {
            EXPECT_EQ(contextAtTheEnd, "VekFunctions-Vek_AcquireData_Pulse");
        }
        *alive = false;
    }
}

// Each write of a logging run into its run file on a disk that refuses it part-way (full, a quota
// used up, an input/output error): nothing is let out to the error exit, the event log names the
// run file and says the cause in words, the tool is powered down and the run's end told, and every
// scan the disk took stays on file whole. Notes unchanged since Start are not written again at
// the end, so a disk full by then refuses nothing and the file stays as the scans left it.
TEST_F(AcquireRunTest, ARunFileWriteTheDiskRefusesPartWayIsToldInWords) {
    enum class Write { Header, Scan, ChangedNotes, SameNotes };
    const struct {
        const char* name;
        Write write;
        int systemError;
        const char* reason;  // the event log's words; none when nothing is refused
    } cases[] = {
        {"header, disk full", Write::Header, ENOSPC, "the disk is full"},
        {"header, input/output error", Write::Header, EIO,
         "the disk reported an input/output error"},
        {"scan, disk full", Write::Scan, ENOSPC, "the disk is full"},
        {"scan, quota", Write::Scan, EDQUOT, "this user's disk quota is used up"},
        {"scan, input/output error", Write::Scan, EIO, "the disk reported an input/output error"},
        {"notes changed, quota", Write::ChangedNotes, EDQUOT, "this user's disk quota is used up"},
        {"notes changed, input/output error", Write::ChangedNotes, EIO,
         "the disk reported an input/output error"},
        {"notes as at Start, disk full", Write::SameNotes, ENOSPC, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        const QString path = runFile(1);
        const QString notes = *notesFilePath("ABC-001");
        veksim::VekBox& box = boxFor("K101");
        timeSampling(0.5f);
        stopAfter(box, 6000);
        std::optional<testing_support::FailingDisk> disk;
        QByteArray scansWritten;
        auto alive = std::make_shared<bool>(true);
        clock().addListener([&, alive](qint64) {
            if (!*alive || disk) return;
            const AcquireRunState& a = acquireRunState();
            switch (c.write) {
                case Write::Header:
                    // Part of the header fits.
                    if (box.commandTexts().contains("IA1") && !QFileInfo::exists(path))
                        disk.emplace(8192, c.systemError);
                    break;
                case Write::Scan:
                    // Part of the fifth scan fits.
                    if (a.RunScans == 4) disk.emplace(10, c.systemError);
                    break;
                case Write::ChangedNotes:
                case Write::SameNotes:
                    if (a.RunScans == 2 && c.write == Write::ChangedNotes &&
                        !QFileInfo::exists(notes)) {
                        QFile f(notes);
                        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                        f.write("Casing collapsed at 12 m\r\n");
                    }
                    // Part of the notes record fits, once the run has stopped.
                    if (a.RunScans >= 4 && !runState().LoggingActive) {
                        scansWritten = platform::readWholeFile(path);
                        disk.emplace(100, c.systemError);
                    }
                    break;
            }
        });
        if (c.write == Write::Scan) msgbox.expect(vbOK, "the disk refused a scan of the run file");
        EXPECT_NO_THROW(start());
        *alive = false;
        disk.reset();

        const QStringList log = loggedTexts();
        const QStringList refused = log.filter("The disk refused the ");
        const QString what = c.write == Write::Header ? "header"
                             : c.write == Write::Scan ? "scan"
                                                      : "notes copy";
        if (QString(c.reason).isEmpty()) {
            EXPECT_TRUE(refused.isEmpty()) << refused.join("|").toStdString();
            EXPECT_EQ(platform::readWholeFile(path), scansWritten);
        } else {
            EXPECT_EQ(refused,
                      QStringList{"The disk refused the " + what + " of the run file " + path});
            EXPECT_EQ(log.filter("Reason : "), QStringList{"Reason : " + QString(c.reason)});
        }
        EXPECT_FALSE(box.toolPowered());
        EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
        const bool runRefused = c.write == Write::Header || c.write == Write::Scan;
        EXPECT_EQ(decodedScan().OverflowType, runRefused ? WriteRefusedKind : 0);
        EXPECT_EQ(screen.windows, QStringList{runRefused ? "frmEventLog" : "frmContinue"});
        if (c.write == Write::Header) {
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        const auto layout = readableRunFile(path);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->length, layout->dataStart + layout->scans * layout->scanLength);
        EXPECT_EQ(layout->scans, acquireRunState().RunScans - (c.write == Write::Scan ? 1 : 0));
        EXPECT_GE(layout->scans, 4);
        // The notes' refusal touches no scan.
        if (!scansWritten.isEmpty()) {
            EXPECT_EQ(platform::readWholeFile(path).mid(runfile::DataStart),
                      scansWritten.mid(runfile::DataStart));
        }
    }
}

TEST_F(AcquireRunTest, AScanTheDiskRefusesIsToldAsARefusalEvenWhenItsCurrentIsTooHigh) {
    // The fifth scan is the first whose current passes the limit, and the disk refuses it: the
    // run ends as a refused write (the event log, no current lines), and the message says so.
    FileSizeLimit limit;
    const QString path = runFile(1);
    veksim::VekBox& box = boxFor("K101");
    equipmentState().CurrentToolRec.MaxCurrent = 250;
    timeSampling(0.5f);
    stopAfter(box, 6000);
    auto alive = std::make_shared<bool>(true);
    clock().addListener([&, alive](qint64) {
        if (!*alive) return;
        if (acquireRunState().RunScans == 4 && !acquireRunState().WriteFailed) {
            limit.set(QFileInfo(path).size() + 10);
            box.faults().currentMa = 350;
        }
        if (acquireRunState().WriteFailed) limit.lift();
    });
    const QString cause = "the disk refused a scan of the run file";
    msgbox.expect(vbOK, "The logging run ended before Stop was pressed: " + cause + ".");
    start();
    limit.lift();
    *alive = false;

    EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
    EXPECT_EQ(decodedScan().OverflowType, WriteRefusedKind);
    EXPECT_EQ(screen.windows, QStringList{"frmEventLog"});
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.contains("The disk refused the scan of the run file " + path));
    EXPECT_TRUE(log.filter("Tool current was").isEmpty());
    EXPECT_EQ(log.filter("Run ended before Stop : ").size(), 1);
    EXPECT_TRUE(log.contains("Run ended before Stop : " + cause));
    EXPECT_EQ(scansOnFile(path), 4);
}

// The run's folder and the event log on one disk that fills: the scan refused ends the run as a
// run the disk refused, the tool powered down, its end told on the screen and in the event-log
// window though no line of it reaches the disk (with a red line for the event log's refusal,
// whose message waits until the run is over), and the end's lines reach the event log, in order
// and once each, once there is room.
TEST_F(AcquireRunTest, ARunWhoseDiskFillsUnderTheEventLogTooEndsAsARefusedRun) {
    FileSizeLimit limit;
    const QString path = runFile(1);
    const QString eventLog = eventLogFilePath(Now());
    veksim::VekBox& box = boxFor("K101");
    timeSampling(0.5f);
    stopAfter(box, 6000);
    QByteArray logOnDisk;
    auto alive = std::make_shared<bool>(true);
    clock().addListener([&, alive](qint64) {
        if (!*alive || acquireRunState().RunScans != 4 || !logOnDisk.isNull()) return;
        QFile f(eventLog);
        if (!f.open(QIODevice::ReadOnly)) return;
        logOnDisk = f.readAll();
        // Neither file can grow by a byte.
        limit.set(std::min(QFileInfo(path).size(), QFileInfo(eventLog).size()));
    });
    const QString cause = "the disk refused a scan of the run file";
    msgbox.expect(vbOK, "The logging run ended before Stop was pressed: " + cause + ".");
    start();
    *alive = false;
    EXPECT_EQ(msgbox.shown().size(), 1u) << msgbox.transcript().toStdString();
    msgbox.expect(vbOK, "The event log could not be written");
    logstatus("after the run", false, "BLK");
    const QByteArray logAtTheEnd = [&] {
        QFile f(eventLog);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    limit.lift();

    ASSERT_FALSE(logOnDisk.isNull());
    EXPECT_EQ(logAtTheEnd, logOnDisk) << "no line of the run's end reached the disk";
    EXPECT_EQ(decodedScan().OverflowType, WriteRefusedKind);
    EXPECT_FALSE(box.toolPowered());
    EXPECT_EQ(screen.windows, QStringList{"frmEventLog"});
    EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
    EXPECT_EQ(scansOnFile(path), 4);
    const QStringList told = {"The disk refused the scan of the run file " + path,
                              "Run ended before Stop : " + cause};
    const QStringList log = loggedTexts();
    for (const QString& line : told) EXPECT_EQ(log.filter(line).size(), 1) << line.toStdString();
    EXPECT_EQ(log.filter("The event log " + QDir::toNativeSeparators(eventLog) +
                         " could not be written: ")
                  .size(),
              1);

    logstatus("room again", false, "BLK");
    QFile f(eventLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(written.startsWith(QString::fromLatin1(logOnDisk)));
    qsizetype at = 0;
    for (const QString& line : told) {
        EXPECT_EQ(written.count(line), 1) << line.toStdString();
        EXPECT_GT(written.indexOf(line), at) << line.toStdString();
        at = written.indexOf(line);
    }
    EXPECT_TRUE(written.endsWith("  room again\r\n"));
}

// The project's folder is gone from the disk when Start is pressed (another program or the
// operator removed it): the disk refuses the new file's header. The run ends before its stream,
// the tool powered down, nothing made on disk, the event log telling why, and the screen ready
// for the next run as Start found it.
TEST_F(AcquireRunTest, ARunWhoseHeaderTheDiskRefusesLeavesTheScreenReady) {
    const struct {
        const char* code;
        const char* fileId;
        bool depth;
        const char* streamCommand;
        bool caliper;  // its run starts from the arm's window: Start stays off
    } cases[] = {
        {"K101", "GAM", false, "V", false},   {"K101", "GAM", true, "V", false},
        {"K318", "SON", false, "#Sa", false}, {"K318", "SON", true, "#Sa", false},
        {"K160", "CAL", false, "V", true},
    };
    RecordingSonicScreen sonicScreen;
    struct Uninstall {
        ~Uninstall() { setSonicScreen(nullptr); }
    } const uninstall;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.depth ? " depth" : " time"));
        prepare();
        const bool sonic = QString(c.code) == "K318";
        setSonicScreen(sonic ? &sonicScreen : nullptr);
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool(c.code);
        // A frame a second of the sonic tool needs the fast line.
        if (sonic) config.baud = 115200;
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        box.clearCommands();
        if (c.depth)
            depthSampling(5.0f);
        else
            timeSampling(1.0f);
        ASSERT_TRUE(QDir(projectFolder()).removeRecursively());
        const QString path = runFilePath(projectFolder(), "ABC-001", c.fileId, 1);
        sonic ? startSonic() : start();

        const QStringList log = loggedTexts();
        EXPECT_TRUE(log.contains("The disk refused the header of the run file " + path))
            << log.filter("refused").join("|").toStdString();
        EXPECT_TRUE(log.contains("Reason : its folder is not there"))
            << log.filter("Reason").join("|").toStdString();
        EXPECT_EQ(decodedScan().OverflowType, WriteRefusedKind);
        EXPECT_EQ(screen.windows, QStringList{"frmEventLog"});
        EXPECT_FALSE(box.commandTexts().contains(c.streamCommand));
        EXPECT_FALSE(box.toolPowered());
        EXPECT_FALSE(QFileInfo::exists(projectFolder()));
        EXPECT_TRUE(runState().RunFileName.isEmpty());
        EXPECT_FALSE(sonicScreen.panelShown);
        EXPECT_FALSE(screen.loggingTime);
        EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
        // Ready: nothing to stop, Start on (a caliper tool's button instead), state "OFF".
        EXPECT_TRUE(screen.bannerHidden);
        EXPECT_TRUE(screen.logPictureCleared);
        EXPECT_FALSE(screen.stopEnabled);
        EXPECT_EQ(screen.startEnabled, !c.caliper);
        EXPECT_EQ(screen.caliperShown, c.caliper);
        EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    }
}

TEST_F(AcquireRunTest, ARunFileThatAppearsAtTheNameBeforeTheHeaderIsKept) {
    // Another copy of the program, or a copy from another logging computer, puts a run at the
    // chosen name while the tool is being set up: the run ends, and that file stays as it was.
    const QString path = runFile(1);
    const QByteArray theirs(5000, 'x');
    veksim::VekBox& box = boxFor("K101");
    timeSampling(0.5f);
    stopAfter(box, 3000);
    auto alive = std::make_shared<bool>(true);
    bool placed = false;
    clock().addListener([&, alive](qint64) {
        if (!*alive || placed || !box.commandTexts().contains("!30,250")) return;
        placed = true;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(theirs);
    });
    msgbox.expect(1, "already exists");
    start();
    *alive = false;
    EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), theirs);
    EXPECT_FALSE(box.commandTexts().contains("V"));
    EXPECT_FALSE(box.toolPowered());
    // Nothing was recorded: the screen is ready for the next run.
    EXPECT_FALSE(screen.stopEnabled);
    EXPECT_TRUE(screen.startEnabled);
}

TEST_F(AcquireRunTest, TheSummaryGivesTheRunsTimeRangeAndSpeedWordForWord) {
    veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0, 20.0);
    timeSampling(0.5f);
    stopAfter(box, 12000, [&box] { box.setWinchSpeed(0); });
    start();
    const QStringList log = loggedTexts();
    const float minutes = runState().ElapsedMinutes;
    ASSERT_GT(minutes, 0.0f);
    EXPECT_TRUE(log.contains("Logging run finished - time elapsed " + CStr(minutes) + " mins"))
        << log.filter("Logging run finished").join("|").toStdString();
    qint32 scans = 0;
    float first = 0;
    float last = 0;
    QString units;
    ASSERT_TRUE(checkfiledepthrange(runFile(1), scans, first, last, units));
    ASSERT_GT(last - first, 0.5f);
    EXPECT_TRUE(log.contains("Depth range on file " + Format(double(first), "###0.00") + " to " +
                             Format(double(last), "###0.00")));
    EXPECT_TRUE(log.contains("Average logging speed " +
                             Format(std::abs(double(first) - last) / minutes, "#0.0")))
        << log.filter("Average logging speed").join("|").toStdString();
    EXPECT_TRUE(log.filter("No data scans").isEmpty());
}

// A file holding one scan is a file with scans: its summary gives the range of that scan, and
// never says that no scan was written.
TEST_F(AcquireRunTest, TheSummaryOfARunWithOneScanOnFileGivesItsDepth) {
    boxFor("K101");
    timeSampling(0.5f);
    // Stop is pressed as soon as the first scan to go on file (the fourth: the first three start
    // the run) is taken, before the box sends the next.
    auto alive = std::make_shared<bool>(true);
    clock().awaiting("the run's first scan to go on file");
    clock().addListener([alive](qint64) {
        if (*alive && decodedScan().ScansReceived >= 4) runState().LoggingActive = false;
    });
    start();
    *alive = false;
    qint32 scans = 0;
    float first = 0;
    float last = 0;
    QString units;
    ASSERT_TRUE(checkfiledepthrange(runFile(1), scans, first, last, units));
    ASSERT_EQ(scans, 1);
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.contains("Depth range on file " + Format(double(first), "###0.00") + " to " +
                             Format(double(first), "###0.00")))
        << log.filter("Depth range").join("|").toStdString();
    EXPECT_TRUE(log.filter("No data scans").isEmpty());
}

// The after-run choice calls a run complete only when it put scans on file: a run stopped before
// its first scan (a depth run whose winch never moved) or one that did not record says so under
// its heading.
TEST_F(AcquireRunTest, TheAfterRunChoiceSaysWhetherTheRunPutScansOnFile) {
    const struct {
        const char* name;
        bool record;
        double winchSpeed;
        const char* heading;
        const char* note;
    } cases[] = {
        {"scans on file", true, 6.0, "LOGGING RUN COMPLETE", ""},
        {"winch standing", true, 0.0, "LOGGING RUN ENDED", "No data scans written to file."},
        {"not recording", false, 6.0, "LOGGING RUN ENDED",
         "Recording was off: no data written to file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        runState().RecordData = c.record;
        veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, c.winchSpeed, 20.0);
        depthSampling(5.0f);
        stopAfter(box, 6000, [&box] { box.setWinchSpeed(0); });
        QString heading, note;
        bool noteShown = false;
        screen.continueChoice = [&] {
            frmContinue& w = frmContinue::instance();
            heading = w.Label1->text();
            note = w.lbnoscans->text();
            noteShown = w.lbnoscans->isVisibleTo(&w);
            frmContinue::unload();
        };
        start();
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
        EXPECT_EQ(heading, c.heading);
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(noteShown, QString(c.note) != "");
        // The file of a run stopped before its first scan keeps its header.
        EXPECT_EQ(QFileInfo::exists(runFile(1)), c.record);
    }
}

// Stop pressed while a frame is part-way on the line (the box pauses inside each frame from the
// tenth on, 1.5 s at 9600 baud): the run was stopped, and is told so, whether the line has stood
// a while or the frame's bytes were still coming. The part frame is not kept, and the event log
// says how many bytes were left.
TEST_F(AcquireRunTest, StopPressedWhileAScanIsPartWayOnTheLineIsToldAsAStop) {
    const struct {
        const char* name;
        qint64 afterFirstHalfMs;  // Stop pressed this long after the frame's first half left
    } cases[] = {{"line standing", 400}, {"bytes still coming", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        veksim::Faults faults;
        faults.fromFrame = 10;
        faults.splitGapMs = 1500;
        veksim::VekBox& box = boxFor("K101", faults);
        timeSampling(0.5f);
        const qint64 after = c.afterFirstHalfMs;
        auto pressed = std::make_shared<bool>(false);
        clock().awaiting("the tenth frame's first half, to press Stop");
        clock().addListener([&box, after, pressed](qint64 now) {
            if (*pressed || box.dataFramesSent().size() < 10) return;
            if (now < box.dataFramesSent()[9].sentMs + after) return;
            *pressed = true;
            runState().LoggingActive = false;
        });
        // No message: the run was not cut short.
        start();

        EXPECT_TRUE(*pressed);
        EXPECT_EQ(msgbox.shown().size(), 0u) << msgbox.transcript().toStdString();
        EXPECT_EQ(decodedScan().OverflowType, 0);
        EXPECT_EQ(acquireRunState().EndCause, "");
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
        const QStringList log = loggedTexts();
        EXPECT_TRUE(log.filter("Run ended before Stop").isEmpty());
        EXPECT_TRUE(log.filter("Time-out").isEmpty());
        EXPECT_TRUE(log.filter("Buffer overflow").isEmpty());
        // The frame's first half: 7 of its 15 bytes.
        EXPECT_TRUE(
            log.contains("Stop pressed while a scan was part-way on the line : 7 bytes not kept"))
            << log.filter("Stop pressed").join("|").toStdString();
        // Frames 4 to 9 are on file (the third is the run's reference), the tenth is not.
        EXPECT_EQ(decodedScan().ScansReceived, 9);
        EXPECT_EQ(scansOnFile(runFile(1)), 6);
        EXPECT_EQ(appState().ProgramState, ProgramState::Off);
        EXPECT_TRUE(screen.startEnabled);
        EXPECT_FALSE(box.toolPowered());
    }
}

// The speed each scan carries to the file is the winch's as the box's frames time it, though a
// frame in doubt is taken only once the next frame begins (at Stop, however long after the winch
// stood): here every frame, its current word's low byte (7.7 mA on this one-channel Vek4) being
// the length byte. Down at 6 m/min by 5 cm, the winch stands 10 s once 20 scans are on file
// (longer than the box's clock counts between two frames) and then goes on; it stands again
// before Stop.
TEST_F(AcquireRunTest, EachScanCarriesTheSpeedOfTheBoxsFramesThoughTakenLate) {
    veksim::Faults inDoubt;
    inDoubt.fromFrame = 1;
    inDoubt.currentMa = 7.7;
    veksim::VekBox& box = boxFor("K101", inDoubt, veksim::BoxModel::Vek4, 6.0, 20.0);
    depthSampling(5.0f);
    auto pausedAt = std::make_shared<qint64>(-1);
    auto standing = std::make_shared<bool>(false);
    clock().addListener([&box, pausedAt, standing](qint64 now) {
        if (*pausedAt < 0 && acquireRunState().RunScans >= 20) {
            *pausedAt = now;
            box.setWinchSpeed(0);
        } else if (*pausedAt >= 0 && !*standing && now >= *pausedAt + 10000) {
            *standing = true;
            box.setWinchSpeed(6.0);
        }
    });
    stopAfter(box, 30000, [&box] { box.setWinchSpeed(0); });
    start();

    const auto layout = readableRunFile(runFile(1));
    ASSERT_TRUE(layout);
    ASSERT_GE(layout->scans, 30);
    const QByteArray all = platform::readWholeFile(runFile(1));
    // The depth (thousandths of a metre) and the speed (hundredths of a metre a minute).
    const auto scanAt = [&](qint64 n) { return RecordReader(all.mid(layout->scanOffset(n), 12)); };
    // The last frame the box sent before the pause, on file.
    ASSERT_GE(*pausedAt, 0);
    qint64 beforePause = 0;
    double lastDepthBefore = 0;
    for (const veksim::SentDataFrame& f : box.dataFramesSent())
        if (f.sentMs < *pausedAt) lastDepthBefore = f.depthCount * 2.5;
    for (qint64 n = 1; n <= layout->scans; ++n)
        if (std::abs(scanAt(n).i32(0) - lastDepthBefore) <= 1) beforePause = n;
    ASSERT_GT(beforePause, 4);
    // From the fourth scan on the speed is measured through two intervals: each scan up to the
    // pause, and the last, came with the winch at 6 m/min.
    std::vector<qint64> checked;
    for (qint64 n = 4; n <= beforePause; ++n) checked.push_back(n);
    checked.push_back(layout->scans);
    for (const qint64 n : checked) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(scanAt(n).i32(8) / 100.0, 6.0, 0.15);
    }
}

}  // namespace
