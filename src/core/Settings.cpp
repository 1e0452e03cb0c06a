/*
 * Holds the one settings object and turns its choices into the stored words and back. A writer
 * tests for one value and gives the other word for anything else. A reader compares exact case and
 * returns an empty optional for an unknown word, which leaves the fallback to its caller, as the
 * setup's direction handler does with `value_or`.
 */
#include "core/Settings.h"

#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/SharedState.h"

Settings& settings() {
    return platform::ownedState<Settings>();
}

// A null day is resolved afresh at every call, so the name and date follow the clock past midnight
// until a valid day is set.
QDate HoleSettings::loggingDay() const {
    return LoggingDay.isValid() ? LoggingDay : Now().date();
}

QString HoleSettings::Loggingday() const {
    return Format(QDateTime(loggingDay(), QTime(0, 0)), "dddd");
}

QString HoleSettings::Loggingdate() const {
    return Format(QDateTime(loggingDay(), QTime(0, 0)), "dd-mmm-yyyy");
}

// The two blanks pad "Feet" to the width of "Metres"; `depthUnitsOfField` trims them off again.
QString depthUnitsField(DepthUnits units) {
    return units == DepthUnits::Feet ? QStringLiteral("Feet  ") : QStringLiteral("Metres");
}

std::optional<DepthUnits> depthUnitsOfField(const QString& text) {
    const QString word = text.trimmed();
    if (word == QLatin1String("Metres")) return DepthUnits::Metres;
    if (word == QLatin1String("Feet")) return DepthUnits::Feet;
    return std::nullopt;
}

std::optional<DepthUnits> depthUnitsOfLetter(const QString& letter) {
    if (letter == QLatin1String("M")) return DepthUnits::Metres;
    if (letter == QLatin1String("F")) return DepthUnits::Feet;
    return std::nullopt;
}

QString samplingMethodField(SamplingMethod method) {
    return method == SamplingMethod::Depth ? QStringLiteral("DEPTH") : QStringLiteral("TIME");
}

std::optional<SamplingMethod> samplingMethodOfField(const QString& text) {
    const QString word = text.trimmed();
    if (word == QLatin1String("DEPTH")) return SamplingMethod::Depth;
    if (word == QLatin1String("TIME")) return SamplingMethod::Time;
    return std::nullopt;
}

QString logDirectionField(LogDirection direction) {
    return direction == LogDirection::Up ? QStringLiteral("UP") : QStringLiteral("DOWN");
}

std::optional<LogDirection> logDirectionOfField(const QString& text) {
    const QString word = text.trimmed();
    if (word == QLatin1String("UP")) return LogDirection::Up;
    if (word == QLatin1String("DOWN")) return LogDirection::Down;
    return std::nullopt;
}
