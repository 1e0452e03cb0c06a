/*
 * Keeps a drawing in an off-screen surface and shows it in a Qt widget. Drawing methods turn
 * positions in the current scale into pixels, draw on the surface and move the current position;
 * the surface's change handler then queues a repaint, and the paint event copies the exposed part
 * to the screen. The surface is matched to the control's size before it is drawn on, painted or
 * saved, because it may also hold reserved rows below the visible edge. Mouse events go the other
 * way, from pixels back into the scale, to the handlers the owner has set.
 */
#include "platform/PictureBox.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ErrorTrap.h"

namespace platform {

namespace {

// Takes a set of buttons, so one pressed button and all those held go through the same code.
// Buttons other than these three add nothing, so an extra side button alone gives 0.
int buttonsOf(Qt::MouseButtons buttons) {
    int b = 0;
    if (buttons & Qt::LeftButton) b |= vbLeftButton;
    if (buttons & Qt::RightButton) b |= vbRightButton;
    if (buttons & Qt::MiddleButton) b |= vbMiddleButton;
    return b;
}

int shiftOf(Qt::KeyboardModifiers modifiers) {
    int s = 0;
    if (modifiers & Qt::ShiftModifier) s |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) s |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) s |= vbAltMask;
    return s;
}

// Rounds halves upwards: 2.5 gives 3 and -2.5 gives -2. The clamp comes before the conversion
// because turning a double outside int's range into an int is undefined; NaN would pass through
// the clamp, so it is turned into 0 first.
int toPixel(double v) {
    if (!(v == v)) return 0;
    return int(std::floor(std::clamp(v, -2147483648.0, 2147483647.0) + 0.5));
}

}  // namespace

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent),
      surface_(0, 0),
      backColour_(GetSysColor(COLOR_BTNFACE)),
      foreColour_(GetSysColor(COLOR_BTNTEXT)) {
    // Qt no longer clears the background before painting, so paintEvent must cover every pixel it
    // is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.setChangeHandler([this] {
        // Many drawing calls between two paints ask for one update only; paintEvent clears the
        // flag.
        if (!repaintPending_) {
            repaintPending_ = true;
            update();
        }
    });
    fitSurface();
    surface_.SetBkMode(TRANSPARENT);
    applyFont();
}

// Falls back to the control's own height when the reserve is no taller than the control or would
// exceed the canvas memory limit.
int PictureBox::surfaceRows() const {
    if (reservedHeight_ > height() && Canvas::withinMemoryLimit(width(), reservedHeight_))
        return reservedHeight_;
    return height();
}

// The height is also compared with shownHeight_: while reserved rows exist, the control can grow
// without the surface size changing, and the newly visible rows would otherwise not be cleared.
void PictureBox::syncSize() const {
    if (surface_.width() != width() || surface_.height() != surfaceRows() ||
        height() != shownHeight_)
        fitSurface();
}

void PictureBox::fitSurface() const {
    // The old height must be taken before it is replaced, as it marks where the newly visible rows
    // begin. With 500 rows reserved, growing from 100 to 150 keeps the surface and clears from row
    // 100 up to 150.
    const int shown = std::exchange(shownHeight_, height());
    const int before = surface_.height();
    const int rows = surfaceRows();
    // The rows kept below the control are filled only once the control grows into them: a
    // picture made larger is not written (nor its memory taken up) beyond what shows.
    if (surface_.width() != width() || before != rows)
        surface_.resizeSurface(width(), rows, backColour_, height());
    // Rows kept below the control may hold what was drawn past its edge: grown into, they show
    // the back colour as new rows would.
    if (height() > shown) surface_.fillRows(shown, std::min(height(), before), backColour_);
}

void PictureBox::reserveHeight(int rows) {
    reservedHeight_ = std::max(rows, 0);
    fitSurface();
}

// ---- scale

double PictureBox::ScaleLeft() const {
    return userScale_ ? scaleLeft_ : 0;
}
double PictureBox::ScaleTop() const {
    return userScale_ ? scaleTop_ : 0;
}
double PictureBox::ScaleWidth() const {
    return userScale_ ? scaleWidth_ : width();
}
double PictureBox::ScaleHeight() const {
    return userScale_ ? scaleHeight_ : height();
}

void PictureBox::Scale(double x1, double y1, double x2, double y2) {
    // An empty extent would make pixelsPerUnitX or pixelsPerUnitY divide by zero, so the scale in
    // force stays. Reversed corners are allowed: Scale(0, 100, 200, 0) makes y grow upwards, and
    // in a control 300 pixels high y = 25 falls at (25 - 100) * -3 = 225.
    if (x1 == x2 || y1 == y2) return;
    userScale_ = true;
    scaleLeft_ = x1;
    scaleTop_ = y1;
    scaleWidth_ = x2 - x1;
    scaleHeight_ = y2 - y1;
}

void PictureBox::ScalePixels() {
    userScale_ = false;
}

