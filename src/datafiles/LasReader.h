#pragma once
// The LAS reader: LAS 2.0 text files of the kind the program's own export writes. It picks the
// version and the well information out of the header by key, lists the curves of the ~C section
// and, on request, loads the ~A data lines into the loaded-log store. Headers are read through a
// window of the file's first characters, the curve and data sections are looked for window by
// window however far into the file they start, the curve section is read window by window however
// long it is, and data is read one line at a time; the file is never read whole.

#include <QByteArray>
#include <QString>

#include <optional>

#include "core/Settings.h"
#include "platform/OneBased.h"

namespace platform {
class BinaryFile;
}

// What of a LAS file the store does not show as written: curves past those it holds, data lines
// left out, and values read as gaps. Each kind is counted with the file's line number of its
// first.
struct LasDataNotes {
    // Lines that cannot be split into one value a curve (values run together, or more values
    // than the file has curves): left out.
    qint32 skippedLines = 0;
    qint32 firstSkippedLine = 0;
    // Lines without a depth, the first curve: a word that is no number ("ERR", "NaN", "-"), the
    // file's null, or a number no Single holds (1.0E39). Left out, for a scan cannot be placed
    // without its depth.
    qint32 linesWithoutDepth = 0;
    qint32 firstLineWithoutDepth = 0;
    // Lines of numbers only, fewer than the curves: read, the curves after the last value gaps.
    qint32 shortLines = 0;
    qint32 firstShortLine = 0;
    // Numbers no Single holds (1.0E39): gaps.
    qint32 tooLargeValues = 0;
    qint32 firstTooLargeLine = 0;
    // Words that are no number, on a line of one word a curve ("NaN", "ERR", "-", a time, two
    // values run together), other than the file's own null word: gaps.
    qint32 notNumbers = 0;
    qint32 firstNotNumberLine = 0;
    // Curves of the ~C section past the 20th: listed, but no value of theirs is loaded (the line
    // is that of the 21st curve).
    qint32 curvesLeftOut = 0;
    qint32 firstCurveLeftOutLine = 0;

    bool any() const {
        return skippedLines > 0 || linesWithoutDepth > 0 || shortLines > 0 || tooLargeValues > 0 ||
               notNumbers > 0 || curvesLeftOut > 0;
    }
};

struct LasReaderState {
    static constexpr int WindowLength = 20000;
    static constexpr int MaxCurves = 50;
    static constexpr int MaxLoadedCurves = 20;

    QByteArray LASText;  // the window of the file the searches run in (positions from 1)
    qint32 LASFileLength = 0;
    QString LASFileName;  // the file's name
    float LASVersion = 0.0f;
    // STRT, STOP and STEP: NaN when the file writes a word that is not a number ("NaN", "-").
    float LASStart = 0.0f;
    float LASStop = 0.0f;
    float LASStep = 0.0f;
    QString LASUnits;
    // What a gap is stored as: NULL's value, or, when NULL is not a number, a number the data
    // does not hold.
    float LASNull = 0.0f;
    // NULL as written, trimmed, when it is not a number ("NaN", "-", "(null)"): a data word
    // written so, in the same letter case, is a gap the file marks. Empty for a NULL that is a
    // number.
    QString LASNullWord;
    QString LASCompany;
    QString LASWell;
    QString LASDate;
    // Curve i as (i), 1 to 50.
    template <class T>
    using PerCurve = OneBased<T, MaxCurves>;
    // The values of one data line, curve c as (c), for the curves the store takes.
    using LineValues = OneBased<float, MaxLoadedCurves>;

    qint16 LASCurveCount = 0;
    // Curves the ~C section holds, also those past the 50 listed: the values a data line holds.
    qint32 LASFileCurves = 0;
    PerCurve<QString> LASCurveName, LASCurveUnits, LASCurveTitle;
    PerCurve<float> LASCurveMin{}, LASCurveMax{};
    // Whether curve i met a value other than the null value (its range began).
    PerCurve<bool> LASCurveHasRange{};
    qint32 LASDataPos = 0;  // 1-based byte position of the first data line
    qint32 LASScanCount = 0;
    // What the data lines of the last file read held that is not shown as written.
    LasDataNotes LASNotes;
};

