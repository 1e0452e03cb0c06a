#include "printing/PrintLog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/LiveDisplaySetup.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/SharedState.h"
#include "printing/LogHeading.h"
#include "printing/LogTrace.h"
#include "printing/PageNumbers.h"
#include "printing/PrintBullseye.h"
#include "printing/PrintHeaders.h"
#include "printing/PrintPage.h"
#include "printing/PrintWindowModel.h"
#include "printing/PrintedFile.h"
#include "state/PrintState.h"

using namespace platform;

namespace {

void refused(const QString& what) {
    MsgBox("The log was not printed completely: the printer refused " + what + ".", vbCritical,
           QStringLiteral("Printer access error"));
}

// The document as a whole was refused: a printout to a file names the file it could not write.
void documentRefused(const PrintJob& job, const QString& what) {
    if (job.outputFile().isEmpty()) {
        refused(what);
        return;
    }
    MsgBox("The log was not printed: " + QDir::toNativeSeparators(job.outputFile()) +
               " could not be written" + refusedBecause(job) + ".",
           vbCritical, QStringLiteral("Printer access error"));
}

// Ends the document; a printout to a file is named in the event log and the status bar once it is
// there.
bool endDocument(PrintJob& job) {
    if (!job.EndDoc()) {
        documentRefused(job, QStringLiteral("the end of the document"));
        return false;
    }
    tellPrintedFile(QStringLiteral("Log"), job);
    return true;
}

// Of `n` lines k = 1, 2 ... every `step` mm from `origin`, those that can show on the page, whose
// position is within the page's reach from `lo` to `hi` mm (device pixels `perMm` a millimetre),
// each handed to `draw` with its k. The printer would clip the others; and a step finer than a
// device pixel (a damaged grid) gets no more lines than the reach has pixels, so no grid stalls
// the printout.
void linesOnPage(double n, double origin, double step, double lo, double hi, double perMm,
                 const std::function<void(double k)>& draw) {
    if (!(step > 0)) return;
    const double first = std::max(1.0, std::ceil((lo - origin) / step) + 1);
    const double last = std::min(n, std::floor((hi - origin) / step) + 1);
    const double most = std::ceil((hi - lo) * perMm) + 1;
    for (double j = 0; first + j <= last && j < most; ++j) draw(first + j);
}

}  // namespace

QString printDocumentFile(const QString& path) {
    const AppState& app = appState();
    const QString project =
        QDir::cleanPath(platform::joinPath(app.ProjectRoot, app.Current_project.trimmed()));
    const QString clean = QDir::cleanPath(path);
    QString below = QFileInfo(clean).fileName();
    if (!app.Current_project.trimmed().isEmpty() && clean.startsWith(project + '/'))
        below = clean.mid(project.size() + 1);
    const QString name = QFileInfo(below).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? below.left(below.size() - (name.size() - dot)) : below;
}

TwoPanelLayout twoPanelLayout(float PW, float U, float R, float L, float widthPanel1,
                              float widthPanel2, float trackWidth, int logsInPanel1,
                              int logsInPanel2) {
    TwoPanelLayout t;
    t.W1 = widthPanel1 * U;
    t.W2 = widthPanel2 * U;
    t.T = trackWidth > 0 ? trackWidth * U : R + 6;
    t.M = float(roundHalfEven(double((PW - L - t.W1 - t.W2 - t.T) * 0.5f) * 10.0) / 10.0);
    // A row wider than the page keeps a 4 mm margin and runs off on the right.
    if (t.M < 4) t.M = 4;
    t.X1 = t.M;
    t.X2 = t.M + t.W1 + t.T + L;
    t.B = kHeadingPitchMm * float(std::max(logsInPanel1, logsInPanel2));
    return t;
}