// Worked out from the control's present width, so after a resize a user scale maps to other pixels
// while what was already drawn stays where it was.
double PictureBox::pixelsPerUnitX() const {
    return userScale_ ? width() / scaleWidth_ : 1.0;
}
double PictureBox::pixelsPerUnitY() const {
    return userScale_ ? height() / scaleHeight_ : 1.0;
}

int PictureBox::pixelX(double x) const {
    return toPixel((x - ScaleLeft()) * pixelsPerUnitX());
}
int PictureBox::pixelY(double y) const {
    return toPixel((y - ScaleTop()) * pixelsPerUnitY());
}

// ---- appearance

void PictureBox::setBackColor(COLORREF colour) {
    backColour_ = colour;
    Cls();
}

void PictureBox::setForeColor(COLORREF colour) {
    foreColour_ = colour;
    surface_.SetTextColor(colour);
}

void PictureBox::setFontName(const QString& face) {
    fontName_ = face;
    applyFont();
}

void PictureBox::setFontSize(double points) {
    // A size of zero or less is ignored and the last one kept.
    if (points > 0) fontSize_ = points;
    applyFont();
}

void PictureBox::setFontBold(bool bold) {
    fontBold_ = bold;
    applyFont();
}

void PictureBox::applyFont() {
    surface_.SelectObject(CreateFontIndirect(logFontForPoints(fontName_, fontSize_, fontBold_)));
    surface_.SetTextColor(foreColour_);
}

void PictureBox::setPicture(const QImage& picture) {
    // Goes through Cls, so earlier drawings are lost and the current position returns to the
    // corner.
    picture_ = picture;
    Cls();
}

COLORREF PictureBox::colourOr(COLORREF colour) const {
    return colour == CLR_INVALID ? foreColour_ : colour;
}

// ---- drawing methods

void PictureBox::Cls() {
    syncSize();
    // Rows kept below the control take the back colour once it grows into them.
    surface_.setPixels(picture_, backColour_, height());
    currentX_ = ScaleLeft();
    currentY_ = ScaleTop();
}

void PictureBox::Print(const QString& text, bool endLine) {
    syncSize();
    // Code drawing through hdc() may have left another text colour or background mode. The colour
    // is set anew, and the mode is put back after the text.
    surface_.SetTextColor(foreColour_);
    const int previousMode = surface_.SetBkMode(TRANSPARENT);
    surface_.TextOut(pixelX(currentX_), pixelY(currentY_), text);
    surface_.SetBkMode(previousMode);
    if (!endLine) {
        currentX_ += TextWidth(text);
        return;
    }
    currentX_ = ScaleLeft();
    // In a scale whose y grows upwards TextHeight is negative, so adding it still moves down the
    // picture.
    currentY_ += TextHeight(text);
}

double PictureBox::TextWidth(const QString& text) {
    return surface_.GetTextExtentPoint32(text).cx / pixelsPerUnitX();
}

double PictureBox::TextHeight(const QString& text) {
    return surface_.GetTextExtentPoint32(text).cy / pixelsPerUnitY();
}

