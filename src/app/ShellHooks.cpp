/*
 * Saves and restores the hook tables and model callbacks that join the main screen to the other
 * subsystems, and lists the hooks so that a caller can inspect or exercise them. `ShellHookScope`
 * copies the tables into `Saved` when it is made and assigns the copies back when it is destroyed,
 * unless a reset of the shared state came in between. `shellHookSlots` works separately on the
 * live tables: it gives a name, the installed state and a trial call for each listed hook. Both
 * reach the tables through accessors that return references, so an assignment here changes what
 * the whole program sees.
 */
#include "app/ShellHooks.h"

#include <functional>
#include <type_traits>

#include "app/IntroScreenHooks.h"
#include "app/IntroScreenRun.h"
#include "calibration/CalibTestControls.h"
#include "core/RegistrySettings.h"
#include "display/LogPicture.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentSummary.h"
#include "link/DepthPoll.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "platform/Controls.h"
#include "platform/SharedState.h"
#include "printing/BatchExport.h"
#include "printing/PrintEntry.h"
#include "review/FileManagerHooks.h"
#include "review/ReviewPlot.h"
#include "runs/AfterRunHooks.h"
#include "runs/LiveLogHooks.h"
#include "runs/RunStatusDisplays.h"
#include "setup/SetupHooks.h"
#include "state/RunState.h"

namespace {

// Counts the resets of all state between test cases. A reset empties the hooks itself, and the
// main screen it then destroys must not put back the hooks of the case that ended.
int& stateGeneration() {
    // The counter is allocated once and never freed, so the reset callback can hold its address
    // for as long as the program runs. The static initialiser also registers that callback a
    // single time, however often the function is called.
    static int* generation = [] {
        auto* g = new int(0);
        platform::onReset([g] { ++*g; });
        return g;
    }();
    return *generation;
}

// Every hook table holds hooks only, and every hook has one size, so a table's size counts them.
template <class Table>
constexpr size_t hookCount() {
    // Stops the build when a member of another size leaves a remainder; without it the division
    // would round down and give a plausible but wrong count. A table of three hooks is three times
    // the size of `Hook<void()>`, so the result is 3.
    static_assert(sizeof(Table) % sizeof(Hook<void()>) == 0);
    return sizeof(Table) / sizeof(Hook<void()>);
}

// Lets a temporary be passed where a hook takes a non-const reference, which a temporary cannot
// bind to directly. The result is valid only until the end of the full expression, which covers
// the hook call in `callBlank`; do not store it.
template <class T>
T& lvalue(T&& value) {
    return value;
}
// A call of the hook with a blank value for each argument.
template <template <class> class Kind, class R, class... A>
void callBlank(const Kind<R(A...)>& hook) {
    (void)hook(lvalue(std::remove_cvref_t<A>{})...);
}

// Runs one hook as if nobody had installed a handler, then restores the handler. The blank
// arguments come from `callBlank`, which value-initialises each parameter type with references and
// const removed: an int becomes 0 and a pointer becomes null. A hook parameter therefore needs a
// type that can be made from empty braces.
template <class Slot>
void callUninstalled(Slot& slot) {
    // A copy, not a reference, because the slot itself is emptied below. It is declared before
    // `putBack` so that it is destroyed after it and is still there when the handler is put back.
    const Slot kept = slot;
    // Restoring in a destructor puts the handler back even when the call below throws, so a trial
    // call cannot leave the shell with an empty hook.
    struct PutBack {
        Slot& slot;
        const Slot& kept;
        ~PutBack() { slot = kept; }
    } putBack{slot, kept};
    slot = nullptr;
    callBlank(slot);
}

}  // namespace

