/*
 * Works out which run each log of a merged file came from, and turns log names into text that
 * tells them apart. Runs are read back from the merge's history entries, kept only for names that
 * occur in several runs, and then joined to the name. Headings take a second path: a list of
 * possible cuts in order of preference, each tested against the other names and then against the
 * room. The functions share no state of their own; only loadedChannelRuns reads the loaded store
 * and header records.
 */
#include "datafiles/LogNames.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"

std::vector<QString> mergedRuns(const RunHoleHeader& hole, const RunHistoryRecord& history,
                                const std::vector<QString>& mergedLogNames) {
    std::vector<QString> runs;
    if (runFileKindOfField(hole.FileKind.str()) != RunFileKind::Merged) return runs;
    // The merge wrote one entry a merged log, in the logs' order, before any edit's:
    // "MERGE  " + the log's name + " " + its run file's name ("BH1_GAMMA_02").
    const QString hole_ = hole.HoleID.trimmed() + QLatin1Char('_');
    // The count comes from the record, so it is held within the entries array before it is used as
    // an index.
    const int entries = std::clamp<int>(history.EntryCount, 0, int(history.Entries.size()));
    for (int j = 1; j <= entries && size_t(j) <= mergedLogNames.size(); ++j) {
        const QString text = history.Entries[size_t(j - 1)].EntryText.trimmed();
        const QString head =
            QStringLiteral("MERGE  ") + mergedLogNames[size_t(j - 1)].trimmed() + ' ';
        // The first entry that does not match ends the list, so element j - 1 still belongs to log
        // j; skipping it would shift later runs onto the wrong logs.
        if (!text.startsWith(head)) break;
        QString run = text.mid(head.size()).trimmed();
        // mergeHeaderRecords writes run names in capitals, hence the hole in capitals here: hole
        // "bh1" turns "BH1_GAMMA_02" into "GAMMA_02". A run named by the prefix alone stays whole
        // rather than becoming empty.
        if (run.startsWith(hole_.toUpper()) && run.size() > hole_.size())
            run.remove(0, hole_.size());
        runs.push_back(run);
    }
    return runs;
}

std::vector<QString> mergedRuns(const RunHoleHeader& hole, const RunHistoryRecord& history,
                                const LoadedLogStore& store) {
    std::vector<QString> names;
    // Channel 1 is the speed; the merged logs follow.
    for (int c = 2; c <= store.ChanCount && c <= LoadedLogStore::MaxLogs; ++c)
        names.push_back(store.ChanName(size_t(c)));
    return mergedRuns(hole, history, names);
}

QString runOfLog(const std::vector<QString>& runs, int log) {
    // A merged file's logs (store logs 3 on) each come from a run.
    return log >= 3 && size_t(log - 3) < runs.size() ? runs[size_t(log - 3)] : QString();
}

