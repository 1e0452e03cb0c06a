// The batch LAS export of runs recorded on the simulated box and of files merged from them: each
// file's LAS holds that file's own logs, each at its depths with the values of the run it came
// from, under the names the export of that file alone gives them; a file whose logs are not the
// ones ticked is rejected in its row.

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "AcquireRunSupport.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "printing/BatchExport.h"
#include "printing/LasChecker.h"
#include "printing/LasExport.h"
#include "printing/LasExportList.h"
#include "review/MergeRuns.h"
#include "review/ReviewPlot.h"

namespace {

// The status line of an export, which these tests do not look at.
class UnseenStatus : public LasExportStatus {
  public:
    void clear() override {}
    void printAt(int, int, const QString&) override {}
};

QStringList texts(const platform::ListRows& list) {
    QStringList out;
    for (const platform::ListRow& r : list.rows()) out << r.display;
    return out;
}

// A column of a LAS file, found by its name: its values, nulls left out.
struct Column {
    bool found = false;
    std::vector<double> values;
};

Column columnOf(const las_check::Parsed& las, const QString& mnemonic) {
    Column c;
    const QList<las_check::HeaderLine> curves = las.sections.value("~C");
    const auto at = std::find_if(curves.begin(), curves.end(), [&](const las_check::HeaderLine& h) {
        return h.mnemonic == mnemonic;
    });
    if (at == curves.end()) return c;
    c.found = true;
    const qsizetype k = at - curves.begin();
    for (const QList<double>& row : las.rows)
        if (k < row.size() && row[k] != -1.0) c.values.push_back(row[k]);
    return c;
}

QStringList mnemonics(const las_check::Parsed& las) {
    QStringList out;
    for (const las_check::HeaderLine& h : las.sections.value("~C")) out << h.mnemonic;
    return out;
}

class BatchOfRecordedRunsTest : public AcquireRunTest {
  protected:
    // A depth run of the gamma tool, every 10 cm from 20 m down at 6 m/min for some 5 m, its
    // sensor reading a steady `counts` a second (1 % either side). The run's file.
    QString recordGamma(double counts) {
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool("K101");
        config.model = veksim::BoxModel::Vek4;
        config.winchSpeed = 6.0;
        config.startDepth = 20.0;
        config.benchCounts = {counts};
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        EXPECT_NE(linkState().VekModel, VekBoxModel::None);
        depthSampling(10);
        settings().SamplingMethodShown = SamplingMethod::Depth;
        settings().SamplingStep = "10";
        screen.windows.clear();
        stopAfter(box, 50000, [&box] { box.setWinchSpeed(0); });
        start();
        // A run after the first is a new run of the hole, as the operator chooses by default.
        EXPECT_EQ(lastOf(screen.windows), "frmContinue");
        return runFile(++runs);
    }

    // Merges the gamma logs of the runs numbered, in the list's order. The merged file.
    QString merge(const std::vector<int>& runNumbers) {
        locateMergeRuns(projectFolder(), "ABC-001");
        MergeList& m = mergeList();
        for (size_t i = 0; i < size_t(m.MergeRunCount); ++i)
            for (const int n : runNumbers)
                if (QFileInfo(m.MergeRunFile[i]) == QFileInfo(runFile(n)))
                    m.MergeRunSelected[i] = 1;
        EXPECT_EQ(m.tickedCount(), int(runNumbers.size()));
        MergeFields fields;
        EXPECT_TRUE(SetMergeParameters(fields));
        const MergeOutcome out = mergeTickedRuns(projectFolder(), "ABC-001", fields);
        EXPECT_TRUE(out.written);
        return out.path;
    }

