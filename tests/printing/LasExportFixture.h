#pragma once
// A loaded run file made by hand in the loaded-log store, a hole header, export settings with the
// entries a test ticks, and the status line an export writes into.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <vector>

#include "LasChecker.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "printing/LasExport.h"
#include "support/TarvikTest.h"

// The status line as a list of what was printed where.
class RecordedStatus : public LasExportStatus {
  public:
    QStringList printed;  // "x,y:text"
    int clears = 0;
    void clear() override { ++clears; }
    void printAt(int x, int y, const QString& text) override {
        printed << QString("%1,%2:%3").arg(x).arg(y).arg(text);
    }
};

class LasExportTest : public TarvikTest {
  public:
    void SetUp() override {
        TarvikTest::SetUp();
        hole.SamplingMethod = "DEPTH";
        hole.SamplingStep = 5.0f;
        hole.DepthUnits = "Metres";
        hole.NullValue = -1;
        hole.Company = "ACME MINING";
        hole.HoleID = "BH1";
        hole.Prospect = "North Creek";
        hole.HoleCoordinates = "123 456";
        hole.Area = "Hills";
        hole.Operator = "J. Smith";
        hole.Loggingdate = "16-Mar-2026";
        hole.HoleAzimuth = 270.0f;
        hole.HoleInclination = -60.0f;
        QDir().mkpath(root() + "/Proj");
        runFile = root() + "/Proj/BH1_GAMMA_01.trv";
    }

    // Scans at the given depths; every log's values null until a test gives them.
    void scans(const std::vector<double>& depths) {
        LoadedLogStore& st = loadedLogStore();
        st.ScanCount = qint32(depths.size());
        for (int log = 1; log <= LoadedLogStore::MaxLogs; ++log)
            for (int kind = 1; kind <= 2; ++kind) {
                float* column = st.loadLogData(kind, log);
                for (size_t n = 0; n < depths.size(); ++n)
                    column[n] = log == 1 ? float(depths[n]) : float(hole.NullValue);
            }
        st.displayFollowsLogData();
    }
    // Scans every `step` from `from` to `to` (both included).
    void scansEvery(double from, double to, double step) {
        std::vector<double> depths;
        for (int n = 0; from + n * step <= to + step * 1e-6; ++n) depths.push_back(from + n * step);
        scans(depths);
    }
    // Values of one log, scan n (from 1) given by value(n); kind 2 takes calibrated(n) when given.
    void values(int log, const std::function<double(int)>& asRead,
                const std::function<double(int)>& calibrated = {}) {
        LoadedLogStore& st = loadedLogStore();
        float* one = st.loadLogData(1, log);
        float* two = st.loadLogData(2, log);
        for (int n = 1; n <= st.ScanCount; ++n) {
            one[n - 1] = float(asRead(n));
            two[n - 1] = float(calibrated ? calibrated(n) : asRead(n));
        }
        st.displayFollowsLogData();
    }
    // Ticks a new entry of the export list.
    void tick(const QString& name, const QString& units, int log, bool calibrated = false,
              int filter = 1) {
        LasExportSettings& s = lasExportSettings();
        const int k = ++s.ExportLogCount;
        s.ExportLogSelected(k) = 1;
        s.ExportLogName(k) = name;
        s.ExportLogUnits(k) = units;
        s.ExportLogChannel(k) = qint16(log);
        s.ExportLogCalibrated(k) = calibrated ? -1 : 0;
        s.ExportLogFilter(k) = qint16(filter);
    }
    void range(float start, float stop, int stepChoice = 1, int decimals = 2) {
        LasExportSettings& s = lasExportSettings();
        s.ExportStart = decimalOf(start);
        s.ExportStop = decimalOf(stop);
        s.ExportStep = qint16(stepChoice);
        s.ExportDecimals = qint16(decimals);
    }

    LasExportOutcome exportNow() {
        return writeLasExport(lasExportSettings(), runFile, loadedLogStore(), hole, status);
    }
    // Exports, expects a written file that passes the LAS 2.0 checker, and gives its lines.
    QStringList exportLines() {
        const LasExportOutcome out = exportNow();
        EXPECT_TRUE(out.written) << out.message.toStdString();
        QFile f(lasFileOf(runFile));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(out.length, bytes.size());
        const QStringList problems = las_check::check(bytes);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        QStringList lines = QString::fromLatin1(bytes).split("\r\n");
        lines.removeLast();
        return lines;
    }
    // The data lines of an export's lines.
    static QStringList dataOf(const QStringList& lines) {
        const int a = int(lines.indexOf(QRegularExpression("^~A.*")));
        return lines.mid(a + 1);
    }
    static QStringList columns(const QString& row) { return row.split(' ', Qt::SkipEmptyParts); }

    RunHoleHeader hole;
    QString runFile;
    RecordedStatus status;
};
