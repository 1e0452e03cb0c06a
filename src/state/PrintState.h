#pragma once
// State of printing that other subsystems read or set.

#include <QString>

#include <optional>
#include <vector>

#include "platform/GdiObjects.h"
#include "platform/OneBased.h"

// The most plot logs a print draws (the print settings record holds as many entries).
constexpr int kMaxPlotLogs = 20;

// The units of a print: the paper per range unit (centimetres for a depth in metres, inches for
// one in feet, centimetres for a time in seconds) and the horizontal paper units (no seconds).
enum class PrintUnits { Cms, Inches, Seconds };

// The word the print window's unit lists show and the print settings record keeps: "cms",
// "inches" or "seconds"; empty for none.
QString printUnitsText(std::optional<PrintUnits> units);
// The units such a word names (outer blanks aside, exact case); none for any other word.
std::optional<PrintUnits> printUnitsOf(const QString& text);

struct PrintState {
    // Path of the file to be printed (the notepad sets it to the hole's notes file).
    QString PrintFileName;
    // Hole name of the file being printed; the lithology of the print is this hole's.
    QString PrintHole;
    // The loaded file's depth range in its own unit, and 0 and its total time in seconds.
    float PrintDepthStart = 0.0f;
    float PrintDepthEnd = 0.0f;
    float PrintTimeStart = 0.0f;
    float PrintTimeEnd = 0.0f;
    // The run file the LAS export writes out.
    QString ExportFileName;

    // ---- the print as set up in the print window
    qint16 PrintStyle = 0;  // 0 single panel, otherwise two panels
    // The range printed: metres for vertical units "cms", feet for "inches", seconds for "seconds".
    float PrintRangeStart = 0.0f;
    float PrintRangeEnd = 0.0f;
    std::optional<PrintUnits> PrintVertUnits;   // none until the window's lists are read
    std::optional<PrintUnits> PrintHorizUnits;  // "cms" or "inches"
    // 1:n for "cms", feet per inch for "inches", seconds per centimetre for "seconds".
    float PrintVertScale = 0.0f;
    // Depth (or time) that one major vertical division covers, as last computed.
    float PrintMajorSpan = 0.0f;
    float PrintMajorVertDivn = 0.0f;  // on paper: cm ("cms", "seconds") or inches
    float PrintMinorVertDivn = 0.0f;
    qint16 PrintVertAnnotation = 1;    // annotate every n-th major line
    float PrintMajorHorizDivn = 0.0f;  // horizontal units
    float PrintMinorHorizDivn = 0.0f;
    float PrintPanelWidth1 = 0.0f;
    float PrintPanelWidth2 = 0.0f;
    float PrintTrackWidth = -1.0f;   // the two-panel depth track; zero or less: automatic
    float PrintPositionStep = 0.0f;  // the step of the track position boxes
    qint16 PrintGridStyle = 1;       // 1 "Very fine", 2 "Fine", 3 "Solid"
    bool PrintFineGrid = true;
    bool PrintFullHeader = true;
    bool PrintShowLithology = false;
    bool PrintStandardLines = false;
    bool PrintPageNumbers = false;
    float PrintLength = 0.0f;
    // The length as the window's "Plot length will be" shows it ("266.9"): the length warning
    // tells the operator this figure.
    QString PrintLengthFigure;
    std::optional<PrintUnits> PrintLengthUnits;  // the paper's: "cms" or "inches"
    bool PrintLengthWarning = false;
    QString PrintComments[2];
    QString TemplateMode;  // "LOAD" or "SAVE"
    // The printable area of the printer in use, millimetres.
    float PrintPageWidth = 0.0f;
    float PrintPageHeight = 0.0f;

    // ---- the plot logs, 1 to PlotLogCount
    qint16 PlotLogCount = 0;
    OneBased<QString, kMaxPlotLogs> PlotLogName, PlotLogUnits;
    OneBased<bool, kMaxPlotLogs> PlotLogCalibrated{};
    // The channel in the print channel table; negative in the initial list for a counts log.
    OneBased<qint16, kMaxPlotLogs> PlotLogChannel{};
    OneBased<QString, kMaxPlotLogs> PlotLogOffset;  // sensor offset in metres, as text
    OneBased<qint16, kMaxPlotLogs> PlotLogPanel{};
    OneBased<float, kMaxPlotLogs> PlotLogLeft{}, PlotLogRight{};  // horizontal units
    OneBased<float, kMaxPlotLogs> PlotLogLHS{}, PlotLogRHS{};     // log values at the edges
    OneBased<qint16, kMaxPlotLogs> PlotLogStyle{}, PlotLogWidth{}, PlotLogColour{}, PlotLogWrap{};
    OneBased<QString, kMaxPlotLogs> PlotLogFilter;  // "None" or two blanks and an odd number
    // The trace colours of the colour indexes 1 to 5.
    OneBased<platform::COLORREF, 5> LineColour{};

    // True while a printout runs (a second Print is not started meanwhile).
    bool PrintRunning = false;

    // Extra height of the header's title band when the log names take two lines (mm).
    float HeaderExtraHeight = 0.0f;

    // ---- one trace's work arrays, 1-based through the functions of the trace plotting; they
    // grow to the longest trace and are reused.
    std::vector<float> PlotValues;      // the log's value of each scan, filtered
    std::vector<float> PlotX, PlotY;    // page position (mm) of each scan inside the range
    std::vector<float> TraceX, TraceY;  // the trace resampled every 0.25 mm
    qint32 PlotPointCount = 0;
};

PrintState& printState();
