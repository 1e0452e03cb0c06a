#include "datafiles/LasReader.h"

#include <QFile>

#include <cmath>
#include <limits>
#include <optional>

#include "ForeignLasFixture.h"
#include "LasFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "support/TarvikTest.h"

class LasReaderTest : public TarvikTest {
  protected:
    QString write(const QByteArray& bytes, const QString& name = "deep.las") {
        const QString path = root() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The file with parameter lines (under `heading`, when one is given) inserted before the
    // first `marker`, so that the marker starts at `at`; the lines end in `lineEnd`.
    static QByteArray parametersBefore(QByteArray bytes, const QByteArray& marker, qsizetype at,
                                       const QByteArray& lineEnd, const QByteArray& heading = {}) {
        const qsizetype from = bytes.indexOf(marker);
        QByteArray parameters = heading.isEmpty() ? QByteArray() : heading + lineEnd;
        for (int p = 1; parameters.size() + 60 < at - from; ++p)
            parameters += QString("PAR%1.M      %2.00 : PARAMETER %1")
                              .arg(p, 4, 10, QChar('0'))
                              .arg(p)
                              .toLatin1() +
                          lineEnd;
        parameters +=
            "#" + QByteArray(at - from - parameters.size() - 1 - lineEnd.size(), '-') + lineEnd;
        return bytes.insert(from, parameters);
    }
};

TEST_F(LasReaderTest, ReadsTheHeaderCurvesAndDataLines) {
    const QByteArray bytes = lasText(LasData);
    const QString path = write(bytes);
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(path, 1, count));
    const LasReaderState& las = lasReader();
    EXPECT_EQ(count, 4);
    EXPECT_EQ(las.LASFileName, "deep.las");
    EXPECT_EQ(las.LASFileLength, bytes.size());
    EXPECT_EQ(las.LASVersion, 2.0f);
    EXPECT_EQ(las.LASStart, 10.0f);
    EXPECT_EQ(las.LASStop, 10.3f);
    EXPECT_EQ(las.LASStep, 0.1f);
    EXPECT_EQ(las.LASUnits, "M");
    EXPECT_EQ(las.LASNull, -999.0f);
    EXPECT_EQ(las.LASCompany, "Acme Drilling");
    EXPECT_EQ(las.LASWell, "BH-7");
    EXPECT_EQ(las.LASDate, "16-Mar-2026");
    ASSERT_EQ(las.LASCurveCount, 4);
    const QStringList names{"Depth", "Gamma", "Res", "Empty"};
    const QStringList units{"M", "cps", "ohm-m", ""};
    const QStringList titles{"Depth", "Natural Gamma", "Resistivity", "Empty"};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(las.LASCurveName(c), names[c - 1]);
        EXPECT_EQ(las.LASCurveUnits(c), units[c - 1]);
        EXPECT_EQ(las.LASCurveTitle(c), titles[c - 1]);
    }
    EXPECT_EQ(las.LASDataPos, bytes.indexOf("\r\n", bytes.indexOf("~A")) + 3);

    // Nulls leave the range alone; an exponent reads by value; a word that is no number is a gap,
    // counted with its line.
    EXPECT_EQ(las.LASNotes.notNumbers, 1);
    EXPECT_EQ(las.LASNotes.firstNotNumberLine,
              bytes.left(bytes.indexOf(LasData[1].toLatin1())).count('\n') + 1);
    EXPECT_EQ(las.LASCurveMin(2), 8.25f);
    EXPECT_EQ(las.LASCurveMax(2), 30.0f);
    EXPECT_EQ(las.LASCurveMin(3), -2.0f);
    EXPECT_EQ(las.LASCurveMax(3), 20.0f);
    EXPECT_FALSE(las.LASCurveHasRange(4));
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(st.ScanCount, 4);
    EXPECT_EQ(st.LoadedNullValue, -999.0f);
    const float expected[4][3] = {{10.0f, -999.0f, 15.0f},
                                  {10.1f, 12.5f, -999.0f},
                                  {10.2f, 8.25f, 20.0f},
                                  {10.3f, 30.0f, -2.0f}};
    for (int n = 1; n <= 4; ++n)
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(st.logData(1, c, n), expected[n - 1][c - 1]) << n << " " << c;
            EXPECT_EQ(st.logData(2, c, n), expected[n - 1][c - 1]);
            EXPECT_EQ(st.logDataDisplay(1, c, n), expected[n - 1][c - 1]);
        }
}

TEST_F(LasReaderTest, HeaderOnlyLeavesTheStoreAlone) {
    loadedLogStore().ScanCount = 7;
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(write(lasText(LasData)), 0, count));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(loadedLogStore().ScanCount, 7);
    EXPECT_EQ(lasReader().LASCurveCount, 4);
}

TEST_F(LasReaderTest, AMissingKeyOrMarkerIsAProblemWithTheFile) {
    const QByteArray good = lasText(LasData);
    struct Case {
        const char* what;
        QByteArray bytes;
    } const cases[] = {
        // Keys are found by position: "VERS" would also be found in "-VERSION".
        {"no VERS", QByteArray(good).replace("VERS.", "VERX.").replace("-VERSION", "-VERXION")},
        {"lower case keys", QByteArray(good).replace("STRT.", "strt.")},
        {"no ~W", QByteArray(good).replace("~Well", "-Well")},
    };
    for (const Case& c : cases) {
        loadedLogStore().ScanCount = 7;
        msgbox.expect(vbOK, "Problems with LAS file");
        qint32 count = 0;
        EXPECT_FALSE(LASfileopen(write(c.bytes), 1, count)) << c.what;
        EXPECT_EQ(count, -1) << c.what;
        EXPECT_EQ(loadedLogStore().ScanCount, 7) << c.what;
        EXPECT_EQ(msgbox.pending(), 0) << c.what;
    }
}

