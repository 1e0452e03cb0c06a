#pragma once
// The one decision whether a run file's header can be trusted to size and place its scans. Run
// files come from USB sticks, older versions, cut copies and other programs; every reader that
// takes scans from a run file asks this first, so a file loads the same way everywhere or is
// refused everywhere with the same message.

#include <QString>

#include <optional>

// Where the scans of a run file lie, from a header that passed the check.
struct RunFileLayout {
    qint64 length = 0;      // bytes in the file
    qint64 dataStart = 0;   // offset of scan 1
    qint64 scanLength = 0;  // bytes per scan
    int channels = 0;       // values per scan, the speed first (a sonic file: its tool's channels)
    bool sonic = false;     // waveform scans
    qint64 scans = 0;       // whole scans in the file; a cut scan at the end is not one

    // Where scan n (from 1) begins. The last whole scan is scanOffset(scans): a run cut off while
    // a scan was being written ends in part of a scan, so "file length - scan length" would land
    // inside the last whole scan's channels.
    qint64 scanOffset(qint64 n) const { return dataStart + (n - 1) * scanLength; }
};

// Decides from the file alone, changing no shared state: the file holds the eight header records;
// `Channels` is 1 to 16; `DataStart` is 26188, where the scans follow the header; `ScanLength` is
// the layout of the file's kind: 4 x `Channels` + 28 for a data run, 48 + 4 x `SonicSamples` for a
// recorded sonic run (4 x `SonicSamples` + 28 for one converted from a Ruvo file), with
// `SonicSamples` 1 to 2000; each channel's calibration has 0 to 20 `CalPoints` and a `FitOrder`
// of at most 19 (below 1: uncalibrated); each channel's `SensorOffset` is a number within 10000 cm
// (100 m) of the tool's reference. Gives the layout, or nothing with `problem` naming the
// field.
std::optional<RunFileLayout> runFileLayout(const QString& path, QString* problem = nullptr);

// What the program says of a refused run file, wherever it says it: "The run file NAME cannot be
// read: " and the reason `runFileLayout` gave, as one sentence.
QString refusedRunFileText(const QString& path, const QString& problem);

// The same, with one message naming the file and the field when the file is refused; `problem`
// receives the reason too.
std::optional<RunFileLayout> readableRunFile(const QString& path, QString* problem = nullptr);

// A sonic run holds waveforms, not scans of channels: read as logs they give depths and values
// the run never had, and written back as logs they overwrite its waveforms. Where a window takes
// a run file's scans as logs it refuses a sonic run, saying "The run file NAME cannot be " +
// `done` + ": it holds the waveforms of a sonic run, " + `which` + ".".
QString sonicRunText(const QString& path, const QString& done, const QString& which);

// Whether the file is a sonic run (a file the check refuses is not: its reader says why); when it
// is, that message is shown.
bool refusedAsSonicRun(const QString& path, const QString& done, const QString& which);
