/*
 * Prints one stored calibration record as a sheet with heading, graph, fit equation and point
 * table, and finds the record numbers that belong to a given tool. The record is read and checked
 * before the print job is opened, and its printed flag is written to the calibration file only
 * after the job has ended well. Small functions choose the axes, labels, equation lines and table
 * columns, and the printing function places their results. Record numbers count from 1 in file
 * order, and both the search and the flag's file offset rest on that.
 */
#include "calibration/CalibrationSheet.h"

#include <QDir>

#include <algorithm>
#include <cmath>

#include "core/EventLog.h"
#include "equipment/CalibrationFile.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/PrinterObject.h"
#include "platform/SystemInfo.h"

namespace {

// Must stay in ascending order, because the axis takes the first step that exceeds the largest
// count.
constexpr int CountSteps[] = {100, 500, 1000, 2000, 5000, 10000, 20000};
constexpr qint64 HeaderBytes = 128;
constexpr qint64 RecordBytes = 600;
constexpr qint64 PrintedOffset = 556;

// Gives the magnitude only; sheetEquationLines writes the sign itself, as the operator between
// terms.
QString coefficient(double c) {
    return Format(std::abs(c), "0.0000E+00");
}

void refuse(const QString& message) {
    MsgBox(message, vbOKOnly + vbExclamation, "Calibration printout");
}

}  // namespace

// Span is the width of the axis, not its right end. Counts from 600 to 900 pick the step 1000; as
// 500 lies below 600, the axis then starts at 500 with a span of 500 and still ends at 1000. From
// 20000 up no step is larger, so the span stays at its initial 20000.
SheetCountAxis sheetCountAxis(double smallest, double largest) {
    SheetCountAxis axis;
    axis.span = 20000;
    for (int step : CountSteps) {
        if (step > largest) {
            axis.span = step;
            break;
        }
    }
    if (axis.span / 2 < smallest) {
        axis.start = axis.span / 2;
        axis.span /= 2;
    }
    return axis;
}

SheetValueAxis sheetValueAxis(double smallest, double largest) {
    double a = std::abs(largest);
    // The logarithm of 0 would be minus infinity and make the top 0, leaving an axis of no height
    // for the plot to divide by. With 1 instead, a largest value of 0 gets a top of 5.
    if (a == 0) a = 1;
    const double n = std::floor(std::log10(a));
    SheetValueAxis axis;
    axis.top = std::pow(10.0, n + 1);
    if (axis.top / 2 > largest) axis.top /= 2;
    // The axis starts half way up only when every value still lies on it: values of 1.7 to 2.65
    // (a top of 5) keep the bottom at 0, where a bottom of 2.5 would put every point under the
    // plot.
    if (axis.top / 2 <= smallest) axis.bottom = axis.top / 2;
    return axis;
}

QString sheetValueLabel(double value, double top) {
    const int decimals = top <= 1 ? 3 : top < 10 ? 1 : 0;
    QString text = FormatFixed(value, decimals);
    // Zeros are cut only behind a decimal point, so a label such as 10 keeps its own. With a top
    // of 0.5, the value 0.25 goes from 0.250 to 0.25 and ends as .25.
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    if (text.startsWith("0.")) text.remove(0, 1);
    if (text.startsWith("-0.")) text.remove(1, 1);
    // A tiny negative value rounds to -0.000, which the trimming above has cut down to -0.
    if (text == "-0") text = "0";
    return text;
}

QStringList sheetEquationLines(const CalibrationRecord& r) {
    // Coefficient j belongs to the power j - 1, so an order of n has n + 1 terms. The clamp keeps
    // the constant term at least and never reads beyond coefficient 20.
    const int terms = std::clamp(r.FitOrder + 1, 1, 20);
    QString first = "Y =";
    QString second;
    for (int j = 1; j <= terms; ++j) {
        const double c = r.Coefficients(j);
        if (j == 1) {
            first += (c < 0 ? " - " : "") + coefficient(c);
        } else if (j <= 4 || r.FitOrder <= 3) {
            first += (c > 0 ? "  +  " : "  -  ") + coefficient(c) +
                     (j == 2 ? " X" : " X**" + CStr(j - 1));
        } else {
            // Orders above 3 continue here from X**4 on: order 5 puts the constant to X**3 on the
            // first line, and X**4 and X**5 on the second.
            second += (c > 0 ? " + " : " - ") + coefficient(c) + " X**" + CStr(j - 1);
        }
    }
    QStringList lines{first};
    if (!second.isEmpty()) lines << second;
    return lines;
}

