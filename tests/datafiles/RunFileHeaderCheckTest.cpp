/*
 * Records one good run, damages copies of its bytes in memory, writes each copy out as a file of
 * its own and runs the layout check and the file's readers over it. A table gives each copy either
 * the message it must be refused with or the number of whole scans and the last depth it must
 * give. The readers work on global state that outlives a case, so the test plants known values
 * before a call and compares them afterwards. An expected message box has to be queued before the
 * call that raises it. A second test puts an empty file among the inputs of a merge and checks
 * that no output file appears.
 */
#include "datafiles/RunFileHeaderCheck.h"

#include <QtEndian>

#include <limits>

#include "RunFileFixture.h"
#include "datafiles/MergedFileHeader.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileReader.h"
#include "equipment/MonitorTrace.h"
#include "link/DemoReplay.h"
#include "review/ReviewPlot.h"
#include "runs/DemoSetup.h"
#include "runs/RunNumbering.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {
// A change of a run file's bytes: a Long or an Integer at an offset, a cut, or `value` blanks or
// NULs.
struct Edit {
    // The kind decides which of the other fields count. A Long is written as 32 bits and an
    // Integer as 16, both little-endian, and a default Edit changes nothing.
    enum Kind { None, Cut, Long, Integer, Sonic, Single, Blanks, Nuls } kind = None;
    // A byte offset from the start of the file; for Cut it is the length that remains, and Sonic
    // ignores it.
    qint64 at = 0;
    // The number written for Long and Integer, the samples a waveform for Sonic, and the count of
    // bytes overwritten for Blanks and Nuls.
    qint32 value = 0;
    // Read for Single alone. It comes last, so the table's Single edits pass a 0 for value to
    // reach it.
    float single = 0;
};
}  // namespace

class RunFileHeaderCheckTest : public RunFileTest {
  protected:
    // The demo replay from the file's first scan, the winch running, as if the file said more.
    static void startReplay(const QString& path) {
        RunState& run = runState();
        run.DemoFile = path;
        run.DemoScanIndex = 1;
        // No file in the table holds more than three scans, so the replay runs past the file's end
        // long before this count.
        run.DemoScanCount = 1000;
        run.DemoSpeedFactor = 1;
        // A refused replay clears this flag and LoggingActive, and both outlive the case, so each
        // replay has to set them again; otherwise a later check that they were cleared would prove
        // nothing.
        run.WinchRunning = true;
        run.LoggingActive = true;
        decodedScan().LastRecordedDepth = -9999;
    }
};

