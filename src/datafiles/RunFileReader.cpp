#include "datafiles/RunFileReader.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

#include "app/AppState.h"
#include "app/EventLog.h"
#include "app/FileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileScreen.h"
#include "platform/BinaryFile.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/RecordCodec.h"
#include "platform/SharedState.h"
#include "printing/PrintState.h"
#include "setup/frmSetup.h"

RunFileReaderState& runFileReader() {
    return platform::ownedState<RunFileReaderState>();
}

namespace {

constexpr int MaxFileChannels = LoadedLogStore::MaxLogs - 4;

void refuse(const QString& text) {
    MsgBox(text, vbOKOnly + vbExclamation, "Data error");
}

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
qint16 integerAt(const char* p) {
    return qFromLittleEndian<qint16>(p);
}

// The logs of the file from its tool and calibration records.
void describeLogs(const RunFileRecords& rec) {
    RunFileReaderState& fi = runFileReader();
    const RunToolRecord& tool = rec.RunToolRec;
    const RunCalibrationRecord& cal = rec.RunCalibrationRec;
    const int c = tool.Channels;
    fi.FileLogCount = qint16(c + 4);

    fi.FileLogName[1] = "DEPTH";
    fi.FileLogUnits[1] = rec.HoleHeaderRec.DepthUnits.str();
    fi.FileLogChannel[1] = 0;
    for (int k = 2; k <= c + 1; ++k) {
        const int ch = k - 2;  // channel k - 1 of the records
        fi.FileLogName[k] = tool.ChannelName[ch].str();
        fi.FileLogUnits[k] = tool.ChannelUnits[ch].str();
        fi.FileSensorOffset[k] = tool.SensorOffset[ch];
        fi.FileUncalLeft[k] = tool.CpsMin[ch];
        fi.FileUncalRight[k] = tool.CpsMax[ch];
        fi.FileCalLeft[k] = tool.CalMin[ch];
        fi.FileCalRight[k] = tool.CalMax[ch];
        fi.FileLogChannel[k] = tool.EditedScans[ch];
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
        fi.FileLogName[k] = trailer[t].name;
        fi.FileLogUnits[k] = trailer[t].units;
        fi.FileSensorOffset[k] = 0;
        fi.FileCalLeft[k] = 0;
        fi.FileCalRight[k] = trailer[t].right;
        fi.FileLogChannel[k] = 0;
        fi.FileLogCalibrated[k] = true;
        fi.FileCalOrder[k] = 1;
        fi.FileCalCoef[k][1] = 0.0;
        fi.FileCalCoef[k][2] = 1.0;
    }
    for (int k = 2; k <= c + 4; ++k) {
        if (fi.FileUncalRight[k] == fi.FileUncalLeft[k]) fi.FileUncalRight[k] += 1;
        if (fi.FileCalRight[k] == fi.FileCalLeft[k]) fi.FileCalRight[k] += 1;
    }
    for (int k = 1; k <= fi.FileLogCount; ++k) fi.FileLogTitle[k] = fi.FileLogName[k];

    // The depth and the speed have no calibration; a channel of order below 1 shows counts.
    for (int k = 1; k <= 2; ++k) {
        fi.FileLogCalibrated[k] = false;
        fi.FileCalOrder[k] = 0;
    }
    for (int k = 3; k <= c + 1; ++k) {
        const int ch = k - 2;
        const int order = cal.FitOrder[ch];
        if (order < 1) {
            fi.FileLogCalibrated[k] = false;
            fi.FileCalOrder[k] = 0;
            fi.FileLogUnits[k] = "CPS";
        } else {
            fi.FileLogCalibrated[k] = true;
            fi.FileCalOrder[k] = qint16(order);
            const int terms = std::min(order + 1, runfile::MaxChannels);
            for (int j = 1; j <= terms; ++j) fi.FileCalCoef[k][j] = cal.Coefficients[ch][j - 1];
        }
    }
}

}  // namespace

