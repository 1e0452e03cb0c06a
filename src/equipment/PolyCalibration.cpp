#include "equipment/PolyCalibration.h"

#include <QDir>
#include <QImage>
#include <QListWidgetItem>

#include <array>
#include <cmath>
#include <tuple>

#include "core/BoxNumbers.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/ListRows.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/OneBased.h"
#include "platform/OneBasedBuffer.h"
#include "platform/RecordCodec.h"
#include "platform/RecordLayout.h"
#include "platform/SBList.h"

namespace {

// Fills one of the graph's curves from a stored record.
template <class Coefficients, class Points>
void takeCurve(const CalibrationRecord& r, qint16& points, Points& counts, Points& values,
               qint16& order, Coefficients& coefficients, qint16& low, qint16& high,
               FixedText<12>& date) {
    low = r.CountMin;
    high = r.CountMax;
    points = r.CalPoints;
    order = r.FitOrder;
    for (int p = 1; p <= r.CalPoints; ++p) {
        counts(p) = r.PointCounts(p);
        values(p) = r.PointValues(p);
    }
    for (int k = 1; k <= r.FitOrder + 1; ++k) coefficients(k) = r.Coefficients(k);
    date = r.CalDate;
}

// The real value of a point as the details panel shows it: right-aligned in 12 characters.
QString pointValueColumn(float value) {
    const double magnitude = std::fabs(double(value));
    const QString pattern = magnitude > 10 ? "###0.0" : magnitude > 0.1 ? "###0.00" : "###0.000";
    return ("  " + Format(double(value), pattern)).rightJustified(12, QLatin1Char(' '), true);
}

}  // namespace

QString curvetypetext(int order) {
    static const char* const texts[] = {"Linear fit",           "2nd order polynomial",
                                        "3rd order polynomial", "4th order polynomial",
                                        "5th order polynomial", "6th order polynomial",
                                        "7th order polynomial"};
    if (order < 1 || order > 7) platform::raiseFault(platform::errSubscript);
    return texts[order - 1];
}

// ---- saving

namespace {
// The save itself, once the boxes are taken: keeps a damaged or cut-short history beside it,
// appends the group's records and puts the history in place whole.
bool saveCalibrationGroup(const QString& path, const QStringList& sensors, const QString& units,
                          CalibrationWorkbench& bench, double countMin, double countMax);
}  // namespace

bool savecalibrationhistorydata(const QStringList& sensors, const QString& units,
                                CalibrationWorkbench& bench) {
    const platform::RoutineScope routineScope("PolyCalibration_savecalibrationhistorydata");
    const int sensorCount = bench.CalibSensorCount;
    const int order = bench.polyorderIndex + 1;
    const int points = bench.caliblistRows;

    // Everything is checked before the file is touched, so a refused save changes nothing.
    // The valid-count boxes as the save's button takes them, a refusal naming the box and what
    // it takes. The record keeps each end as an Integer, to the whole count.
    double countMin = 0;
    double countMax = 0;
    for (const auto& [text, count, box] :
         {std::tuple{&bench.minvalidcounts, &countMin, "the MIN valid counts"},
          std::tuple{&bench.maxvalidcounts, &countMax, "the MAX valid counts"}}) {
        const QString refusal = boxRefusal(BoxNumber::ValidCounts, *text, box);
        if (refusal.isEmpty()) {
            *count = roundHalfEven(*usableBoxNumber(BoxNumber::ValidCounts, *text));
            continue;
        }
        MsgBox(refusal + "\r\nThe calibration has not been saved.", vbExclamation,
               "Calibration error");
        return false;
    }
    if (sensorCount < 0 || sensorCount > 10 || sensors.size() < sensorCount || order < 1 ||
        order > 7 || points < 0 || points > 20)
        platform::raiseFault(platform::errSubscript);

    // The save is one change of the file: the history is read whole, the group appended and the
    // older records' marks cleared in memory, and the result put in the file's place at once, so
    // an interruption leaves the history as it was or as it is after the save, never a group in
    // part or two records in force for one sensor.
    const QString path = calibrationFilePath();
    // A disk that refuses the save (or the copy kept before it) ends nothing: the history stays
    // as it was, and the fit worked out at the bench stays on the bench to save again.
    try {
        return saveCalibrationGroup(path, sensors, units, bench, countMin, countMax);
    } catch (const platform::WriteFault& f) {
        platform::resumeRoutine();
        MsgBox("The calibration has not been saved: the calibration file " +
                   QDir::toNativeSeparators(path) +
                   " is not written: " + platform::writeFailureText(f) +
                   ".\r\nThe fit stays on the bench: save it again once there is room.",
               vbExclamation, "Calibration error");
        return false;
    }
}

