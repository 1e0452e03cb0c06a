// The cost of an event-log line: written as it comes, and logged while the file refuses lines
// (a full disk) with as much held as the event log holds, as in a run that goes on while the
// event log's disk is full.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/EventLog.h"
#include "support/FileSizeLimit.h"

namespace {

// A data root of its own; the refusal's message waits as it does while a run works the box.
struct EventLogBench {
    EventLogBench() {
        qputenv("TARVIK_ROOT", root.path().toLocal8Bit());
        logstatus("Tarvik started", false, "BLK");
    }
    QTemporaryDir root;
    EventLogMessagesWait messageWaits;
};
EventLogBench& bench() {
    static EventLogBench b;
    return b;
}

void BM_EventLogLine(benchmark::State& state) {
    bench();
    for (auto _ : state) logstatus("Scan 1234 at 56.78 m", false, "BLK");
    state.SetItemsProcessed(state.iterations());
}

void BM_EventLogLineRefusedWithAllHeld(benchmark::State& state) {
    bench();
    testing_support::FileSizeLimit full(
        QFileInfo(eventLogFilePath(QDateTime::currentDateTime())).size());
    const QString padding(9'990, QChar('.'));
    for (qsizetype held = 0; held < MostHeldEventLogCharacters; held += padding.size())
        logstatus(padding, false, "BLK");
    for (auto _ : state) logstatus("Scan 1234 at 56.78 m", false, "BLK");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_EventLogLine);
BENCHMARK(BM_EventLogLineRefusedWithAllHeld);
