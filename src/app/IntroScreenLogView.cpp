#include "app/IntroScreenLogView.h"

#include <QFrame>
#include <QScrollBar>
#include <QToolButton>

#include "app/IntroScreen.h"
#include "app/IntroScreenControls.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenScaleFrame.h"
#include "app/LogViewControls.h"
#include "core/AppState.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/NamedChild.h"
#include "platform/PictureBox.h"

namespace {
QFrame* boundaryLineOf(IntroScreen& screen) {
    return controls(screen).line_boundary;
}
}  // namespace

void pictlog_MouseDown(IntroScreen& screen, int button, int /*shift*/, double x, double /*y*/) {
    const platform::RoutineScope routineScope("pictlog mousedown");
    // The scale frame's subject is chosen as it opens. While it is open a click on the picture
    // leaves it alone: otherwise Apply would put the monitor trace's scale on the live log chosen
    // before, and store it in the tool's scales.
    if (controls(screen).framescale->isHidden()) {
        logViewState().MonitorTraceSelected = false;
        for (const char* name : {"frstyle", "frcolour", "frfilter"})
            platform::namedChild<QWidget>(*controls(screen).framescale, name)->setEnabled(true);
    }
    if (button != vbRightButton) return;
    const AppState& app = appState();
    const ProgramMode mode = app.ProgramMode;
    if (mode == ProgramMode::Review) {
        platform::setStep(1);
        if (app.ShowBullseye) return;  // no tracks under the plan view
        ReviewDisplayTable& table = reviewDisplayTable();
        int column = 0;
        const int log = reviewTrackHit(reviewLayout(), table.DisplayLogCount, x, column);
        if (log == 0) return;
        table.SelectedLog = qint16(log);
        introScreenHooks().frmLogParams(int(reviewLayout().DispTrackLeft(column)));
    } else if (mode == ProgramMode::Acquire) {
        platform::setStep(2);
        if (app.ShowBullseye && controls(screen).framebullseye->isHidden()) {
            controls(screen).framebullseye->show();
            return;
        }
        if (!app.ShowBullseye && controls(screen).framescale->isHidden())
            openLiveScaleFrame(screen, x, true);
    } else if (mode == ProgramMode::Demo) {
        platform::setStep(4);
        if (controls(screen).framescale->isHidden()) openLiveScaleFrame(screen, x, false);
    }
}

namespace {
// The review's tracks are under the plan view while it shows: their boundaries take no drag.
bool planViewShown() {
    const AppState& app = appState();
    return app.ShowBullseye && app.ProgramMode == ProgramMode::Review;
}
}  // namespace

void pictlog_MouseMove(IntroScreen& screen, int button, int /*shift*/, double x, double /*y*/) {
    const ReviewDisplayTable& table = reviewDisplayTable();
    if (table.DisplayLogCount <= 0 || planViewShown()) return;
    ReviewLayout& layout = reviewLayout();
    const bool sizing = controls(screen).pictlog->cursor().shape() == Qt::SizeHorCursor;
    if (button == 0 || !sizing) {
        const platform::RoutineScope routineScope("pictlog mousemove");
        int log = 0;
        const int hit = reviewBoundaryHit(layout, table.DisplayLogCount, x, log);
        if (hit > 0) {
            layout.TrackHit = qint16(hit);
            reviewDisplayTable().SelectedLog = qint16(log);
            controls(screen).pictlog->setCursor(Qt::SizeHorCursor);
        } else {
            controls(screen).pictlog->unsetCursor();
            layout.TrackHit = 0;
        }
        return;
    }
    if (layout.TrackHit < 1) return;
    const double lineX = boundaryLine(x, layout.DispTrackLeft(layout.TrackHit));
    QFrame* line = boundaryLineOf(screen);
    line->setGeometry(int(lineX), 0, 1, controls(screen).pictlog->height());
    line->show();
    line->raise();
}

void pictlog_MouseUp(IntroScreen& screen, int /*button*/, int /*shift*/, double /*x*/,
                     double /*y*/) {
    ReviewDisplayTable& table = reviewDisplayTable();
    ReviewLayout& layout = reviewLayout();
    if (table.SelectedLog < 1 || layout.TrackHit < 1 || planViewShown()) return;
    QFrame* line = boundaryLineOf(screen);
    // Only a boundary dragged in this press moves: a click on a boundary without a drag would
    // otherwise take the line where the last drag left it.
    const bool dragged = !line->isHidden();
    line->hide();
    if (dragged)
        releaseBoundary(table, table.SelectedLog, layout.DispTrackLeft(layout.TrackHit), line->x());
    // The boundaries move with the redraw: the next drag starts from a fresh hover, never from
    // the boundary this one held.
    controls(screen).pictlog->unsetCursor();
    layout.TrackHit = 0;
    redrawReviewDisplay();
}

void Log_VScroll_Change(IntroScreen& /*screen*/) {
    if (appState().ProgramMode == ProgramMode::Review) redrawReviewDisplay();
}

void movelog_Click(IntroScreen& /*screen*/, int index, int direction) {
    introScreenHooks().Movelogposition(index + 1, direction);
    redrawReviewDisplay();
}

void installLogViewControls(IntroScreen& screen) {
    IntroScreen* s = &screen;
    controls(screen).line_boundary->setStyleSheet("background: black");
    // The sizing pointer shows as the pointer passes over a track boundary, with no button held.
    controls(screen).pictlog->setMouseTracking(true);
    controls(screen).pictlog->MouseDown = [s](int b, int sh, double x, double y) {
        pictlog_MouseDown(*s, b, sh, x, y);
    };
    controls(screen).pictlog->MouseMove = [s](int b, int sh, double x, double y) {
        pictlog_MouseMove(*s, b, sh, x, y);
    };
    controls(screen).pictlog->MouseUp = [s](int b, int sh, double x, double y) {
        pictlog_MouseUp(*s, b, sh, x, y);
    };
    platform::onEvent(controls(screen).Log_VScroll, &QScrollBar::valueChanged,
                      controls(screen).pictlog, [s] { Log_VScroll_Change(*s); });
    for (int i = 0; i < int(controls(screen).movelog.size()); ++i) {
        const auto arrows = controls(screen).movelog[size_t(i)]->findChildren<QToolButton*>();
        for (QToolButton* b : arrows) {
            const int direction = b->arrowType() == Qt::LeftArrow ? -1 : 1;
            platform::onEvent(b, &QToolButton::clicked, controls(screen).pictlog,
                              [s, i, direction] { movelog_Click(*s, i, direction); });
        }
    }
}