// The well section's lines in any order, as other programs write them, and without the lines that
// only describe the file: read. Without a line the data needs, the file is refused naming it.
TEST_F(LasReaderTest, TheWellSectionIsReadInAnyOrderAndWithoutItsDetails) {
    const QByteArray good = lasText(LasData);
    const auto line = [&](const char* key) {
        const qsizetype from = good.indexOf(QByteArray("\r\n") + key + ".") + 2;
        return good.mid(from, good.indexOf("\r\n", from) + 2 - from);
    };
    const auto without = [&](QByteArray bytes, std::initializer_list<const char*> keys) {
        for (const char* k : keys) bytes.replace(line(k), "");
        return bytes;
    };
    const QByteArray heading = "#--------     --------------   ---------------------\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* company;
        const char* well;
        const char* date;
        const char* refusal;  // after "Problems with LAS file"; none when the file is read
    };
    const Case cases[] = {
        {"NULL first, the company, well and date before the depths",
         QByteArray(without(good, {"NULL", "COMP", "WELL", "DATE"}))
             .replace(heading, heading + line("NULL") + line("COMP") + line("WELL") + line("DATE")),
         "Acme Drilling", "BH-7", "16-Mar-2026", nullptr},
        {"the date before the start",
         QByteArray(without(good, {"DATE"})).replace(line("STRT"), line("DATE") + line("STRT")),
         "Acme Drilling", "BH-7", "16-Mar-2026", nullptr},
        {"no date", without(good, {"DATE"}), "Acme Drilling", "BH-7", "", nullptr},
        {"no company or well", without(good, {"COMP", "WELL"}), "", "", "16-Mar-2026", nullptr},
        {"a date among the parameters only",
         QByteArray(without(good, {"DATE"}))
             .replace("~Parameter Information Section\r\n",
                      "~Parameter Information Section\r\n" + line("DATE")),
         "Acme Drilling", "BH-7", "", nullptr},
        {"no null", without(good, {"NULL"}), "", "", "",
         "The well section (~W) from line 4 has no NULL line."},
        {"a start in lower case", QByteArray(good).replace("STRT.", "strt."), "", "", "",
         "The well section (~W) from line 4 has no STRT line."},
        {"a stop among the parameters only",
         QByteArray(without(good, {"STOP"}))
             .replace("~Parameter Information Section\r\n",
                      "~Parameter Information Section\r\n" + line("STOP")),
         "", "", "", "The well section (~W) from line 4 has no STOP line."},
        // The section is the one whose marker starts a line, not a remark naming it.
        {"a remark naming the well section before it",
         QByteArray(good).replace("~Well", "# the ~Well section follows\r\n~Well"), "Acme Drilling",
         "BH-7", "16-Mar-2026", nullptr},
        // A line of the section that has a value without its end is named with its line.
        {"a date without the colon after it",
         QByteArray(good).replace(DateLine.toLatin1(), "DATE.   16-Mar-2026"), "", "", "",
         "Line 14 holds the DATE line with no colon after its value."},
        {"a start without the blank after its unit",
         QByteArray(good).replace("STRT.M           10.00         :", "STRT.M10.00:"), "", "", "",
         "Line 7 holds the STRT line with no blank after its unit."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadedLogStore().ScanCount = 7;
        if (c.refusal) msgbox.expect(vbOK, QString("Problems with LAS file\r\n\r\n") + c.refusal);
        qint32 count = 0;
        EXPECT_EQ(LASfileopen(write(c.bytes), 1, count), !c.refusal);
        EXPECT_EQ(msgbox.pending(), 0);
        if (c.refusal) {
            EXPECT_EQ(loadedLogStore().ScanCount, 7);
            continue;
        }
        const LasReaderState& las = lasReader();
        EXPECT_EQ(count, 4);
        EXPECT_EQ(las.LASStart, 10.0f);
        EXPECT_EQ(las.LASStop, 10.3f);
        EXPECT_EQ(las.LASStep, 0.1f);
        EXPECT_EQ(las.LASNull, -999.0f);
        EXPECT_EQ(las.LASCompany, c.company);
        EXPECT_EQ(las.LASWell, c.well);
        EXPECT_EQ(las.LASDate, c.date);
        EXPECT_EQ(las.LASCurveCount, 4);
        EXPECT_EQ(loadedLogStore().logData(1, 2, 3), 8.25f);
    }
}

TEST_F(LasReaderTest, CurveDescriptionsLoseTheirNumberOnly) {
    const QByteArray bytes =
        lasText({"1 2 3"}, "FT",
                {"DEPT.F  :  1   Measured depth", "GR.API  :Gamma", "SP.MV :  3   ", "X.Y"});
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(write(bytes), 1, count));
    const LasReaderState& las = lasReader();
    EXPECT_EQ(las.LASUnits, "FT");
    ASSERT_EQ(las.LASCurveCount, 4);
    EXPECT_EQ(las.LASCurveTitle(1), "Measured depth");
    EXPECT_EQ(las.LASCurveTitle(2), "Gamma");
    EXPECT_EQ(las.LASCurveTitle(3), "3");
    EXPECT_EQ(las.LASCurveUnits(4), "Y");
    EXPECT_EQ(las.LASCurveTitle(4), "");
    EXPECT_EQ(count, 1);
}

