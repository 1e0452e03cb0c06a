/*
 * Reads the header and the data records of a Ruvo file into one shared reader state, and the scans
 * into the loaded-log store. Corvan_old_fileopen leads: it resets the state, has the header's
 * shape checked, parses the hole and tool records, then works out record size, depth range and
 * step. For a mode of 1 or more it goes on to scanTRVdatavalues, which relies on the channel
 * table, depth scale and file length already being set. Logs 1 and 2 are depth and speed, made by
 * the reader itself, so the file's own channels start at 3. A refused file leaves its reason in
 * RuvoProblem.
 */
#include "datafiles/RuvoReader.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileScreen.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"

namespace {

constexpr char EntryEnd = char(28);
constexpr char TextEnd = char(30);
// A sonic record has this size whatever word count the header names; its depth and time step sit
// at byte 3000, behind the waveforms.
constexpr int SonicRecord = 3009;
// In raw depth units of a hundredth, so 2000.00 before the depth scale is applied. Records at or
// beyond it are counted as bad and dropped.
constexpr qint32 BadDepth = 200000;

// The text of a record: up to its text end, or all of it.
QByteArray recordText(const QByteArray& record) {
    // Bytes after the text end must not reach the entry parsers, which would take them as part of
    // the last entry.
    const qsizetype end = record.indexOf(TextEnd);
    return end < 0 ? record : record.left(end);
}

// Latin-1 turns each byte into exactly one character, so the fixed-width fields keep their widths.
QString latin(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

// High byte first and unsigned: bytes 1 and 44 give 300, and the result lies between 0 and 65535.
qint32 word16(const uchar* b) {
    return (qint32(b[0]) << 8) | qint32(b[1]);
}

// The header entries of a record's text from `from`.
void readHeaderEntries(const QByteArray& text, qsizetype from) {
    // An entry has four leading bytes, an eight-character key, one separating byte and then the
    // value. Entries too short to hold a key are skipped, and keys not in the tables below are
    // ignored.
    RuvoReaderState& r = ruvoReader();
    while (from < text.size()) {
        qsizetype end = text.indexOf(EntryEnd, from);
        if (end < 0) end = text.size();  // the last entry runs to the text end
        const QByteArray entry = text.mid(from, end - from);
        from = end + 1;
        if (entry.size() < 12) continue;
        const QString key = latin(entry.mid(4, 8));
        const QString value = latin(entry.mid(13));
        struct Text {
            const char* key;
            QString* to;
        } const texts[] = {{"HOLE NO.", &r.RuvoHole},     {"COMPANY ", &r.RuvoCompany},
                           {"DATE    ", &r.RuvoDate},     {"TIME    ", &r.RuvoTime},
                           {"AREA    ", &r.RuvoArea},     {"PROSPECT", &r.RuvoProspect},
                           {"OPERATOR", &r.RuvoOperator}, {"CASE-TYP", &r.RuvoCasingType},
                           {"FLD TYPE", &r.RuvoFluidType}};
        struct Number {
            const char* key;
            float* to;
        } const numbers[] = {{"CASE-DTH", &r.RuvoCasingDepth},
                             {"CASE-DIA", &r.RuvoCasingDiameter},
                             {"CASE-THK", &r.RuvoCasingThickness},
                             {"FLDLEVEL", &r.RuvoFluidLevel}};
        // The keys are compared with their padding, so a short one such as "DATE" must be listed
        // with its trailing spaces to match.
        for (const Text& t : texts)
            if (key == QLatin1String(t.key)) *t.to = value;
        for (const Number& n : numbers) {
            if (key != QLatin1String(n.key)) continue;
            // A number that cannot be kept leaves the field at its reset value and sets
            // RuvoProblem, which makes the opening fail once the header has been read.
            const std::optional<float> number = singleValue(value);
            if (number)
                *n.to = *number;
            else
                r.RuvoProblem = "its " + key.trimmed() + " is a number no Single holds";
        }
    }
}

// The tool block and channel entries of a "T" record's text.
void readToolRecord(const QByteArray& text) {
    RuvoReaderState& r = ruvoReader();
    qsizetype at = 1;
    // A record whose second byte already starts a channel or scale entry carries no tool block, so
    // its entries are read from byte 1 and the tool fields stay as they are.
    const char second = text.size() > 1 ? text[1] : '\0';
    if (second != '[' && second != '#') {
        r.RuvoToolType = latin(text.mid(1, 4));
        r.RuvoToolDesc = latin(text.mid(5, 20));
        r.RuvoSpace = qint16(Val(latin(text.mid(26, 1))));
        r.RuvoToolSerial = latin(text.mid(27, 4));
        r.RuvoSpacer = latin(text.mid(42, 3));
        qsizetype end = text.indexOf(EntryEnd);
        if (end < 0) end = text.size();
        r.RuvoToolParam = end > 45 ? latin(text.mid(45, end - 45)) : QString();
        // The raw depths of such a tool count quarters: a raw 1000 becomes 1000 * 0.01 * 0.25 =
        // 2.5 instead of 10.
        if (r.RuvoToolParam.left(10).contains(QLatin1String("0.25"))) r.RuvoDepthScale = 0.25f;
        at = end + 1;
    }
    // A "[" entry opens a channel and the "#" entry after it gives that channel's units, scales
    // and calibration fields. One record yields at most five such pairs; the log count runs on
    // across tool records.
    for (int pair = 0; pair < 5 && at < text.size(); ++pair) {
        if (text[at] == '[') {
            qsizetype end = text.indexOf(EntryEnd, at);
            if (end < 0) end = text.size();
            const QByteArray e = text.mid(at, end - at);
            at = end + 1;
            // Logs beyond the store's 20 are passed over.
            if (r.RuvoLogCount < RuvoReaderState::MaxLogs) {
                const int c = ++r.RuvoLogCount;
                const QString name = latin(e.mid(1, 20)).trimmed();
                r.RuvoLogTitle(c) = name;
                // Every caliper variant gets the one name "Caliper"; the title keeps the name as
                // the file has it.
                r.RuvoLogName(c) = name.contains(QLatin1String("CALIPER"), Qt::CaseInsensitive)
                                       ? QStringLiteral("Caliper")
                                       : name;
                const QString offset = latin(e.mid(21, 4));
                if (const std::optional<float> number = singleValue(offset))
                    r.RuvoChanOffset(c) = *number;
                else
                    r.RuvoProblem = "its " + name + " offset " + offset.trimmed() +
                                    " is a number no Single holds";
                r.RuvoChanCode(c) = latin(e.mid(25, 6));
                r.RuvoChanMode(c) = latin(e.mid(31, 3));
                DecodeRuvoChannelCode(r.RuvoChanMode(c), r.RuvoChanType(c), r.RuvoChanFactor(c));
            }
        }
        if (at < text.size() && text[at] == '#') {
            qsizetype end = text.indexOf(EntryEnd, at);
            if (end < 0) end = text.size();
            const QByteArray e = text.mid(at, end - at);
            at = end + 1;
            // The entry belongs to the channel counted last, which may have been opened in the
            // tool record before. Below 3 no channel has been opened yet, and the built-in depth
            // and speed logs must keep their own settings.
            const int c = r.RuvoLogCount;
            if (c >= 3) {
                r.RuvoLogUnits(c) = latin(e.mid(1, 6));
                r.RuvoChanScaleA(c) = latin(e.mid(7, 8));
                r.RuvoChanScaleB(c) = latin(e.mid(15, 8));
                r.RuvoChanField1(c) = latin(e.mid(23, 5));
                r.RuvoChanField2(c) = latin(e.mid(28, 5));
                r.RuvoChanField3(c) = latin(e.mid(33, 5));
                r.RuvoChanField4(c) = latin(e.mid(38, 5));
            }
        } else if (at < text.size() && text[at] != '[') {
            // A "[" at this point is a channel that follows one without a "#" entry, so the loop
            // goes on; any other byte ends the channel table.
            break;
        }
    }
}

// The state is shared between files, so the header fields set here go back to defaults before
// parsing; otherwise an entry absent from this file would show the last file's value.
void resetBeforeReading(RuvoReaderState& r) {
    r.RuvoScale = 1.0f;
    r.RuvoUnits = QStringLiteral("Metres");
    r.RuvoNullValue = -9999.0f;
    r.RuvoHole = QStringLiteral("Test01");
    r.RuvoCompany = QStringLiteral("Corvan");
    r.RuvoDate = QStringLiteral("01-01-01");
    r.RuvoTime = QStringLiteral("12:00");
    for (QString* t :
         {&r.RuvoArea, &r.RuvoProspect, &r.RuvoOperator, &r.RuvoCasingType, &r.RuvoFluidType})
        *t = QStringLiteral(" ");
    r.RuvoCasingDepth = r.RuvoCasingDiameter = r.RuvoCasingThickness = r.RuvoFluidLevel = 0;
    r.RuvoDepthScale = 1.0f;
    // Depth and speed are counted from the start, so the first channel entry becomes log 3.
    r.RuvoLogCount = 2;
    r.RuvoLogName(1) = r.RuvoLogTitle(1) = QStringLiteral("DEPTH");
    r.RuvoLogUnits(1) = QStringLiteral("Metres");
    r.RuvoLogName(2) = r.RuvoLogTitle(2) = QStringLiteral("Speed");
    r.RuvoLogUnits(2) = QStringLiteral("Metres/min");
    for (int c : {1, 2}) {
        r.RuvoChanCode(c) = r.RuvoChanMode(c) = QStringLiteral("..");
        // Gain 1 and offset 0 leave a value unchanged.
        r.RuvoChanScaleA(c) = QStringLiteral("1");
        r.RuvoChanScaleB(c) = QStringLiteral("0");
        r.RuvoChanField1(c) = r.RuvoChanField2(c) = r.RuvoChanField3(c) = r.RuvoChanField4(c) =
            QStringLiteral("0");
        r.RuvoChanType(c) = r.RuvoChanFactor(c) = 0;
        r.RuvoChanOffset(c) = 0;
    }
}

// An empty length shows 0 instead of dividing by zero, and without a screen nothing is shown.
void showProgress(qint64 position, qint64 length) {
    if (RunFileScreen* screen = runFileScreen())
        screen->setProgress(length > 0 ? int(double(position) * 100.0 / double(length)) : 0);
}

void scanTRVdatavalues(int mode, QFile& file, qint64 position, int words, float null,
                       int recordSize, int depthAt) {
    const platform::RoutineScope routineScope("Logdisplay1-scanTRVdatavalues");
    RuvoReaderState& r = ruvoReader();
    LoadedLogStore& st = loadedLogStore();
    r.RuvoScanCount = 0;
    r.RuvoBadCount = 0;
    RunFileScreen* screen = runFileScreen();
    if (screen) screen->setStatusPanel("Loading data values from file");
    showProgress(position, r.RuvoFileLength);
    // The minimum and maximum of a log mean nothing until its flag is set again by a first value
    // that is not null.
    r.RuvoLogHasRange.v.fill(false);
    const int logs = std::min<int>(r.RuvoLogCount, RuvoReaderState::MaxLogs);
    RuvoReaderState::PerLog<float*> column{};
    for (int k = 1; k <= logs; ++k) {
        column(k) = st.loadLogData(1, k);
        st.currentIsAsRead(k);
    }
    // A scale no Double holds gives its channel no values (not a number, left out as a null).
    const auto scale = [](const QString& text) { return doubleValue(text).value_or(std::nan("")); };
    // The scale texts are parsed once per channel here, not again for each scan.
    RuvoReaderState::PerLog<double> gain{}, offset{};
    for (int k = 1; k <= logs; ++k) {
        gain(k) = scale(r.RuvoChanScaleA(k));
        offset(k) = scale(r.RuvoChanScaleB(k));
    }
    // The size alone tells the two kinds apart: an ordinary record of at most 15 words is at most
    // 35 bytes long.
    const bool sonic = recordSize == SonicRecord;
    position += 2 * qint64(recordSize);  // the first two records are never scans
    file.seek(position);
    RuvoReaderState::PerLog<float> v{};
    qint32 previous = 0;
    bool kept = false;
    platform::setStep(1);
    while (position + recordSize <= r.RuvoFileLength) {
        const QByteArray rec = file.read(recordSize);
        if (rec.size() < recordSize) break;
        position += recordSize;
        const auto* b = reinterpret_cast<const uchar*>(rec.constData());
        const qint32 d = ruvoDepth24(b + depthAt);
        const qint32 t = word16(b + depthAt + 3);
        // This comes before the depth is remembered, so a bad depth does not make the next good
        // record look like a jump.
        if (d >= BadDepth) {
            ++r.RuvoBadCount;
            continue;
        }
        // The depth is compared with the record before, kept or not. After 1000, 5000 the second
        // is dropped, but 5001 is kept because 5000 was remembered; comparing with the last kept
        // scan would drop everything after a lasting shift.
        const bool jump = kept && std::abs(d - previous) >= 99;
        const qint32 before = previous;
        previous = d;
        if (jump) continue;
        kept = true;
        const qint32 s = ++r.RuvoScanCount;
        v.v.fill(0.0f);
        v(1) = float(d * 0.01 * r.RuvoDepthScale);
        // Depth is in hundredths and time in ten-thousandths of a second, so hundredths per tick
        // times 6000 gives metres per minute: 1 unit in 1000 ticks is 6. The first scan has no
        // record before it and gets 0.
        v(2) = s > 1 && t != 0
                   ? float(std::fabs(double(d - before) * 6000.0 / t) * r.RuvoDepthScale)
                   : 0.0f;
        // Data word k belongs to log k + 2. Words without a channel entry are passed over, and a
        // channel without a word keeps the 0 from the fill above.
        for (int k = 1; k <= words && k + 2 <= logs; ++k) {
            const int c = k + 2;
            // Without a time step no rate can be formed, and a sonic record holds waveforms where
            // the words would be, so both give nulls.
            if (t <= 0 || sonic) {
                v(c) = null;
                continue;
            }
            // The words follow three depth bytes and two time bytes.
            const double raw = word16(b + 5 + 2 * (k - 1));
            double value = raw;
            // Type 1 is a count turned into a rate per second: 50 counts in 1000 ticks (0.1 s)
            // give 500. Type 2 divides its factor by the raw word and the time: factor 10, raw 200
            // and 500 ticks give 100. A raw 0 is taken as 1 to avoid dividing by zero. Other types
            // keep the raw word.
            if (r.RuvoChanType(c) == 1)
                value = raw * 10000.0 / t;
            else if (r.RuvoChanType(c) == 2)
                value = double(r.RuvoChanFactor(c)) * 1000000.0 / (raw == 0 ? 1.0 : raw) / t;
            if (mode == 1) value = value * gain(c) + offset(c);
            // No data is a record without a time step (or a value no Single holds): a value that
            // lands on the null is held apart from it, as a run file's loader holds it, so that
            // the log shows it here as the run converted from it does.
            v(c) = fitsSingle(value) ? heldApartFromNull(float(value), null) : null;
        }
        // Scans beyond the store's capacity are not stored, yet they still count in RuvoScanCount
        // and in the ranges below.
        if (s <= LoadedLogStore::MaxScans) {
            st.ScanTimeSteps(s) = t;
            st.ScanTimes(s) = s == 1 ? 0.0f : float(st.ScanTimes(s - 1) + t * 0.0001);
            for (int k = 1; k <= logs; ++k) column(k)[s - 1] = v(k);
        }
        // The ranges are gathered from the speed as read, before the smoothing further down.
        for (int k = 1; k <= logs; ++k) {
            const float x = v(k);
            if (isNoData(x, null)) continue;
            if (!r.RuvoLogHasRange(k)) {
                r.RuvoLogHasRange(k) = true;
                r.RuvoLogMin(k) = r.RuvoLogMax(k) = x;
            } else {
                r.RuvoLogMin(k) = std::min(r.RuvoLogMin(k), x);
                r.RuvoLogMax(k) = std::max(r.RuvoLogMax(k), x);
            }
        }
        if (r.RuvoScanCount % 50 == 0) showProgress(position, r.RuvoFileLength);
    }
    platform::setStep(2);
    const qint32 scans = std::min<qint32>(r.RuvoScanCount, LoadedLogStore::MaxScans);
    st.ScanCount = scans;
    st.LoadedNullValue = null;
    st.LoadedRunTool.clear();
    st.LoadedRunChannels = 0;
    st.LogsNotLoaded = 0;
    if (scans > 0) {
        // Taken before the reversal, so start and end stay in logging order even when the stored
        // columns are turned round to run from the smaller depth to the larger.
        r.RuvoStartDepth = column(1)[0];
        r.RuvoEndDepth = column(1)[scans - 1];
        if (r.RuvoStartDepth > r.RuvoEndDepth)
            for (int k = 1; k <= logs; ++k) std::reverse(column(k), column(k) + scans);
    }
    st.displayFollowsLogData();
    // The speed as read is smoothed over five scans, in place; the current value and the display
    // copy keep it as it was.
    if (logs >= 2 && scans > 0) {
        float* speed = st.changeLogData(1, 2);
        // The first two and last two scans lack a full window and keep their values; with fewer
        // than five scans nothing is smoothed.
        for (qint32 s = 3; s <= scans - 2; ++s) {
            float sum = 0;
            for (qint32 j = s - 2; j <= s + 2; ++j) sum += speed[j - 1];
            speed[s - 1] = sum / 5.0f;
        }
    }
    if (screen) {
        screen->setProgress(0);
        screen->setStatusPanel(QString());
    }
}

}  // namespace

// A signed number of three bytes, high byte first: FF FF 9C is 16777116, less 16777216 gives -100,
// a depth of -1.00 at full scale.
qint32 ruvoDepth24(const uchar* b) {
    qint32 v = (qint32(b[0]) << 16) | (qint32(b[1]) << 8) | qint32(b[2]);
    if (v > 8388608) v -= 16777216;
    return v;
}

RuvoReaderState& ruvoReader() {
    return platform::ownedState<RuvoReaderState>();
}

// The first letter, in either case, chooses the type, and type 2 takes its factor from the next
// two characters: "F10" gives type 2 and factor 10. Anything else, empty text included, gives type
// 0, which the scan treats like type 3 and leaves as the raw word.
void DecodeRuvoChannelCode(const QString& text, qint16& type, qint16& factor) {
    const QChar first = text.isEmpty() ? QChar() : text[0].toUpper();
    type = 0;
    factor = 0;
    if (first >= 'A' && first <= 'E')
        type = 1;
    else if (first >= 'F' && first <= 'J') {
        type = 2;
        factor = qint16(Val(text.mid(1, 2)));
    } else if (first >= 'P' && first <= 'S')
        type = 3;
}

// Checks the header without changing the reader state, and leaves the file positioned after the
// last record read, so a caller must seek before reading on.
std::optional<RuvoHeaderShape> ruvoHeaderShape(QIODevice& file, QString* problem) {
    auto refuse = [&](const QString& why) -> std::optional<RuvoHeaderShape> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    constexpr int length = RuvoReaderState::RecordLength;
    file.seek(0);
    const QByteArray first = file.read(length);
    if (first.size() < length)
        return refuse("it is shorter than a header record of " + CStr(length) + " bytes");
    RuvoHeaderShape shape;
    // Both counts are single characters offset from a base: "3" (51) means 3 records and "$" (36)
    // means 4 words.
    shape.records = int(uchar(first[9])) - 48;
    shape.words = int(uchar(first[10])) - 32;
    if (shape.records < 1 || shape.records > 20 || shape.words < 1 || shape.words > 15)
        return refuse("its first record names " + CStr(shape.records) + " header records of " +
                      CStr(shape.words) + " words (1 to 20 records of 1 to 15 words are read)");
    for (int k = 2; k <= shape.records; ++k) {
        const QByteArray rec = file.read(length);
        if (rec.size() < length)
            return refuse("its header record " + CStr(k) + " of " + CStr(shape.records) +
                          " is cut short");
        if (rec[0] != 'H' && rec[0] != 'T' && rec[0] != 'L')
            return refuse("its header record " + CStr(k) + " is not a hole, tool or log record");
    }
    return shape;
}

// Mode 0 reads the header alone and leaves `scans` untouched; mode 1 also loads the data with gain
// and offset applied; a higher mode loads it without them. A file that cannot be opened raises a
// fault, while a refused one returns false with `records` at 0.
bool Corvan_old_fileopen(const QString& path, int mode, qint32& records, qint32& scans) {
    const platform::RoutineScope routineScope("Logdisplay1-Corvan_old_fileopen");
    RuvoReaderState& r = ruvoReader();
    r.RuvoFileName = QFileInfo(path).fileName();
    platform::setStep(1);
    QFile file(path);
    if (!platform::openFileForReading(file)) platform::raiseFault(platform::errFileNotFound);
    // The length is capped at what 32 bits hold, and the record count and the scan loop both stop
    // at it.
    r.RuvoFileLength = qint32(std::min<qint64>(file.size(), std::numeric_limits<qint32>::max()));
    resetBeforeReading(r);
    records = 0;
    r.RuvoProblem.clear();
    // Only a whole header that says how many records and words it has can place the data.
    const std::optional<RuvoHeaderShape> shape = ruvoHeaderShape(file, &r.RuvoProblem);
    if (!shape) return false;
    const int n = shape->records;
    const int w = shape->words;
    r.RuvoHeaderCount = qint16(n);
    r.RuvoWordCount = qint16(w);
    // The shape check has already read through the header, so the parsing starts over. Entries in
    // the first record begin at byte 11, behind the two counts; in later ones at byte 1, behind
    // the record letter. "L" records pass the check but nothing is taken from them.
    file.seek(0);
    readHeaderEntries(recordText(file.read(RuvoReaderState::RecordLength)), 11);
    for (int k = 2; k <= n; ++k) {
        const QByteArray text = recordText(file.read(RuvoReaderState::RecordLength));
        if (text.startsWith('H'))
            readHeaderEntries(text, 1);
        else if (text.startsWith('T'))
            readToolRecord(text);
    }
    // A header number that could not be kept refuses the file before the loaded-log store is
    // touched.
    if (!r.RuvoProblem.isEmpty()) return false;
    platform::setStep(2);
    // The count is tested as well because the reset does not clear the names from log 3 on, so a
    // name there may come from an earlier file.
    const bool sonic = r.RuvoLogName(3).trimmed() == QLatin1String("SONIC") && r.RuvoLogCount >= 3;
    const int size = sonic ? SonicRecord : 2 * w + 5;
    const int depthAt = sonic ? 3000 : 0;
    const qint64 dataStart = qint64(n) * RuvoReaderState::RecordLength;
    // Counts whole records, a cut-off tail left out: with 4 words a record is 13 bytes, so 1310
    // data bytes give 100. The two leading records that the scan skips are included.
    records = qint32(std::max<qint64>(0, (r.RuvoFileLength - dataStart) / size));
    // Records count from 1 here; a depth that cannot be read in full gives 0.
    auto rawDepth = [&](qint64 record) {
        file.seek(dataStart + (record - 1) * size + depthAt);
        const QByteArray b = file.read(3);
        return b.size() == 3 ? ruvoDepth24(reinterpret_cast<const uchar*>(b.constData())) : 0;
    };
    if (records > 0) {
        r.RuvoStartDepth = float(rawDepth(1) * 0.01 * r.RuvoDepthScale);
        r.RuvoEndDepth = float(rawDepth(records) * 0.01 * r.RuvoDepthScale);
    }
    std::vector<qint32> sampled;
    // Up to ten depths are sampled, at records 50, 100 and so on to 500, instead of reading the
    // whole file.
    for (qint64 k = 50; k <= 500 && k <= records; k += 50) sampled.push_back(rawDepth(k));
    r.RuvoStep = 0;
    // A step is set if the sampled depths are evenly spaced: 250 units between samples give 250 /
    // 50 * 0.01 = 0.05 at full scale. Uneven spacing, or fewer than 100 records, leaves it at 0.
    if (sampled.size() >= 2) {
        const qint32 firstDiff = sampled[1] - sampled[0];
        bool same = true;
        for (size_t i = 2; i < sampled.size(); ++i)
            same = same && sampled[i] - sampled[i - 1] == firstDiff;
        if (same) r.RuvoStep = float(firstDiff / 50.0 * 0.01 * r.RuvoDepthScale);
    }
    platform::setStep(3);
    if (mode >= 1) {
        // This replaces the start and end depths found above with those of the kept scans, if
        // there are any.
        scanTRVdatavalues(mode, file, dataStart, w, r.RuvoNullValue, size, depthAt);
        scans = loadedLogStore().ScanCount;
    }
    return true;
}
