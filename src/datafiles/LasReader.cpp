#include "datafiles/LasReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

#include <algorithm>
#include <iterator>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileScreen.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"

namespace {

// 1-based position of what in the window from `from`, 0 when it is not there.
qint32 findFrom(qint32 from, const QByteArray& what) {
    const QByteArray& text = lasReader().LASText;
    if (from < 1) from = 1;
    const qsizetype at = text.indexOf(what, from - 1);
    return at < 0 ? 0 : qint32(at + 1);
}

QString windowText(qint32 from, qint32 to) {  // positions from..to - 1
    return QString::fromLatin1(lasReader().LASText.mid(from - 1, std::max(0, to - from)));
}

// The window of the file from offset. A carriage return that does not stand before a line feed
// ends its line as well: it becomes a line feed, so every search finds the lines of a file
// written with CR, LF or CR LF line ends alike, at the same positions. (One byte more is read to
// see what follows a CR at the window's end.)
void readWindow(platform::BinaryFile& file, qint64 offset) {
    QByteArray text = file.readUpTo(offset, LasReaderState::WindowLength + 1);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
    text.truncate(LasReaderState::WindowLength);
    lasReader().LASText = text;
}

// The lines of an open file from a position, one at a time, each ended by CR, LF or CR LF (or the
// file's end), read through a buffer so the file is never held whole.
class DataLines {
  public:
    DataLines(QFile& file, qint64 from) : file_(file) { file_.seek(from); }
    // The next line without its end; false when the file has no more.
    bool next(QByteArray& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (at_ == buffer_.size()) {
                buffer_ = file_.read(BufferBytes);
                at_ = 0;
                if (buffer_.isEmpty()) return any;
            }
            if (afterCR_) {
                afterCR_ = false;
                if (buffer_[at_] == '\n') {
                    ++at_;
                    ++position_;
                    continue;
                }
            }
            const char* begin = buffer_.constData() + at_;
            const char* end = buffer_.constData() + buffer_.size();
            const char* stop =
                std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
            line.append(begin, stop - begin);
            position_ += stop - begin;
            at_ += stop - begin;
            any = true;
            if (stop == end) continue;
            afterCR_ = *stop == '\r';
            ++at_;
            ++position_;
            return true;
        }
    }
    // Bytes passed since the start position.
    qint64 passed() const { return position_; }

  private:
    static constexpr qint64 BufferBytes = 64 * 1024;
    QFile& file_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    qint64 position_ = 0;
    bool afterCR_ = false;
};

void showProgress(qint64 position, qint64 length) {
    if (RunFileScreen* screen = runFileScreen())
        screen->setProgress(
            length > 0 ? int(std::min(99.9, double(position) * 100.0 / double(length))) : 0);
}

// What a walk over the data lines found.
struct DataWalk {
    LasDataNotes notes;    // what was left out or read as gaps
    qint32 commaLine = 0;  // the first line holding a number with a decimal comma
    QString commaWord;
    // The lowest number among the values the store takes (infinity when there is none).
    float lowest = std::numeric_limits<float>::infinity();
};

// Counts one more of a kind of fault, keeping the line of the first.
void note(qint32& count, qint32& firstLine, qint32 line, qint32 more = 1) {
    if (more <= 0) return;
    if (count == 0) firstLine = line;
    count += more;
}

// The line number in the file of a position in the window read from the file's start: one more
// than the line ends before it.
qint32 lineNumberAt(qint32 pos) {
    return qint32(lasReader().LASText.left(pos - 1).count('\n')) + 1;
}

QString decimalCommaProblem(qint32 line, const QString& word) {
    return "Line " + CStr(line) + " holds \"" + word + "\", a number written with a decimal comma.";
}

