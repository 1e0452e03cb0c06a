#include "printing/LasExport.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "core/FeetAndMetres.h"
#include "core/Settings.h"
#include "datafiles/LasReader.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "platform/SystemInfo.h"
#include "platform/WholeFile.h"
#include "state/PrintState.h"

LasExportSettings& lasExportSettings() {
    return platform::ownedState<LasExportSettings>();
}

QString lasFileOf(const QString& runFilePath) {
    return runFilePath.left(std::max<qsizetype>(runFilePath.size() - 3, 0)) + "LAS";
}

namespace {

// One curve of the file: the depth first, then each ticked entry in list order.
struct Curve {
    QString given;     // the log's name as the file has it
    QString name;      // the same in printable bytes: the filter note, the title's start
    QString mnemonic;  // unique, without blanks, dots or colons
    QString units;
    int log = 1;  // in the store
    bool calibrated = false;
    int filter = 1;
    double offset = 0.0;         // in the file's depth unit
    std::vector<double> values;  // one per row, filtered; NaN for no value
    // The run a merged file's log comes from ("GAMMA_02"); empty for any other log.
    QString run;
    // The curve's description: its name, with its run where names of several runs repeat.
    QString title;
};

// A header text as LAS carries it: printable single bytes, NULs and other control bytes as
// blanks, anything beyond as "?".
QString lasText(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const ushort u = c.unicode();
        if (u < 32)
            c = QLatin1Char(' ');
        else if (u > 126)
            c = QLatin1Char('?');
    }
    return out;
}