LasReaderState& lasReader();

// Reads the header and curves of a LAS file; with mode 1 also its data lines into the store, and
// count receives the lines read (else -1). Lines end at CR, LF or CR LF. In either mode the data
// lines are looked over and what they hold that is not shown as written is counted, with the
// curves past the 20th (LASNotes). The well section is the one whose "~W" starts a line, and its
// lines are read in any order; one without COMP, WELL or DATE leaves that detail empty. A missing
// VERS or section marker, a well section without STRT, STOP, STEP or NULL (named with the
// section's line), a line of these seven whose unit or value has no end (named with its line), a
// header number no Single holds, or one written with a decimal comma, a wrapped file, a file
// without a curve section after its well section or without a data section, or a data value
// written with a decimal comma shows "Problems with LAS file" (with the reason, where there is
// more to say than a missing marker) and gives false; the values read before it stay, and the
// store is not touched. A file that cannot be opened faults.
bool LASfileopen(const QString& path, int mode, qint32& count);

// The depth unit a LAS file's STEP line names (`LASUnits`), as LAS writers spell it, in any letter
// case: metres "M", "METRE(S)", "METER(S)"; feet "F", "FT" (the program's own export), "FOOT",
// "FEET". None for any other text (a blank unit, "S", "KM"): a unit the reader cannot tell.
std::optional<DepthUnits> lasDepthUnits(const QString& unit);

// What the last file read held that is not shown as written, for the operator, a sentence a kind:
// "3 data lines could not be split into one value for each curve and were left out; the first is
// line 57" (none when all was read).
QStringList LASDataNotesTexts();

// The mnemonic of a header line: the text before its first ".", trimmed (empty without a dot).
QString LASLineMnemonic(const QString& line);

// Searches the first line from pos (1-based) in the window whose mnemonic is key, then the first
// blank after its dot and the line's last ":" after that: unit gets the text after the dot up to
// and including the blank, value the text from the blank up to the colon. pos moves to the colon
// and status is 0; status 1 when no such line is found (pos unchanged).
void GetLASHeaderValue(qint32& pos, const QString& key, QString& value, QString& unit, int& status);

// The window's text from pos up to the line end (CR LF, LF or a bare CR) and the position after
// it.
void GetLASLine(qint32 pos, QString& line, qint32& next);

// Lists the curves of the curve section whose ~C line starts at byte `offset` of the file, as its
// line `line`, up to the next line that starts with "~" (or the file's end), however many windows
// it takes; lines starting with "#" are remarks. Gives the line of the first curve past those
// loaded (the 21st), 0 when the file has no more than 20.
qint32 getLAScurvedata(platform::BinaryFile& file, qint64 offset, qint32 line);

// What a data line is.
enum class LasDataLine {
    Values,         // a value for each curve
    Short,          // numbers only, fewer than the curves: the curves after the last value are gaps
    Blank,          // empty or a "#" comment
    Unreadable,     // fewer values than curves, one of them not a whole number: cannot be split
    TooManyValues,  // more values than curves (two depth steps on one line): cannot be split
    NoDepth,        // the depth (the first value) no number, the null or too large: no scan
    DecimalComma,   // a value written with a decimal comma ("123,42")
};

// What reading a data line met besides its values.
struct LasLineFacts {
    QString commaWord;   // the value written with a decimal comma
    int tooLarge = 0;    // numbers no Single holds, among the curves the store takes
    int notNumbers = 0;  // words that are no number but the null word, among the curves stored
};

// The values of one data line for the curves the store takes: separated by blanks or tabs, each
// a whole number (sign, digits with at most one point, an exponent); curves the line has no value
// for, words that are no number and numbers no Single holds get the null value. The line is
// measured against the file's curves (LASFileCurves); a line whose depth is no number, the null
// (unless it lies on the well block's grid: STRT and whole STEPs from it up to STOP) or a number
// no Single holds places no scan. A word that is the file's null word (LASNullWord)
// is a gap but not counted.
LasDataLine ParseLASDataLine(const QString& line, float null, LasReaderState::LineValues& values,
                             LasLineFacts* facts = nullptr);
