#pragma once
// The conversion of a Ruvo file of the earlier logging program into run 01 of its hole and tool
// in the current project. An ordinary log goes through the Ruvo reader into the loaded-log store
// and is written out scan by scan, every N-th scan kept; a sonic log is converted record by
// record with its two waveforms unpacked. The run file is written into a temporary file beside
// its place and renamed over it once whole, so a failed conversion never leaves half a run.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct RuvoConvertState {
    // Keep every N-th scan of an ordinary log: 1, 2, 5 or 10 as chosen in the options window;
    // 0 while the window has not been confirmed, and then nothing is converted.
    qint16 PointReduction = 0;
    // The Ruvo file the options window is shown for.
    QString RuvoConvertFile;
};
RuvoConvertState& ruvoConvertState();

// Samples per waveform of a converted sonic log.
constexpr int RuvoSonicSamples = 920;

// The options window's two lines on how the log was sampled, from the reader's header values
// and the number of data records in the file.
struct RuvoSamplingTexts {
    QString currenttype;
    QString currentrate;
};
RuvoSamplingTexts ruvoSamplingTexts(float step, float startDepth, float endDepth, qint32 scans);
// The same for the Ruvo file at path, its header read now (a file the reader refuses reads as
// sampled by time, interval unknown).
RuvoSamplingTexts ruvoSamplingTextsOf(const QString& path);

// Cleans a hole name in place: trimmed; "-", digits and capitals stay, small letters become
// capitals, everything else goes; nothing left gives "AA11".
void cleanname(QString& name);

// Unpacks one sonic data record into its two waveforms of 920 twelve-bit samples each.
void ruvo_unpacksonicwaveforms(const QByteArray& record, std::vector<qint16>& wave1,
                               std::vector<qint16>& wave2);

// Fills the calibration record of the channels from the reader's channel table: the arm and
// spring-pressure channels get their two-point field calibration, every other channel none.
void setupcalibration();
// Why the field calibration of a channel cannot be converted (a number its value cannot be kept
// as: "its C3ARM calibration number 1E400 is a number no Single holds"), or nothing.
std::optional<QString> fieldCalibrationProblem();

// Fill the shared header records for an ordinary or a sonic log of the Ruvo file at `path` (its
// header, and for an ordinary log its data, already read) and give the run file's path in
// `filename`. Nothing is written here: the conversion writes the records with the scans.
void ruvo_setupfileheader(const QString& path, QString& filename);
void ruvo_setupsonicfileheader(const QString& path, QString& filename, int samples);

// The run file a conversion of the Ruvo file whose header the reader holds would write.
QString ruvoRunFilePath();

// Converts the Ruvo file `path` into a run file of the current project. Converts nothing when the
// options window was closed without OK; nothing, after a message, when the file is not a Ruvo
// file or has more logs than a run file has channels; nothing when the run file of that name is
// not an earlier conversion and the operator does not want it replaced.
void ruvoconvert(const QString& path);
