#include "datafiles/RunFileReader.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

#include "core/EventLog.h"
#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "datafiles/CompanionRecords.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "datafiles/ScanChunkDecoder.h"
#include "platform/BinaryFile.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/RecordCodec.h"
#include "platform/SharedState.h"

RunFileReaderState& runFileReader() {
    return platform::ownedState<RunFileReaderState>();
}

QString runChannelUnits(const RunToolRecord& tool, const RunCalibrationRecord& cal, int channel) {
    if (channel >= 1 && cal.FitOrder[size_t(channel)] < 1) return QStringLiteral("CPS");
    return tool.ChannelUnits[size_t(channel)].str();
}

namespace {

constexpr int MaxFileChannels = LoadedLogStore::MaxLogs - 4;

void showStatus(const QString& text) {
    if (RunFileScreen* screen = runFileScreen()) screen->setStatusPanel(text);
}
void showProgress(qint64 position, qint64 length) {
    if (RunFileScreen* screen = runFileScreen())
        screen->setProgress(length > 0 ? int(position * 100 / length) : 0);
}

qint32 longAt(const char* p) {
    return qFromLittleEndian<qint32>(p);
}

// The logs of the file from its tool and calibration records.
void describeLogs(const RunFileRecords& rec) {
    RunFileReaderState& fi = runFileReader();
    const RunToolRecord& tool = rec.RunToolRec;
    const RunCalibrationRecord& cal = rec.RunCalibrationRec;
    const int c = tool.Channels;
    fi.FileLogCount = qint16(c + 4);

    fi.FileLogName(1) = "DEPTH";
    fi.FileLogUnits(1) = rec.HoleHeaderRec.DepthUnits.str();
    fi.FileLogChannel(1) = 0;
    for (int k = 2; k <= c + 1; ++k) {
        const int ch = k - 2;  // channel k - 1 of the records
        fi.FileLogName(k) = tool.ChannelName[ch].str();
        fi.FileLogUnits(k) = runChannelUnits(tool, cal, ch);
        fi.FileSensorOffset(k) = tool.SensorOffset[ch];
        fi.FileUncalLeft(k) = tool.CpsMin[ch];
        fi.FileUncalRight(k) = tool.CpsMax[ch];
        fi.FileCalLeft(k) = tool.CalMin[ch];
        fi.FileCalRight(k) = tool.CalMax[ch];
        fi.FileLogChannel(k) = tool.EditedScans[ch];
    }
    struct Trailer {
        const char* name;
        const char* units;
        float right;
    };
    const Trailer trailer[] = {
        {"Current", "mA", 250}, {"Voltage", "Volts", 120}, {"Magnetic Marker", "Value", 2000}};
    for (int t = 0; t < 3; ++t) {
        const int k = c + 2 + t;
        fi.FileLogName(k) = trailer[t].name;
        fi.FileLogUnits(k) = trailer[t].units;
        fi.FileSensorOffset(k) = 0;
        fi.FileCalLeft(k) = 0;
        fi.FileCalRight(k) = trailer[t].right;
        fi.FileLogChannel(k) = 0;
        fi.FileLogCalibrated(k) = true;
        fi.FileCalOrder(k) = 1;
        fi.FileCalCoef(k)(1) = 0.0;
        fi.FileCalCoef(k)(2) = 1.0;
    }
    for (int k = 2; k <= c + 4; ++k) {
        if (fi.FileUncalRight(k) == fi.FileUncalLeft(k)) fi.FileUncalRight(k) += 1;
        if (fi.FileCalRight(k) == fi.FileCalLeft(k)) fi.FileCalRight(k) += 1;
    }
    for (int k = 1; k <= fi.FileLogCount; ++k) fi.FileLogTitle(k) = fi.FileLogName(k);

    // The depth and the speed have no calibration; a channel of order below 1 shows counts.
    for (int k = 1; k <= 2; ++k) {
        fi.FileLogCalibrated(k) = false;
        fi.FileCalOrder(k) = 0;
    }
    for (int k = 3; k <= c + 1; ++k) {
        const int ch = k - 2;
        const int order = cal.FitOrder[ch];
        if (order < 1) {
            fi.FileLogCalibrated(k) = false;
            fi.FileCalOrder(k) = 0;
        } else {
            fi.FileLogCalibrated(k) = true;
            fi.FileCalOrder(k) = qint16(order);
            // The run-file check keeps the order within the record's coefficients.
            const int terms = order + 1;
            for (int j = 1; j <= terms; ++j) fi.FileCalCoef(k)(j) = cal.Coefficients[ch][j - 1];
        }
    }
}

}  // namespace

