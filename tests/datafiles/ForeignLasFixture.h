#pragma once
// Small LAS files as other programs write them, each showing one way a file from elsewhere differs
// from the program's own export; with what the reader must make of each: refused with its
// message, or read with exactly the file's values (the null where a line has no value).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct ForeignLas {
    const char* what = "";
    QStringList lines;  // joined with the line end under test
    bool refused = false;
    QString why;  // the reason the refusal gives after "Problems with LAS file"
    // When read: the header, and per scan the values of every curve.
    float version = 2.0f;
    float null = -999.25f;
    QString company, well, date;
    std::vector<std::vector<float>> scans;
    // What the reader counts and tells: data lines that cannot be split into values, left out;
    // lines short of values, read with gaps; values too large to hold, and words that are no
    // number, read as gaps; lines without a depth, left out.
    int skipped = 0;
    int shortLines = 0;
    int tooLarge = 0;
    int notNumbers = 0;
    int withoutDepth = 0;
};

inline const QString WrappedWhy =
    "The file is wrapped (WRAP YES): its depth steps run over several lines, which this program "
    "does not read.";

inline constexpr float LasNull = -999.25f;

// A version section, a well block with the given company, well and date lines, four curves and
// the data lines.
inline QStringList foreignLas(const QStringList& data, const QStringList& version = {},
                              const QStringList& well = {}) {
    QStringList lines{"~VERSION INFORMATION"};
    lines << (version.isEmpty() ? QStringList{"VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
                                              "WRAP.   NO  : ONE LINE PER DEPTH STEP"}
                                : version);
    lines << "~WELL INFORMATION"
          << "STRT.M   1.0 : START DEPTH"
          << "STOP.M   3.0 : STOP DEPTH"
          << "STEP.M   1.0 : STEP"
          << "NULL.    -999.25 : NULL VALUE";
    lines << (well.isEmpty() ? QStringList{"COMP.   ACME : COMPANY", "WELL.   BH-9 : WELL",
                                           "DATE.   13-Dec-2026 : LOG DATE"}
                             : well);
    lines << "~CURVE INFORMATION"
          << "DEPT.M      : 1 DEPTH"
          << "GR  .API    : 2 GAMMA RAY"
          << "RES .OHMM   : 3 RESISTIVITY"
          << "SP  .MV     : 4 SPONTANEOUS POTENTIAL"
          << "~A  DEPT  GR  RES  SP";
    lines << data;
    return lines;
}