bool Tarvikfileopen(const QString& path, int mode, qint32& scansA, qint32& scansB) {
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    const qint64 length = f.length();
    const QString name = QFileInfo(path).fileName();
    if (length < runfile::DataStart) {
        refuse("The file " + name + " is shorter than the header of a run file." + "\r\n" +
               "It cannot be loaded.");
        return false;
    }
    // The records are checked before any shared record or variable takes them.
    const QByteArray header = f.read(0, runfile::DataStart);
    RunToolRecord tool;
    tool.fromBytes(header.mid(runfile::ToolRecordOffset, runfile::ToolRecordSize));
    if (tool.Channels < 1 || tool.Channels > MaxFileChannels) {
        refuse("The file " + name + " has " + CStr(int(tool.Channels)) + " channels; at most " +
               CStr(MaxFileChannels) + " can be loaded.");
        return false;
    }

    RunFileReaderState& fi = runFileReader();
    fi.FileLength = qint32(length);
    fi.FileName = name;
    checkfilereadonly(path);

    readRunHeaderRecords(f, 8);
    const RunFileRecords& rec = runFileRecords();
    fi.FileVersionNo = rec.FileHeaderRec.version();
    const RunHoleHeader& hole = rec.HoleHeaderRec;
    fi.FileSampleStep = hole.SamplingMethod.trimmed() == "TIME" ? 0.0f : hole.SamplingStep;
    fi.FileUnitsLetter = hole.DepthUnits.str().left(1);
    fi.FileNullValue = hole.NullValue;
    fi.FileCasingDepth = hole.CasingDepth;
    describeLogs(rec);

    if (hole.ToolType.trimmed() == "SONIC") {
        // The first and the last whole scan.
        const qint64 dataStart = rec.FileHeaderRec.DataStart;
        const qint64 scanLength = rec.FileHeaderRec.ScanLength;
        const qint64 whole =
            scanLength > 0 && length > dataStart ? (length - dataStart) / scanLength : 0;
        fi.FileFirstDepth = 0;
        fi.FileLastDepth = 0;
        fi.FileTimeSpan = 0;
        if (whole > 0) {
            const qint64 last = dataStart + (whole - 1) * scanLength;
            fi.FileFirstDepth = float(double(longAt(f.read(dataStart, 4).constData())) * 0.001);
            fi.FileLastDepth = float(double(longAt(f.read(last, 4).constData())) * 0.001);
            const QByteArray tail = f.read(last + scanLength - runfile::TrailerSize + 6, 4);
            fi.FileTimeSpan = float(double(longAt(tail.constData())) * 0.0001);
        }
    }

    if (mode == 1) {
        qint64 position = runfile::DataStart;
        scanTarvikdatavalues(f, position, rec.RunToolRec.Channels, rec.HoleHeaderRec.NullValue);
        scansA = loadedLogStore().ScanCount;
        scansB = loadedLogStore().ScanCount;
    }
    f.close();
    return true;
}

