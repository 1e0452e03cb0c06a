/*
 * Builds a display's picture on a surface, usually an off-screen bitmap, and puts it on the target
 * in one copy. Both constructors lead to open, which picks the surface, saves its state and
 * selects font and colours; the drawing methods then work on that surface until close copies it
 * and release puts the state back. A null surface_ means not opened or already closed, and the
 * drawing methods do not check for it. Between frames one bitmap is kept in shared state, so
 * frames of equal size reuse it.
 */
#include "display/DisplayFrame.h"

#include <QGuiApplication>

#include <cmath>
#include <exception>

#include "core/EventLog.h"
#include "platform/HeldPixel.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SharedState.h"
#include "state/LiveDisplayTable.h"
#include "state/RunState.h"

using namespace platform;

namespace {

struct FrameReportState {
    // The run's failed bitmap has been written to the event log.
    bool BitmapProblemLogged = false;
};

FrameReportState& frameReportState() {
    return ownedState<FrameReportState>();
}

// The last frame's bitmap, kept for the next frame of the same size: a live display draws many
// frames a second, and a new bitmap for each costs more than some of its drawing. A surface that
// records its calls always gets a new one, so the record shows each frame's bitmap.
struct SpareBitmap {
    // Empty while a frame holds the bitmap: open moves it out and release moves it back, so a
    // second frame opened meanwhile makes its own.
    std::unique_ptr<Canvas> canvas;
};

SpareBitmap& spareBitmap() {
    return ownedState<SpareBitmap>();
}

// With memory limited for tests a kept bitmap would bypass the creation that is meant to fail.
bool keepsBitmaps(const Canvas& target) {
    return !target.recorder() && !Canvas::memoryLimitedForTests();
}

int pixels(double scale) {
    return heldPixel(scale);
}

int rounded(double value) {
    return heldPixel(value);
}

// Whatever the caller showed while it worked (the hourglass), the pointer is the arrow again.
void defaultMousePointer() {
    // Override cursors exist only in a GUI application; under a plain core application there is
    // nothing to restore.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

COLORREF displayBackground(int choice) {
    switch (choice) {
        case 2:
            return QBColor(0);
        case 3:
            return QBColor(9);
        default:
            return QBColor(15);
    }
}

int frameFontWeight(int lineThickness) {
    return lineThickness > 1 ? 600 : 400;
}

FrameLook frameLookOf(int backgroundChoice, int lineThickness) {
    return FrameLook{displayBackground(backgroundChoice), frameFontWeight(lineThickness)};
}

FrameLook liveFrameLook() {
    const LiveDisplayTable& t = liveDisplayTable();
    return frameLookOf(t.AcqBackColour, t.AcqLineThickness);
}

void resetBitmapProblemReport() {
    frameReportState().BitmapProblemLogged = false;
}

DisplayFrame::DisplayFrame(PictureBox& picture, const FrameLook& look)
    : target_(picture.hdc()),
      width_(pixels(picture.ScaleWidth())),
      height_(pixels(picture.ScaleHeight())) {
    open(look);
}

DisplayFrame::DisplayFrame(Canvas& target, int scaleWidth, int scaleHeight, const FrameLook& look)
    : target_(target), width_(scaleWidth), height_(scaleHeight) {
    open(look);
}

void DisplayFrame::open(const FrameLook& look) {
    // The count, not a yes or no, lets a frame opened while another exception is already unwinding
    // still tell a new fault from the old one.
    uncaught_ = std::uncaught_exceptions();
    centring_ = look.centring;
    const int bitmapHeight = rounded(height_ * 1.1);
    std::unique_ptr<Canvas>& spare = spareBitmap().canvas;
    if (look.onThePicture && keepsBitmaps(target_) && target_.hasPixels() &&
        target_.width() == width_ && target_.height() == height_) {
        surface_ = &target_;
    } else {
        // A reused bitmap still holds the last frame's pixels. The background fill, or the
        // caller's own layer when fillBackground is false, has to cover the whole picture area.
        if (keepsBitmaps(target_) && spare && spare->width() == width_ &&
            spare->height() == bitmapHeight)
            memory_ = std::move(spare);
        else
            memory_ = Canvas::CreateCompatible(target_, width_, bitmapHeight);
        // surface_ stays null here, which makes opened() false and the destructor do nothing.
        if (!memory_) {
            bitmapProblem();
            return;
        }
        surface_ = memory_.get();
    }
    // Saved before the first change, so that release can return the surface, which may be the
    // picture's own, as it was found.
    savedLevel_ = surface_->SaveDC();
    surface_->SetBkMode(TRANSPARENT);
    if (look.fontWeight > 0) {
        fontWeight_ = look.fontWeight;
        previousFont_ = surface_->SelectObject(frameFont(kFrameTextPixels));
        hasFont_ = true;
    }
    previousTextColour_ = surface_->SetTextColor(QBColor(0));
    face_ = GetSysColor(COLOR_BTNFACE);
    shadow_ = GetSysColor(COLOR_BTNSHADOW);
    if (look.fillBackground)
        surface_->FillRect(0, 0, width_, height_, CreateSolidBrush(look.background));
}

void DisplayFrame::bitmapProblem() {
    if (runState().LoggingActive) {
        FrameReportState& s = frameReportState();
        if (!s.BitmapProblemLogged) {
            s.BitmapProblemLogged = true;
            logstatus("Problem creating Bitmap ", false, "RED");
        }
        return;
    }
    MsgBox("Problem creating Bitmap ", vbOKOnly);
    defaultMousePointer();
}

// Compares the exceptions in flight with the count taken at opening: more of them means a fault is
// leaving the display, so the frame is released without the copy. An exception escaping a
// destructor would end the program, hence the catch.
DisplayFrame::~DisplayFrame() {
    if (!surface_) return;
    try {
        if (std::uncaught_exceptions() > uncaught_) {
            release();
        } else {
            close();
        }
    } catch (...) {
        // Leaving a display must not raise a second fault; the frame is gone either way.
        memory_.reset();
        surface_ = nullptr;
    }
}

void DisplayFrame::close() {
    if (!surface_) return;
    // memory_ is null when the frame drew straight onto the picture, and then there is nothing to
    // copy. The copy must come before release, which gives the bitmap away.
    if (memory_) target_.BitBlt(0, 0, width_, height_, *memory_, 0, 0, SRCCOPY);
    release();
}

// The original font, brush and pen go back before the saved state is restored. The bitmap is
// handed on last, so the next frame receives it with its state already reset.
void DisplayFrame::release() {
    Canvas& dc = *surface_;
    dc.SetTextColor(previousTextColour_);
    if (hasFont_) dc.SelectObject(previousFont_);
    dropBrush();
    dropPen();
    dc.RestoreDC(savedLevel_);
    surface_ = nullptr;
    if (keepsBitmaps(target_) && memory_)
        spareBitmap().canvas = std::move(memory_);
    else
        memory_.reset();
}

void DisplayFrame::usePen(int width, COLORREF colour, int style) {
    const Pen previous = surface_->SelectObject(CreatePen(style, width, colour));
    // Only the first pen replaced is remembered. After a red and then a blue pen, previousPen_ is
    // still the one the frame started with, which dropPen selects again.
    if (!penSelected_) previousPen_ = previous;
    penSelected_ = true;
}

void DisplayFrame::dropPen() {
    if (!penSelected_) return;
    surface_->SelectObject(previousPen_);
    penSelected_ = false;
}

void DisplayFrame::line(int x1, int y1, int x2, int y2) {
    surface_->MoveToEx(x1, y1);
    surface_->LineTo(x2, y2);
}

// The brush serves this one call; the one chosen with useBrush stays selected.
void DisplayFrame::fill(int left, int top, int right, int bottom, COLORREF colour) {
    surface_->FillRect(left, top, right, bottom, CreateSolidBrush(colour));
}

void DisplayFrame::useBrush(COLORREF colour) {
    const Brush previous = surface_->SelectObject(CreateSolidBrush(colour));
    if (!brushSelected_) previousBrush_ = previous;
    brushSelected_ = true;
}

void DisplayFrame::dropBrush() {
    if (!brushSelected_) return;
    surface_->SelectObject(previousBrush_);
    brushSelected_ = false;
}

Font DisplayFrame::frameFont(int pixels) const {
    LOGFONT lf;
    // In a LOGFONT a negative height asks for the character height, a positive one for the whole
    // cell.
    lf.lfHeight = -pixels;
    lf.lfWeight = fontWeight_;
    lf.lfFaceName = "Arial";
    return CreateFontIndirect(lf);
}

// previousFont_ is left alone, so release still restores the font from before the frame.
void DisplayFrame::useTextPixels(int pixels) {
    if (hasFont_) surface_->SelectObject(frameFont(pixels));
}

SIZE DisplayFrame::textSize(const QString& text) const {
    return surface_->GetTextExtentPoint32(text);
}

void DisplayFrame::setTextColour(COLORREF colour) {
    surface_->SetTextColor(colour);
}

void DisplayFrame::text(int x, int y, const QString& text) {
    surface_->TextOut(x, y, text);
}

// Left 11, width 50 and a text 25 wide leave a half of 12.5: rounding the half gives 11 + 12 = 23,
// rounding the whole sum 23.5 gives 24. A text wider than the span starts left of it.
int DisplayFrame::centredX(int left, int width, const QString& text) const {
    const double half = (width - textSize(text).cx) * 0.5;
    if (centring_ == FrameLook::Centring::WholeSum) return rounded(half + left);
    return left + rounded(half);
}

int DisplayFrame::rightAlignedX(int right, int margin, const QString& text) const {
    return right - margin - textSize(text).cx;
}

// A text 13 high on the line at 100 gives 93.5, which rounds to the even 94.
int DisplayFrame::centredY(int y0, const QString& text) const {
    return rounded(y0 - textSize(text).cy * 0.5);
}
