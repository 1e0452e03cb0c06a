#pragma once
// Where the main screen's parts go, as plain computations over the screen's metrics. Lengths are
// twips unless a field says pixels (the log picture and the panels inside it work in pixels).

#include <QtGlobal>

struct TwipsRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TwipsRect&) const = default;
};

// What the start-up knows of the screen and of the toolbar when it lays the window out.
struct ScreenMetrics {
    int TwipsPerPixelX = 15;
    int TwipsPerPixelY = 15;
    qint32 ScreenWidth = 0;    // twips
    qint32 ScreenHeight = 0;   // twips
    int CaptionPixels = 0;     // height of a window caption above the window's inside, pixels
    int MenuBandHeight = 0;    // band "trvmenu", twips
    int ButtonBandHeight = 0;  // band "mainbuttons", twips
};

// The display checks of the start-up.
struct DisplayCheck {
    bool tooNarrow = false;      // ends the program
    bool fontWarning = false;    // a logical resolution other than 96 dpi
    bool colourWarning = false;  // fewer than 16 bits per pixel
};
DisplayCheck checkDisplay(int widthPixels, int twipsPerPixelX, int twipsPerPixelY, int colourBits);

// The window frame and the log picture (start-up steps 1 and 2).
struct MainFrameLayout {
    int ToolbarHeight = 0;
    TwipsRect framecover;
    TwipsRect ProgressBar1;  // left, top, width, height
    TwipsRect StatusBar1;
    int statusPanelWidth = 0;  // each of its three panels
    TwipsRect pictframe;       // width set by the side-frame layout
    TwipsRect pictlog;         // left, top, height (width set by the side-frame layout)
    int logVScrollHeight = 0;
    TwipsRect SideFrame;  // top and height (left and width set by the side-frame layout)
    int framebullseyeLeftPx = 0;
    int framebullseyeTopPx = 0;
};
MainFrameLayout layoutMainFrame(const ScreenMetrics& m, int bullseyePanelHeightPx);

// The splash panel centred in the log picture (pixels), with its picture inset by 10 pixels
// (twips).
struct SplashLayout {
    int leftPx = 0;
    int topPx = 0;
    int widthPx = 624;
    int heightPx = 432;
    TwipsRect picsplash;
};
SplashLayout layoutSplash(int logPictureWidthTwips, int logPictureHeightTwips, int twipsPerPixelX,
                          int twipsPerPixelY);

// The company logo inside the splash picture: 2500 twips wide at its own proportions, unless
// that makes it taller than 1000 twips, when it is 1000 high instead.
TwipsRect layoutLogo(int pictureWidth, int pictureHeight, int picsplashWidthTwips);

// The side frame and the log picture for a side-frame width (0 hides it; 2530 in acquire and
// demonstration modes). The design sizes of the side frame's contents are inputs.
struct SideFrameDesign {
    int DepframeWidth = 0;
    int DepframeHeight = 0;
    int holenameHeight = 0;
    int logVScrollWidth = 0;
    int pictlogLeft = 0;
};
struct SideFrameLayout {
    bool sideFrameVisible = false;
    int SideFrameLeft = 0;
    int SideFrameWidth = 0;
    int InterfaceframeHeight = 855;
    int DepframeLeft = 0;  // also Interfaceframe, Loggingframe and holename
    int holenameTop = 0;
    int DepframeTop = 0;
    int InterfaceframeTop = 0;
    int pictframeWidth = 0;
    int pictlogWidth = 0;
    int logVScrollLeft = 0;
};
SideFrameLayout layoutSideFrame(int width, qint32 screenWidth, int twipsPerPixelX,
                                const SideFrameDesign& design);
