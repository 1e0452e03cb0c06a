// The page-style samples on pictures of the print window's size (130 x 214 pixels).
#include <gtest/gtest.h>

#include "platform/DrawingRecorder.h"
#include "platform/PictureBox.h"
#include "printing/PrintEntry.h"
#include "printing/PrintWindowModel.h"
#include "printing/StyleSamples.h"
#include "state/PrintState.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

// Each test calls drawlogstyle, then reads back what reached `drawn`, so the samples are checked
// as recorded calls and not as pixels.
class StyleSamplesTest : public TarvikTest {
  protected:
    PictureBox sample;
    std::shared_ptr<DrawingRecorder> drawn = std::make_shared<DrawingRecorder>();
    void SetUp() override {
        TarvikTest::SetUp();
        sample.resize(130, 214);
        sample.hdc().setRecorder(drawn, "picstyle");
        // Stands in for the print window: the hook passes index and selection on to the real
        // drawing code, aimed at the recorded picture.
        printWindow().drawStyleSample = [this](int index, bool selected) {
            drawStyleSample(sample, index, selected);
        };
    }
    // The lines drawn in a colour: vertical ones by x, horizontal ones by y.
    std::vector<int> lines(COLORREF colour, bool vertical) const {
        // Results keep drawing order and repeats, so comparing them with a list checks the order
        // too. Only MoveToEx updates x and y, so each line is measured from the latest move; that
        // move is taken before the colour test, whatever its pen. Slanted lines match neither
        // direction.
        std::vector<int> out;
        int x = 0, y = 0;
        for (const DrawCall& c : drawn->calls()) {
            if (c.op == "MoveToEx") x = c.args[0], y = c.args[1];
            if (c.op != "LineTo" || c.pen.colour != colour) continue;
            if (vertical && c.args[0] == x) out.push_back(x);
            if (!vertical && c.args[1] == y) out.push_back(y);
        }
        return out;
    }
    std::vector<DrawCall> labels() const { return drawn->calls("TextOut"); }
};

}  // namespace

TEST_F(StyleSamplesTest, TheSinglePanelSampleIsOneGridWithItsDepthsAtTheLeft) {
    drawlogstyle(0, true);
    EXPECT_EQ(printState().PrintStyle, 0);
    const COLORREF grey = RGB(192, 192, 192), dark = RGB(128, 128, 128);
    // Both edges count: 90 pixels from 20 to 110 at a pitch of 3 give 90 / 3 + 1 = 31 lines, those
    // under the dark ones included.
    EXPECT_EQ(lines(grey, true).size(), 31u);
    EXPECT_EQ(lines(grey, false).size(), 61u);
    EXPECT_EQ(lines(dark, true), std::vector<int>({20, 35, 50, 65, 80, 95, 110}));
    EXPECT_EQ(lines(dark, false).size(), 13u);
    const auto texts = labels();
    ASSERT_EQ(texts.size(), 7u);
    for (size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ(texts[k].text, QString::number(int(k) * 10));
        // Right-aligned: the start varies with the text's width, the end stays at 18.
        EXPECT_EQ(texts[k].args[0] + sample.TextWidth(texts[k].text), 18)
            << "ends 2 pixels left of the grid";
        EXPECT_EQ(texts[k].args[1], 15 + 30 * int(k) - 4);
    }
    // Chosen: framed in light green, four pixels deep.
    const auto boxes = drawn->calls("Rectangle");
    // Stops here on a wrong count, before boxes[3] is indexed.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].toString(), "Rectangle(1, 1, 130, 214)");
    EXPECT_EQ(boxes[3].pen.colour, RGB(0, 255, 0));
}

TEST_F(StyleSamplesTest, TheTwoPanelSampleHasANarrowTrackTheDepthColumnAndAWideTrack) {
    // Starts from a style other than the one drawn, so a wrongly stored 1 would show.
    printState().PrintStyle = 0;
    drawlogstyle(1, false);
    EXPECT_EQ(printState().PrintStyle, 0) << "an unselected sample leaves the style";
    EXPECT_TRUE(drawn->calls("Rectangle").empty());
    const std::vector<int> minor = lines(RGB(192, 192, 192), true);
    // The narrow track from 18 to 33 gives 15 / 3 + 1 = 6 lines, the wide one from 48 to 108 gives
    // 60 / 3 + 1 = 21.
    EXPECT_EQ(std::count_if(minor.begin(), minor.end(), [](int x) { return x <= 33; }), 6);
    EXPECT_EQ(std::count_if(minor.begin(), minor.end(), [](int x) { return x >= 48; }), 21);
    EXPECT_EQ(lines(RGB(128, 128, 128), true), std::vector<int>({18, 33, 48, 63, 78, 93, 108}));
    // Twice the single panel's 13, as each track has its own horizontal lines.
    EXPECT_EQ(lines(RGB(128, 128, 128), false).size(), 26u);
    for (const DrawCall& t : labels()) EXPECT_EQ(t.args[0], 37);
    EXPECT_EQ(labels().size(), 7u);
    // The same sample, now selected, does store its index.
    drawlogstyle(1, true);
    EXPECT_EQ(printState().PrintStyle, 1);
}