// The table has at most two columns, so 12 points are split 9 and 3, and 20 points 10 and 10.
int sheetPointsPerColumn(int points) {
    return points > 18 ? 10 : 9;
}

QString calibrationSheetName(int recordNumber) {
    return "Tarvik - Calibration " + CStr(recordNumber);
}

// Gives one message for a whole run of sheets. The reason shown is that of the last sheet that
// failed, since each failure overwrites the one before.
void reportUnmarkedSheets(const UnmarkedSheets& unmarked) {
    if (unmarked.count == 0) return;
    const QString sheets =
        unmarked.count == 1
            ? QString("The calibration sheet has been printed, but it")
            : "The " + CStr(unmarked.count) + " calibration sheets have been printed, but they";
    refuse(sheets + " could not be marked as printed in the calibration file " +
           QDir::toNativeSeparators(calibrationFilePath()) + " (" + unmarked.why + ").");
}

namespace {
// The record's "printed" flag, its two bytes alone, in place; why not, when it cannot be saved.
QString markPrinted(int recordNumber) {
    const QString path = calibrationFilePath();
    if (platform::isReadOnly(path)) return "it is read-only";
    try {
        platform::BinaryFile file(path, platform::BinaryFile::ReadWrite);
        // Record 1 starts right behind the header, so record 3 has its flag at 128 + 2 * 600 + 556
        // = 1884. Only these two bytes are written; the rest of the record stays as it is.
        file.write(HeaderBytes + RecordBytes * (recordNumber - 1) + PrintedOffset,
                   QByteArray("\xff\xff", 2));
        // Closed inside the try, so that a fault raised on closing also becomes a reason for the
        // caller.
        file.close();
    } catch (const platform::RuntimeFault& e) {
        platform::resumeRoutine();
        return platform::writeFailureText(e);
    }
    return {};
}
}  // namespace

