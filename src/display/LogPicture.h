#pragma once
// The main screen's log picture as the core's small windows use it: its width, to centre a
// window over it, and its redraw after a window that covered it closes. The main screen and the
// log display register how (`setLogPictureHooks`); until they do, the picture is taken as the
// screen's width and a redraw does nothing.

#include <QString>

#include <functional>

#include "core/Settings.h"
#include "platform/Hooks.h"

// Which display is drawn again on the log picture.
enum class LogRedraw {
    None,
    ReviewAgainstTime,
    ReviewAgainstDepth,
    LiveAgainstDepth,
    LiveAgainstTime,
};

// The display to draw again in a program mode: in review the review display (against time when
// the reviewed logs are drawn against time), in logging the live display (against depth for a
// run sampled by depth); in any other mode nothing.
LogRedraw logRedrawForMode(ProgramMode programMode, bool logsAgainstTime,
                           SamplingMethod loggingMethod);

// The one "picture changed" notice: a window that only needs the main screen to draw its picture
// again says so here, and the main screen observes it. Optional by nature: with no main screen
// there is nothing to draw again, and the picture is as wide as the screen.
int screenWidthTwips();
struct LogPictureHooks {
    OptionalHook<int()> widthTwips{"logPictureHooks.widthTwips", screenWidthTwips};
    OptionalHook<void(LogRedraw)> redraw{"logPictureHooks.redraw"};
};
void setLogPictureHooks(LogPictureHooks hooks);
// The hooks in force, to set one of them alone.
LogPictureHooks& logPictureHooks();

int logPictureWidthTwips();
void redrawLogPicture(LogRedraw what);

// The review display drawn again, against time or depth as the reviewed logs were logged
// (`LogsAgainstTime`).
void redrawReviewDisplay();
