#include "printing/PrintLog.h"

#include <QDir>
#include <QFileInfo>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/LiveDisplaySetup.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "platform/SharedState.h"
#include "printing/LogTrace.h"
#include "printing/PrintHeaders.h"
#include "printing/PrintPage.h"
#include "state/PrintState.h"
#include "printing/PrintWindowModel.h"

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
    MsgBox("The log was not printed: " + QDir::toNativeSeparators(job.outputFile()) + " could not be written.",
           vbCritical, QStringLiteral("Printer access error"));
}

// Ends the document; a printout to a file is named in the event log once it is there.
bool endDocument(PrintJob& job) {
    if (!job.EndDoc()) {
        documentRefused(job, QStringLiteral("the end of the document"));
        return false;
    }
    if (!job.outputFile().isEmpty())
        logstatus("Log printed to " + QDir::toNativeSeparators(job.outputFile()), false, "BLK");
    return true;
}

}  // namespace

PrintPageHooks& printPageHooks() {
    return ownedState<PrintPageHooks>();
}

QString printDocumentFile(const QString& path) {
    const AppState& app = appState();
    const QString project = QDir::cleanPath(app.ProjectRoot + app.Current_project.trimmed());
    const QString clean = QDir::cleanPath(path);
    QString below = QFileInfo(clean).fileName();
    if (!app.Current_project.trimmed().isEmpty() && clean.startsWith(project + '/'))
        below = clean.mid(project.size() + 1);
    const QString name = QFileInfo(below).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? below.left(below.size() - (name.size() - dot)) : below;
}