// A LAS file's depth unit as writers spell it: the letter, the abbreviation or the word, either
// case, British or American; any other unit is neither (the file's depths are not taken as
// metres or feet on a guess).
TEST(LasDepthUnits, EverySpellingOfMetresOrFeetAndNoOtherUnit) {
    using U = std::optional<DepthUnits>;
    const struct {
        const char* unit;
        U units;
    } cases[] = {
        {"M", DepthUnits::Metres},
        {"m", DepthUnits::Metres},
        {"METRE", DepthUnits::Metres},
        {"Metres", DepthUnits::Metres},
        {"meter", DepthUnits::Metres},
        {"METERS", DepthUnits::Metres},
        {" M  ", DepthUnits::Metres},
        {"F", DepthUnits::Feet},
        {"ft", DepthUnits::Feet},
        {"FT", DepthUnits::Feet},
        {"Foot", DepthUnits::Feet},
        {"FEET", DepthUnits::Feet},
        {"", std::nullopt},
        {"MM", std::nullopt},
        {"CM", std::nullopt},
        {"S", std::nullopt},
        {"FT.", std::nullopt},
        {"METRES FEET", std::nullopt},
        {"F T", std::nullopt},
        {"MTR", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(lasDepthUnits(c.unit), c.units) << '"' << c.unit << '"';
}

TEST_F(LasReaderTest, FilesFromElsewhereAreReadAsWrittenOrRefused) {
    for (const ForeignLas& f : foreignLasFiles())
        for (const QString lineEnd : {"\r\n", "\n", "\r"}) {
            const std::string what = f.what + std::string(lineEnd == "\n"   ? " (LF)"
                                                          : lineEnd == "\r" ? " (CR)"
                                                                            : "");
            loadedLogStore().ScanCount = 7;
            // A refusal names its reason.
            if (f.refused) msgbox.expect(vbOK, "Problems with LAS file\r\n\r\n" + f.why);
            qint32 count = 0;
            const bool read = LASfileopen(write(foreignLasBytes(f, lineEnd)), 1, count);
            EXPECT_EQ(msgbox.pending(), 0) << what;
            if (f.refused) {
                EXPECT_FALSE(read) << what;
                EXPECT_EQ(count, -1) << what;
                EXPECT_EQ(loadedLogStore().ScanCount, 7) << what;
                continue;
            }
            EXPECT_TRUE(read) << what;
            if (!read) continue;
            const LasReaderState& las = lasReader();
            EXPECT_EQ(las.LASVersion, f.version) << what;
            EXPECT_EQ(las.LASNull, LasNull) << what;
            EXPECT_EQ(las.LASCompany, f.company) << what;
            EXPECT_EQ(las.LASWell, f.well) << what;
            EXPECT_EQ(las.LASDate, f.date) << what;
            EXPECT_EQ(las.LASCurveCount, 4) << what;
            // Nothing is read otherwise than written unsaid: what is left out, and what is read
            // as a gap that the file does not mark as one, is counted.
            EXPECT_EQ(las.LASNotes.skippedLines, f.skipped) << what;
            EXPECT_EQ(las.LASNotes.shortLines, f.shortLines) << what;
            EXPECT_EQ(las.LASNotes.tooLargeValues, f.tooLarge) << what;
            EXPECT_EQ(las.LASNotes.notNumbers, f.notNumbers) << what;
            EXPECT_EQ(las.LASNotes.linesWithoutDepth, f.withoutDepth) << what;
            const LoadedLogStore& st = loadedLogStore();
            EXPECT_EQ(st.ScanCount, count) << what;
            EXPECT_EQ(count, qint32(f.scans.size())) << what;
            if (count != qint32(f.scans.size())) continue;
            for (int c = 1; c <= 4; ++c) {
                // The range is that of the values in the file: a null is never one.
                float lo = 0, hi = 0;
                bool any = false;
                for (int n = 1; n <= count; ++n) {
                    const float v = f.scans[size_t(n - 1)][size_t(c - 1)];
                    EXPECT_EQ(st.logData(1, c, n), v) << what << " scan " << n << " curve " << c;
                    EXPECT_EQ(st.logDataDisplay(1, c, n), v) << what;
                    if (v == LasNull) continue;
                    lo = any ? std::min(lo, v) : v;
                    hi = any ? std::max(hi, v) : v;
                    any = true;
                }
                EXPECT_EQ(las.LASCurveHasRange(c), any) << what;
                // A curve without a value has the range 0 to 0.
                EXPECT_EQ(las.LASCurveMin(c), lo) << what << " curve " << c;
                EXPECT_EQ(las.LASCurveMax(c), hi) << what << " curve " << c;
            }
        }
}

// CR, LF and CR LF each end a line, in the header as in the data, mixed in one file too: every
// file reads as its CR LF copy does.
TEST_F(LasReaderTest, LinesEndAtCrOrLfOrCrLfInTheHeaderAsInTheData) {
    const QByteArray crlf = lasText(LasData);
    const qsizetype dataAt = crlf.indexOf("~A");
    QByteArray mixed = crlf.left(dataAt);
    mixed.replace("\r\n", "\r");
    mixed += crlf.mid(dataAt).replace("\r\n", "\n");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {{"CR", QByteArray(crlf).replace("\r\n", "\r")},
                 {"LF", QByteArray(crlf).replace("\r\n", "\n")},
                 {"CR header, LF data", mixed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint32 count = 0;
        ASSERT_TRUE(LASfileopen(write(c.bytes), 1, count));
        const LasReaderState& las = lasReader();
        EXPECT_EQ(count, 4);
        EXPECT_EQ(las.LASStep, 0.1f);
        EXPECT_EQ(las.LASUnits, "M");
        EXPECT_EQ(las.LASCompany, "Acme Drilling");
        EXPECT_EQ(las.LASDate, "16-Mar-2026");
        ASSERT_EQ(las.LASCurveCount, 4);
        EXPECT_EQ(las.LASCurveName(2), "Gamma");
        EXPECT_EQ(las.LASCurveUnits(3), "ohm-m");
        EXPECT_EQ(las.LASCurveTitle(4), "Empty");
        // The word on the second data line is told by its line, whatever ends the lines.
        EXPECT_EQ(LASDataNotesTexts(),
                  QStringList{"1 value is not a number and is a gap; the first is on line 30"});
        const LoadedLogStore& st = loadedLogStore();
        ASSERT_EQ(st.ScanCount, 4);
        EXPECT_EQ(st.logData(1, 1, 1), 10.0f);
        EXPECT_EQ(st.logData(1, 3, 1), 15.0f);
        EXPECT_EQ(st.logData(1, 2, 4), 30.0f);
        EXPECT_EQ(st.logData(1, 3, 4), -2.0f);
    }
}

// Of a run-on data section the lines that can be split are read; the others are counted, and the
// first one's line number in the file kept, whether the data is loaded or only looked over.
TEST_F(LasReaderTest, DataLinesThatCannotBeSplitAreLeftOutCountedAndNamedByLine) {
    const QStringList data{
        "       10.00       12.50       15.00     -999.00",
        "       10.10       13.50-999.00     -999.00",
        "       10.20     8.2520.00-999.00",
        "       10.30       30.00       -2.00     -999.00",
        "       10.40 1234567.0012345678.00     -999.00",
    };
    const QByteArray bytes = lasText(data);
    const qint32 line = qint32(bytes.left(bytes.indexOf(data[1].toLatin1())).count('\n')) + 1;
    const QString path = write(bytes);
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        // A file read before that left lines out says nothing of this one's.
        lasReader().LASNotes = LasDataNotes{9, 1, 9, 1, 9, 1};
        loadedLogStore().ScanCount = 7;
        qint32 count = 0;
        ASSERT_TRUE(LASfileopen(path, mode, count));
        const LasReaderState& las = lasReader();
        EXPECT_EQ(las.LASNotes.skippedLines, 3);
        EXPECT_EQ(las.LASNotes.firstSkippedLine, line);
        EXPECT_EQ(las.LASNotes.shortLines, 0);
        EXPECT_EQ(las.LASNotes.tooLargeValues, 0);
        EXPECT_EQ(LASDataNotesTexts(),
                  QStringList{"3 data lines could not be split into one value for each curve and "
                              "were left out; the first is line " +
                              QString::number(line)});
        EXPECT_EQ(count, mode == 1 ? 2 : -1);
        const LoadedLogStore& st = loadedLogStore();
        EXPECT_EQ(st.ScanCount, mode == 1 ? 2 : 7);
        if (mode == 1) {
            EXPECT_EQ(st.logData(1, 1, 2), 10.3f);
            EXPECT_EQ(st.logData(1, 2, 2), 30.0f);
        }
    }
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(write(lasText({data[0], data[1]})), 1, count));
    EXPECT_EQ(lasReader().LASNotes.skippedLines, 1);
    EXPECT_EQ(LASDataNotesTexts(),
              QStringList{"1 data line could not be split into one value for each curve and was "
                          "left out; the first is line " +
                          QString::number(line)});
    ASSERT_TRUE(LASfileopen(write(lasText({data[0]})), 1, count));
    EXPECT_FALSE(lasReader().LASNotes.any());
    EXPECT_EQ(LASDataNotesTexts(), QStringList());
}

// A value written with a decimal comma ("123,42" would read as 123) refuses the file, naming its
// line, before anything goes into the store.
TEST_F(LasReaderTest, ADecimalCommaRefusesTheFileNamingTheLine) {
    for (const QString value : {"123,42", "-0,5", "1,5E+01"}) {
        QStringList data = LasData;
        data[2] = "       10.20        8.25        " + value + "     -999.00";
        const QByteArray bytes = lasText(data);
        const qint32 line = qint32(bytes.left(bytes.indexOf(data[2].toLatin1())).count('\n')) + 1;
        const QString path = write(bytes);
        for (const int mode : {1, 0}) {
            SCOPED_TRACE(value.toStdString() + " mode " + std::to_string(mode));
            loadedLogStore().ScanCount = 7;
            msgbox.expect(vbOK, "Problems with LAS file\r\n\r\nLine " + QString::number(line) +
                                    " holds \"" + value +
                                    "\", a number written with a decimal comma.");
            qint32 count = 0;
            EXPECT_FALSE(LASfileopen(path, mode, count));
            EXPECT_EQ(msgbox.pending(), 0);
            EXPECT_EQ(count, -1);
            EXPECT_EQ(loadedLogStore().ScanCount, 7);
        }
    }
    // A point is the decimal mark; a word that is no number is a gap.
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(write(lasText(LasData)), 1, count));
    EXPECT_EQ(count, 4);
}

