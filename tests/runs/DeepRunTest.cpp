// Runs deeper than 2000 of their depth unit: a run recorded on the simulated box is read back
// whole, every scan at its depth, by every reader of the program; and a depth no run file can
// hold ends the run before its scan is written.

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <functional>

#include "AcquireRunSupport.h"
#include "core/FeetAndMetres.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/LogDetails.h"
#include "equipment/MonitorTrace.h"
#include "printing/BatchExport.h"
#include "printing/LasChecker.h"
#include "printing/LasExport.h"
#include "printing/PrintEntry.h"
#include "printing/frmLASexport.h"
#include "review/FileDetails.h"
#include "review/LogEditor.h"
#include "review/MergeRuns.h"
#include "review/ReviewPlot.h"
#include "review/SpliceRuns.h"
#include "runs/RunNumbering.h"
#include "state/LiveRings.h"
#include "state/PrintState.h"
#include "support/ScreenRecorders.h"

namespace {

// What a reader read back of a run file: its scans (-1 where it counts none) and its first and
// last depth, in the file's depth unit.
struct ReadBack {
    qint64 scans = -1;
    double first = 0;
    double last = 0;
};

// The number written after `before` in `text` (thousands separated by commas or not).
double numberAfter(const QString& text, const QString& before) {
    const QRegularExpression number(QRegularExpression::escape(before) +
                                    "\\s*(-?[0-9,]+\\.?[0-9]*)");
    const QRegularExpressionMatch m = number.match(text);
    EXPECT_TRUE(m.hasMatch()) << "no number after \"" << before.toStdString() << "\" in \""
                              << text.toStdString() << "\"";
    return m.captured(1).remove(',').toDouble();
}

// The status line of an export, which these tests do not look at.
class UnseenStatus : public LasExportStatus {
  public:
    void clear() override {}
    void printAt(int, int, const QString&) override {}
};

// The depths of the LAS file of the run file just exported: its first row, and its last less the
// largest sensor offset of the logs (the export's grid runs that far past the deepest scan, so
// that each log, placed at its sensor's depth, covers the run).
ReadBack lasRows(const QString& runFilePath, qint64 scans, double metresPerUnit) {
    const las_check::Parsed las = las_check::parse(platform::readWholeFile(lasFileOf(runFilePath)));
    EXPECT_TRUE(las.problems.isEmpty()) << las.problems.join(" | ").toStdString();
    if (las.rows.isEmpty()) return {scans, 0, 0};
    const LoadedLogStore& st = loadedLogStore();
    double largestOffset = 0;
    for (int c = 1; c < st.ChanCount; ++c)
        largestOffset = std::max(largestOffset, double(st.ChanOffset(c)));
    return {scans, las.rows.first().first(),
            las.rows.last().first() - largestOffset / metresPerUnit};
}

class DeepRunTest : public AcquireRunTest {
  protected:
    // The gamma tool on a box found on COM1, its winch going down at `metresPerMinute` from
    // `fromMetres` with no bottom in reach; box and program count depths with the winch's depth
    // scale factor `factor`.
    veksim::VekBox& deepBox(veksim::BoxModel model, double metresPerMinute, double fromMetres,
                            double factor = 1.0) {
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool("K101");
        config.model = model;
        config.winchSpeed = metresPerMinute;
        config.startDepth = fromMetres;
        config.bottomDepth = 1e9;
        config.depthFactor = factor;
        equipmentState().CurrentWinchRec.DepthFactor = factor;
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        EXPECT_NE(linkState().VekModel, VekBoxModel::None);
        return box;
    }
    // A depth run of the gamma tool, every 10 cm, in `units` from `fromMetres` down at 6 m/min
    // (the box's set-up takes the first metre or so) until the winch stops and Stop is pressed
    // after `seconds`; the driller's depth far below. The run's file.
    QString recordRun(DepthUnits units, double fromMetres, qint64 seconds) {
        prepare();
        useUnits(units);
        displayState().DrillerDepthValue = 10000;
        depthSampling(10);
        settings().SamplingMethodShown = SamplingMethod::Depth;
        settings().SamplingStep = "10";
        veksim::VekBox& box = deepBox(veksim::BoxModel::Vek4, 6.0, fromMetres);
        stopAfter(box, seconds * 1000, [&box] { box.setWinchSpeed(0); });
        start();
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
        return runFile(1);
    }
    static void useUnits(DepthUnits units) {
        settings().DepthUnits = units;
        settings().DepthUnitFactor = units == DepthUnits::Feet ? 1.0 / MetresPerFoot : 1.0;
    }
    QStringList printCalls;
};

}  // namespace