// Breaks at the last space whose left part fits, drops that space and measures the rest again with
// the continuation in front. With room for 10 equally wide characters and a continuation of two
// spaces, "alpha beta gamma" gives "alpha beta" and "  gamma".
QStringList PictureBox::linesWithin(const QString& text, double width,
                                    const QString& continuation) {
    QStringList lines;
    QString rest = text;
    while (TextWidth(rest) > width) {
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '));
        while (cut > 1 && TextWidth(rest.left(cut)) > width)
            cut = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
        // Without a usable space beyond index 1, all that is left goes out as one line, even if
        // too wide.
        if (cut <= 1) break;
        lines << rest.left(cut);
        rest = continuation + rest.mid(cut + 1);
    }
    lines << rest;
    return lines;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, COLORREF colour) {
    syncSize();
    // The pen is in pixels whatever the scale. The previous one is put back so that code sharing
    // the surface keeps its own.
    const Pen previous = surface_.SelectObject(CreatePen(PS_SOLID, drawWidth_, colourOr(colour)));
    surface_.MoveToEx(pixelX(x1), pixelY(y1));
    surface_.LineTo(pixelX(x2), pixelY(y2));
    surface_.SelectObject(previous);
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::LineTo(double x, double y, COLORREF colour) {
    Line(currentX_, currentY_, x, y, colour);
}

void PictureBox::Box(double x1, double y1, double x2, double y2, COLORREF colour, bool filled) {
    syncSize();
    // The corners may come in any order, and a reversed scale swaps them too, so they are sorted
    // after conversion. Right and bottom edges are exclusive in the calls below, hence the + 1:
    // pixels 10 to 20 cover 11.
    const int l = std::min(pixelX(x1), pixelX(x2)), r = std::max(pixelX(x1), pixelX(x2));
    const int t = std::min(pixelY(y1), pixelY(y2)), b = std::max(pixelY(y1), pixelY(y2));
    const COLORREF c = colourOr(colour);
    if (filled) {
        surface_.FillRect(l, t, r + 1, b + 1, CreateSolidBrush(c));
    } else {
        const Pen previousPen = surface_.SelectObject(CreatePen(PS_SOLID, drawWidth_, c));
        const Brush previousBrush = surface_.SelectObject(NullBrush());
        surface_.Rectangle(l, t, r + 1, b + 1);
        surface_.SelectObject(previousPen);
        surface_.SelectObject(previousBrush);
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PictureBox::Circle(double x, double y, double radius, COLORREF colour) {
    syncSize();
    // Only the horizontal scale is used, so the circle stays round when the two scales differ; abs
    // allows for a scale running right to left.
    const double r = std::abs(radius * pixelsPerUnitX());
    const int cx = pixelX(x), cy = pixelY(y);
    const int rr = toPixel(r);
    const Pen previousPen =
        surface_.SelectObject(CreatePen(PS_SOLID, drawWidth_, colourOr(colour)));
    const Brush previousBrush = surface_.SelectObject(NullBrush());
    surface_.Ellipse(cx - rr, cy - rr, cx + rr + 1, cy + rr + 1);
    surface_.SelectObject(previousPen);
    surface_.SelectObject(previousBrush);
    currentX_ = x;
    currentY_ = y;
}

void PictureBox::PSet(double x, double y, COLORREF colour) {
    syncSize();
    const COLORREF c = colourOr(colour);
    const int px = pixelX(x), py = pixelY(y);
    if (drawWidth_ <= 1) {
        surface_.SetPixel(px, py, c);
    } else {
        // With no outline the fill stops one pixel short, which the extra + 1 makes up for. A
        // width of 5 at pixel 50 passes 48 to 54 and covers 48 to 52.
        const int half = drawWidth_ / 2;
        const Pen previousPen = surface_.SelectObject(CreatePen(PS_NULL, 1, c));
        const Brush previousBrush = surface_.SelectObject(CreateSolidBrush(c));
        surface_.Ellipse(px - half, py - half, px - half + drawWidth_ + 1,
                         py - half + drawWidth_ + 1);
        surface_.SelectObject(previousPen);
        surface_.SelectObject(previousBrush);
    }
    currentX_ = x;
    currentY_ = y;
}

void PictureBox::Refresh() {
    repaint();
}

// ---- the widget

void PictureBox::paintEvent(QPaintEvent* event) {
    // Cleared first, so that a change to the surface from here on can queue another repaint.
    repaintPending_ = false;
    syncSize();
    QPainter p(this);
    const QImage& image = surface_.image();
    p.drawImage(event->rect().topLeft(), image, event->rect());
    // Outside the picture (before a resize reaches it) the back colour shows.
    const QRect covered(0, 0, image.width(), image.height());
    if (!covered.contains(event->rect())) {
        const QRegion rest = QRegion(event->rect()) - QRegion(covered);
        for (const QRect& r : rest) p.fillRect(r, toQColor(backColour_));
    }
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    fitSurface();
    QWidget::resizeEvent(event);
}

QImage PictureBox::Image() const {
    syncSize();
    const QImage& all = surface_.image();
    // Reserved rows are cut off, so callers get only what the control shows.
    return all.height() > height() ? all.copy(0, 0, width(), height()) : all;
}

bool PictureBox::SavePicture(const QString& path) const {
    syncSize();
    if (surface_.height() <= height()) return surface_.saveAsPng(path);
    const QImage picture = Image();
    return !picture.isNull() && picture.save(path, "PNG");
}

void PictureBox::sendMouse(const std::function<void(int, int, double, double)>& handler, int button,
                           QMouseEvent* event) {
    if (!handler) return;
    const QPointF pos = event->position();
    const int shift = shiftOf(event->modifiers());
    // The inverse of pixelX without its rounding, so handlers can receive fractions of a unit.
    const double x = ScaleLeft() + pos.x() / pixelsPerUnitX();
    const double y = ScaleTop() + pos.y() / pixelsPerUnitY();
    // A fault in the handler ends at the edge of this event, as in every window handler.
    handleEvent([&] { handler(button, shift, x, y); });
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    sendMouse(MouseDown, buttonsOf(event->button()), event);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    // A move event has no button of its own in Qt, so the buttons held are passed, 0 when none is.
    sendMouse(MouseMove, buttonsOf(event->buttons()), event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    sendMouse(MouseUp, buttonsOf(event->button()), event);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // With DblClick set, the second left press does not reach MouseDown, though its release still
    // reaches MouseUp. Otherwise Qt's default treats the double click as a press and calls
    // mousePressEvent.
    if (event->button() == Qt::LeftButton && DblClick)
        handleEvent(DblClick);
    else
        QWidget::mouseDoubleClickEvent(event);
}

}  // namespace platform
