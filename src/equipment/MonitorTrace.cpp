/*
 * Finds earlier run files in a project folder, describes them for the selection lists and loads
 * one sensor of a chosen run as the monitor trace. File names alone give the holes and runs,
 * except that a file's hole header is read to leave out sonic runs. The chosen file and the
 * sensor's details live in the shared MonitorTraceState, and the header readers also overwrite the
 * shared run-file records. MonitorFile must be set before LoadMonitorData, which takes scans
 * through unit conversion, reversal and smoothing in local lists and only then copies them into
 * the trace.
 */
#include "equipment/MonitorTrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

#include "core/FeetAndMetres.h"
#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SharedState.h"

MonitorTraceState& monitorTraceState() {
    return platform::ownedState<MonitorTraceState>();
}

namespace {

// Companion files of a hole share the run files' extension.
bool isCompanionFile(const QString& name) {
    return name.contains("lithology") || name.contains("holedetails");
}

// The project folder's ".trv" files the user can read, in name order (folderFiles).
QStringList runFileNames(const QString& folder) {
    return folderFiles(folder, "*.trv");
}

// Whether the file at path was recorded by the sonic tool: its scans carry two waveforms.
bool isSonicRun(const QString& path) {
    // A file that cannot be opened counts as not sonic, so it stays in the run list.
    QFile f(path);
    if (!platform::openFileForReading(f)) return false;
    // Reads from the start of the file through the hole header, then cuts off what precedes it. A
    // file that ends early is filled with zero bytes, so the header is decoded from its full
    // length.
    const QByteArray hole = f.read(runfile::HoleHeaderOffset + runfile::HoleHeaderSize)
                                .mid(runfile::HoleHeaderOffset)
                                .leftJustified(runfile::HoleHeaderSize, '\0');
    RunHoleHeader header;
    header.fromBytes(hole);
    return header.ToolType.trimmed() == "SONIC" || header.WaveformCount > 0;
}

void showProgress(int percent) {
    if (RunFileScreen* screen = runFileScreen()) screen->setProgress(percent);
}

qint32 longAt(const char* p) {
    return qFromLittleEndian<qint32>(p);
}

}  // namespace

MonitorRunEntry monitorRunEntry(const QString& fileName, const QDateTime& modified) {
    // For "BH1_GAM_001.trv" the underscores stand at 3 and 7, which gives the identifier "GAM" and
    // the rest "001.trv". monitorRunEntries passes only names with two underscores.
    const int p1 = int(fileName.indexOf('_'));
    const int p2 = p1 < 0 ? -1 : int(fileName.indexOf('_', p1 + 1));
    const QString identifier = fileName.mid(p1 + 1, p2 - p1 - 1);
    const QString rest = fileName.mid(p2 + 1);
    MonitorRunEntry entry;
    entry.text = identifier + "  " + rest + "  " + Format(modified, "ddd, dd-mmm") +
                 QString(28, ' ') + ">" + fileName + "<";
    // The time as a 14-digit number, year first, grows with later times. Taking it from fourteen
    // nines turns the order round, so ascending keys run from newest to oldest.
    const qint64 stamp = Format(modified, "yyyymmddhhnnss").toLongLong();
    entry.key = CStr(99999999999999LL - stamp);
    entry.fileName = fileName;
    return entry;
}

std::vector<MonitorRunEntry> monitorRunEntries(const QString& folder, const QString& hole) {
    std::vector<MonitorRunEntry> entries;
    // The underscore belongs to the prefix: "BH1_" does not match "BH10_GAM_001.trv". An empty
    // hole id gives "_", and names starting so are dropped below because p1 is then 0.
    const QString prefix = hole.trimmed() + "_";
    for (const QString& name : runFileNames(folder)) {
        // Matched by name rather than by a wildcard pattern: a hole id is taken as it is, and
        // the runs of "BH10" are not those of "BH1".
        if (!name.startsWith(prefix, Qt::CaseInsensitive)) continue;
        if (isCompanionFile(name)) continue;
        const int p1 = int(name.indexOf('_'));
        const int p2 = int(name.indexOf('_', p1 + 1));
        // A companion file such as the notes file has only one underscore.
        if (p1 < 1 || p2 <= p1) continue;
        const QString path = platform::joinPath(folder, name);
        if (isSonicRun(path)) continue;
        entries.push_back(monitorRunEntry(name, platform::entryModified(path)));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MonitorRunEntry& a, const MonitorRunEntry& b) {
                         // Keys are digits without leading zeros, so the shorter is the smaller
                         // number: "999" comes before "1000", which a plain text comparison would
                         // reverse. Runs with equal keys keep their name order, as the sort is
                         // stable.
                         if (a.key.size() != b.key.size()) return a.key.size() < b.key.size();
                         return a.key < b.key;
                     });
    return entries;
}

