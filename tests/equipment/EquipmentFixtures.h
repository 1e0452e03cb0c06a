/*
 * Builds tool, winch and calibration records in memory and writes them to the paths supplied by
 * the equipment code, so that tests can load them back from real files. The record builders feed
 * the writers, and the writers create the program folder before they touch a file. Modes, sensors,
 * coefficients and points are numbered from 1 throughout. chooseUserEquipment goes beyond files:
 * it also changes the shared equipment state and the setup model, so its effect outlasts the call.
 */
#pragma once
// Small tools-and-winches databases and calibration files written into the test's program folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <initializer_list>
#include <vector>

#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "setup/SetupModel.h"

namespace fixtures {

struct SensorSpec {
    QString name;
    QString units;
};

// Fills mode 1 only, with the tool code doubling as its file identifier. An empty sensor list is
// allowed and gives a sensor count of 0.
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
        // Raised before use because sensor numbers start at 1: two sensors fill places 1 and 2 and
        // leave s at 2, which then serves as the count.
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

// The default version, 1.05, is above the default critical version, 1.00. A test that needs
// another relation between the two passes its own texts.
inline ToolDatabaseHeader header(const QString& version = "1.05",
                                 const QString& critical = "1.00") {
    ToolDatabaseHeader h;
    h.DatabaseVersion = version;
    h.DatabaseDate = "14-Mar-2024";
    h.CriticalVersion = critical;
    return h;
}

// Creates only the program folder, so a path elsewhere needs its folder made beforehand. The
// vectors come by value: a caller can move its own in, or pass a named one and keep it.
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

// A file that cannot be opened gives the same empty array as an empty file, so an empty result
// does not prove that the file exists.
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
    // Coefficient 1 is the constant term and coefficient 2 the slope: with a gain of 2, 100 counts
    // stand for 0.5 + 2 * 100 = 200.5.
    r.Coefficients(1) = 0.5;
    r.Coefficients(2) = gain;
    r.CountMin = 0;
    r.CountMax = 20000;
    // The two points are fixed and do not follow from the gain, so they must not be used to check
    // the coefficients.
    r.CalPoints = 2;
    r.PointCounts(1) = 100.5f;  // stored as a Single, rounded halves to even when loaded
    r.PointCounts(2) = 2000.f;
    r.PointValues(1) = 1.f;
    r.PointValues(2) = 20.f;
    r.LatestFlag = latest;
    return r;
}

// The user's database with `tools` and `w`, and its first tool and the winch chosen as the setup
// window chooses them.
inline void chooseUserEquipment(const std::vector<ToolRecord>& tools, const WinchRecord& w) {
    // The database has to be on disk first, because the winch entry below is made from the record
    // read back from it.
    writeUser(tools, {w});
    EquipmentState& eq = equipmentState();
    // Needs at least one tool, since front() of an empty vector is undefined.
    eq.CurrentTool = listPlainText(userToolEntry(tools.front()));
    eq.CurrentWinch =
        listPlainText(userWinchEntry(readToolDatabase(userDatabasePath()).winches[0]));
    // Takes no arguments, so both current entries are put in the shared state before the call.
    loadcurrentttoolwinch();
    setupModel().ToolID.AddItem(eq.CurrentTool);
    setupModel().ToolID.setText(eq.CurrentTool);
    setupModel().WinchID.AddItem(eq.CurrentWinch);
    setupModel().WinchID.setText(eq.CurrentWinch);
}

// A tool of two modes with twenty sensors each, whose long sensor names make long mode captions.
inline ToolRecord twoModesOfTwentySensors(const QString& code = "K390",
                                          const QString& serial = "T-40") {
    ToolRecord t;
    t.ToolID = code;
    t.Description = "Twin array density - resistivity";
    t.SerialNumber = serial;
    t.DualMode = -1;
    for (int m = 1; m <= 2; ++m) {
        t.ModeName(m) = "MUX";
        // Both modes share the name MUX, so the number added to the code tells their files apart:
        // K390 gives K3901 and K3902.
        t.FileIdentifier(m) = code + QString::number(m);
        t.SensorCount(m) = 20;
        QStringList commands;
        for (int s = 1; s <= 20; ++s) {
            t.SensorName(m, s) =
                (m == 1 ? "NEAR DENSITY " : "FAR RESISTIVITY ") + QString::number(s);
            t.SensorUnits(m, s) = m == 1 ? "g/cc" : "ohm-m";
            commands << "A1";
        }
        // One command for each sensor, joined by commas: twenty times A1 with nineteen commas.
        t.ICommand(m) = commands.join(',');
    }
    return t;
}

// Calibrations in force for every sensor of `t`, each a 7th-order fit through 20 points: the
// equipment window lists some 37 lines a sensor.
inline std::vector<CalibrationRecord> fullCalibrations(const ToolRecord& t) {
    std::vector<CalibrationRecord> records;
    // Mode 1 comes first, then mode 2, each in sensor order; two modes of twenty sensors give 40
    // records. A mode with a count of 0 adds none.
    for (int m = 1; m <= 2; ++m)
        for (int s = 1; s <= t.SensorCount(m); ++s) {
            CalibrationRecord r;
            r.ToolID = t.ToolID;
            r.Description = t.Description;
            r.SerialNumber = t.SerialNumber;
            r.SensorName = t.SensorName(m, s);
            r.Units = t.SensorUnits(m, s);
            r.CalSource = "Field";
            r.CalType = "7th order polynomial";
            r.CalReference = "020224-00001";
            r.CalDate = "02-Feb-2024";
            r.CalTime = "10:11:12";
            r.CalUser = "J. Driller";
            r.CalPlace = "Test pit 2";
            r.FitOrder = 7;
            // A 7th-order fit has eight coefficients, the constant included. The sensor number is
            // part of the divisor, so sensors of one mode differ: coefficient 1 is 1/11 for sensor
            // 1 and 1/12 for sensor 2.
            for (int k = 1; k <= 8; ++k) r.Coefficients(k) = 1.0 / (k * 10.0 + s);
            r.CountMin = 0;
            r.CountMax = 20000;
            r.CalPoints = 20;
            for (int p = 1; p <= 20; ++p) {
                // Counts run from 900 to 18000, inside the valid range set above, and the values
                // from 0.125 to 2.5. These are whole counts and multiples of an eighth, which a
                // float holds exactly.
                r.PointCounts(p) = float(p * 900);
                r.PointValues(p) = float(p) * 0.125f;
            }
            r.LatestFlag = -1;
            records.push_back(r);
        }
    return records;
}

inline void writeCalibrations(const std::vector<CalibrationRecord>& records) {
    QDir().mkpath(platform::programFolder());
    // The history file is created before it is opened for the records, which are then appended in
    // the order given.
    createcalibrationhistoryfile();
    platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::ReadWrite);
    for (const auto& r : records) f.append(r.toBytes());
}

inline std::vector<CalibrationRecord> readCalibrations() {
    // Opened afresh on each call, so a test sees what the file holds at that moment.
    platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    return readCalibrationRecords(f);
}

}  // namespace fixtures
