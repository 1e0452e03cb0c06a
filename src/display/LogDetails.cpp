#include "display/LogDetails.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/LogNames.h"
#include "platform/Controls.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

using namespace platform;

namespace {

// Channel c's title in the list's 30 characters: a merged file's log whose name repeats from run
// to run with its run besides, the name cut short where both would not fit, so that the run that
// tells the logs apart stays whole.
QString listedTitle(const QString& title, int c, const std::vector<QString>& runs) {
    constexpr int kColumn = 30;
    const QString withRun = titleWithRun(title.trimmed(), c, runs);
    if (withRun == title.trimmed()) return title;
    const qsizetype over = withRun.size() - kColumn;
    if (over <= 0) return withRun;
    const QString name = title.trimmed();
    return titleWithRun(name.left(std::max<qsizetype>(name.size() - over, 1)).trimmed(), c, runs);
}

QStringList detailLines() {
    const LoadedLogStore& st = loadedLogStore();
    QStringList lines;
    lines << " Log type is " + loadedFileOriginText(st.FileOrigin) + " Version " + st.FileVersion;
    lines << " File name " + st.ReviewFile;
    lines << " File size " + Format(st.FileSize, "###,###,##0") + " bytes";
    if (st.FileUnits == DepthUnits::Metres) {
        lines << " File units METRES ";
    } else if (st.FileUnits == DepthUnits::Feet) {
        lines << " File units FEET ";
    } else {
        lines << " File units ??? ";
    }
    lines << " Casing depth " + st.FileCasingText;
    // A LAS file's STEP that is no number is said to be none, not an irregular step.
    const QString step = std::isnan(st.FileStep) ? QStringLiteral("Step not a number")
                         : st.FileStep > 0       ? "Step " + CStr(st.FileStep)
                                                 : QStringLiteral("Step - Irregular");
    lines << " Start depth " + CStr(st.FileDepthMin) + "  End " + CStr(st.FileDepthMax) + "  " +
                 step;
    lines << ""
          << " Log Name . . . . . . . . . . . UNITS . . . Max Value";
    // A run file's channel count takes in its depth log; a LAS or Ruvo file's counts only the
    // logs after its depth, each of which is listed.
    const bool afterDepth =
        st.FileOrigin == LoadedFileOrigin::LAS || st.FileOrigin == LoadedFileOrigin::Corvan;
    const int logs = afterDepth ? st.ChanCount : st.ChanCount - 1;
    const std::vector<QString> runs = loadedChannelRuns();
    for (int c = 1; c <= logs && c <= LoadedLogStore::MaxLogs; ++c) {
        lines << "  " + listedTitle(st.ChanTitle(c), c, runs).leftJustified(30, ' ', true) + " " +
                     st.ChanUnits(c).leftJustified(10, ' ', true) + "  " +
                     CStr(st.ChanRawMax(c)).leftJustified(10, ' ', true);
    }
    lines << ""
          << " Number data scans on file " + CStr(st.ScanCount);
    // The store holds 20 logs: a file with more is shown without the rest, and says so.
    if (st.LogsNotLoaded > 0) lines << " Curves past the 20th left out " + CStr(st.LogsNotLoaded);
    return lines;
}

}  // namespace

QString logDetailsText() {
    QString text;
    for (const QString& line : detailLines()) text += line + "\r\n";
    return text;
}

void ShowLogDetails(TextBox& box) {
    box.setText(QString());
    QString text;
    for (const QString& line : detailLines()) {
        text += line + "\r\n";
        box.setText(text);
    }
}
