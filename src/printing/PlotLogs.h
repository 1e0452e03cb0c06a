#pragma once
// The plot logs of a print and the print window's parts that build and edit them: the logs
// available and to be plotted, each log's panel, position, line width, colour, line style, edge
// rule and filter, and the grid settings' update. All work on the print window's model, the
// print state and the loaded channel table.

#include <QString>

// Whether channel c of the loaded channel table is the speed or one of the current, voltage and
// magnetic marker logs that end a run file's channels. Listed with a negative value, they are
// plotted as read, but as read they are already in their own units (the speed has no
// calibration, the other three one that leaves the values as they are): never counts per second.
bool isFixedLog(int c);

// Channel c's name `name` as the window's lists show it: in a merged file, where logs of several
// runs share the name, with its run besides ("Gamma (GAM_02)"), so that the operator can tell
// which of them an entry is, as the printout names them.
QString listedLogName(const QString& name, int c);

// The colours of the colour indexes 1 to 5.
void setLineColours();
void ShowLogsAvailable();
void ShowInitialPlotLogs();
void UpdatePositionList();
void UpdateFilterList();
// The choice lists; current is the entry shown bold and selected (-1 none).
void LoadLineWidth(int current);
void LoadLineColours(int current);
void LoadLineStyles(int current);
void LoadLineWrap(int current);
void LoadGridLineStyles(int current);

void listlogavail_Click();
void listlogreqd_Click();
void comaddlog_Click();
void comremovelog_Click();
void listposition_Click();
void posnstartindex_Change();
void posnendindex_Change();
void listwidth_Click();
void listcolour_Click();
void listline_Click();
void listwrap_Click();
void gridlistline_Click();
// Changes nothing when a position is one a page cannot place, or the end does not lie right of
// the start (the operator is told which).
void comupdateposns_Click();
void listfilter_Click();
void comupdatefilter_Click();
// Writes each log to be plotted, with its channel, to the event log: for finding faults, not
// offered in the window.
void UpdatePlotLogs();
// False, changing nothing, when a box holds 0, no number or a number a page cannot use (the
// operator is told which).
bool comupdategrid_Click();
