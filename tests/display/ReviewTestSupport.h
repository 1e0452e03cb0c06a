#pragma once
// The review drawings' screen over a recording surface, and helpers that put logs in the
// loaded-log store and tracks in the review display table as the file manager's plot does.

#include <array>
#include <memory>
#include <vector>

#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewScreen.h"
#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"

class TestReviewScreen : public ReviewScreen {
  public:
    TestReviewScreen(int width, int height) : picture(width, height) {
        picture.setRecorder(recorder, "pictlog");
    }

    platform::Canvas& pictureSurface() override { return picture; }
    int pictureScaleWidth() const override { return picture.width(); }
    int pictureScaleHeight() const override { return picture.height(); }
    QString logScaleText() const override { return scale; }
    QString depthChannelText() const override { return depthChannel; }
    QString lineThickText() const override { return lineThick; }
    int scrollValue() const override { return value; }
    int scrollMax() const override { return max; }
    void setScrollEnabled(bool e) override { scrollEnabled = e; }
    void setScrollMax(int m) override { max = m; }
    void setScrollSteps(int l, int s) override {
        large = l;
        small = s;
    }
    bool splashVisible() const override { return splash; }
    void hideSplash() override { splash = false; }
    void showSplash() override { splash = true; }
    void setLineBoundary(int a, int b) override {
        boundaryY1 = a;
        boundaryY2 = b;
    }
    int moveLogWidth(int) const override { return 32; }
    void placeMoveLog(int i, int top, int left) override {
        moveTop[size_t(i)] = top;
        moveLeft[size_t(i)] = left;
    }
    void showMoveLog(int i) override { moveShown[size_t(i)] = true; }
    void setBullseyeToolVisible(bool v) override { bullseye = v; }
    void enableReviewTools(bool print) override {
        ++toolsOn;
        printOn = print;
    }
    void yield() override { ++yields; }

    // The pixel at (x, y) of the picture as (r, g, b).
    platform::COLORREF pixel(int x, int y) const { return picture.GetPixel(x, y); }
    // The calls drawn on the frame's memory surface of the last redraw, as text.
    QStringList frameCalls() const;

    std::shared_ptr<platform::DrawingRecorder> recorder =
        std::make_shared<platform::DrawingRecorder>();
    platform::Canvas picture;
    QString scale = "1:200";
    QString depthChannel = "2";
    QString lineThick = "1";
    int value = 0;
    int max = 5000;
    bool scrollEnabled = false;
    int large = -1;
    int small = -1;
    bool splash = true;
    int boundaryY1 = -1, boundaryY2 = -1;
    std::array<int, 6> moveTop{}, moveLeft{};
    std::array<bool, 6> moveShown{};
    bool bullseye = false;
    int toolsOn = 0;
    bool printOn = false;
    int yields = 0;
};

// A text's size in the review frame's font (Arial, 11 pixels, normal weight).
platform::SIZE frameTextSize(const QString& text);

// One log of a synthetic store: its values as read and current (calibrated) values per scan.
struct SyntheticLog {
    std::vector<float> asRead;
    std::vector<float> current;  // empty: the same as asRead
};

// Fills the store with a loaded file: depths (log 1) and the logs 2, 3 ... given, each scan's
// time in seconds, and the file's facts for the drawings.
void loadSyntheticFile(const std::vector<float>& depths, const std::vector<SyntheticLog>& logs,
                       const std::vector<float>& times = {}, float nullValue = -1.0f);

// Track k of the review display table showing channel c (store log c + 1) across the given
// pixels, as the plot fills it.
ReviewTrack trackFor(int channel, const QString& name, int leftPixel, int rightPixel,
                     float leftValue, float rightValue, int colour = 1);