HeadingRows headingRows(float top, int rows, float pageHeight, float above, float below,
                        float captionsFrom, float captionsTo) {
    constexpr float kRow = kHeadingPitchMm, kPageTop = 5.0f;
    HeadingRows h;
    float shift = 0.0f;
    // A block taller than a page is left where it falls.
    auto keepOnOnePage = [&](float from, float to) {
        if (!(pageHeight > kPageTop) || to - from > pageHeight - kPageTop) return;
        const float foot = (std::floor(from / pageHeight) + 1.0f) * pageHeight;
        if (to > foot) shift += foot + kPageTop - from;
    };
    // The block whole, the captions with it, when it fits on a page: headings read together with
    // the panels below them, not part at the foot of one sheet and the rest on the next.
    const float panels = top + float(rows) * kRow;
    float blockFrom = panels + captionsFrom, blockTo = panels + captionsTo;
    if (rows > 0) {
        blockFrom = std::min(blockFrom, top - above);
        blockTo = std::max(blockTo, panels - kRow + below);
    }
    keepOnOnePage(blockFrom, blockTo);
    for (int r = 0; r < rows; ++r) {
        const float y = top + float(r) * kRow + shift;
        float from = y - above, to = y + below;
        if (r == rows - 1) {
            from = std::min(from, y + kRow + captionsFrom);
            to = std::max(to, y + kRow + captionsTo);
        }
        keepOnOnePage(from, to);
        h.y.push_back(top + float(r) * kRow + shift);
    }
    h.panelTop = top + float(rows) * kRow + shift;
    return h;
}

