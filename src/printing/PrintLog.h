#pragma once
// The log printouts of the loaded run file: a paper strip cut into pages on the printer in use,
// with the header, the bullseye plan when chosen, one heading per plot log, the depth (or time)
// annotation, the lithology column when chosen, the grid and the traces, and a foot line on each
// page when chosen. The single-panel style has one panel; the two-panel style ("API Standard")
// has two side by side with the depth track between them.

#include <QString>

// The printed file's name for the document: its path below the project folder, less its
// extension (the file's name alone for a file outside it).
QString printDocumentFile(const QString& path);

// Prints the single-panel log. False when nothing or not all of it reached the printer: the
// operator has been told why.
bool printlog_1();

// Prints the two-panel log, as printlog_1 does.
bool printlog_2();

// Across a two-panel page (mm): margin M, panel 1 (W1 wide) from X1, the depth track (T), the
// lithology column (L), panel 2 (W2) from X2; B the heading block above the panels, 8 mm for
// each heading of the panel with more logs. From the page width PW, U mm per horizontal unit, the
// depth value's reserved width R, the panels' widths and the track's in horizontal units (0 or
// less: R + 6 mm) and the logs in each panel.
struct TwoPanelLayout {
    float W1 = 0, W2 = 0, T = 0, M = 0, X1 = 0, X2 = 0, B = 0;
};
TwoPanelLayout twoPanelLayout(float PW, float U, float R, float L, float widthPanel1,
                              float widthPanel2, float trackWidth, int logsInPanel1,
                              int logsInPanel2);
