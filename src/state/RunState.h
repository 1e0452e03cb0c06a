#pragma once
// State of the logging runs that the box link's decoders and windows read: whether a run is
// going, the magnetic declination of a deviation run, the sonic frame size, and the demo replay.
// (The live ring buffers and their scan count are in LiveRings.h.)

#include <QString>

#include <functional>

#include "platform/Hooks.h"

struct RunState {
    // The acquisition loops and the motor runs run while it is set; the stop buttons clear it.
    bool LoggingActive = false;
    // The run records its scans to a file (taken from the recording switch when a run starts).
    bool RecordData = false;
    // The run is abandoned: set by the abort button and by ABORT of the run-file choice; the run
    // loop reads it at the top of each pass.
    bool AbortRun = false;
    // PROCEED with the append option of the run-file choice: the run appends to the latest run
    // file of the tool and mode.
    bool AppendToLatestRun = false;
    // Demo runs started since the replay was set up (a replay that restarts itself asks about
    // recording only the first time).
    qint16 DemoRunCount = 0;

    // The run's time values, written by the run loop every 600 ms and shown by the main screen's
    // run-time text: minutes since the run started and its parts (below 60 minutes: hours 0 and
    // the minutes to one decimal; from 60 on: whole hours and the rest in whole minutes); the
    // minutes to the end depth at the present speed (-1 while the speed is 0) and its parts.
    // The text alternates between the two on depth runs (`TimeDisplayToggle` 1 or 2).
    qint16 TimeDisplayToggle = 1;
    float ElapsedMinutes = 0.0f;
    qint32 ElapsedHours = 0;
    float ElapsedMinutesPart = 0.0f;
    float RemainingMinutes = -1.0f;
    qint32 RemainingHours = 0;
    float RemainingMinutesPart = 0.0f;

    // Path of the run file of the current run; empty when the run does not record.
    QString RunFileName;
    // A scan value beyond what the run file holds has been told in the event log this run (it is
    // told once per run).
    bool ScanValueHeldLogged = false;

    // Degrees, entered in the declination window before a deviation run.
    float MagneticDeclination = 0.0f;

    // The sonic tool's sampling, chosen in the sonic set-up window: samples per waveform (1000,
    // 1250 or 1500), the software gain of both receivers (3, 5 or 10) and the seconds between
    // shots (1.0, 1.5 or 2.0). They start at the window's first entries, so that a run whose
    // set-up was closed without OK still sends a set-up the tool takes; the frame length in bytes
    // (3 x samples + 24) is set by the run.
    qint16 SonicSampleCount = 1000;
    qint16 SonicGain = 3;
    float SonicFiringRate = 1.0f;
    qint16 SonicFrameLength = 0;

    // Demo replay: the run file replayed, the next scan (from 1), the scans in the file, whether
    // the replay starts again at the end, its speed (1 the recorded pace), and the demo's winch
    // switch (scans advance only while it is on).
    bool DemoMode = false;        // a recorded run is being replayed as if it came from the box
    float DemoStartDepth = 0.0f;  // the first depth of the replayed run file
    QString DemoFile;
    qint32 DemoScanIndex = 1;
    qint32 DemoScanCount = 0;
    bool DemoAutoRepeat = false;
    float DemoSpeedFactor = 1.0f;
    bool WinchRunning = false;
    // The tool-current shutdown as the replay's first pass found it, given back when it closes.
    bool DemoSavedShutdown = true;
    // Set once a pass of the demonstration set up last has kept the operator's choice: a Start
    // refused at the recording question plays no pass and keeps nothing.
    bool DemoShutdownSaved = false;

    // The logging speed of the last measured interval, in displayed units per minute.
    float LastSpeed = 0.0f;
    // Tick counts of the speed measurement's reference point and of the last depth poll; 0
    // restarts the measurement.
    qint32 SpeedRefTick = 0;
    qint32 LastPollTick = 0;
    // The depth (metres) at the speed measurement's reference point.
    float SpeedRefDepth = 0.0f;
    // A run measures the speed of its frames by the box's clock, the time step each frame
    // carries, whatever the program's own reading of the line: set once the measurement has its
    // reference frame (the run's start clears it); the box's time since that frame (0.0001 s);
    // the tick at which the program read the frame before, to tell a gap the box's clock did not
    // count; and the speed the run's frames carry to the run file, which the speed odometer shows
    // with each frame (displayed units per minute).
    bool FrameSpeedStarted = false;
    qint64 FrameSpeedBoxTime = 0;
    quint32 FrameSpeedReadAt = 0;
    double FrameSpeed = 0.0;
    // The distance to go when the winch-run window opened, displayed unit.
    float WinchRunDistance = 0.0f;
    // The depth on the depth odometer when the depth-change window opened, with its sign.
    float OdometerDepth = 0.0f;
};

RunState& runState();

// The run routines that the main screen's Start runs. Each runs a whole run inside Start's click
// handler and returns at its end, having given back the menus and the main buttons. Their owners
// install them; Start says so when the one it needs is not there. The demo runs one pass of the
// replay and returns true when another pass is to follow: Start then runs its whole sequence
// again.
struct RunRoutines {
    Hook<void()> Vek_AcquireData_Pulse{"runRoutines.Vek_AcquireData_Pulse"};
    Hook<void()> Vek_AcquireData_Sonic{"runRoutines.Vek_AcquireData_Sonic"};
    Hook<bool()> Vek_AcquireData_Demo{"runRoutines.Vek_AcquireData_Demo"};
};

RunRoutines& runRoutines();