// Walks the data lines of the open file from LASDataPos, the first of them line `firstLine` of the
// file. With `load`, the values go into the store and the curves' ranges (the store is not touched
// without it); the walk stops at a line holding a number with a decimal comma.
DataWalk walkLASdatavalues(QFile& file, float null, bool load, qint32 firstLine) {
    const platform::RoutineScope routineScope("Logdisplay1-scanLASdatavalues");
    LasReaderState& las = lasReader();
    LoadedLogStore& st = loadedLogStore();
    RunFileScreen* screen = runFileScreen();
    if (load) {
        las.LASScanCount = 0;
        if (screen) screen->setStatusPanel("Loading data values from file");
        showProgress(las.LASDataPos, las.LASFileLength);
    }

    const int curves = std::min<int>(las.LASCurveCount, LasReaderState::MaxLoadedCurves);
    OneBased<float*, LasReaderState::MaxLoadedCurves> column{};
    if (load)
        for (int c = 1; c <= curves; ++c) {
            column(c) = st.loadLogData(1, c);
            st.currentIsAsRead(c);
        }
    DataWalk walk;
    LasDataNotes& notes = walk.notes;
    LasReaderState::LineValues values{};
    DataLines lines(file, las.LASDataPos - 1);
    QByteArray line;
    qint32 lineNumber = firstLine - 1;
    qint32 read = 0;
    while (lines.next(line)) {
        ++lineNumber;
        LasLineFacts facts;
        const LasDataLine kind = ParseLASDataLine(QString::fromLatin1(line), null, values, &facts);
        if (kind == LasDataLine::DecimalComma) {
            walk.commaLine = lineNumber;
            walk.commaWord = facts.commaWord;
            break;
        }
        if (kind == LasDataLine::Unreadable || kind == LasDataLine::TooManyValues)
            note(notes.skippedLines, notes.firstSkippedLine, lineNumber);
        if (kind == LasDataLine::NoDepth)
            note(notes.linesWithoutDepth, notes.firstLineWithoutDepth, lineNumber);
        if (kind == LasDataLine::Short) note(notes.shortLines, notes.firstShortLine, lineNumber);
        if (kind == LasDataLine::Values || kind == LasDataLine::Short) {
            note(notes.tooLargeValues, notes.firstTooLargeLine, lineNumber, facts.tooLarge);
            note(notes.notNumbers, notes.firstNotNumberLine, lineNumber, facts.notNumbers);
        }
        if (kind != LasDataLine::Values && kind != LasDataLine::Short) continue;
        for (int c = 1; c <= curves; ++c)
            if (!isNoData(values(c), null) && !std::isnan(values(c)))
                walk.lowest = std::min(walk.lowest, values(c));
        if (!load) continue;
        const qint32 n = ++read;
        if (n % 50 == 0) showProgress(las.LASDataPos - 1 + lines.passed(), las.LASFileLength);
        if (n <= LoadedLogStore::MaxScans)
            for (int c = 1; c <= curves; ++c) column(c)[n - 1] = values(c);
        for (int c = 1; c <= curves; ++c) {
            const float v = values(c);
            // A scan's depth is never a gap, even where it is the null's number.
            if (isNoData(v, null) && c > 1) continue;
            if (!las.LASCurveHasRange(c)) {
                las.LASCurveHasRange(c) = true;
                las.LASCurveMin(c) = v;
                las.LASCurveMax(c) = v;
            } else {
                las.LASCurveMin(c) = std::min(las.LASCurveMin(c), v);
                las.LASCurveMax(c) = std::max(las.LASCurveMax(c), v);
            }
        }
    }
    if (!load) return walk;
    las.LASScanCount = read;
    st.ScanCount = std::min<qint32>(read, LoadedLogStore::MaxScans);
    st.LoadedNullValue = null;
    st.LoadedRunTool.clear();
    st.LoadedRunChannels = 0;
    st.LogsNotLoaded = std::max(0, las.LASFileCurves - LasReaderState::MaxLoadedCurves);
    st.displayFollowsLogData();
    if (screen) {
        screen->setProgress(0);
        screen->setStatusPanel(QString());
    }
    return walk;
}

// What a gap is stored as for a file whose NULL is no number: -999.25, the usual LAS null, when
// every number of the data lies above it, else the value next below the lowest. No number of the
// data is then taken for a gap, and a gap stays a value the review can place like any other.
float nullBelowData(float lowest) {
    constexpr float usual = -999.25f;
    if (lowest > usual) return usual;
    return std::nextafter(lowest, -std::numeric_limits<float>::infinity());
}

// Where a section starts.
struct SectionMarker {
    qint64 offset = -1;  // the 0-based offset of its "~"; -1 when the file has none
    qint32 line = 0;     // the line number in the file of the line holding it
};

// Where a search for a section marker starts: an offset in the file, the line ends before it, and
// whether only blanks stand between the start of its line (or of the file) and it.
struct SearchStart {
    qint64 offset = 0;
    qint32 lineEnds = 0;
    bool atLineStart = true;
};