namespace {

bool saveCalibrationGroup(const QString& path, const QStringList& sensors, const QString& units,
                          CalibrationWorkbench& bench, double countMin, double countMax) {
    EquipmentState& eq = equipmentState();
    const QString toolId = eq.CurrentToolRec.ToolID.trimmed();
    const QString serial = eq.CurrentToolRec.SerialNumber.trimmed();
    const int sensorCount = bench.CalibSensorCount;
    const int order = bench.polyorderIndex + 1;
    const int points = bench.caliblistRows;
    // A damaged history is kept as it is under another name; the save starts a new one.
    keepDamagedCalibrationFile();
    QByteArray history;
    if (calibrationFileExists()) history = platform::readWholeFile(path);
    keepCalibrationFileCutShort(history.size());
    int existing = 0;
    if (history.size() < CalibrationFileHeader::Size) {
        // Missing, or its creation cut short: records behind a blank header would be taken for
        // the older layout.
        history = freshCalibrationHeader().toBytes();
    } else {
        // Whole records only: the tail of a save cut short before saves were one change is no
        // record, and the new records take its place.
        existing = calibrationRecordCount(history.size());
        history.truncate(int(calibrationRecordOffset(existing + 1)));
    }
    const QString timeText = Format(Now(), "hh:mm:ss");

    std::vector<CalibrationRecord> fresh;
    for (int i = 1; i <= sensorCount; ++i) {
        CalibrationRecord r;
        const QDateTime now = Now();
        r.CalDate = Format(now, "dd-mmm-yyyy");
        r.CalTime = timeText;
        r.ToolID = toolId;
        r.SerialNumber = serial;
        r.SensorName = sensors[i - 1].trimmed();
        r.Description = eq.CurrentToolRec.Description;
        r.CalReference = Format(now, "ddmmyy") + "-" + Format(existing + i + 100, "00000");
        r.CalPlace = bench.location;
        r.CalUser = bench.username;
        r.CalPoints = qint16(points);
        r.Units = units.trimmed();
        for (int p = 1; p <= points; ++p) {
            r.PointCounts(p) = float(bench.CalibCounts(i, p));
            r.PointValues(p) = float(bench.CalibValues(i, p));
        }
        r.FitOrder = qint16(order);
        for (int k = 1; k <= order + 1; ++k) r.Coefficients(k) = bench.CalibCoefficients(i, k);
        platform::setStep(1);
        r.CalType = curvetypetext(order);
        r.CountMin = qint16(countMin);
        r.CountMax = qint16(countMax);
        if (bench.optfieldtype) {
            r.CalSource = "Field";
        } else if (MsgBox("Please confirm that this calibration is a FACTORY calibration",
                          vbYesNo + vbQuestion, "Calibration query") == vbYes) {
            r.CalSource = "Factory";
        } else {
            r.CalSource = "Field";
            bench.optfieldtype = true;
        }
        r.LatestFlag = -1;
        r.PrintedFlag = 0;
        // A sensor named twice in one group: the later record is the one in force.
        for (auto& earlier : fresh)
            if (earlier.SensorName.trimmed() == r.SensorName.trimmed()) earlier.LatestFlag = 0;
        fresh.push_back(r);
    }

    for (int k = 1; k <= existing; ++k) {
        const qint64 at = calibrationRecordOffset(k);
        const CalibrationRecord old =
            CalibrationRecord::fromBytes(history.mid(int(at), CalibrationRecord::Size));
        // A damaged record is used by no reader and stays byte for byte as it is.
        if (old.LatestFlag == 0 || calibrationRecordProblem(old)) continue;
        for (const auto& r : fresh) {
            if (old.ToolID.trimmed() == toolId && old.SerialNumber.trimmed() == serial &&
                old.SensorName.trimmed() == r.SensorName.trimmed()) {
                // Only the flag changes: the rest of the older record stays byte for byte.
                RecordWriter flag(2);
                flag.i16(0, 0);
                history.replace(int(at + record::offsetOf(old, old.LatestFlag)), 2, flag.bytes());
                break;
            }
        }
    }
    for (const auto& r : fresh) history += r.toBytes();
    platform::replaceFileAtomically(path, history);
    Wait(1000);
    return true;
}

}  // namespace

