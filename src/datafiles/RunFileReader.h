#pragma once
// The run-file reader: opens a run file, reads its eight header records into the shared records,
// describes its logs in the per-file variables below and, on request, loads its scans into the
// loaded-log store. Its logs: 1 "DEPTH", 2 to C + 1 the file's channels (2 the speed), then
// "Current", "Voltage" and "Magnetic Marker" from the scan trailers (C = the file's Channels).
// Also the lithology of the current hole.

#include <QString>

#include <array>
#include <vector>

#include "datafiles/LoadedLogStore.h"

struct RunCalibrationRecord;
struct RunToolRecord;

namespace platform {
class BinaryFile;
}

// The per-file variables of the run-file reader; log k at [k].
struct RunFileReaderState {
    template <class T>
    using PerLog = LoadedLogStore::PerLog<T>;

    qint32 FileLength = 0;
    QString FileName;                           // the file's name
    float FileVersionNo = 0.0f;                 // VersionMajor + VersionMinor x 0.01
    float FileSampleStep = 0.0f;                // the sampling step; 0 for time sampling
    std::optional<DepthUnits> FileUnitsLetter;  // as the first letter of `DepthUnits` names
    float FileNullValue = 0.0f;
    float FileCasingDepth = 0.0f;
    qint16 FileLogCount = 0;  // Channels + 4
    PerLog<QString> FileLogName, FileLogTitle, FileLogUnits;
    PerLog<qint16> FileLogChannel{};   // for a channel log, its EditedScans count
    PerLog<float> FileSensorOffset{};  // centimetres
    PerLog<float> FileUncalLeft{}, FileUncalRight{}, FileCalLeft{}, FileCalRight{};
    PerLog<bool> FileLogCalibrated{};
    PerLog<qint16> FileCalOrder{};
    // FileCalCoef(k)(j): coefficient of x^(j - 1), j = 1 to order + 1.
    PerLog<OneBased<double, 20>> FileCalCoef{};
    PerLog<float> FileRawMin{}, FileRawMax{}, FileCalMin{}, FileCalMax{};
    float FileFirstDepth = 0.0f;
    float FileLastDepth = 0.0f;
    float FileTimeSpan = 0.0f;  // a sonic file's elapsed time at its last scan, seconds
};

RunFileReaderState& runFileReader();

// The units a channel of a run file is shown with wherever it is shown: its units as stored, or
// "CPS" for a sensor channel logged without a calibration (a fit order below 1), as the loaded
// store gives it. Channels count from 0, the speed, which is never calibrated and keeps its units.
QString runChannelUnits(const RunToolRecord& tool, const RunCalibrationRecord& cal, int channel);

// Whether a refused file is said in a message, or only in the result (a caller that says it
// itself, as the batch export does in the file's row).
enum class RunFileRefusal { Say, Quiet };

// Opens the run file at path: the header records and the per-file variables; with mode 1 the
// scans too, and both counts receive `ScanCount` (otherwise they are left alone). Returns false,
// with a message (unless quiet) and nothing read, for a file shorter than the header records or
// with more channels than the store holds logs for. Faults for a file that cannot be opened or
// read.
bool Tarvikfileopen(const QString& path, int mode, qint32& scansA, qint32& scansB,
                    RunFileRefusal refusal = RunFileRefusal::Say);

// Loads the scans of an open run file into the store, from position (the bytes already read;
// 26188 at the start) to the last whole scan, with `channels` channel values per scan: the values
// as read (sensor values divided by 100 above version 1.99; a stored value equal to nullValue and
// every value of a scan whose time step is not above 0 is the null value, and no other value is
// held as it: see datafiles/NoData.h), their ranges, the
// calibrated current values and the display copy. A run logged upwards is turned over so the
// store runs in increasing depth. At most 80,000 scans are stored.
void scanTarvikdatavalues(platform::BinaryFile& file, qint64& position, int channels,
                          int nullValue);

// Copies the opened run file's logs other than the depth (known by its name) into the store's
// channel table, in file order from entry 1, as every reader of a run file's logs takes them: the
// calibrated scale when the log has a calibration, the sensor offset in metres. The depth log's
// range goes to depthMin and depthMax. Returns the file's log number of each entry filled.
std::vector<int> copyRunFileChannels(float& depthMin, float& depthMax);

// Loads the lithology table of a hole into the store. Returns the width of the live display's
// lithology column: 75 when the hole has a lithology, 0 when it has none (no hole, a hole id the
// name check refuses, or no lithology file).
int loadHoleLithology(const QString& hole);