    // The batch of tool `toolId`'s files named, in this order, with the rows of the first file's
    // log list numbered (from 1) ticked. Each file's row as the export list shows it after.
    QStringList batch(const QString& toolId, const QStringList& files,
                      const std::vector<int>& rows) {
        batchExportState() = BatchExportState{};
        LocateToolsInFiles();
        BatchExportState& b = batchExportState();
        const auto tool = std::find_if(b.tools.begin(), b.tools.end(),
                                       [&](const BatchTool& t) { return t.ID == toolId; });
        EXPECT_NE(tool, b.tools.end());
        if (tool == b.tools.end()) return {};
        batchToolClicked(int(tool - b.tools.begin()));
        comnext_Click();
        for (const QString& f : files) {
            b.currentIN = int(texts(b.filesIN).indexOf(QFileInfo(f).fileName()));
            EXPECT_GE(b.currentIN, 0) << f.toStdString();
            comadd_Click();
        }
        comnext_Click();
        for (const int k : rows) batchLogClicked(k - 1);
        comnext_Click();
        for (const QString& f : files) QFile::remove(lasFileOf(f));
        UnseenStatus status;
        exportBatchFiles(status);
        return texts(b.proclist);
    }

    // The LAS file the export of run file `path` alone writes with the entries of its own list
    // that `ticked` takes (entry k from 1), from its first scan's depth to its last's. The LAS file
    // there before is put back.
    static QByteArray aloneExport(const QString& path, const std::function<bool(int)>& ticked) {
        EXPECT_TRUE(prepareExport(path));
        GetLogList();
        LasExportSettings& s = lasExportSettings();
        for (int k = 1; k <= s.ExportLogCount; ++k) setLogTick(k, ticked(k));
        const LoadedLogStore& st = loadedLogStore();
        const float first = st.logData(1, 1, 1);
        const float last = st.logData(1, 1, st.ScanCount);
        s.ExportStart = decimalOf(std::min(first, last));
        s.ExportStop = decimalOf(std::max(first, last));
        const QString las = lasFileOf(path);
        const QByteArray before = platform::readWholeFile(las);
        UnseenStatus status;
        EXPECT_TRUE(exportLASfile(status).written);
        const QByteArray alone = platform::readWholeFile(las);
        QFile f(las);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
        return alone;
    }
    // The same with the entries that take the store logs named, each as read (not calibrated).
    static QByteArray aloneExport(const QString& path, const std::vector<int>& logs) {
        const QByteArray alone = aloneExport(path, [&logs](int k) {
            const LasExportSettings& s = lasExportSettings();
            return std::count(logs.begin(), logs.end(), s.ExportLogChannel(k)) > 0 &&
                   s.ExportLogCalibrated(k) == 0;
        });
        EXPECT_EQ(tickedLogCount(), int(logs.size()));
        return alone;
    }

    int runs = 0;
};

}  // namespace