// The first marker of a section ("~A", "~C") from `start` that starts a line (blanks before it
// aside), for a section starts with its "~" there; a marker inside a line (a remark, a line of
// other information, a well's name or a date's description) starts nothing. It is found wherever
// it stands: parameter and other-information sections are often long. The file is searched window
// by window, each window starting on the last character of the one before, so a marker across two
// windows is found as well; the line ends of each window but its last character are counted on
// the way.
SectionMarker findSectionMarker(platform::BinaryFile& file, const QByteArray& what,
                                SearchStart start = {}) {
    const QByteArray& text = lasReader().LASText;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    SectionMarker marker;
    qint64 from = start.offset;
    qint32 lineEnds = start.lineEnds;
    // Whether only blanks stand between the start of a line (or of the file) and the window's.
    bool lineBeforeWindow = start.atLineStart;
    // Whether only blanks stand in the window between the start of a line and `at`.
    const auto startsLine = [&](qsizetype at) {
        while (at > 0 && blank(text[at - 1])) --at;
        return at == 0 ? lineBeforeWindow : text[at - 1] == '\n';
    };
    for (;;) {
        readWindow(file, from);
        for (qsizetype at = text.indexOf(what); at >= 0; at = text.indexOf(what, at + 1)) {
            if (!startsLine(at)) continue;
            marker.offset = from + at;
            marker.line = lineEnds + qint32(text.left(at).count('\n')) + 1;
            return marker;
        }
        if (text.size() < LasReaderState::WindowLength) return marker;
        const qsizetype step = text.size() - 1;
        lineBeforeWindow = startsLine(step);
        lineEnds += qint32(text.left(step).count('\n'));
        from += step;
    }
}

}  // namespace

LasReaderState& lasReader() {
    return platform::ownedState<LasReaderState>();
}

std::optional<DepthUnits> lasDepthUnits(const QString& unit) {
    // As LAS writers spell them: the letter, the abbreviation or the word, in either letter case
    // and with British or American spelling.
    static const char* const metres[] = {"M", "METRE", "METRES", "METER", "METERS"};
    static const char* const feet[] = {"F", "FT", "FOOT", "FEET"};
    const QString word = unit.trimmed();
    const auto among = [&word](const auto& spellings) {
        return std::any_of(std::begin(spellings), std::end(spellings), [&word](const char* s) {
            return word.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
        });
    };
    if (among(metres)) return DepthUnits::Metres;
    if (among(feet)) return DepthUnits::Feet;
    return std::nullopt;
}

QStringList LASDataNotesTexts() {
    const LasDataNotes& n = lasReader().LASNotes;
    QStringList texts;
    if (n.curvesLeftOut > 0) {
        const bool one = n.curvesLeftOut == 1;
        texts << CStr(n.curvesLeftOut) + (one ? " curve" : " curves") + " past the 20th " +
                     (one ? "was" : "were") + " left out; the first is " +
                     lasReader().LASCurveName(LasReaderState::MaxLoadedCurves + 1) + ", on line " +
                     CStr(n.firstCurveLeftOutLine);
    }
    if (n.skippedLines > 0) {
        const bool one = n.skippedLines == 1;
        texts << CStr(n.skippedLines) + (one ? " data line" : " data lines") +
                     " could not be split into one value for each curve and " +
                     (one ? "was" : "were") + " left out; the first is line " +
                     CStr(n.firstSkippedLine);
    }
    if (n.linesWithoutDepth > 0) {
        const bool one = n.linesWithoutDepth == 1;
        texts << CStr(n.linesWithoutDepth) + (one ? " data line has" : " data lines have") +
                     " no depth (the file's null, a word that is not a number or a number too "
                     "large to be held) and " +
                     (one ? "was" : "were") + " left out; the first is line " +
                     CStr(n.firstLineWithoutDepth);
    }
    if (n.shortLines > 0) {
        const bool one = n.shortLines == 1;
        texts << CStr(n.shortLines) + (one ? " data line holds" : " data lines hold") +
                     " fewer values than curves, and the curves after " + (one ? "its" : "their") +
                     " last value are gaps; the first is line " + CStr(n.firstShortLine);
    }
    if (n.tooLargeValues > 0) {
        const bool one = n.tooLargeValues == 1;
        texts << CStr(n.tooLargeValues) + (one ? " value is" : " values are") +
                     " too large to be held and " + (one ? "is a gap" : "are gaps") +
                     "; the first is on line " + CStr(n.firstTooLargeLine);
    }
    if (n.notNumbers > 0) {
        const bool one = n.notNumbers == 1;
        texts << CStr(n.notNumbers) +
                     (one ? " value is not a number and is a gap"
                          : " values are not numbers and are gaps") +
                     "; the first is on line " + CStr(n.firstNotNumberLine);
    }
    return texts;
}