// Each damaged or contradictory file through every reader that takes scans from a run file: each
// reads the whole scans the file holds or refuses with the one message naming the field.
TEST_F(RunFileHeaderCheckTest, EveryReaderReadsTheWholeScansOrRefusesWithOneMessage) {
    // Five sensors: six channels, 52-byte scans; three scans at 10, 10.05 and 10.1 m.
    const QString good = recordRun("BH-7_GAMMA_01.trv", {10.0f, 10.05f, 10.1f});
    const QByteArray bytes = fileBytes(good);
    // The table's cuts and scan counts rest on this size, 26188 + 156 = 26344 bytes. Were the
    // header or the scan to change length, the test stops here instead of failing case by case.
    ASSERT_EQ(bytes.size(), 26188 + 3 * 52);
    constexpr int channelsAt = runfile::ToolRecordOffset + 96;
    constexpr int scanLengthAt = 80;
    constexpr int dataStartAt = 64;
    // Channel c's calibration counts.
    constexpr auto calPointsAt = [](int c) {
        // Channels count from 1 and each count takes two bytes, so channel 3 lies 4 bytes past the
        // first. Channel 1 is the speed, which is why channel 3 is reported as S2 and channel 6 as
        // S5.
        return runfile::CalibrationOffset + 4080 + 2 * (c - 1);
    };
    // A fit of order n needs n + 1 coefficients. With room for 20, order 19 is the highest read
    // and 20 the first refused.
    constexpr auto fitOrderAt = [](int c) {
        return runfile::CalibrationOffset + 7640 + 2 * (c - 1);
    };
    // Channel c's sensor offset, a Single in centimetres.
    constexpr auto offsetAt = [](int c) { return runfile::ToolRecordOffset + 818 + 4 * (c - 1); };
    const float inf = std::numeric_limits<float>::infinity();

    struct Case {
        // Shown with a failure, and also read by the loop: a name starting with a small "sonic"
        // marks a file whose layout must come out as sonic.
        const char* name;
        std::vector<Edit> edits;
        const char* refusal;  // part of the message, or nullptr when the file is read
        // Whole scans the readers must find; not looked at when a refusal is given.
        qint64 scans;
        // Depth of the last whole scan, or 0 for a file that is read but holds none; also unused
        // for a refusal.
        float lastDepth;
    };
    // A scan takes 4 bytes a channel and 28 more: 52 for 6 channels, 92 for 16. Changing Channels
    // alone therefore contradicts ScanLength and is refused, while changing both to agree is read,
    // with one whole 92-byte scan in the 156 data bytes. Limits are tried on both sides: an offset
    // of -10000 cm is read and -10000.5 cm is refused.
    std::vector<Case> cases = {
        {"whole", {}, nullptr, 3, 10.1f},
        {"cut inside scan 3", {{Edit::Cut, 26188 + 2 * 52 + 30}}, nullptr, 2, 10.05f},
        {"cut after scan 1", {{Edit::Cut, 26188 + 52}}, nullptr, 1, 10.0f},
        {"header only", {{Edit::Cut, 26188}}, nullptr, 0, 0.0f},
        {"Channels 16",
         {{Edit::Integer, channelsAt, 16}},
         "its ScanLength is 52 (a scan of 16",
         0,
         0},
        {"Channels 16, ScanLength 92",
         {{Edit::Integer, channelsAt, 16}, {Edit::Long, scanLengthAt, 92}},
         nullptr,
         1,
         10.0f},
        {"Channels 1", {{Edit::Integer, channelsAt, 1}}, "its ScanLength is 52 (a scan of 1", 0, 0},
        {"Channels 0", {{Edit::Integer, channelsAt, 0}}, "its Channels is 0 (1 to 16", 0, 0},
        {"Channels 17", {{Edit::Integer, channelsAt, 17}}, "its Channels is 17", 0, 0},
        {"Channels -1", {{Edit::Integer, channelsAt, -1}}, "its Channels is -1", 0, 0},
        {"Channels 1000", {{Edit::Integer, channelsAt, 1000}}, "its Channels is 1000", 0, 0},
        {"ScanLength 0", {{Edit::Long, scanLengthAt, 0}}, "its ScanLength is 0 (a scan of 6", 0, 0},
        {"ScanLength 1", {{Edit::Long, scanLengthAt, 1}}, "its ScanLength is 1 ", 0, 0},
        {"ScanLength -44", {{Edit::Long, scanLengthAt, -44}}, "its ScanLength is -44", 0, 0},
        {"ScanLength huge",
         {{Edit::Long, scanLengthAt, 2147483647}},
         "its ScanLength is 2147483647",
         0,
         0},
        {"DataStart -1", {{Edit::Integer, dataStartAt, -1}}, "its DataStart is -1", 0, 0},
        {"DataStart 0", {{Edit::Integer, dataStartAt, 0}}, "its DataStart is 0", 0, 0},
        {"DataStart beyond", {{Edit::Integer, dataStartAt, 30000}}, "its DataStart is 30000", 0, 0},
        // A sonic file of 26 samples a waveform: 152-byte scans, one whole in the 156 bytes.
        {"sonic", {{Edit::Sonic, 0, 26}, {Edit::Long, scanLengthAt, 152}}, nullptr, 1, 10.0f},
        {"sonic ScanLength 52", {{Edit::Sonic, 0, 26}}, "its ScanLength is 52 (a sonic scan", 0, 0},
        {"sonic samples 0", {{Edit::Sonic, 0, 0}}, "its SonicSamples is 0", 0, 0},
        {"sonic samples -5", {{Edit::Sonic, 0, -5}}, "its SonicSamples is -5", 0, 0},
        // The calibration of each channel: 20 points and coefficients at most.
        {"CalPoints 21",
         {{Edit::Integer, calPointsAt(3), 21}},
         "its log S2 has 21 calibration points (0 to 20 are read)",
         0,
         0},
        {"CalPoints -1",
         {{Edit::Integer, calPointsAt(6), -1}},
         "its log S5 has -1 calibration points",
         0,
         0},
        {"FitOrder 20",
         {{Edit::Integer, fitOrderAt(3), 20}},
         "its log S2 has a calibration of order 20 (up to 19 is read)",
         0,
         0},
        {"FitOrder 32767",
         {{Edit::Integer, fitOrderAt(2), 32767}},
         "its log S1 has a calibration of order 32767",
         0,
         0},
        // Below 1 is uncalibrated; channels beyond Channels are never read.
        {"FitOrder -1, beyond Channels anything",
         {{Edit::Integer, fitOrderAt(3), -1},
          {Edit::Integer, calPointsAt(7), 32767},
          {Edit::Integer, fitOrderAt(20), 32767}},
         nullptr,
         3,
         10.1f},
        // A sensor within 100 m of the tool's reference, above or below it; none farther.
        {"offsets of 100 m",
         {{Edit::Single, offsetAt(2), 0, 10000}, {Edit::Single, offsetAt(6), 0, -10000}},
         nullptr,
         3,
         10.1f},
        {"S1 offset 1e12 cm",
         {{Edit::Single, offsetAt(2), 0, 1e12f}},
         "its log S1 has a sensor offset of 1E+12 cm (-10000 to 10000 cm are read)",
         0,
         0},
        {"offset just past 100 m",
         {{Edit::Single, offsetAt(6), 0, -10000.5f}},
         "its log S5 has a sensor offset of -10000.5 cm",
         0,
         0},
        {"offset infinite",
         {{Edit::Single, offsetAt(1), 0, inf}},
         "its log Speed has a sensor offset of",
         0,
         0},
        {"offset not a number",
         {{Edit::Single, offsetAt(3), 0, std::numeric_limits<float>::quiet_NaN()}},
         "its log S2 has a sensor offset of",
         0,
         0},
        // A log is named as the lists name it; one without a name by its channel.
        {"unnamed log's offset",
         {{Edit::Single, offsetAt(3), 0, 20000},
          {Edit::Blanks, runfile::ToolRecordOffset + 98 + 20 * 2, 20}},
         "its channel 3 has a sensor offset of 20000 cm",
         0,
         0},
        {"offset of a log whose name no writer set",
         {{Edit::Single, offsetAt(3), 0, 20000},
          {Edit::Nuls, runfile::ToolRecordOffset + 98 + 20 * 2, 20}},
         "its channel 3 has a sensor offset of 20000 cm",
         0,
         0},
        {"offset beyond Channels never read",
         {{Edit::Single, offsetAt(7), 0, 1e12f}},
         nullptr,
         3,
         10.1f},
    };
    // Cut at every header record boundary, and a byte short of the header.
    for (const int at : {0, 6, 128, 1152, 1664, 3164, 15164, 17164, 22188, 26187})
        cases.push_back({"cut in the header", {{Edit::Cut, at}}, "shorter than the 26188", 0, 0});

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy detaches from the good bytes on its first change, so no case sees the damage of
        // the one before.
        QByteArray b = bytes;
        // Edits apply in the order listed, and the writes below do not check the length, so an
        // edit after a Cut must still lie inside what is left.
        for (const Edit& e : c.edits) {
            if (e.kind == Edit::Cut) b.truncate(e.at);
            if (e.kind == Edit::Long) qToLittleEndian<qint32>(e.value, b.data() + e.at);
            if (e.kind == Edit::Integer) qToLittleEndian<qint16>(qint16(e.value), b.data() + e.at);
            if (e.kind == Edit::Single) qToLittleEndian<float>(e.single, b.data() + e.at);
            // As many bytes go in as come out, here and for Nuls, so the offsets of the fields
            // behind stay right.
            if (e.kind == Edit::Blanks) b.replace(e.at, e.value, QByteArray(e.value, ' '));
            if (e.kind == Edit::Nuls) b.replace(e.at, e.value, QByteArray(e.value, '\0'));
            if (e.kind == Edit::Sonic) {
                // The text is padded to the full 10 bytes it replaces; a shorter one would shift
                // the sample count and everything after it.
                b.replace(runfile::HoleHeaderOffset + 342, 10, "SONIC     ");
                qToLittleEndian<qint16>(qint16(e.value),
                                        b.data() + runfile::HoleHeaderOffset + 352);
            }
        }
        const QString path = projectFile("BH-8_GAMMA_" + QString::number(++n) + ".trv");
        platform::replaceFileAtomically(path, b);
        const bool sonic = QByteArray(c.name).startsWith("sonic");

        QString problem;
        // The layout check hands its problem back as text, so no message box is queued for it,
        // unlike the readers below.
        const std::optional<RunFileLayout> layout = runFileLayout(path, &problem);
        if (c.refusal) {
            EXPECT_FALSE(layout.has_value());
            const QString message = QString(c.refusal);
            // Taken before the first reader runs and compared after the replay, so a change by any
            // reader in between shows up.
            const RunFileHeader before = runFileRecords().FileHeaderRec;
            const qint32 storeBefore = loadedLogStore().ScanCount;
            qint32 a = -1, bb = -1;
            msgbox.expect(vbOK, message);
            EXPECT_FALSE(Tarvikfileopen(path, 1, a, bb));
            // The -1 shows that the reader itself sets the count to 0 on a refusal and does not
            // just leave it alone.
            qint32 scans = -1;
            float first = -1, last = -1;
            QString units;
            msgbox.expect(vbOK, message);
            EXPECT_FALSE(checkfiledepthrange(path, scans, first, last, units));
            EXPECT_EQ(scans, 0);
            msgbox.expect(vbOK, message);
            EXPECT_TRUE(readMonitorRunSensors(path).sensors.empty());
            monitorTraceState().MonitorFile = path;
            // A count that no file in the table would give; it must still be 7 after the refused
            // load.
            monitorTraceState().MonitorCount = 7;
            msgbox.expect(vbOK, message);
            LoadMonitorData(2, 1);
            EXPECT_EQ(monitorTraceState().MonitorCount, 7);
            runState().RunFileName = path;
            bool ok = true;
            msgbox.expect(vbOK, message);
            CheckLatestRunSpecs(ok);
            EXPECT_FALSE(ok);
            // Taken before the replay starts, since a refused file must stop the logging and the
            // winch without moving the depth shown.
            const float depthBefore = linkState().CurrentDepth;
            startReplay(path);
            msgbox.expect(vbOK, message);
            Vek_GetDemoValues();
            EXPECT_FALSE(runState().LoggingActive);
            EXPECT_FALSE(runState().WinchRunning);
            EXPECT_EQ(linkState().CurrentDepth, depthBefore);
            // No shared state changed.
            EXPECT_TRUE(runFileRecords().FileHeaderRec == before);
            EXPECT_EQ(loadedLogStore().ScanCount, storeBefore);
            // Nor does the demonstration's list take it, nor Plot show it.
            msgbox.expect(vbOK, message);
            EXPECT_FALSE(demoFileUsable(path));
            msgbox.expect(vbOK, message);
            EXPECT_FALSE(plotRunFile(
                             path, 1000, [](const QString&) { return 0; }, false)
                             .loaded);
            // One message was queued for each reader call, so nothing left over means that each of
            // them gave its own.
            EXPECT_EQ(msgbox.pending(), 0);
            continue;
        }
        // Has to be an ASSERT, as the layout is dereferenced next; a failure ends the whole test,
        // with the cases after it not run.
        ASSERT_TRUE(layout.has_value()) << problem.toStdString();
        EXPECT_EQ(layout->scans, c.scans);
        EXPECT_EQ(layout->sonic, sonic);
        qint32 scans = -1;
        float first = -1, last = -1;
        QString units;
        EXPECT_TRUE(checkfiledepthrange(path, scans, first, last, units));
        EXPECT_EQ(scans, c.scans);
        EXPECT_FLOAT_EQ(last, c.lastDepth);
        const MonitorRunSensors sensors = readMonitorRunSensors(path);
        EXPECT_EQ(sensors.depthRange, c.scans ? "File start depth  10.00  end depth  " +
                                                    QString::number(double(c.lastDepth), 'f', 2)
                                              : "No scans on this data file !");
        // A sonic file is checked up to here only; the replay, the full load and the monitor trace
        // are tried on the other files.
        if (sonic) continue;
        // The replay shows each whole scan, and past them the last whole one again, never a cut
        // scan; a file with none ends the demonstration with a message.
        startReplay(path);
        // Each call moves on one scan, and logging must still be active after the last whole one.
        for (qint64 i = 1; i <= c.scans; ++i) {
            Vek_GetDemoValues();
            EXPECT_TRUE(runState().LoggingActive) << "scan " << i;
        }
        // For the file cut inside scan 3, two calls have shown 10.05 m; the third meets only 30 of
        // 52 bytes and must leave 10.05 m standing. With no scans the loop never runs, and this is
        // the depth from before the replay.
        const float depthShown = linkState().CurrentDepth;
        if (c.scans == 0) msgbox.expect(vbOK, "holds no whole scan");
        Vek_GetDemoValues();
        EXPECT_EQ(runState().LoggingActive, c.scans > 0);
        EXPECT_EQ(linkState().CurrentDepth, depthShown);
        if (c.scans > 0) {
            EXPECT_FLOAT_EQ(linkState().CurrentDepth, c.lastDepth);
        }
        qint32 a = -1, bb = -1;
        EXPECT_TRUE(Tarvikfileopen(path, 1, a, bb));
        EXPECT_EQ(a, c.scans);
        monitorTraceState().MonitorFile = path;
        LoadMonitorData(2, 1);
        EXPECT_EQ(monitorTraceState().MonitorCount, c.scans);
    }
}