// Three gamma runs of one hole reading 100, 300 and 500 counts a second, and merged files of
// them. The gamma logs of a merged file share their name: each is told by the run it came from.
TEST_F(BatchOfRecordedRunsTest, EachMergedFileExportsItsOwnRunsValuesNamedAsItsOwnExportNamesThem) {
    const double counts[] = {100, 300, 500};
    for (const double c : counts) recordGamma(c);
    const QString first = merge({1, 2});   // GAMMA of runs 1 and 2
    const QString second = merge({2, 3});  // GAMMA of runs 2 and 3
    const QString third = merge({1, 2});   // as the first

    // The merged files' list: the gamma of each run in counts, then the current in mA and in
    // counts, the speed, the voltage and the marker. Rows 1 and 2 are the first and the second
    // run's gamma: their texts are the same.
    const struct Case {
        const char* what;
        QStringList files;
        std::vector<int> rows;
        // Per file: empty when rejected, else the store logs its own export ticks, and for each
        // LAS column after the depth, its name and the counts of the run it holds.
        struct File {
            std::vector<int> logs;
            std::vector<std::pair<QString, double>> columns;
        };
        std::vector<File> expected;
        QStringList status;  // each row's status and size column, a size as "*"
    } cases[] = {
        {"both gamma logs of runs 1 and 2",
         {first, second, third},
         {1, 2},
         {{{3, 4}, {{"GAMMA", 100}, {"GAMMA_GAM_02", 300}}},
          {},
          {{3, 4}, {{"GAMMA", 100}, {"GAMMA_GAM_02", 300}}}},
         {"Done\\t *", "Reject\\t Logs differ", "Done\\t *"}},
        {"the gamma of run 2 alone",
         {first, second, third},
         {2},
         {{{4}, {{"GAMMA", 300}}}, {{3}, {{"GAMMA", 300}}}, {{4}, {{"GAMMA", 300}}}},
         {"Done\\t *", "Done\\t *", "Done\\t *"}},
        {"the gamma of run 3, not in the others",
         {second, first},
         {2},
         {{{4}, {{"GAMMA", 500}}}, {}},
         {"Done\\t *", "Reject\\t Logs differ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList rows = batch("TMERGE", c.files, c.rows);
        ASSERT_EQ(rows.size(), c.files.size());
        for (qsizetype f = 0; f < c.files.size(); ++f) {
            const QString path = c.files[f];
            const QString name = QFileInfo(path).fileName();
            SCOPED_TRACE(name.toStdString());
            const Case::File& want = c.expected[size_t(f)];
            QString row = rows[f];
            if (row.contains("Done\\t ")) row = row.left(row.indexOf("Done\\t ") + 7) + "*";
            EXPECT_EQ(row, name + "\\t  " + c.status[f]);
            if (want.logs.empty()) {
                EXPECT_FALSE(QFile::exists(lasFileOf(path)));
                continue;
            }
            const QByteArray bytes = platform::readWholeFile(lasFileOf(path));
            const las_check::Parsed las = las_check::parse(bytes);
            EXPECT_TRUE(las.problems.isEmpty()) << las.problems.join(" | ").toStdString();
            QStringList names{"Depth"};
            for (const auto& [mnemonic, runCounts] : want.columns) {
                names << mnemonic;
                const Column column = columnOf(las, mnemonic);
                EXPECT_TRUE(column.found) << mnemonic.toStdString();
                // Every value the run's, over the 5 m or so the runs share.
                EXPECT_GE(column.values.size(), 30u) << mnemonic.toStdString();
                for (const double v : column.values)
                    EXPECT_NEAR(v, runCounts, runCounts * 0.03) << mnemonic.toStdString();
            }
            EXPECT_EQ(mnemonics(las), names);
            // Byte for byte the file its own export writes with those logs.
            EXPECT_EQ(QString::fromLatin1(bytes),
                      QString::fromLatin1(aloneExport(path, want.logs)));
        }
    }
}

// Runs of one tool share one log table: with every row ticked, each file of their batch is the
// file its own export writes, and the bytes it always was.
TEST_F(BatchOfRecordedRunsTest, RunsOfOneToolExportAsEachAloneToTheBytesTheyAlwaysHad) {
    QStringList files;
    for (const double c : {100.0, 300.0}) files << recordGamma(c);
    ASSERT_TRUE(prepareExport(files[0]));
    GetLogList(true);
    std::vector<int> rows(size_t(lasExportSettings().ExportLogCount));
    std::iota(rows.begin(), rows.end(), 1);
    ASSERT_GE(rows.size(), 5u);
    const QStringList done = batch("K101", files, rows);
    ASSERT_EQ(done.size(), files.size());
    // (The speed column holds the speed the runs measured from their frames.)
    const char* const sha256[] = {
        "7f571ccacfdb50a8273adea17dbfbb8c23e72ec3d3a05323c5f393d7e93212c7",
        "052657d78ca943fce4a49df133dc6eaef9e9146c5fe20eb1701e3e7bc711e4b2"};
    for (qsizetype f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(files[f].toStdString());
        EXPECT_TRUE(done[f].contains("\\t  Done\\t ")) << done[f].toStdString();
        const QByteArray bytes = platform::readWholeFile(lasFileOf(files[f]));
        EXPECT_EQ(QString::fromLatin1(
                      QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()),
                  sha256[f]);
        const Column gamma = columnOf(las_check::parse(bytes), "GAMMA");
        EXPECT_GE(gamma.values.size(), 30u);
        EXPECT_EQ(QString::fromLatin1(bytes),
                  QString::fromLatin1(aloneExport(files[f], [](int) { return true; })));
    }
}