namespace {

// One printout of the loaded run file: the single-panel strip, or two panels with the depth
// track between them. Both go through the same steps; only where things stand across the page,
// and how the headings stack, differ.
bool printLogJob(bool twoPanels) {
    RoutineScope routine(twoPanels ? "Logprintexport_printlog_2" : "Logprintexport_printlog_1");
    PrintState& ps = printState();
    const PrintWindowModel& w = printWindow();
    const PrinterInfo printer = currentPrinter();

    // 1. Set-up.
    const float PW = float(printer.pageWidthMm), PH = float(printer.pageHeightMm);
    const double tppY = printer.TwipsPerPixelY();
    const QString F = printDocumentFile(ps.PrintFileName);
    std::unique_ptr<PrintJob> job = CreateDC(printer);
    if (!job) {
        MsgBox(
            "Problem setting up print image using current Windows driver\r\n\r\n"
            "Contact Corvan regarding this problem.",
            vbCritical, QStringLiteral("Printer access error"));
        return false;
    }
    PrintPage page = PrintPage::of(job->canvas(), printer);
    const float pxX = page.pxX, pxY = page.pxY;
    Canvas& dc = job->canvas();
    LOGFONT lf;
    lf.lfFaceName = QStringLiteral("Arial");
    const int N = std::clamp<int>(ps.PlotLogCount, 0, kMaxPlotLogs);
    if (w.optNOTprintlogs != 1) {
        SelectedForStep font(dc, printFont(lf, 12, true, tppY));
        ps.HeaderExtraHeight = 5.0f * float(titleBandNameLines(page, PW).size() - 1);
    } else {
        // No names in the header: no second line of them, whatever the last printout had.
        ps.HeaderExtraHeight = 0.0f;
    }
    const float E = ps.HeaderExtraHeight;
    float G, gap;
    // The small header's frame, as the full header's, grows 5 mm for each line of names past the
    // first: the headings keep their gap below it, never printed over its names and its foot.
    if (w.optprintpage == 1)
        G = 24 + E, gap = 5;
    else if (w.optsmallheader == 1)
        G = 24 + E, gap = 10;
    else
        G = 145 + E + 8.0f * N, gap = 10;
    float A = G + gap + 10;
    dc.SetBkMode(TRANSPARENT);
    if (!job->StartDoc("Tarvik - " + F)) {
        documentRefused(*job, QStringLiteral("the document"));
        return false;
    }
    if (!job->StartPage()) {
        refused(QStringLiteral("page 1"));
        return false;
    }
    const int w0 = w.optthinlines == 1 ? 1 : 2;
    const Pen basePen = CreatePen(PS_SOLID, w0, RGB(0, 0, 0));
    float D, V, R;
    {
        SelectedForStep pen(dc, basePen);
        SelectedForStep font(dc, printFont(lf, 20, true, tppY));
        D = printedPerMm();
        V = paperUnitMmSingle(ps.PrintVertUnits);
        R = page.widthMm(Format(ps.PrintRangeEnd, "###0.00"));
    }
    const float U = paperUnitMmSingle(ps.PrintHorizUnits);
    float L = 0.0f;
    if (w.optlithology == 1) {
        L = U * float(pageBoxValue(PageNumber::Width, w.lithologywidth, 0.0));
        loadTarviklithology();
    }
    const float W1 = ps.PrintPanelWidth1 * U;
    // A range that ends before it starts has no length on the paper, as in the preview: the first
    // page holds the header and the headings (and is the printout's one page).
    const float H = D > 0 ? std::max(0.0f, (ps.PrintRangeEnd - ps.PrintRangeStart) / D) : 0.0f;
    // Single panel: the panel from X0, the annotation and lithology column left of it. Two
    // panels: panel 1 from X1, the depth track, the lithology column, panel 2 from X2.
    const auto inPanel1 = [&](int i) { return !twoPanels || ps.PlotLogPanel(i) == 1; };
    // The headings' rows: one a log, or on two panels as many as the panel with more logs has.
    float X0 = 0;
    int rows = N;
    TwoPanelLayout two;
    if (twoPanels) {
        int C1 = 0;
        for (int i = 1; i <= N; ++i) C1 += inPanel1(i) ? 1 : 0;
        two = twoPanelLayout(PW, U, R, L, ps.PrintPanelWidth1, ps.PrintPanelWidth2,
                             ps.PrintTrackWidth, C1, N - C1);
        rows = std::max(C1, N - C1);
    } else {
        X0 = float(roundHalfEven(double((PW - L - W1 - R) * 0.5f + R + L) * 10.0) / 10.0);
    }
    // A log's panel: its left edge and width.
    const auto panelEdge = [&](int i) { return !twoPanels ? X0 : inPanel1(i) ? two.X1 : two.X2; };
    const auto panelWidth = [&](int i) { return !twoPanels ? W1 : inPanel1(i) ? two.W1 : two.W2; };
    // The lithology boxes end 2 mm left of this edge.
    const float lithologyEdge = twoPanels ? two.X2 : X0;

    // 2. Header; 3. bullseye plan.
    // What the first page holds below its top is drawn again on the next pages, moved up by
    // the pages before, wherever it runs past the first page's foot (a tall header, many
    // headings): shift is that move in mm.
    const bool smallHeader = w.optprintpage == 1 || w.optsmallheader == 1;
    const float headerBottom =
        smallHeader ? (w.optprintpage == 1 ? 5.0f : 10.0f) + 24.0f + E : 10.0f + G;
    auto header = [&](float shift) {
        if (smallHeader)
            printlogheadersmall(dc, printer, lf, shift);
        else
            printlogheader(dc, printer, F, lf, shift);
    };
    header(0.0f);
    // The sheets the bullseye plan ended before the one open after it (1 when it went on to the
    // next): the page loop below starts on the open sheet.
    int sheetsBefore = 0;
    if (w.includebullseye == 1) {
        sheetsBefore = A + 200.0f > PH ? 1 : 0;
        if (!printbullseye(*job, lf, A)) {
            refused(QStringLiteral("page 2"));
            return false;
        }
    }
    // The header's part that falls on sheet s (from 1).
    auto headerOnSheet = [&](int s) {
        if (s > 1 && headerBottom > float(s - 1) * PH) header(-float(s - 1) * PH);
    };
    if (w.optNOTprintlogs == 1) {
        int sheet = 1 + sheetsBefore;
        headerOnSheet(sheet);
        bool ended = true;
        while (ended && headerBottom > float(sheet) * PH) {
            ended = job->EndPage() && job->StartPage();
            if (ended) headerOnSheet(++sheet);
        }
        ended = ended && job->EndPage();
        if (!ended) {
            refused(QStringLiteral("the end of the document"));
            return false;
        }
        return endDocument(*job);
    }
    // The headings' rows, moved past a page's foot that would split one, and the panels' top P
    // below them.
    float textMm = 0.0f, captionMm = 0.0f;
    {
        SelectedForStep font(dc, printFont(lf, 10, false, tppY));
        textMm = float(dc.GetTextExtentPoint32(QStringLiteral("Ag")).cy) / pxY;
    }
    {
        SelectedForStep font(dc, printFont(lf, 10, true, tppY));
        captionMm = float(dc.GetTextExtentPoint32(QStringLiteral("Ag")).cy) / pxY;
    }
    const HeadingRows headingRow =
        headingRows(A, rows, PH, std::max(3.0f, 1.0f + textMm), std::max(3.0f, 1.0f + textMm),
                    -10.0f, -6.0f + captionMm);
    const float P = headingRow.panelTop;
    const qint32 NP = qint32(Int(double(H + P) / PH + 1.0));
    // Lines within 5 mm of the page's edges can still show there (an annotation's half height);
    // farther ones cannot.
    const double pageTop = -5.0, pageFoot = PH + 5.0, pageLeft = -5.0, pageRight = PW + 5.0;

    // 4. Log headings and 5. track captions, from the first page on.
    const std::vector<PrintedLogName> names = printedLogNames();
    auto headings = [&](float shift) {
        page.shift = shift;
        setStep(4);
        {
            SelectedForStep pen(dc, basePen);
            SelectedForStep font(dc, printFont(lf, kHeadingPoints, false, tppY));
            const float minor = ps.PrintMinorHorizDivn * U;
            // Two panels: each panel stacks its own headings upwards from the panels' top.
            int stacked[2] = {0, 0};
            for (int i = 1; i <= N; ++i) {
                const int row = twoPanels ? rows - ++stacked[inPanel1(i) ? 0 : 1] : i - 1;
                const float y = headingRow.y[size_t(std::clamp(row, 0, rows - 1))];
                const float x1 = panelEdge(i) + U * ps.PlotLogLeft(i),
                            x2 = panelEdge(i) + U * ps.PlotLogRight(i);
                const int style =
                    ps.PlotLogStyle(i) >= 1 && ps.PlotLogStyle(i) <= 5 ? ps.PlotLogStyle(i) : 1;
                std::vector<float> xs = {x1}, ys(6, y);
                for (float f : {0.96f, 0.97f, 0.98f, 0.99f}) xs.push_back(x1 + f * (x2 - x1));
                xs.push_back(x2);
                logpolyline(dc, pxX, pxY, 0, page.shift, xs, ys, 6, style);
                page.line(x1, y - 3, x1, y + kEndTickBelowMm);
                page.line(x2, y - 3, x2, y + kEndTickBelowMm);
                if (minor > 0) {
                    // A tick every minor division along the line, none beyond its end (a track
                    // that is no whole number of divisions, as when logs share a panel), and only
                    // those the page can show: a track wider than the page at a fine division
                    // asks for many more.
                    const double divisions = double((x2 - x1) / minor);
                    const double ticks =
                        std::min(roundHalfEven(divisions + 1), std::floor(divisions + 1.001));
                    linesOnPage(ticks, x1, minor, pageLeft, pageRight, pxX, [&](double k) {
                        const float x = x1 + float(k - 1) * minor;
                        page.line(x, y - 0.5f, x, y + 0.5f);
                    });
                }
                // The name stands between the end ticks, clear of each; a repeated log's in a
                // smaller type where its run would not fit in the heading's.
                const float inside = x2 - x1 - 2 * kHeadingInsetMm;
                const PrintedLogName& logName = names[size_t(i - 1)];
                const double namePoints = logNamePoints(
                    logName,
                    [&](double points, const QString& t) {
                        SelectedForStep type(dc, printFont(lf, points, false, tppY));
                        return page.widthMm(t) < inside;
                    },
                    kLeastScaleValuePoints);
                {
                    std::optional<SelectedForStep> nameType;
                    if (namePoints != kHeadingPoints)
                        nameType.emplace(dc, printFont(lf, namePoints, false, tppY));
                    const QString name = fittedLogName(
                        logName, [&](const QString& t) { return page.widthMm(t) < inside; });
                    const SIZE nameSize = dc.GetTextExtentPoint32(name);
                    if (!name.isEmpty())
                        dc.TextOut(heldPixel(double((x1 + x2) / 2 * pxX - nameSize.cx / 2.0)),
                                   page.y(y - 1) - nameSize.cy, name);
                }
                const QString lhs = Str(ps.PlotLogLHS(i)), rhs = Str(ps.PlotLogRHS(i));
                const auto width = [&dc](const QString& t) {
                    return double(dc.GetTextExtentPoint32(t).cx);
                };
                // The values in a smaller type where the heading's would print them over each
                // other in a narrow track ("-3273267" for -32768 and 32767).
                const double valuePoints = scaleValuesPoints(
                    lhs, rhs, double((x2 - 1 - x1) * pxX), [&](double points, const QString& t) {
                        SelectedForStep type(dc, printFont(lf, points, false, tppY));
                        return width(t);
                    });
                const auto valuesType = [&](std::optional<SelectedForStep>& type) {
                    if (valuePoints != kHeadingPoints)
                        type.emplace(dc, printFont(lf, valuePoints, false, tppY));
                };
                int lhsX = 0, rhsX = 0;
                double lhsEnd = 0;
                {
                    std::optional<SelectedForStep> type;
                    valuesType(type);
                    lhsX = page.x(x1);
                    rhsX = page.x(x2 - 1) - int(width(rhs));
                    lhsEnd = lhsX + width(lhs);
                }
                const QString units =
                    unitsClearOfScaleValues(headingUnits(i), double(x1 * pxX), double(x2 * pxX),
                                            lhsEnd, rhsX, width(QStringLiteral(" ")), width);
                dc.TextOut(heldPixel(double((x1 + x2) / 2 * pxX) - width(units) / 2.0),
                           page.y(y + 1), units);
                std::optional<SelectedForStep> type;
                valuesType(type);
                dc.TextOut(lhsX, page.y(y + 1), lhs);
                dc.TextOut(rhsX, page.y(y + 1), rhs);
            }
        }
        // 5. Track captions.
        {
            SelectedForStep font(dc, printFont(lf, 10, true, tppY));
            const bool time = ps.PrintVertUnits == PrintUnits::Seconds;
            const QString caption = time ? QStringLiteral("Time") : QStringLiteral("Depth");
            const int cw = dc.GetTextExtentPoint32(caption).cx;
            const QString unit = time ? QStringLiteral("(secs)")
                                 : ps.PrintVertUnits == PrintUnits::Inches ? QStringLiteral("(ft)")
                                                                           : QStringLiteral("(m)");
            if (twoPanels) {
                page.text(two.X1 + two.W1 + (two.T - page.widthMm(caption)) * 0.5f, P - 10,
                          caption);
                page.text(two.X1 + two.W1 + (two.T - page.widthMm(unit)) * 0.5f, P - 6, unit);
            } else {
                dc.TextOut(page.x(X0 - 2.5f) - cw, page.y(P - 10), caption);
                const float centre = X0 - 2.5f - float(cw) / pxX / 2;
                dc.TextOut(heldPixel(double(centre * pxX - dc.GetTextExtentPoint32(unit).cx / 2.0)),
                           page.y(P - 6), unit);
            }
        }
        page.shift = 0.0f;
    };
    headings(0.0f);

    // 6. Page by page.
    const float ratio = ps.PrintGridStyle == 2 ? 0.5f : ps.PrintGridStyle == 3 ? 2.0f : 0.25f;
    const bool cms = ps.PrintVertUnits == PrintUnits::Cms;
    const qint16 annotation = std::max<qint16>(ps.PrintVertAnnotation, 1);
    for (qint32 p = 1; p <= NP; ++p) {
        setStep(6);
        headerOnSheet(p + sheetsBefore);
        if (p > 1 && P > float(p - 1) * PH) headings(-float(p - 1) * PH);
        const float Y = P - float(p - 1) * PH;
        {
            SelectedForStep pen(dc, CreatePen(PS_SOLID, ps.PrintFineGrid ? 1 : w0, RGB(0, 0, 0)));
            // The number of lines of a family every `step` across `span`.
            auto count = [](double span, double step) {
                return step > 0 ? roundHalfEven(double(float(span / step)) + 1) : 0.0;
            };
            // The annotation of the major line at y: single panel, right-aligned left of the
            // lithology column with a tick on the panel's edge; two panels, centred in the depth
            // track with a tick on each panel's edge facing it.
            auto annotate = [&](double k, float y) {
                const float value = ps.PrintRangeStart + float(k - 1) * ps.PrintMajorVertDivn *
                                                             ps.PrintVertScale *
                                                             (cms ? 0.01f : 1.0f);
                const QString text = Format(value, "###0.00");
                const SIZE size = dc.GetTextExtentPoint32(text);
                const int top = heldPixel(double(y * pxY - size.cy / 2.0));
                if (!twoPanels) {
                    dc.TextOut(page.x(X0 - L - 3) - size.cx, top, text);
                    page.line(X0, y, X0 - 1, y);
                    return;
                }
                dc.TextOut(page.x(two.X1 + two.W1 + (two.T - float(size.cx) / pxX) * 0.5f), top,
                           text);
                page.line(two.X2, y, two.X2 - 1, y);
                page.line(two.X1 + two.W1, y, two.X1 + two.W1 + 1, y);
            };
            // One panel's grid from X, W mm (`units` horizontal units) wide; the annotation goes
            // with the last panel's major lines.
            auto grid = [&](float X, float W, float units, bool annotated) {
                const float minorH = ps.PrintMinorHorizDivn * U,
                            majorH = ps.PrintMajorHorizDivn * U;
                linesOnPage(count(units, ps.PrintMinorHorizDivn), X, minorH, pageLeft, pageRight,
                            pxX, [&](double k) {
                                drawvertgridline(dc, pxX, pxY, X + float(k - 1) * minorH, Y, Y + H,
                                                 0.5f, ratio, {float(pageTop), float(pageFoot)});
                            });
                linesOnPage(count(units, ps.PrintMajorHorizDivn), X, majorH, pageLeft, pageRight,
                            pxX, [&](double k) {
                                page.line(X + float(k - 1) * majorH, Y, X + float(k - 1) * majorH,
                                          Y + H);
                            });
                const float minorV = ps.PrintMinorVertDivn * V, majorV = ps.PrintMajorVertDivn * V;
                linesOnPage(count(H, minorV), Y, minorV, pageTop, pageFoot, pxY, [&](double k) {
                    drawhorizgridline(dc, pxX, pxY, X, Y + float(k - 1) * minorV, X + W, 0.5f,
                                      ratio, {float(pageLeft), float(pageRight)});
                });
                if (!annotated) {
                    linesOnPage(count(H, majorV), Y, majorV, pageTop, pageFoot, pxY, [&](double k) {
                        page.line(X, Y + float(k - 1) * majorV, X + W, Y + float(k - 1) * majorV);
                    });
                    return;
                }
                SelectedForStep font(dc, printFont(lf, 10, false, tppY));
                linesOnPage(count(H, majorV), Y, majorV, pageTop, pageFoot, pxY, [&](double k) {
                    const float y = Y + float(k - 1) * majorV;
                    page.line(X, y, X + W, y);
                    if (std::fmod(k - 1, double(annotation)) == 0) annotate(k, y);
                });
            };
            if (twoPanels) {
                grid(two.X1, two.W1, ps.PrintPanelWidth1, false);
                grid(two.X2, two.W2, ps.PrintPanelWidth2, true);
            } else {
                grid(X0, W1, ps.PrintPanelWidth1, true);
            }
        }
        if (L > 0) {
            setStep(7);
            const LoadedLogStore& store = loadedLogStore();
            SelectedForStep pen(dc, CreatePen(PS_SOLID, ps.PrintFineGrid ? 1 : w0, RGB(0, 0, 0)));
            SelectedForStep font(dc, printFont(lf, 8, false, tppY));
            const float first = float(Val(w.printstartvalue)), last = float(Val(w.printendvalue));
            const bool colour = printer.ColorMode == 2;
            for (int j = 1; j <= std::clamp<int>(store.LithCount, 0, LoadedLogStore::MaxFormations);
                 ++j) {
                if (!(store.LithTop(j) >= first && store.LithBottom(j) <= last)) continue;
                // Both ends within the range, where every formation drawn lies unless its bottom
                // stands above its top: an end typed above the start, or a damaged file's, one
                // end far beyond any page.
                const auto inRange = [&](float depth) {
                    return std::min(std::max(depth, first), last);
                };
                const float top = Y + (inRange(store.LithTop(j)) - ps.PrintRangeStart) / D;
                const float bottom = Y + (inRange(store.LithBottom(j)) - ps.PrintRangeStart) / D;
                const COLORREF fill = j % 2 == 1
                                          ? (colour ? RGB(255, 255, 150) : RGB(230, 230, 230))
                                          : (colour ? RGB(215, 150, 255) : RGB(200, 200, 200));
                dc.FillRect(page.x(lithologyEdge - L), page.y(top), page.x(lithologyEdge - 2),
                            page.y(bottom), CreateSolidBrush(fill));
                page.line(lithologyEdge - L, top, lithologyEdge - 2, top);
                page.line(lithologyEdge - 2, top, lithologyEdge - 2, bottom);
                page.line(lithologyEdge - 2, bottom, lithologyEdge - L, bottom);
                page.line(lithologyEdge - L, bottom, lithologyEdge - L, top);
                const QString name = store.LithName(j).trimmed();
                const SIZE size = dc.GetTextExtentPoint32(name);
                dc.TextOut(page.x(lithologyEdge - L + (L - float(size.cx) / pxX - 2) / 2),
                           page.y(top + ((bottom - top) - float(size.cy) / pxY) / 2), name);
            }
        }
        setStep(8);
        for (int i = 1; i <= N; ++i) {
            filterlogdata(i);
            interplogdata(i);
            const float X = panelEdge(i);
            applyEdgeRule(i, X, U, PW, X, X + panelWidth(i));
            const int colourIndex =
                ps.PlotLogColour(i) >= 1 && ps.PlotLogColour(i) <= 5 ? ps.PlotLogColour(i) : 1;
            SelectedForStep pen(dc, CreatePen(PS_SOLID, ps.PlotLogWidth(i) > 1 ? 2 * w0 : w0,
                                              ps.LineColour(colourIndex)));
            const int style =
                ps.PlotLogStyle(i) >= 1 && ps.PlotLogStyle(i) <= 5 ? ps.PlotLogStyle(i) : 1;
            logpolyline(dc, pxX, pxY, X, Y, ps.TraceX, ps.TraceY, ps.PlotPointCount, style);
        }
        if (ps.PrintPageNumbers) {
            SelectedForStep font(dc, printFont(lf, 6, false, tppY));
            const QString number = "Page " + QString::number(p);
            dc.TextOut(page.x(PW - 2) - dc.GetTextExtentPoint32(number).cx, page.y(PH - 3), number);
            dc.TextOut(page.x(2), page.y(PH - 3), F);
        }
        if (!job->EndPage()) {
            refused("page " + QString::number(p));
            return false;
        }
        if (p < NP && !job->StartPage()) {
            refused("page " + QString::number(p + 1));
            return false;
        }
    }
    return endDocument(*job);
}

// Millimetres of paper in the unit the vertical scale counts in: n of 1:n is n metres in 1000 mm,
// feet per inch n feet in an inch, seconds per centimetre n seconds in a centimetre.
float scaleMm() {
    const PrintState& ps = printState();
    return ps.PrintVertUnits == PrintUnits::Inches || ps.PrintVertUnits == PrintUnits::Seconds
               ? paperUnitMmSingle(ps.PrintVertUnits)
               : 1000.0f;
}

}  // namespace