// Lines short of values and values too large to hold are read as gaps, and lines with more
// values than curves, or without a depth, left out; each kind is told with its count and
// its first line.
TEST_F(LasReaderTest, GapsAndLinesLeftOutAreToldEachWithItsFirstLine) {
    const QStringList data{
        "       10.00       12.50       15.00     -999.00",
        "       10.10       13.50     1.0E39      1.0E39",
        "       10.20       14.50",
        "       10.30       30.00       -2.00     -999.00       10.40       31.00       -3.00",
        "       10.50       32.00",
        "       10.60       33.00       -4.00     -1E40",
        "         ERR       34.00       -5.00     -999.00",
    };
    const QByteArray bytes = lasText(data);
    const auto lineOf = [&](int i) {
        return int(bytes.left(bytes.indexOf(data[i].toLatin1())).count('\n')) + 1;
    };
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(write(bytes), 1, count));
    const LasDataNotes& n = lasReader().LASNotes;
    EXPECT_EQ(n.skippedLines, 1);
    EXPECT_EQ(n.firstSkippedLine, lineOf(3));
    EXPECT_EQ(n.shortLines, 2);
    EXPECT_EQ(n.firstShortLine, lineOf(2));
    EXPECT_EQ(n.tooLargeValues, 3);
    EXPECT_EQ(n.firstTooLargeLine, lineOf(1));
    EXPECT_EQ(n.linesWithoutDepth, 1);
    EXPECT_EQ(n.firstLineWithoutDepth, lineOf(6));
    EXPECT_EQ(LASDataNotesTexts(),
              (QStringList{"1 data line could not be split into one value for each curve and was "
                           "left out; the first is line " +
                               QString::number(lineOf(3)),
                           "1 data line has no depth (the file's null, a word that is not a "
                           "number or a number too large to be held) and was left out; the first "
                           "is line " +
                               QString::number(lineOf(6)),
                           "2 data lines hold fewer values than curves, and the curves after "
                           "their last value are gaps; the first is line " +
                               QString::number(lineOf(2)),
                           "3 values are too large to be held and are gaps; the first is on line " +
                               QString::number(lineOf(1))}));
    ASSERT_EQ(count, 5);
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(st.logData(1, 1, 4), 10.5f);  // the line of two depth steps is not among them
    EXPECT_EQ(st.logData(1, 2, 3), 14.5f);
    EXPECT_EQ(st.logData(1, 3, 3), -999.0f);
    EXPECT_EQ(st.logData(1, 3, 2), -999.0f);
    EXPECT_EQ(st.logData(1, 4, 5), -999.0f);
}

// An array tool writes hundreds of curves, whose section runs past the reader's window: every
// curve is counted, however many windows the section takes (a remark longer than a window among
// them), so that each data line is read as the values of all of them.
TEST_F(LasReaderTest, ACurveSectionLongerThanAWindowIsReadWhole) {
    QStringList curves{"DEPT.M                                   :  1  Depth"};
    for (int c = 2; c <= 400; ++c) {
        curves << QString("AMP%1.mV                               :  %1  Array amplitude %1")
                      .arg(c, 3, 10, QChar('0'));
        if (c == 10) curves << "#" + QString(LasReaderState::WindowLength + 5000, '-');
    }
    QStringList data;
    for (int l = 0; l < 3; ++l) {
        QString line = QString::number(10 + l * 0.1, 'f', 2);
        for (int c = 2; c <= 400; ++c) line += " " + QString::number(c + l);
        data << line;
    }
    data << data.last() + " 9";  // one value more than the file has curves
    const QByteArray bytes = lasText(data, "M", curves);
    ASSERT_GT(bytes.indexOf("AMP021.") - bytes.indexOf("~C"), LasReaderState::WindowLength);
    ASSERT_GT(bytes.indexOf("~P") - bytes.indexOf("~C"), 2 * LasReaderState::WindowLength);
    const auto lineOf = [&](const QByteArray& text) {
        return int(bytes.left(bytes.indexOf(text)).count('\n')) + 1;
    };
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(write(bytes), 1, count));
    const LasReaderState& las = lasReader();
    EXPECT_EQ(las.LASFileCurves, 400);
    EXPECT_EQ(las.LASCurveCount, LasReaderState::MaxCurves);
    EXPECT_EQ(las.LASCurveName(11), "AMP011");
    EXPECT_EQ(las.LASCurveName(50), "AMP050");
    EXPECT_EQ(las.LASCurveUnits(50), "mV");
    EXPECT_EQ(las.LASNotes.curvesLeftOut, 380);
    EXPECT_EQ(las.LASNotes.firstCurveLeftOutLine, lineOf("AMP021."));
    EXPECT_EQ(las.LASNotes.skippedLines, 1);
    EXPECT_EQ(las.LASNotes.firstSkippedLine, lineOf(data.last().toLatin1()));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(loadedLogStore().logData(1, 20, 3), 22.0f);
}

