#pragma once
// The main logging run: every tool but the sonic tool, sampled by depth or by time. Start on the
// main screen calls `Vek_AcquireData_Pulse` as its last step; the whole run happens inside that
// call, in three phases:
//   1. preparation: the run state reset, the run file chosen and named, the run's header lines in
//      the event log, the box and tool set up, the stream started ("V");
//   2. the scan loop: each pass reads what waits at the port (`ScanStream`) and takes every scan
//      its bytes show whole (into `ScanBuffer`), each decoded, checked, added to the live rings
//      and appended to the run file; the newest is drawn; one yield per pass. A scan is shown
//      whole once no reading of the bytes holds it otherwise: as it comes as a rule, else when
//      the box's next frame has come far enough, or when the run ends;
//   3. the end: the fault report, the tool powered down, the summary, the run file completed, and
//      the window that fits the way the run ended.
//
// The run never reaches into a window: what it shows on the main screen goes through
// `AcquireScreen`, which the shell installs (tests install a recorder), and the windows it opens
// are named calls of that screen.

#include <QString>
#include <QtGlobal>

#include <vector>

#include "core/EventLog.h"
#include "core/Settings.h"
#include "datafiles/RunFileRecords.h"
#include "link/ScanStream.h"
#include "platform/OneBased.h"
#include "state/LinkState.h"

// ---- what the run shows on the main screen, and the windows it opens

class AcquireScreen {
  public:
    virtual ~AcquireScreen() = default;

    // The run panel's Start and Stop buttons.
    virtual void setStartEnabled(bool on) = 0;
    virtual void setStopEnabled(bool on) = 0;
    // The bullseye boxes back to their start values ("0.5", the first direction, "0" to "20",
    // size "20" hidden over the end box, automatic depth off).
    virtual void resetBullseyeBoxes() = 0;
    // A tool of the band "mainbuttons" ("MB-Bullseye", "MB-Fluid"): given its picture and
    // caption, shown and disabled; the bar is refreshed.
    virtual void prepareBarTool(const QString& key, const QString& picture,
                                const QString& caption) = 0;
    virtual void setBarToolEnabled(const QString& key, bool on) = 0;
    // Hidden and disabled; the bar is refreshed.
    virtual void hideBarTool(const QString& key) = 0;
    // The bands "mainbuttons" and "trvmenu" usable again (an abandoned run).
    virtual void activateBands() = 0;
    // The text of the toolbar box "Log-scale".
    virtual QString logScaleText() const = 0;
    // The banner picture hidden; the log picture cleared.
    virtual void hideBanner() = 0;
    virtual void clearLogPicture() = 0;
    // The `LoggingTime` timer that shows the elapsed time and the time to go.
    virtual void setLoggingTimeEnabled(bool on) = 0;
    // The clock picture in the first panel of the status bar.
    virtual void showClock() = 0;
    // The deviation tool's channel set "DEVIATION" or "MAGNETICS" laid out on the log picture.
    virtual void changeacquirelogparameters(const QString& set) = 0;
    // The live bullseye plan view.
    virtual void drawbullseyelogs() = 0;
    // After a normal end: the run-winch button shown and usable, the pause label and stop-winch
    // picture hidden, the mouse free of any confinement.
    virtual void showWinchControlsAfterRun() = 0;
    // The caliper button shown (a caliper tool after a normal end).
    virtual void showCaliperButton() = 0;

    // Modal windows. The run-file choice sets `AbortRun` or `AppendToLatestRun` (neither: a new
    // run); its labels are given.
    virtual void frmDataFileExists(const QString& lastRunLabel, const QString& depthRangeLabel) = 0;
    virtual void frmBufferOverflow() = 0;
    virtual void frmEventLog() = 0;
    // Post-processing of an EAL ("K273") or ELK ("K327") run file; an empty name when the run did
    // not record.
    virtual void frmEAL(const QString& runFile) = 0;
    virtual void frmELK(const QString& runFile) = 0;
    virtual void frmCaliperControl() = 0;
    virtual void frmContinue() = 0;
};

// The screen installed (nullptr when none: a run then faults before it touches the box).
AcquireScreen* acquireScreen();
void setAcquireScreen(AcquireScreen* screen);
// The screen installed; a fault when none is (a run never starts without its screen).
AcquireScreen& acquireScreenInUse();

// ---- the run's own state

struct AcquireRunState {
    static constexpr int MaxBullseyePoints = 5000;

