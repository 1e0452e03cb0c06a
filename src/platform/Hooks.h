#pragma once
// Hooks: the replaceable calls through which a window of one subsystem reaches a window of
// another (the equipment window's "Go to SETUP", the run panel of the main screen).
//
// The one rule for every hook table: the shell installs every hook at start-up and removes them
// when it ends. A missing hook on a built path is a fault that names it, never a silent no-op.
// `Hook` is that rule: calling one that is not installed raises the fault. Its `installed()` is
// for the shell's list of its hooks, for an installer that keeps a handler a test put in before
// it, for a check that faults in its own words before a group of hooks is used (the settings
// store), and for tests; a built path never asks it to skip a call or to offer something else.
// Each slot is named "<table>.<hook>" where its table declares it ("fileManagerHooks.frmEdit").
//
// The few hooks that are optional by nature (a notice the main screen observes, which with no
// main screen has nobody to tell; the link and the runs go on without a screen) are declared
// `OptionalHook` where their table declares them: with none installed, a call does nothing and
// answers its table's stand-in.

#include <QString>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/ErrorTrap.h"

namespace platform {
// The fault of a hook called while none is installed: "<table>.<hook> not installed".
[[noreturn]] inline void hookNotInstalled(const char* name) {
    raiseFault(errApplicationDefined, QString::fromLatin1(name) + QStringLiteral(" not installed"));
}
}  // namespace platform

template <class Sig>
class HookSlotBase;

// What both kinds of hook share: the name of the slot ("setupHooks.showEquipment"), kept by the
// slot whatever is installed into it, and the installed call.
template <class R, class... A>
class HookSlotBase<R(A...)> {
  public:
    using Function = std::function<R(A...)>;

    constexpr explicit HookSlotBase(const char* name, R (*standIn)(A...) = nullptr)
        : name_(name), standIn_(standIn) {}
    HookSlotBase(const HookSlotBase&) = default;
    // Copying a table over another moves the calls; each slot keeps its own name.
    HookSlotBase& operator=(const HookSlotBase& other) {
        fn_ = other.fn_;
        return *this;
    }
    template <class F>
    requires std::is_constructible_v<Function, F&&> &&
        (!std::is_base_of_v<HookSlotBase, std::remove_cvref_t<F>>)HookSlotBase&
        operator=(F&& f) {
        fn_ = Function(std::forward<F>(f));
        return *this;
    }
    HookSlotBase& operator=(std::nullptr_t) {
        fn_ = nullptr;
        return *this;
    }

    const char* name() const { return name_; }
    // For the shell's list of its hooks, an installer keeping a test's handler, and tests: a
    // built path just calls.
    bool installed() const { return bool(fn_); }
    // The installed call as it stands (empty when none), to keep and put back around a wrapper.
    const Function& function() const { return fn_; }

  protected:
    const char* name_;
    // Every slot has the same size whatever its kind, so a table's size counts its hooks.
    R (*standIn_)(A...);
    Function fn_;
};

template <class Sig>
class Hook;
template <class Sig>
class OptionalHook;
// Whether a slot is declared optional.
template <class T>
constexpr bool isOptionalHook = false;
template <class Sig>
constexpr bool isOptionalHook<OptionalHook<Sig>> = true;

template <class R, class... A>
class Hook<R(A...)> : public HookSlotBase<R(A...)> {
  public:
    constexpr explicit Hook(const char* name) : HookSlotBase<R(A...)>(name) {}
    using HookSlotBase<R(A...)>::operator=;

    R operator()(A... args) const {
        if (!this->fn_) platform::hookNotInstalled(this->name_);
        return this->fn_(std::forward<A>(args)...);
    }
};

template <class R, class... A>
class OptionalHook<R(A...)> : public HookSlotBase<R(A...)> {
  public:
    // With none installed a call does nothing and answers `standIn(args...)` (a default answer
    // when there is no stand-in).
    constexpr explicit OptionalHook(const char* name, R (*standIn)(A...) = nullptr)
        : HookSlotBase<R(A...)>(name, standIn) {}
    OptionalHook(const OptionalHook&) = default;
    OptionalHook& operator=(const OptionalHook& other) {
        HookSlotBase<R(A...)>::operator=(other);
        return *this;
    }
    using HookSlotBase<R(A...)>::operator=;

    R operator()(A... args) const {
        if (this->fn_) return this->fn_(std::forward<A>(args)...);
        if (this->standIn_) return this->standIn_(std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }
};
