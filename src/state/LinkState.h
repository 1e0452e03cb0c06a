#pragma once
// The state of the link to the interface box, shared with the rest of the program.

#include <QString>

// The interface box models. `Other` is a name no box gives but a replayed run file may (a merged
// file's "Vek-MRG"): a box of neither model, whose name the event log and the recorded run file
// still show as the file gave it.
enum class VekBoxModel { None, Vek2Plus, Vek4, Other };

// The model a name stands for: "" none, "Vek2Plus", "Vek4", any other text `Other`. Exact: the
// name is taken as it stands, letter case and blanks included.
VekBoxModel vekBoxModelOf(const QString& name);
// The model's name: "", "Vek2Plus", "Vek4", and for `Other` the name it was read from.
QString vekBoxModelName(VekBoxModel model, const QString& otherName = QString());

struct LinkState {
    qint32 VekPort = 0;           // port of the box, or the last port tried; 0 before any search
    QString VekPortName = "COM";  // passed with the port number to the open call
    qint32 VekBaudRate = 9600;    // baud rate of the latest open attempt
    VekBoxModel VekModel = VekBoxModel::None;  // None when no box is known
    QString OtherModelName;        // the name of an `Other` model, as the replayed file gives it
    qint32 VekExpectedStatus = 0;  // status of the idle box found: 0x81 Vek2Plus, 0x91 Vek4
    qint32 VekLastStatus = -1;     // the latest status byte
    qint32 VekStatusByte = 0;      // second byte of the latest status reply
    QString VekStatusError;        // text of the latest status failure
    qint32 VekCTSState = 0;        // CTS state at the end of the latest status request
    double DepthCountScale = 1.0;  // 1.0 Vek2Plus, 0.25 Vek4
    QString VekFirmwareVersion;
    QString ToolFirmwareVersion;
    float CurrentDepth = 0.0f;  // metres; -9999 when the preset read-back failed
    bool ToolPowerOn = false;
    // The caliper arm's state after the last caliper run: open, or closed.
    bool CaliperOpen = false;
    bool CaliperClosed = false;

    // Search and command options (whether to search and which ports are the application core's
    // `VekSearch` and `VekComms`).
    qint16 VekSearchPasses = 2;
    bool CheckStatusAfterCommand = true;
    bool DiagnosticsOpen = false;
    // The line to the box has hung up: a command that fails meanwhile is logged, not shown; the
    // routine that found the line gone tells the operator once.
    bool LineLost = false;
    // A run's set-up is talking to the box: a command it leaves unanswered is logged, not shown
    // (the run then ends as a lost link and says so once); an error it answers is shown as ever.
    bool QuietWhenSilent = false;

    // One talk with the box at a time: set while a link routine waits for the box, so that a
    // handler running inside that wait (a timer's depth poll, say) is refused rather than mixed in.
    bool ExchangeUnderWay = false;
    // Set from the command that starts a scan or sonic stream ("V", "#Sa") until one that stops
    // it ("X", "#Sh") or a search: only those may go to the box meanwhile.
    bool StreamUnderWay = false;
    // The latest depth poll got no reply: `CurrentDepth` is the last depth read, not a new one.
    bool DepthReplyMissing = false;
};

LinkState& linkState();

// What the sampling step of a depth-sampled run may be on the box of `model`: the box is sent
// the step in its own counts, whole centimetres on a Vek2Plus, quarter centimetres on a Vek4 (and
// taken so while no box is known).
enum class BoxNumber;
BoxNumber depthStepNumber(VekBoxModel model);

// The box model's name, as the event log, the status bar and the run file show it.
QString vekModelName(const LinkState& link);
// Takes the model from a name (a replayed run file's box).
void setVekModelFromName(LinkState& link, const QString& name);
