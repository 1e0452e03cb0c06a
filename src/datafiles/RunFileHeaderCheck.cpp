/*
 * Reads the fixed-size header block of a run file into local records and checks the fields that
 * size and place its scans, stopping at the first one out of range. runFileLayout does this
 * silently and hands back the reason as text; readableRunFile and refusedAsSonicRun call it and
 * add the message boxes. The reason is a clause without a subject or full stop, because
 * refusedRunFileText sets it into a sentence. The shared run-file records are left untouched
 * throughout.
 */
#include "datafiles/RunFileHeaderCheck.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

#include "core/BoxNumbers.h"
#include "datafiles/RunFileRecords.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Utilities.h"

namespace {
// The most waveform samples a sonic scan holds.
constexpr int MaxSonicSamples = 2000;
// The farthest a sensor can sit from its tool's depth reference, as the setup takes it.
constexpr float MaxSensorOffset = float(MaxSensorOffsetCm);

// A channel as the file's lists name it: "log S1", or "channel 2" when it has no name (blanks,
// or the NULs of a field no writer set).
QString channelText(const RunToolRecord& tool, int c) {
    // Channels count from 1 and the record's arrays from 0, so c must be at least 1.
    const QString name = stripnulls(tool.ChannelName[size_t(c - 1)].str());
    return name.isEmpty() ? "channel " + CStr(c) : "log " + name;
}
}  // namespace

std::optional<RunFileLayout> runFileLayout(const QString& path, QString* problem) {
    // Each refusal leaves through here, so the reason is written before the empty result is
    // returned; a caller that passes no `problem` just gets the empty result.
    auto refuse = [&](const QString& why) -> std::optional<RunFileLayout> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    QFile f(path);
    if (!platform::openFileForReading(f)) return refuse("it cannot be opened");
    RunFileLayout layout;
    layout.length = f.size();
    if (layout.length < runfile::DataStart)
        return refuse("it is " + CStr(layout.length) + " bytes long, shorter than the " +
                      CStr(runfile::DataStart) + " bytes of a run file's header");
    const QByteArray header = f.read(runfile::DataStart);
    // The length passed above, but a read can still come up short, and the records below are cut
    // from fixed offsets of this block.
    if (header.size() != runfile::DataStart) return refuse("its header cannot be read");

    RunFileHeader h;
    h.fromBytes(header.left(runfile::FileHeaderSize));
    RunHoleHeader hole;
    hole.fromBytes(header.mid(runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
    RunToolRecord tool;
    tool.fromBytes(header.mid(runfile::ToolRecordOffset, runfile::ToolRecordSize));

    layout.channels = tool.Channels;
    // Must come before the loops below, which use Channels as the bound for indexing the
    // per-channel arrays.
    if (tool.Channels < 1 || tool.Channels > runfile::MaxRunChannels)
        return refuse("its Channels is " + CStr(int(tool.Channels)) + " (1 to " +
                      CStr(runfile::MaxRunChannels) + " are read)");
    if (h.DataStart != runfile::DataStart)
        return refuse("its DataStart is " + CStr(int(h.DataStart)) + " (the scans start at " +
                      CStr(runfile::DataStart) + ")");
    layout.dataStart = runfile::DataStart;
    layout.sonic = hole.ToolType.trimmed() == "SONIC";
    if (layout.sonic) {
        // The range is tested before n enters the length formula, which also keeps the scan length
        // above zero.
        const int n = hole.SonicSamples;
        if (n < 1 || n > MaxSonicSamples)
            return refuse("its SonicSamples is " + CStr(n) + " (1 to " + CStr(MaxSonicSamples) +
                          " are read)");
        // Both sonic layouts pass: with 100 samples a scan may be 448 or 428 bytes. The refusal
        // names just the longer one.
        if (h.ScanLength != 48 + 4 * n && h.ScanLength != 28 + 4 * n)
            return refuse("its ScanLength is " + CStr(qint64(h.ScanLength)) + " (a sonic scan of " +
                          CStr(n) + " samples is " + CStr(48 + 4 * n) + " bytes)");
    } else if (h.ScanLength != 4 * tool.Channels + 28) {
        return refuse("its ScanLength is " + CStr(qint64(h.ScanLength)) + " (a scan of " +
                      CStr(int(tool.Channels)) + " channels is " + CStr(4 * tool.Channels + 28) +
                      " bytes)");
    }
    // Every reader walks each channel's calibration points and coefficients by these counts.
    RunCalibrationRecord cal;
    cal.fromBytes(header.mid(runfile::CalibrationOffset, runfile::CalibrationRecordSize));
    // Calibrations are checked for all channels before any sensor offset, so a bad calibration on
    // a later channel is reported ahead of a bad offset on an earlier one.
    for (int c = 1; c <= tool.Channels; ++c) {
        const int points = cal.CalPoints[size_t(c - 1)];
        if (points < 0 || points > runfile::MaxChannels)
            return refuse("its " + channelText(tool, c) + " has " + CStr(points) +
                          " calibration points (0 to " + CStr(runfile::MaxChannels) + " are read)");
        const int order = cal.FitOrder[size_t(c - 1)];
        // There is no lower bound here: an order of 0 or below passes as an uncalibrated channel.
        if (order > runfile::MaxChannels - 1)
            return refuse("its " + channelText(tool, c) + " has a calibration of order " +
                          CStr(order) + " (up to " + CStr(runfile::MaxChannels - 1) + " is read)");
    }
    for (int c = 1; c <= tool.Channels; ++c) {
        const float offset = tool.SensorOffset[size_t(c - 1)];
        // The finite test is needed on its own account: a NaN compares false with the limit and
        // would pass the second test.
        if (!std::isfinite(offset) || std::fabs(offset) > MaxSensorOffset)
            return refuse("its " + channelText(tool, c) + " has a sensor offset of " +
                          CStr(offset) + " cm (" + CStr(-MaxSensorOffset) + " to " +
                          CStr(MaxSensorOffset) + " cm are read)");
    }
    layout.scanLength = h.ScanLength;
    // Whole-number division drops a cut scan. With 5 channels a scan is 48 bytes, so a file of
    // 26288 bytes has 100 bytes after the header: 2 scans, with 4 bytes left over. The divisor is
    // at least 32, from 1 channel or 1 sample.
    layout.scans = (layout.length - layout.dataStart) / layout.scanLength;
    return layout;
}

QString refusedRunFileText(const QString& path, const QString& problem) {
    return "The run file " + QFileInfo(path).fileName() + " cannot be read: " + problem + ".";
}

std::optional<RunFileLayout> readableRunFile(const QString& path, QString* problem) {
    QString why;
    std::optional<RunFileLayout> layout = runFileLayout(path, &why);
    if (!layout) MsgBox(refusedRunFileText(path, why), vbOKOnly + vbExclamation, "File error");
    // On success this clears the caller's text, since `why` is then still empty.
    if (problem) *problem = why;
    return layout;
}

QString sonicRunText(const QString& path, const QString& done, const QString& which) {
    return "The run file " + QFileInfo(path).fileName() + " cannot be " + done +
           ": it holds the waveforms of a sonic run, " + which + ".";
}

bool refusedAsSonicRun(const QString& path, const QString& done, const QString& which) {
    const std::optional<RunFileLayout> layout = runFileLayout(path);
    // A file that fails the check gives false here without a message, so false does not mean that
    // the file can be read.
    if (!layout || !layout->sonic) return false;
    MsgBox(sonicRunText(path, done, which), vbOKOnly + vbExclamation, "Tarvik");
    return true;
}
