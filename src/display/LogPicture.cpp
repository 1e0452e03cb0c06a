/*
 * Chooses which log display belongs on the main picture and passes width and redraw requests
 * through one shared set of hooks, so that callers need not know the screen that answers them.
 */
#include "display/LogPicture.h"

#include "core/AppState.h"

#include "platform/SharedState.h"
#include "platform/SystemInfo.h"

namespace {
LogPictureHooks& hooks() {
    return platform::ownedState<LogPictureHooks>();
}
}  // namespace

LogPictureHooks& logPictureHooks() {
    return hooks();
}

LogRedraw logRedrawForMode(ProgramMode programMode, bool logsAgainstTime,
                           SamplingMethod loggingMethod) {
    if (programMode == ProgramMode::Review) {
        return logsAgainstTime ? LogRedraw::ReviewAgainstTime : LogRedraw::ReviewAgainstDepth;
    }
    if (programMode == ProgramMode::Acquire) {
        // A sampling method other than Depth is drawn against time.
        return loggingMethod == SamplingMethod::Depth ? LogRedraw::LiveAgainstDepth
                                                      : LogRedraw::LiveAgainstTime;
    }
    return LogRedraw::None;
}

void setLogPictureHooks(LogPictureHooks h) {
    hooks() = std::move(h);
}

int screenWidthTwips() {
    return platform::screenFacts().widthPx * platform::twipsPerPixelX();
}

int logPictureWidthTwips() {
    return hooks().widthTwips();
}

void redrawLogPicture(LogRedraw what) {
    // None stops here, so a result of logRedrawForMode can be passed straight in without a test.
    if (what != LogRedraw::None) hooks().redraw(what);
}

void redrawReviewDisplay() {
    redrawLogPicture(appState().LogsAgainstTime ? LogRedraw::ReviewAgainstTime
                                                : LogRedraw::ReviewAgainstDepth);
}
