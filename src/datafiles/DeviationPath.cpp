/*
 * Recognises a deviation path in the loaded-log store and reads its points.
 */
#include "datafiles/DeviationPath.h"

#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"

bool holdsDeviationPath(const std::function<bool(QStringView toolCode)>& isDeviationTool) {
    // Log 13 is channel 12, so 12 channels suffice; the tool test runs last, never on an empty
    // code.
    const LoadedLogStore& st = loadedLogStore();
    // Log L of a run file is its channel L - 1.
    return st.FileOrigin == LoadedFileOrigin::Tarvik && !st.LoadedRunTool.isEmpty() &&
           st.LoadedRunChannels >= DeviationNorthLog - 1 && isDeviationTool(st.LoadedRunTool);
}

bool deviationPoint(int scan, float& east, float& north) {
    const LoadedLogStore& st = loadedLogStore();
    // Both offsets are set even when the result is false.
    east = st.logData(2, DeviationEastLog, scan);
    north = st.logData(2, DeviationNorthLog, scan);
    return !isNoData(east, st.LoadedNullValue) && !isNoData(north, st.LoadedNullValue);
}
