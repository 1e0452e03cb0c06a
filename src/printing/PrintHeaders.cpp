#include "printing/PrintHeaders.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/Settings.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "platform/Utilities.h"
#include "printing/LogHeading.h"
#include "printing/LogTrace.h"
#include "printing/PageNumbers.h"
#include "printing/PrintPage.h"
#include "printing/PrintWindowModel.h"
#include "printing/ProgramLogo.h"
#include "state/PrintState.h"

using namespace platform;

namespace {

constexpr float M = 10.0f;  // the side margin: frames and rules run from M to W - M

struct Header {
    PrintPage page;
    float W;      // printable width, mm
    double tppY;  // the printer's twips per pixel down the page
    LOGFONT& lf;
    Font font(double points, bool bold) { return printFont(lf, points, bold, tppY); }
    void rule(float y) { page.line(M, y, W - M, y); }
};

// A text at a place on the header, in millimetres.
struct PlacedText {
    float x;
    float y;
    const char* text;
};

// Headings in the bold 10-point font; the font selected before is selected again after them.
void headings(Header& h, std::initializer_list<PlacedText> texts) {
    SelectedForStep font(h.page.dc, h.font(10, true));
    for (const PlacedText& t : texts) h.page.text(t.x, t.y, QString::fromLatin1(t.text));
}

Pen headerPen() {
    return CreatePen(PS_SOLID, printWindow().optthinlines == 1 ? 1 : 2, RGB(0, 0, 0));
}

// The closed outline of a frame from y top to y bottom, across the page between the margins.
void frame(Header& h, float top, float bottom) {
    Canvas& dc = h.page.dc;
    dc.MoveToEx(h.page.x(M), h.page.y(top));
    dc.LineTo(h.page.x(h.W - M), h.page.y(top));
    dc.LineTo(h.page.x(h.W - M), h.page.y(bottom));
    dc.LineTo(h.page.x(M), h.page.y(bottom));
    dc.LineTo(h.page.x(M), h.page.y(top));
}

qint16 toInteger(double v) {
    return qint16(std::clamp(roundHalfEven(v), -32768.0, 32767.0));
}

// Copies a logo into the rectangle at (x, y) mm, wMm x hMm, reduced to the 16-colour palette as
// the printer receives it.
void copyLogo(Header& h, const QImage& logo, float x, float y, float wMm, float hMm) {
    Canvas work(logo.width(), logo.height());
    work.StretchDIBits(0, 0, logo.width(), logo.height(), 0, 0, logo.width(), logo.height(), logo);
    const QImage bits = work.GetDIBits(4);
    h.page.dc.StretchDIBits(h.page.x(x), h.page.y(y), toInteger(wMm * h.page.pxX),
                            toInteger(hMm * h.page.pxY), 0, 0, bits.width(), bits.height(), bits);
}

QString scaleText() {
    const PrintState& ps = printState();
    const QString s = CStr(ps.PrintVertScale);
    if (ps.PrintVertUnits == PrintUnits::Cms) return "    SCALE 1:" + s;
    if (ps.PrintVertUnits == PrintUnits::Inches) return "    SCALE  " + s + " ft / inch";
    if (ps.PrintVertUnits == PrintUnits::Seconds) return "    SCALE  " + s + " seconds / cm";
    return QString();
}

// The company logo's size and place in the band: 20 mm high, or 40 mm wide and centred down the
// band when that is wider.
struct CompanyLogoBox {
    float w = 0, h = 0, offset = 0;
};
CompanyLogoBox companyLogoBox(const QImage& company) {
    const float ca = float(company.width()) / float(company.height());
    CompanyLogoBox b{20.0f * ca, 20.0f, 0.0f};
    if (b.w > 40.0f) b.w = 40.0f, b.h = 40.0f / ca, b.offset = (20.0f - b.h) / 2.0f;
    return b;
}

// The room the logos keep at the band's sides (mm): the program's logo's width and 2 mm on the
// left; the company logo's width and 2 mm on the right, or a 20 mm logo's room when there is none.
struct BandSides {
    float L = 0, R = 0;
};
BandSides bandSides(const QImage& left, const QImage& company) {
    BandSides s;
    s.L = 20.0f * float(left.width()) / float(left.height()) + 2.0f;
    s.R = company.isNull() ? 22.0f : companyLogoBox(company).w + 2.0f;
    return s;
}

// The names line by line, as wide as the page's selected font makes them.
QStringList nameLines(const PrintPage& p, float W, const BandSides& sides) {
    const PrintState& ps = printState();
    const int N = std::clamp<int>(ps.PlotLogCount, 0, kMaxPlotLogs);
    QStringList names;
    for (const PrintedLogName& n : printedLogNames()) names << n.text().toUpper();
    const QString all = names.join(", ");
    if (!(p.widthMm(all) > 107.0f)) return {all};
    // The first line takes names until it reaches 107 mm; the name that brought it there goes
    // to the next line.
    QString first;
    int k = 0;
    while (p.widthMm(first) < 107.0f && k < N) {
        first += (k == 0 ? QString() : QStringLiteral(", ")) + names[k];
        ++k;
    }
    if (p.widthMm(first) >= 107.0f) {
        --k;
        first = names.mid(0, k).join(", ");
    }
    // Each later line takes names while it stays within the frame, centred between the logos as
    // it is: no name runs off the page, however many logs are printed. A line takes one name at
    // least.
    const float most = W - 20.0f - std::fabs(sides.L - sides.R);
    QStringList lines = {first};
    QString line;
    for (; k < N; ++k) {
        const QString longer = line.isEmpty() ? names[k] : line + ", " + names[k];
        if (!line.isEmpty() && p.widthMm(longer) > most) {
            lines << line;
            line = names[k];
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines;
}

// The title band from the strip's top t down to t + 24 + E: the logos, the rule under the band,
// the hole line, the logging-date line with the scale and the printed logs' names, each line
// centred between the logos.
void titleBand(Header& h, float t) {
    PrintPage& p = h.page;
    const PrintState& ps = printState();
    const float E = ps.HeaderExtraHeight;

    // The program's logo, 20 mm high. The pause gives the picture time to settle, as it always
    // has before the copy (once: not again where a later page carries on the header).
    const QImage left = programLogo();
    if (p.shift == 0.0f) {
        DoEvents();
        Wait(250);
    }
    const float a = float(left.width()) / float(left.height());
    copyLogo(h, left, 12.0f, t + 2.0f, 20.0f * a, 20.0f);

    const QImage company = companyLogo();
    if (!company.isNull()) {
        const CompanyLogoBox b = companyLogoBox(company);
        copyLogo(h, company, h.W - 12.0f - b.w, t + 2.0f + b.offset, b.w, b.h);
    }
    const BandSides sides = bandSides(left, company);
    const float L = sides.L, R = sides.R;

    h.rule(t + 24.0f + E);

    auto centred = [&](float y, const QString& text) {
        const float w = p.widthMm(text);
        p.text(10.0f + L + (h.W - 20.0f - L - R - w) / 2.0f, y, text);
    };
    const RunHoleHeader& hole = runFileRecords().HoleHeaderRec;
    const float y1 = t + 2.0f;
    float h1 = 0;
    {
        SelectedForStep font(p.dc, h.font(20, true));
        const QString text = "Hole : " + hole.HoleID.trimmed();
        h1 = float(p.dc.GetTextExtentPoint32(text).cy) / p.pxY;
        centred(y1, text);
    }
    const float y2 = y1 + h1 + 1.0f;
    {
        SelectedForStep font(p.dc, h.font(10, true));
        centred(y2, "Logged on " + hole.Loggingday.trimmed() + ", " + hole.Loggingdate.trimmed() +
                        "  " + hole.LoggingTime.trimmed() + "," + scaleText());
    }
    if (printWindow().optNOTprintlogs == 1) return;
    SelectedForStep font(p.dc, h.font(12, true));
    const float y3 = y2 + 6.0f;
    const QStringList lines = nameLines(p, h.W, sides);
    for (qsizetype n = 0; n < lines.size(); ++n) centred(y3 + 5.0f * float(n), lines[n]);
}

void siteAndHoleBlocks(Header& h) {
    PrintPage& p = h.page;
    const RunHoleHeader& hole = runFileRecords().HoleHeaderRec;
    const float E = printState().HeaderExtraHeight;
    const float C2 = M + 0.4f * (h.W - 2 * M);
    const float C3 = M + 0.7f * (h.W - 2 * M);
    const float company = C2 - 24.0f;
    {
        SelectedForStep font(p.dc, h.font(14, true));
        p.text(company, 37.0f + E, "Company : " + hole.Company.trimmed());
        p.text(company + 11.5f, 43.0f + E, "Area : " + hole.Area.trimmed());
    }
    {
        SelectedForStep font(p.dc, h.font(10, false));
        p.text(C2, 51.0f + E, "Prospect : " + hole.Prospect.trimmed());
        p.text(C2, 55.0f + E, "Contractor : " + hole.Contractor.trimmed());
        p.text(C2, 59.0f + E, "Operator : " + hole.Operator.trimmed());
        h.rule(65.0f + E);
    }
    headings(h, {{M + 2, 67.0f + E, "Drilling data"},
                 {C2, 67.0f + E, "Casing data"},
                 {C3, 67.0f + E, "Fluid data"}});
    SelectedForStep font(p.dc, h.font(10, false));
    const float Y0 = 71.0f + E;
    p.text(M + 2, Y0, "Permanent datum : " + CStr(hole.PermanentDatum));
    p.text(M + 2, Y0 + 4, "Collar elevation : " + CStr(hole.CollarElevation));
    p.text(M + 2, Y0 + 8, "Hole coordinates : " + hole.HoleCoordinates.trimmed());
    p.text(M + 2, Y0 + 12, "Hole diameter : " + CStr(hole.HoleDiameter));
    p.text(M + 2, Y0 + 16, "Drillers depth : " + CStr(hole.DrillerDepth));
    h.rule(Y0 + 22);
    p.text(C2, Y0, "Casing type : " + hole.CasingType.str());
    p.text(C2, Y0 + 4, "Casing depth : " + CStr(hole.CasingDepth));
    p.text(C2, Y0 + 8, "Casing diameter : " + CStr(hole.CasingDiameter));
    p.text(C2, Y0 + 16, "Hole azimuth : " + CStr(hole.HoleAzimuth));
    p.text(C3, Y0, "Fluid type : " + hole.FluidType.str());
    p.text(C3, Y0 + 4, "Fluid level : " + CStr(hole.FluidLevel));
    p.text(C3, Y0 + 16, "Hole inclination : " + CStr(hole.HoleInclination));
}

void toolAndFileBlock(Header& h, const QString& name, float T) {
    PrintPage& p = h.page;
    const float C2 = M + 0.4f * (h.W - 2 * M);
    headings(h, {{M + 2, T + 2, "Tool data"}, {C2, T + 2, "File information"}});
    SelectedForStep font(p.dc, h.font(10, false));
    const RunToolRecord& tool = runFileRecords().RunToolRec;
    p.text(M + 2, T + 6, "Type : " + tool.ToolID.str());
    p.text(M + 2, T + 10, tool.Description.str());
    p.text(M + 2, T + 14, "Serial number : " + tool.SerialNumber.str());
    const QString file = printState().PrintFileName;
    qint32 scans = 0;
    float first = 0, last = 0;
    QString units;
    checkfiledepthrange(file, scans, first, last, units);
    const double length = double(QFileInfo(file).size());
    p.text(C2, T + 6,
           name.trimmed() + "   (" + Format(length, "#,###,##0") + " bytes, " + CStr(scans) +
               " scans)");
    const RunHoleHeader& hole = runFileRecords().HoleHeaderRec;
    const std::optional<SamplingMethod> method = samplingMethodOfField(hole.SamplingMethod.str());
    if (method == SamplingMethod::Depth)
        p.text(C2, T + 10,
               QString(first < last ? "Data logged DOWN by DEPTH at interval of "
                                    : "Data logged UP by DEPTH at interval of ") +
                   CStr(hole.SamplingStep) + " cms");
    else if (method == SamplingMethod::Time)
        p.text(C2, T + 10,
               "Data logged by TIME at interval of " + CStr(hole.SamplingStep) + " secs");
    p.text(C2, T + 14,
           "Depth range on file " + Format(first, "#,##0.00") + " to " + Format(last, "#,##0.00") +
               " " + units.toLower());
    h.rule(T + 20);
}

// Plot log i's name in the header's tables: as the plot log has it, with its run where the
// printout names the log by its run.
QString tableName(const std::vector<PrintedLogName>& names, int i) {
    const bool byRun = i >= 1 && size_t(i) <= names.size() && !names[size_t(i - 1)].run.isEmpty();
    return byRun ? names[size_t(i - 1)].text() : printState().PlotLogName(i);
}

void channelBlock(Header& h, float T2, int N) {
    PrintPage& p = h.page;
    const PrintState& ps = printState();
    headings(h, {{M + 2, T2 + 2, "Channel data"},
                 {M + 2, T2 + 6, "Name "},
                 {M + 50, T2 + 6, "Sensor offset (m)"},
                 {M + 95, T2 + 6, "Filter"},
                 {M + 115, T2 + 6, "Colour"},
                 {M + 135, T2 + 6, "Line plot style"}});
    SelectedForStep font(p.dc, h.font(10, false));
    static const char* const colours[] = {"Black", "Red", "Blue", "Green", "Orange"};
    const std::vector<PrintedLogName> names = printedLogNames();
    for (int i = 1; i <= N; ++i) {
        const float y = T2 + 6 + 4.0f * float(i);
        p.text(M + 2, y, tableName(names, i));
        p.text(M + 58, y, Format(Val(ps.PlotLogOffset(i)), "#0.00"));
        const QString filter = ps.PlotLogFilter(i);
        p.text(M + 95, y, filter == QLatin1String("None") ? filter : "  " + filter);
        const int colour = ps.PlotLogColour(i);
        p.text(M + 115, y,
               colour >= 1 && colour <= 5 ? QString::fromLatin1(colours[colour - 1]) : QString());
        // A sample of the line style in the header pen: a short stroke, then five points a
        // millimetre apart.
        const std::vector<float> xs = {M + 135, M + 155, M + 156, M + 157, M + 158, M + 159};
        const std::vector<float> ys(6, y + 2);
        const int style = ps.PlotLogStyle(i);
        logpolyline(p.dc, p.pxX, p.pxY, 0, p.shift, xs, ys, 6,
                    style >= 1 && style <= 5 ? style : 1);
    }
    h.rule(T2 + 12 + 4.0f * float(N));
}

void calibrationBlock(Header& h, float T3, int N) {
    PrintPage& p = h.page;
    const PrintState& ps = printState();
    headings(h, {{M + 2, T3 + 2, "Calibration data"},
                 {M + 2, T3 + 6, "Channel "},
                 {M + 50, T3 + 6, "Type"},
                 {M + 65, T3 + 6, "Description"},
                 {M + 105, T3 + 6, "ID Code"},
                 {M + 135, T3 + 6, "Date"},
                 {M + 155, T3 + 6, "User name"}});
    SelectedForStep font(p.dc, h.font(10, false));
    const RunCalibrationRecord& cal = runFileRecords().RunCalibrationRec;
    const std::vector<PrintedLogName> names = printedLogNames();
    for (int i = 1; i <= N; ++i) {
        const float y = T3 + 6 + 4.0f * float(i);
        // A log in counts per second shows its channel's calibration like any other.
        const int c = std::abs(int(ps.PlotLogChannel(i)));
        const bool known = c >= 1 && c <= runfile::MaxChannels;
        QString source = known ? cal.CalSource[size_t(c - 1)].str() : QString();
        if (stripnulls(source).isEmpty()) source = QStringLiteral("None");
        const QString name = ps.PlotLogName(i).trimmed();
        if (name == QLatin1String("Current") || name == QLatin1String("Voltage"))
            source = QStringLiteral("- n/a -");
        p.text(M + 2, y, tableName(names, i));
        p.text(M + 50, y, source);
        const QString s = source.trimmed();
        if (!known || s == QLatin1String("None") || s == QLatin1String("- n/a -")) continue;
        const size_t k = size_t(c - 1);
        p.text(M + 65, y, cal.CalType[k].str());
        p.text(M + 103, y, cal.CalReference[k].str());
        p.text(M + 130, y, cal.CalDate[k].str());
        p.text(M + 155, y, cal.CalUser[k].str());
    }
    h.rule(T3 + 12 + 4.0f * float(N));
}

void commentsBlock(Header& h, float T4) {
    PrintPage& p = h.page;
    headings(h, {{M + 2, T4 + 2, "Comments"}});
    SelectedForStep font(p.dc, h.font(10, false));
    const PrintWindowModel& w = printWindow();
    p.text(M + 2, T4 + 6, w.comment[0].trimmed());
    p.text(M + 2, T4 + 10, w.comment[1].trimmed());
}

Header headerOn(Canvas& dc, const PrinterInfo& printer, LOGFONT& lf, float shift) {
    return Header{PrintPage::of(dc, printer, shift), float(printer.pageWidthMm),
                  printer.TwipsPerPixelY(), lf};
}

}  // namespace

QStringList titleBandNameLines(const PrintPage& page, float pageWidth) {
    return nameLines(page, pageWidth, bandSides(programLogo(), companyLogo()));
}

float titleBandExtraHeight(const PrinterInfo& printer) {
    Canvas measure(0, 0);
    PrintPage page = PrintPage::of(measure, printer);
    LOGFONT lf;
    lf.lfFaceName = QStringLiteral("Arial");
    SelectedForStep font(measure, printFont(lf, 12, true, printer.TwipsPerPixelY()));
    return 5.0f * float(titleBandNameLines(page, float(printer.pageWidthMm)).size() - 1);
}

void printlogheadersmall(Canvas& dc, const PrinterInfo& printer, LOGFONT& lf, float shift) {
    RoutineScope routine("Logprintexport_printlogheadersmall");
    Header h = headerOn(dc, printer, lf, shift);
    const float t = printWindow().optprintpage == 1 ? 5.0f : 10.0f;
    SelectedForStep pen(dc, headerPen());
    frame(h, t, t + 24.0f + printState().HeaderExtraHeight);
    titleBand(h, t);
}

void printlogheader(Canvas& dc, const PrinterInfo& printer, const QString& name, LOGFONT& lf,
                    float shift) {
    RoutineScope routine("Logprintexport_printlogheader");
    Header h = headerOn(dc, printer, lf, shift);
    const PrintState& ps = printState();
    const float E = ps.HeaderExtraHeight;
    const int N = std::clamp<int>(ps.PlotLogCount, 0, kMaxPlotLogs);
    const float H = 145.0f + 8.0f * float(N) + E;
    SelectedForStep pen(dc, headerPen());
    frame(h, 10.0f, H + 10.0f);
    titleBand(h, 10.0f);
    siteAndHoleBlocks(h);
    const float T = 93.0f + E;
    toolAndFileBlock(h, name, T);
    const float T2 = T + 20;
    channelBlock(h, T2, N);
    const float T3 = T2 + 12 + 4.0f * float(N);
    calibrationBlock(h, T3, N);
    commentsBlock(h, T3 + 12 + 4.0f * float(N));
}
