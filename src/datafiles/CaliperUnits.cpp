/*
 * Ties each unit to its stored word and caption through one table, read by index to go from unit
 * to text and searched to go from word to unit; looser channel text goes through substring tests
 * instead.
 */
#include "datafiles/CaliperUnits.h"

#include <array>

namespace {

// Each unit's stored word and caption, in the units' order.
struct UnitWords {
    CaliperUnits units;
    const char* field;
    const char* caption;
};
constexpr std::array<UnitWords, 3> Words = {{
    {CaliperUnits::Millimetres, "mms", "Millimetres"},
    {CaliperUnits::Centimetres, "cms", "Centimetres"},
    {CaliperUnits::Inches, "inches", "Inches"},
}};

// The enum's value is the row index: Inches is 2 and takes the third row. A row out of the enum's
// order would give another unit's words.
const UnitWords& wordsOf(CaliperUnits units) {
    return Words[size_t(units)];
}

}  // namespace

QString caliperUnitsField(CaliperUnits units) {
    return QString::fromLatin1(wordsOf(units).field);
}

std::optional<CaliperUnits> caliperUnitsOfField(const QString& text) {
    for (const UnitWords& w : Words)
        if (text == QLatin1String(w.field)) return w.units;
    return std::nullopt;
}

std::optional<CaliperUnits> caliperUnitsOfText(const QString& text) {
    const QString u = text.trimmed().toUpper();
    // Later tests win: "CMS" holds "MS" but not "MM"; "INCHES" holds neither.
    std::optional<CaliperUnits> units;
    if (u.contains("INCH")) units = CaliperUnits::Inches;
    if (u.contains("INS")) units = CaliperUnits::Inches;
    if (u.contains("MM")) units = CaliperUnits::Millimetres;
    if (u.contains("CM")) units = CaliperUnits::Centimetres;
    return units;
}

QString caliperUnitsCaption(CaliperUnits units) {
    return QString::fromLatin1(wordsOf(units).caption);
}
