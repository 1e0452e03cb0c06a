#pragma once
// The shell's composition root: every hook through which one subsystem's window reaches another,
// and every model binding the main screen renders, is set while the main screen lives.
//
// `ShellHookScope` is a member of the main screen. Made before the screen installs anything, it
// keeps the hooks as they were (empty in the program; a test's recorders in a test); going with
// the screen, before its controls go, it puts every one of them back, so no hook is left
// capturing a window that is gone.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ShellHookScope {
  public:
    ShellHookScope();
    ~ShellHookScope();
    ShellHookScope(const ShellHookScope&) = delete;
    ShellHookScope& operator=(const ShellHookScope&) = delete;

  private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// Each hook of the shell's hook tables by its name ("introScreenHooks.frmFile"), and whether a
// handler is installed in it now. Every member of each table is listed: a table that gains a
// hook does not build until the hook is listed here.
struct HookSlot {
    QString name;
    bool installed = false;
    // Declared optional by its table (a call with none installed does nothing).
    bool optional = false;
    // Calls the hook as a built path does, with blank arguments, its handler taken out for the
    // call and put back afterwards.
    std::function<void()> callUninstalled;
};
std::vector<HookSlot> shellHookSlots();