QString monitorRunFileName(const QString& entryText) {
    const int open = int(entryText.indexOf('>'));
    const int close = int(entryText.indexOf('<', open + 1));
    // Text without both marks gives an empty name.
    if (open < 0 || close < 0) return QString();
    return entryText.mid(open + 1, close - open - 1);
}

QStringList monitorOtherHoles(const QString& folder, const QString& currentHole) {
    QStringList holes;
    const QString current = currentHole.trimmed();
    for (const QString& name : runFileNames(folder)) {
        if (isCompanionFile(name)) continue;
        const int p = int(name.indexOf('_'));
        if (p < 1) continue;
        const QString hole = name.left(p).trimmed();
        // The one rule of a hole: its letters in any case.
        if (!sameHole(hole, current) &&
            std::none_of(holes.begin(), holes.end(),
                         [&](const QString& h) { return sameHole(h, hole); }))
            holes << hole;
    }
    return holes;
}

MonitorRunSensors readMonitorRunSensors(const QString& path) {
    MonitorRunSensors result;
    const std::optional<RunFileLayout> layout = readableRunFile(path);
    // An unreadable file gives no sensors and an empty caption, unlike a readable file without
    // scans, which gets its own message.
    if (!layout) return result;
    platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(file, 8);
    const RunFileRecords& rec = runFileRecords();
    // The count comes from the file, so it is capped at the size of the channel arrays. Channels
    // count from 1 and the arrays from 0, hence the c - 1 below.
    const int channels = std::min<int>(rec.RunToolRec.Channels, runfile::MaxChannels);
    for (int c = 2; c <= channels; ++c)
        result.sensors.push_back({rec.RunToolRec.ChannelName[c - 1].str(), c});

    // The end depth is the last whole scan's: a scan cut short at the end is not one.
    if (layout->scans >= 1) {
        const auto depthAt = [&](qint64 offset) {
            return storedDepthValue(longAt(readPadded(file, offset, 4).constData()));
        };
        const qint64 last = layout->scanOffset(layout->scans);
        result.depthRange = "File start depth  " + Format(depthAt(layout->dataStart), "####0.00") +
                            "  end depth  " + Format(depthAt(last), "####0.00");
    } else {
        result.depthRange = "No scans on this data file !";
    }
    file.close();
    return result;
}

void getMonitorSensorValues(const QString& path, int channel) {
    platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(file, 5);
    file.close();
    platform::setStep(2);
    // Checked before the state is touched: a bad channel leaves the previous sensor's details as
    // they were.
    if (channel < 1 || channel > runfile::MaxChannels) platform::raiseFault(platform::errSubscript);
    const RunToolRecord& tool = runFileRecords().RunToolRec;
    MonitorTraceState& m = monitorTraceState();
    m.MonitorSensorName = tool.ChannelName[channel - 1].str();
    m.MonitorSensorUnits = tool.ChannelUnits[channel - 1].str();
    m.MonitorOffset = tool.SensorOffset[channel - 1];
    m.MonitorLeft = tool.CpsMin[channel - 1];
    m.MonitorRight = tool.CpsMax[channel - 1];
}

// The lengths are odd so that the window has equally many neighbours on each side: 7 takes 3
// before and 3 after.
int monitorSmoothLength(int filterPosition) {
    switch (filterPosition) {
        case 0:
            return 1;
        case 1:
            return 3;
        case 2:
            return 7;
        case 3:
            return 15;
        default:
            return 0;
    }
}

void smoothMonitorValues(std::vector<float>& values, int length) {
    if (length <= 1) return;
    const int h = length / 2;
    const int n = int(values.size());
    // The means are taken from this copy; reading from values itself would feed already smoothed
    // points into later means. With length 3, the values 1, 2, 6 become 1, 3, 6. A list shorter
    // than the window is left unchanged.
    const std::vector<float> before = values;
    for (int j = h; j < n - h; ++j) {
        double sum = 0.0;
        bool gap = false;
        for (int k = j - h; k <= j + h; ++k) {
            if (isNoData(before[size_t(k)], MonitorNoData)) {
                gap = true;
                break;
            }
            sum += before[size_t(k)];
        }
        // Divides by the number of values added, 2 * h + 1, which for an even length is one more
        // than the length: 4 gives h = 2 and a mean of 5.
        values[size_t(j)] =
            gap ? MonitorNoData : heldApartFromNull(float(sum / (2 * h + 1)), MonitorNoData);
    }
}

