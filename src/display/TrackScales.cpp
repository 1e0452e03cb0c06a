/*
 * Turns a track display's scale text and top value into pixel geometry, and draws the grid, log
 * scale lines, swatch and header texts from it. A window is worked out once in whole thousandths
 * (WindowKeys), and the grid then steps through rows and keys together. Row 29 is where the data
 * begins, so header texts stay above it and the keys are counted from it. The drawing functions
 * share the frame's pen, text colour and type, and several leave them changed, so each sets what
 * it needs before drawing.
 */
#include "display/TrackScales.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "datafiles/LogNames.h"
#include "display/DisplayFrame.h"
#include "platform/Format.h"
#include "platform/GdiObjects.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"

using platform::QBColor;

// Skips the two characters "1:" and rounds before the range test, so "1:0.5" rounds to 0 and gives
// 50. The negated comparison also turns NaN away, and the upper limit keeps the conversion to int
// in range.
int logScaleNumber(const QString& text) {
    const double s = roundHalfEven(Val(text.mid(2)));
    if (!(s >= 1.0) || s > 1.0e6) return 50;
    return int(s);
}

// The range is tested on the number as written and rounding comes after doubling, so a half
// counts: "1:2.5" gives 5. The largest result is 2,000,000.
int timeScaleNumber(const QString& text) {
    const double v = Val(text.mid(2));
    if (!(v >= 1.0) || v > 1.0e6) return 100;
    return int(roundHalfEven(2.0 * v));
}

// Rounding the top to a whole key lets the grid be found by integer division and remainder, with
// no drift from fractions.
WindowKeys windowKeys(double top, int scale, int scaleHeight) {
    return windowKeysAt(qint64(roundHalfEven(top * 1000.0)), scale, scaleHeight);
}

// Needs a scale of at least 1, since it divides by it; logScaleNumber and timeScaleNumber give no
// less.
WindowKeys windowKeysAt(qint64 topKey, int scale, int scaleHeight) {
    WindowKeys k;
    k.topKey = topKey;
    k.gridStep = qint64(scale) * 10;
    k.majorStep = qint64(scale) * 50;
    // A top that lies on a grid key takes the next one: with scale 200 and topKey 1,000,000 the
    // step is 2,000, the first grid key 1,002,000 and its row 2,000 / 200 + 29 = 39.
    k.firstGridKey = (k.topKey / k.gridStep + 1) * k.gridStep;
    k.y0 = platform::heldPixel(double(k.firstGridKey - k.topKey) / scale + 29);
    // The reverse of the row formula above, taken at row scaleHeight. Multiplying as double keeps
    // a tall picture at a large scale from overflowing int.
    k.bottomKey = qint64(roundHalfEven(double(scaleHeight - 29) * scale + double(k.topKey)));
    k.pixelsPerUnit = 1000.0 / scale;
    return k;
}

namespace {

// Calls line(x) for each scale line of the track, x from its left edge.
template <class Line>
void forEachScaleLine(float left, float right, int width, Line line) {
    // Only the size of the range counts, so a scale running from high to low gets the same lines.
    // Equal, infinite or NaN ends take a range of 1, which keeps the logarithm and the divisions
    // below usable.
    double range = std::fabs(double(right) - double(left));
    if (!(range > 0.0) || !std::isfinite(range)) range = 1.0;
    // For a range of 200 the logarithm rounds to 2 and the step is 100 / 5 = 20; that makes 10
    // steps, over 7, so it doubles to 40 and 5 steps remain.
    double step = std::pow(10.0, roundHalfEven(std::log10(range))) / 5.0;
    while (range / step > 7.0) step *= 2.0;
    double x = 0;
    for (int c = 0; x < width - 2;) {
        line(int(x));
        ++c;
        // Each position is computed afresh from c, so rounding does not add up. In a track 102
        // wide with 5 steps the lines fall at 0, 19, 39, 59, 79 and 99. A width of 2 or less gives
        // none.
        x = platform::heldPixel(c * step / range * (width - 2) - 1);
    }
}

}  // namespace

// Uses the same walk as drawScaleLines, so these offsets match the lines drawn for the same values
// and width.
std::vector<int> scaleLineOffsets(float left, float right, int width) {
    std::vector<int> xs;
    forEachScaleLine(left, right, width, [&xs](int x) { xs.push_back(x); });
    return xs;
}