bool Tarvikfileopen(const QString& path, int mode, qint32& scansA, qint32& scansB,
                    RunFileRefusal refusal) {
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    const qint64 length = f.length();
    const QString name = QFileInfo(path).fileName();
    // The header is checked before any shared record or variable takes it.
    const std::optional<RunFileLayout> layout =
        refusal == RunFileRefusal::Quiet ? runFileLayout(path) : readableRunFile(path);
    if (!layout) return false;

    RunFileReaderState& fi = runFileReader();
    fi.FileLength = qint32(length);
    fi.FileName = name;
    checkfilereadonly(path);

    readRunHeaderRecords(f, 8);
    const RunFileRecords& rec = runFileRecords();
    fi.FileVersionNo = rec.FileHeaderRec.version();
    const RunHoleHeader& hole = rec.HoleHeaderRec;
    const bool timeSampled =
        samplingMethodOfField(hole.SamplingMethod.str()) == SamplingMethod::Time;
    fi.FileSampleStep = timeSampled ? 0.0f : hole.SamplingStep;
    fi.FileUnitsLetter = depthUnitsOfLetter(hole.DepthUnits.str().left(1));
    fi.FileNullValue = hole.NullValue;
    fi.FileCasingDepth = hole.CasingDepth;
    describeLogs(rec);

    if (hole.ToolType.trimmed() == "SONIC") {
        // The first and the last whole scan; every scan layout ends in the trailer.
        fi.FileFirstDepth = 0;
        fi.FileLastDepth = 0;
        fi.FileTimeSpan = 0;
        if (layout->scans > 0) {
            const qint64 last = layout->scanOffset(layout->scans);
            fi.FileFirstDepth = storedDepthValue(storedScanDepth(f, layout->dataStart));
            fi.FileLastDepth = storedDepthValue(storedScanDepth(f, last));
            ScanTrailer trailer;
            const qint64 trailerAt = last + layout->scanLength - ScanTrailer::Size;
            trailer.fromBytes(f.read(trailerAt, ScanTrailer::Size));
            fi.FileTimeSpan = float(double(trailer.ElapsedTime) * 0.0001);
        }
    }

    if (mode == 1) {
        qint64 position = runfile::DataStart;
        scanTarvikdatavalues(f, position, rec.RunToolRec.Channels, rec.HoleHeaderRec.NullValue);
        LoadedLogStore& st = loadedLogStore();
        st.LoadedRunTool = rec.RunToolRec.ToolID.trimmed();
        st.LoadedRunChannels = rec.RunToolRec.Channels;
        st.LogsNotLoaded = 0;
        scansA = loadedLogStore().ScanCount;
        scansB = loadedLogStore().ScanCount;
    }
    f.close();
    return true;
}

namespace {

// Whether the polynomial gives back every value as read unchanged (those are never -0).
bool isIdentity(const OneBased<double, 20>& coef, int terms) {
    if (terms < 2 || coef(2) != 1.0) return false;
    for (int j = 1; j <= terms; ++j)
        if (j != 2 && coef(j) != 0.0) return false;
    return true;
}

}  // namespace

