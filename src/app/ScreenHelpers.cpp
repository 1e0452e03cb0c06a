/*
 * Free-function front for the main screen: each call is forwarded to the single `IntroScreen`
 * instance, so callers need not include that class.
 */
#include "app/ScreenHelpers.h"

#include "app/IntroScreen.h"

void clearlogdisplay() {
    IntroScreen::instance().clearLogDisplay();
}

void setupsideframe(int width) {
    IntroScreen::instance().layOutSideFrame(width);
}

void setunitlabels(int which) {
    if (which == 1) IntroScreen::instance().showUnitLabels();
}

void showinformation(const QString& line1, const QString& line2) {
    IntroScreen::instance().showInformation(line1, line2);
}