// The snapshot, taken by the member initialisers as the object is constructed. Tables are held by
// value, so handlers installed later do not alter it. A table added here also needs its line in
// `~ShellHookScope`, or it is copied and never put back.
struct ShellHookScope::Saved {
    // Compared again in the destructor. The first call also registers the reset callback, so
    // resets are counted from the first scope onward.
    int generation = stateGeneration();
    IntroScreenHooks intro = introScreenHooks();
    LiveLogHooks live = liveLogHooks();
    LinkScreenHooks link = linkScreenHooks();
    RunPanelHooks panel = runPanelHooks();
    SetupHooks setup = setupHooks();
    CalibTestHooks bench = calibTestHooks();
    EquipmentScreenHooks equipment = equipmentScreenHooks();
    FileManagerHooks files = fileManagerHooks();
    LogPictureHooks picture = logPictureHooks();
    RunStatusHooks status = runStatusHooks();
    RunRoutines routines = runRoutines();
    AcquireRunWindows runWindows = acquireRunWindows();
    StoredSettingsHooks stored = storedSettingsHooks();
    BatchExportHooks batch = batchExportHooks();
    PrintEntryHooks print = printEntryHooks();
    AfterRunHooks afterRun = afterRunHooks();
    // From here on the callbacks sit on models instead of in hook tables. They are copied one by
    // one, and `shellHookSlots` does not list them.
    std::function<void()> linkScreenChanged = linkScreen().onChanged;
    std::function<void(Lamp)> lampsChanged = mainScreenLamps().onChanged;
    std::function<void()> runPanelChanged = runPanel().onChanged;
    std::function<void()> runDisplaysChanged = runDisplays().onChanged;
    std::function<void()> depthPolled = depthPoll().onPolled;
};

// Making `Saved` is the whole of the work. Whatever is installed at this moment is what comes back
// later, so a handler set before this line would be kept as part of the earlier state.
ShellHookScope::ShellHookScope() : saved_(std::make_unique<Saved>()) {}

// Assigns whole tables, so a handler installed in them during the scope's life is dropped, whoever
// installed it. Scopes that overlap must end in the reverse order of their making; otherwise the
// older snapshot is overwritten by the newer one. The body stands in this file because `Saved` is
// a complete type only here, which `unique_ptr` needs in order to delete it.
ShellHookScope::~ShellHookScope() {
    const Saved& s = *saved_;
    // For example, a scope made at generation 0 and destroyed after one reset finds 1 and returns.
    // In that case nothing below runs, including the call that switches the depth poll off.
    if (s.generation != stateGeneration()) return;
    introScreenHooks() = s.intro;
    liveLogHooks() = s.live;
    linkScreenHooks() = s.link;
    runPanelHooks() = s.panel;
    setupHooks() = s.setup;
    calibTestHooks() = s.bench;
    equipmentScreenHooks() = s.equipment;
    fileManagerHooks() = s.files;
    logPictureHooks() = s.picture;
    runStatusHooks() = s.status;
    runRoutines() = s.routines;
    acquireRunWindows() = s.runWindows;
    storedSettingsHooks() = s.stored;
    batchExportHooks() = s.batch;
    printEntryHooks() = s.print;
    afterRunHooks() = s.afterRun;
    linkScreen().onChanged = s.linkScreenChanged;
    mainScreenLamps().onChanged = s.lampsChanged;
    runPanel().onChanged = s.runPanelChanged;
    runDisplays().onChanged = s.runDisplaysChanged;
    // The poll asks the box for nothing more once the screen that shows it is gone.
    setDepthPoll(false);
    depthPoll().onPolled = s.depthPolled;
}