float printedPerMm() {
    return printState().PrintVertScale / scaleMm();
}

double printedLength(double range, double scale, std::optional<PrintUnits> units) {
    if (scale == 0) return 0.0;
    return units == PrintUnits::Cms ? range * 100.0 / scale : range / scale;
}

double printedLengthMm() {
    const PrintState& ps = printState();
    // The scale as the window shows it, the Single's shortest decimal (0.01, not 0.0099999998).
    return std::max(0.0, printedLengthMm(printedRange(ps.PrintRangeStart, ps.PrintRangeEnd),
                                         Val(CStr(ps.PrintVertScale)), ps.PrintVertUnits));
}

double printedLengthMm(double range, double scale, std::optional<PrintUnits> units) {
    if (!(scale > 0)) return 0.0;
    const double mm = printedLength(range, scale, units) * paperUnitMm(units);
    // Measured to the micrometre: a decimal scale (1:18.9) leaves the sum a hair off the true
    // length, which must not make a log of exactly a kilometre of paper read as longer.
    return std::fabs(mm) < 1e12 ? std::round(mm * 1000.0) / 1000.0 : mm;
}

double printedRange(float start, float end) {
    return double(end) - double(start);
}

QString printedLengthFigure(double range, double scale, std::optional<PrintUnits> units) {
    const double length = printedLength(range, scale, units);
    const QString figure = Format(length, "##0.0");
    const double mm = printedLengthMm(range, scale, units);
    if (!(mm > kMostPrintedMm) || Val(figure) * paperUnitMm(units) > kMostPrintedMm) return figure;
    return Format(std::ceil(length * 10.0) / 10.0, "##0.0");
}

bool printlog_1() {
    return printLogJob(false);
}

bool printlog_2() {
    return printLogJob(true);
}
