#pragma once
// The factors between feet and metres, each named once. A foot is 0.3048 m exactly; a few figures
// have always been worked out with a rounded factor or in Singles, and keep their own factor so
// that what they show, print and store stays as it was.

// Feet in a metre to six figures: the depth unit factor of a setup in feet, as the settings and
// the figures shown from them have always taken it.
constexpr double FeetPerMetre = 3.28084;
// A foot in metres, exactly.
constexpr double MetresPerFoot = 0.3048;
// The same as a Single, for the print's depth sums worked in Singles.
constexpr float MetresPerFootSingle = 0.3048f;
// Feet in a metre, exactly (1 / 0.3048): a LAS export's depths, the print's ranges and scales, and
// a run's average speed.
constexpr double FeetPerMetreExact = 1.0 / MetresPerFoot;
// A foot in centimetres, exactly: depth shifts typed in centimetres for a file in feet.
constexpr double CentimetresPerFoot = 30.48;

// Feet in a metre as a quotient of Singles (1 / 0.3048 in Singles, 3.2808399...): the depth-unit
// factor the live display sets for a run in feet.
constexpr double FeetPerMetreOfSingles = double(1.0f / MetresPerFootSingle);
// Feet in a metre to three figures (3.28): the hole volume's cubic feet.
constexpr double FeetPerMetreToThreeFigures = 3.28;
// A centimetre in feet to three figures (0.0328; 1 / 30.48 is 0.0328084): the caliper's sensor
// offset in a file logged in feet.
constexpr double FeetPerCentimetreToThreeFigures = 0.0328;
