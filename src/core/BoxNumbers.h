#pragma once
// The numbers the operator types into the boxes of the program's windows, read one way: a box's
// text is taken only when it is wholly a number (`readTypedNumber`) within the limits of what the
// box's value stands for, listed here once. Any other text is refused with a message naming the
// box and what it takes ("Please enter a number of at most 10000 for the sensor offset."), the
// value in force is kept, and the program goes on. A number within the limits is read exactly as
// `Val` reads it, so a sound entry gives the value, the settings and the file bytes it always
// gave.
//
// The print window's page numbers keep their own limits (printing/PageNumbers.h).

#include <QString>

#include <functional>
#include <optional>

#include "platform/MsgBox.h"

// The farthest a sensor can sit from its tool's depth reference, centimetres (100 m): no tool is
// longer, and the displays, the editor and the export move each log by its offset. The run-file
// reader reads no other offsets, so the setup takes no other.
inline constexpr double MaxSensorOffsetCm = 10000.0;

// A depth run records a scan only when the tool has moved less than this since the scan recorded
// before it, metres: a longer move is a jump of the depth counter (a preset, a slipping wheel),
// not a step of the log.
inline constexpr double MostRecordedMoveMetres = 1.0;

// The largest value a Long of hundredths holds: a calibration's points grid keeps its count rates
// so.
inline constexpr double MaxHundredthsValue = 21474836.0;

// What a number typed into a box stands for.
enum class BoxNumber {
    Depth,        // a depth typed in display units: a depth preset, a plan's start or end depth
    Distance,     // a distance along the hole in display units: the warning distance
    HoleDepth,    // a depth or height of the hole's details (driller's depth, a formation's top)
    HoleMeasure,  // a diameter, thickness or angle of the hole's details
    DepthStep,    // the sampling step of a depth-sampled run, centimetres, on a box that
                  // counts quarter centimetres (a Vek4), or while no box is known
    WholeCentimetreStep,  // the same on a box that counts whole centimetres (a Vek2Plus)
    TimeStep,             // the sampling step of a time-sampled run, seconds
    DepthPercent,  // the share of the live plot's height kept free below the current depth, %
    SensorOffset,  // a sensor's offset from its tool's depth reference, centimetres
    ScaleEnd,      // a log's value at either edge of its track
    CircleSize,    // the offset the outer ring of a hole's plan stands for, metres
    LineWidth,     // the width of a log's line, pixels
    ColourNumber,  // a log's colour, as the colour band numbers it
    Declination,   // the magnetic declination, degrees east of true north
    GridStep,      // the depth step of a merged file's grid, centimetres
    RealValue,     // a calibration point's known value, or an end of the calibration graph's
                   // value axis, in the sensor's units
    CountRate,     // a count rate typed for a calibration point, counts per second
    ValidCounts,   // an end of the count range a calibration is valid over, counts per second
    DepthShift,    // a shift of a run's depths in the log editor, centimetres
    SpikeFactor,   // how many times its neighbours, or its trace's average, a spike stands out
    DepthFactor,   // a winch's depth scale factor, taken without its sign
    CableLength,   // the cable on a winch, metres, taken without its sign
    ElkParameter,  // a quantity the ELK processing works with: a frequency, gain, modulus, charge
    IonCount,      // the ions in a cubic metre of the pore fluid, for the ELK processing
    PointCount,    // the number of scans the ELK processing averages its conductivity over
    DepthColumn,   // the place of the depth column among the review's columns, 1 the leftmost
};

struct BoxLimits {
    double least, most;
    // An empty box reads as 0 (a hole's detail not known is left blank).
    bool emptyIsZero = false;
    // Above 0: the box takes only whole multiples of it, as the Single the program keeps the
    // number in (a sampling step the box is told in hundredths of a second or in the counts of
    // its depth counter).
    double grain = 0.0;
    // Why nothing above `most` is taken, told after the refusal of such a number.
    const char* mostReason = nullptr;
};

