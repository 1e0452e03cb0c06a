#include "app/WinchRunWindows.h"

#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmDepthChange.h"
#include "runs/frmWinchRun.h"

void installWinchRunWindows(IntroScreen& screen) {
    IntroScreenHooks& hooks = introScreenHooks();
    hooks.frmWinchRun = [] { frmWinchRun::instance().showModal(); };
    // The depth timer runs on after Ready has unloaded the window: it then keeps a fresh, hidden
    // instance current, as the next winch run shows it.
    hooks.ShowDistanceLeft = [] { ShowDistanceLeft(frmWinchRun::instance().controls()); };
    hooks.frmDepthChange = [&screen] {
        frmDepthChange& window = frmDepthChange::instance();
        window.placeBeside(screen.sideFrameCorner());
        window.showModal();
    };
}
