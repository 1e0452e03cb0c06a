#pragma once
// Run files of the deviation tool ("K305", 12 sensors): sensors 10 and 11 record the hole's
// offset east and north of the collar, the store's logs 12 and 13 once loaded.

#include <QFile>
#include <QtEndian>

#include <functional>
#include <limits>
#include <vector>

#include "RunFileFixture.h"
#include "datafiles/RunFileReader.h"
#include "state/DecodedScan.h"

// An offset without a reading: the run file holds its null (no data) in its place.
constexpr float NullOffset = std::numeric_limits<float>::lowest();

class DeviationRunTest : public RunFileTest {
  protected:
    // A run of the deviation tool with a scan at each depth; scan i (from 0) has the offsets
    // offsets(i) (east, north) in metres.
    QString recordDeviationRun(const QString& name, const std::vector<float>& depths,
                               const std::function<std::pair<float, float>(int)>& offsets,
                               const QString& tool = "K305", int sensors = 12) {
        giveTool(tool, sensors);
        const QString path = projectFile(name);
        runState().RunFileName = path;
        EXPECT_TRUE(Vek_SetupFileHeader(setupFields()));
        DecodedScan& scan = decodedScan();
        scan.ScanChannels = qint16(sensors);
        scan.RunTime = 0;
        for (size_t i = 0; i < depths.size(); ++i) {
            linkState().CurrentDepth = depths[i];
            scan.ScanTimeStep = 1000;
            scan.RunTime += 1000;
            for (int s = 1; s <= sensors; ++s) scan.ScanRaw(s) = float(s);
            const auto [east, north] = offsets(int(i));
            if (sensors >= 11) {
                scan.ScanRaw(10) = east;
                scan.ScanRaw(11) = north;
            }
            scan.ToolCurrent = 80;
            scan.ToolVoltage = 48;
            scan.ScanAux = 7;
            liveRings().RingCount = qint32(i + 1);
            Vek_SaveScan();
            if (sensors >= 11 && (east == NullOffset || north == NullOffset)) {
                // No writer stores a reading as the null: the scan's offsets are given it here.
                QByteArray bytes = fileBytes(path);
                const RunFileHeader h = headerOf(path);
                const qint32 null = holeOf(path).NullValue;
                char* at = bytes.data() + h.DataStart + qint64(i) * h.ScanLength;
                if (east == NullOffset) qToLittleEndian<qint32>(null, at + 48);
                if (north == NullOffset) qToLittleEndian<qint32>(null, at + 52);
                QFile f(path);
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
        }
        return path;
    }
    // Loads a run file's scans into the store as a review does ("Tarvik" files).
    static void loadRun(const QString& path) {
        qint32 a = 0, b = 0;
        ASSERT_TRUE(Tarvikfileopen(path, 1, a, b));
        loadedLogStore().FileOrigin = LoadedFileOrigin::Tarvik;
    }
};
