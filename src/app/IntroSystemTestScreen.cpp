/*
 * Lets the system test drive the main screen through the SystemTestScreen interface. Each method
 * passes straight on to the screen's controls or to a shared drawing routine, and the class holds
 * nothing but a reference, so the screen must outlive it.
 */
#include "app/IntroSystemTestScreen.h"

#include "app/IntroReviewScreen.h"
#include "app/IntroScreen.h"
#include "app/IntroScreenControls.h"
#include "app/ScreenHelpers.h"
#include "display/ReviewDepthDisplay.h"
#include "platform/Clock.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"

namespace {
platform::BarTool& logScaleTool(IntroScreen& screen) {
    return controls(screen).controlbar.Bands("mainbuttons").Tools("Log-scale");
}
}  // namespace

void IntroSystemTestScreen::clearLogDisplay() {
    clearlogdisplay();
}

void IntroSystemTestScreen::setLogScale(const QString& text) {
    platform::BarTool& tool = logScaleTool(screen_);
    // Selection goes by exact text: a scale that is not in the list leaves the present choice
    // standing. The scan does not stop at a match.
    for (int i = 0; i < tool.ListCount(); ++i)
        if (tool.List(i) == text) tool.setListIndex(i);
}

QString IntroSystemTestScreen::logScale() const {
    return logScaleTool(screen_).Text();
}

int IntroSystemTestScreen::pictureScaleWidth() const {
    return platform::heldPixel(controls(screen_).pictlog->ScaleWidth());
}

int IntroSystemTestScreen::pictureTextWidth(const QString& text) const {
    return platform::heldPixel(controls(screen_).pictlog->TextWidth(text));
}

void IntroSystemTestScreen::drawReview() {
    IntroReviewScreen review(screen_);
    drawreviewdepthlogs(review);
}

void IntroSystemTestScreen::yield() {
    DoEvents();
}