// A run in feet from 1990 to 2010 ft, and one in metres from 2400 to 2420 m: each reader reads
// every scan at its depth. Files, exports and merges are the program's own, in the run's project.
TEST_F(DeepRunTest, EveryReaderReadsBackEveryScanOfARunDeeperThan2000OfItsUnit) {
    struct Run {
        DepthUnits units;
        double fromMetres;
        qint64 seconds;
        double firstBelow, lastAbove;  // in the run's unit: the run passes 2000 of it
    };
    const Run runs[] = {{DepthUnits::Feet, 1990 * MetresPerFoot - 1.5, 70, 1990.0, 2010.0},
                        {DepthUnits::Metres, 2400.0 - 1.5, 210, 2400.0, 2420.0}};
    const QString hole = "ABC-001";

    // Each reader, how far from a scan's depth (metres) its depths may lie, and what it read.
    struct Reader {
        const char* name;
        double toleranceMetres;
        std::function<ReadBack(const QString& path, double metresPerUnit)> read;
    };
    const auto storeRead = [] {
        const LoadedLogStore& st = loadedLogStore();
        if (st.ScanCount < 1) return ReadBack{st.ScanCount, 0, 0};
        return ReadBack{st.ScanCount, st.logData(1, 1, 1), st.logData(1, 1, st.ScanCount)};
    };
    const auto textWidth = [](const QString& t) { return int(t.size()) * 6; };
    const std::vector<Reader> readers = {
        {"review: the file manager's Plot", 0.001,
         [&](const QString& path, double) {
             EXPECT_TRUE(plotRunFile(path, 800, textWidth, false).loaded);
             return storeRead();
         }},
        {"file details of the plotted file", 0.002,
         [&](const QString& path, double) {
             EXPECT_TRUE(plotRunFile(path, 800, textWidth, false).loaded);
             const QString text = logDetailsText();
             return ReadBack{qint64(numberAfter(text, "Number data scans on file")),
                             numberAfter(text, "Start depth"), numberAfter(text, "End")};
         }},
        {"file details of the file manager", 0.001,
         [](const QString& path, double) {
             QString text;
             for (const FileDetailLine& line : tarvikDetailView(path).lines)
                 text += line.text + "\n";
             return ReadBack{qint64(numberAfter(text, "Number of data scans")),
                             numberAfter(text, "Start depth"), numberAfter(text, "End")};
         }},
        {"print", 0.001,
         [this](const QString& path, double) {
             testing_support::recordPrintEntryScreenHooks(printCalls);
             printEntryHooks().showPrintWindow = [] {};
             doprintlog(path);
             const PrintState& ps = printState();
             return ReadBack{loadedLogStore().ScanCount, ps.PrintDepthStart, ps.PrintDepthEnd};
         }},
        // The export's grid ends a step short of its end at most.
        {"LAS export", 0.101,
         [](const QString& path, double metresPerUnit) {
             QFile::remove(lasFileOf(path));
             EXPECT_TRUE(prepareExport(path));
             frmLASexport& w = frmLASexport::instance();
             const qint64 scans = qint64(numberAfter(w.lbscan.Caption(), "Total of"));
             w.comselectall.Click();
             w.comexport.Click();
             frmLASexport::unload();
             return lasRows(path, scans, metresPerUnit);
         }},
        {"batch export", 0.101,
         [](const QString& path, double metresPerUnit) {
             QFile::remove(lasFileOf(path));
             LocateToolsInFiles();
             batchToolClicked(0);
             comnext_Click();
             batchExportState().currentIN = 0;
             comadd_Click();
             comnext_Click();
             batchLogClicked(0);
             comnext_Click();
             UnseenStatus status;
             exportBatchFiles(status);
             return lasRows(path, -1, metresPerUnit);
         }},
        // The merge works in metres on a grid of the run's 10 cm step from the top it offers (to
        // the decimetre), and interpolates between the scans around each grid depth, the last
        // scan never the lower one: the merged file read back holds the run's values from its top
        // to its last scan but one.
        {"merge", 0.201,
         [&](const QString& path, double metresPerUnit) {
             const QString folder = QFileInfo(path).path();
             locateMergeRuns(folder, hole);
             MergeList& m = mergeList();
             EXPECT_GE(m.MergeRunCount, 1);
             if (m.MergeRunCount < 1) return ReadBack{};
             m.MergeRunSelected[0] = 1;
             MergeFields fields;
             EXPECT_TRUE(SetMergeParameters(fields));
             const MergeOutcome out = mergeTickedRuns(folder, hole, fields);
             EXPECT_TRUE(out.written);
             qint32 a = 0, b = 0;
             EXPECT_TRUE(Tarvikfileopen(out.path, 1, a, b));
             QFile::remove(out.path);
             const LoadedLogStore& st = loadedLogStore();
             ReadBack r;
             for (int i = 1; i <= st.ScanCount; ++i) {
                 if (st.logData(1, 3, i) == st.LoadedNullValue) continue;
                 const double depth = st.logData(1, 1, i) / metresPerUnit;
                 if (r.first == 0) r.first = depth;
                 r.last = depth;
             }
             return r;
         }},
        {"splice", 0.001,
         [](const QString& path, double) {
             EXPECT_TRUE(LoadSpliceData(path, 1));
             const SpliceState& s = spliceState();
             const std::vector<qint32>& depths = s.SpliceData(1)(1);
             if (depths.empty()) return ReadBack{0, 0, 0};
             return ReadBack{s.SpliceScans(1), depths.front() * 0.001, depths.back() * 0.001};
         }},
        {"Edit a Log", 0.001,
         [](const QString& path, double) {
             EXPECT_TRUE(loadFileForEditing(path));
             const LoadedLogStore& st = loadedLogStore();
             return ReadBack{st.ScanCount, st.FileDepthMin, st.FileDepthMax};
         }},
        // The live rings hold metres, the last depth to the centimetre.
        {"the append check of the latest run", 0.005,
         [](const QString& path, double metresPerUnit) {
             runState().RunFileName = path;
             bool ok = false;
             CheckLatestRunSpecs(ok);
             EXPECT_TRUE(ok);
             const LiveRings& r = liveRings();
             return ReadBack{r.RingCount, r.FirstScanDepth / metresPerUnit,
                             r.LastScanDepth / metresPerUnit};
         }},
        // The trace holds metres, each depth moved by the sensor's offset.
        {"the calibration monitor trace", 0.002,
         [](const QString& path, double metresPerUnit) {
             MonitorTraceState& m = monitorTraceState();
             m.MonitorFile = path;
             getMonitorSensorValues(path, 2);
             LoadMonitorData(2, 1);
             if (m.MonitorCount < 1) return ReadBack{0, 0, 0};
             const double offset = m.MonitorOffset * 0.01;
             return ReadBack{m.MonitorCount, (m.MonitorTrace(1, 1) - offset) / metresPerUnit,
                             (m.MonitorTrace(1, m.MonitorCount) - offset) / metresPerUnit};
         }},
    };

    for (const Run& run : runs) {
        const bool feet = run.units == DepthUnits::Feet;
        SCOPED_TRACE(feet ? "a run in feet" : "a run in metres");
        const QString path = recordRun(run.units, run.fromMetres, run.seconds);
        // The file as the run wrote it: every scan, 10 cm apart, across 2000 of its unit.
        const std::vector<double> depths = fileDepths(path);
        ASSERT_GT(depths.size(), 60u);
        EXPECT_LT(depths.front(), run.firstBelow);
        EXPECT_GT(depths.back(), run.lastAbove);
        const double metresPerUnit = feet ? MetresPerFoot : 1.0;
        for (const Reader& reader : readers) {
            SCOPED_TRACE(reader.name);
            useUnits(run.units);
            const ReadBack r = reader.read(path, metresPerUnit);
            if (r.scans >= 0) {
                EXPECT_EQ(r.scans, qint64(depths.size()));
            }
            const double tolerance = reader.toleranceMetres / metresPerUnit;
            EXPECT_NEAR(r.first, depths.front(), tolerance);
            EXPECT_NEAR(r.last, depths.back(), tolerance);
        }
        EXPECT_EQ(msgbox.shown().size(), 0u) << msgbox.transcript().toStdString();
    }
}

