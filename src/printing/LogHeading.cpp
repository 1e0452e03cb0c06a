#include "printing/LogHeading.h"

#include <algorithm>
#include <cstdlib>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "printing/LasExport.h"
#include "state/PrintState.h"

QString headingUnits(int i) {
    const QString units = printState().PlotLogUnits(i).trimmed();
    return units == QLatin1String("counts/sec") ? QStringLiteral("CPS") : units;
}

QString unitsClearOfScaleValues(const QString& units, double x1, double x2, double leftEnd,
                                double rightStart, double gap,
                                const std::function<double(const QString&)>& width) {
    const double w = width(units);
    const double left = (x1 + x2 - w) / 2;
    return left >= leftEnd + gap && left + w <= rightStart - gap ? units : QString();
}

double scaleValuesPoints(const QString& lhs, const QString& rhs, double room,
                         const std::function<double(double points, const QString&)>& width,
                         double least) {
    double points = kHeadingPoints;
    while (points > least &&
           width(points, lhs) + width(points, QStringLiteral(" ")) + width(points, rhs) > room)
        points -= 1.0;
    return points;
}

double logNamePoints(const PrintedLogName& n,
                     const std::function<bool(double points, const QString&)>& fits, double least) {
    if (n.run.isEmpty()) return kHeadingPoints;
    const QString run = QLatin1Char('(') + n.run + QLatin1Char(')');
    const auto showsRun = [&](double points) {
        return fittedLogName(n, [&](const QString& t) { return fits(points, t); }).contains(run);
    };
    for (double points = kHeadingPoints; points >= least; points -= 1.0)
        if (showsRun(points)) return points;
    return kHeadingPoints;
}

QString PrintedLogName::text() const {
    return run.isEmpty() ? name : nameWithRun(name, run);
}

std::vector<PrintedLogName> printedLogNames() {
    const PrintState& ps = printState();
    const RunFileRecords& r = runFileRecords();
    const std::vector<QString> runsOfFile =
        mergedRuns(r.HoleHeaderRec, r.HistoryRec, loadedLogStore());
    const int count = std::clamp<int>(ps.PlotLogCount, 0, kMaxPlotLogs);
    std::vector<QString> names, runs;
    for (int i = 1; i <= count; ++i) {
        names.push_back(ps.PlotLogName(i).trimmed());
        // A plot log's channel (negative for its counts) is the store's log after it.
        runs.push_back(runOfLog(runsOfFile, std::abs(int(ps.PlotLogChannel(i))) + 1));
    }
    const std::vector<bool> byRun = namedByRun(names, runs);
    std::vector<PrintedLogName> printed;
    for (size_t k = 0; k < names.size(); ++k)
        printed.push_back({names[k], byRun[k] ? runs[k] : QString()});
    return printed;
}

QString fittedLogName(const PrintedLogName& n, const std::function<bool(const QString&)>& fits) {
    QString text = n.text();
    if (fits(text)) return text;
    if (!n.run.isEmpty()) {
        for (QString name = n.name; !name.trimmed().isEmpty(); name.chop(1)) {
            const QString cut = nameWithRun(name.trimmed(), n.run);
            if (fits(cut)) return cut;
        }
        // The run is what tells the log from the others of its name.
        const QString run = QLatin1Char('(') + n.run + QLatin1Char(')');
        if (fits(run)) return run;
    }
    while (!text.isEmpty() && !fits(text)) text.chop(1);
    return text;
}
