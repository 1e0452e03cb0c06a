#pragma once
// The main screen as the review drawings see it, and their installation as its review redraws
// (the log picture's redraw of a reviewed file against depth or time).

#include "display/ReviewScreen.h"

class IntroScreen;

class IntroReviewScreen : public ReviewScreen {
  public:
    explicit IntroReviewScreen(IntroScreen& screen) : screen_(screen) {}

    platform::Canvas& pictureSurface() override;
    int pictureScaleWidth() const override;
    int pictureScaleHeight() const override;
    QString logScaleText() const override;
    QString depthChannelText() const override;
    QString lineThickText() const override;
    int scrollValue() const override;
    int scrollMax() const override;
    void setScrollEnabled(bool enabled) override;
    void setScrollMax(int max) override;
    void setScrollSteps(int largeChange, int smallChange) override;
    bool splashVisible() const override;
    void hideSplash() override;
    void showSplash() override;
    void setLineBoundary(int y1, int y2) override;
    int moveLogWidth(int index) const override;
    void placeMoveLog(int index, int top, int left) override;
    void showMoveLog(int index) override;
    void setBullseyeToolVisible(bool visible) override;
    void enableReviewTools(bool print) override;
    void yield() override;

  private:
    IntroScreen& screen_;
};

// Makes the review drawings the main screen's review redraws, unless a redraw is installed
// already; other redraws keep their owners.
void installReviewDisplay(IntroScreen& screen);
// Takes back what installReviewDisplay installed, when the main screen goes.
void removeReviewDisplay();
