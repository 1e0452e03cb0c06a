/*
 * Carries a calibration from its collected points to the data for the save. Points are list rows
 * whose key holds the counts in hundredths and whose second text holds the real value.
 * setupMinMaxValues chooses the graph's axes and copies the rows into CalibState,
 * fitCalibrationGroup fits each sensor from there and writes the coefficients back, and
 * calibrationWorkbenchOf gathers the result. That order matters, as each step reads what the one
 * before left in the state.
 */
#include "calibration/CalibPoints.h"

#include <algorithm>
#include <cmath>

#include "core/BoxNumbers.h"
#include "datafiles/lumbra_file.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

using platform::ListRow;

// ---- points grid rows

ListRow calibPointRow(float realValue, const QString& units, float counts) {
    // Ties round to the even hundredth: 0.125 cps is 12.5 hundredths and gives key 12, which
    // rowCounts reads as 0.12. The clamp has to precede CLng: 25,000,000 cps makes 2.5e9
    // hundredths and is stored as 2147483647.
    ListRow row;
    row.display = " " + CStr(realValue) + " " + units.trimmed() + " --> " + Str(counts) + " cps";
    row.second = Str(realValue);
    // The sort key in hundredths of a count per second; counts beyond a Long of hundredths (the
    // box or a stored calibration can give them) sort at its end.
    row.key = CLng(std::clamp(roundHalfEven(double(counts) * 100.0), -2147483648.0, 2147483647.0));
    return row;
}

// Reads the second text, since the shown one mixes the number with units and counts.
double rowRealValue(const ListRow& row) {
    return Val(row.second);
}

double rowCounts(const ListRow& row) {
    return row.key / 100.0;
}

// ---- the point in hand

TypedCounts typedCounts(const QString& text, int sensorCount) {
    TypedCounts out;
    // Bounds the index into out.counts, whatever sensorCount was passed.
    const int sensors = std::min(sensorCount, MaxCalibSensors);
    const int fields = int(text.count(QLatin1Char(',')) + text.count(QLatin1Char(';'))) + 1;
    for (int s = 1; s <= fields; ++s) {
        const QString field = GetDelimitedField(text, s);
        // Blank fields are skipped before the sensor limit is tested, so "3," for one sensor is
        // accepted as 3.
        if (field.trimmed().isEmpty()) continue;  // a missing count reads as 0
        if (s > sensors) {
            // "3,5" for one sensor is three and a half with a decimal comma, not two counts.
            out.badField = s;
            out.refusal = sensors == 1 ? QStringLiteral("Please enter one number for the counts.")
                                       : QStringLiteral(
                                             "Please enter at most %1 numbers, separated by "
                                             "\",\", for the counts.")
                                             .arg(sensors);
            return out;
        }
        const QString name =
            sensors == 1 ? QStringLiteral("the counts") : "count " + CStr(s) + " of the counts";
        const auto value = usableBoxNumber(BoxNumber::CountRate, field);
        if (!value) {
            out.badField = s;
            out.refusal = boxRefusal(BoxNumber::CountRate, field, name);
            return out;
        }
        out.counts(s) = float(*value);
    }
    return out;
}

// Returns the first objection found, or empty text to accept: capacity first, then the real value,
// then the counts. With `reading` set the counts text is not looked at.
QString acceptRefusal(const QString& realText, const QString& countsText, bool reading,
                      int sensorCount, int rows, bool gamma) {
    if (sensorCount > MaxCalibSensors)
        return "A calibration group can hold at most " + CStr(MaxCalibSensors) + " sensors.";
    if (rows >= MaxCalibPoints)
        return "A calibration can hold at most " + CStr(MaxCalibPoints) + " points.";
    if (gamma && rows >= 2)
        return "A gamma calibration takes two readings only: save it or remove a point.";
    const QString real = boxRefusal(BoxNumber::RealValue, realText, "the real value");
    if (!real.isEmpty()) return real;
    if (!reading) {
        if (countsText.trimmed().isEmpty())
            return "This point has no counts yet: take a reading or type the counts.";
        return typedCounts(countsText, sensorCount).refusal;
    }
    return {};
}

QString readingResultText(int member, float average, float variation, int taken, int wanted) {
    const QString gap = member > 0 ? QStringLiteral("  ") : QStringLiteral("   ");
    QString text = member > 0 ? " Sensor " + CStr(member) + "  Average " : QString("Average ");
    text += Format(average, "####0") + gap + (member > 0 ? "Variation " : "variation ") +
            Format(variation, "#0.0") + "%";
    if (taken < wanted) text += gap + CStr(taken) + " of " + CStr(wanted) + " readings";
    return text;
}

QString noReadingText() {
    return QStringLiteral("No readings taken: nothing to accept (see the event log)");
}

// ---- the fit tab

QStringList polyOrderEntries(int points) {
    static const QStringList orders = {"Linear", "2nd", "3rd", "4th", "5th", "6th", "7th"};
    // A curve of order n needs n + 1 points, so four points offer Linear, 2nd and 3rd; the lower
    // bound keeps Linear on offer even with one point or none.
    const int offered = qBound(1, points - 1, int(orders.size()));
    return orders.mid(0, offered);
}

QStringList polyMaxCountEntries() {
    // setupMinMaxValues takes the first entry above the highest count, so these must stay in
    // ascending order.
    return {"100", "500", "1000", "2000", "5000", "10000", "25000"};
}

namespace {

// The decimal exponent of a positive number, exact at the powers of ten (1000 gives 3, where
// the quotient of natural logarithms gives 2.9999999999999996).
int decimalExponent(double a) {
    // The logarithm is only a first estimate, which the loops correct in whole steps. The argument
    // must be above 0; the caller puts 1 in place of 0.
    int k = int(std::floor(std::log10(a)));
    while (std::pow(10.0, k + 1) <= a) ++k;
    while (std::pow(10.0, k) > a) --k;
    return k;
}

}  // namespace

