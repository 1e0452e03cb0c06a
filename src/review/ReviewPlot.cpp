#include "review/ReviewPlot.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "datafiles/LasReader.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RuvoReader.h"
#include "display/LiveDisplaySetup.h"
#include "display/ReviewDisplayTable.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "state/DisplayState.h"
#include "state/PrintState.h"

namespace {

constexpr int MaxShownAtFirst = 4;
// The largest depth of a LAS file the review draws: its keys in thousandths stay whole numbers
// with room for a window below the deepest.
constexpr float MaxLasDepth = 1000000.0f;

bool neverOffered(const QString& title) {
    return title == QLatin1String("Voltage") || title == QLatin1String("Current") ||
           title == QLatin1String("Magnetic Marker");
}

// Whether a log of the run file is offered for display: by its position among the file's logs
// and its title.
using OfferRule = std::function<bool(int log, int logCount, const QString& title)>;

// Plot offers every log but the three trailer logs, wherever they stand.
bool plotOffers(int, int, const QString& title) {
    return !neverOffered(title);
}

// Copies the run file's logs into the channel table (the depth log's range to depthMin and
// depthMax) and returns the titles offered for display.
QStringList offeredRunFileChannels(float& depthMin, float& depthMax,
                                   const OfferRule& offers = plotOffers) {
    const RunFileReaderState& r = runFileReader();
    const LoadedLogStore& st = loadedLogStore();
    const std::vector<int> logs = copyRunFileChannels(depthMin, depthMax);
    QStringList offered;
    for (size_t c = 1; c <= logs.size(); ++c)
        if (offers(logs[c - 1], r.FileLogCount, st.ChanTitle(int(c))))
            offered << st.ChanTitle(int(c));
    return offered;
}

bool loadRunFile(const QString& path) {
    qint32 inFile = 0;
    qint32 loaded = 0;
    return Tarvikfileopen(path, 1, inFile, loaded);
}

// Plot's start for any kind: no track yet, a file loaded, no lithology column.
LoadedLogStore& beginPlot() {
    LoadedLogStore& st = loadedLogStore();
    reviewDisplayTable().DisplayLogCount = 0;
    st.FileLoaded = true;
    st.DisplayLithCount = 0;
    return st;
}

// What the review knows of a file without calibrations (LAS, Ruvo) besides its logs.
void fileFacts(LoadedFileOrigin origin, const QString& version, float step,
               std::optional<DepthUnits> units, const QString& name, const QString& path,
               qint32 length) {
    LoadedLogStore& st = loadedLogStore();
    st.FileOrigin = origin;
    st.FileVersion = version;
    st.FileCasingText = QStringLiteral("???");
    st.FileStep = step;
    st.FileUnits = units;
    st.ReviewFile = name;
    st.ReviewFilePath = path;
    st.FileSize = length;
    st.FileNullMark = -1.0f;
}

// One log of a file without calibrations (LAS, Ruvo) as Plot takes it.
struct PlainLog {
    QString name, title, units;
    float low = 0.0f, high = 0.0f;  // its range: the scale too
    float offset = 0.0f;            // metres
};

// Copies logs 1 to count into the channel table, log 1, the depth whatever its name ("DEPT" in
// many LAS files), giving the file's depth range: channel k is log k + 1 of the store. Returns
// the titles offered for display.
QStringList copyPlainLogs(int count, const std::function<PlainLog(int)>& logOf) {
    LoadedLogStore& st = loadedLogStore();
    QStringList offered;
    int k = 0;
    for (int i = 1; i <= count; ++i) {
        const PlainLog log = logOf(i);
        if (i == 1) {
            st.FileDepthMin = log.low;
            st.FileDepthMax = log.high;
            continue;
        }
        const size_t c = size_t(++k);
        st.ChanName(c) = log.name;
        st.ChanTitle(c) = log.title;
        st.ChanUnits(c) = log.units;
        st.ChanRawMin(c) = st.ChanScaleLeft(c) = st.ChanUncalLeft(c) = log.low;
        st.ChanRawMax(c) = st.ChanScaleRight(c) = st.ChanUncalRight(c) = log.high;
        st.ChanOffset(c) = log.offset;
        st.ChanCalibrated(c) = false;
        st.ChanShowCalibrated(c) = false;
        offered << st.ChanTitle(c);
    }
    return offered;
}

// Steps 5 onward of Plot, the same for every kind of file: the depth column, the first logs in the
// display slots (a "Speed" log takes none), the track widths and the bullseye view's reset.
void layOutReview(PlotOutcome& out, int candidates, int pictureWidth,
                  const std::function<int(const QString&)>& textWidth) {
    LoadedLogStore& st = loadedLogStore();
    ReviewDisplayTable& table = reviewDisplayTable();
    platform::setStep(5);
    const int depthColumn = CLng(2.0 * textWidth(Format(st.FileDepthMax, "####0.00")));
    table.DepthTrackWidth = depthColumn;

    int slots = 0;
    for (int c = 1; c <= candidates; ++c) {
        const size_t ch = size_t(c);
        if (st.ChanTitle(ch).trimmed() == QLatin1String("Speed")) continue;
        const int k = ++slots;
        ReviewTrack& t = table.Track(k);
        t = reviewTrackOfChannel(c);
        t.DispLeftValue = st.ChanScaleLeft(ch);
        t.DispRightValue = st.ChanScaleRight(ch);
        t.DispCalibrated = st.ChanCalibrated(ch);
        t.DispColour = 2 * k - 1;
        t.DispFilter = 0;
        t.DispPlotType = 0;
        out.lists.logdisplay_list << t.DispTitle;
        out.lists.logdisp_LHSvalue(k) = Format(t.DispLeftValue, "");
        out.lists.logdisp_RHSvalue(k) = Format(t.DispRightValue, "");
        out.lists.logdisp_colour(k) = k - 1;
    }
    table.DisplayLogCount = qint16(slots);

    platform::setStep(6);
    if (slots > 0) {
        const int free = CLng(double(pictureWidth - depthColumn - st.DisplayLithCount));
        const int width = slots == 1 ? free / 2 : free / slots;
        for (int t = 1; t <= slots; ++t) {
            ReviewTrack& track = table.Track(t);
            track.DispLeftPixel = (t - 1) * width;
            track.DispRightPixel = track.DispLeftPixel + width - 1;
        }
    }
}

// Every file's review starts with the logs on the picture (the bullseye button offering the plan
// view) and the bullseye's window at its defaults.
void resetReviewBullseye() {
    DisplayState& ds = displayState();
    ds.BullseyeStartDepth = 0.0f;
    ds.BullseyeEndDepth = 20.0f;
    ds.BullseyeDepthSize = 20.0f;
    ds.BullseyeAutoDepth = false;
    AppState& app = appState();
    app.ShowMagnetics = false;
    app.ShowBullseye = false;
    app.BullseyeViewCycle = 1;
}

}  // namespace

