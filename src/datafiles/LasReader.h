#pragma once
// The LAS reader: LAS 2.0 text files of the kind the program's own export writes. It picks the
// version and the well information out of the header by key, lists the curves of the ~C section
// and, on request, loads the ~A data lines into the loaded-log store. Headers are read through a
// window of the file's first characters and data one line at a time; the file is never read whole.

#include <QByteArray>
#include <QString>

#include "platform/OneBased.h"

struct LasReaderState {
    static constexpr int WindowLength = 20000;
    static constexpr int MaxCurves = 50;
    static constexpr int MaxLoadedCurves = 20;

    QByteArray LASText;  // the window of the file the searches run in (positions from 1)
    qint32 LASFileLength = 0;
    QString LASFileName;  // the file's name
    float LASVersion = 0.0f;
    float LASStart = 0.0f;
    float LASStop = 0.0f;
    float LASStep = 0.0f;
    QString LASUnits;
    float LASNull = 0.0f;
    QString LASCompany;
    QString LASWell;
    QString LASDate;
    // Curve i as (i), 1 to 50.
    template <class T>
    using PerCurve = OneBased<T, MaxCurves>;
    // The values of one data line, curve c as (c), for the curves the store takes.
    using LineValues = OneBased<float, MaxLoadedCurves>;

    qint16 LASCurveCount = 0;
    PerCurve<QString> LASCurveName, LASCurveUnits, LASCurveTitle;
    PerCurve<float> LASCurveMin{}, LASCurveMax{};
    // Whether curve i met a value other than the null value (its range began).
    PerCurve<bool> LASCurveHasRange{};
    qint32 LASDataPos = 0;  // 1-based byte position of the first data line
    qint32 LASScanCount = 0;
    // Data lines that could not be split into values and were left out, and the first one's line
    // number in the file (0 when none).
    qint32 LASSkippedLines = 0;
    qint32 LASFirstSkippedLine = 0;
};

LasReaderState& lasReader();

// Reads the header and curves of a LAS file; with mode 1 also its data lines into the store, and
// count receives the lines read (else -1). Lines end at CR, LF or CR LF. In either mode the data
// lines are looked over: those that cannot be split into values are counted and left out. A
// missing header key or marker, a header number no Single holds, a wrapped file, or a data value
// written with a decimal comma (named by its line) shows "Problems with LAS file" and gives
// false; the values read before it stay, and the store is not touched. A file that cannot be
// opened faults.
bool LASfileopen(const QString& path, int mode, qint32& count);

// What the last file read left out of its data, for the operator: "3 data lines could not be
// split into numbers and were left out; the first is line 57" (empty when none was).
QString LASSkippedLinesText();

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

// Lists the curves of the window, which begins with the ~C line.
void getLAScurvedata();

// What a data line is.
enum class LasDataLine {
    Values,        // values for the curves
    Blank,         // empty or a "#" comment
    Unreadable,    // fewer values than curves, one of them not a whole number: cannot be split
    DecimalComma,  // a value written with a decimal comma ("123,42")
};

// The values of one data line: separated by blanks or tabs, each read as the number it begins with
// (0 when none); curves the line has no value for, and numbers no Single holds, get the null
// value. A line holding a value with a decimal comma gives that word in commaWord.
LasDataLine ParseLASDataLine(const QString& line, float null, LasReaderState::LineValues& values,
                             QString* commaWord = nullptr);