void scanTarvikdatavalues(platform::BinaryFile& file, qint64& position, int channels,
                          int nullValue) {
    LoadedLogStore& st = loadedLogStore();
    RunFileReaderState& fi = runFileReader();
    const float n0 = float(nullValue);
    const float fileNull = fi.FileNullValue;
    const float divisor = fi.FileVersionNo > 1.99f ? 100.0f : 1.0f;
    const qint64 length = fi.FileLength;
    const int c = std::clamp(channels, 1, MaxFileChannels);
    const int logs = c + 4;
    const int scanSize = 4 * c + 28;
    constexpr int maxScans = LoadedLogStore::MaxScans;

    showStatus("Loading data values from file");
    showProgress(position, length);
    st.ScanTimes[1] = 0;
    st.FileTimeStart = 0;

    // Log k of value kind 1 (as read) begins at kind1[k], of kind 2 (current) at kind2[k]; scan
    // n lies at [n - 1].
    std::array<float*, LoadedLogStore::MaxLogs + 1> kind1{};
    std::array<float*, LoadedLogStore::MaxLogs + 1> kind2{};
    for (int k = 1; k <= logs; ++k) {
        kind1[k] = &st.LogData[LoadedLogStore::valueIndex(1, k, 1)];
        kind2[k] = &st.LogData[LoadedLogStore::valueIndex(2, k, 1)];
    }
    // The raw range of each log over its values that are not null; lo above hi: none yet.
    std::array<float, LoadedLogStore::MaxLogs + 1> lo;
    std::array<float, LoadedLogStore::MaxLogs + 1> hi;
    lo.fill(std::numeric_limits<float>::infinity());
    hi.fill(-std::numeric_limits<float>::infinity());
    // The range of the current values of the stored scans.
    std::array<float, LoadedLogStore::MaxLogs + 1> lo2 = lo;
    std::array<float, LoadedLogStore::MaxLogs + 1> hi2 = hi;

    qint32 n = 0;
    // The file is read a block of whole scans at a time (a scan cut short at the end is not
    // read). Each block is gone through once for its scans, then once per log, so every log's
    // values go into the store one after the other.
    constexpr qint64 blockScans = 8192;
    std::array<qint32, blockScans> offset;  // within the block, of each scan counted
    std::array<qint32, blockScans> step;    // its time step
    const qint64 wholeScans = length > position ? (length - position) / scanSize : 0;
    for (qint64 done = 0; done < wholeScans;) {
        const qint64 count = std::min(blockScans, wholeScans - done);
        const QByteArray block = file.read(position, count * scanSize);
        const char* bytes = block.constData();

        const qint32 first = n;  // scans counted before this block
        int counted = 0;
        for (qint64 s = 0; s < count; ++s) {
            const char* p = bytes + s * scanSize;
            const qint32 filePos = qint32(position + 9);
            position += scanSize;
            if (n % 50 == 0) showProgress(position, length);
            if (longAt(p) >= runfile::SkippedDepth) continue;
            n = n + 1;
            const qint32 t = longAt(p + 4);
            offset[size_t(counted)] = qint32(s * scanSize);
            step[size_t(counted)] = t;
            ++counted;
            if (n <= maxScans) {
                st.ScanFilePos[size_t(n)] = filePos;
                st.ScanTimeSteps[size_t(n)] = t;
                if (n > 1)
                    st.ScanTimes[size_t(n)] =
                        st.ScanTimes[size_t(n - 1)] + float(double(t) * 0.0001);
                st.FileTimeEnd = st.ScanTimes[size_t(n)];
            }
        }
        // Of the block's counted scans, the first `keep` are stored.
        const int keep = int(std::clamp<qint64>(qint64(maxScans) - first, 0, counted));

        for (int k = 1; k <= logs; ++k) {
            float* out1 = kind1[k] + first;
            float* out2 = kind2[k] + first;
            float low = lo[k];
            float high = hi[k];
            float low2 = lo2[k];
            float high2 = hi2[k];
            if (k <= 2) {
                // The depth, and the speed (a negative one reads 0), are never null.
                for (int i = 0; i < counted; ++i) {
                    const char* p = bytes + offset[size_t(i)];
                    const float x = k == 1 ? float(double(longAt(p)) * 0.001)
                                           : float(double(std::max(longAt(p + 8), 0)) * 0.01);
                    low = std::min(low, x);
                    high = std::max(high, x);
                    if (i >= keep) continue;
                    out1[i] = x;
                    out2[i] = x;
                    low2 = std::min(low2, x);
                    high2 = std::max(high2, x);
                }
            } else {
                // Whether a value is no data is decided on the value as stored, before any
                // scaling: a stored null reads as null in every version, and a real value that
                // equals the marker only after scaling (-1.00, stored as -100) stays a value.
                const bool sensor = k <= c + 1;
                const int at = sensor ? 4 + 4 * (k - 1) : 8 + 4 * c + 2 * (k - c - 2);
                const float scale = sensor ? divisor : 1.0f;
                const bool calibrated = fi.FileLogCalibrated[k];
                const int terms = std::min<int>(fi.FileCalOrder[k] + 1, 20);
                const auto& coef = fi.FileCalCoef[k];
                // One loop per polynomial length, so the scans' sums run side by side.
                const auto pass = [&]<int Terms>() {
                    for (int i = 0; i < counted; ++i) {
                        const char* p = bytes + offset[size_t(i)] + at;
                        const qint32 stored = sensor ? longAt(p) : qint32(integerAt(p));
                        const bool isNull = step[size_t(i)] <= 0 || stored == nullValue;
                        const float x = isNull ? n0 : float(stored) / scale;
                        if (!isNull) {
                            low = std::min(low, x);
                            high = std::max(high, x);
                        }
                        if (i >= keep) continue;
                        out1[i] = x;
                        float current = x;
                        if (calibrated) {
                            // The current value: the polynomial in double precision, highest
                            // power first; a null stays null.
                            const double xd = double(x);
                            const int t = Terms > 0 ? Terms : terms;
                            double sum = coef[size_t(t)];
                            for (int j = t - 1; j >= 1; --j) sum = sum * xd + coef[size_t(j)];
                            current = isNull ? fileNull : float(sum);
                        }
                        out2[i] = current;
                        // The range of the current values takes the nulls in.
                        low2 = std::min(low2, current);
                        high2 = std::max(high2, current);
                    }
                };
                switch (calibrated ? terms : 0) {
                    case 2:
                        pass.template operator()<2>();
                        break;
                    case 3:
                        pass.template operator()<3>();
                        break;
                    case 4:
                        pass.template operator()<4>();
                        break;
                    default:
                        pass.template operator()<0>();
                        break;
                }
            }
            lo[k] = low;
            hi[k] = high;
            lo2[k] = low2;
            hi2[k] = high2;
        }
        done += count;
    }
    for (int k = 1; k <= logs; ++k) {
        if (lo[k] > hi[k]) continue;  // only nulls: the range never began
        fi.FileRawMin[k] = lo[k];
        fi.FileRawMax[k] = hi[k];
    }

    if (n > maxScans)
        logstatus("Scan Tarvik data values - too many data points for array", true, "RED");
    st.ScanCount = std::min(n, maxScans);
    const qint32 scans = st.ScanCount;
    fi.FileFirstDepth = 0;
    fi.FileLastDepth = 0;
    if (scans > 0) {
        fi.FileFirstDepth = kind1[1][0];
        fi.FileLastDepth = kind1[1][scans - 1];
    }
    st.LoadedNullValue = n0;

    // A run logged upwards is turned over; each scan keeps its file position, time step and time.
    if (fi.FileFirstDepth > fi.FileLastDepth) {
        for (int k = 1; k <= logs; ++k) {
            std::reverse(kind1[k], kind1[k] + scans);
            std::reverse(kind2[k], kind2[k] + scans);
        }
        std::reverse(st.ScanFilePos.begin() + 1, st.ScanFilePos.begin() + 1 + scans);
        std::reverse(st.ScanTimeSteps.begin() + 1, st.ScanTimeSteps.begin() + 1 + scans);
        std::reverse(st.ScanTimes.begin() + 1, st.ScanTimes.begin() + 1 + scans);
    }

    for (int k = 1; k <= logs && scans > 0; ++k) {
        fi.FileCalMin[k] = lo2[k];
        fi.FileCalMax[k] = hi2[k];
    }

    for (int kind = 1; kind <= 2; ++kind)
        for (int k = 1; k <= LoadedLogStore::MaxLogs; ++k) {
            const size_t at = LoadedLogStore::valueIndex(kind, k, 1);
            std::memcpy(&st.LogDataDisplay[at], &st.LogData[at], size_t(scans) * sizeof(float));
        }
    st.ChanCount = qint16(fi.FileLogCount);

    showStatus(QString());
    if (RunFileScreen* screen = runFileScreen()) screen->setProgress(0);
}

