/*
 * Keeps one shared DepthPoll whose timer is created on the first start and afterwards only enabled
 * or disabled. Each tick runs pollDepthOnce, which can also be called directly.
 */
#include "link/DepthPoll.h"

#include "core/AppState.h"
#include "link/LinkLamps.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/SharedState.h"

DepthPoll& depthPoll() {
    return platform::ownedState<DepthPoll>();
}

void setDepthPoll(bool on) {
    DepthPoll& poll = depthPoll();
    if (!poll.timer) {
        if (!on) return;
        poll.timer =
            std::make_shared<platform::Timer>([] { pollDepthOnce(); }, DepthPoll::IntervalMs);
    }
    poll.timer->setEnabled(on);
}

bool depthPollOn() {
    const DepthPoll& poll = depthPoll();
    return poll.timer && poll.timer->Enabled();
}

void pollDepthOnce() {
    ShowDepthActivity(true);
    Vek_PollDepth();
    // The watcher is called through a copy, so one that replaces or clears onPolled does not
    // destroy itself while running.
    if (const std::function<void()> watcher = depthPoll().onPolled) watcher();
}

void stopDepthPollForOtherWork() {
    const ProgramState state = appState().ProgramState;
    if (state != ProgramState::Standby && state != ProgramState::RunWinch) return;
    setDepthPoll(false);
    ShowDepthActivity(false);
    DoEvents();
    Wait(1500);
}
