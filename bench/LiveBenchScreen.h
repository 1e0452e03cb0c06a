#pragma once
// The main screen as the live display benchmarks give it: a picture, a scale and 20 % of the
// window kept ahead; nothing else on the screen is touched.

#include <QString>

#include "display/LiveDepthDisplay.h"
#include "platform/PictureBox.h"

class BenchScreen : public LiveDepthScreen {
  public:
    explicit BenchScreen(QString scale) : scale_(std::move(scale)) {}
    platform::PictureBox picture;
    platform::PictureBox& pictlog() override { return picture; }
    QString logScaleText() override { return scale_; }
    QString percentDepthOffsetText() override { return "20"; }
    void hideBullseyeFrame() override {}
    void setBoundary(int, int) override {}
    void disableScroll() override {}

  private:
    QString scale_;
};
