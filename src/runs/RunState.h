#pragma once
// State of the logging runs that the box link's decoders and windows read: whether a run is
// going, the magnetic declination of a deviation run, the sonic frame size, and the demo replay.
// (The live ring buffers and their scan count are in LiveRings.h.)

#include <QString>

struct RunState {
    // The acquisition loops and the motor runs run while it is set; the stop buttons clear it.
    bool LoggingActive = false;

    // Path of the run file of the current run; empty when the run does not record.
    QString RunFileName;

    // Degrees, entered in the declination window before a deviation run.
    float MagneticDeclination = 0.0f;

    // Samples per waveform of the sonic run (1000, 1250 or 1500) and its frame length in bytes
    // (3 x samples + 24).
    qint16 SonicSampleCount = 0;
    qint16 SonicFrameLength = 0;

    // Demo replay: the run file replayed, the next scan (from 1), the scans in the file, whether
    // the replay starts again at the end, its speed (1 the recorded pace), and the demo's winch
    // switch (scans advance only while it is on).
    bool DemoMode = false;  // a recorded run is being replayed as if it came from the box
    float DemoStartDepth = 0.0f;  // the first depth of the replayed run file
    QString DemoFile;
    qint32 DemoScanIndex = 1;
    qint32 DemoScanCount = 0;
    bool DemoAutoRepeat = false;
    float DemoSpeedFactor = 1.0f;
    bool WinchRunning = false;

    // The logging speed of the last measured interval, in displayed units per minute.
    float LastSpeed = 0.0f;
    // Tick counts of the speed measurement's reference point and of the last depth poll; 0
    // restarts the measurement.
    qint32 SpeedRefTick = 0;
    qint32 LastPollTick = 0;
    // The depth (metres) at the speed measurement's reference point.
    float SpeedRefDepth = 0.0f;
    // The distance to go when the winch-run window opened, displayed unit.
    float WinchRunDistance = 0.0f;
};

RunState& runState();
