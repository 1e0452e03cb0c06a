#include "core/EventLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "core/SystemDetails.h"
#include "core/Version.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "platform/SharedState.h"

namespace {
struct EventLogState {
    platform::ListRows lines;
    DiagnosticsLogSink diagnostics;
};
EventLogState& state() {
    return platform::ownedState<EventLogState>();
}

// The run-history folder, made when it is missing.
QString ensureRunHistoryFolder() {
    const QString folder = platform::runHistoryFolder();
    if (!QDir().mkpath(folder)) platform::raiseFault(platform::errPathFileAccess);
    return folder;
}

// The first line of a new event-log or errors file.
QString fileCreatedLine(const QDateTime& now) {
    return "File created : " + Format(now, "dddd") + Format(now, ", dd-mmm-yyyy");
}

QStringList errorsFileHeader() {
    QString osText, memoryText;
    GetSystemDetails(osText, memoryText);
    return {fileCreatedLine(Now()), "Operating system : " + osText.trimmed(), memoryText.trimmed(),
            QString()};
}
}  // namespace

int eventLogColourCode(const QString& colour) {
    if (colour == "BLU") return 1;
    if (colour == "RED") return 2;
    return 0;
}

QString eventLogItem(const QString& time, const QString& text, bool bold, const QString& colour) {
    // The text is shown as it is: a name it holds ("BH\\4_GAM_01.trv") sets no colour.
    return time + "  \\" + (bold ? "B" : "b") + "\\" + QChar('0' + eventLogColourCode(colour)) +
           platform::SBList::literal(text);
}

QString eventLogFilePath(const QDateTime& day) {
    return platform::joinPath(platform::runHistoryFolder(),
                              Format(day, "ddd") + Format(day, "-dd-mmm-yyyy") + ".txt");
}

platform::ListRows& eventLogLines() {
    return state().lines;
}

void setDiagnosticsLogSink(DiagnosticsLogSink sink) {
    state().diagnostics = std::move(sink);
}

void logstatus(const QString& text, bool bold, const QString& colour) {
    const platform::RoutineScope routineScope("Utilities_logstatus");
    // One reading of the clock, so a line written at midnight goes to the day its time shows.
    const QDateTime now = Now();
    const QString time = Format(now, "hh:mm:ss");
    const QString item = eventLogItem(time, text, bold, colour);
    const int colourCode = eventLogColourCode(colour);

    platform::setStep(1);
    state().lines.add(platform::ListRow{item, QString(), colourCode});

    if (state().diagnostics) {
        platform::setStep(2);
        state().diagnostics(item, colourCode);
        // Handlers may run here; no file is open across this yield.
        DoEvents();
    }

    platform::setStep(3);
    ensureRunHistoryFolder();
    const QString path = eventLogFilePath(now);
    QStringList lines;
    if (QFileInfo::exists(path)) {
        if (text.contains("========") || text.contains("Project :")) lines << QString();
    } else {
        lines << fileCreatedLine(now) << QString();
    }
    lines << time + "  " + text;
    platform::setStep(4);
    platform::appendTextLines(path, lines);
}

QString errorsFilePath() {
    return platform::joinPath(platform::runHistoryFolder(), "Tarvik_Errors.txt");
}

void logerror(const QString& timeStamp) {
    ensureRunHistoryFolder();
    const QString path = errorsFilePath();
    if (!QFileInfo::exists(path)) platform::appendTextLines(path, errorsFileHeader());
    const platform::ErrorContext& c = platform::errorContext();
    platform::appendTextLines(path, {timeStamp + "  Tarvik - Version " + versionAndBuildText(),
                                     "   Form : " + c.FormContext + "  Routine : " + c.RoutineName,
                                     "   Error : " + CStr(int(c.ErrorNumber)) + "  " + c.ErrorText +
                                         "  (Level=" + CStr(int(c.RoutineStep)) + ")",
                                     QString()});
}

void logerrorreport(const QString& timeStamp, const QStringList& report) {
    ensureRunHistoryFolder();
    const QString path = errorsFilePath();
    if (!QFileInfo::exists(path)) {
        platform::appendTextLines(path, errorsFileHeader() << timeStamp);
    }
    platform::appendTextLines(path, report);
}
