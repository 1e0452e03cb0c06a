#include "printing/LogHeading.h"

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
                         const std::function<double(double points, const QString&)>& width) {
    double points = kHeadingPoints;
    while (points > kLeastScaleValuePoints &&
           width(points, lhs) + width(points, QStringLiteral(" ")) + width(points, rhs) > room)
        points -= 1.0;
    return points;
}