// The readable run comes first and the empty file second, so a merge that created its output after
// checking only the first input would fail here.
TEST_F(RunFileHeaderCheckTest, AMergeOfAFileThatIsNoRunIsRefusedBeforeAnythingIsWritten) {
    const QString good = recordRun("BH-7_GAMMA_01.trv", {10.0f});
    const QString empty = projectFile("BH-7_GAMMA_02.trv");
    platform::replaceFileAtomically(empty, QByteArray());
    MergeInputs m;
    m.mergeMINdepth = "10";
    // The lists from here on run side by side: entry i of each describes the same input run, so
    // they all hold MergeRunCount entries.
    m.mergeMAXdepth = "11";
    m.mergeinterval = "5";
    m.MergeRunCount = 2;
    m.MergeRunFile = {good, empty};
    m.MergeRunSelected = {1, 1};
    m.MergeRunChannels = {2, 2};
    m.MergeRunLogs = {"S1", "S1"};
    const QString merged = projectFile("BH-7_mergedlog_01.trv");
    msgbox.expect(vbOK, "BH-7_GAMMA_02.trv cannot be read: it is 0 bytes long");
    EXPECT_FALSE(merge_setupfileheader(m, merged));
    // Returning false is not enough: not even an empty or partly written merged file may be left
    // in the project folder.
    EXPECT_FALSE(QFileInfo::exists(merged));
}
