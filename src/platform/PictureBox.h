#pragma once
// The picture control of the windows: a persistent picture the program draws on, shown in the
// window. Drawing routines take its surface (`hdc`) and copy their frames onto it; the control's
// own methods (Cls, Print, Line, Box, Circle, PSet, TextWidth, TextHeight) draw in its scale,
// which is pixels unless a scale is set with `Scale`. The picture keeps what was drawn when the
// control is resized; new area takes the back colour.

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "platform/Canvas.h"

// Mouse buttons and shift keys as the mouse handlers receive them.
enum MouseButtonMask : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

namespace platform {

class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The surface of the persistent picture, in pixels. Drawing on it shows at the next repaint.
    Canvas& hdc() {
        syncSize();
        return surface_;
    }

    // ---- scale: pixels, or the user's scale set by Scale
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    // (x1, y1) becomes the top-left corner and (x2, y2) the bottom-right corner of the picture.
    void Scale(double x1, double y1, double x2, double y2);
    // Back to pixels, origin at the top-left corner.
    void ScalePixels();
    // A position in the scale to pixels of the picture (rounded to the nearest pixel).
    int pixelX(double x) const;
    int pixelY(double y) const;

    // ---- appearance. Setting the back colour clears the picture (Cls).
    COLORREF BackColor() const { return backColour_; }
    void setBackColor(COLORREF colour);
    COLORREF ForeColor() const { return foreColour_; }
    void setForeColor(COLORREF colour);
    QString FontName() const { return fontName_; }
    void setFontName(const QString& face);
    double FontSize() const { return fontSize_; }
    void setFontSize(double points);
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool bold);
    // Text drawn smoothed (for panels of reading text); off by default, as the log displays
    // draw their text pixel for pixel.
    void setSmoothText(bool smooth) { surface_.setSmoothText(smooth); }
    // Pen width in pixels of Line, Box, Circle and PSet.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int width) { drawWidth_ = width < 1 ? 1 : width; }
    // Room kept for a picture of up to `rows` pixels high, so that the control grows to there
    // without its picture being made again and copied (a details panel printing line after line).
    // The rows below the control are never shown; those it grows into take the back colour, as
    // new rows do. 0 keeps no more than the control's height.
    void reserveHeight(int rows);
    int reservedHeight() const { return reservedHeight_; }
    // The picture under the drawings: Cls shows it again.
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);

    // ---- current position, in the scale
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }

    // ---- drawing methods; a colour of CLR_INVALID draws in the fore colour
    // Clears to the back colour (and the picture) and puts the current position at the top-left.
    void Cls();
    // Prints one line at the current position in the fore colour over a transparent background;
    // the current position moves to the start of the next line. With endLine false the line is
    // left open: the position moves to just after the text, where the next Print carries on.
    void Print(const QString& text = QString(), bool endLine = true);
    // Width and height of the text in the current font, in the scale.
    double TextWidth(const QString& text);
    double TextHeight(const QString& text);
    // `text` as lines each no wider than `width`, broken between words, every line after the
    // first beginning with `continuation`; a word wider than `width` is left whole.
    QStringList linesWithin(const QString& text, double width, const QString& continuation = {});
    // A line from (x1, y1) towards (x2, y2), which becomes the current position.
    void Line(double x1, double y1, double x2, double y2, COLORREF colour = CLR_INVALID);
    // A line from the current position.
    void LineTo(double x, double y, COLORREF colour = CLR_INVALID);
    // A box with corners (x1, y1) and (x2, y2), both included: outlined, or filled in the colour.
    void Box(double x1, double y1, double x2, double y2, COLORREF colour = CLR_INVALID,
             bool filled = false);
    // A circle outline of `radius` (in the horizontal scale) about (x, y).
    void Circle(double x, double y, double radius, COLORREF colour = CLR_INVALID);
    // One point (a dot DrawWidth across), which becomes the current position.
    void PSet(double x, double y, COLORREF colour = CLR_INVALID);
    // Repaints the control now.
    void Refresh();

    // The persistent picture as it stands, and as a PNG file (false when it cannot be written).
    QImage Image() const;
    bool SavePicture(const QString& path) const;

    // Mouse handlers: button (vbLeftButton ...; for MouseMove the buttons held), shift keys and
    // the position in the scale.
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    std::function<void(int button, int shift, double x, double y)> MouseMove;
    std::function<void(int button, int shift, double x, double y)> MouseUp;
    // A double click with the left button.
    std::function<void()> DblClick;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // The picture follows the control's size (a hidden control learns of a resize only when
    // it is shown, so every use checks).
    void syncSize() const;
    // The picture made the control's size, or taller by what is reserved.
    void fitSurface() const;
    int surfaceRows() const;
    void applyFont();
    COLORREF colourOr(COLORREF colour) const;
    double pixelsPerUnitX() const;
    double pixelsPerUnitY() const;
    void sendMouse(const std::function<void(int, int, double, double)>& handler, int button,
                   QMouseEvent* event);

    mutable Canvas surface_;
    QImage picture_;
    COLORREF backColour_;
    COLORREF foreColour_;
    QString fontName_ = "Arial";
    double fontSize_ = 8;
    bool fontBold_ = false;
    int drawWidth_ = 1;
    int reservedHeight_ = 0;
    // The control's height when the picture was last fitted to it.
    mutable int shownHeight_ = 0;
    double currentX_ = 0;
    double currentY_ = 0;
    bool userScale_ = false;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
    bool repaintPending_ = false;
};

}  // namespace platform
