#pragma once
// The main screen as the setup window's system test draws on it: its log picture, the review
// drawing against depth and the toolbar's "Log-scale" tool.

#include "setup/SystemTest.h"

class IntroScreen;

class IntroSystemTestScreen : public SystemTestScreen {
  public:
    explicit IntroSystemTestScreen(IntroScreen& screen) : screen_(screen) {}

    void clearLogDisplay() override;
    void setLogScale(const QString& text) override;
    QString logScale() const override;
    int pictureScaleWidth() const override;
    int pictureTextWidth(const QString& text) const override;
    void drawReview() override;
    void yield() override;

  private:
    IntroScreen& screen_;
};