PlotOutcome plotRuvoFile(const QString& path, int pictureWidth,
                         const std::function<int(const QString&)>& textWidth) {
    PlotOutcome out;
    LoadedLogStore& st = beginPlot();

    platform::setStep(3);
    qint32 records = 0;
    qint32 scans = 0;
    if (!Corvan_old_fileopen(path, 1, records, scans)) {
        // Plot says why the picture stays empty.
        MsgBox("The Ruvo file " + QFileInfo(path).fileName() +
                   " cannot be read: " + ruvoReader().RuvoProblem + ".",
               vbOKOnly + vbExclamation, "File error");
        return out;
    }
    const RuvoReaderState& r = ruvoReader();
    out.captionSuffix = reviewCaption(r.RuvoFileName);
    // The reader names the unit as a word ("Metres"), as a run file's header does: its letter
    // alone would read as no unit, and the depth column would call metres unknown.
    fileFacts(LoadedFileOrigin::Corvan, Format(r.RuvoScale, ""), r.RuvoStep,
              depthUnitsOfField(r.RuvoUnits), r.RuvoFileName, path, r.RuvoFileLength);
    const int logs = std::min<int>(r.RuvoLogCount, RuvoReaderState::MaxLogs);
    out.lists.logavailable_list = copyPlainLogs(logs, [&](int i) {
        const size_t c = size_t(i);
        return PlainLog{r.RuvoLogName(c), r.RuvoLogTitle(c), r.RuvoLogUnits(c),
                        r.RuvoLogMin(c),  r.RuvoLogMax(c),   r.RuvoChanOffset(c) * 0.01f};
    });
    st.ChanCount = qint16(std::max(logs - 1, 0));
    layOutReview(out, std::min<int>(st.ChanCount, MaxShownAtFirst), pictureWidth, textWidth);
    resetReviewBullseye();
    out.loaded = true;
    return out;
}

namespace {

// The project and the file as the operator knows them, in the caption: words, not a path (with no
// project chosen it still shows the separator before the name).
QString projectAndFile(const QString& fileName) {
    return QStringLiteral("%1/%2").arg(appState().Current_project, fileName);
}

}  // namespace

QString reviewCaption(const QString& fileName) {
    return "..." + projectAndFile(fileName);
}

