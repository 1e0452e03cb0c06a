/*
 * Draws in two layers on a cleared picture: a frame of rings, axes and texts that needs no path,
 * then the path and the end-of-run text, which need a run holding one. The ring size comes from
 * the print window, while the scans and the declination come from the shared state of the loaded
 * run. The steps share the picture's current position and draw width, so their order matters.
 */
#include "printing/BullseyePreview.h"

#include <cmath>

#include "datafiles/DeviationPath.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "display/BullseyeDisplay.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "printing/PageNumbers.h"
#include "printing/PrintBullseye.h"
#include "printing/PrintWindowModel.h"

namespace {

constexpr double kDiameter = 150;  // mm of the page the outer ring spans

void textAt(platform::PictureBox& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(text);
}

}  // namespace

void drawpreviewbullseye(const PrintWindowModel& w, platform::PictureBox& p) {
    platform::RoutineScope routine("Logprintexport_drawpreviewbullseye");
    p.Cls();
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(5);
    // No ring size, or 0: the rings and texts without a path.
    const double R = pageBoxValue(PageNumber::CircleSize, w.deviation_circlesize, 0.0);
    // R divides each offset below, so a zero or non-finite size leaves the path out.
    const bool scaled = R != 0 && std::isfinite(R);
    const double cx = (p.ScaleWidth() - kDiameter) * 0.5 + kDiameter / 2, cy = 100;
    for (int n = 1; n <= 5; ++n) p.Circle(cx, cy, n * kDiameter * 0.1);
    p.Line(cx - 78, cy, cx + 78, cy);
    p.Line(cx, cy - 78, cx, cy + 78);
    const QString north = QStringLiteral("User North");
    textAt(p, cx - p.TextWidth(north) / 2, cy - 85, north);
    textAt(p, 10, cy + 80,
           "Magnetic declination used " + Str(runFileRecords().HoleHeaderRec.Declination) +
               " degrees");

    if (!reviewHoldsDeviationPath()) return;
    const qint32 scans = loadedLogStore().ScanCount;
    if (scaled) {
        p.setDrawWidth(2);
        bool first = true;
        float east = 0, northOffset = 0;
        for (qint32 s = 1; s <= scans; ++s) {
            // A scan without a place (a null offset) is passed over: the path joins the good ones.
            if (!deviationPoint(s, east, northOffset)) continue;
            // The outer ring stands for R: with R = 50, an offset of 20 east lands 20 / 50 * 75 =
            // 30 mm right of the centre, on the second ring. North is subtracted because y grows
            // down the page.
            const double x = cx + east / R * (kDiameter / 2),
                         y = cy - northOffset / R * (kDiameter / 2);
            // The first good scan only sets the pen, or a line would run from the last text
            // printed.
            if (first) {
                p.setCurrentX(x);
                p.setCurrentY(y);
                first = false;
            } else {
                p.LineTo(x, y);
            }
        }
        p.setDrawWidth(1);
    }
    // Outside the scaled block, so the end is still told in words without a ring size.
    if (const qint32 end = endOfRunScan(); end > 0) {
        float east = 0, northOffset = 0;
        deviationPoint(end, east, northOffset);
        textAt(p, 10, cy + 90, endOfRunText(east, northOffset));
    }
}
