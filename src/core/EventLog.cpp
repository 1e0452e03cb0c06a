#include "core/EventLog.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <deque>

#include "core/AppState.h"
#include "core/SystemDetails.h"
#include "core/Version.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SharedState.h"

namespace {

// An event-log line waiting for its day's file to take it. A line standing for lines that could
// not be held either counts them (`missing`).
struct HeldLine {
    QString path;     // the day's file
    QString created;  // that file's first line, should this line begin it
    QString time;     // "hh:mm:ss"
    QString text;
    qint64 missing = 0;
    QString lastMissingTime;
    // The event log's own word on its refusal, not one of the lines it held.
    bool notice = false;
};

struct EventLogState {
    platform::ListRows lines;
    DiagnosticsLogSink diagnostics;
    std::deque<HeldLine> held;
    qsizetype heldCharacters = 0;
    // A spell of refusal: from the first line the file did not take to the first it took again.
    bool refusing = false;
    qint64 heldInSpell = 0;
    // The spell's message, waiting until no loop of the box runs.
    QString messageDue;
    // Runs whose loop works the box now.
    int runsGoing = 0;
};
EventLogState& state() {
    return platform::ownedState<EventLogState>();
}

// The run-history folder, made when it is missing (a folder that cannot be made is told by the
// write that needs it).
QString ensureRunHistoryFolder() {
    const QString folder = platform::runHistoryFolder();
    QDir().mkpath(folder);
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

// A line of `text` for the file at `path`, at the time `when` shows.
HeldLine heldLine(const QString& path, const QDateTime& when, const QString& text) {
    HeldLine line;
    line.path = path;
    line.created = fileCreatedLine(when);
    line.time = Format(when, "hh:mm:ss");
    line.text = text;
    return line;
}

// A line that a file with lines already sets apart with a blank line.
bool separatorLine(const QString& text) {
    return text.contains("========") || text.contains("Project :");
}

QString heldText(const HeldLine& line) {
    if (line.missing == 0) return line.text;
    return CStr(line.missing) + " event-log lines from " + line.time + " to " +
           line.lastMissingTime +
           " are missing here: the file could not take them, and no more could be held";
}

// The line in the event-log window (and the diagnostics window's list while it is open).
void showLine(const QString& time, const QString& text, bool bold, const QString& colour) {
    const QString item = eventLogItem(time, text, bold, colour);
    const int colourCode = eventLogColourCode(colour);
    state().lines.add(platform::ListRow{item, QString(), colourCode});
    if (state().diagnostics) state().diagnostics(item, colourCode);
}

// Keeps a line for its file, within the bound; past it the line is counted where it belongs.
void hold(HeldLine line) {
    EventLogState& s = state();
    const qsizetype size = line.text.size() + line.created.size();
    if (s.heldCharacters + size <= MostHeldEventLogCharacters) {
        s.heldCharacters += size;
        s.held.push_back(std::move(line));
        return;
    }
    if (s.held.empty() || s.held.back().missing == 0) {
        line.missing = 0;
        line.text.clear();
        s.heldCharacters += line.created.size();
        s.held.push_back(line);
    }
    ++s.held.back().missing;
    s.held.back().lastMissingTime = line.time;
}

// The first line the file did not take begins a spell of refusal: it is told once.
void beginRefusal(const QString& path, const QString& cause) {
    EventLogState& s = state();
    if (s.refusing) return;
    s.refusing = true;
    s.heldInSpell = 0;
    const QDateTime now = Now();
    const QString shownPath = QDir::toNativeSeparators(path);
    const QString text = "The event log " + shownPath + " could not be written: " + cause +
                         ". Its lines are held and written once it takes them.";
    showLine(Format(now, "hh:mm:ss"), text, false, "RED");
    // In the file it stands before the lines it holds back.
    HeldLine line = heldLine(path, now, text);
    line.notice = true;
    s.heldCharacters += line.text.size() + line.created.size();
    s.held.push_front(std::move(line));
    s.messageDue = "The event log could not be written:\r\n\r\n" + shownPath + "\r\n\r\n" +
                   cause.left(1).toUpper() + cause.mid(1) +
                   ".\r\n\r\nIts lines are shown in the event-log window, and written to the "
                   "file once it takes them.";
}

// Writes the held lines, oldest first, each day's lines in one append that the file takes whole
// or not at all. While the file refuses, the oldest line alone tries it first, so that a line
// logged meanwhile costs one short append, however much is held. True when none is left held.
bool writeHeldLines() {
    EventLogState& s = state();
    ensureRunHistoryFolder();
    bool trying = s.refusing;
    while (!s.held.empty()) {
        const QString path = s.held.front().path;
        QStringList asAdded, asBegun;
        bool begun = true;
        size_t n = 0;
        qsizetype size = 0;
        qint64 written = 0;
        for (; n < s.held.size() && s.held[n].path == path && !(trying && n == 1); ++n) {
            const HeldLine& line = s.held[n];
            const QString text = heldText(line);
            if (separatorLine(text)) asAdded << QString();
            asAdded << line.time + "  " + text;
            if (begun) {
                asBegun << line.created << QString();
                begun = false;
            } else if (separatorLine(text)) {
                asBegun << QString();
            }
            asBegun << line.time + "  " + text;
            size += line.text.size() + line.created.size();
            if (!line.notice && line.missing == 0) ++written;
        }
        const QString cause = platform::appendTextLines(path, asAdded, asBegun);
        if (!cause.isEmpty()) {
            beginRefusal(path, cause);
            return false;
        }
        trying = false;
        s.held.erase(s.held.begin(), s.held.begin() + std::ptrdiff_t(n));
        s.heldCharacters -= size;
        if (s.refusing) s.heldInSpell += written;
        if (s.held.empty() && s.refusing) {
            // The spell is over: its message, not yet shown, is no longer news.
            s.refusing = false;
            s.messageDue.clear();
            const QDateTime now = Now();
            const QString text =
                "The event log is written again: the lines above it held while "
                "it could not be written are in it (" +
                CStr(s.heldInSpell) + ").";
            showLine(Format(now, "hh:mm:ss"), text, false, "BLK");
            hold(heldLine(eventLogFilePath(now), now, text));
        }
    }
    return true;
}

// No loop works the box: a message box, which holds the program's own loops while it is up,
// holds no run, bench reading or motor.
bool noBoxLoopRuns() {
    const ProgramState running = appState().ProgramState;
    return state().runsGoing == 0 && running != ProgramState::CalibTest &&
           running != ProgramState::Caliper && running != ProgramState::FluidSampler;
}

void tellRefusalWhenFree() {
    EventLogState& s = state();
    if (s.messageDue.isEmpty() || !noBoxLoopRuns()) return;
    const QString text = s.messageDue;
    s.messageDue.clear();
    MsgBox(text, vbOKOnly + vbExclamation, "Warning");
}
}  // namespace

EventLogMessagesWait::EventLogMessagesWait() {
    ++state().runsGoing;
}

EventLogMessagesWait::~EventLogMessagesWait() {
    state().runsGoing = std::max(state().runsGoing - 1, 0);
}

int eventLogColourCode(const QString& colour) {
    if (colour == "BLU") return 1;
    if (colour == "RED") return 2;
    return 0;
}

QString eventLogItem(const QString& time, const QString& text, bool bold, const QString& colour) {
    return time + "  \\" + (bold ? "B" : "b") + "\\" + QChar('0' + eventLogColourCode(colour)) +
           text;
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

    platform::setStep(1);
    // Lines held before this one go first, in the file and in the list; this one waits behind
    // any the file still refuses.
    const bool nothingHeld = writeHeldLines();
    showLine(time, text, bold, colour);
    if (state().diagnostics) {
        platform::setStep(2);
        // Handlers may run here; no file is open across this yield.
        DoEvents();
    }

    platform::setStep(3);
    hold(heldLine(eventLogFilePath(now), now, text));
    platform::setStep(4);
    if (nothingHeld) writeHeldLines();
    tellRefusalWhenFree();
}

void checkRunHistoryFiles() {
    QStringList told;
    const QString eventLog = eventLogFilePath(Now());
    for (const QString& path : {eventLog, errorsFilePath()}) {
        const QString heldBy = platform::nameHeldBy(path);
        if (heldBy.isEmpty()) continue;
        const QString cause = "it is " + heldBy + ", not a file";
        const QString what = path == eventLog ? "The event log " : "The errors file ";
        told << what + QDir::toNativeSeparators(path) + " cannot be written: " + cause + ".";
        if (path == eventLog) {
            beginRefusal(path, cause);
            state().messageDue.clear();
        } else {
            showLine(Format(Now(), "hh:mm:ss"), told.last(), false, "RED");
        }
    }
    if (told.isEmpty()) return;
    MsgBox(told.join("\r\n\r\n") +
               "\r\n\r\nIt is left as it is. Lines that cannot be written "
               "are shown in the event-log window.",
           vbOKOnly + vbExclamation, "Warning");
}

QString errorsFilePath() {
    return platform::joinPath(platform::runHistoryFolder(), "Tarvik_Errors.txt");
}

QString logerror(const QString& timeStamp) {
    ensureRunHistoryFolder();
    const platform::ErrorContext& c = platform::errorContext();
    const QStringList report = {timeStamp + "  Tarvik - Version " + versionAndBuildText(),
                                "   Form : " + c.FormContext + "  Routine : " + c.RoutineName,
                                "   Error : " + CStr(int(c.ErrorNumber)) + "  " + c.ErrorText +
                                    "  (Level=" + CStr(int(c.RoutineStep)) + ")",
                                QString()};
    return platform::appendTextLines(errorsFilePath(), report, errorsFileHeader() + report);
}

QString logerrorreport(const QString& timeStamp, const QStringList& report) {
    ensureRunHistoryFolder();
    return platform::appendTextLines(errorsFilePath(), report,
                                     errorsFileHeader() + QStringList{timeStamp} + report);
}