    // Set from the start of the run to its return: the main window refuses to close meanwhile.
    bool RunGoing = false;
    // From Start's first step until its run begins (or Start gives up): the line is the run's,
    // though `RunGoing` is not yet set.
    bool StartUnderWay = false;
    // Tick count taken just before the box set-up.
    quint32 StartTick = 0;
    // The hole's runs of this tool and mode: count, next number, last run's date text.
    qint16 RunCount = 0;
    qint16 NextRun = 1;
    QString LastRunText;
    // The run number of the file in use (the latest run's when appending).
    qint16 RunNumber = 0;

    // Time of the last refresh of the time values, and whether one happened yet.
    quint32 LastRefreshTick = 0;
    bool Refreshed = false;
    // Time of the last decoded scan (or of the stream's start): a box silent for long shows
    // speed 0 so that the run can be stopped.
    quint32 LastScanTick = 0;

    // The scans this run accepted and their depth range (metres), whatever the ring or the file
    // held before.
    qint32 RunScans = 0;
    float RunFirstDepth = 0.0f;
    float RunLastDepth = 0.0f;
    // The disk refused a write of the run file: the run ends as a fault.
    bool WriteFailed = false;
    // An accepted scan is not drawn yet: the box's next scan was already arriving, and the
    // picture waits for a pass that finds the line quiet (it then shows the newest state), at
    // most RedrawMaxDelayMs from the first scan it waits with (RedrawPendingSince). The passes
    // that put the draw off are counted.
    bool RedrawPending = false;
    quint32 RedrawPendingSince = 0;
    qint32 RedrawsSkipped = 0;
    // The bytes read off the box's line and not yet taken: scans the box sent while the program
    // was held up, up to MainRunBacklogBytes, and the last frame, which waits for the start of
    // the next to show it whole.
    ScanStream Stream{MainRunBacklogBytes};
    // The status displays of the batch of scans just taken (the tool current, the progress bar):
    // drawn once, with the newest scan.
    bool CurrentPending = false;
    bool ProgressPending = false;
    // The backlog at the start of each pass (bytes waiting): the longest, and the least of each
    // second with the seconds running in which it rose by more than a scan. A backlog that keeps
    // growing ends the run as an overflow before the port fills (FallingBehind).
    qint32 LongestBacklog = 0;
    bool BacklogWindowOpen = false;
    quint32 BacklogWindowStart = 0;
    qint32 BacklogLeast = 0;
    qint32 BacklogLeastBefore = 0;
    qint32 BacklogGrowingSeconds = 0;
    bool FallingBehind = false;
    // Why the scan loop ended when neither Stop nor the box ended it (empty otherwise): the end
    // of the run tells the operator.
    QString EndCause;
    // The cause lies in the scans' data (a depth no run file holds), not in the box or the line.
    bool EndCauseInData = false;
    // The loop ended on a frame the box broke off, or on bytes that are no scan at the stream's
    // end: told as such when found, so the end reports no overflow.
    bool FrameBroken = false;
    // The name of the new run file the end removed because no scan reached it (empty: none).
    QString RemovedRunFile;
    // The box left the set-up unanswered on a line still open: the run ended as a lost link,
    // its box no longer answering rather than its line hung up.
    bool BoxSilent = false;
    // Scans of this depth run have stood further apart than its step, and the operator was told:
    // the box sends no more scans than its line carries, so a winch too fast for the line leaves
    // scans further apart than the step the run asked for.
    bool SpacingTold = false;
    // A time run's box has been silent too long: the status bar warns, over this text, how long
    // it has been (the warning last written).
    bool SilenceShown = false;
    QString StatusTextBeforeSilence;
    QString SilenceWarning;
    // When the box was last heard before the warning showed.
    quint32 SilentSince = 0;

    // The live bullseye trace of a deviation run, points 1..BullseyeCount.
    qint32 BullseyeCount = 0;
    OneBased<float, MaxBullseyePoints> BullseyeEast;
    OneBased<float, MaxBullseyePoints> BullseyeNorth;
    OneBased<float, MaxBullseyePoints> BullseyeDepth;
    float BullseyeLastDepth = 0.0f;
};

AcquireRunState& acquireRunState();

// Sets `RunGoing` for its lifetime: however a run is left, the flag is cleared. Meanwhile the
// event log's message of a disk that refuses it waits, as a message would hold the run.
struct RunGoingFlag {
    RunGoingFlag() { acquireRunState().RunGoing = true; }
    ~RunGoingFlag() { acquireRunState().RunGoing = false; }
    RunGoingFlag(const RunGoingFlag&) = delete;
    RunGoingFlag& operator=(const RunGoingFlag&) = delete;
    EventLogMessagesWait messagesWait;
};