void drawScaleLines(DisplayFrame& f, int left, int width, float leftValue, float rightValue,
                    int bottom) {
    forEachScaleLine(leftValue, rightValue, width,
                     [&](int x) { f.line(left + x, 30, left + x, bottom); });
}

int drawWindowGrid(DisplayFrame& f, const WindowKeys& keys, int height,
                   const std::vector<GridColumn>& columns, int backChoice, bool labelInSingle,
                   const char* labelFormat) {
    // Minor lines go first, on major rows too; the major lines are then drawn over them.
    f.usePen(1, f.faceColour());
    for (int y = keys.y0; y < height; y += 10)
        for (const GridColumn& c : columns)
            if (c.kind != GridColumn::Labelled) f.line(c.left, y, c.left + c.width - 1, y);

    f.usePen(1, f.shadowColour());
    f.setTextColour(backChoice == 2 || backChoice == 3 ? QBColor(15) : QBColor(0));
    int tick = 0;
    qint64 key = keys.firstGridKey;
    // Row and key must advance together: 10 pixels are exactly one gridStep. Every fifth grid key
    // is a major one.
    for (int y = keys.y0; y < height; y += 10, key += keys.gridStep) {
        if (!keys.major(key)) continue;
        for (const GridColumn& c : columns) {
            if (c.kind == GridColumn::Track) f.line(c.left, y, c.left + c.width - 1, y);
            if (c.kind != GridColumn::Labelled) continue;
            // Half of what remains on each side of the middle after 4 pixels are set aside: a
            // column 60 wide gives (30 - 4) / 2 = 13.
            tick = platform::heldPixel((c.width * 0.5 - 4) * 0.5);
            f.line(c.left, y, c.left + tick, y);
            f.line(c.left + c.width - tick - 1, y, c.left + c.width - 1, y);
            // In single precision, numbers near 200,000 lie 1/64 apart, so the label's decimals
            // can differ from those of the double.
            const double number = double(key) / 1000.0;
            const QString label =
                labelInSingle ? Format(float(number), labelFormat) : Format(number, labelFormat);
            f.text(f.centredX(c.left, c.width, label), f.centredY(y, label), label);
        }
    }
    f.setTextColour(QBColor(0));
    return tick;
}

// The white edges start on the pixel where the shadow edges began, so the lower left corner ends
// up white. Colour numbers count from 1 and QBColor from 0, hence the subtraction.
void drawSwatch(DisplayFrame& f, int left, int colourNumber) {
    platform::Canvas& dc = f.dc();
    f.usePen(1, f.shadowColour());
    dc.MoveToEx(left + 2, 11);
    dc.LineTo(left + 2, 2);
    dc.LineTo(left + 12, 2);
    f.usePen(1, QBColor(15));
    dc.MoveToEx(left + 2, 11);
    dc.LineTo(left + 11, 11);
    dc.LineTo(left + 11, 2);
    f.fill(left + 3, 3, left + 11, 11, QBColor(colourNumber - 1));
}

bool namesDepth(const QString& name) {
    return name.trimmed().toUpper() == QLatin1String("DEPTH");
}

void drawScaleEnds(DisplayFrame& f, int left, int width, int row, const QString& name,
                   float leftValue, float rightValue) {
    if (namesDepth(name)) return;
    // The text colour stays light red afterwards; a caller that writes other text next sets its
    // own.
    f.setTextColour(QBColor(12));
    f.text(left + 3, row, scaleValueText(leftValue));
    const QString right = scaleValueText(rightValue);
    f.text(f.rightAlignedX(left + width, 3, right), row, right);
}

void drawHeaderEdges(DisplayFrame& f, const std::vector<GridColumn>& columns, int height) {
    platform::Canvas& dc = f.dc();
    f.usePen(1, f.faceColour());
    for (const GridColumn& c : columns) {
        dc.MoveToEx(c.left, 29);
        dc.LineTo(c.left + c.width - 2, 29);
        dc.LineTo(c.left + c.width - 2, -1);
    }
    f.usePen(1, QBColor(15));
    for (const GridColumn& c : columns) {
        dc.MoveToEx(c.left, 28);
        dc.LineTo(c.left, 0);
        dc.LineTo(c.left + c.width - 2, 0);
    }
    // The separators come last and stand one pixel right of the face-colour edge. Ending at -1
    // carries them through row 0.
    f.usePen(1, QBColor(0));
    for (const GridColumn& c : columns)
        f.line(c.left + c.width - 1, height, c.left + c.width - 1, -1);
}