inline std::vector<ForeignLas> foreignLasFiles() {
    const float N = LasNull;
    std::vector<ForeignLas> files;
    const auto read = [&](const char* what, const QStringList& lines,
                          std::vector<std::vector<float>> scans, float version = 2.0f,
                          const QString& date = "13-Dec-2026") {
        ForeignLas f;
        f.what = what;
        f.lines = lines;
        f.version = version;
        f.company = "ACME";
        f.well = "BH-9";
        f.date = date;
        f.scans = std::move(scans);
        files.push_back(f);
    };
    ForeignLas wrapped;
    wrapped.what = "wrapped";
    wrapped.lines = foreignLas({"1.0", "10 20 30", "2.0", "11 21 31"},
                               {"VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
                                "WRAP.   YES : MULTIPLE LINES PER DEPTH STEP"});
    wrapped.refused = true;
    wrapped.why = WrappedWhy;
    files.push_back(wrapped);
    wrapped.what = "wrapped, description holding a colon";
    wrapped.lines = foreignLas({"1.0", "10 20 30", "2.0", "11 21 31"},
                               {"VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
                                "WRAP.   YES : MULTIPLE LINES PER DEPTH STEP: SEE ~A"});
    files.push_back(wrapped);
    ForeignLas refused;
    refused.what = "a header number with a decimal comma";
    refused.lines = foreignLas({"1.0 10 20 30"});
    refused.lines.replaceInStrings("STEP.M   1.0 :", "STEP.M   0,10 :");
    refused.refused = true;
    refused.why = "Line 7 holds \"0,10\", a number written with a decimal comma.";
    files.push_back(refused);
    refused.what = "no data section";
    refused.lines = foreignLas({});
    refused.lines.removeLast();  // the ~A line
    refused.why = "The file has no data section (~A).";
    files.push_back(refused);
    read("short line", foreignLas({"1.0 10 20 30", "2.0 11", "3.0 12 22 32", "4.0 13 23"}),
         {{1, 10, 20, 30}, {2, 11, N, N}, {3, 12, 22, 32}, {4, 13, 23, N}});
    files.back().shortLines = 2;
    read("two depth steps on one line",
         foreignLas({"1.0 10 20 30 2.0 11 21 31", "3.0 12 22 32", "4.0 13 23 33 -999.25"}),
         {{3, 12, 22, 32}});
    files.back().skipped = 2;
    // Read after files whose last curve has values: its range must not be theirs.
    read("a curve without a value", foreignLas({"1.0 10 20", "2.0 11 21"}),
         {{1, 10, 20, N}, {2, 11, 21, N}});
    files.back().shortLines = 2;
    read("run-on values", foreignLas({"1.0 10 20 30", "2.0 11 21.5-999.25", "3.0 12 22 32"}),
         {{1, 10, 20, 30}, {3, 12, 22, 32}});
    files.back().skipped = 1;
    read("asterisks over two columns",
         foreignLas({"1.0 10 20 30", "2.0 11 ***************", "3.0 12 22 32"}),
         {{1, 10, 20, 30}, {3, 12, 22, 32}});
    files.back().skipped = 1;
    read("numbers no Single holds",
         foreignLas({"1.0 10 20 30", "2.0 1e39 -1E400 31", "3.0 12 1.0E39 32"}),
         {{1, 10, 20, 30}, {2, N, N, 31}, {3, 12, N, 32}});
    files.back().tooLarge = 3;
    read(
        "nulls written as words, and a time",
        foreignLas({"1.0 10 20 30", "2.0 NaN ERR -", "3.0 (null) 00:00:00 32", "4.0 13 1.#INF 33"}),
        {{1, 10, 20, 30}, {2, N, N, N}, {3, N, N, 32}, {4, 13, N, 33}});
    files.back().notNumbers = 6;
    // A scan cannot be placed without its depth (a word that is no number, the null, a number
    // too large to hold): its line is left out, its words told with it.
    read("lines without a depth",
         foreignLas({"1.0 10 20 30", "ERR 11 21 31", "3.0 12 NaN 32", "NaN 13 NaN 33", "- 14 24 34",
                     "6.0 15 25 35", "-999.25 16 26 36", "1E39 17 1E39 37", "-999.250 18",
                     "9 19 29 39"}),
         {{1, 10, 20, 30}, {3, 12, N, 32}, {6, 15, 25, 35}, {9, 19, 29, 39}});
    files.back().notNumbers = 1;
    files.back().withoutDepth = 6;
    // The file's own null words mark gaps as it says: nothing to tell.
    read("NULL written as a word",
         foreignLas({"1.0 10 NaN 30", "2.0 NaN 21 NaN", "3.0 12 22 NaN"})
             .replaceInStrings("NULL.    -999.25 :", "NULL.    NaN :"),
         {{1, 10, N, 30}, {2, N, 21, N}, {3, 12, 22, N}});
    read("# in ~A",
         foreignLas({"# depth gamma res sp", "1.0 10 20 30", "  # calibrated", "2.0 11 21 31"}),
         {{1, 10, 20, 30}, {2, 11, 21, 31}});
    read("tabs",
         foreignLas({"1.0\t10\t20\t30", "2.0\t11 \t21\t\t31"},
                    {"VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
                     "WRAP.   NO  : ONE LINE PER DEPTH STEP", "DLM .   TAB : DELIMITER"}),
         {{1, 10, 20, 30}, {2, 11, 21, 31}});
    read("LAS 1.2 well block",
         foreignLas({"1.0 10 20 30"},
                    {"VERS.   1.2 : CWLS LOG ASCII STANDARD - VERSION 1.2",
                     "WRAP.   NO  : ONE LINE PER DEPTH STEP"},
                    {"COMP.    COMPANY:   ACME", "WELL.       :   BH-9",
                     "DATE.   LOG DATE:   13-Dec-2026"}),
         {{1, 10, 20, 30}}, 1.2f);
    read("keys inside other words",
         {"~VERSION INFORMATION",
          "#MNEM.UNIT   VALUE   : DESCRIPTION",
          "VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0",
          "WRAP.   NO  : ONE LINE PER DEPTH STEP",
          "~WELL INFORMATION",
          "STRT.M   1.0 : START DEPTH",
          "STOP.M   3.0 : STOP DEPTH",
          "STEP.M   1.0 : STEP",
          "NULLPL.  7   : NULL PLATE",
          "NULL.    -999.25 : NULL VALUE",
          "SRVC.   LOGGERS : SERVICE COMPANY",
          "LOC .   12-34 : LOCATION",
          "COMP.   ACME : COMPANY",
          "WELL.   BH-9 : WELL",
          "FLD .   UPDATE CREEK : FIELD",
          "PROV.   NORTH : PROVINCE",
          "DATE.   13-Dec-2026 10:30 : LOG DATE",
          "~CURVE INFORMATION",
          "DEPT.M      : 1 DEPTH",
          "GR  .API    : 2 GAMMA RAY",
          "RES .OHMM   : 3 RESISTIVITY",
          "SP  .MV     : 4 SPONTANEOUS POTENTIAL",
          "~A",
          "1.0 10 20 30"},
         {{1, 10, 20, 30}}, 2.0f, "13-Dec-2026 10:30");
    return files;
}

// The file's bytes with the given line end.
inline QByteArray foreignLasBytes(const ForeignLas& f, const QString& lineEnd) {
    return (f.lines.join(lineEnd) + lineEnd).toLatin1();
}