// Why a depth step of a metre or more is refused.
inline constexpr const char* kStepRecordsNothing =
    "a depth run records a scan only when the tool has moved less than 1 m since the last one";

constexpr BoxLimits boxLimits(BoxNumber kind) {
    switch (kind) {
        // 100 km: the deepest hole ever drilled is 12 km; a depth preset of 100 km in centimetres
        // still fits the counts the box is sent, and the live track rows of such a depth an int.
        case BoxNumber::Depth:
            return {-100000.0, 100000.0};
        // As far as a depth can be from another.
        case BoxNumber::Distance:
            return {-100000.0, 100000.0};
        // As a depth; the run file's hole header holds it as a Single, which keeps these exactly.
        case BoxNumber::HoleDepth:
            return {-100000.0, 100000.0, true};
        // No hole is 100 m wide, nor any casing as thick, in millimetres or inches; an angle in
        // degrees stays far inside it too.
        case BoxNumber::HoleMeasure:
            return {-100000.0, 100000.0, true};
        // The box is sent the step in the counts of its depth counter, "TD+1" the finest ("TD+0"
        // asks for nothing), and samples at whole counts only: a Vek4 counts quarter
        // centimetres, and no box finer, so a step is taken in quarters while the box is not
        // known. A step of a metre or more would record nothing (MostRecordedMoveMetres).
        case BoxNumber::DepthStep:
            return {0.25, 99.75, false, 0.25, kStepRecordsNothing};
        // A Vek2Plus counts whole centimetres.
        case BoxNumber::WholeCentimetreStep:
            return {1.0, 99.0, false, 1.0, kStepRecordsNothing};
        // The box takes the step in whole hundredths of a second, "TT1" the finest: it refuses
        // "TT1.5" and goes on at the step it had. "TT" carries at most seven digits
        // ("TT9999900"), where 1000000 s would be sent as "TT1E+08".
        case BoxNumber::TimeStep:
            return {0.01, 99999.0, false, 0.01};
        // A share of the plot: outside it the current depth is drawn off the picture.
        case BoxNumber::DepthPercent:
            return {0.0, 100.0};
        case BoxNumber::SensorOffset:
            return {-MaxSensorOffsetCm, MaxSensorOffsetCm};
        // A thousand million: far beyond any count rate or calibrated value a sensor gives, and
        // the track's labels still show it in full.
        case BoxNumber::ScaleEnd:
            return {-1.0e9, 1.0e9};
        // A ring of a centimetre up to 100 km from the collar: a ring of no size puts every point
        // of the path off the plan.
        case BoxNumber::CircleSize:
            return {0.01, 100000.0};
        // A hundred pixels cover a whole track; 0, or a box left empty, draws the thinnest line.
        case BoxNumber::LineWidth:
            return {0.0, 100.0, true};
        // The fifteen colours of the colour band; 0, or a box left empty, is the first.
        case BoxNumber::ColourNumber:
            return {0.0, 15.0, true};
        // A whole turn either way; a box left empty is no declination.
        case BoxNumber::Declination:
            return {-360.0, 360.0, true};
        // A merged file holds its depths in whole millimetres, so a finer step moves nowhere; 2 km
        // between two depths of a grid is more than any merge wants.
        case BoxNumber::GridStep:
            return {0.1, 199999.9};
        // As a scale end: beyond any density, temperature or API value a sensor is calibrated
        // to, and the graph's labels still show it in full.
        case BoxNumber::RealValue:
            return {-1.0e9, 1.0e9};
        // A points grid keeps a count rate in hundredths of a Long.
        case BoxNumber::CountRate:
            return {-MaxHundredthsValue, MaxHundredthsValue};
        // The calibration record keeps the valid range as two Integers.
        case BoxNumber::ValidCounts:
            return {-32768.0, 32767.0};
        // 100 km either way, as far as a depth can be from another; the shifted depths, in
        // thousandths of a metre or of a foot, are still within the run file's Longs. An empty
        // box is no shift: the operator would be asked to shift the file by nothing.
        case BoxNumber::DepthShift:
            return {-1.0e7, 1.0e7};
        // A thousand million: a spike stands out far less from its neighbours, and the products
        // the search compares stay Singles. An empty box is no factor: read as 0 it would flag
        // every value of the trace.
        case BoxNumber::SpikeFactor:
            return {-1.0e9, 1.0e9};
        // A worn wheel reads a few per cent off, another maker's wheel a few times; at a hundred
        // the box's depth counter would reach 2000 km of cable.
        case BoxNumber::DepthFactor:
            return {-100.0, 100.0};
        // The winch record keeps the length as an Integer.
        case BoxNumber::CableLength:
            return {-32767.0, 32767.0};
        // Far beyond any quantity of the sonde, the fluid or the rock (a source pressure is some
        // 1E+07 Pa, a modulus 1E+10 Pa, the electron's charge 1.6E-19 C): a digit too many
        // stands out, and the processing's products of four of them still fit a Double.
        case BoxNumber::ElkParameter:
            return {-1.0e15, 1.0e15};
        // A fluid of a mole a litre holds some 6E+26 ions a cubic metre; the processing's
        // products with it still fit a Double.
        case BoxNumber::IonCount:
            return {-1.0e30, 1.0e30};
        // At least one scan; the processing counts them in an Integer.
        case BoxNumber::PointCount:
            return {1.0, 32767.0};
        // The review draws at most six logs beside the depth column (and the lithology column
        // after it), so the depth column stands at one of the first seven places.
        case BoxNumber::DepthColumn:
            return {1.0, 7.0};
    }
    return {0.0, 0.0};
}

