#include "core/Settings.h"

QString depthUnitsField(DepthUnits units) {
    return units == DepthUnits::Feet ? QStringLiteral("Feet  ") : QStringLiteral("Metres");
}

std::optional<DepthUnits> depthUnitsOfField(const QString& text) {
    const QString word = text.trimmed();
    if (word == QLatin1String("Metres")) return DepthUnits::Metres;
    if (word == QLatin1String("Feet")) return DepthUnits::Feet;
    return std::nullopt;
}