QString LASLineMnemonic(const QString& line) {
    const qsizetype dot = line.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : line.left(dot).trimmed();
}

namespace {

// A header line found by its mnemonic, with 1-based window positions of its parts.
struct HeaderLine {
    qint32 dot = 0;         // the first "." (ends the mnemonic)
    qint32 blank = 0;       // the first blank after it (ends the unit)
    qint32 colon = 0;       // the line's last ":" after the blank (ends the value)
    qint32 firstColon = 0;  // the first ":" after the blank
    qint32 end = 0;         // the line feed, or the window's end
};

// The first line starting at or after pos whose mnemonic is key. A key written inside another
// word ("VERS" in "~VERSION", "DATE" in "UPDATE CREEK", "NULL" in "NULLPL.") is not the key.
std::optional<HeaderLine> findHeaderLine(qint32 pos, const QString& key) {
    const QByteArray& text = lasReader().LASText;
    const qint32 size = qint32(text.size());
    qint32 start = pos;
    if (start < 1) start = 1;
    if (start > 1 && text[start - 2] != '\n') {
        const qint32 lf = findFrom(start, "\n");
        if (lf == 0) return std::nullopt;
        start = lf + 1;
    }
    while (start <= size) {
        const qint32 lf = findFrom(start, "\n");
        const qint32 end = lf == 0 ? size + 1 : lf;
        const QString line = windowText(start, end);
        if (LASLineMnemonic(line) == key) {
            HeaderLine h;
            h.end = end;
            h.dot = start + qint32(line.indexOf(QLatin1Char('.')));
            const qsizetype blank = line.indexOf(QLatin1Char(' '), h.dot - start + 1);
            const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
            if (blank < 0 || colon < blank) return std::nullopt;
            h.blank = start + qint32(blank);
            h.colon = start + qint32(colon);
            h.firstColon = start + qint32(line.indexOf(QLatin1Char(':'), blank));
            return h;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The text of a well-block entry (company, well, date) whose value GetLASHeaderValue gave. LAS 1.x
// files put these after the colon, behind a description ("COMP.  COMPANY:  ACME"); version 2
// files before it.
QString wellText(qint32 from, const QString& key, const QString& value) {
    const float version = lasReader().LASVersion;
    if (version < 1.0f || version >= 2.0f) return value.trimmed();
    const std::optional<HeaderLine> h = findHeaderLine(from, key);
    const QString after = h ? windowText(h->firstColon + 1, h->end).trimmed() : QString();
    return after.isEmpty() ? value.trimmed() : after;
}

// Where the section whose marker line holds `from` ends: the start of the next line that begins
// a section ("~", blanks before it aside), or one past the window.
qint32 sectionEnd(qint32 from) {
    const QByteArray& text = lasReader().LASText;
    const qint32 size = qint32(text.size());
    qint32 lf = findFrom(from, "\n");
    while (lf != 0) {
        qint32 at = lf + 1;
        while (at <= size && (text[at - 1] == ' ' || text[at - 1] == '\t')) ++at;
        if (at <= size && text[at - 1] == '~') return lf + 1;
        lf = findFrom(lf + 1, "\n");
    }
    return size + 1;
}

// Where the first line starting from `from` and before `to` whose mnemonic is key starts, however
// it goes on; 0 when there is none.
qint32 mnemonicLineAt(qint32 from, qint32 to, const QString& key) {
    qint32 start = from;
    while (start < to) {
        const qint32 lf = findFrom(start, "\n");
        const qint32 end = lf == 0 ? to : std::min(lf, to);
        if (LASLineMnemonic(windowText(start, end)) == key) return start;
        start = end + 1;
    }
    return 0;
}

// Why the header line starting at `at`, whose mnemonic is key, gives no value: no blank ends its
// unit before a colon, or no colon ends its value.
QString unreadableHeaderLine(qint32 at, const QString& key) {
    QString line;
    qint32 next = 0;
    GetLASLine(at, line, next);
    const qsizetype dot = line.indexOf(QLatin1Char('.'));
    const qsizetype blank = line.indexOf(QLatin1Char(' '), dot + 1);
    const qsizetype colon = line.indexOf(QLatin1Char(':'), dot + 1);
    const bool unitEnds = blank >= 0 && !(colon >= 0 && colon < blank);
    return "Line " + CStr(lineNumberAt(at)) + " holds the " + key + " line with no " +
           (unitEnds ? "colon after its value." : "blank after its unit.");
}

// The first marker from `from` that starts a line (blanks before it aside); 0 when there is none.
// A marker inside a line, in a remark or a description, starts no section.
qint32 findMarkerFrom(qint32 from, const QByteArray& marker) {
    const QByteArray& text = lasReader().LASText;
    for (qint32 at = findFrom(from, marker); at != 0; at = findFrom(at + 1, marker)) {
        qint32 before = at - 1;
        while (before >= 1 && (text[before - 1] == ' ' || text[before - 1] == '\t')) --before;
        if (before == 0 || text[before - 1] == '\n') return at;
    }
    return 0;
}

}  // namespace

void GetLASHeaderValue(qint32& pos, const QString& key, QString& value, QString& unit,
                       int& status) {
    status = 1;
    const std::optional<HeaderLine> h = findHeaderLine(pos, key);
    if (!h) return;
    unit = windowText(h->dot + 1, h->blank + 1);
    value = windowText(h->blank, h->colon);
    pos = h->colon;
    status = 0;
}

void GetLASLine(qint32 pos, QString& line, qint32& next) {
    const QByteArray& text = lasReader().LASText;
    const qint32 lf = findFrom(pos, "\n");
    const qint32 end = lf == 0 ? qint32(text.size()) + 1 : lf;
    line = windowText(pos, end);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    next = end + 1;
}

qint32 getLAScurvedata(platform::BinaryFile& file, qint64 offset, qint32 line) {
    const platform::RoutineScope routineScope("Logdisplay1-getLAScurvedata");
    LasReaderState& las = lasReader();
    las.LASCurveCount = 0;
    las.LASFileCurves = 0;
    las.LASCurveHasRange.v.fill(false);
    // A curve without any value shows the range 0 to 0, never that of the file read before.
    las.LASCurveMin.v.fill(0.0f);
    las.LASCurveMax.v.fill(0.0f);
    qint32 leftOutLine = 0;
    // The section runs to the next line that starts with a "~" (blanks before it aside), as every
    // section starts: a "~" inside a line, in a curve's description ("~approx. 5%") or a remark,
    // ends nothing. An array tool's hundreds of curves run past a window: the section is read
    // window by window, each from the line the one before cut (a line longer than a window is
    // taken as far as the window holds it, and its rest passed over).
    bool sectionLine = true;  // the ~C line, first
    bool restOfLine = false;  // the window starts inside a line already taken
    qint32 lineAt = line;     // the line number of the line at `pos`
    readWindow(file, offset);
    for (;;) {
        const qint32 size = qint32(las.LASText.size());
        const bool full = size >= LasReaderState::WindowLength;
        qint32 pos = 1;
        if (restOfLine) {
            const qint32 lf = findFrom(1, "\n");
            if (lf == 0 && !full) return leftOutLine;
            pos = lf == 0 ? size + 1 : lf + 1;
            restOfLine = lf == 0;
        }
        while (pos <= size) {
            const bool cut = full && findFrom(pos, "\n") == 0;
            // A line the window cuts is read whole from the next window.
            if (cut && pos > 1) break;
            restOfLine = cut;
            QString text;
            const qint32 thisLine = lineAt++;
            GetLASLine(pos, text, pos);
            pos = std::min(pos, size + 1);
            if (sectionLine) {
                sectionLine = false;
                continue;
            }
            const QString opening = text.trimmed();
            if (opening.startsWith(QLatin1Char('~'))) return leftOutLine;
            if (opening.startsWith(QLatin1Char('#'))) continue;
            const qsizetype dot = text.indexOf(QLatin1Char('.'));
            if (dot < 0) continue;
            if (++las.LASFileCurves == LasReaderState::MaxLoadedCurves + 1) leftOutLine = thisLine;
            if (las.LASCurveCount >= LasReaderState::MaxCurves) continue;
            const int c = ++las.LASCurveCount;
            las.LASCurveName(c) = text.left(dot).trimmed();
            const qsizetype blank = text.indexOf(QLatin1Char(' '), dot + 1);
            las.LASCurveUnits(c) =
                blank < 0 ? text.mid(dot + 1) : text.mid(dot + 1, blank - dot - 1);
            const qsizetype colon = text.indexOf(QLatin1Char(':'), dot + 1);
            const QString description = colon < 0 ? QString() : text.mid(colon + 1).trimmed();
            const qsizetype space = description.indexOf(QLatin1Char(' '));
            las.LASCurveTitle(c) = space < 0 ? description : description.mid(space + 1).trimmed();
        }
        if (!full) return leftOutLine;
        offset += pos - 1;
        readWindow(file, offset);
    }
}

namespace {

bool isValueSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Every word of every data line is looked at twice, so these are read by hand: a pattern
// matcher made most of the time a long file takes to read.

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// From `at`: past a sign, if any.
qsizetype pastSign(const QString& text, qsizetype at) {
    return at < text.size() && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))
               ? at + 1
               : at;
}

// From `at`: past the digits there, counting them.
qsizetype pastDigits(const QString& text, qsizetype at, qsizetype& digits) {
    const qsizetype from = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    digits = at - from;
    return at;
}

// From the start: past a sign, digits and a point with digits ("12", "12.", "12.5", ".5"); -1 when
// the text does not start so.
qsizetype pastMantissa(const QString& text) {
    qsizetype whole = 0;
    qsizetype at = pastDigits(text, pastSign(text, 0), whole);
    if (at < text.size() && text[at] == QLatin1Char('.')) {
        qsizetype fraction = 0;
        at = pastDigits(text, at + 1, fraction);
        return whole + fraction > 0 ? at : -1;
    }
    return whole > 0 ? at : -1;
}

// Whether the whole text is one number (sign, digits with at most one point, an exponent).
bool isWholeNumber(const QString& text) {
    qsizetype at = pastMantissa(text);
    if (at < 0) return false;
    const auto exponent = [](QChar c) {
        return c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') ||
               c == QLatin1Char('D');
    };
    if (at < text.size() && exponent(text[at])) {
        qsizetype digits = 0;
        at = pastDigits(text, pastSign(text, at + 1), digits);
        if (digits == 0) return false;
    }
    return at == text.size();
}

// Whether a word is a number written with a decimal comma: digits, a comma, digits.
bool hasDecimalComma(const QString& word) {
    qsizetype whole = 0;
    qsizetype at = pastDigits(word, pastSign(word, 0), whole);
    if (at < word.size() && word[at] == QLatin1Char('.')) {
        qsizetype fraction = 0;
        at = pastDigits(word, at + 1, fraction);
        if (fraction == 0) return false;
    } else if (whole == 0) {
        return false;
    }
    return at + 1 < word.size() && word[at] == QLatin1Char(',') && isDigit(word[at + 1]);
}

// The blank-separated words of a text.
QStringList wordsOf(const QString& text) {
    QStringList words;
    qsizetype at = 0;
    while (at < text.size()) {
        while (at < text.size() && isValueSeparator(text[at])) ++at;
        const qsizetype start = at;
        while (at < text.size() && !isValueSeparator(text[at])) ++at;
        if (at > start) words << text.mid(start, at - start);
    }
    return words;
}

// Whether a depth lies on the well block's grid: STRT and whole STEPs from it to STOP (to a
// hundredth of a step, as Singles hold them). A file whose STRT, STOP or STEP is no number, or
// whose STEP is 0 (depths at irregular spacing), has no grid.
bool onWellGrid(float depth) {
    const LasReaderState& las = lasReader();
    const double start = las.LASStart;
    const double step = las.LASStep;
    if (!std::isfinite(start) || !std::isfinite(las.LASStop) || !std::isfinite(step) || step == 0.0)
        return false;
    const double steps = (double(depth) - start) / step;
    const double last = (double(las.LASStop) - start) / step;
    constexpr double slack = 0.01;
    // Whichever way STEP's sign points: some files write it unsigned for depths going up.
    return steps >= std::min(0.0, last) - slack && steps <= std::max(0.0, last) + slack &&
           std::abs(steps - std::round(steps)) <= slack;
}

}  // namespace

LasDataLine ParseLASDataLine(const QString& line, float null, LasReaderState::LineValues& values,
                             LasLineFacts* facts) {
    values.v.fill(null);
    const QStringList words = wordsOf(line);
    if (words.isEmpty() || words.first().startsWith(QLatin1Char('#'))) return LasDataLine::Blank;
    // "123,42" would read as 123: a value written with a decimal comma is no value of this file.
    for (const QString& w : words)
        if (hasDecimalComma(w)) {
            if (facts) facts->commaWord = w;
            return LasDataLine::DecimalComma;
        }
    const int inFile = lasReader().LASFileCurves;
    const int curves = std::min<int>(lasReader().LASCurveCount, LasReaderState::MaxLoadedCurves);
    // More values than curves (two depth steps on one line, or a curve missing from the ~C
    // section): which value belongs to which curve cannot be told.
    if (words.size() > inFile) return LasDataLine::TooManyValues;
    // On a line with fewer values than curves, a word that is not one whole number may hold two
    // values run together (or overflow marks over two columns): which value belongs to which
    // curve cannot be told either.
    if (words.size() < inFile && !std::all_of(words.begin(), words.end(), isWholeNumber))
        return LasDataLine::Unreadable;
    // A scan is placed by its depth, the first curve: a line whose depth is no number, the null
    // or a number no Single holds has none, and stored with the null for its depth it would be
    // drawn at a depth the file never held. A depth on the well block's grid is a depth the file
    // holds, though, even where it is the null's number (a NULL of 999.25 in a file from 999.5
    // up in steps of 0.25).
    if (!isWholeNumber(words.first())) return LasDataLine::NoDepth;
    const std::optional<float> depth = singleValue(words.first());
    if (!depth || (isNoData(*depth, null) && !onWellGrid(*depth))) return LasDataLine::NoDepth;
    const QString& nullWord = lasReader().LASNullWord;
    for (int c = 1; c <= std::min<int>(curves, int(words.size())); ++c) {
        // A word that is no number ("NaN", "ERR", "-", a time) is no value, nor is a number no
        // Single can hold: read as its leading number, or as 0, either would draw a trace to a
        // value the file never held and widen the curve's scale to it.
        const QString& word = words[c - 1];
        if (!isWholeNumber(word)) {
            // The file's own null word is a gap the file marks: nothing is lost, nothing to tell.
            if (facts && !isNoData(word, nullWord)) ++facts->notNumbers;
            continue;
        }
        const std::optional<float> v = singleValue(word);
        values(c) = v ? *v : null;
        if (!v && facts) ++facts->tooLarge;
    }
    return words.size() < inFile ? LasDataLine::Short : LasDataLine::Values;
}

bool LASfileopen(const QString& path, int mode, qint32& count) {
    const platform::RoutineScope routineScope("Logdisplay1-LASfileopen");
    LasReaderState& las = lasReader();
    RunFileScreen* screen = runFileScreen();
    if (screen) screen->setBusyPointer(true);
    DoEvents();
    count = -1;
    // The file's name within its folder, as the run-file reader names a run file.
    las.LASFileName = QFileInfo(path).fileName();
    platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
    las.LASFileLength = qint32(std::min<qint64>(file.length(), std::numeric_limits<qint32>::max()));
    readWindow(file, 0);

    auto problem = [&](const QString& why = QString()) {
        MsgBox(why.isEmpty() ? QStringLiteral("Problems with LAS file")
                             : "Problems with LAS file\r\n\r\n" + why,
               vbOKOnly, "Tarvik");
        if (screen) screen->setBusyPointer(false);
        return false;
    };
    qint32 pos = 1;
    QString value;
    QString unit;
    int status = 0;
    // "0,10" would read as 0: a header number written with a decimal comma is refused, named by
    // its line, as one among the data is.
    const auto commaIn = [&](const QString& value) {
        const QString word = value.trimmed();
        return hasDecimalComma(word) ? decimalCommaProblem(lineNumberAt(pos), word) : QString();
    };
    // A header number no Single holds is named by its line and key, as a data value is.
    const auto tooLarge = [&](const QString& key, const QString& word) {
        return problem("Line " + CStr(lineNumberAt(pos)) + " holds " + key + " \"" + word +
                       "\", a number too large to be held.");
    };
    GetLASHeaderValue(pos, "VERS", value, unit, status);
    if (status != 0) return problem();
    if (const QString comma = commaIn(value); !comma.isEmpty()) return problem(comma);
    std::optional<float> number = singleValue(value);
    if (!number) return tooLarge(QStringLiteral("VERS"), value.trimmed());
    las.LASVersion = *number;
    // A wrapped file spreads one depth's values over several lines, which are read one line a
    // scan: refused rather than read into the wrong curves.
    qint32 wrapPos = 1;
    GetLASHeaderValue(wrapPos, "WRAP", value, unit, status);
    // The flag is the text before the line's first colon: a description may hold colons of its
    // own ("YES : MULTIPLE LINES PER DEPTH STEP: SEE ~A").
    if (status == 0 && value.section(':', 0, 0).trimmed().compare("YES", Qt::CaseInsensitive) == 0)
        return problem(
            "The file is wrapped (WRAP YES): its depth steps run over several lines, "
            "which this program does not read.");
    const qint32 well = findMarkerFrom(pos, "~W");
    if (well == 0) return problem();
    // The well section's lines come in any order. The depths and the null are needed to place and
    // read the data; the company, well and date are the file's details, empty when not given.
    const qint32 wellEnd = sectionEnd(well);
    struct Key {
        const char* key;
        float* number;
        QString* text;
    } const keys[] = {{"STRT", &las.LASStart, nullptr},   {"STOP", &las.LASStop, nullptr},
                      {"STEP", &las.LASStep, nullptr},    {"NULL", &las.LASNull, nullptr},
                      {"COMP", nullptr, &las.LASCompany}, {"WELL", nullptr, &las.LASWell},
                      {"DATE", nullptr, &las.LASDate}};
    las.LASNullWord.clear();
    // The curve section is looked for after the last of them.
    qint32 lastKey = pos;
    for (const Key& k : keys) {
        const QString key = QString::fromLatin1(k.key);
        const qint32 at = mnemonicLineAt(well, wellEnd, key);
        if (at == 0) {
            if (k.number)
                return problem("The well section (~W) from line " + CStr(lineNumberAt(well)) +
                               " has no " + key + " line.");
            k.text->clear();
            continue;
        }
        pos = at;
        GetLASHeaderValue(pos, key, value, unit, status);
        if (status != 0) return problem(unreadableHeaderLine(at, key));
        lastKey = std::max(lastKey, pos);
        if (k.number) {
            if (const QString comma = commaIn(value); !comma.isEmpty()) return problem(comma);
            // The number is the value's first word; some loggers write a unit or a word after it
            // ("100.0 M", "0.1 metres"). A first word that is not wholly a number ("NaN", "-",
            // "n/a", none) gives no number: read as its leading number or as 0, a NULL of "NaN"
            // would make every 0 of the data a gap and a STRT of "-" a depth of 0.
            const QString word = wordsOf(value).value(0);
            if (isWholeNumber(word)) {
                number = singleValue(word);
                if (!number) return tooLarge(QString::fromLatin1(k.key), word);
                *k.number = *number;
            } else {
                *k.number = std::numeric_limits<float>::quiet_NaN();
                if (k.number == &las.LASNull) las.LASNullWord = value.trimmed();
            }
        } else {
            *k.text = wellText(well, k.key, value);
        }
        if (k.number == &las.LASStep) las.LASUnits = unit.trimmed();
    }
    // The curve section follows the well section's lines, wherever it starts: a long parameter
    // section may stand before it. A "~C" inside a line (in the date's own description) starts
    // nothing.
    const SectionMarker curves = findSectionMarker(
        file, "~C", {lastKey, qint32(las.LASText.left(lastKey).count('\n')), false});
    if (curves.offset < 0)
        return problem("The file has no curve section (~C) after its well section (~W).");
    const qint32 firstCurveLeftOutLine = getLAScurvedata(file, curves.offset, curves.line);
    DoEvents();

    // The data lines are walked once to see that they can be read (and how many cannot) before
    // any goes into the store.
    las.LASNotes = LasDataNotes{};
    const SectionMarker data = findSectionMarker(file, "~A");
    if (data.offset < 0) return problem("The file has no data section (~A).");
    readWindow(file, data.offset);
    QString line;
    qint32 next = 0;
    GetLASLine(1, line, next);
    las.LASDataPos = qint32(data.offset) + next;
    file.close();
    QFile text(path);
    if (!platform::openFileForReading(text)) platform::raiseFault(platform::errFileNotFound);
    const DataWalk walk = walkLASdatavalues(text, las.LASNull, false, data.line + 1);
    if (walk.commaLine != 0) return problem(decimalCommaProblem(walk.commaLine, walk.commaWord));
    las.LASNotes = walk.notes;
    las.LASNotes.curvesLeftOut = std::max(0, las.LASFileCurves - LasReaderState::MaxLoadedCurves);
    las.LASNotes.firstCurveLeftOutLine = firstCurveLeftOutLine;
    // A NULL that is no number marks no number of the data (its words are gaps, as any word that
    // is no number is): gaps are stored as a number the data does not hold.
    if (std::isnan(las.LASNull)) las.LASNull = nullBelowData(walk.lowest);
    if (mode == 1) {
        walkLASdatavalues(text, las.LASNull, true, data.line + 1);
        count = las.LASScanCount;
    }
    DoEvents();
    if (screen) screen->setBusyPointer(false);
    return true;
}