// The error kind of a run that ended because the disk refused a run-file write (beside the frame
// kinds 1 and 2, the channel count 3 and the tool current 4).
constexpr qint16 WriteRefusedKind = 5;
// The error kind of a run whose line to the box hung up (the box unplugged or switched off).
constexpr qint16 LinkLostKind = 6;

// The seconds running in which the least backlog must grow before the run ends as an overflow.
constexpr int BacklogGrowthSeconds = 5;

// ---- the run

// What the operator is told when two scans of a depth run stand `spacing` metres apart while the
// run asked for `interval` centimetres a scan (the box's step on a winch of depth factor
// `depthFactor`), at `depth` metres: the event log's line and the run panel's note. Empty when the
// scans are no further apart than the step (half a step more is taken as the box's rounding).
struct ScanSpacingNotice {
    QString logLine;
    QString panelNote;
};
ScanSpacingNotice scanSpacingNotice(float spacing, float interval, double depthFactor, float depth,
                                    DepthUnits units);

void Vek_AcquireData_Pulse();

// Its second phase alone: passes over the frames waiting at `VekPort` until `LoggingActive` is
// cleared or the box's status is no longer the idle one.
void acquireScanLoop();

// ---- its steps that the sonic run shares

// A run's loop goes on while Stop has not been pressed and the box's last status is its idle one.
bool runGoesOn();
// The run's start values: the scan, frame and ring state empty, the loop going, Stop usable.
void resetRunStart();
// The fluid tools' view at the start of a run: the logs shown, "MB-Fluid" offering "Gauges"
// (prepared, shown and disabled for a fluid tool); the differential channel starts afresh.
void prepareFluidView();
// The live logs against depth or time, as the logging method says.
void drawLiveLogs();
// A fluid tool's scan drawn in the view the fluid button left: the gauges, the logs, or both.
void drawFluidViews();
// Step 3: the run file of this hole, tool and mode (the choice window when the hole has runs of
// them). False when the run is abandoned: the screen is given back and nothing was sent.
bool chooseRunFile(const QString& hole, const QString& fileId);
// Step 4: the run's header lines in the event log; `toolLineTail` ends the "Start run with tool"
// line.
void logRunHeader(const QString& hole, const QString& fileId, const QString& toolLineTail);
// The header records of a new run file (recording on, not appending). False when the disk
// refused them: the partial file is removed and the run does not record.
bool writeNewRunHeader();
// Ends the loop as a fault of the given kind.
void endAsFault(qint16 kind);
// Notes why the run ends before Stop was pressed, for the end report, the message and the
// after-run heading; the first cause noted stays.
void endCutShort(const QString& cause);
// A scan whose status is not the idle one: the red line naming its status byte, and the run's
// cause in words (`statusChangeCause`).
void noteStatusChange();
// A Vek4 with the current shutdown on whose tool draws more than 1.2 x its maximum: the run ends
// as kind 4.
void shutDownOnHighCurrent();
// Once a scan has been handled: a run that ends as kind 4 was cut short by the tool current. A
// scan the disk then refused ends the run as a refused write, told as such.
void noteCurrentShutdown();
// Keeps the decoded scan: counted with its depth (the end report's range and speed, the scans the
// message names) and appended with `save` when recording; a refused write is logged, the partial
// scan cut off and the run ended as a fault (false), cut short. A recorded scan at a depth no run
// file holds is not written: the run ends there (false), cut short, and says why.
bool keepScan(void (*save)());
// A box silent for `limitMs` since it was last heard at `heardTick`: a warning in the status bar
// (over the time texts) that counts the whole seconds of the silence on, the data lamp idle and
// a red line in the event log, until it is heard again.
void watchSilence(int limitMs, quint32 heardTick);
// The three red lines of a tool-current shutdown alone (the bench runs have no speed).
void logCurrentShutdownLines();
// The set-up's talk with the box (step 5). An error the box answers to a command is shown for
// that command as ever; a box that answers nothing is not told command by command: the set-up
// stops sending and the run ends as a lost link, told once. Set-ups of the main and sonic runs.
class SetUpTalk {
  public:
    SetUpTalk();
    ~SetUpTalk();
    SetUpTalk(const SetUpTalk&) = delete;
    SetUpTalk& operator=(const SetUpTalk&) = delete;

    // Sends one command; false once the box no longer answers.
    bool send(const QString& command);
    // The result of a routine's commands (the power-down); false once the box no longer answers.
    bool took(int result);

  private:
    bool silent_ = false;
};

