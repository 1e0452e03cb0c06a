#include "app/MotorWindows.h"

#include "app/IntroScreenHooks.h"
#include "app/IntroScreenRun.h"
#include "runs/frmCaliperControl.h"
#include "runs/frmFluidSampler.h"

void installMotorWindows() {
    // OK unloads the window, so each showing starts from the arm's state as the link keeps it.
    const auto caliper = [] { frmCaliperControl::instance().showModal(); };
    introScreenHooks().frmCaliperControl = caliper;
    acquireRunWindows().frmCaliperControl = caliper;
    introScreenHooks().frmFluidSampler = [] { showFluidSampler(); };
}