namespace {

// A text of a track header where it stands, in a type `pixels` high.
struct HeaderText {
    QString text;
    int pixels = DisplayFrame::kFrameTextPixels;
    int x = 0, y = 0;
};

}  // namespace

void drawLogTrackHeading(DisplayFrame& f, int left, int width, int nameRight,
                         const LogTrackHeading& h, const std::vector<QString>& names) {
    constexpr int kOwn = DisplayFrame::kFrameTextPixels, kLeast = kLeastHeaderTextPixels;
    // Rows 0 to 28 hold the texts; row 29 is the data's top.
    constexpr int kFoot = 29;
    // Measuring switches the frame's type as a side effect. Whatever measures or draws afterwards
    // must choose its type again, and the function puts the frame's own type back at its end.
    const auto size = [&f](int pixels, const QString& t) {
        f.useTextPixels(pixels);
        return f.textSize(t);
    };
    const auto textWidth = [&](int pixels, const QString& t) { return size(pixels, t).cx; };
    const auto textHeight = [&](int pixels) { return size(pixels, QStringLiteral("Ag")).cy; };
    const QString whole = h.run.isEmpty() ? h.name : nameWithRun(h.name, h.run);
    const QString lhs = h.scaleValues ? scaleValueText(h.left) : QString();
    const QString rhs = h.scaleValues ? scaleValueText(h.right) : QString();
    // Right of the swatch.
    const int nameFrom = left + 14;

    // The name whole in a type, centred when 0.8 of the track holds it (clear of the swatch),
    // else right of the swatch.
    const auto wholeName = [&](int pixels) -> std::optional<HeaderText> {
        // In a track 100 wide a name of 70 pixels is centred. One of 78 passes the 0.8 test but
        // would start near 11, on the swatch, so it starts at 14 if it still ends by nameRight.
        const int w = textWidth(pixels, whole);
        f.useTextPixels(pixels);
        const int centred = f.centredX(left, width, whole);
        if (0.8 * width > w && centred > left + 12 && centred + w <= nameRight)
            return HeaderText{whole, pixels, centred, 1};
        if (nameFrom + w <= nameRight) return HeaderText{whole, pixels, nameFrom, 1};
        return std::nullopt;
    };
    const auto cutName = [&] {
        const ShownName shown = tellingName(
            h.name, h.run, names, [&](const QString& t) { return double(textWidth(kLeast, t)); },
            double(nameRight - nameFrom + 1), QStringLiteral(".."), QStringLiteral(".."));
        return HeaderText{shown.text, kLeast, nameFrom, 1};
    };
    std::optional<HeaderText> name;
    // The largest type that holds the whole name wins; cutting is left until even the least type
    // fails. After this, name is set, which the later uses of it rely on.
    for (int pixels = kOwn; pixels >= kLeast && !name; --pixels) name = wholeName(pixels);
    if (!name) name = cutName();

    // The values at the track's ends and the units between them on the row from y, in a type:
    // none where they would touch.
    const auto valuesRow = [&](int pixels, int y) -> std::optional<std::vector<HeaderText>> {
        if (y + textHeight(pixels) > kFoot) return std::nullopt;
        const int gap = std::max(2, textWidth(pixels, QStringLiteral(" ")));
        const int wl = lhs.isEmpty() ? 0 : textWidth(pixels, lhs);
        const int wr = rhs.isEmpty() ? 0 : textWidth(pixels, rhs);
        const int wu = h.units.isEmpty() ? 0 : textWidth(pixels, h.units);
        const int from = lhs.isEmpty() ? left + 1 : left + 3 + wl + gap;
        const int to = rhs.isEmpty() ? left + width - 2 : left + width - 3 - wr - gap;
        if (to < from) return std::nullopt;
        f.useTextPixels(pixels);
        int x = f.centredX(left, width, h.units);
        // Units that would run into a value when centred on the track are centred in the free
        // space instead: with from 46, to 84 and units 20 wide, x is 46 + (38 - 20) / 2 = 55.
        if (x < from || x + wu > to) {
            if (wu > to - from) return std::nullopt;
            x = from + (to - from - wu) / 2;
        }
        // The order matters: the drawing loop takes index 0 as the units and index 1 as the first
        // value.
        return std::vector<HeaderText>{{h.units, pixels, x, y},
                                       {lhs, pixels, left + 3, y},
                                       {rhs, pixels, left + width - 3 - wr, y}};
    };
    // The second row starts below the swatch, which reaches row 11.
    constexpr int kBelowSwatch = 12;
    // The second row picks its type independently of the name's, and an empty vector means no type
    // fitted.
    std::vector<HeaderText> below;
    for (int pixels = kOwn; pixels >= kLeast && below.empty(); --pixels)
        if (auto row = valuesRow(pixels, std::max(textHeight(name->pixels) + 1, kBelowSwatch)))
            below = *row;
    if (below.empty()) {
        // Three rows in the least type: the name, the units right of the swatch, the values
        // nearest the data. Values too wide to stand side by side: the right one on the units'
        // row, the units right of the left one where they fit there.
        name = wholeName(kLeast);
        if (!name) name = cutName();
        const int row = textHeight(kLeast);
        const int wl = textWidth(kLeast, lhs), wr = textWidth(kLeast, rhs),
                  wu = textWidth(kLeast, h.units);
        const int gap = std::max(2, textWidth(kLeast, QStringLiteral(" ")));
        f.useTextPixels(kLeast);
        const int second = 1 + row, third = 1 + 2 * row;
        // The second row can still lie beside the swatch, so its units start no further left than
        // 13 pixels in.
        const int unitsX = std::max(f.centredX(left, width, h.units), left + 13);
        const int rhsX = left + width - 3 - wr;
        // In a track 60 wide with a gap of 3, two values of 24 pixels need 54 of 57 and share the
        // third row. Two of 30 do not: the right one moves up to x 27, which leaves room beside it
        // for units up to 11 wide.
        if (left + 3 + wl + gap + wr <= left + width - 3) {
            below = {{h.units, kLeast, unitsX, second},
                     {lhs, kLeast, left + 3, third},
                     {rhs, kLeast, rhsX, third}};
        } else if (left + 13 + wu + gap <= rhsX) {
            below = {{h.units, kLeast, left + 13, second},
                     {lhs, kLeast, left + 3, third},
                     {rhs, kLeast, rhsX, second}};
        } else {
            below = {{h.units, kLeast, left + 3 + wl + gap, third},
                     {lhs, kLeast, left + 3, third},
                     {rhs, kLeast, rhsX, second}};
        }
    }

    f.setTextColour(platform::QBColor(0));
    f.useTextPixels(name->pixels);
    f.text(name->x, name->y, name->text);
    // The units first, then the values in light red.
    for (size_t k = 0; k < below.size(); ++k) {
        const HeaderText& t = below[k];
        if (t.text.isEmpty()) continue;
        // Set once, at the left value, and kept for the right one.
        if (k == 1) f.setTextColour(platform::QBColor(12));
        f.useTextPixels(t.pixels);
        f.text(t.x, t.y, t.text);
    }
    f.useTextPixels(kOwn);
}

