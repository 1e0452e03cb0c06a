#pragma once
// The file manager's details views: what a clicked file holds, line by line, before anything is
// loaded for review. Each view is built as a list of lines (text, bold, point size, colour code)
// that the window prints into its details panel; the run-file view also says whether the file is
// too old to use and whether the ELK and caliper buttons belong to it.

#include <QString>

#include <vector>

#include "platform/DetailsPanel.h"

class QWidget;

// One line of a details view. Named apart from the equipment panels' DetailLine: two classes of
// one name in one program are one class to the linker, and their layouts differ.
struct FileDetailLine {
    QString text;
    bool bold = false;
    int size = 8;
    QString colour = QStringLiteral("BLK");  // "BLK", "GRN" or "RED"
    bool operator==(const FileDetailLine&) const = default;
};

struct DetailView {
    std::vector<FileDetailLine> lines;
    bool earlyBeta = false;    // a run file written by a version below 1.30
    bool showELK = false;      // a run file of the ELK tool
    bool showCaliper = false;  // a run file with a caliper channel
    bool readable = true;      // false: the file could not be opened or is too short
};

// The view of a run file or of a hole's lithology, hole-details or notes file (chosen by the
// path, exact case). A file that cannot be opened or is too short gives a view that says so.
DetailView tarvikDetailView(const QString& path);

// The view of a LAS file, read with the LAS reader in the given mode (header only with 0). A file
// the reader refuses gives a view that says so.
DetailView lasDetailView(const QString& path, int mode);

// The view of a Ruvo file, read with the Ruvo reader in the given mode: with 1 the data are read
// too and the tool, ranges, commands and calibrations follow. A file the reader refuses gives a
// view that says so.
DetailView ruvoDetailView(const QString& path, int mode);

// A view of a file of a kind this version cannot read: the file's name,
// its length and a line saying it cannot be read.
DetailView unreadableKindView(const QString& path);

// The view of a file whose kind is unknown, when it cannot be opened or is a run-file name too
// short to hold a run file; otherwise no lines (the panel stays as it was).
DetailView unknownFileView(const QString& path);

// The next display line of a notes text: up to `width` characters from position (1-based,
// advanced), broken at a line end or at the chunk's last blank when that lies at place 20 or
// later, plus one blank; isHeading when the line from its 6th character on reads as a date or
// a time.
void GetTextLine(const QString& text, int length, int& position, int width, QString& line,
                 bool& isHeading);

// Prints a view's lines into a window's details panel, after emptying it.
void printDetailView(const DetailsPanel& panel, const DetailView& view);

// The shared file-manager state: whether the run file shown last was written by an early test
// version (it blocks every command on it), and the files handed to the next windows.
struct FileManagerState {
    bool EarlyBetaFile = false;
    QString EditFileName;
    QString ELKFileName;
    QString CaliperFileName;
    QString CaliperFileTitle;
    // The main screen's caption suffix for the file under review, as its plot set it.
    QString ReviewCaption;
};
FileManagerState& fileManagerState();

// The window-level views: each empties the window's panel and prints the file's view into it.
// showdetail_Tarvik also sets or clears `EarlyBetaFile`; the window shows its ELK and caliper
// buttons from the returned view.
DetailView showdetail_Tarvik(const DetailsPanel& panel, const QString& path, int mode);
DetailView showdetail_LAS(const DetailsPanel& panel, const QString& path, int mode);
DetailView showdetail_CORVAN_OLD(const DetailsPanel& panel, const QString& path, int mode);