std::optional<CalibAxes> setupMinMaxValues(CalibState& state,
                                           const std::vector<std::vector<ListRow>>& grids,
                                           bool gamma) {
    // Leaves before the state is touched, so an empty first grid keeps the earlier calibration
    // data as they were.
    if (grids.empty() || grids.front().empty()) return std::nullopt;
    const std::vector<ListRow>& first = grids.front();
    const int n = int(first.size());
    if (n > MaxCalibPoints) platform::raiseFault(platform::errSubscript);

    double rmin = rowRealValue(first.front());
    double rmax = rmin;
    double cmax = rowCounts(first.front());
    for (const ListRow& row : first) {
        rmin = std::min(rmin, rowRealValue(row));
        rmax = std::max(rmax, rowRealValue(row));
        cmax = std::max(cmax, rowCounts(row));
    }

    CalibAxes axes;
    const QStringList scales = polyMaxCountEntries();
    // The largest scale is the fallback for counts of 25000 or more. The test is strict: a highest
    // count of 480 selects 500, but 500 selects 1000.
    axes.polymaxcount = scales.back();
    for (const QString& scale : scales) {
        if (Val(scale) > cmax) {
            axes.polymaxcount = scale;
            break;
        }
    }

    const double a = std::fabs(rmax) == 0 ? 1.0 : std::fabs(rmax);
    // For rmax 340 the exponent is 2 and top is 1000; half of it, 500, exceeds 340 and is used.
    // For 700 half is too small, so the axis ends at 1000.
    const double top = std::pow(10.0, decimalExponent(a) + 1);
    axes.realmaxvalue = CStr(top / 2 > rmax ? top / 2 : top);
    axes.realminvalue = "0";
    if (!gamma && rmax / 2 < rmin) axes.realminvalue = CStr(Val(axes.realmaxvalue) / 2);

    // Sensors and points count from 1. A grid shorter than the first yields an empty row instead
    // of a read past its end.
    auto rowOf = [&](int s, int p) -> ListRow {
        const auto& grid = grids.at(size_t(s - 1));
        return p <= int(grid.size()) ? grid[size_t(p - 1)] : ListRow{};
    };
    if (gamma) {
        // Two readings at one setting: their difference is the count rate of that setting, and
        // no count rate is no radiation.
        state.CalibCounts(1, 1) = 0;
        state.CalibValues(1, 1) = 0;
        // Keys 15000 and 4000 give 110 cps, whichever reading came first; the real value is taken
        // from the first row.
        state.CalibCounts(1, 2) = std::abs(rowOf(1, 2).key - rowOf(1, 1).key) / 100.0;
        state.CalibValues(1, 2) = rowRealValue(rowOf(1, 1));
        axes.realminvalue = "0";
    } else {
        if (state.CalibSensorCount > int(grids.size()))
            platform::raiseFault(platform::errSubscript);
        for (int s = 1; s <= state.CalibSensorCount; ++s) {
            for (int p = 1; p <= n; ++p) {
                state.CalibValues(s, p) = rowRealValue(rowOf(s, p));
                state.CalibCounts(s, p) = rowCounts(rowOf(s, p));
            }
        }
    }
    // Read from sensor 1 after the copying above; row order decides, not a search for the
    // extremes. Two gamma readings give 0 and their difference.
    axes.minvalidcounts = CStr(state.CalibCounts(1, 1));
    axes.maxvalidcounts = CStr(state.CalibCounts(1, n));
    return axes;
}

// ---- the save

GroupFit fitCalibrationGroup(CalibState& state, int order, int points) {
    // Sensors are fitted one at a time through the shared CalibFitData, row 1 the counts and row 2
    // the real values. The first failure ends the run: coefficients stored for earlier sensors
    // stay in the state, and later sensors are not fitted.
    GroupFit result;
    for (int s = 1; s <= state.CalibSensorCount; ++s) {
        for (int p = 1; p <= points; ++p) {
            state.CalibFitData(1, p) = state.CalibCounts(s, p);
            state.CalibFitData(2, p) = state.CalibValues(s, p);
        }
        // Starts from zeros for each sensor. Order 2 asks for three terms, and entries 0 to 2
        // become coefficients 1 to 3.
        std::vector<double> coefficients(10, 0.0);
        QString status;
        int ok = 0;
        getpolycoefficients(order + 1, points, state.CalibFitData, coefficients, status, ok);
        if (ok == 0) {
            result.failedSensor = s;
            result.status = status;
            return result;
        }
        for (int k = 1; k <= order + 1; ++k)
            state.CalibCoefficients(s, k) = coefficients[size_t(k - 1)];
    }
    return result;
}

// Only copies, with no check of its own, so the fit must have succeeded first; the valid counts go
// on as text.
CalibrationWorkbench calibrationWorkbenchOf(const CalibState& state, int points, int polyorderIndex,
                                            const QString& minvalidcounts,
                                            const QString& maxvalidcounts, const QString& username,
                                            const QString& location, bool fieldChosen) {
    CalibrationWorkbench bench;
    bench.CalibSensorCount = state.CalibSensorCount;
    bench.CalibCounts = state.CalibCounts;
    bench.CalibValues = state.CalibValues;
    bench.CalibCoefficients = state.CalibCoefficients;
    bench.caliblistRows = points;
    bench.polyorderIndex = polyorderIndex;
    bench.minvalidcounts = minvalidcounts;
    bench.maxvalidcounts = maxvalidcounts;
    bench.username = username;
    bench.location = location;
    bench.optfieldtype = fieldChosen;
    return bench;
}