void scanTarvikdatavalues(platform::BinaryFile& file, qint64& position, int channels,
                          int nullValue) {
    using namespace scanchunk;
    LoadedLogStore& st = loadedLogStore();
    RunFileReaderState& fi = runFileReader();
    RunFileScreen* screen = runFileScreen();
    const float n0 = float(nullValue);
    const float fileNull = fi.FileNullValue;
    const qint64 length = fi.FileLength;
    const int c = std::clamp(channels, 1, MaxFileChannels);
    const int logs = c + 4;
    const int scanSize = 4 * c + 28;
    constexpr int maxScans = LoadedLogStore::MaxScans;

    showStatus("Loading data values from file");
    showProgress(position, length);
    st.ScanTimes(1) = 0;
    st.FileTimeStart = 0;

    // How each log is decoded, its row of the scan records, and where its values go. A log's
    // current values are made by its polynomial, or are its values as read when it has none or
    // one that changes nothing and keeps nulls as they are.
    LoadedLogStore::PerLog<LogDecoding> decoding{};
    LoadedLogStore::PerLog<int> row{};
    LoadedLogStore::PerLog<float*> asRead{};
    LoadedLogStore::PerLog<float*> current{};
    const bool sameNull = std::memcmp(&n0, &fileNull, sizeof n0) == 0;
    const RunFileRecords& rec = runFileRecords();
    const qint32 convertedNull = convertedNoData(rec.FileHeaderRec, rec.HoleHeaderRec);
    for (int k = 1; k <= logs; ++k) {
        LogDecoding& d = decoding(k);
        d.field = k == 1       ? Field::Depth
                  : k == 2     ? Field::Speed
                  : k <= c + 1 ? Field::Channel
                  : k == c + 3 ? Field::High
                               : Field::Low;
        row(k) = k == 1 ? 0 : k <= c + 1 ? k : k == c + 4 ? c + 3 : c + 2;
        d.hundredths = d.field == Field::Channel && fi.FileVersionNo > 1.99f;
        // An earlier conversion's mark of no data is a channel's Long of hundredths alone.
        d.noData = {nullValue, d.hundredths ? convertedNull : nullValue};
        d.n0 = n0;
        d.fileNull = fileNull;
        d.n0Apart = heldApartFromNull(n0, n0);
        d.fileNullApart = heldApartFromNull(fileNull, fileNull);
        d.coef = &fi.FileCalCoef(k);
        if (k >= 3 && fi.FileLogCalibrated(k)) {
            d.terms = fi.FileCalOrder(k) + 1;
            if (sameNull && isIdentity(fi.FileCalCoef(k), d.terms)) d.terms = 0;
        }
        asRead(k) = st.loadLogData(1, k);
        if (d.terms > 0)
            current(k) = st.loadLogData(2, k);
        else
            st.currentIsAsRead(k);
    }
    LoadedLogStore::PerLog<LogTotals> totals{};

    // The file is read a block of whole scans at a time into one buffer kept for every load (a
    // scan cut short at the end is not read), with room behind it for what the turning of a
    // block's last chunk reads beyond; each block is decoded a chunk at a time.
    constexpr qint64 blockBytes = qint64(1) << 20;
    constexpr int maxScanSize = 4 * MaxFileChannels + 28;
    static std::vector<char> buffer(size_t(blockBytes + Lanes * maxScanSize + 16));
    static ScanRows rows;
    const qint64 blockScans = blockBytes / scanSize;
    const qint64 wholeScans = length > position ? (length - position) / scanSize : 0;

    qint32 n = 0;
    float time = 0;
    for (qint64 done = 0; done < wholeScans;) {
        const qint64 count = std::min(blockScans, wholeScans - done);
        file.readInto(position, buffer.data(), count * scanSize);
        for (qint64 start = 0; start < count; start += ChunkScans) {
            const int m = int(std::min<qint64>(ChunkScans, count - start));
            const qint64 chunkAt = position;
            position += qint64(m) * scanSize;

            // The progress bar every 50 scans counted.
            if (screen) {
                qint32 seen = n;
                for (int i = 0; i < m; ++i) {
                    if (seen % 50 == 0) showProgress(chunkAt + qint64(i + 1) * scanSize, length);
                    const char* scan = buffer.data() + (start + i) * scanSize;
                    if (longAt(scan) != runfile::NoScanDepth) ++seen;
                }
            }

            const int counted =
                turnScans(buffer.data() + start * scanSize, m, scanSize, logs, rows);
            const qint32 first = n;
            n += counted;
            // Of the chunk's counted scans, the first `stored` go into the store.
            const int stored = int(std::clamp<qint64>(qint64(maxScans) - first, 0, counted));

            // The scan tables. A scan's time is the time of the one before plus its time step
            // (the first scan's is 0), summed one scan after another in the order of the file;
            // each sum is taken in double precision and only then held as a single.
            const qint32* steps = rows.row[1].data();
            for (int i = 0; i < stored; ++i) {
                const int at = first + i + 1;
                st.ScanFilePos(at) = qint32(chunkAt + 9 + qint64(rows.from(i)) * scanSize);
                st.ScanTimeSteps(at) = steps[i];
                if (at > 1) time = float(double(time) + double(steps[i]) * 0.0001);
                st.ScanTimes(at) = time;
            }
            if (stored > 0) st.FileTimeEnd = time;

            for (int k = 1; k <= logs; ++k)
                decodeLog(decoding(k), rows.row[size_t(row(k))].data(), steps, stored, counted,
                          asRead(k) + first, current(k) ? current(k) + first : nullptr, totals(k));
        }
        done += count;
    }

    if (n > maxScans)
        logstatus("Scan Tarvik data values - too many data points for array", true, "RED");
    st.ScanCount = std::min(n, maxScans);
    const qint32 scans = st.ScanCount;
    fi.FileFirstDepth = 0;
    fi.FileLastDepth = 0;
    if (scans > 0) {
        fi.FileFirstDepth = asRead(1)[0];
        fi.FileLastDepth = asRead(1)[scans - 1];
    }
    st.LoadedNullValue = n0;

    for (int k = 1; k <= logs; ++k) {
        const LogTotals& t = totals(k);
        const auto [storedLo, storedHi] = t.stored();
        const auto [beyondLo, beyondHi] = t.beyond();
        const float rawLo = std::min(storedLo, beyondLo);
        const float rawHi = std::max(storedHi, beyondHi);
        if (rawLo <= rawHi) {  // else only nulls: the range never began
            fi.FileRawMin(k) = rawLo;
            fi.FileRawMax(k) = rawHi;
        }
        if (scans == 0) continue;
        // The range of the current values takes the nulls in.
        float calLo = storedLo;
        float calHi = storedHi;
        if (const float* now = current(k)) {
            std::tie(calLo, calHi) = t.current();
            // Scans decoded side by side cannot tell which of a 0 and a -0 came first.
            if (t.anyNegativeZero() && (calLo == 0 || calHi == 0)) {
                calLo = LogTotals::none;
                calHi = -LogTotals::none;
                for (int i = 0; i < scans; ++i) {
                    calLo = std::min(calLo, now[i]);
                    calHi = std::max(calHi, now[i]);
                }
            }
        } else if (t.anyStoredNull()) {
            calLo = std::min(calLo, n0);
            calHi = std::max(calHi, n0);
        }
        fi.FileCalMin(k) = calLo;
        fi.FileCalMax(k) = calHi;
    }

    // A run logged upwards is turned over; each scan keeps its file position, time step and time.
    if (fi.FileFirstDepth > fi.FileLastDepth) {
        for (int k = 1; k <= logs; ++k) {
            std::reverse(asRead(k), asRead(k) + scans);
            if (current(k)) std::reverse(current(k), current(k) + scans);
        }
        std::reverse(st.ScanFilePos.data(), st.ScanFilePos.data() + scans);
        std::reverse(st.ScanTimeSteps.data(), st.ScanTimeSteps.data() + scans);
        std::reverse(st.ScanTimes.data(), st.ScanTimes.data() + scans);
    }

    st.displayFollowsLogData();
    st.ChanCount = qint16(fi.FileLogCount);

    showStatus(QString());
    if (screen) screen->setProgress(0);
}

