#pragma once
// The batch LAS export, apart from its window: the tools that have run files in the current
// project (a tool is its ID and serial number), the chosen tool's depth-sampled files, the files
// to process in the order they were added, the pages of the wizard with what each button allows,
// and the export of each file in turn through the LAS export with one log selection, step and
// number of decimals. A run file the run-file reader refuses is left out of the tools and files,
// counted and named with the reader's reason on the tools page. Each file is exported with its own
// channel table and sensor offsets, each ticked log found in it as the log it is in the first file
// (its name, and in a merged file the run it came from) and named as the file's own export names
// it; a file that lacks a ticked log, is refused by then or has fewer than two scans is rejected in
// its row and the batch goes on.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "core/Settings.h"
#include "platform/Hooks.h"
#include "platform/ListRows.h"

class LasExportStatus;

struct BatchTool {
    QString ID;
    QString Serial;
    QString Description;
    int FileCount = 0;
};

// A log of a run file as the batch tells it from the file's other logs: its name, the run a merged
// file's log came from ("GAM_02"; empty for any other log), and how many logs of that name and run
// stand before it in the file.
struct BatchLog {
    QString name;
    QString run;
    int repeat = 0;
    bool operator==(const BatchLog&) const = default;
};

struct BatchExportState {
    static constexpr int PageCount = 4;
    int PageIndex = 0;
    bool ReloadFileList = false;
    bool ReloadLogList = false;
    int TickedLogCount = 0;
    // The log of each entry of the log list (entry k as element k - 1), as the first file to
    // process holds it when the list was built.
    std::vector<BatchLog> entryLogs;
    // The tool table, in the order the tools were found (it grows as the project needs).
    std::vector<BatchTool> tools;
    int chosenTool = 0;  // from 1; 0 while none is chosen
    // The lists of the wizard's pages (the log list is the LAS export's).
    platform::ListRows toollist;
    platform::ListRows filesIN;
    platform::ListRows filesPROC;
    platform::ListRows proclist;
    int currentIN = -1;  // current rows, from 0
    int currentPROC = -1;
    int rejectedTimeFiles = 0;
    // The run files the reader refuses, left out of the lists: how many and why, each as the
    // reader says it (empty when none is).
    QString leftOutNote;
    QString lbavail = QStringLiteral("Available files");
    QString lbtool;
    // What the buttons allow now.
    bool nextOn = false;
    bool backOn = false;
    bool addOn = true;
    bool addAllOn = true;
    bool removeOn = false;
    bool removeAllOn = false;
    bool exportOn = false;
    // The row of the export list being exported (from 0): the list shows it at its top.
    int procTop = 0;
    // A file without scans was rejected in an export: the note under the list shows.
    bool rejectNote = false;
    // The log page's step and decimals go back to "single" and "3" (the log list was rebuilt).
    bool resetLogChoices = false;
};

BatchExportState& batchExportState();

// What the wizard asks of the main screen, installed by the shell.
struct BatchExportHooks {
    // Hides the main screen's splash panel while the wizard is open.
    Hook<void()> hideSplash{"batchExportHooks.hideSplash"};
};
BatchExportHooks& batchExportHooks();

// The project folder the wizard reads: the projects root, the current project trimmed, "/".
QString batchFolder();

// Reads records 1 to 4 of a run file: the tool's ID, serial number and description, each trimmed,
// and the sampling method its word names in any letter case (none for another word). False when
// the file is too short to hold them.
bool GetToolIDSerial(const QString& path, QString& id, QString& serial, QString& description,
                     std::optional<SamplingMethod>& method);

// The tools of the project's run files (hole companion files and other files left out; run files
// the reader refuses are left out too, and said in `leftOutNote`).
void LocateToolsInFiles();
// The depth-sampled files of tool `tool` (from 1) in `filesIN`, none the reader refuses; the
// others are counted.
void GetToolFilenames(int tool);

// A row of the tool list was clicked (row from 0).
void batchToolClicked(int row);
void comadd_Click();
void comaddall_Click();
void comremove_Click();
void comremoveall_Click();
void comnext_Click();
void comback_Click();

// Builds the log list from the first file to process. False when that file gives no logs to
// choose from - refused (the "File error" box says why) or time-based (counted in `lbavail`) - and
// it is no longer among the files to process.
bool GetBatchLogList();
// A row of the log list was clicked (row from 0): its tick changes.
void batchLogClicked(int row);
// Fills the export list from the files to process.
void LoadExportFiles();

// "12.3K", "20K": the size of a file written, in thousands of bytes.
QString batchSizeText(qint64 bytes);

// Exports the files to process, row by row; status shows each file's progress.
void exportBatchFiles(LasExportStatus& status);