QString plainWord(const QString& text) {
    // Nulls become blanks before the trim, so null padding at either end is dropped instead of
    // turning into underscores.
    QString out = QString(text).replace(QChar(0), QLatin1Char(' ')).trimmed();
    for (QChar& c : out) {
        const ushort u = c.unicode();
        if (u <= 32 || u > 126 || c == QLatin1Char('.') || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    }
    return out;
}

// Counts distinct runs for each name key, then marks the names with more than one. GAMMA from run
// A and gamma from run B are both marked; GAMMA twice from run A is not. Logs without a run
// neither count nor get marked, and `runs` may be shorter than `names`.
std::vector<bool> namedByRun(const std::vector<QString>& names, const std::vector<QString>& runs) {
    QHash<QString, QSet<QString>> runsOfName;
    const auto key = [](const QString& name) { return plainWord(name).toUpper(); };
    const auto runOf = [&runs](size_t k) { return k < runs.size() ? runs[k] : QString(); };
    for (size_t k = 0; k < names.size(); ++k)
        if (!runOf(k).isEmpty()) runsOfName[key(names[k])].insert(runOf(k));
    std::vector<bool> byRun;
    for (size_t k = 0; k < names.size(); ++k)
        byRun.push_back(!runOf(k).isEmpty() && runsOfName.value(key(names[k])).size() > 1);
    return byRun;
}

QString nameWithRun(const QString& name, const QString& run) {
    return name + QStringLiteral(" (") + run + QLatin1Char(')');
}

std::vector<QString> loadedChannelRuns() {
    const LoadedLogStore& st = loadedLogStore();
    const RunFileRecords& r = runFileRecords();
    const int channels = std::clamp<int>(st.ChanCount, 0, LoadedLogStore::MaxLogs);
    // The header records are the loaded file's only when it is a run file (a LAS or Ruvo file
    // leaves those of the last run file read).
    if (st.FileOrigin != LoadedFileOrigin::Tarvik) return std::vector<QString>(size_t(channels));
    const std::vector<QString> runsOfFile = mergedRuns(r.HoleHeaderRec, r.HistoryRec, st);
    std::vector<QString> names, runs;
    for (int c = 1; c <= channels; ++c) {
        names.push_back(st.ChanName(size_t(c)).trimmed());
        // Channel c is store log c + 1, so channel 1 gets no run and channel 2 gets the first.
        runs.push_back(runOfLog(runsOfFile, c + 1));
    }
    const std::vector<bool> byRun = namedByRun(names, runs);
    for (size_t k = 0; k < runs.size(); ++k)
        if (!byRun[k]) runs[k].clear();
    return runs;
}

QString titleWithRun(const QString& title, int c, const std::vector<QString>& channelRuns) {
    const size_t k = size_t(c - 1);
    return c >= 1 && k < channelRuns.size() && !channelRuns[k].isEmpty()
               ? nameWithRun(title, channelRuns[k])
               : title;
}

std::vector<NameCut> nameCuts(const QString& name, const QString& run, const QString& endMark,
                              const QString& cutMark) {
    std::vector<NameCut> cuts;
    const QString full = run.isEmpty() ? name : nameWithRun(name, run);
    // A run reads as one word: the name is cut short before the run is.
    if (!run.isEmpty()) {
        // Spelled exactly as nameWithRun does, because cutTells looks for this tail at the end of
        // whole names.
        const QString tail = QStringLiteral(" (") + run + QLatin1Char(')');
        for (qsizetype k = name.size() - 1; k >= 1; --k) {
            const QString head = name.left(k);
            // The head is kept untrimmed for comparing with other names; only the shown text is
            // trimmed.
            if (!head.trimmed().isEmpty()) cuts.push_back({head.trimmed() + tail, head, tail});
        }
    }
    for (qsizetype k = full.size() - 1; k >= 1; --k) {
        const QString head = full.left(k);
        if (!head.trimmed().isEmpty()) cuts.push_back({head.trimmed() + endMark, head, QString()});
    }
    // At least one character is left out between head and tail. For "ABCD" the order is AB+D, A+D,
    // D, A+CD, CD, BCD.
    for (qsizetype m = 1; m < full.size(); ++m) {
        const QString tail = full.right(m);
        for (qsizetype k = full.size() - m - 1; k >= 0; --k) {
            const QString head = full.left(k);
            cuts.push_back({head.trimmed() + cutMark + tail, head, tail});
        }
    }
    return cuts;
}

bool cutTells(const NameCut& cut, const QString& own, const std::vector<QString>& names) {
    for (const QString& other : names) {
        if (other == own) continue;
        // The length test stops head and tail from sharing letters: head "AB" and tail "BC" do not
        // match "ABC". An empty tail matches every ending.
        if (other.size() >= cut.head.size() + cut.tail.size() && other.startsWith(cut.head) &&
            other.endsWith(cut.tail))
            return false;
    }
    return true;
}

ShownName tellingName(const QString& name, const QString& run, const std::vector<QString>& names,
                      const std::function<double(const QString&)>& width, double room,
                      const QString& endMark, const QString& cutMark) {
    const QString full = run.isEmpty() ? name : nameWithRun(name, run);
    if (width(full) < room) return {full, true};
    // Where none fits, the narrowest is among those that keep the least of the name's beginning.
    std::optional<QString> narrowest;
    double narrowestWidth = 0;
    for (const NameCut& cut : nameCuts(name, run, endMark, cutMark)) {
        // `names` must hold whole names with their runs, as `full` does, or the log would be
        // compared with itself as another.
        if (!cutTells(cut, full, names)) continue;
        const double w = width(cut.shown);
        if (w < room) return {cut.shown, true};
        if (cut.head.trimmed().size() <= 1 && (!narrowest || w < narrowestWidth))
            narrowest = cut.shown, narrowestWidth = w;
    }
    // When no cut qualifies, the whole name is returned although it is too wide.
    return {narrowest.value_or(full), false};
}
