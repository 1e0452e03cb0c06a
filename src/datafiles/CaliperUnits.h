#pragma once
// The units a caliper reads the hole's diameter in, and the words a tool's sensor units and a run
// file's channel units keep for them.

#include <QString>

#include <optional>

// In the order the setup's and the caliper window's unit options list them.
enum class CaliperUnits { Millimetres, Centimetres, Inches };

// The word the tools database and a run file keep: "mms", "cms", "inches".
QString caliperUnitsField(CaliperUnits units);
// The units such a word names, exactly as it stands (the setup's reading of a tool's units): "MMS",
// "mm" or " mms" name none.
std::optional<CaliperUnits> caliperUnitsOfField(const QString& text);
// The units a run file's channel unit text names as the caliper window reads it: in any letter
// case, outer blanks aside, a text holding "CM" is centimetres, else one holding "MM"
// millimetres, else one holding "INCH" or "INS" inches; none for any other text.
std::optional<CaliperUnits> caliperUnitsOfText(const QString& text);
// Their name as the unit options show it: "Millimetres", "Centimetres", "Inches".
QString caliperUnitsCaption(CaliperUnits units);
