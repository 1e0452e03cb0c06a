/*
 * Chooses the next run number by adding one to the highest number among files matching a pattern.
 * Gaps stay unfilled: files numbered 1 and 3 give a count of 2 and next run 4.
 */
#include "datafiles/RunNumbering.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"

// Reads the digits straight after the last underscore: HOLE_K012_07.trv gives 7, and a name with
// no underscore or no digits there gives 0.
int runNumberOf(const QString& fileName) {
    const int underscore = int(fileName.lastIndexOf(QLatin1Char('_')));
    if (underscore < 0) return 0;
    int n = 0;
    for (int i = underscore + 1; i < fileName.size() && fileName.at(i).isDigit(); ++i) {
        n = n * 10 + fileName.at(i).digitValue();
        if (n > 100000) break;  // far beyond any run number; no overflow
    }
    return n;
}

bool CheckLoggingRuns(const QString& pattern, qint16& runCount, qint16& nextRun,
                      QString& lastRunText) {
    runCount = 0;
    nextRun = 0;
    const QFileInfo p(pattern);
    const QDir folder = p.absoluteDir();
    // Names compare regardless of letter case, and come in name order, as the directory search
    // of the projects' drives gives them.
    const QStringList names =
        folder.entryList({p.fileName()}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (names.isEmpty()) {
        // The caller's lastRunText is left as it was.
        nextRun = 1;
        return true;
    }
    int highest = 0;
    for (const QString& name : names) {
        runCount = qint16(runCount + 1);
        highest = std::max(highest, runNumberOf(name));
        // Each pass overwrites the text, so the last name in order supplies it.
        const QDateTime modified = QFileInfo(folder.filePath(name)).lastModified();
        lastRunText = Format(modified, "dddd, dd-mmm-yyyy") + " at " + Format(modified, "hh:mm");
    }
    if (highest >= MaxRunNumber) {
        // Capped before adding one so the result fits a qint16: 40000 gives 32767.
        nextRun = qint16(std::min(highest, 32766) + 1);
        MsgBox("Run " + CStr(MaxRunNumber) + " of these files already exists, and run numbers " +
                   "have two digits." + "\r\n\r\n" +
                   "No further run file can be numbered for this hole and tool.",
               vbOKOnly + vbCritical, "Check previous run");
        return false;
    }
    nextRun = qint16(highest + 1);
    return true;
}
