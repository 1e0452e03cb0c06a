/*
 * Supplies review display tests with loaded data, track settings and a way to check the drawing.
 * loadSyntheticFile overwrites the shared loaded-log store in place of reading a file, and
 * trackFor builds a calibrated track for a test to put in the display table. After drawing,
 * frameCalls lists the recorded calls outside the "pictlog" surface, and frameTextSize measures
 * text so that expected label positions can be computed.
 */
#include "display/ReviewTestSupport.h"

#include <algorithm>

QStringList TestReviewScreen::frameCalls() const {
    QStringList out;
    for (const platform::DrawCall& c : recorder->calls())
        if (c.surface != "pictlog") out << c.toString();
    return out;
}

platform::SIZE frameTextSize(const QString& text) {
    platform::Canvas c(10, 10);
    platform::LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = 400;
    lf.lfFaceName = "Arial";
    c.SelectObject(platform::CreateFontIndirect(lf));
    return c.GetTextExtentPoint32(text);
}

void loadSyntheticFile(const std::vector<float>& depths, const std::vector<SyntheticLog>& logs,
                       const std::vector<float>& times, float nullValue) {
    LoadedLogStore& st = loadedLogStore();
    const int n = int(depths.size());
    st.ScanCount = n;
    st.LoadedNullValue = nullValue;
    std::copy(depths.begin(), depths.end(), st.loadLogData(1, 1));
    st.currentIsAsRead(1);
    for (size_t i = 0; i < logs.size(); ++i) {
        // Log 1 holds the depths, so logs[0] becomes log 2.
        const int log = int(i) + 2;
        std::copy(logs[i].asRead.begin(), logs[i].asRead.end(), st.loadLogData(1, log));
        if (logs[i].current.empty()) {
            st.currentIsAsRead(log);
        } else {
            std::copy(logs[i].current.begin(), logs[i].current.end(), st.loadLogData(2, log));
        }
    }
    st.displayFollowsLogData();
    // Without times, scans are stamped 1, 2, 3 and so on; otherwise times needs an entry for every
    // depth.
    for (int s = 1; s <= n; ++s) st.ScanTimes(s) = times.empty() ? float(s) : times[size_t(s - 1)];
    st.FileTimeStart = n ? st.ScanTimes(1) : 0;
    st.FileTimeEnd = n ? st.ScanTimes(n) : 0;
    // Takes the ends without searching, so depths must ascend for these to be the true limits.
    st.FileDepthMin = n ? depths.front() : 0;
    st.FileDepthMax = n ? depths.back() : 0;
    st.FileLoaded = true;
    st.FileOrigin = LoadedFileOrigin::Tarvik;
    st.FileUnits = DepthUnits::Metres;
    // Counts the depth log too: two curves give 3.
    st.ChanCount = qint16(logs.size() + 1);
}

ReviewTrack trackFor(int channel, const QString& name, int leftPixel, int rightPixel,
                     float leftValue, float rightValue, int colour) {
    ReviewTrack t;
    t.DispName = name;
    t.DispTitle = name;
    t.DispUnits = "cps";
    t.DispLabel = "cps";
    t.DispChannel = qint16(channel);
    t.DispLeftPixel = leftPixel;
    t.DispRightPixel = rightPixel;
    t.DispColour = colour;
    t.DispLeftValue = leftValue;
    t.DispRightValue = rightValue;
    t.DispCalibrated = true;
    t.DispHasCalibration = true;
    return t;
}
