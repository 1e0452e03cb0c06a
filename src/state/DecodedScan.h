#pragma once
// The values of the last scan decoded, shared by the decoders that write them (data scans, sonic
// frames, demo replay, the power-down) and the runs, displays and run-file writer that read them.
// Alongside them, the frame state of the main logging run, which the buffer-overflow report reads.
//
// Two values of the decoded scan live in the box link state and are read from there:
// `linkState().CurrentDepth` (metres) and `linkState().VekLastStatus` (status byte of the last
// scan; -1 after a decode or framing failure).
//
// Arrays are indexed from 1 as the box numbers its channels and a frame's bytes; an index outside
// an array is a subscript fault.

#include <QtGlobal>

#include <array>
#include <vector>

#include "platform/OneBased.h"
#include "platform/OneBasedBuffer.h"

// The two waveforms of a sonic scan, sample j of waveform w at (w, j), w = 1..2, j = 1..2000.
// A waveform or sample outside them is a subscript fault.
class SonicWaveformPair {
  public:
    static constexpr int MaxSamples = 2000;
    qint32& operator()(int w, int j) { return waveforms_(w)(j); }
    qint32 operator()(int w, int j) const { return waveforms_(w)(j); }

  private:
    OneBased<OneBased<qint32, MaxSamples>, 2> waveforms_;
};

struct DecodedScan {
    static constexpr int MaxChannels = 20;
    static constexpr int ScanBufferSize = 1000;

    qint32 ScanTimeStep = 0;  // time step of the last scan, 0.0001 s
    qint32 RunTime = 0;       // sum of the run's time steps, 0.0001 s
    // Channels of the last scan after the tool's derived channels; -1 until the run knows.
    qint16 ScanChannels = 0;
    OneBased<float, MaxChannels> ScanRaw;         // values after format conversion
    OneBased<float, MaxChannels> ScanCalibrated;  // calibrated values
    OneBased<qint32, MaxChannels> ScanCounts;     // raw counts for the bench display
    float ToolCurrent = 0.0f;                     // mA
    float ToolVoltage = 0.0f;                     // V (0 on a Vek2Plus)
    qint32 ScanAux = 0;                           // auxiliary word (0 on a Vek2Plus)

    bool ScanToRecord = false;    // the scan goes to the run file
    bool DepthInRange = false;    // the tool is inside the hole's depth window
    bool DepthPlausible = false;  // the depth is inside the wider sanity window
    bool DepthWarning = false;    // a recorded scan is near the end of the hole

    float LastRecordedDepth = -9999.0f;  // depth of the last recorded scan; -9999 none yet
    float PrevDiffValue = 0.0f;          // previous temperature, for the differential channel
    float DevEastTotal = 0.0f;           // hole path of a deviation run, metres x 10000
    float DevNorthTotal = 0.0f;
    float DevDisplacement = 0.0f;

    SonicWaveformPair SonicWaveforms;  // the two waveforms of the last sonic scan

    // The calibration order last reported as beyond the coefficients held, per channel, so that
    // the event log gets one line for it rather than one per scan.
    OneBased<qint16, MaxChannels> CalibrationOrderWarned;

    // Frame state of the main logging run.
    OneBasedBuffer<qint32> ScanBuffer = OneBasedBuffer<qint32>(ScanBufferSize);
    qint16 RxScanLength = 0;    // the length byte of the scan being read
    qint16 ScanBytesRead = 0;   // bytes of it stored so far
    qint16 RxBytesWaiting = 0;  // bytes waiting at the last poll
    // Where the next scan should have begun stood bytes that are no scan (their first announced
    // another length than the run's scans): RxScanLength then holds the run's scan length, and
    // ScanBuffer the last scan followed by those bytes.
    bool RxNotAScan = false;
    qint32 ScansReceived = 0;  // complete scans of the current run, counted before decoding
    // 0 none, 1 too many bytes at the start of a frame, 2 too many while waiting for the rest,
    // 3 wrong channel count, 4 tool-current shutdown.
    qint16 OverflowType = 0;
};

DecodedScan& decodedScan();
