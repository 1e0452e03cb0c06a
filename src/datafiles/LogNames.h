#pragma once
// How logs are named wherever they are shown, so that each reads apart from the others.
//
// A merged run file holds logs of several runs, whose names may repeat from run to run (the
// "GAMMA" of three runs). Wherever such a file's logs are listed, drawn, printed or exported, a
// log whose name a log of another run has too is named with its run besides ("GAMMA (GAM_02)").
//
// A heading too narrow for a log's whole name shows it cut short, but only so far as it still
// tells the log from the others shown with it: "NEAR DENSITY 12" and "NEAR DENSITY 2" never both
// read "NEA".

#include <QString>

#include <functional>
#include <vector>

struct LoadedLogStore;
struct RunHoleHeader;
struct RunHistoryRecord;

// The run each log of a merged file comes from, as the merge's history entries name it, the
// merged file's hole aside ("GAMMA_02"): element j - 1 for the j-th merged log, whose name is
// mergedLogNames[j - 1] (the file's channels after the speed). None for a file that is not merged.
std::vector<QString> mergedRuns(const RunHoleHeader& hole, const RunHistoryRecord& history,
                                const std::vector<QString>& mergedLogNames);
// The same for the file in the loaded-log store: its j-th merged log is store log j + 2.
std::vector<QString> mergedRuns(const RunHoleHeader& hole, const RunHistoryRecord& history,
                                const LoadedLogStore& store);

// The run store log `log` of a merged file comes from, as `runs` (mergedRuns) names it; empty for
// a log no run gave (the depth, the speed, the current, the voltage, the marker) and for any log
// of another file.
QString runOfLog(const std::vector<QString>& runs, int log);

// A name as one word: every blank, dot, colon or byte that is not printable becomes "_" (a LAS
// mnemonic or unit; the key by which repeated names are found).
QString plainWord(const QString& text);

// Which of a merged file's logs are named by their run to read apart, of the logs `names` from
// the runs `runs` (in pairs; empty for a log no run gave): those whose name a log of another run
// among them has too, letter case aside and a blank, dot or colon taken as any other.
std::vector<bool> namedByRun(const std::vector<QString>& names, const std::vector<QString>& runs);
// A log's name with its run besides: "GAMMA (GAM_02)".
QString nameWithRun(const QString& name, const QString& run);

// The run by which each channel of the loaded run file is named (channel c, store log c + 1, as
// element c - 1, for every channel of the store): empty for a channel that is not named by run,
// and for every channel of a file that is no run file.
std::vector<QString> loadedChannelRuns();
// `title` of loaded channel c, with its run besides where the channel is named by run.
QString titleWithRun(const QString& title, int c, const std::vector<QString>& channelRuns);

// A name cut short as a heading shows it: its beginning `head` and its end `tail`, what lies
// between (or after the head) left out.
struct NameCut {
    QString shown, head, tail;
};
// The cuts of the name `name`, of the run `run` (empty: none), that a heading may show where the
// whole does not fit, in the order it takes them: the name cut short with the run whole ("GA
// (GAM_02)"); the beginning alone, longest first, followed by `endMark` ("" on paper, ".." on
// screen); the beginning and the end with `cutMark` between them, the end as short as it may be
// and the beginning as long, the end alone last ("NEA...12", "...12").
std::vector<NameCut> nameCuts(const QString& name, const QString& run, const QString& endMark,
                              const QString& cutMark);
// Whether the cut of the log whose whole name is `own` tells it from each log of `names` (whole
// names, with their runs) of another name: none of those could be what it shows.
bool cutTells(const NameCut& cut, const QString& own, const std::vector<QString>& names);
// A name as a heading shows it: whole when its `width` is less than `room`; else the first cut of
// nameCuts that tells the log apart from `names` and is narrower than the room; where none is,
// the narrowest of those that tell and keep at most a letter of its beginning, with `fits` false.
struct ShownName {
    QString text;
    bool fits = true;
};
ShownName tellingName(const QString& name, const QString& run, const std::vector<QString>& names,
                      const std::function<double(const QString&)>& width, double room,
                      const QString& endMark, const QString& cutMark);