// A mnemonic or unit: every blank, dot, colon or byte that is not printable becomes "_".
QString lasWord(const QString& text) {
    QString out = QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
    for (QChar& c : out) {
        const ushort u = c.unicode();
        if (u <= 32 || u > 126 || c == QLatin1Char('.') || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    }
    return out;
}

// A number right-aligned in 12 characters; a longer text keeps one blank before it, so that the
// values stay apart.
QString field12(const QString& text) {
    if (text.size() >= 12) return QLatin1Char(' ') + text;
    return QString(12 - text.size(), QLatin1Char(' ')) + text;
}

// A header number: blanks up to 12 characters, a longer text whole.
QString v12(const QString& text) {
    return text.size() >= 12 ? text : QString(12 - text.size(), QLatin1Char(' ')) + text;
}

// The most decimals a step, and so a depth, is written with.
constexpr int MaxStepDecimals = 4;

// The step as written: the fewest decimals (2 to 4) that keep it within 1 %; 0 when even 4 give 0.
struct GridStep {
    double step = 0.0;
    int decimals = 2;
};

GridStep gridStep(double exact) {
    GridStep g;
    for (int d = 2; d <= MaxStepDecimals; ++d) {
        const double scale = std::pow(10.0, d);
        g.step = std::round(exact * scale) / scale;
        g.decimals = d;
        if (g.step > 0.0 && std::abs(g.step - exact) <= 0.01 * exact) break;
    }
    return g;
}

int stepMultiplier(int choice) {
    switch (choice) {
        case 2:
            return 2;
        case 3:
            return 5;
        case 4:
            return 10;
        case 5:
            return 20;
        default:
            return 1;
    }
}

// Gives each curve a mnemonic no other curve has (letter case aside): a merged file's log whose
// name a log of another run had first gets its own run's ("S1_GAMMA_02"); then a repeat of a
// counts entry gets "_CPS", any other "_2", "_3", ...
void giveMnemonics(std::vector<Curve>& curves) {
    QSet<QString> used;
    QHash<QString, QString> firstRun;  // the run of the first curve of each name
    for (Curve& c : curves) {
        QString base = lasWord(c.given);
        if (base.isEmpty()) base = QStringLiteral("Log");
        const auto first = firstRun.constFind(base.toUpper());
        if (first == firstRun.constEnd())
            firstRun.insert(base.toUpper(), c.run);
        else if (!c.run.isEmpty() && *first != c.run)
            base += QLatin1Char('_') + lasWord(c.run);
        QString m = base;
        if (used.contains(m.toUpper()) && !c.calibrated &&
            c.units.compare(QLatin1String("CPS"), Qt::CaseInsensitive) == 0)
            m = base + QStringLiteral("_CPS");
        for (int n = 2; used.contains(m.toUpper()); ++n)
            m = base + QLatin1Char('_') + QString::number(n);
        used.insert(m.toUpper());
        c.mnemonic = m;
    }
}

// Gives each curve its description: its name, and for a merged file's log whose name a log of
// another run has too, its run besides ("GAMMA (GAM_02)"), so that the logs read apart wherever
// the file is listed, as their mnemonics do.
void giveTitles(std::vector<Curve>& curves) {
    std::vector<QString> names, runs;
    for (const Curve& c : curves) names.push_back(c.given), runs.push_back(c.run);
    const std::vector<bool> byRun = namedByRun(names, runs);
    for (size_t k = 0; k < curves.size(); ++k) {
        Curve& c = curves[k];
        c.title = byRun[k] ? nameWithRun(c.name, lasText(c.run)) : c.name;
    }
}

void showProgress(double done, double total) {
    if (RunFileScreen* screen = runFileScreen()) screen->setProgress(CInt(done * 99.9 / total));
}

void yield() {
    platform::clock().doEvents();
}

// A value whose text at its column's decimals is the null's would be read back as no value by
// every LAS reader. It is written with one more decimal; when that still reads as the null (a
// whole number), one unit of that decimal away from it on the value's side, towards zero for the
// null itself. Either way the text stays within the column's own rounding of the value.
QString apartFromNull(double value, double nullValue, int decimals) {
    const QString finer = FormatFixed(value, decimals + 1);
    if (!isNoData(finer, FormatFixed(nullValue, decimals + 1))) return finer;
    const double unit = std::pow(10.0, -(decimals + 1));
    return FormatFixed(nullValue + sideApartFromNull(value, nullValue) * unit, decimals + 1);
}

// The places of a decimal number (130.315 has 3, 20.0 none).
int decimalPlaces(double value) {
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    const std::string_view digits(text, size_t(written.ptr - text));
    const size_t point = digits.find('.');
    return point == std::string_view::npos ? 0 : int(digits.size() - point - 1);
}

LasExportOutcome refused(const QString& why) {
    LasExportOutcome out;
    out.message = why;
    return out;
}

// Resamples one log onto the grid: the value at each row's depth less the log's offset,
// interpolated between the two scans around it; no value before the first scan, past the last or
// between a scan without a value and its neighbour.
void resample(Curve& curve, const LoadedLogStore& store, const std::vector<double>& scanDepths,
              float nullValue, const std::vector<double>& depths, LasExportStatus& status,
              int number) {
    status.clear();
    status.printAt(1, 1, QStringLiteral(" Interpolate...") + CStr(number));
    status.printAt(1, 13, curve.name + QLatin1Char(' '));
    yield();

    const int scans = store.ScanCount;
    const double* depth = scanDepths.data();
    const float* asRead = store.logDataColumn(1, curve.log);
    const float* shown = store.logDataColumn(curve.calibrated ? 2 : 1, curve.log);
    const double none = std::nan("");
    const size_t rows = depths.size();
    std::vector<double> cells(rows, none);
    // The first scan from the second on that is not above the target. Targets only grow, so
    // the search goes on from where the last row left it (scan s at index s - 1).
    int s = 2;
    for (size_t r = 0; r < rows; ++r) {
        // To the micrometre, so that a depth less an offset lands on a scan at that depth.
        const double t = std::round((depths[r] - curve.offset) * 1e6) / 1e6;
        while (s <= scans && depth[s - 1] < t) ++s;
        if ((r + 1) % 50 == 0) {
            showProgress(double(r + 1), double(rows));
            yield();
        }
        if (s > scans) continue;  // past the last scan
        const double d0 = depth[s - 2];
        const double d1 = depth[s - 1];
        if (t < d0) continue;  // before the first scan
        // A row on a scan's own depth takes that scan's value, whatever its neighbour holds;
        // between two scans both need a value.
        const double f = d1 == d0 ? 0.0 : (t - d0) / (d1 - d0);
        const bool needs0 = f < 1.0;
        const bool needs1 = f > 0.0;
        if ((needs0 && isNoData(asRead[s - 2], nullValue)) ||
            (needs1 && isNoData(asRead[s - 1], nullValue)))
            continue;
        const double v0 = shown[s - 2];
        const double v1 = shown[s - 1];
        const double v = !needs1 ? v0 : !needs0 ? v1 : (v1 - v0) * f + v0;
        if (std::isfinite(v)) cells[r] = v;
    }

    curve.values = cells;
    if (curve.filter <= 1) return;
    // The running mean of N rows centred on the row. The first h rows and the last h + 1 keep
    // their own value, and so does a row whose window holds a row without a value.
    const size_t h = size_t(curve.filter / 2);
    const size_t n = size_t(curve.filter);
    for (size_t r = h; r + 1 + h < rows; ++r) {
        double sum = 0.0;
        bool whole = true;
        for (size_t j = r - h; j < r - h + n; ++j) {
            if (std::isnan(cells[j])) {
                whole = false;
                break;
            }
            sum += cells[j];
        }
        if (whole) curve.values[r] = sum / double(n);
    }
}

}  // namespace

