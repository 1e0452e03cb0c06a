/*
 * Draws the plan block of a deviation run on the printer's open page and words where the run
 * ended. The printing routine scales the stored path to millimetres about the collar, takes the
 * end scan and its sentence from the two helpers, then draws the block in one pass, or in two when
 * it crosses the foot of the page. The second pass repeats the same drawing shifted up by one page
 * height, so each sheet shows its own part. The loaded store, the run file header and the print
 * window's boxes are read here and must be filled beforehand.
 */
#include "printing/PrintBullseye.h"

#include <QPoint>

#include <cmath>
#include <vector>

#include "datafiles/DeviationPath.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "display/BullseyeDisplay.h"
#include "display/BullseyeGeometry.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "printing/PageNumbers.h"
#include "printing/PrintPage.h"
#include "printing/PrintWindowModel.h"

using namespace platform;

// The compass word carries the sign, so the figures are printed without it; a zero offset reads
// EAST or NORTH.
QString endOfRunText(float east, float north) {
    return "End of logging run is " + Format(std::fabs(east), "###0.00") + " metres " +
           (east < 0 ? "WEST" : "EAST") + " and " + Format(std::fabs(north), "###0.00") +
           " metres " + (north < 0 ? "SOUTH of start." : "NORTH of start.");
}

qint32 endOfRunScan() {
    const LoadedLogStore& store = loadedLogStore();
    if (store.ScanCount < 1 || !reviewHoldsDeviationPath()) return 0;
    // The store holds a run logged upwards turned over, so its scan 1 was recorded last.
    const RunFileReaderState& file = runFileReader();
    const bool downwards = file.FileFirstDepth < file.FileLastDepth;
    float east = 0, north = 0;
    if (downwards) {
        // Searching back from the end passes over scans without a place: with 500 scans and the
        // last two unknown, 498 is returned.
        for (qint32 s = store.ScanCount; s >= 1; --s)
            if (deviationPoint(s, east, north)) return s;
    } else {
        for (qint32 s = 1; s <= store.ScanCount; ++s)
            if (deviationPoint(s, east, north)) return s;
    }
    return 0;
}

bool printbullseye(PrintJob& job, LOGFONT& lf, float& ytop) {
    RoutineScope routine("Logprintexport_printbullseye");
    const PrintWindowModel& w = printWindow();
    const PrinterInfo& printer = job.printer();
    Canvas& dc = job.canvas();
    const float W = float(printer.pageWidthMm), H = float(printer.pageHeightMm);
    PrintPage page = PrintPage::of(dc, printer);
    const double tppY = printer.TwipsPerPixelY();
    const int p = w.optthinlines == 1 ? 1 : 2;
    const float cs = float(pageBoxValue(PageNumber::CircleSize, w.deviation_circlesize, 0.0));
    const float cx = W / 2;

    // The path in mm about the collar, worked out once for both passes. A ring size of 0 (or a box
    // that is not a number) cannot scale it: the block then shows no path. A scan whose east or
    // north is not known has no place on it.
    const LoadedLogStore& store = loadedLogStore();
    std::vector<QPointF> path;
    if (cs != 0.0f && std::isfinite(cs) && reviewHoldsDeviationPath()) {
        // A negative count would turn into a huge size_t, so it is raised to 0 first.
        path.reserve(size_t(std::max<qint32>(store.ScanCount, 0)));
        float east = 0, north = 0;
        // The outer ring, 75 mm out, stands for cs metres: with cs 10, a point 4 m east lies 30 mm
        // right of the collar. North is negated because y grows down the page.
        for (qint32 s = 1; s <= store.ScanCount; ++s)
            if (deviationPoint(s, east, north))
                path.emplace_back(75.0 * east / cs, -75.0 * north / cs);
    }
    QString endText;
    if (const qint32 e = endOfRunScan(); e > 0) {
        float east = 0, north = 0;
        deviationPoint(e, east, north);
        endText = endOfRunText(east, north);
    }

    // With the top at 150 mm on a 297 mm page the block would end at 350, so two passes are made;
    // the second starts at -147.
    const int n = ytop + 200.0f <= H ? 1 : 2;
    for (int k = 1; k <= n; ++k) {
        setStep(k);
        const float y0 = ytop - float(k - 1) * H;
        const float cy = y0 + 85;
        {
            SelectedForStep pen(dc, CreatePen(PS_SOLID, p, RGB(0, 0, 0)));
            // Outermost first: the white inside of each smaller ring keeps the larger outlines.
            for (int c = 5; c >= 1; --c)
                dc.Ellipse(page.x(cx - 15.0f * c), page.y(cy - 15.0f * c), page.x(cx + 15.0f * c),
                           page.y(cy + 15.0f * c));
            {
                SelectedForStep font(dc, printFont(lf, 10, false, tppY));
                for (int c = 1; c <= 5; ++c) {
                    const QString label = Format(float(c) * 0.2f * cs, "##0.0");
                    // Taking off the text's height in pixels sets the label's foot 0.7 mm above
                    // the axis, clear of the line.
                    dc.TextOut(page.x(cx + 15.0f * c + 1),
                               page.y(cy - 0.7f) - dc.GetTextExtentPoint32(label).cy, label);
                }
            }
            page.line(cx - 77, cy, cx + 77, cy);
            page.line(cx, cy - 77, cx, cy + 77);
            dc.MoveToEx(page.x(cx), page.y(cy - 77));
            dc.LineTo(page.x(cx - 1.5f), page.y(cy - 77));
            dc.LineTo(page.x(cx), page.y(cy - 80));
            dc.LineTo(page.x(cx + 1.5f), page.y(cy - 77));
            dc.LineTo(page.x(cx), page.y(cy - 77));
        }
        {
            SelectedForStep font(dc, printFont(lf, 10, true, tppY));
            const QString north = QStringLiteral("User NORTH");
            page.text(cx - page.widthMm(north) / 2, cy - 85, north);
            page.text(cx - 75, cy + 80,
                      "Magnetic declination " + CStr(runFileRecords().HoleHeaderRec.Declination) +
                          " degrees");
            if (!endText.isEmpty()) page.text(cx - 75, cy + 87, endText);
        }
        if (!path.empty()) {
            SelectedForStep pen(dc, CreatePen(PS_SOLID, 2 * p, RGB(0, 0, 0)));
            std::vector<QPoint> points;
            points.reserve(path.size());
            for (const QPointF& m : path)
                points.emplace_back(heldPixel((cx + m.x()) * page.pxX),
                                    heldPixel((cy + m.y()) * page.pxY));
            // PolylineTo draws from the current position, which must first be moved off the arrow
            // head.
            dc.MoveToEx(points.front().x(), points.front().y());
            dc.PolylineTo(points);
        }
        // The page is changed between the passes only; after the last one it stays open for the
        // caller, and a refusal leaves ytop as it was.
        if (k < n && !(job.EndPage() && job.StartPage())) return false;
    }
    // After a page change the position is counted from the new page's top: 150 + 200 - 297 gives
    // 53 mm.
    ytop = ytop + 200.0f - (n == 2 ? H : 0.0f);
    return true;
}