// Builds one `HookSlot`. `HOOK(introScreenHooks, frmFile)` is named "introScreenHooks.frmFile"
// from the very words of the call, so renaming a table accessor or a field renames its slot too.
// The lambda captures nothing and asks for the table again when it is run, so it acts on the hook
// as it is then. Whether the hook is optional comes from the field's type.
#define HOOK(table, field)                                                \
    HookSlot {                                                            \
        QStringLiteral(#table "." #field), table().field.installed(),     \
            isOptionalHook<std::remove_cvref_t<decltype(table().field)>>, \
            [] { callUninstalled(table().field); }                        \
    }

// Builds a new list on each call. `installed` is read while the list is built and does not follow
// later changes, so ask again after installing or removing a handler; `callUninstalled`, by
// contrast, works on the live table.
std::vector<HookSlot> shellHookSlots() {
    std::vector<HookSlot> slots = {
        HOOK(introScreenHooks, drawbullseyereviewlogs),
        HOOK(introScreenHooks, equispace_currentlogs),
        HOOK(introScreenHooks, Movelogposition),
        HOOK(introScreenHooks, frmLogParams),
        HOOK(introScreenHooks, ShowLogDetails),
        HOOK(introScreenHooks, loadnotesholes),
        HOOK(introScreenHooks, comnotes_Click),
        HOOK(introScreenHooks, frmEquipment),
        HOOK(introScreenHooks, frmFile),
        HOOK(introScreenHooks, frmDiagnostics),
        HOOK(introScreenHooks, frmDemo),
        HOOK(introScreenHooks, frmBatchProcessing),
        HOOK(introScreenHooks, frmCalibTest_withoutBox),
        HOOK(introScreenHooks, frmCalibTest_withBox),
        HOOK(introScreenHooks, frmCalibTest),
        HOOK(introScreenHooks, frmWinchRun),
        HOOK(introScreenHooks, frmSonicSetup),
        HOOK(introScreenHooks, frmCaliperControl),
        HOOK(introScreenHooks, frmFluidSampler),
        HOOK(introScreenHooks, frmDepthChange),
        HOOK(introScreenHooks, ShowDistanceLeft),
        HOOK(introScreenHooks, frmOLDCalibrations),
        HOOK(introScreenHooks, doprintlog),
        HOOK(introScreenHooks, printnotes),

        HOOK(liveLogHooks, drawacquiredepthlogs),
        HOOK(liveLogHooks, drawacquiretimelogs),
        HOOK(liveLogHooks, drawgaugeslogs),

        HOOK(linkScreenHooks, showinformation),
        HOOK(linkScreenHooks, setmenustate),
        HOOK(linkScreenHooks, showVekCurrent),
        HOOK(linkScreenHooks, showWorkbenchCurrent),

        HOOK(runPanelHooks, clearlogdisplay),
        HOOK(runPanelHooks, setprogrammode),
        HOOK(runPanelHooks, setunitlabels),

        HOOK(setupHooks, clearlogdisplay),
        HOOK(setupHooks, setunitlabels),
        HOOK(setupHooks, clearLogPicture),
        HOOK(setupHooks, reviewPictureWidth),
        HOOK(setupHooks, showEquipment),
        HOOK(setupHooks, showCalibTest),
        HOOK(setupHooks, showOldDatabase),
        HOOK(setupHooks, systemTestScreen),
        HOOK(setupHooks, showHoleName),
        HOOK(setupHooks, showWinchAndTool),

        HOOK(calibTestHooks, hideSplash),
        HOOK(calibTestHooks, review),
        HOOK(calibTestHooks, goToSetup),
        HOOK(calibTestHooks, frmCaliperControl),
        HOOK(calibTestHooks, frmEventLog),

        HOOK(equipmentScreenHooks, showRunPanel),
        HOOK(equipmentScreenHooks, hideRunPanel),
        HOOK(equipmentScreenHooks, showRunLeftUnanswered),
        HOOK(equipmentScreenHooks, logPictureScaleWidth),
        HOOK(equipmentScreenHooks, showWinchPanel),
        HOOK(equipmentScreenHooks, showDepthSpeed),
        HOOK(equipmentScreenHooks, pollDepth),
        HOOK(equipmentScreenHooks, showinformation),
        HOOK(equipmentScreenHooks, showSetup),
        HOOK(equipmentScreenHooks, showSetupOnWinchTool),
        HOOK(equipmentScreenHooks, afterSetupShowing),

        HOOK(fileManagerHooks, clearlogdisplay),
        HOOK(fileManagerHooks, showinformation),
        HOOK(fileManagerHooks, setmaincaption),
        HOOK(fileManagerHooks, clearLogPicture),
        HOOK(fileManagerHooks, hideMoveLogs),
        HOOK(fileManagerHooks, pictureWidth),
        HOOK(fileManagerHooks, pictureTextWidth),
        HOOK(fileManagerHooks, showReviewScroll),
        HOOK(fileManagerHooks, resetBullseyePanel),
        HOOK(fileManagerHooks, hideBullseyeTool),
        HOOK(fileManagerHooks, showLithology),
        HOOK(fileManagerHooks, showReviewLists),
        HOOK(fileManagerHooks, doprintlog),
        HOOK(fileManagerHooks, frmEdit),
        HOOK(fileManagerHooks, frmLASexport),
        HOOK(fileManagerHooks, frmCaliperFunctions),
        HOOK(fileManagerHooks, frmELK),
        HOOK(fileManagerHooks, frmRuvoConvert),
        HOOK(fileManagerHooks, ruvoconvert),

        HOOK(logPictureHooks, widthTwips),
        HOOK(logPictureHooks, redraw),

        HOOK(runStatusHooks, setupDistances),

        HOOK(motorGaugeHooks, caliperGauge),
        HOOK(motorGaugeHooks, fluidSamplerGauge),

        HOOK(runRoutines, Vek_AcquireData_Pulse),
        HOOK(runRoutines, Vek_AcquireData_Sonic),
        HOOK(runRoutines, Vek_AcquireData_Demo),

        HOOK(acquireRunWindows, frmDataFileExists),
        HOOK(acquireRunWindows, frmEAL),
        HOOK(acquireRunWindows, frmELK),
        HOOK(acquireRunWindows, frmCaliperControl),
        HOOK(acquireRunWindows, frmContinue),
        HOOK(acquireRunWindows, drawbullseyelogs),

        HOOK(storedSettingsHooks, setCurrentToolWinch),
        HOOK(storedSettingsHooks, currentTool),
        HOOK(storedSettingsHooks, currentWinch),

        HOOK(batchExportHooks, hideSplash),

        HOOK(printEntryHooks, clearlogdisplay),
        HOOK(printEntryHooks, showinformation),
        HOOK(printEntryHooks, setmaincaption),
        HOOK(printEntryHooks, showPrintWindow),

        HOOK(afterRunHooks, restoreLogBackColour),
        HOOK(afterRunHooks, showSetupWinchTool),
        HOOK(afterRunHooks, showReviewModeIndicators),
        HOOK(afterRunHooks, reviewFileJustLogged),
    };
    // Compares the size of each table with a number written here, not with the list above. A 25th
    // hook in `IntroScreenHooks` makes the count 25 against 24 and stops the build; add its `HOOK`
    // line and raise the number together, since the number alone would satisfy the check.
    static_assert(hookCount<IntroScreenHooks>() == 24 && hookCount<LiveLogHooks>() == 3 &&
                      hookCount<LinkScreenHooks>() == 4 && hookCount<RunPanelHooks>() == 3 &&
                      hookCount<SetupHooks>() == 10 && hookCount<CalibTestHooks>() == 5 &&
                      hookCount<EquipmentScreenHooks>() == 11 &&
                      hookCount<FileManagerHooks>() == 19 && hookCount<LogPictureHooks>() == 2 &&
                      hookCount<RunStatusHooks>() == 1 && hookCount<MotorGaugeHooks>() == 2 &&
                      hookCount<RunRoutines>() == 3 && hookCount<AcquireRunWindows>() == 6 &&
                      hookCount<StoredSettingsHooks>() == 3 && hookCount<BatchExportHooks>() == 1 &&
                      hookCount<PrintEntryHooks>() == 4 && hookCount<AfterRunHooks>() == 4,
                  "a hook table changed: list each of its hooks above");
    return slots;
}