// The message that refuses `text` for a box of kind `kind` named `box` ("the warning distance"),
// or an empty text when the box takes it: "Please enter a number of at most 10000 for the sensor
// offset." (or "at least"), and for a text that is no number "Please enter a number from -10000
// to 10000 for the sensor offset.". A box with a grain names it for a text that is no number or
// a number off its grain: "Please enter a number from 0.01 to 99999 in steps of 0.01 for the
// sampling interval.".
QString boxRefusal(BoxNumber kind, const QString& text, const QString& box);

// Whether `value`, kept as a Single, is a whole multiple of `grain` (any value for a grain of 0).
bool onGrain(double value, double grain);

// The same refusal for a box that takes the numbers within `limits`: for a window whose limits are
// kept with its own numbers (the print window's page numbers).
QString numberRefusal(const BoxLimits& limits, const QString& text, const QString& box);

// The message that refuses a paste or a drop into a box whose key filter would change it ("3,5"
// would type "35"): the box's refusal of the text it would have made, or, where that is a number
// the box takes ("1E3" typed is "13"), what the box takes ("Please enter a number from -10000 to
// 10000 for the sensor offset.").
QString pasteRefusal(const BoxLimits& limits, const QString& pasted, const QString& box);
// What tells the operator so, for a box of kind `kind`: a message box titled `title` with `icon`,
// as `boxNumber` tells a refusal (for `TextBox::onPasteRefused` and `filterKeysOf`).
std::function<void(const QString& pasted)> pasteRefuser(BoxNumber kind, const QString& box,
                                                        const QString& title,
                                                        int icon = vbExclamation);

// The number a box's text holds for its kind, or nothing when the box cannot take it.
std::optional<double> usableBoxNumber(BoxNumber kind, const QString& text);
// The same for a box that takes the numbers within `limits`.
std::optional<double> usableBoxNumber(const BoxLimits& limits, const QString& text);

// The same, telling the operator why when the box cannot take it: a message box titled `title`
// (the window's own) with `icon`. The caller keeps the value in force.
std::optional<double> boxNumber(BoxNumber kind, const QString& text, const QString& box,
                                const QString& title, int icon = vbExclamation);
std::optional<double> boxNumber(const BoxLimits& limits, const QString& text, const QString& box,
                                const QString& title, int icon = vbExclamation);