PlotOutcome plotLasFile(const QString& path, int pictureWidth,
                        const std::function<int(const QString&)>& textWidth) {
    PlotOutcome out;
    LoadedLogStore& st = beginPlot();

    platform::setStep(2);
    qint32 count = 0;
    if (!LASfileopen(path, 1, count)) return out;
    const LasReaderState& las = lasReader();
    // The review keys its depths in thousandths as whole numbers: a file indexed by something
    // far larger (a time in seconds, depths in millimetres) cannot be drawn against depth.
    const float deepest = std::max(std::fabs(las.LASCurveMin(1)), std::fabs(las.LASCurveMax(1)));
    if (deepest > MaxLasDepth) {
        MsgBox("The LAS file " + las.LASFileName + " cannot be shown: its first curve, " +
                   las.LASCurveName(1) + ", reaches " + CStr(deepest) + ", and depths from -" +
                   CStr(MaxLasDepth) + " to " + CStr(MaxLasDepth) + " are shown.",
               vbOKOnly + vbExclamation, "File error");
        return out;
    }
    const QStringList notes = LASDataNotesTexts();
    if (!notes.isEmpty())
        MsgBox("The LAS file " + las.LASFileName +
                   " is shown without some of its data: " + notes.join(".\r\n") + ".",
               vbOKOnly + vbExclamation, "Tarvik");
    out.captionSuffix = "    " + projectAndFile(las.LASFileName);
    fileFacts(LoadedFileOrigin::LAS, Format(las.LASVersion, ""), las.LASStep,
              lasDepthUnits(las.LASUnits), las.LASFileName, path, las.LASFileLength);

    // Only the curves the store holds are logs of the review.
    const int loaded = std::min<int>(las.LASCurveCount, LasReaderState::MaxLoadedCurves);
    out.lists.logavailable_list = copyPlainLogs(loaded, [&](int i) {
        const size_t c = size_t(i);
        return PlainLog{las.LASCurveName(c), las.LASCurveTitle(c), las.LASCurveUnits(c),
                        las.LASCurveMin(c),  las.LASCurveMax(c),   0.0f};
    });
    st.ChanCount = qint16(std::max(loaded - 1, 0));
    layOutReview(out, std::min<int>(st.ChanCount, MaxShownAtFirst), pictureWidth, textWidth);
    resetReviewBullseye();
    out.loaded = true;
    return out;
}

namespace {

PlotOutcome reviewRunFile(const QString& path, int pictureWidth,
                          const std::function<int(const QString&)>& textWidth, bool showLithology,
                          const OfferRule& offers) {
    PlotOutcome out;
    LoadedLogStore& st = loadedLogStore();
    ReviewDisplayTable& table = reviewDisplayTable();
    table.DisplayLogCount = 0;
    st.FileLoaded = true;
    st.DisplayLithCount = 0;

    platform::setStep(4);
    // A sonic run holds waveforms, which the review does not draw (nor does the review after the
    // run offer them): its scans read as a run of channels would give depths of millions of
    // metres over empty tracks. It is refused, saying why.
    if (refusedAsSonicRun(path, "plotted", "which the review does not draw")) return out;
    if (!loadRunFile(path)) return out;
    const RunFileReaderState& r = runFileReader();
    out.captionSuffix = reviewCaption(r.FileName);
    st.FileOrigin = LoadedFileOrigin::Tarvik;
    st.FileVersion = Format(r.FileVersionNo, "");
    st.FileCasingText = (r.FileCasingDepth >= 0 ? " " : "") + Format(r.FileCasingDepth, "");
    st.FileStep = r.FileSampleStep;
    st.FileUnits = r.FileUnitsLetter;
    st.ReviewFile = r.FileName;
    st.ReviewFilePath = path;
    st.FileSize = r.FileLength;
    st.FileNullMark = -1.0f;
    // The readers of the channel table count the depth log too.
    st.ChanCount = r.FileLogCount;
    out.lists.logavailable_list = offeredRunFileChannels(st.FileDepthMin, st.FileDepthMax, offers);
    const int candidates = std::min<int>(int(out.lists.logavailable_list.size()), MaxShownAtFirst);

    if (showLithology)
        loadTarviklithology();
    else
        st.DisplayLithCount = 0;
    appState().CurrentHole = runFileRecords().HoleHeaderRec.HoleID.trimmed();

    layOutReview(out, candidates, pictureWidth, textWidth);
    out.loaded = true;
    return out;
}

}  // namespace

PlotOutcome plotRunFile(const QString& path, int pictureWidth,
                        const std::function<int(const QString&)>& textWidth, bool showLithology) {
    PlotOutcome out = reviewRunFile(path, pictureWidth, textWidth, showLithology, plotOffers);
    if (out.loaded) resetReviewBullseye();
    return out;
}

PlotOutcome reviewRunJustLogged(const QString& path, int pictureWidth,
                                const std::function<int(const QString&)>& textWidth,
                                bool showLithology) {
    // The run's own order puts the voltage and the magnetic marker last: everything before them
    // is offered, the tool current too.
    PlotOutcome out =
        reviewRunFile(path, pictureWidth, textWidth, showLithology,
                      [](int log, int logCount, const QString&) { return log < logCount - 1; });
    if (out.loaded) resetReviewBullseye();
    return out;
}

bool prepareExport(const QString& path) {
    const platform::RoutineScope routineScope("comexport click");
    LoadedLogStore& st = loadedLogStore();
    st.FileLoaded = false;
    // Its waveforms read as logs would be written as curves of depths and values the run never
    // had.
    if (refusedAsSonicRun(path, "exported", "which the LAS export does not write")) return false;
    if (!loadRunFile(path)) return false;
    PrintState& ps = printState();
    ps.ExportFileName = path;
    copyRunFileChannels(ps.PrintDepthStart, ps.PrintDepthEnd);
    ps.PrintTimeStart = 0.0f;
    double steps = 0.0;
    for (int n = 2; n <= st.ScanCount; ++n) steps += double(st.ScanTimeSteps(n));
    ps.PrintTimeEnd = float(steps * 0.0001);
    return true;
}