// On a line of one word a curve, a word is read only when it is wholly a number, in any form the
// reader takes: any other (the nulls and marks other loggers write, a time or a date, two values
// run together) is a gap, counted with its line, and leaves the curve's range alone.
TEST_F(LasReaderTest, AWordThatIsNoNumberIsACountedGapAndANumberReadsInFull) {
    const std::optional<float> gap;
    // The edges of a number's form among them: a second point, a sign or an exponent without
    // digits and a comma that is no decimal comma are gaps; a point before the exponent is read.
    const struct {
        const char* word;
        std::optional<float> value;
    } cases[] = {
        {"NaN", gap},       {"n/a", gap},          {"1.#INF", gap},   {"-1.#IND", gap},
        {"INF", gap},       {"ERR", gap},          {"-", gap},        {"--", gap},
        {"(null)", gap},    {"12.50-999.00", gap}, {"00:00:00", gap}, {"01-Jan-20", gap},
        {"0x1A", gap},      {"1.5E", gap},         {".", gap},        {"17", 17.0f},
        {"-17", -17.0f},    {"+17", 17.0f},        {"17.25", 17.25f}, {"-17.25", -17.25f},
        {".5", 0.5f},       {"-.5", -0.5f},        {"17.", 17.0f},    {"007", 7.0f},
        {"1.5E+01", 15.0f}, {"1.5e-1", 0.15f},     {"2E3", 2000.0f},  {"1.5D+01", 15.0f},
        {"2d2", 200.0f},    {"+.5E1", 5.0f},       {"-0", 0.0f},      {"1E-50", 0.0f},
        {"10.20.30", gap},  {"1.5e+", gap},        {"1e", gap},       {"2.5E-", gap},
        {"+", gap},         {"E5", gap},           {".E5", gap},      {"1.5E2.5", gap},
        {"+-1.5", gap},     {",25", gap},          {"12.,25", gap},   {"12,", gap},
        {"1.5E2,5", gap},   {"1.E5", 100000.0f},   {"25.E-1", 2.5f},  {"-5.E-1", -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const QStringList data{
            "       10.00       12.50       15.00     -999.00",
            "       10.10       13.50       16.00     -999.00",
            QString("       10.20       %1       17.00     -999.00").arg(c.word),
            "       10.30       30.00       18.00     -999.00",
        };
        const QByteArray bytes = lasText(data);
        const qint32 line = qint32(bytes.left(bytes.indexOf(data[2].toLatin1())).count('\n')) + 1;
        qint32 count = 0;
        ASSERT_TRUE(LASfileopen(write(bytes), 1, count));
        ASSERT_EQ(count, 4);
        const LasReaderState& las = lasReader();
        const LoadedLogStore& st = loadedLogStore();
        EXPECT_EQ(st.logData(1, 2, 3), c.value.value_or(-999.0f));
        EXPECT_EQ(st.logDataDisplay(1, 2, 3), c.value.value_or(-999.0f));
        EXPECT_EQ(st.logData(1, 3, 3), 17.0f);  // the words after it keep their curves
        EXPECT_EQ(las.LASCurveMin(2), std::min(12.5f, c.value.value_or(12.5f)));
        EXPECT_EQ(las.LASCurveMax(2), std::max(30.0f, c.value.value_or(30.0f)));
        EXPECT_EQ(las.LASNotes.skippedLines + las.LASNotes.shortLines, 0);
        EXPECT_EQ(las.LASNotes.notNumbers, c.value ? 0 : 1);
        EXPECT_EQ(LASDataNotesTexts(),
                  c.value ? QStringList()
                          : QStringList{"1 value is not a number and is a gap; the first is on "
                                        "line " +
                                        QString::number(line)});
    }
}

// A long parameter section puts the data section far into the file: it is found wherever it
// starts, every data line is read, and a line is named by its number in the file. A file with no
// data section anywhere is refused.
TEST_F(LasReaderTest, TheDataSectionIsReadWhereverItStarts) {
    QStringList data;
    for (int n = 0; n < 50; ++n)
        data << QString("  %1.00  %2.50  %3.25  %4")
                    .arg(10 + n)
                    .arg(n)
                    .arg(2 * n)
                    .arg(n == 37 ? "ERR" : "-999.00");
    for (const QByteArray lineEnd : {"\r\n", "\n", "\r"})
        // The marker's "~" the last character of the first 20,000, the end of the line before
        // it the last of them, the marker just past them, and past the first 60,000.
        for (const qsizetype at : {19999, 20000, 20001, 61234}) {
            SCOPED_TRACE(lineEnd.size() == 2 ? "CR LF" : lineEnd == "\n" ? "LF" : "CR");
            SCOPED_TRACE(at);
            QByteArray bytes =
                parametersBefore(lasText(data).replace("\r\n", lineEnd), "~A", at, lineEnd);
            ASSERT_EQ(bytes.indexOf("~A"), at);
            const qint32 wordLine =
                qint32(bytes.left(bytes.indexOf(data[37].toLatin1())).count(lineEnd.back())) + 1;
            qint32 count = 0;
            ASSERT_TRUE(LASfileopen(write(bytes), 1, count));
            const LasReaderState& las = lasReader();
            EXPECT_EQ(las.LASCurveCount, 4);
            ASSERT_EQ(count, 50);
            const LoadedLogStore& st = loadedLogStore();
            ASSERT_EQ(st.ScanCount, 50);
            for (int n = 0; n < 50; ++n) {
                EXPECT_EQ(st.logData(1, 1, n + 1), float(10 + n)) << n;
                EXPECT_EQ(st.logData(1, 2, n + 1), float(n) + 0.5f) << n;
                EXPECT_EQ(st.logData(1, 3, n + 1), float(2 * n) + 0.25f) << n;
                EXPECT_EQ(st.logData(1, 4, n + 1), -999.0f) << n;
            }
            EXPECT_EQ(las.LASCurveMax(3), 98.25f);
            EXPECT_EQ(las.LASNotes.notNumbers, 1);
            EXPECT_EQ(las.LASNotes.firstNotNumberLine, wordLine);

            loadedLogStore().ScanCount = 7;
            msgbox.expect(vbOK, "Problems with LAS file\r\n\r\nThe file has no data section (~A).");
            EXPECT_FALSE(LASfileopen(write(bytes.replace("~A", "-A")), 1, count));
            EXPECT_EQ(msgbox.pending(), 0);
            EXPECT_EQ(count, -1);
            EXPECT_EQ(loadedLogStore().ScanCount, 7);
        }
}

// A section starts with its "~" at the start of a line (blanks before it aside): a "~A" written
// inside a line - a remark, a line of other information, a well's name, even across the edge
// between the stretches of the file searched - starts no data section, and the file's header
// lines are never read as data. A file whose only "~A" stands inside a line has no data section.
TEST_F(LasReaderTest, AMarkerInsideALineStartsNoDataSection) {
    const QStringList data{"  10.00  12.50  1.5E+01  -999.00", "  10.10  13.50  16.00  -999.00"};
    const QByteArray plain = lasText(data);
    const qsizetype marker = plain.indexOf("~A");
    const auto before = [&](const QByteArray& lines) {
        return QByteArray(plain).insert(marker, lines);
    };
    // A remark whose "~" is the last of the first 20,000 characters, a blank before it; blanks
    // from a line's start past the 20,000th character, and then the marker.
    const QByteArray edge = "#" + QByteArray(20000 - 3 - marker, '-') + " ~A SEE BELOW\r\n";
    const QByteArray blanks = QByteArray(20000 - marker, ' ') + "~A";
    ASSERT_EQ(before(edge).indexOf("~A"), 19999);
    ASSERT_EQ(QByteArray(plain).replace("~A", blanks).indexOf("~A"), 20000);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a remark", before("# the ~A section follows\r\n")},
        {"other information",
         before("~Other Information\r\nThe ~A section holds gamma and resistivity.\r\n")},
        {"a well's name", QByteArray(plain).replace("WELL.   BH-7  ", "WELL.   BH~A7 ")},
        {"a remark past 20,000 characters",
         before("~Other\r\n" + QByteArray(1000, '#').replace("#", "# a line of remarks\r\n") +
                "# then ~A\r\n")},
        {"across the edge", before(edge)},
        {"blanks before the marker", QByteArray(plain).replace("~A  ", "  ~A")},
        {"blanks across the edge", QByteArray(plain).replace("~A", blanks)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint32 count = 0;
        ASSERT_TRUE(LASfileopen(write(c.bytes), 1, count));
        EXPECT_EQ(count, 2);
        EXPECT_EQ(LASDataNotesTexts(), QStringList());
        const LoadedLogStore& st = loadedLogStore();
        ASSERT_EQ(st.ScanCount, 2);
        EXPECT_EQ(st.logData(1, 1, 1), 10.0f);
        EXPECT_EQ(st.logData(1, 3, 1), 15.0f);
        EXPECT_EQ(st.logData(1, 2, 2), 13.5f);
    }
    for (const QByteArray& inside :
         {QByteArray("# ~A"), QByteArray("x~A"), QByteArray("#" + QByteArray(20000, '-') + "~A")}) {
        SCOPED_TRACE(inside.left(20).toStdString());
        qint32 count = 0;
        msgbox.expect(vbOK, "Problems with LAS file\r\n\r\nThe file has no data section (~A).");
        EXPECT_FALSE(LASfileopen(write(QByteArray(plain).replace("~A", inside)), 1, count));
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(count, -1);
    }
}

// The curve section is the first "~C" after the date that starts a line (blanks before it aside),
// however far into the file: a "~C" inside a line - the date's own description, a remark, even
// across the edge between the stretches of the file searched - starts nothing, and a long
// parameter section before the curves hides none of them. The lines are named by their lines in
// the file. A file whose only "~C" stands inside a line has no curve section, and says so.
TEST_F(LasReaderTest, TheCurveSectionIsTheFirstLineStartingWithItsMarker) {
    const QStringList data{"  10.00  12.50  1.5E+01  -999.00", "  10.10  13.50  ERR  -999.00"};
    const QByteArray plain = lasText(data);
    const qsizetype marker = plain.indexOf("~CURVE");
    // The search for the section runs from the date's colon in stretches of 20,000 characters:
    // the first stretch's last character.
    const auto searchEdge = [](const QByteArray& bytes) {
        return bytes.indexOf(":LOG DATE") + 20000;
    };
    // The file with the marker's "~" at `at`, written `marker` there.
    const auto markerAt = [&](qsizetype at, const QByteArray& written) {
        return QByteArray(plain).replace("~CURVE", QByteArray(at - marker, ' ') + written);
    };
    struct Case {
        std::string what;
        QByteArray bytes;
        qsizetype at = -1;  // where the marker's "~" stands, when the case places it
    };
    const qsizetype edge = searchEdge(plain);
    // A remark whose "~" is the last of the first 20,000 characters, a blank before it.
    const QByteArray remark = "#" + QByteArray(20000 - 3 - marker, '-') + " ~C SEE BELOW\r\n";
    std::vector<Case> cases{
        {"a date's description",
         QByteArray(plain).replace(":LOG DATE", ":LOG DATE, TIMES AS IN ~CURVE NOTES")},
        {"a remark", QByteArray(plain).insert(marker, "# the ~C section follows\r\n")},
        {"a remark to the first 20,000 characters", QByteArray(plain).insert(marker, remark)},
        {"blanks before the marker", markerAt(marker + 2, "~CURVE"), marker + 2},
        {"blanks across a stretch's end", markerAt(edge + 1, "~CURVE"), edge + 1},
    };
    // The marker's "~" the last character of the first 20,000, the end of the line before it the
    // last of them, the marker just past them, the last of the first stretch searched and past
    // it, and past the first 60,000.
    for (const QByteArray lineEnd : {"\r\n", "\n", "\r"}) {
        const qsizetype end = searchEdge(QByteArray(plain).replace("\r\n", lineEnd));
        for (const qsizetype at :
             {qsizetype(19999), qsizetype(20000), qsizetype(20001), end, end + 1, qsizetype(61234)})
            cases.push_back({"a parameter section to " + std::to_string(at) +
                                 (lineEnd.size() == 2 ? " (CR LF)"
                                  : lineEnd == "\n"   ? " (LF)"
                                                      : " (CR)"),
                             parametersBefore(QByteArray(plain).replace("\r\n", lineEnd), "~CURVE",
                                              at, lineEnd, "~Parameter Information"),
                             at});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.at >= 0) {
            ASSERT_EQ(c.bytes.indexOf("~C"), c.at);
        }
        qint32 count = 0;
        ASSERT_TRUE(LASfileopen(write(c.bytes), 1, count));
        const LasReaderState& las = lasReader();
        ASSERT_EQ(las.LASCurveCount, 4);
        EXPECT_EQ(las.LASCurveName(1), "Depth");
        EXPECT_EQ(las.LASCurveTitle(2), "Natural Gamma");
        EXPECT_EQ(las.LASCurveUnits(3), "ohm-m");
        EXPECT_EQ(las.LASCurveName(4), "Empty");
        EXPECT_EQ(count, 2);
        const LoadedLogStore& st = loadedLogStore();
        ASSERT_EQ(st.ScanCount, 2);
        EXPECT_EQ(st.logData(1, 1, 2), 10.1f);
        EXPECT_EQ(st.logData(1, 2, 2), 13.5f);
        EXPECT_EQ(st.logData(1, 3, 1), 15.0f);
        // The one word that is no number is told by its line in the file.
        const char lineEnd = c.bytes.contains('\n') ? '\n' : '\r';
        EXPECT_EQ(
            LASDataNotesTexts(),
            QStringList("1 value is not a number and is a gap; the first is on line " +
                        QString::number(c.bytes.left(c.bytes.indexOf("ERR")).count(lineEnd) + 1)));
    }
    // No marker, or one inside a line only: in a remark, after a word, and across a stretch's end.
    for (const QByteArray& bytes :
         {QByteArray(plain).replace("~CURVE", "-CURVE"),
          QByteArray(plain).replace("~CURVE", "# ~CURVE"),
          QByteArray(plain).replace("~CURVE", "x~CURVE"),
          QByteArray(plain).replace("~CURVE",
                                    "#" + QByteArray(edge - marker - 1, '-') + "~CURVE")}) {
        SCOPED_TRACE(bytes.mid(marker, 20).toStdString());
        loadedLogStore().ScanCount = 7;
        qint32 count = 0;
        msgbox.expect(vbOK, "Problems with LAS file");
        EXPECT_FALSE(LASfileopen(write(bytes), 1, count));
        ASSERT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(msgbox.last().prompt,
                  "Problems with LAS file\r\n\r\nThe file has no curve section (~C) after its "
                  "well section (~W).");
        EXPECT_EQ(count, -1);
        EXPECT_EQ(loadedLogStore().ScanCount, 7);
    }
}