double decimalOf(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double out = value;
    std::from_chars(text, written.ptr, out);
    return out;
}

LasDepthRange lasFileDepths(const LoadedLogStore& store) {
    const float first = store.logData(1, 1, 1);
    const float last = store.logData(1, 1, store.ScanCount);
    return {decimalOf(std::min(first, last)), decimalOf(std::max(first, last))};
}

std::vector<QString> mergedRuns(const RunHoleHeader& hole, const RunHistoryRecord& history,
                                const LoadedLogStore& store) {
    std::vector<QString> runs;
    if (runFileKindOfField(hole.FileKind.str()) != RunFileKind::Merged) return runs;
    // The merge wrote one entry a merged log, in the logs' order, before any edit's:
    // "MERGE  " + the log's name + " " + its run file's name ("BH1_GAMMA_02").
    const QString hole_ = hole.HoleID.trimmed() + QLatin1Char('_');
    const int entries = std::clamp<int>(history.EntryCount, 0, int(history.Entries.size()));
    for (int j = 1; j <= entries && j + 1 <= store.ChanCount; ++j) {
        const QString text = history.Entries[size_t(j - 1)].EntryText.trimmed();
        const QString head = QStringLiteral("MERGE  ") + store.ChanName(j + 1).trimmed() + ' ';
        if (!text.startsWith(head)) break;
        QString run = text.mid(head.size()).trimmed();
        if (run.startsWith(hole_.toUpper()) && run.size() > hole_.size())
            run.remove(0, hole_.size());
        runs.push_back(run);
    }
    return runs;
}

std::vector<bool> namedByRun(const std::vector<QString>& names, const std::vector<QString>& runs) {
    QHash<QString, QSet<QString>> runsOfName;
    const auto key = [](const QString& name) { return lasWord(name).toUpper(); };
    const auto runOf = [&runs](size_t k) { return k < runs.size() ? runs[k] : QString(); };
    for (size_t k = 0; k < names.size(); ++k)
        if (!runOf(k).isEmpty()) runsOfName[key(names[k])].insert(runOf(k));
    std::vector<bool> byRun;
    for (size_t k = 0; k < names.size(); ++k)
        byRun.push_back(!runOf(k).isEmpty() && runsOfName.value(key(names[k])).size() > 1);
    return byRun;
}

QString nameWithRun(const QString& name, const QString& run) {
    return name + QStringLiteral(" (") + run + QLatin1Char(')');
}

QString runOfLog(const std::vector<QString>& runs, int log) {
    // A merged file's logs (store logs 3 on) each come from a run.
    return log >= 3 && size_t(log - 3) < runs.size() ? runs[size_t(log - 3)] : QString();
}

QString lasStartRefusal(double start) {
    // Depths are written to at most 4 decimals: a start finer than that would start the file
    // elsewhere than asked (46.00537 at 46.0054).
    return decimalPlaces(start) > MaxStepDecimals
               ? QStringLiteral("Start depth must have at most 4 decimals")
               : QString();
}