FittedText fitText(const DisplayFrame& frame, const QString& text, int width, double fitShare,
                   double cutShare) {
    // The comparison is strict: a text exactly as wide as the share is cut.
    if (fitShare * width > frame.textSize(text).cx) return {text, true};
    int n = 1;
    if (frame.textSize(text.left(1)).cx < cutShare * width) {
        int reach = 1;
        while (reach < text.size() && frame.textSize(text.left(reach)).cx < cutShare * width)
            ++reach;
        // With characters 6 pixels wide, width 100 and cutShare 0.7, 12 characters reach 72, so 13
        // are kept. An n beyond the text's end is harmless, as left() then returns the whole text.
        n = reach + 1;
    }
    return {text.left(n).trimmed() + "..", false};
}

QString scaleValueText(float value) {
    // Negative values fall below 10 and so keep a decimal: -50 takes "#0.0", while 50 takes
    // "###,##0".
    return value >= 10.0f || value == 0.0f ? Format(value, "###,##0") : Format(value, "#0.0");
}

QString valueBoxText(float value) {
    // The size is tested before formatting rounds it, so 9.9996 still takes three decimals and
    // shows as 10.000.
    if (std::fabs(value) < 10.0f) return Format(value, "#0.000");
    if (std::fabs(value) < 100.0f) return Format(value, "#0.00");
    return Format(value, "##,##0");
}