// A NULL that is not wholly a number ("NaN", "-", "n/a", none) marks no number of the data: a 0
// reads as 0 and counts in the range, the null's own words are gaps as the file says, not told,
// other words that are no number are gaps told as such (a word is the null's only when written
// with the same letters in the same case, as a header key is), and gaps are stored as a number
// the data does not hold (-999.25 when every number lies above it). A NULL that is a number marks
// the data's numbers equal to it, a 0 too, a word written after the number ("-9999 (none)") or
// not.
TEST_F(LasReaderTest, ANullThatIsNoNumberTurnsNoNumberOfTheDataIntoAGap) {
    const float belowData = std::nextafter(-1500.0f, -std::numeric_limits<float>::infinity());
    const struct {
        const char* null;  // as the well block writes it
        const char* word;  // as the data writes it
        float stored;      // what a gap is stored as
        int notNumbers;
        const char* more = "";
    } cases[] = {
        {"NaN", "NaN", -999.25f, 0},
        {"-", "-", -999.25f, 0},
        {"n/a", "n/a", -999.25f, 0},
        {"(null)", "(null)", -999.25f, 0},
        {"NaN", "ERR", -999.25f, 3},
        {"NaN", "nan", -999.25f, 3},
        {"-", "--", -999.25f, 3},
        {"", "NaN", -999.25f, 3},
        {"NaN", "NaN", belowData, 0, "4.0 -999.25 -1500 0"},
        {"-999.25", "-999.25", -999.25f, 0},
        {"-9999", "-9999", -9999.0f, 0},
        {"-9999 (none)", "-9999", -9999.0f, 0},
        {"0", "0", 0.0f, 0},
        {"1E30", "1.0E+30", 1.0E30f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("NULL \"") + c.null + "\", data \"" + c.word + "\"");
        QStringList data{"1.0 0 20 %1", "2.0 %1 0 30", "3.0 12 %1 0.5"};
        data.replaceInStrings("%1", c.word);
        if (*c.more) data << c.more;
        QStringList lines = foreignLas(data);
        lines.replaceInStrings("NULL.    -999.25 :", QString("NULL.    %1 :").arg(c.null));
        qint32 count = 0;
        ASSERT_TRUE(LASfileopen(write((lines.join("\r\n") + "\r\n").toLatin1()), 1, count));
        ASSERT_EQ(count, data.size());
        const LasReaderState& las = lasReader();
        const LoadedLogStore& st = loadedLogStore();
        EXPECT_EQ(las.LASNull, c.stored);
        EXPECT_EQ(st.LoadedNullValue, c.stored);
        EXPECT_EQ(las.LASNotes.notNumbers, c.notNumbers);
        EXPECT_EQ(las.LASNotes.any(), c.notNumbers > 0);
        for (int curve = 1; curve <= 4; ++curve) {
            float lo = 0, hi = 0;
            bool any = false;
            for (int n = 1; n <= count; ++n) {
                const QString word = data[n - 1].split(' ')[curve - 1];
                const bool gap = word == c.word;
                const float v = gap ? c.stored : word.toFloat();
                EXPECT_EQ(st.logData(1, curve, n), v) << "scan " << n << " curve " << curve;
                if (gap) continue;
                lo = any ? std::min(lo, v) : v;
                hi = any ? std::max(hi, v) : v;
                any = true;
            }
            EXPECT_EQ(las.LASCurveMin(curve), lo) << "curve " << curve;
            EXPECT_EQ(las.LASCurveMax(curve), hi) << "curve " << curve;
        }
    }
}