LasExportOutcome writeLasExport(const LasExportSettings& settings, const QString& runFilePath,
                                const LoadedLogStore& store, const RunHoleHeader& hole,
                                LasExportStatus& status, const std::vector<QString>& runs) {
    const platform::RoutineScope routineScope("Logprintexport_exportLASfile");

    // ---- the grid
    const std::optional<DepthUnits> units = depthUnitsOfField(hole.DepthUnits.str());
    const bool feet = units == DepthUnits::Feet;
    const QString unit = feet ? QStringLiteral("FT") : QStringLiteral("M");
    const double unitsPerMetre = feet ? FeetPerMetreExact : 1.0;
    if (samplingMethodOfField(hole.SamplingMethod.str()) != SamplingMethod::Depth ||
        !(hole.SamplingStep > 0.0f))
        return refused(QStringLiteral("Not sampled by DEPTH: no export"));
    // A header whose depth unit is neither word (a damaged file) gives no unit to name the depths
    // in, nor the step in: a file of them called metres would be false.
    if (!units) return refused(depthUnitsRefusal(hole.DepthUnits.str(), QStringLiteral("export")));
    const GridStep grid = gridStep(stepMultiplier(settings.ExportStep) * 0.01 *
                                   double(hole.SamplingStep) * unitsPerMetre);
    if (!(grid.step > 0.0)) return refused(QStringLiteral("Sampling step too small to export"));
    if (!(settings.ExportStart < settings.ExportStop))
        return refused(QStringLiteral("Start depth must be less than end depth"));
    const QString startRefusal = lasStartRefusal(settings.ExportStart);
    if (!startRefusal.isEmpty()) return refused(startRefusal);
    if (store.ScanCount < 2) return refused(QStringLiteral("Too few scans to export"));

    std::vector<Curve> curves;
    curves.push_back(Curve{
        QStringLiteral("Depth"), QStringLiteral("Depth"), {}, unit, 1, false, 1, 0.0, {}, {}, {}});
    for (int k = 1; k <= settings.ExportLogCount; ++k) {
        if (settings.ExportLogSelected(k) != 1) continue;
        Curve c;
        c.given = settings.ExportLogName(k).trimmed();
        c.name = lasText(c.given);
        c.units = lasWord(settings.ExportLogUnits(k));
        c.log = settings.ExportLogChannel(k);
        platform::checkIndex(c.log, 2, LoadedLogStore::MaxLogs);
        c.calibrated = settings.ExportLogCalibrated(k) != 0;
        c.filter = settings.ExportLogFilter(k);
        c.offset = decimalOf(store.ChanOffset(c.log - 1)) * unitsPerMetre;
        c.run = runOfLog(runs, c.log);
        curves.push_back(c);
    }
    if (curves.size() < 2) return refused(QStringLiteral("No logs ticked for export"));
    giveMnemonics(curves);
    giveTitles(curves);

    // The grid runs from the start asked, in whole steps, to the end extended by the largest
    // sensor offset, so every log covers the chosen range. A row on the end itself is written:
    // the end offered is the deepest scan, and a whole run must keep it.
    platform::setStep(1);
    double largestOffset = 0.0;
    for (size_t k = 1; k < curves.size(); ++k)
        largestOffset = std::max(largestOffset, curves[k].offset);
    const double stop = settings.ExportStop + largestOffset;
    // Depths are written to the step's places, or to the start's where it is given finer (a
    // scan's depth, in thousandths), up to the finest step written.
    const int places =
        std::min(std::max(grid.decimals, decimalPlaces(settings.ExportStart)), MaxStepDecimals);
    // Each depth is counted in units of its last place, so it is the decimal number written for
    // it however long the file: a depth on the grid and a scan at the same depth are one number.
    const double scale = std::pow(10.0, places);
    const double stepUnits = std::round(grid.step * scale);
    const double startUnits = std::round(settings.ExportStart * scale);
    const double last = std::floor((stop * scale - startUnits) / stepUnits + 1e-6);
    if (last + 1.0 > MaxLasExportRows)
        return refused(QStringLiteral("Over 200,000 depths: choose a larger step"));
    if (last < 0.0) return refused(QStringLiteral("No output depth between start and end"));
    std::vector<double> depths(size_t(last + 1.0));
    for (size_t r = 0; r < depths.size(); ++r)
        depths[r] = (startUnits + double(r) * stepUnits) / scale;

    const float nullValue = float(hole.NullValue);
    std::vector<double> scanDepths(size_t(store.ScanCount));
    const float* depthColumn = store.logDataColumn(1, 1);
    for (size_t n = 0; n < scanDepths.size(); ++n) scanDepths[n] = decimalOf(depthColumn[n]);
    bool filtered = false;
    for (size_t k = 1; k < curves.size(); ++k) {
        resample(curves[k], store, scanDepths, nullValue, depths, status, int(k));
        if (curves[k].filter > 1) filtered = true;
        platform::setStep(2);
    }

    // ---- the file
    platform::setStep(3);
    LasExportOutcome out;
    out.path = lasFileOf(runFilePath);
    const auto failed = [&](const QString& reason) {
        if (RunFileScreen* screen = runFileScreen()) screen->setProgress(0);
        out.reason = reason;
        out.message = QStringLiteral("Not written: ") + QFileInfo(out.path).fileName() +
                      QStringLiteral(" - ") + reason;
        return out;
    };
    // A LAS file marked read-only keeps its bytes and its mark, whoever runs the program (the
    // superuser's replacement would come back writable).
    if (QFileInfo::exists(out.path) && platform::isReadOnly(out.path))
        return failed(QStringLiteral("the file is read-only"));
    // The LAS file is a file of the run's folder: a name held by a link (which the save would
    // follow to wherever it points), a folder or a FIFO is left as it is.
    const QString heldBy = platform::nameHeldBy(out.path);
    if (!heldBy.isEmpty()) return failed("its name is held by " + heldBy);
    const QString folderProblem = platform::folderWriteProblem(QFileInfo(out.path).path());
    if (!folderProblem.isEmpty()) return failed(folderProblem);
    // Written whole beside the run in blocks, and put in the LAS file's place only then: a disk
    // that refuses a block leaves the LAS file before as it was, and says why.
    std::optional<platform::WholeFile> whole;
    std::optional<platform::BinaryFile> file;
    try {
        whole.emplace(out.path, platform::WholeFile::Replace);
        file.emplace(whole->path(), platform::BinaryFile::ReadWrite);
    } catch (const platform::RuntimeFault& f) {
        platform::resumeRoutine();
        return failed(platform::writeFailureText(f));
    }
    QByteArray text;
    QString refused;
    const auto flush = [&] {
        try {
            file->append(text);
        } catch (const platform::WriteFault& f) {
            platform::resumeRoutine();
            refused = platform::writeFailureText(f);
        }
        text.clear();
        return refused.isEmpty();
    };
    const auto line = [&](const QString& l) {
        text += l.toLatin1();
        text += "\r\n";
    };
    const QString pad = QString(5, QLatin1Char(' '));
    const QString gap = QString(9, QLatin1Char(' '));
    const auto well = [&](const QString& key, const QString& value, const QString& what) {
        line(key + QStringLiteral(".   ") + lasText(value).leftJustified(30) +
             QStringLiteral("  :") + what);
    };
    line(QStringLiteral("~Version Information Section"));
    line(QStringLiteral("VERS.           2.0     :   CWLS log ASCII Standard -VERSION 2.0"));
    line(QStringLiteral("WRAP.           NO      :   One line per depth step"));
    line(QStringLiteral("~Well Information Section"));
    line(QStringLiteral("#MNEM.UNIT      VALUE/NAME      DESCRIPTION"));
    line(QStringLiteral("#--------     --------------   ---------------------"));
    line("STRT." + unit + pad + v12(FormatFixed(depths.front(), places)) + gap + ":START DEPTH");
    line("STOP." + unit + pad + v12(FormatFixed(depths.back(), places)) + gap + ":STOP DEPTH");
    line("STEP." + unit + pad + v12(FormatFixed(grid.step, grid.decimals)) + gap + ":STEP");
    line("NULL." + QString(6, QLatin1Char(' ')) + v12(FormatFixed(nullValue, 2)) + gap + ":NULL");
    well(QStringLiteral("COMP"), hole.Company.str(), QStringLiteral("COMPANY"));
    well(QStringLiteral("WELL"), hole.HoleID.str(), QStringLiteral("WELL"));
    well(QStringLiteral("FLD "), hole.Prospect.str(), QStringLiteral("FIELD"));
    well(QStringLiteral("LOC "), hole.HoleCoordinates.str(), QStringLiteral("LOCATION"));
    well(QStringLiteral("PROV"), hole.Area.str(), QStringLiteral("PROVINCE"));
    well(QStringLiteral("SRVC"), hole.Operator.str(), QStringLiteral("SERVICE COMPANY"));
    well(QStringLiteral("DATE"), hole.Loggingdate.str(), QStringLiteral("LOG DATE"));
    // The program knows no unique well id: the line keeps its place with an empty value.
    well(QStringLiteral("UWI "), QString(), QStringLiteral("UNIQUE WELL ID"));
    line(QStringLiteral("~CURVE INFORMATION"));
    line(QStringLiteral("#MNEM.UNIT                               CURVE DESCRIPTION"));
    line(QStringLiteral("#-------------                           -----------------"));
    for (size_t k = 0; k < curves.size(); ++k) {
        const Curve& c = curves[k];
        line((c.mnemonic + QLatin1Char('.') + c.units).leftJustified(38) + QStringLiteral(" :  ") +
             Format(int(k + 1), "#0") + QStringLiteral("   ") + c.title);
    }
    line(QStringLiteral("#"));
    if (!filtered) {
        line(QStringLiteral("# NOTE : No data channels have been filtered.  Data is raw data."));
    } else {
        line(QStringLiteral("# NOTE : Data channels have been filtered as below"));
        for (size_t k = 1; k < curves.size(); ++k) {
            const Curve& c = curves[k];
            line(QStringLiteral("#        ") + c.name +
                 (c.filter <= 1
                      ? QStringLiteral(" - None")
                      : QStringLiteral(" - ") + QString::number(c.filter) + QStringLiteral(" pt")));
        }
    }
    line(QStringLiteral("#"));
    line(QStringLiteral("~Parameter Information Section"));
    line(QStringLiteral("#MNEM.UNIT         VALUE            DESCRIPTION"));
    line(QStringLiteral("#-----------     --------------   ---------------------"));
    line("HOLEAZIM.DEG        " + CStr(hole.HoleAzimuth) + "               : Hole azimuth");
    line("HOLEINCL.DEG        " + CStr(hole.HoleInclination) + "               : Hole inclination");
    // Each name stands right-aligned over its 12-character column, with at least one blank before
    // it: a name of the column's full width pushes the line on, and a shorter one after it takes
    // up its column again.
    QString names = QStringLiteral("~A     Depth");
    for (size_t k = 1; k < curves.size(); ++k) {
        const QString name = curves[k].mnemonic.left(12);
        const qsizetype columnEnd = 12 * qsizetype(k + 1);
        names += QString(std::max<qsizetype>(1, columnEnd - names.size() - name.size()),
                         QLatin1Char(' ')) +
                 name;
    }
    line(names);

    // ---- the data rows
    platform::setStep(4);
    status.clear();
    status.printAt(3, 1, QStringLiteral(" Write"));
    status.printAt(3, 13, QStringLiteral(" data to file"));
    yield();
    // Decimals of each column ("#######0.00" and the like): the depth's those of its grid,
    // calibrated values the chosen ones, values as read 2.
    std::vector<int> decimals;
    std::vector<QString> nullTexts;
    for (const Curve& c : curves) {
        decimals.push_back(c.log == 1     ? places
                           : c.calibrated ? std::clamp<int>(settings.ExportDecimals, 2, 5)
                                          : 2);
        nullTexts.push_back(field12(FormatFixed(nullValue, decimals.back())));
    }
    const size_t rows = depths.size();
    for (size_t r = 0; r < rows; ++r) {
        QString row = field12(FormatFixed(depths[r], places));
        for (size_t k = 1; k < curves.size(); ++k) {
            const double v = curves[k].values[r];
            if (std::isnan(v)) {
                row += nullTexts[k];
                continue;
            }
            const QString cell = field12(FormatFixed(v, decimals[k]));
            row += isNoData(cell, nullTexts[k]) ? field12(apartFromNull(v, nullValue, decimals[k]))
                                                : cell;
        }
        line(row);
        if (text.size() >= 65536 && !flush()) return failed(refused);
        if ((r + 1) % 5 == 0) {
            showProgress(double(r + 1), double(rows));
            yield();
        }
    }
    if (!flush()) return failed(refused);
    file.reset();
    try {
        whole->putInPlace();
    } catch (const platform::RuntimeFault& f) {
        platform::resumeRoutine();
        return failed(platform::writeFailureText(f));
    }
    if (RunFileScreen* screen = runFileScreen()) screen->setProgress(0);

    out.written = true;
    out.length = QFileInfo(out.path).size();

    // The LAS reader's header values describe the file just written.
    LasReaderState& las = lasReader();
    las.LASStart = float(depths.front());
    las.LASStop = float(depths.back());
    las.LASStep = float(grid.step);
    las.LASUnits = unit;
    las.LASNull = nullValue;
    las.LASCompany = lasText(hole.Company.trimmed());
    las.LASWell = lasText(hole.HoleID.trimmed());
    las.LASDate = lasText(hole.Loggingdate.trimmed());
    las.LASCurveCount = qint16(curves.size());
    for (size_t k = 0; k < curves.size(); ++k) {
        const int c = int(k + 1);
        las.LASCurveName(c) = curves[k].mnemonic;
        las.LASCurveUnits(c) = curves[k].units;
        las.LASCurveTitle(c) = curves[k].title;
    }
    return out;
}

LasExportOutcome exportLASfile(LasExportStatus& status) {
    // The settings are copied first: the window's lists may change while the export yields.
    const LasExportSettings settings = lasExportSettings();
    const RunFileRecords& records = runFileRecords();
    return writeLasExport(settings, printState().ExportFileName, loadedLogStore(),
                          records.HoleHeaderRec, status,
                          mergedRuns(records.HoleHeaderRec, records.HistoryRec, loadedLogStore()));
}