static_assert(LithologyRecord::MaxFormations == LoadedLogStore::MaxFormations);

int loadHoleLithology(const QString& hole) {
    LoadedLogStore& st = loadedLogStore();
    // No hole, a hole id the name check refuses, or no lithology file the user may read (a FIFO
    // is never waited on): no lithology, and the hole's runs are shown without it.
    const std::optional<QString> found =
        hole.trimmed().isEmpty() ? std::nullopt : holeFilePath(hole, "_lithology.trv");
    QFile file(found.value_or(QString()));
    if (!found || !platform::openFileForReading(file)) {
        st.LithCount = 0;
        st.DisplayLithCount = 0;
        return 0;
    }
    const std::vector<LithologyRecord> records = lithologyRecords(file.readAll());
    st.LithCount = qint16(records.size());
    for (int i = 1; i <= st.LithCount; ++i) {
        const LithologyRecord& r = records[size_t(i - 1)];
        st.LithTop(i) = r.TopDepth;
        st.LithBottom(i) = r.BottomDepth;
        st.LithName(i) = r.FormationName.str();
    }
    st.DisplayLithCount = 75;
    return 75;
}

std::vector<int> copyRunFileChannels(float& depthMin, float& depthMax) {
    const RunFileReaderState& r = runFileReader();
    LoadedLogStore& st = loadedLogStore();
    std::vector<int> logs;
    for (int log = 1; log <= r.FileLogCount && log <= LoadedLogStore::MaxLogs; ++log) {
        const size_t i = size_t(log);
        if (r.FileLogName(i).trimmed().toUpper() == QLatin1String("DEPTH")) {
            depthMin = r.FileRawMin(i);
            depthMax = r.FileRawMax(i);
            continue;
        }
        logs.push_back(log);
        const size_t c = logs.size();
        st.ChanName(c) = r.FileLogName(i);
        st.ChanTitle(c) = r.FileLogTitle(i);
        st.ChanUnits(c) = r.FileLogUnits(i);
        st.ChanRawMin(c) = r.FileRawMin(i);
        st.ChanRawMax(c) = r.FileRawMax(i);
        st.ChanCalMin(c) = r.FileCalMin(i);
        st.ChanCalMax(c) = r.FileCalMax(i);
        st.ChanUncalLeft(c) = r.FileUncalLeft(i);
        st.ChanUncalRight(c) = r.FileUncalRight(i);
        st.ChanCalLeft(c) = r.FileCalLeft(i);
        st.ChanCalRight(c) = r.FileCalRight(i);
        const bool calibrated = r.FileLogCalibrated(i);
        st.ChanScaleLeft(c) = calibrated ? r.FileCalLeft(i) : r.FileUncalLeft(i);
        st.ChanScaleRight(c) = calibrated ? r.FileCalRight(i) : r.FileUncalRight(i);
        st.ChanOffset(c) = r.FileSensorOffset(i) * 0.01f;
        st.ChanCalibrated(c) = calibrated;
        st.ChanShowCalibrated(c) = calibrated;
    }
    return logs;
}