// A curve section ends only at a line that starts with "~": a "~" in a curve's description, or in
// a remark between the curves, ends nothing, and every curve and data line is read. The values are
// those of the data lines as LAS 2.0 gives them, the null's a gap.
TEST_F(LasReaderTest, ATildeInsideTheCurveSectionEndsNothing) {
    const QStringList head{
        "~VERSION INFORMATION",
        " VERS.                 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
        " WRAP.                  NO : ONE LINE PER DEPTH STEP",
        "~WELL INFORMATION",
        "#MNEM.UNIT       DATA        DESCRIPTION",
        " STRT.M       100.0000 : START DEPTH",
        " STOP.M       102.2500 : STOP DEPTH",
        " STEP.M         0.2500 : STEP",
        " NULL.       -999.2500 : NULL VALUE",
        " COMP.   ACME          : COMPANY",
        " WELL.   BH-12         : WELL",
        " DATE.   03-Feb-2027   : LOG DATE",
        "~CURVE INFORMATION",
        "#MNEM.UNIT        API CODE    CURVE DESCRIPTION",
    };
    const QStringList tail{
        "~PARAMETER INFORMATION",
        " BHT .DEGC     35.5 : BOTTOM HOLE TEMPERATURE",
        "~A  DEPT     GR      CV03     RHOB    NPHI",
        "100.00   45.10   4.80   2.310   0.312",
        "100.25   47.35   5.10   2.305   0.318",
        "100.50   -999.25 5.30   2.298   0.325",
        "100.75   52.00   4.95   2.302   -999.25",
        "101.00   55.75   5.00   2.315   0.301",
        "101.25   60.20   4.70   2.320   0.296",
        "101.50   58.45   4.85   2.1E0   0.299",
        "101.75   50.05   5.25   2.330   0.305",
        "102.00   48.80   5.05   2.327   0.310",
        "102.25   46.60   4.90   2.319   0.314",
    };
    const struct {
        const char* what;
        QStringList curves;
        QStringList titles;
    } cases[] = {
        {"a description holding a \"~\"",
         {" DEPT.M                    :  1  DEPTH", " GR  .GAPI                 :  2  GAMMA RAY",
          " CV03.%                    :  3  CV03 ~approx. 5%",
          " RHOB.G/C3                 :  4  DENSITY",
          " NPHI.V/V                  :  5  NEUTRON POROSITY"},
         {"DEPTH", "GAMMA RAY", "CV03 ~approx. 5%", "DENSITY", "NEUTRON POROSITY"}},
        {"a remark holding a \"~\"",
         {" DEPT.M                    :  1  DEPTH", " GR  .GAPI                 :  2  GAMMA RAY",
          "# curves 3 ~ 5", " CV03.%                    :  3  CALCITE", "   # a remark.with a dot",
          " RHOB.G/C3                 :  4  DENSITY",
          " NPHI.V/V                  :  5  NEUTRON POROSITY"},
         {"DEPTH", "GAMMA RAY", "CALCITE", "DENSITY", "NEUTRON POROSITY"}},
    };
    const QStringList names{"DEPT", "GR", "CV03", "RHOB", "NPHI"};
    const QStringList units{"M", "GAPI", "%", "G/C3", "V/V"};
    const float n = LasNull;
    const float expected[10][5] = {
        {100.00f, 45.10f, 4.80f, 2.310f, 0.312f}, {100.25f, 47.35f, 5.10f, 2.305f, 0.318f},
        {100.50f, n, 5.30f, 2.298f, 0.325f},      {100.75f, 52.00f, 4.95f, 2.302f, n},
        {101.00f, 55.75f, 5.00f, 2.315f, 0.301f}, {101.25f, 60.20f, 4.70f, 2.320f, 0.296f},
        {101.50f, 58.45f, 4.85f, 2.1f, 0.299f},   {101.75f, 50.05f, 5.25f, 2.330f, 0.305f},
        {102.00f, 48.80f, 5.05f, 2.327f, 0.310f}, {102.25f, 46.60f, 4.90f, 2.319f, 0.314f},
    };
    for (const auto& c : cases)
        for (const QString lineEnd : {"\r\n", "\n"}) {
            SCOPED_TRACE(c.what + std::string(lineEnd == "\n" ? " (LF)" : ""));
            const QStringList lines = head + c.curves + tail;
            qint32 count = 0;
            ASSERT_TRUE(LASfileopen(write((lines.join(lineEnd) + lineEnd).toLatin1()), 1, count));
            const LasReaderState& las = lasReader();
            ASSERT_EQ(las.LASCurveCount, 5);
            for (int k = 1; k <= 5; ++k) {
                EXPECT_EQ(las.LASCurveName(k), names[k - 1]);
                EXPECT_EQ(las.LASCurveUnits(k), units[k - 1]);
                EXPECT_EQ(las.LASCurveTitle(k), c.titles[k - 1]);
            }
            EXPECT_EQ(LASDataNotesTexts(), QStringList());
            ASSERT_EQ(count, 10);
            const LoadedLogStore& st = loadedLogStore();
            ASSERT_EQ(st.ScanCount, 10);
            for (int s = 1; s <= 10; ++s)
                for (int k = 1; k <= 5; ++k)
                    EXPECT_EQ(st.logData(1, k, s), expected[s - 1][k - 1]) << s << " " << k;
            EXPECT_EQ(las.LASCurveMin(2), 45.10f);
            EXPECT_EQ(las.LASCurveMax(2), 60.20f);
            EXPECT_EQ(las.LASCurveMin(4), 2.1f);
            EXPECT_EQ(las.LASCurveMax(5), 0.325f);
        }
}

