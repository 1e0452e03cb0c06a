#pragma once
// The demo replay: a recorded run file played back scan by scan as if the scans came from the
// box, paced by the recorded time steps (`DemoSpeedFactor` times as fast).
//
// Each call opens the file (`DemoFile`), reads scan `DemoScanIndex` into the decoded-scan state
// and closes it again. While the demo's winch runs the index moves on by one per call, and the
// call waits out the scan's time step; near the end of the file the winch stops itself. With the
// winch stopped the same scan comes back every 500 ms, and with automatic repeat the run ends at
// the end of the file so that it can start again. The replay reads the file's own depth unit and
// channel count, and only its whole scans; a sensor without data (datafiles/NoData.h) keeps the
// channel's last replayed values (0 before any). A file that can no longer be read (removed, cut
// short) ends the demonstration with a message: `LoggingActive` and `WinchRunning` cleared,
// `AbortRun` set so that it does not start again.

void Vek_GetDemoValues();
