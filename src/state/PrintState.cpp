/*
 * Gives access to the print state and converts print units to and from their words, both ways
 * through one table, so a word written reads back as the same unit.
 */
#include "state/PrintState.h"

#include <utility>

#include "platform/SharedState.h"

namespace {
constexpr std::pair<PrintUnits, const char*> kUnitWords[] = {
    {PrintUnits::Cms, "cms"}, {PrintUnits::Inches, "inches"}, {PrintUnits::Seconds, "seconds"}};
}  // namespace

QString printUnitsText(std::optional<PrintUnits> units) {
    for (const auto& [u, word] : kUnitWords)
        if (units == u) return QString::fromLatin1(word);
    // An empty optional equals no unit in the table, so it ends here.
    return QString();
}

std::optional<PrintUnits> printUnitsOf(const QString& text) {
    const QString word = text.trimmed();
    for (const auto& [u, w] : kUnitWords)
        if (word == QLatin1String(w)) return u;
    return std::nullopt;
}

PrintState& printState() {
    return platform::ownedState<PrintState>();
}
