#pragma once
// Shared state of the program lives with its owner: one struct per owner, reached through one
// function. Tests start every case from fresh state; owners register how to reset themselves here.

#include <functional>

namespace platform {

// Registers a reset that `resetAllState` runs. Called by an owner the first time its state is used.
void onReset(std::function<void()> reset);

// Puts every registered owner back to its initial state (tests call this between cases).
void resetAllState();

// The one instance of an owner's state struct T, created on first use and reset to T{} between
// test cases. Large arrays inside T belong in std::vector so resets and copies stay cheap.
template <class T>
T& ownedState() {
    static T* state = [] {
        auto* p = new T();
        onReset([p] { *p = T(); });
        return p;
    }();
    return *state;
}

}  // namespace platform
