#pragma once
// What the demonstration window does apart from its controls: which run files of the project it
// offers, what it tells about the chosen one, whether that one can be replayed, and how it makes
// the file's hole, box, winch, tool and calibrations the current ones for the replay.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// One entry of the window's file list: the text shown and the file's full path.
struct DemoFileEntry {
    QString text;
    QString path;
};

// The name less its last four characters (".trv"), padded or cut to 24 characters, six blanks,
// then the date of the last change as "dd-mmm-yy" padded to 10.
QString demoEntryText(const QString& name, const QDateTime& modified);

// The run files of a project folder that a demonstration can replay, in name order: names ending
// in "TRV" (any case) whose file starts with this program's signature and was sampled by depth.
// Sonic runs are left out: their scans hold waveforms, which the replay cannot read, and Start
// in demonstration mode would begin a real sonic run on a port nobody opened.
std::vector<DemoFileEntry> demoProjectFiles(const QString& folder);

// Whether a listed file can be replayed: its header must pass the run-file check (which says why
// not), it must hold at least one whole scan, and its tool mode must be 1 or 2 (the tool
// records hold two modes). A refusal is told in a message naming the file.
bool demoFileUsable(const QString& path);

// What the window shows of a chosen file: the names of its logs (channels 2 on; channel 1 is the
// speed) as stored, and the line "Selected file has N scans.  Depth range A  to  B  units".
// Reads records 1 to 4 into the shared run-file records.
struct DemoFileDetails {
    QStringList logs;
    QString summary;
};
DemoFileDetails demoFileDetails(const QString& path);

// Makes the file's hole sampling, box, winch, tool (sensor names, units, offsets, scales) and
// calibrations the current ones. The bridle comes off the offsets here, once, for a file whose
// offsets still include it; the current tool is then marked as already corrected, so the live
// display does not take it off again.
void takeDemoEquipment(const QString& path);

// The replay's start: the file's depth unit, the logging direction and end of the hole (its
// deeper end), the start depth in metres, the scan count, the first scan and the pass count.
void prepareDemoReplay(const QString& path);

// The hole being logged, as the setup window and the sampling held it before a demonstration
// took them over (hole id, sampling, casing depth, direction, drillers depth, depth units): kept
// once when a demonstration is set up, and put back when it ends, so that nothing of the replay
// reaches the next real run or the stored settings. True when there was something to put back.
void keepHoleForDemo();
bool putBackHoleAfterDemo();
// Whether a demonstration holds the operator's hole now (kept and not yet put back).
bool holeHeldForDemo();