// A recordNumber of -1 asks for the last record and is replaced by its real number, which the
// caller then sees. False means that no sheet was printed; a sheet that was printed but could not
// be marked still returns true. With unmarked given, such failures are added up there for the
// caller to report; with null they are reported at once.
bool printselectedcalibration(const QImage& logo, int& recordNumber, UnmarkedSheets* unmarked) {
    const platform::RoutineScope routineScope("PolyCalibration_printselectedcalibration");

    // The record first: a sheet is printed whole or not at all.
    if (!calibrationFileExists()) {
        refuse("The calibration file " + calibrationFilePath() +
               " could not be found: nothing has been printed.");
        return false;
    }
    if (const std::optional<QString> problem = calibrationFileProblem()) {
        refuse("The calibration file " + calibrationFilePath() + " cannot be used: " + *problem +
               ". Nothing has been printed.");
        return false;
    }
    CalibrationRecord r;
    {
        // The block ends this read-only file object before printing begins and before markPrinted
        // opens the same file for writing.
        platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
        const int count = calibrationRecordCount(file.length());
        if (recordNumber == -1) recordNumber = count;
        // A file without records turns -1 into 0, which is refused here too.
        if (recordNumber < 1 || recordNumber > count) {
            refuse("Calibration " + CStr(recordNumber) +
                   " is not in the calibration file: nothing has been printed.");
            return false;
        }
        r = readCalibrationRecord(file, recordNumber);
    }
    if (const auto problem = calibrationRecordProblem(r)) {
        refuse("Calibration " + CStr(recordNumber) + " cannot be printed: " + *problem);
        return false;
    }

    platform::PrinterObject Printer(calibrationSheetName(recordNumber));
    const double W = Printer.ScaleWidth();
    const double H = Printer.ScaleHeight();
    // Few twips per pixel means a fine printer, where a line one dot wide would look faint. At 600
    // dpi a dot is 2.4 twips and lines are 3 dots wide; at 300 dpi it is 4.8, rounded to 5, and
    // they are 1 dot wide.
    const int lineWidth = std::lround(Printer.TwipsPerPixelX()) <= 4 ? 3 : 1;
    Printer.setDrawWidth(lineWidth);
    Printer.setFontName("Comic Sans MS");

    Printer.Box(20, 15, W - 10, H - 15);
    Printer.setDrawWidth(1);
    Printer.Line(0, H / 2, 3, H / 2);
    Printer.Line(18.5, H / 2, 21.5, H / 2);
    Printer.setDrawWidth(lineWidth);
    Printer.Box(25, 20, W - 15, 50);
    // Scales the logo to a height of 26 with its proportions kept; an image without height gets a
    // square instead of a division by zero. The heading texts start at 32 + L, 5 to the right of
    // the logo.
    const double L = logo.height() > 0 ? 26.0 * logo.width() / logo.height() : 26.0;
    Printer.PaintPicture(logo, 27, 22, L, 26);
    platform::setStep(1);

    auto printAt = [&](double x, double y, const QString& text) {
        Printer.setCurrentX(x);
        Printer.setCurrentY(y);
        Printer.Print(text);
    };
    Printer.setFontSize(16);
    Printer.setFontBold(true);
    printAt(32 + L, 23, "Tool : " + r.Description.trimmed());
    printAt(32 + L, 31,
            "Type : " + r.ToolID.trimmed() + ", Serial number : " + r.SerialNumber.trimmed());
    printAt(32 + L, 39, "Sensor : " + r.SensorName.trimmed());
    printAt(27, 52, "Calibration information : " + r.CalSource.trimmed());

    Printer.setFontName("Arial");
    Printer.setFontSize(12);
    Printer.setFontBold(false);
    // Read after the calibration information line has been printed, so it lies below that line's
    // larger type. The texts and the graph that follow are placed from it.
    const double yI = Printer.CurrentY() + 3;
    printAt(27, yI, "Date / time : " + r.CalDate.trimmed() + ", " + r.CalTime.str());
    printAt(27, yI + 5, "User : " + r.CalUser.trimmed() + "   Place/comment : " + r.CalPlace.str());
    printAt(27, yI + 10, "Calibration graph : " + r.CalType.str());
    platform::setStep(2);

    // The plot itself runs from GX + 15 to GX + 125 and from GY + 10 to GY + 93, 110 wide and 83
    // high. The grid steps of 22 and 16.6 and the scaling in plotX and plotY all depend on these
    // sizes and must change together.
    const double GY = yI + 15;
    const double GX = 20 + (W - 160) / 2;
    const int points = r.CalPoints;
    // The first point seeds the extremes, so that a 0 does not widen the range; without points all
    // four are 0 and the axes still get a usable span.
    double countMin = points > 0 ? r.PointCounts(1) : 0, countMax = countMin;
    double valueMin = points > 0 ? r.PointValues(1) : 0, valueMax = valueMin;
    for (int i = 1; i <= points; ++i) {
        countMin = std::min<double>(countMin, r.PointCounts(i));
        countMax = std::max<double>(countMax, r.PointCounts(i));
        valueMin = std::min<double>(valueMin, r.PointValues(i));
        valueMax = std::max<double>(valueMax, r.PointValues(i));
    }
    const SheetCountAxis counts = sheetCountAxis(countMin, countMax);
    const SheetValueAxis values = sheetValueAxis(valueMin, valueMax);

    for (int i = 0; i <= 5; ++i) {
        const double x = GX + 15 + 22 * i;
        Printer.Line(x, GY + 93, x, GY + 10);
        const QString label = Format(std::round(counts.start + counts.span * i / 5), "####0");
        printAt(x - Printer.TextWidth(label) / 2, GY + 95, label);
    }
    const QString countTitle = "Counts/sec";
    printAt(GX + 15 + (110 - Printer.TextWidth(countTitle)) / 2,
            GY + 93 + Printer.TextHeight(countTitle) + 2, countTitle);
    // Keeps the top tick's label after the loop, because the units are placed to the left of it by
    // its width.
    QString lastLabel;
    for (int i = 0; i <= 5; ++i) {
        const double y = GY + 93 - 16.6 * i;
        Printer.Line(GX + 15, y, GX + 125, y);
        lastLabel =
            sheetValueLabel(values.bottom + (values.top - values.bottom) * i / 5, values.top);
        printAt(GX + 15 - Printer.TextWidth(lastLabel) - 2, y - Printer.TextHeight(lastLabel) / 2,
                lastLabel);
    }
    const QString units = r.Units.trimmed();
    printAt(GX + 13 - Printer.TextWidth(lastLabel) - Printer.TextWidth(units),
            GY + 93 - (95 - Printer.TextHeight(units)) / 2, units);

    auto plotX = [&](double c) { return GX + 15 + (c - counts.start) * 110 / counts.span; };
    // Page coordinates grow downwards, so larger values get a smaller y: 5 on an axis from 0 to 10
    // lies at GY + 93 - 41.5.
    auto plotY = [&](double v) {
        return GY + 93 - (v - values.bottom) / (values.top - values.bottom) * 83;
    };
    // The curve covers the record's own CountMin to CountMax, not the local countMin and countMax
    // taken from the points. It is drawn as 100 equal steps.
    for (int k = 0; k <= 100; ++k) {
        const double c = r.CountMin + k * double(r.CountMax - r.CountMin) / 100;
        double v = 0;
        for (int j = 1; j <= std::min(r.FitOrder + 1, 20); ++j)
            v += r.Coefficients(j) * std::pow(c, j - 1);
        // The first sample only sets the starting position. Each later line starts where the last
        // one ended, so nothing else may print or move the position inside this loop.
        if (k == 0) {
            Printer.setCurrentX(plotX(c));
            Printer.setCurrentY(plotY(v));
        }
        Printer.Line(Printer.CurrentX(), Printer.CurrentY(), plotX(c), plotY(v));
    }
    // Drawn after the curve, so that the filled red squares lie on top of it.
    for (int i = 1; i <= points; ++i) {
        const double x = plotX(r.PointCounts(i)), y = plotY(r.PointValues(i));
        Printer.Box(x - 1, y - 1, x + 1, y + 1, platform::RGB(255, 0, 0), true);
    }
    platform::setStep(3);

    Printer.setFontBold(true);
    printAt(27, GY + 107, "EQUATION : ");
    Printer.setFontBold(false);
    const QStringList equation = sheetEquationLines(r);
    printAt(27, GY + 112, equation[0]);
    if (equation.size() > 1) printAt(45, GY + 117, equation[1]);
    platform::setStep(4);

    Printer.setFontBold(true);
    // Placed from the current position, so the table moves down when the equation needed its
    // second line.
    printAt(27, Printer.CurrentY() + 5, "CALIBRATION DATA POINTS :");
    Printer.setFontBold(false);
    const double yT = Printer.CurrentY() + 3;
    const int perColumn = sheetPointsPerColumn(points);
    const int columns = points <= 9 ? 1 : 2;
    for (int c = 1; c <= columns; ++c) {
        const double x0 = 27 + 85 * (c - 1);
        printAt(x0, yT, r.Units.str());
        printAt(x0 + 35, yT, "Counts/sec");
        // With 12 points the second column runs from point 10 to 12, and point 10 is back on the
        // first row at yT + 5.
        for (int i = perColumn * (c - 1) + 1; i <= std::min(perColumn * c, points); ++i) {
            const double y = yT + 5 + 5 * (i - 1 - perColumn * (c - 1));
            printAt(x0, y, Str(r.PointValues(i)));
            printAt(x0 + 40, y, Str(r.PointCounts(i)));
        }
    }

    if (!Printer.EndDoc()) {
        refuse("The calibration sheet was not printed: " + Printer.failure() + ".");
        return false;
    }
    // Marked only now that the sheet was printed. A mark that cannot be saved takes nothing from
    // the printed sheet.
    const QString notMarked = markPrinted(recordNumber);
    if (!notMarked.isEmpty()) {
        UnmarkedSheets one;
        UnmarkedSheets& counted = unmarked ? *unmarked : one;
        ++counted.count;
        counted.why = notMarked;
        if (!unmarked) reportUnmarkedSheets(one);
    }
    // A sheet printed to a file is only found again through its name.
    if (!Printer.outputFile().isEmpty())
        logstatus("Calibration sheet printed to " + QDir::toNativeSeparators(Printer.outputFile()),
                  false, "BLK");
    return true;
}