void LoadMonitorData(int channel, int SmoothLength) {
    const platform::RoutineScope routineScope("loadmonitordata");
    platform::setStep(0);
    MonitorTraceState& m = monitorTraceState();
    showProgress(0);
    if (m.MonitorFile.isEmpty() || !QFileInfo(m.MonitorFile).isFile()) return;
    const std::optional<RunFileLayout> layout = readableRunFile(m.MonitorFile);
    // Waveform scans hold no sensor values to trace.
    if (!layout || layout->sonic) return;

    platform::BinaryFile file(m.MonitorFile, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(file, 8);
    const RunFileRecords& rec = runFileRecords();
    const int channels = std::clamp<int>(rec.RunToolRec.Channels, 1, runfile::MaxChannels);
    // Channel 1 is refused too, so a file with only that channel has nothing to load.
    if (channel < 2 || channel > channels) platform::raiseFault(platform::errSubscript);

    // Depth, time step, the channels and the trailer. Only whole scans are read: a scan cut
    // short at the end of the file is not one.
    const qint64 scanSize = layout->scanLength;
    const qint64 dataStart = layout->dataStart;
    // The cap keeps the count within both the trace's arrays and the qint16 MonitorCount. A longer
    // run gives its first scans in recording order, which for a run logged upwards are the
    // deepest.
    const qint64 n = std::min<qint64>(layout->scans, MonitorPoints::MaxPoints);

    const float divisor = rec.FileHeaderRec.version() > 1.99f ? 100.0f : 1.0f;
    const RunFileNoData noData = runFileNoData(rec.FileHeaderRec, rec.HoleHeaderRec);
    // The offset is stored in centimetres, so it is in metres from here on and must be added after
    // the depth has been converted, not before. A depth of 12500 in a feet run is 12.5 feet or
    // 3.81 metres; an offset of 150 makes it 5.31.
    const double offset = double(rec.RunToolRec.SensorOffset[channel - 1]) * 0.01;
    // The live display draws in metres: a run logged in feet is brought to them.
    const double metresPerUnit =
        depthUnitsOfField(rec.HoleHeaderRec.DepthUnits.str()) == DepthUnits::Feet ? MetresPerFoot
                                                                                  : 1.0;

    std::vector<float> depths;
    std::vector<float> values;
    depths.reserve(size_t(n));
    values.reserve(size_t(n));
    const QByteArray data = file.read(dataStart, n * scanSize);
    file.close();
    platform::setStep(1);
    for (qint64 i = 1; i <= n; ++i) {
        const char* p = data.constData() + (i - 1) * scanSize;
        const qint32 depth = longAt(p);
        // A scan marked as no scan is left out, as the loaded-log store leaves it out.
        if (depth != runfile::NoScanDepth) {
            // Depth and time step take the first 8 bytes of a scan, 4 each, so channel 1 starts at
            // byte 8 and channel 2 at byte 12.
            const qint32 stored = longAt(p + 4 + 4 * channel);
            // Both lists grow together, so one index means the same scan in each; the reversal
            // below must therefore turn both.
            depths.push_back(float(double(depth) * 0.001 * metresPerUnit + offset));
            values.push_back(isNoData(stored, longAt(p + 4), noData)
                                 ? MonitorNoData
                                 : heldApartFromNull(float(stored) / divisor, MonitorNoData));
        }
        platform::setStep(2);
        if (i % 100 == 0) {
            showProgress(int(std::min<qint64>(i * 100 / n, 100)));
            Wait(25);
        }
    }

    const int count = int(depths.size());
    // A run logged upwards is turned over: the trace runs in increasing depth.
    if (count > 0 && depths.front() > depths.back()) {
        std::reverse(depths.begin(), depths.end());
        std::reverse(values.begin(), values.end());
    }
    platform::setStep(3);
    // The window counts points, not metres, and scans left out above are no longer there to break
    // it.
    smoothMonitorValues(values, SmoothLength);
    platform::setStep(4);
    // The trace is overwritten from point 1 only as far as count; older points beyond that remain,
    // so readers must stop at MonitorCount. A file whose scans were all left out sets it to 0,
    // which means no trace.
    for (int i = 1; i <= count; ++i) {
        m.MonitorTrace(1, i) = depths[size_t(i - 1)];
        m.MonitorTrace(2, i) = values[size_t(i - 1)];
    }
    m.MonitorCount = qint16(count);
    showProgress(0);
}