// A data line whose depth is the NULL's number is a depth of the file when it lies on the well
// block's grid (STRT and whole STEPs to STOP): it is read, its other values as any line's, and it
// counts in the depth's range. A depth that is the null off the grid has no depth and is left out.
TEST_F(LasReaderTest, ADepthOnTheGridIsReadEvenWhereItIsTheNull) {
    const auto file = [](const QString& strt, const QString& step) {
        const QStringList lines{
            "~VERSION INFORMATION",
            " VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
            " WRAP.   NO  : ONE LINE PER DEPTH STEP",
            "~WELL INFORMATION",
            " STRT.M   " + strt + " : START DEPTH",
            " STOP.M   998.5 : STOP DEPTH",
            " STEP.M   " + step + " : STEP",
            " NULL.    999.25 : NULL VALUE",
            " COMP.   ACME : COMPANY",
            " WELL.   BH-3 : WELL",
            " DATE.   04-Feb-2027 : LOG DATE",
            "~CURVE INFORMATION",
            " DEPT.M   : 1 DEPTH",
            " GR  .API : 2 GAMMA RAY",
            "~A  DEPT  GR",
            "999.50  61.5",
            "999.25  62.0",
            "999.00  999.25",
            "998.75  64.5",
            "998.50  65.0",
        };
        return (lines.join("\r\n") + "\r\n").toLatin1();
    };
    // The file's gamma values, the null's among them, on depths 999.5 to 998.5.
    const QByteArray top = "999.50  61.5\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
        std::vector<float> depths, gamma;
        int leftOut;
    } cases[] = {
        {"on the grid",
         file("999.5", "-0.25"),
         {999.5f, 999.25f, 999.0f, 998.75f, 998.5f},
         {61.5f, 62.0f, 999.25f, 64.5f, 65.0f},
         0},
        {"on the grid, STEP unsigned",
         file("999.5", "0.25"),
         {999.5f, 999.25f, 999.0f, 998.75f, 998.5f},
         {61.5f, 62.0f, 999.25f, 64.5f, 65.0f},
         0},
        {"on the grid, the file's first depth",
         file("999.25", "-0.25").replace(top, ""),
         {999.25f, 999.0f, 998.75f, 998.5f},
         {62.0f, 999.25f, 64.5f, 65.0f},
         0},
        {"off the grid",
         file("999.5", "-0.5"),
         {999.5f, 999.0f, 998.75f, 998.5f},
         {61.5f, 999.25f, 64.5f, 65.0f},
         1},
        {"no grid",
         file("999.5", "0"),
         {999.5f, 999.0f, 998.75f, 998.5f},
         {61.5f, 999.25f, 64.5f, 65.0f},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint32 count = 0;
        ASSERT_TRUE(LASfileopen(write(c.bytes), 1, count));
        const LasReaderState& las = lasReader();
        EXPECT_EQ(las.LASNull, 999.25f);
        EXPECT_EQ(las.LASNotes.linesWithoutDepth, c.leftOut);
        ASSERT_EQ(count, qint32(c.depths.size()));
        const LoadedLogStore& st = loadedLogStore();
        for (int n = 1; n <= count; ++n) {
            EXPECT_EQ(st.logData(1, 1, n), c.depths[size_t(n - 1)]) << n;
            EXPECT_EQ(st.logData(1, 2, n), c.gamma[size_t(n - 1)]) << n;
        }
        // The depth's range holds every scan's depth, the gamma's no gap.
        EXPECT_EQ(las.LASCurveMin(1), 998.5f);
        EXPECT_EQ(las.LASCurveMax(1), c.depths.front());
        EXPECT_EQ(las.LASCurveMin(2), c.gamma.front());
        EXPECT_EQ(las.LASCurveMax(2), 65.0f);
    }
}

// A header number no Single holds refuses the file naming its line and key, as a data value is
// named by its line; a word that is no number where a depth or step stands is read as none.
TEST_F(LasReaderTest, AHeaderNumberNoSingleHoldsIsNamedByItsLineAndKey) {
    const QByteArray good = lasText(LasData);
    const struct {
        const char* from;
        const char* to;
        const char* told;  // after "Problems with LAS file"; none when the file is read
    } cases[] = {
        {"STOP.M           10.30", "STOP.M           1E400",
         "Line 8 holds STOP \"1E400\", a number too large to be held."},
        {"STEP.M            0.10", "STEP.M            4e38 M",
         "Line 9 holds STEP \"4e38\", a number too large to be held."},
        {"STRT.M           10.00", "STRT.M          -1E39",
         "Line 7 holds STRT \"-1E39\", a number too large to be held."},
        {"NULL.            -999.00", "NULL.           1.0E+39",
         "Line 10 holds NULL \"1.0E+39\", a number too large to be held."},
        {"VERS.           2.0 ", "VERS.           2E40 ",
         "Line 2 holds VERS \"2E40\", a number too large to be held."},
        {"STOP.M           10.30", "STOP.M           abc", nullptr},
        {"STEP.M            0.10", "STEP.M            abc", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        const QByteArray bytes = QByteArray(good).replace(c.from, c.to);
        ASSERT_NE(bytes, good);
        loadedLogStore().ScanCount = 7;
        if (c.told) msgbox.expect(vbOK, "Problems with LAS file");
        qint32 count = 0;
        const bool read = LASfileopen(write(bytes), 1, count);
        ASSERT_EQ(msgbox.pending(), 0);
        if (!c.told) {
            EXPECT_TRUE(read);
            EXPECT_EQ(count, 4);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(msgbox.last().prompt, QString("Problems with LAS file\r\n\r\n") + c.told);
        EXPECT_EQ(count, -1);
        EXPECT_EQ(loadedLogStore().ScanCount, 7);
    }
    // A word where STOP or STEP stands is said to be none.
    EXPECT_TRUE(std::isnan(lasReader().LASStep));
}