// Returns record numbers, in file order, that printselectedcalibration accepts. Tool and serial
// number must match exactly apart from outer blanks; the sensor ignores case, and a blank one
// matches every sensor. An unusable file gives an empty list with more false.
std::vector<int> calibrationRecordsOf(const QString& tool, const QString& serial,
                                      const QString& sensor, int limit, bool& more) {
    more = false;
    std::vector<int> found;
    if (!calibrationFileUsable()) return found;
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    const std::vector<CalibrationRecord> records = readCalibrationRecords(file);
    for (int k = 1; k <= int(records.size()); ++k) {
        const CalibrationRecord& r = records[size_t(k - 1)];
        // A record that cannot be printed is left out, as the history's list leaves it out, so
        // that it does not end the printout of the rest.
        if (r.ToolID.trimmed() != tool.trimmed() || r.SerialNumber.trimmed() != serial.trimmed() ||
            calibrationRecordProblem(r))
            continue;
        if (!sensor.trimmed().isEmpty() &&
            r.SensorName.trimmed().compare(sensor.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        // Tested before adding, so more is set only when a further match really exists: with a
        // limit of 3, three matches leave it false and a fourth sets it and ends the search.
        if (int(found.size()) == limit) {
            more = true;
            break;
        }
        found.push_back(k);
    }
    return found;
}