// ---- history

void loadcalibrationhistorydata(QString& caption, const QString& tool, const QString& serial,
                                const QString& sensor, platform::ListRows& calibhistory,
                                const QImage& tick) {
    const platform::RoutineScope routineScope("PolyCalibration_loadcalibrationhistorydata");
    if (!ensurecalibrationfile()) {
        caption.clear();
        calibhistory.clear();
        return;
    }
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    const int n = calibrationRecordCount(file.length());
    const CalibrationFileHeader h = readCalibrationHeader(file);
    const QString count = n == 0   ? QStringLiteral("  (no records)")
                          : n == 1 ? QStringLiteral("  (1 record)")
                                   : "  (" + CStr(n) + " records)";
    caption = "File Version : " + h.CalFileVersion.trimmed() + "  date " + h.CalFileDate.trimmed() +
              count;
    calibhistory.clear();
    for (int k = 1; k <= n; ++k) {
        const CalibrationRecord r = readCalibrationRecord(file, k);
        if (r.ToolID.trimmed() != tool.trimmed() || r.SerialNumber.trimmed() != serial.trimmed() ||
            r.SensorName.trimmed().compare(sensor.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // A damaged calibration of the sensor is told once, not left out of its history unsaid.
        if (!calibrationRecordUsable(r, k)) continue;
        const bool latest = r.LatestFlag == -1;
        const QString text = QString(latest ? "\\B\\1" : "\\B") + r.CalSource.trimmed() + " \\t" +
                             r.CalDate.trimmed() + ", " + r.CalUser.trimmed() + ", " +
                             r.CalPlace.trimmed();
        calibhistory.add({text, r.CalSource.trimmed(), k, latest ? tick : QImage()});
    }
}

QList<DetailLine> showcalibsensordata(int record) {
    const platform::RoutineScope routineScope("PolyCalibration_showcalibsensordata");
    QList<DetailLine> lines;
    if (!calibrationFileUsable()) return lines;
    CalibrationRecord r;
    {
        platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
        r = readCalibrationRecord(file, record);
    }
    if (calibrationRecordProblem(r)) return lines;
    EquipmentState& eq = equipmentState();
    eq.SelCalSensor = r.CalReference;
    eq.SelCalRec = r;

    auto heading = [&](const QString& text) { lines.append({text, "B", 8, "GRN"}); };
    auto normal = [&](const QString& text) { lines.append({text, "N", 8, "BLK"}); };
    heading(" Type of calibration : " + r.CalSource.str());
    normal("  Date and time : " + r.CalDate.trimmed() + ", " + r.CalTime.trimmed());
    normal("  User : " + r.CalUser.trimmed());
    normal("  Place/comment : " + r.CalPlace.trimmed());
    normal("  Calibration reference ID : " + r.CalReference.trimmed());
    heading(" Curve type : " + r.CalType.trimmed());
    for (int k = 1; k <= r.FitOrder + 1; ++k)
        normal("  Coefficient " + CStr(k) + "  " + Format(r.Coefficients(k), "0.0000E+00"));
    platform::setStep(1);
    const double low = evaluatepolynomial(r.Coefficients, r.FitOrder, r.CountMin);
    const double high = evaluatepolynomial(r.Coefficients, r.FitOrder, r.CountMax);
    normal("  Valid real value range " + Format(low, "###,##0.00") + " to " +
           Format(high, "###,##0.00"));
    heading(" Original calibration point data");
    normal("   Real value      Vek Counts/sec");
    for (int p = 1; p <= r.CalPoints; ++p) {
        normal(pointValueColumn(r.PointValues(p)) + "           " +
               Format(double(r.PointCounts(p)), "####0"));
    }
    return lines;
}

void getselectedpreviouscalibdata(const QString& sensor, const platform::SBList& calibhistory) {
    const int row = calibhistory.ListIndex();
    getselectedpreviouscalibdata(sensor, row >= 0 ? calibhistory.ItemData(row) : 0);
}

void getselectedpreviouscalibdata(const QString& sensor, int chosen) {
    const platform::RoutineScope routineScope("PolyCalibration_getselectedpreviouscalibdata");
    if (!calibrationFileUsable()) return;
    if (chosen == 0) return;
    EquipmentState& eq = equipmentState();
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    const CalibrationRecord picked = readCalibrationRecord(file, chosen);
    platform::setStep(1);
    const QString date = picked.CalDate.trimmed();
    const QString time = picked.CalTime.trimmed();
    const QString toolId = eq.CurrentToolRec.ToolID.trimmed();
    const QString serial = eq.CurrentToolRec.SerialNumber.trimmed();

    // The same save's record of this sensor: the last one with the same date and time.
    const auto found =
        lastCalibrationOf(file, toolId, serial, sensor, [&](const CalibrationRecord& r) {
            return r.CalDate.trimmed() == date && r.CalTime.trimmed() == time;
        });
    if (!found) {
        eq.PrevCalPoints = 0;
        return;
    }
    takeCurve(*found, eq.PrevCalPoints, eq.PrevCalCounts, eq.PrevCalValues, eq.PrevCalOrder,
              eq.PrevCalCoefficients, eq.PrevCalCountLow, eq.PrevCalCountHigh, eq.PrevCalDate);
}

void getlatestfactorycalibdata(const QString& sensor) {
    const platform::RoutineScope routineScope("PolyCalibration_getlatestfactorycalibdata");
    if (!calibrationFileUsable()) return;
    EquipmentState& eq = equipmentState();
    const QString toolId = eq.CurrentToolRec.ToolID.trimmed();
    const QString serial = eq.CurrentToolRec.SerialNumber.trimmed();
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    readCalibrationHeader(file);
    const auto found = lastCalibrationOf(
        file, toolId, serial, sensor,
        [](const CalibrationRecord& r) { return r.CalSource.trimmed() == "Factory"; });
    platform::setStep(1);
    if (!found) {
        eq.FactoryCalPoints = 0;
        return;
    }
    takeCurve(*found, eq.FactoryCalPoints, eq.FactoryCalCounts, eq.FactoryCalValues,
              eq.FactoryCalOrder, eq.FactoryCalCoefficients, eq.FactoryCalCountLow,
              eq.FactoryCalCountHigh, eq.FactoryCalDate);
}

// ---- polynomial fit

void getpolycoefficients(int terms, int points, const CalibrationPoints& table,
                         std::span<double> coefficients, QString& status, int& ok) {
    const platform::RoutineScope routineScope("PolyCalibration_getpolycoefficients");
    status.clear();
    ok = 0;
    auto x = [&](int k) { return table(1, k); };
    auto y = [&](int k) { return table(2, k); };

    // Count rates must all differ, compared exactly.
    for (int i = 1; i < points; ++i) {
        for (int j = i + 1; j <= points; ++j) {
            if (x(i) == x(j)) {
                status = "Curve Fit Error: Non-unique sensor calibration points. ";
                return;
            }
        }
    }

    const int n = terms - 1;
    if (n == 1 && points == 2) {
        const double c2 = (y(2) - y(1)) / (x(2) - x(1));
        const double c1 = y(2) - c2 * x(2);
        coefficients[0] = c1;
        coefficients[1] = c2;
        status = "OK";
        ok = -1;
        return;
    }

    // Orders 1 to 7 (what the workbench offers), each from at least as many points as it has
    // coefficients: fewer points leave the normal equations without a meaningful solution.
    if (n < 1 || n > 7 || points < n + 1 || size_t(n + 1) > coefficients.size()) {
        status = " ERROR: Invalid polynomial order.";
        return;
    }

    OneBasedBuffer<float> xs(points), ys(points);
    for (int k = 1; k <= points; ++k) {
        xs(k) = float(x(k));
        ys(k) = float(y(k));
    }
    platform::setStep(1);

    OneBased<double, 22> S;  // S(m) = sum of x^(m - 1)
    OneBased<double, 22> T;  // T(m) = sum of x^(m - 1) * y
    for (int k = 1; k <= points; ++k) {
        double power = 1.0;
        for (int m = 1; m <= 22; ++m) {
            S(m) += power;
            T(m) += power * double(ys(k));
            power *= double(xs(k));
        }
    }

    SquareMatrix a(n + 1);
    OneBasedBuffer<double> b(n + 1);
    for (int i = 1; i <= n + 1; ++i) {
        for (int j = i; j <= n + 1; ++j) {
            a(i, j) = S(i + j - 1);
            a(j, i) = S(i + j - 1);
        }
        b(i) = T(i);
    }

    QString message;
    int inverted = 0;
    invdet(a, n + 1, message, inverted);
    if (inverted != -1) {
        status = message;
        return;
    }

    OneBasedBuffer<double> r(n + 1);
    for (int i = 1; i <= n + 1; ++i) {
        for (int j = 1; j <= n + 1; ++j) r(i) += a(i, j) * b(j);
        // A fit that overflowed would store no number at all in the calibration file.
        if (!std::isfinite(r(i))) platform::raiseFault(platform::errOverflow);
    }
    for (int i = 1; i <= n + 1; ++i) coefficients[size_t(i - 1)] = r(i);
    status = "OK";
    ok = -1;
}

void invdet(SquareMatrix& m, int size, QString& message, int& ok) {
    const platform::RoutineScope routineScope("PolyCalibration_invdet");
    ok = 0;
    message.clear();
    const int n = size;
    OneBasedBuffer<int> perm(n);
    for (int k = 1; k <= n; ++k) perm(k) = k;

    for (int k = 1; k <= n; ++k) {
        // Pivot search along row k; ties go to the later column.
        double big = 0.0;
        int q = k;
        for (int j = k; j <= n; ++j) {
            if (std::fabs(m(k, j)) >= std::fabs(big)) {
                q = j;
                big = m(k, j);
            }
        }
        if (q != k) {
            swapinteger(perm(k), perm(q));
            for (int i = 1; i <= n; ++i) swapdouble(m(i, k), m(i, q));
        }
        m(k, k) = 1.0;
        if (big == 0.0) {
            message = "Matrix Inversion Error";
            return;
        }
        for (int j = 1; j <= n; ++j) m(k, j) = m(k, j) / big;
        for (int i = 1; i <= n; ++i) {
            if (i == k) continue;
            const double t = m(i, k);
            if (t == 0.0) continue;
            m(i, k) = 0.0;
            for (int j = 1; j <= n; ++j) m(i, j) = m(i, j) - t * m(k, j);
        }
    }

    // Undo the column exchanges by exchanging rows.
    for (int k = 1; k <= n; ++k) {
        if (perm(k) == k) continue;
        int j = k;
        while (perm(j) != k && j < n) ++j;
        perm(j) = perm(k);
        for (int i = 1; i <= n; ++i) swapdouble(m(j, i), m(k, i));
        perm(k) = k;
    }
    ok = -1;
    message = "Matrix inversion OK!";
}
