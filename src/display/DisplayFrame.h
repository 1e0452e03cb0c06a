#pragma once
// The frame every display draws in. A display redraws its picture completely on every call, many
// times a second during a run; to keep the picture free of flicker it builds the whole frame in an
// off-screen memory surface and copies it onto the picture in one step at the end.
//
// A DisplayFrame is that memory surface for one call, opened by its constructor in this order:
// a bitmap the picture's width by 1.1 x its height (the tenth below the picture catches lines
// that run a little past the bottom; it is never shown), the surface's state saved, transparent
// text, the frame font (Arial, 11 pixels, weight 400 or 600), black text, the button face and
// shadow colours, and the picture's own area filled with the display's background.
//
// The frame closes when it goes out of scope (or at `close()`): one copy of the picture's area
// onto the picture, then everything it created is released. A fault that leaves the display
// releases the frame too, without the copy: the picture keeps its previous frame.
//
// When the bitmap cannot be made the frame does not open (`opened()` false) and the display
// returns at once, leaving the picture as it was. Outside a run the operator is told with the box
// "Problem creating Bitmap "; during a run (the box streams on, a box per scan would block the run)
// no box is shown and the event log gets one red line per run.

#include <QString>

#include <memory>

#include "platform/Canvas.h"
#include "platform/GdiObjects.h"

namespace platform {
class PictureBox;
}

// How a display's frame looks: its background and the weight of its frame font (0: the display
// makes no frame font of its own).
struct FrameLook {
    platform::COLORREF background = platform::RGB(255, 255, 255);
    int fontWeight = 400;
    // False when the display covers the whole picture itself (a copy of a kept layer).
    bool fillBackground = true;
    // True for a display that starts each frame from a copy of a kept layer and draws a frame
    // many times a second (the live displays): it draws straight onto the picture's own pixels,
    // when the picture has pixels of the frame's size and records nothing, and saves the copy
    // at the end. A fault then leaves part of a frame on the picture, which the next frame
    // covers.
    bool onThePicture = false;
    // Where a text centred in a span from L, W pixels wide, stands (cx its width). The live
    // displays and the sensor test plot round the half of the free width and add it to the
    // span's edge, x = L + R((W - cx) / 2); the review and edit displays round the whole sum,
    // x = R((W - cx) / 2 + L). Halves go to the even number, so the two part by one pixel where
    // the span starts on an odd pixel and its free width is odd.
    enum class Centring { HalfOfTheFreeWidth, WholeSum };
    Centring centring = Centring::HalfOfTheFreeWidth;
};

// The background of a display by its colour choice: 1 white, 2 black, 3 light blue, any other
// value white.
platform::COLORREF displayBackground(int choice);
// The frame font's weight for a curve pen width: 600 when wider than one pixel, else 400.
int frameFontWeight(int lineThickness);
// The look of a track display by its background choice and curve pen width.
FrameLook frameLookOf(int backgroundChoice, int lineThickness);
// The look of the live displays, from the live display table's background choice and line
// thickness.
FrameLook liveFrameLook();

class DisplayFrame {
  public:
    // Opens the frame over a window's picture (its surface, width and height in pixels).
    DisplayFrame(platform::PictureBox& picture, const FrameLook& look);
    // Opens the frame over a surface of the given inner width and height.
    DisplayFrame(platform::Canvas& target, int scaleWidth, int scaleHeight, const FrameLook& look);
    ~DisplayFrame();
    DisplayFrame(const DisplayFrame&) = delete;
    DisplayFrame& operator=(const DisplayFrame&) = delete;

    // False when the bitmap could not be made: the display draws nothing and returns.
    bool opened() const { return surface_ != nullptr; }
    explicit operator bool() const { return opened(); }

    // The surface drawn on (only while opened): the memory surface, or the picture's own.
    platform::Canvas& dc() { return *surface_; }
    // The picture's inner size in pixels: the area filled and copied.
    int width() const { return width_; }
    int height() const { return height_; }
    // The system's button face and shadow colours, read once when the frame opened.
    platform::COLORREF faceColour() const { return face_; }
    platform::COLORREF shadowColour() const { return shadow_; }

    // ---- lines: a solid pen of the width and colour replaces the routine's previous pen
    void usePen(int width, platform::COLORREF colour, int style = platform::PS_SOLID);
    // The pen the frame started with, back again.
    void dropPen();
    void line(int x1, int y1, int x2, int y2);

    // ---- areas
    // Fills (left, top) up to but not including (right, bottom) with a solid colour.
    void fill(int left, int top, int right, int bottom, platform::COLORREF colour);
    // A solid brush for outlined boxes (Rectangle, Ellipse, Polygon) replaces the previous one.
    void useBrush(platform::COLORREF colour);
    void dropBrush();

    // ---- text, in the frame font
    // The frame font's type, in pixels high.
    static constexpr int kFrameTextPixels = 11;
    // The frame font in a type `pixels` high until the next call (kFrameTextPixels: its own).
    // A display that makes no frame font of its own keeps its font.
    void useTextPixels(int pixels);
    platform::SIZE textSize(const QString& text) const;
    void setTextColour(platform::COLORREF colour);
    void text(int x, int y, const QString& text);
    // x of a text centred in the span from left, width wide, by the frame's centring.
    int centredX(int left, int width, const QString& text) const;
    // x of a text that ends `margin` pixels before `right`.
    int rightAlignedX(int right, int margin, const QString& text) const;
    // y of a text centred vertically on the line at y0.
    int centredY(int y0, const QString& text) const;

    // Copies the picture's area onto the picture once and releases the frame. Later calls do
    // nothing.
    void close();

  private:
    void open(const FrameLook& look);
    void release();
    platform::Font frameFont(int pixels) const;

  public:
    // Tells of a bitmap that could not be made, as a frame that does not open does (a display
    // that makes its own bitmap uses it too).
    static void bitmapProblem();

  private:
    platform::Canvas& target_;
    int width_;
    int height_;
    std::unique_ptr<platform::Canvas> memory_;
    platform::Canvas* surface_ = nullptr;
    int savedLevel_ = 0;
    int uncaught_ = 0;
    bool hasFont_ = false;
    int fontWeight_ = 400;
    platform::Font previousFont_;
    platform::COLORREF previousTextColour_ = 0;
    platform::Pen previousPen_;
    platform::Brush previousBrush_;
    bool penSelected_ = false;
    bool brushSelected_ = false;
    platform::COLORREF face_ = 0;
    platform::COLORREF shadow_ = 0;
    FrameLook::Centring centring_ = FrameLook::Centring::HalfOfTheFreeWidth;
};

// A new run has begun: its first failed bitmap is reported again.
void resetBitmapProblemReport();
