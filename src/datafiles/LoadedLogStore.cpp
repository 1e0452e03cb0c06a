/*
 * Hands out columns of the log values and their display copy, copying lazily. Flags let current
 * values read the as-read column and a display column read its log data, so a load only sets
 * flags. The first change through a change function copies what was showing into the column's own
 * cells and clears the flag.
 */
#include "datafiles/LoadedLogStore.h"

#include <algorithm>

#include "platform/SharedState.h"

LoadedLogStore& loadedLogStore() {
    return platform::ownedState<LoadedLogStore>();
}

size_t LoadedLogStore::columnIndex(int kind, int log) {
    if (kind < 1 || kind > 2 || log < 1 || log > MaxLogs)
        throw std::out_of_range("loaded-log store column");
    // Kind 2, log 3 begins at (1 * 20 + 2) * 80,000 = 1,760,000.
    return (size_t(kind - 1) * MaxLogs + size_t(log - 1)) * MaxScans;
}

const float* LoadedLogStore::logDataColumn(int kind, int log) const {
    const size_t at = columnIndex(kind, log);
    if (kind == 2 && currentAsRead_(log)) return logDataCells_.data() + columnIndex(1, log);
    return logDataCells_.data() + at;
}

const float* LoadedLogStore::logDataDisplayColumn(int kind, int log) const {
    const size_t at = columnIndex(kind, log);
    // Goes through logDataColumn, so a shared display of kind 2 can end up at the as-read cells.
    if (displayShared_(kind)(log)) return logDataColumn(kind, log);
    return displayCells_.data() + at;
}

float* LoadedLogStore::changeLogDataDisplay(int kind, int log) {
    float* own = displayCells_.data() + columnIndex(kind, log);
    bool& shared = displayShared_(kind)(log);
    if (shared) {
        const float* showing = logDataColumn(kind, log);
        std::copy(showing, showing + MaxScans, own);
        shared = false;
    }
    return own;
}

float* LoadedLogStore::changeLogData(int kind, int log) {
    float* own = logDataCells_.data() + columnIndex(kind, log);
    // Whatever reads these cells now takes its own copy first.
    changeLogDataDisplay(kind, log);
    // Needed for either kind: writing kind 1 would otherwise alter the current values too, and
    // writing kind 2 would go to cells nobody reads while the flag is set.
    if (currentAsRead_(log)) {
        const float* asRead = logDataCells_.data() + columnIndex(1, log);
        std::copy(asRead, asRead + MaxScans, logDataCells_.data() + columnIndex(2, log));
        currentAsRead_(log) = false;
    }
    return own;
}

float* LoadedLogStore::loadLogData(int kind, int log) {
    const size_t at = columnIndex(kind, log);
    // Clears the flag without copying, so the column holds older contents until the reader writes
    // every loaded scan.
    if (kind == 2) currentAsRead_(log) = false;
    return logDataCells_.data() + at;
}

void LoadedLogStore::currentIsAsRead(int log) {
    // Called for its range check alone; the index is dropped.
    columnIndex(2, log);
    currentAsRead_(log) = true;
}

void LoadedLogStore::displayFollowsLogData() {
    for (auto& kind : displayShared_.v) kind.v.fill(true);
}

QString loadedFileOriginText(LoadedFileOrigin origin) {
    switch (origin) {
        case LoadedFileOrigin::None:
            break;
        case LoadedFileOrigin::Tarvik:
            return QStringLiteral("Tarvik");
        case LoadedFileOrigin::LAS:
            return QStringLiteral("LAS");
        case LoadedFileOrigin::Corvan:
            return QStringLiteral("CORVAN");
    }
    return QString();
}

QString depthColumnUnits(const std::optional<DepthUnits>& units) {
    if (!units) return QStringLiteral("???");
    return *units == DepthUnits::Feet ? QStringLiteral("Feet") : QStringLiteral("Metres");
}
