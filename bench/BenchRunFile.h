#pragma once
// The run file the load and review benchmarks share: 80,000 scans of 16 channels (15 sensors and
// the speed), written by the run-file writer's header and a block of scans.

#include <QDir>
#include <QString>
#include <QtEndian>

#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "runs/RunFileWriter.h"
#include "state/RunState.h"

namespace bench {

inline constexpr int Scans = 80000;
inline constexpr int Sensors = 15;  // with the speed, 16 channels

// A run file written by the run-file writer's header and a block of scans: by default of the
// 15-sensor tool K120; sensor s of scan n holds base + 100 s + n % 977.
inline QString makeRunFile(const QString& folder, const QString& toolId = "K120",
                           int sensors = Sensors, qint32 base = 0) {
    AppState& app = appState();
    app.ProjectRoot = platform::projectsRoot(folder);
    app.Current_project = "Bench";
    QDir().mkpath(app.ProjectRoot + "Bench");
    EquipmentState& eq = equipmentState();
    ToolRecord& tool = eq.CurrentToolRec;
    tool.ToolID = toolId;
    tool.ModeName(1) = "MUX";
    tool.FileIdentifier(1) = "BENCH";
    tool.SensorCount(1) = sensors;
    eq.ToolModeIndex = 1;
    for (int s = 1; s <= sensors; ++s) {
        tool.SensorName(1, s) = "S" + QString::number(s);
        tool.CpsMax(1, s) = 1000;
        tool.CalMax(1, s) = 100;
        // Half the sensors calibrated with a cubic.
        eq.CurrentCalibration.FitOrder(1, s) = s % 2 ? 3 : 0;
        for (int k = 1; k <= 4; ++k) eq.CurrentCalibration.Coefficients(1, s, k) = 0.5 / k;
    }
    const QString path = app.ProjectRoot + "Bench/BH-1_BENCH_01.trv";
    runState().RunFileName = path;
    RunSetupFields setup;
    setup.HoleID = "BH-1";
    setup.SamplingMethod = "DEPTH";
    setup.SamplingStep = "5";
    Vek_SetupFileHeader(setup);

    const int scanSize = 4 * (sensors + 1) + 28;
    QByteArray scans(qsizetype(Scans) * scanSize, ' ');
    for (int n = 0; n < Scans; ++n) {
        char* p = scans.data() + qsizetype(n) * scanSize;
        qToLittleEndian<qint32>(1000 + 10 * n, p);
        qToLittleEndian<qint32>(2500, p + 4);
        qToLittleEndian<qint32>(1200, p + 8);
        for (int s = 1; s <= sensors; ++s)
            qToLittleEndian<qint32>(base + 100 * s + n % 977, p + 8 + 4 * s);
        char* t = p + 8 + 4 * (sensors + 1);
        qToLittleEndian<qint16>(85, t);
        qToLittleEndian<qint16>(48, t + 2);
        qToLittleEndian<qint16>(qint16(n % 3), t + 4);
        qToLittleEndian<qint32>(2500 * (n + 1), t + 6);
    }
    platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
    f.append(scans);
    return path;
}

}  // namespace bench
