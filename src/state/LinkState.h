#pragma once
// The state of the link to the interface box, shared with the rest of the program.

#include <QString>

struct LinkState {
    qint32 VekPort = 0;            // port of the box, or the last port tried; 0 before any search
    QString VekPortName = "COM";   // passed with the port number to the open call
    qint32 VekBaudRate = 9600;     // baud rate of the latest open attempt
    QString VekModel;              // "Vek2Plus" or "Vek4"; empty when no box is known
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