void loadTarviklithology() {
    LoadedLogStore& st = loadedLogStore();
    const QString mode = appState().ProgramMode;
    QString hole;
    if (mode == "REVIEW") {
        // The hole is the reviewed file's name up to its first "_"; a name without one names none.
        const int underscore = int(st.ReviewFile.indexOf(QLatin1Char('_')));
        if (underscore >= 0) hole = st.ReviewFile.left(underscore);
    } else if (mode == "PRINT") {
        hole = printState().PrintHole.trimmed();
    } else {
        hole = frmSetup::instance().HoleID.Text().trimmed();
    }
    const QString path = platform::joinPath(projectFolder(), hole + "_lithology.trv");
    if (hole.isEmpty() || !QFileInfo::exists(path)) {
        st.LithCount = 0;
        st.DisplayLithCount = 0;
        st.AcqLithCount = 0;
        return;
    }
    const QByteArray bytes = platform::readWholeFile(path);
    // Whole 100-byte records, at most 50.
    st.LithCount = qint16(std::min<qsizetype>(bytes.size() / 100, LoadedLogStore::MaxFormations));
    for (int i = 1; i <= st.LithCount; ++i) {
        const RecordReader r(bytes.mid((i - 1) * 100, 100));
        st.LithTop[size_t(i)] = r.f32(0);
        st.LithBottom[size_t(i)] = r.f32(4);
        st.LithName[size_t(i)] = r.text(8, 30);
    }
    st.DisplayLithCount = 75;
    st.AcqLithCount = 75;
}
