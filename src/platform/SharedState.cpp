#include "platform/SharedState.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void onReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void resetAllState() {
    // A reset may touch other owners for the first time, which registers more resets: index, do
    // not iterate.
    for (size_t i = 0; i < resets().size(); ++i) {
        auto reset = resets()[i];
        reset();
    }
}

}  // namespace platform