// Where the ends of the main run and the sonic run differ; `endRun` is the rest, theirs both.
struct RunEnding {
    // The tool of the band "mainbuttons" the run showed, hidden at its end: "MB-Bullseye" (for
    // every tool of the main run) or "MB-Sonic".
    QString barTool;
    // The main run reports the frame that ended its loop (kinds 0 and 1: the bytes expected and
    // received, and the bytes still waiting kept for the overflow report); the sonic run reads no
    // length byte and has no such report.
    bool reportsFrames = false;
    // The main run takes a gone box's empty run file away before its reports, the sonic run after
    // them (the event log has the lines in that order).
    bool forgetsGoneBoxFirst = false;
    // The sonic tool stops shooting with its own command ("#Sh") before the power-down, and both
    // go without the status check; the main run's stream stops with the power-down's "X".
    QString stopCommand;
    // The sonic run's panel over the foot of the log picture, hidden.
    void (*hidePanel)() = nullptr;
    // The main run's live logs, drawn again after the toolbar changed and after a normal end's
    // post-processing; the sonic run's record of waveforms stays as it was drawn.
    void (*drawLogs)() = nullptr;
};
// The first steps of a run's end: the main run's fault report of a loop that ended without Stop
// (with the bytes still waiting added to `ScanBuffer` for the overflow report), and both runs'
// tool-current report and line naming a lost link.
void reportLoopEnd(const RunEnding& ending);
// The end of a run once its loop is over, whatever ended it: the loop's reports, the tool
// quietened and powered down, the summary and the cause in the event log, the run file completed
// (notes and backup), the screen given back, and the window that fits the way the run ended (the
// overflow report, the event log, the lost link's message, or the message of a run cut short and
// the after-run choice).
void endRun(const RunEnding& ending);
// Its end report: the elapsed minutes, then the file's depth range and speed (or its note that no
// scan reached it), or the depth range tripped when not recording. True when a run file was
// written.
bool logRunSummary();
// The scans this run put on its run file (none when it did not record, or its file was removed).
qint32 runScansOnFile();
// The hole's notes copied into the run file and the run file backed up.
void copyNotesAndBackup();

// ---- its rules, each a plain calculation

// The run file of run `run`: <project folder>/<hole>_<file id>_<NN>.trv, NN at least two digits.
QString runFilePath(const QString& projectFolder, const QString& hole, const QString& fileId,
                    int run);
// The search pattern of the hole's run files of that file identifier.
QString runFilePattern(const QString& projectFolder, const QString& hole, const QString& fileId);

// The sampling command: "TD+5" (depth, down, Vek2Plus centimetres), "TD-20" (up, Vek4 quarter
// centimetres), "TT50" (time, hundredths of a second).
QString samplingCommand(SamplingMethod method, VekBoxModel model, float interval, bool up);
// The power-command slot for the box and cable: Vek2Plus 1 up to 500 m, else 2; Vek4 1 up to
// 500 m, 2 to 1000 m, 3 to 1500 m, else 4; 0 for any other box.
int powerCommandSlot(VekBoxModel model, int cableLength);
// The data-format command of a mode: "I" & list for a pulse tool, "i" & list for a mux tool,
// empty for any other mode; the EAL tool's list is fixed.
QString dataFormatCommand(ToolModeKind mode, const QString& toolId, const QString& formatList);

// Why a run ended whose box sent a scan with another status than its idle one, for the operator.
QString statusChangeCause(int received, int expected);

// The run-file choice window's two labels.
QString lastRunLabel(int runCount, const QString& dateText);
QString depthRangeLabel(float first, float last, const QString& units);

// Minutes split for the status bar: below 60 hours 0 and the minutes to 0.1; from 60 whole hours
// and the rest in whole minutes (halves to even).
void splitMinutes(float minutes, qint32& hours, float& part);
// Minutes to the end depth at the speed shown (display unit per minute): the distance is the
// depth when logging up, the driller's depth (display unit) less the depth when logging down;
// both in the display unit. -1 when the speed is not above 0.
float remainingMinutes(double speedShown, float depthMetres, float drillerDepth, bool up,
                       double depthUnitFactor);
// The bullseye's automatic depth window round the last point (metres, to 0.1 m).
void bullseyeWindow(float lastDepth, float size, bool up, float& start, float& end);
// Milliseconds without a decoded scan after which a silent box counts as standing still: 2 s, or
// two sampling intervals when that is longer: of a time run, the interval itself; of a depth run,
// the time the last speed (display units a minute) takes over the step (centimetres, shown in
// display units by the unit factor), so a slow winch is not taken for a standing one.
int silenceLimitMs(SamplingMethod method, float interval, float lastSpeed = 0,
                   double depthUnitFactor = 1.0);
// How long a time run's box may stay silent before the status bar warns: three sampling
// intervals (seconds), at least 2 s.
int timeRunSilenceWarningMs(float interval);
