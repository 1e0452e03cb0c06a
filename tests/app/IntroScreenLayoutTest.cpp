/*
 * Checks the arithmetic of the main screen's layout on plain numbers, with no window made. The
 * layout functions take sizes and return positions in twips, save for fields ending in Px; at 15
 * twips to the pixel, 1024 pixels are 15360 twips. Many expected values build on results checked
 * earlier in the same test, so one wrong height can fail several lines.
 */
#include <gtest/gtest.h>

#include "app/IntroScreenLayout.h"

namespace {

TEST(DisplayCheckTest, WidthFontAndColourRules) {
    struct Case {
        int width, tx, ty, bits;
        bool narrow, font, colour;
    } cases[] = {
        {800, 15, 15, 24, false, false, false},  // the narrowest screen that passes
        {799, 15, 15, 24, true, false, false},
        {1024, 12, 12, 32, false, true, false},  // 120 dpi
        {1024, 15, 12, 16, false, true, false},
        {1024, 15, 15, 16, false, false, false},  // 16-bit colour is enough
        {1024, 15, 15, 8, false, false, true},
    };
    // No row breaks more than one rule, so a flag raised by the wrong rule shows. 12 twips in one
    // direction alone is enough for the font warning.
    for (const Case& c : cases) {
        const DisplayCheck d = checkDisplay(c.width, c.tx, c.ty, c.bits);
        EXPECT_EQ(d.tooNarrow, c.narrow) << c.width;
        EXPECT_EQ(d.fontWarning, c.font) << c.tx << "x" << c.ty;
        EXPECT_EQ(d.colourWarning, c.colour) << c.bits;
    }
}

TEST(MainFrameLayoutTest, FrameAtOneThousandTwentyFourBySevenSixtyEight) {
    ScreenMetrics m;
    m.ScreenWidth = 1024 * 15;
    m.ScreenHeight = 768 * 15;
    m.CaptionPixels = 0;
    m.MenuBandHeight = 300;
    m.ButtonBandHeight = 900;
    const MainFrameLayout l = layoutMainFrame(m, 150);
    EXPECT_EQ(l.ToolbarHeight, 1202);
    EXPECT_EQ(l.framecover, (TwipsRect{0, 0, 15360, 11520}));
    EXPECT_EQ(l.ProgressBar1.Left, 30);
    EXPECT_EQ(l.ProgressBar1.Width, 1920);
    EXPECT_EQ(l.ProgressBar1.Height, 275);
    EXPECT_EQ(l.StatusBar1.Left, 1920 + 75);
    EXPECT_EQ(l.StatusBar1.Width, 15360 - 1920 - 180);
    // A third of the status bar for each panel: 13260 / 3 = 4420.
    EXPECT_EQ(l.statusPanelWidth, 4420);
    EXPECT_EQ(l.pictframe.Left, 15);
    EXPECT_EQ(l.pictframe.Top, 1202);
    // This comes to 9898 twips, which puts the status bar's top at 1202 + 9898 = 11100.
    EXPECT_EQ(l.pictframe.Height, 11520 - 300 - 1202 - 120);
    EXPECT_EQ(l.pictlog.Top, 15);
    EXPECT_EQ(l.pictlog.Height, l.pictframe.Height - 45);
    EXPECT_EQ(l.logVScrollHeight, l.pictlog.Height);
    EXPECT_EQ(l.StatusBar1.Top, 1202 + l.pictframe.Height);
    EXPECT_EQ(l.ProgressBar1.Top, l.StatusBar1.Top + 30);
    EXPECT_EQ(l.SideFrame.Top, l.pictframe.Top);
    EXPECT_EQ(l.SideFrame.Height, l.pictframe.Height);
    EXPECT_EQ(l.framebullseyeLeftPx, 2);
    // Worked in whole pixels: 9853 twips are 656 pixels, and 656 - 150 - 5 = 501.
    EXPECT_EQ(l.framebullseyeTopPx, l.pictlog.Height / 15 - 150 - 5);
}

TEST(MainFrameLayoutTest, CaptionHeightComesOffTheLogFrame) {
    ScreenMetrics m;
    m.ScreenWidth = 800 * 15;
    m.ScreenHeight = 600 * 15;
    m.MenuBandHeight = 300;
    m.ButtonBandHeight = 900;
    // Both calls share `m`, so the height without a caption is taken before CaptionPixels is set;
    // 20 pixels are then 300 twips.
    const int without = layoutMainFrame(m, 0).pictframe.Height;
    m.CaptionPixels = 20;
    EXPECT_EQ(layoutMainFrame(m, 0).pictframe.Height, without - 300);
}

TEST(SplashLayoutTest, CentredInWholePixelsOfTheLogPicture) {
    // A log picture of 1000 x 600 pixels (plus a part pixel of twips that does not count).
    const SplashLayout s = layoutSplash(1000 * 15 + 7, 600 * 15 + 14, 15, 15);
    EXPECT_EQ(s.widthPx, 624);
    EXPECT_EQ(s.heightPx, 432);
    // Half of what is left over: (1000 - 624) / 2 = 188, and below (600 - 432) / 2 = 84.
    EXPECT_EQ(s.leftPx, 188);
    EXPECT_EQ(s.topPx, 84);
    // A margin of 10 pixels, or 150 twips, stays on every side: 624 - 20 = 604 and 432 - 20 = 412.
    EXPECT_EQ(s.picsplash, (TwipsRect{150, 150, 604 * 15, 412 * 15}));
}

TEST(LogoLayoutTest, WideAndTallPictures) {
    struct Case {
        int w, h;
        TwipsRect expected;
    } cases[] = {
        {500, 100, {9060 - 2500 - 100, 50, 2500, 500}},   // five times as wide as high
        {100, 500, {9060 - 200 - 100, 50, 200, 1000}},    // five times as high as wide
        {250, 100, {9060 - 2500 - 100, 50, 2500, 1000}},  // exactly 1000 high: kept
        {300, 200, {9060 - 1500 - 100, 50, 1500, 1000}},  // 1667 high: limited to 1000
    };
    // The logo is 2500 wide unless that makes it higher than 1000; then the height is 1000 and the
    // width follows, as 1000 * 300 / 200 = 1500. Its right edge stays 100 short of 9060.
    for (const Case& c : cases) {
        EXPECT_EQ(layoutLogo(c.w, c.h, 9060), c.expected) << c.w << "x" << c.h;
    }
    // A picture of no size has no proportions to divide by and gives an empty rectangle.
    EXPECT_EQ(layoutLogo(0, 0, 9060), TwipsRect{});
}

TEST(SideFrameLayoutTest, HiddenAndShown) {
    SideFrameDesign d;
    d.DepframeWidth = 2300;
    d.DepframeHeight = 1800;
    d.holenameHeight = 300;
    d.logVScrollWidth = 255;
    d.pictlogLeft = 0;
    const qint32 w = 1024 * 15;

    // A width of 0 means hidden.
    const SideFrameLayout hidden = layoutSideFrame(0, w, 15, d);
    EXPECT_FALSE(hidden.sideFrameVisible);
    EXPECT_EQ(hidden.pictframeWidth, w - 8 * 15);  // the log picture over the whole screen
    EXPECT_EQ(hidden.SideFrameLeft, w - 120);
    EXPECT_EQ(hidden.pictlogWidth, w - 120 - 255 - 15);
    EXPECT_EQ(hidden.logVScrollLeft, hidden.pictlogWidth + 15);

    const SideFrameLayout shown = layoutSideFrame(2530, w, 15, d);
    EXPECT_TRUE(shown.sideFrameVisible);
    EXPECT_EQ(shown.SideFrameLeft, w - 2530 - 120);
    EXPECT_EQ(shown.SideFrameWidth, 2530);
    EXPECT_EQ(shown.InterfaceframeHeight, 855);
    // Centred in the side frame: (2530 - 2300) / 2 = 115.
    EXPECT_EQ(shown.DepframeLeft, 115);
    EXPECT_EQ(shown.holenameTop, 45);
    EXPECT_EQ(shown.DepframeTop, 45 + 300 + 15);
    EXPECT_EQ(shown.InterfaceframeTop, 360 + 1800 + 45);
    // The log frame ends where the side frame begins, at 12710 twips.
    EXPECT_EQ(shown.pictframeWidth, w - 2530 - 120);
    EXPECT_EQ(shown.pictlogWidth, w - 2530 - 120 - 255 - 15);
}

}  // namespace