bool printlog_1() {
    RoutineScope routine("Logprintexport_printlog_1");
    PrintState& ps = printState();
    const PrintWindowModel& w = printWindow();
    const PrinterInfo printer = currentPrinter();

    // 1. Set-up.
    const float PW = float(printer.pageWidthMm), PH = float(printer.pageHeightMm);
    const float pxX = float(1440.0 / (printer.TwipsPerPixelX() * 25.4));
    const float pxY = float(1440.0 / (printer.TwipsPerPixelY() * 25.4));
    const double tppY = printer.TwipsPerPixelY();
    const QString F = printDocumentFile(ps.PrintFileName);
    std::unique_ptr<PrintJob> job = CreateDC(printer);
    if (!job) {
        MsgBox("Problem setting up print image using current Windows driver\r\n\r\n"
               "Contact Corvan regarding this problem.",
               vbCritical, QStringLiteral("Printer access error"));
        return false;
    }
    PrintPage page{job->canvas(), pxX, pxY};
    Canvas& dc = job->canvas();
    LOGFONT lf;
    lf.lfFaceName = QStringLiteral("Arial");
    const int N = std::clamp<int>(ps.PlotLogCount, 0, kMaxPlotLogs);
    if (w.optNOTprintlogs != 1) {
        QStringList names;
        for (int i = 1; i <= N; ++i) names << ps.PlotLogName(i).trimmed().toUpper();
        SelectedForStep font(dc, printFont(lf, 12, true, tppY));
        ps.HeaderExtraHeight = page.widthMm(names.join(", ")) > 107.0f ? 5.0f : 0.0f;
    } else {
        // No names in the header: no second line of them, whatever the last printout had.
        ps.HeaderExtraHeight = 0.0f;
    }
    const float E = ps.HeaderExtraHeight;
    float G, gap;
    if (w.optprintpage == 1) G = 24, gap = 5;
    else if (w.optsmallheader == 1) G = 24, gap = 10;
    else G = 145 + E + 8.0f * N, gap = 10;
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
        if (ps.PrintVertUnits == QLatin1String("inches")) D = ps.PrintVertScale / 25.4f;
        else if (ps.PrintVertUnits == QLatin1String("seconds")) D = ps.PrintVertScale / 10.0f;
        else D = ps.PrintVertScale / 1000.0f;
        V = ps.PrintVertUnits == QLatin1String("inches") ? 25.4f : 10.0f;
        R = page.widthMm(Format(ps.PrintRangeEnd, "###0.00"));
    }
    const float U = ps.PrintHorizUnits == QLatin1String("inches") ? 25.4f : 10.0f;
    float L = 0.0f;
    if (w.optlithology == 1) {
        L = U * float(Val(w.lithologywidth));
        loadTarviklithology();
    }
    const float W1 = ps.PrintPanelWidth1 * U;
    const float X0 = float(roundHalfEven(double((PW - L - W1 - R) * 0.5f + R + L) * 10.0) / 10.0);
    const float H = D > 0 ? (ps.PrintRangeEnd - ps.PrintRangeStart) / D : 0.0f;
    const float B = 8.0f * N;

    // 2. Header; 3. bullseye plan.
    // What the first page holds below its top is drawn again on the next pages, moved up by
    // the pages before, wherever it runs past the first page's foot (a tall header, many
    // headings): shift is that move in mm.
    const PrintPageHooks& hooks = printPageHooks();
    const bool smallHeader = w.optprintpage == 1 || w.optsmallheader == 1;
    const float headerBottom = smallHeader ? (w.optprintpage == 1 ? 5.0f : 10.0f) + 24.0f + E : 10.0f + G;
    auto header = [&](float shift) {
        if (smallHeader) printlogheadersmall(dc, printer, lf, shift);
        else printlogheader(dc, printer, F, lf, shift);
    };
    header(0.0f);
    if (w.includebullseye == 1 && hooks.printbullseye) hooks.printbullseye(*job, lf, A);
    if (w.optNOTprintlogs == 1) {
        bool ended = true;
        for (int p = 2; ended && headerBottom > float(p - 1) * PH; ++p) {
            ended = job->EndPage() && job->StartPage();
            if (ended) header(-float(p - 1) * PH);
        }
        ended = ended && job->EndPage();
        if (!ended) {
            refused(QStringLiteral("the end of the document"));
            return false;
        }
        return endDocument(*job);
    }
    const qint32 NP = qint32(Int(double(H + A + B) / PH + 1.0));

    // 4. Log headings and 5. track captions, from the first page on.
    auto headings = [&](float shift) {
    page.shift = shift;
    setStep(4);
    {
        SelectedForStep pen(dc, basePen);
        SelectedForStep font(dc, printFont(lf, 10, false, tppY));
        const float minor = ps.PrintMinorHorizDivn * U;
        for (int i = 1; i <= N; ++i) {
            const float y = A + float(i - 1) * 8.0f;
            const float x1 = X0 + U * ps.PlotLogLeft(i), x2 = X0 + U * ps.PlotLogRight(i);
            const int style = ps.PlotLogStyle(i) >= 1 && ps.PlotLogStyle(i) <= 5 ? ps.PlotLogStyle(i) : 1;
            std::vector<float> xs = {x1}, ys(6, y);
            for (float f : {0.96f, 0.97f, 0.98f, 0.99f}) xs.push_back(x1 + f * (x2 - x1));
            xs.push_back(x2);
            logpolyline(dc, pxX, pxY, 0, page.shift, xs, ys, 6, style);
            page.line(x1, y - 3, x1, y + 3);
            page.line(x2, y - 3, x2, y + 3);
            if (minor > 0) {
                const qint64 ticks = qint64(roundHalfEven(double((x2 - x1) / minor + 1)));
                for (qint64 k = 1; k <= ticks && k <= 100000; ++k) {
                    const float x = x1 + float(k - 1) * minor;
                    page.line(x, y - 0.5f, x, y + 0.5f);
                }
            }
            QString name = ps.PlotLogName(i).trimmed();
            while (!name.isEmpty() && page.widthMm(name) >= x2 - x1) name.chop(1);
            const SIZE nameSize = dc.GetTextExtentPoint32(name);
            if (!name.isEmpty())
                dc.TextOut(int(roundHalfEven(double((x1 + x2) / 2 * pxX - nameSize.cx / 2.0))),
                           page.y(y - 1) - nameSize.cy, name);
            const QString units = ps.PlotLogUnits(i).trimmed() == QLatin1String("counts/sec")
                                      ? QStringLiteral("CPS")
                                      : ps.PlotLogUnits(i).trimmed();
            const SIZE unitsSize = dc.GetTextExtentPoint32(units);
            dc.TextOut(int(roundHalfEven(double((x1 + x2) / 2 * pxX - unitsSize.cx / 2.0))), page.y(y + 1), units);
            dc.TextOut(page.x(x1), page.y(y + 1), Str(ps.PlotLogLHS(i)));
            const QString rhs = Str(ps.PlotLogRHS(i));
            dc.TextOut(page.x(x2 - 1) - dc.GetTextExtentPoint32(rhs).cx, page.y(y + 1), rhs);
        }
    }
    // 5. Track captions.
    {
        SelectedForStep font(dc, printFont(lf, 10, true, tppY));
        const bool time = ps.PrintVertUnits == QLatin1String("seconds");
        const QString caption = time ? QStringLiteral("Time") : QStringLiteral("Depth");
        const int cw = dc.GetTextExtentPoint32(caption).cx;
        dc.TextOut(page.x(X0 - 2.5f) - cw, page.y(A + B - 10), caption);
        const QString unit = time ? QStringLiteral("(secs)")
                                  : ps.PrintVertUnits == QLatin1String("inches") ? QStringLiteral("(ft)")
                                                                                 : QStringLiteral("(m)");
        const float centre = X0 - 2.5f - float(cw) / pxX / 2;
        dc.TextOut(int(roundHalfEven(double(centre * pxX - dc.GetTextExtentPoint32(unit).cx / 2.0))),
                   page.y(A + B - 6), unit);
    }
    page.shift = 0.0f;
    };
    headings(0.0f);

    // 6. Page by page.
    const float ratio = ps.PrintGridStyle == 2 ? 0.5f : ps.PrintGridStyle == 3 ? 2.0f : 0.25f;
    const bool cms = ps.PrintVertUnits == QLatin1String("cms");
    const qint16 annotation = std::max<qint16>(ps.PrintVertAnnotation, 1);
    for (qint32 p = 1; p <= NP; ++p) {
        setStep(6);
        if (p > 1) {
            const float shift = -float(p - 1) * PH;
            if (headerBottom > -shift) header(shift);
            if (A + B > -shift) headings(shift);
        }
        const float Y = A + B - float(p - 1) * PH;
        {
            SelectedForStep pen(dc, CreatePen(PS_SOLID, ps.PrintFineGrid ? 1 : w0, RGB(0, 0, 0)));
            auto count = [](double span, double step) -> qint64 {
                return step > 0 ? qint64(roundHalfEven(double(float(span / step)) + 1)) : 0;
            };
            const float minorH = ps.PrintMinorHorizDivn * U, majorH = ps.PrintMajorHorizDivn * U;
            for (qint64 k = 1; k <= count(ps.PrintPanelWidth1, ps.PrintMinorHorizDivn); ++k)
                drawvertgridline(dc, pxX, pxY, X0 + float(k - 1) * minorH, Y, Y + H, 0.5f, ratio);
            for (qint64 k = 1; k <= count(ps.PrintPanelWidth1, ps.PrintMajorHorizDivn); ++k)
                page.line(X0 + float(k - 1) * majorH, Y, X0 + float(k - 1) * majorH, Y + H);
            const float minorV = ps.PrintMinorVertDivn * V, majorV = ps.PrintMajorVertDivn * V;
            for (qint64 k = 1; k <= count(H, minorV); ++k)
                drawhorizgridline(dc, pxX, pxY, X0, Y + float(k - 1) * minorV, X0 + W1, 0.5f, ratio);
            SelectedForStep font(dc, printFont(lf, 10, false, tppY));
            for (qint64 k = 1; k <= count(H, majorV); ++k) {
                const float y = Y + float(k - 1) * majorV;
                page.line(X0, y, X0 + W1, y);
                if ((k - 1) % annotation != 0) continue;
                float value = ps.PrintRangeStart + float(k - 1) * ps.PrintMajorVertDivn * ps.PrintVertScale * (cms ? 0.01f : 1.0f);
                const QString text = Format(value, "###0.00");
                const SIZE size = dc.GetTextExtentPoint32(text);
                dc.TextOut(page.x(X0 - L - 3) - size.cx, int(roundHalfEven(double(y * pxY - size.cy / 2.0))), text);
                page.line(X0, y, X0 - 1, y);
            }
        }
        if (L > 0) {
            setStep(7);
            const LoadedLogStore& store = loadedLogStore();
            SelectedForStep pen(dc, CreatePen(PS_SOLID, ps.PrintFineGrid ? 1 : w0, RGB(0, 0, 0)));
            SelectedForStep font(dc, printFont(lf, 8, false, tppY));
            const float first = float(Val(w.printstartvalue)), last = float(Val(w.printendvalue));
            const bool colour = printer.ColorMode == 2;
            for (int j = 1; j <= std::clamp<int>(store.LithCount, 0, LoadedLogStore::MaxFormations); ++j) {
                if (!(store.LithTop(j) >= first && store.LithBottom(j) <= last)) continue;
                const float top = Y + (store.LithTop(j) - ps.PrintRangeStart) / D;
                const float bottom = Y + (store.LithBottom(j) - ps.PrintRangeStart) / D;
                const COLORREF fill = j % 2 == 1 ? (colour ? RGB(255, 255, 150) : RGB(230, 230, 230))
                                                 : (colour ? RGB(215, 150, 255) : RGB(200, 200, 200));
                dc.FillRect(page.x(X0 - L), page.y(top), page.x(X0 - 2), page.y(bottom), CreateSolidBrush(fill));
                page.line(X0 - L, top, X0 - 2, top);
                page.line(X0 - 2, top, X0 - 2, bottom);
                page.line(X0 - 2, bottom, X0 - L, bottom);
                page.line(X0 - L, bottom, X0 - L, top);
                const QString name = store.LithName(j).trimmed();
                const SIZE size = dc.GetTextExtentPoint32(name);
                dc.TextOut(page.x(X0 - L + (L - float(size.cx) / pxX - 2) / 2),
                           page.y(top + ((bottom - top) - float(size.cy) / pxY) / 2), name);
            }
        }
        setStep(8);
        for (int i = 1; i <= N; ++i) {
            filterlogdata(i);
            interplogdata(i);
            applyEdgeRule(i, X0, U, PW, X0, X0 + W1);
            const int colourIndex = ps.PlotLogColour(i) >= 1 && ps.PlotLogColour(i) <= 5 ? ps.PlotLogColour(i) : 1;
            SelectedForStep pen(dc, CreatePen(PS_SOLID, ps.PlotLogWidth(i) > 1 ? 2 * w0 : w0, ps.LineColour(colourIndex)));
            const int style = ps.PlotLogStyle(i) >= 1 && ps.PlotLogStyle(i) <= 5 ? ps.PlotLogStyle(i) : 1;
            logpolyline(dc, pxX, pxY, X0, Y, ps.TraceX, ps.TraceY, ps.PlotPointCount, style);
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
