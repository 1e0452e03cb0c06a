/*
 * Works out where the main window's parts, the splash panel, the logo and the side frame go, from
 * the numbers passed in alone, touching no window. The main frame's result lacks the widths that
 * depend on the side frame; layoutSideFrame supplies those, so a full layout needs both.
 */
#include "app/IntroScreenLayout.h"

#include "platform/Numbers.h"

DisplayCheck checkDisplay(int widthPixels, int twipsPerPixelX, int twipsPerPixelY, int colourBits) {
    DisplayCheck c;
    c.tooNarrow = widthPixels < 800;  // only the width is tested
    // An inch is 1440 twips, so 96 dpi gives 15 twips a pixel.
    c.fontWarning = twipsPerPixelX != 15 || twipsPerPixelY != 15;
    c.colourWarning = colourBits < 16;
    return c;
}

MainFrameLayout layoutMainFrame(const ScreenMetrics& m, int bullseyePanelHeightPx) {
    const int tx = m.TwipsPerPixelX;
    const int ty = m.TwipsPerPixelY;
    const qint32 w = m.ScreenWidth;
    const qint32 h = m.ScreenHeight;
    MainFrameLayout l;
    l.framecover = {0, 0, w, h};
    l.ToolbarHeight = m.MenuBandHeight + 2 + m.ButtonBandHeight;

    l.ProgressBar1.Left = 2 * tx;
    l.ProgressBar1.Height = 275;
    l.ProgressBar1.Width = CLng(w / 8.0);

    l.StatusBar1.Left = l.ProgressBar1.Width + 5 * tx;
    l.StatusBar1.Width = w - l.ProgressBar1.Width - 12 * tx;
    l.StatusBar1.Height = 300;
    l.statusPanelWidth = CLng(l.StatusBar1.Width / 3.0);

    l.pictframe.Left = tx;
    l.pictframe.Top = l.ToolbarHeight;
    // What remains of the screen below the toolbar once caption, status bar and a margin of 8
    // pixels are taken off. It needs the two bar heights set above, and the log picture, status
    // bar and side frame are derived from it.
    l.pictframe.Height = h - ty * m.CaptionPixels - l.StatusBar1.Height - l.ToolbarHeight - 8 * ty;

    l.pictlog.Left = 0;
    l.pictlog.Top = tx;
    l.pictlog.Height = l.pictframe.Height - 3 * tx;
    l.logVScrollHeight = l.pictlog.Height;
    // The bullseye panel sits in the bottom left corner of the log picture.
    l.framebullseyeLeftPx = 2;
    l.framebullseyeTopPx = l.pictlog.Height / tx - bullseyePanelHeightPx - 5;

    l.StatusBar1.Top = l.pictframe.Top + l.pictframe.Height;
    l.ProgressBar1.Top = l.StatusBar1.Top + 2 * tx;

    l.SideFrame.Top = l.pictframe.Top;
    l.SideFrame.Height = l.pictframe.Height;
    return l;
}

SplashLayout layoutSplash(int logPictureWidthTwips, int logPictureHeightTwips, int twipsPerPixelX,
                          int twipsPerPixelY) {
    SplashLayout s;
    // Ten pixels are left on each side: 604 x 412 pixels, or 9060 x 6180 twips at 15 twips a
    // pixel.
    s.picsplash.Height = (s.heightPx - 20) * twipsPerPixelY;
    s.picsplash.Width = (s.widthPx - 20) * twipsPerPixelX;
    s.picsplash.Top = 10 * twipsPerPixelY;
    s.picsplash.Left = 10 * twipsPerPixelX;
    // Whole pixels of the log picture, then the panel centred in them.
    s.leftPx = CInt((logPictureWidthTwips / twipsPerPixelX - s.widthPx) * 0.5);
    s.topPx = CInt((logPictureHeightTwips / twipsPerPixelX - s.heightPx) * 0.5);
    return s;
}

TwipsRect layoutLogo(int pictureWidth, int pictureHeight, int picsplashWidthTwips) {
    TwipsRect r;
    // Without a size there are no proportions to keep, and the divisions below would fail; the
    // result is an all-zero rectangle.
    if (pictureWidth <= 0 || pictureHeight <= 0) return r;
    r.Width = 2500;
    r.Height = CLng(2500.0 * pictureHeight / pictureWidth);
    // A 400 x 200 picture first gets 2500 x 1250, is too tall, and ends as 2000 x 1000.
    if (r.Height > 1000) {
        r.Height = 1000;
        r.Width = CLng(1000.0 * pictureWidth / pictureHeight);
    }
    r.Left = picsplashWidthTwips - r.Width - 100;
    r.Top = 50;
    return r;
}

SideFrameLayout layoutSideFrame(int width, qint32 screenWidth, int twipsPerPixelX,
                                const SideFrameDesign& d) {
    const int t = twipsPerPixelX;
    SideFrameLayout l;
    l.SideFrameWidth = width;
    l.InterfaceframeHeight = 855;
    l.sideFrameVisible = width != 0;
    l.SideFrameLeft = screenWidth - width - 120;
    l.DepframeLeft = CLng((width - d.DepframeWidth) / 2.0);
    l.holenameTop = 3 * t;
    l.DepframeTop = l.holenameTop + d.holenameHeight + t;
    l.InterfaceframeTop = l.DepframeTop + d.DepframeHeight + 3 * t;
    // On a screen 15360 twips wide at 15 a pixel, this is 12710 beside a side frame of 2530 and
    // 15240 when it is hidden.
    l.pictframeWidth = screenWidth - width - 8 * t;
    l.pictlogWidth = l.pictframeWidth - d.logVScrollWidth - t;
    l.logVScrollLeft = d.pictlogLeft + l.pictlogWidth + t;
    return l;
}
