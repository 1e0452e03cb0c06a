#pragma once
// Small tools-and-winches databases and calibration files written into the test's program folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <initializer_list>
#include <vector>

#include "equipment/CalibrationFile.h"
#include "equipment/ToolDatabaseFile.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"

namespace fixtures {

struct SensorSpec {
    QString name;
    QString units;
};

inline ToolRecord tool(const QString& code, const QString& description,
                       std::initializer_list<SensorSpec> sensors, const QString& serial = {}) {
    ToolRecord t;
    t.ToolID = code;
    t.Description = description;
    t.SerialNumber = serial;
    t.ModeName(1) = "PULSE";
    t.FileIdentifier(1) = code;
    t.ICommand(1) = "A1";
    int s = 0;
    for (const auto& sensor : sensors) {
        ++s;
        t.SensorName(1, s) = sensor.name;
        t.SensorUnits(1, s) = sensor.units;
    }
    t.SensorCount(1) = qint16(s);
    return t;
}

inline WinchRecord winch(const QString& code, const QString& description,
                         const QString& serial = {}, double factor = 1.0, qint16 cable = 500) {
    WinchRecord w;
    w.WinchID = code;
    w.Description = description;
    w.SerialNumber = serial;
    w.DepthFactor = factor;
    w.CableLength = cable;
    return w;
}

inline ToolDatabaseHeader header(const QString& version = "1.05",
                                 const QString& critical = "1.00") {
    ToolDatabaseHeader h;
    h.DatabaseVersion = version;
    h.DatabaseDate = "14-Mar-2024";
    h.CriticalVersion = critical;
    return h;
}

inline void writeDatabase(const QString& path, const ToolDatabaseHeader& h,
                          std::vector<ToolRecord> tools, std::vector<WinchRecord> winches) {
    QDir().mkpath(platform::programFolder());
    ToolDatabase db;
    db.header = h;
    db.tools = std::move(tools);
    db.winches = std::move(winches);
    writeToolDatabase(path, db);
}

inline void writeFactory(std::vector<ToolRecord> tools, std::vector<WinchRecord> winches,
                         const ToolDatabaseHeader& h = header()) {
    writeDatabase(factoryDatabasePath(), h, std::move(tools), std::move(winches));
}

inline void writeUser(std::vector<ToolRecord> tools, std::vector<WinchRecord> winches,
                      const ToolDatabaseHeader& h = header()) {
    writeDatabase(userDatabasePath(), h, std::move(tools), std::move(winches));
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline qint64 fileSize(const QString& path) {
    return QFileInfo(path).size();
}

// A calibration record in force (or not) of one tool serial and sensor, linear with the gain.
inline CalibrationRecord calibration(const QString& code, const QString& serial,
                                     const QString& sensor, const QString& units, double gain,
                                     qint16 latest = -1, const QString& source = "Factory") {
    CalibrationRecord r;
    r.ToolID = code;
    r.SerialNumber = serial;
    r.SensorName = sensor;
    r.Units = units;
    r.CalSource = source;
    r.CalType = "Linear fit";
    r.CalDate = "02-Feb-2024";
    r.CalTime = "10:11:12";
    r.FitOrder = 1;
    r.Coefficients(1) = 0.5;
    r.Coefficients(2) = gain;
    r.CountMin = 0;
    r.CountMax = 20000;
    r.CalPoints = 2;
    r.PointCounts(1) = 100.5f;  // stored as a Single, rounded halves to even when loaded
    r.PointCounts(2) = 2000.f;
    r.PointValues(1) = 1.f;
    r.PointValues(2) = 20.f;
    r.LatestFlag = latest;
    return r;
}

inline void writeCalibrations(const std::vector<CalibrationRecord>& records) {
    QDir().mkpath(platform::programFolder());
    createcalibrationhistoryfile();
    platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::ReadWrite);
    for (const auto& r : records) f.append(r.toBytes());
}

inline std::vector<CalibrationRecord> readCalibrations() {
    platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    return readCalibrationRecords(f);
}

}  // namespace fixtures
