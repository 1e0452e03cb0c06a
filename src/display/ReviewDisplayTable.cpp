/*
 * Holds the one shared review table and builds a track for it from a loaded channel.
 */
#include "display/ReviewDisplayTable.h"

#include "datafiles/LoadedLogStore.h"

#include "platform/SharedState.h"

ReviewDisplayTable& reviewDisplayTable() {
    return platform::ownedState<ReviewDisplayTable>();
}

// Scale values, pixel edges, colour and plot type keep their zero defaults, so the track is 0
// pixels wide until the caller sets its edges.
ReviewTrack reviewTrackOfChannel(int c) {
    const LoadedLogStore& st = loadedLogStore();
    const size_t k = size_t(c);
    ReviewTrack t;
    t.DispName = st.ChanName(k);
    t.DispTitle = st.ChanTitle(k);
    t.DispUnits = st.ChanUnits(k);
    t.DispLabel = st.ChanUnits(k);
    t.DispChannel = qint16(c);
    t.DispHasCalibration = st.ChanCalibrated(k);
    t.ChanUncalLeftSet = st.ChanUncalLeft(k);
    t.ChanUncalRightSet = st.ChanUncalRight(k);
    t.ChanCalLeftSet = st.ChanCalLeft(k);
    t.ChanCalRightSet = st.ChanCalRight(k);
    return t;
}