// A winch whose depth scale factor is 100 takes the tool past the deepest depth a run file holds
// (2,147,483.646 of its unit). The run ends before a scan there is written, telling the depth and
// what a file holds; every scan before it is on file, and the after-run choice follows as after
// any run cut short.
TEST_F(DeepRunTest, ADepthNoRunFileHoldsEndsTheRunBeforeAScanThereIsWritten) {
    struct Case {
        DepthUnits units;
        veksim::BoxModel model;
        double fromMetres;
        const char* holds;
    };
    const Case cases[] = {
        {DepthUnits::Feet, veksim::BoxModel::Vek4, 654400.0,
         "(-2,147,483.646 to 2,147,483.646 ft)"},
        {DepthUnits::Metres, veksim::BoxModel::Vek2Plus, 2147300.0,
         "(-2,147,483.646 to 2,147,483.646 m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holds);
        prepare();
        useUnits(c.units);
        displayState().DrillerDepthValue = 1e7f;
        timeSampling(0.5f);
        // 10 m a second, the box's counter well within its 24 bits.
        veksim::VekBox& box = deepBox(c.model, 600.0, c.fromMetres, 100.0);
        // The winch stops and Stop is pressed, should the run not end by itself.
        stopAfter(box, 30000, [&box] { box.setWinchSpeed(0); });
        const size_t shownBefore = msgbox.shown().size();
        msgbox.expect(vbOK, "The logging run ended before Stop was pressed: the tool reached ");
        start();
        ASSERT_EQ(msgbox.shown().size(), shownBefore + 1);
        const platform::MessageBoxCall& told = msgbox.shown().back();
        EXPECT_TRUE(
            told.prompt.contains(QString(", beyond the depths a run file holds ") + c.holds + "."))
            << told.prompt.toStdString();
        EXPECT_EQ(told.title, "Data error");
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
        EXPECT_EQ(stopPressedAtMs, -1);

        // Every scan on file lies within what the file holds, the last a step of the run short of
        // its end at most (10 m/s times 0.5 s), and the message counts them.
        const std::vector<double> depths = fileDepths(runFile(1));
        ASSERT_GE(depths.size(), 5u);
        for (const double d : depths) EXPECT_LE(d, 2147483.646);
        const double step = 5.0 / (c.units == DepthUnits::Feet ? MetresPerFoot : 1.0);
        EXPECT_GT(depths.back(), 2147483.646 - step);
        EXPECT_TRUE(told.prompt.contains("keeps the " + QString::number(depths.size()) + " scans"))
            << told.prompt.toStdString();
        EXPECT_EQ(testing_support::loggedTexts()
                      .filter("Run ended before Stop : the tool reached ")
                      .size(),
                  1);
    }
}
