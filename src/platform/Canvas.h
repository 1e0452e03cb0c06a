#pragma once
// The drawing surface every drawing routine paints on: a window's picture, a memory frame, a
// printer page or an image in a test. Its calls are those the routines are written in (pens,
// brushes, fonts, MoveToEx/LineTo, Rectangle, FillRect, Ellipse, Polygon, Arc, pixels, TextOut,
// text extents, BitBlt and StretchBlt), with these rules:
//
// - Coordinates are pixels, x to the right and y down from the top-left corner, pixel (x, y)
//   centred on the point (x, y). Anything outside the surface is clipped, however far away.
// - LineTo and Polyline leave out their end point. Rectangle and Ellipse cover the box from
//   (left, top) up to but not including (right, bottom): the outline in the pen, the inside in
//   the brush. FillRect paints left and top edges, not right and bottom ones.
// - Pens one pixel wide are drawn pixel by pixel without smoothing; their dashes and dots are
//   counted in pixels (dash 18 on 6 off, dot 3 on 3 off). Wider pens have round ends; their
//   dashes are a third as many pen widths long (dash 6 on 2 off, dot 1 on 1 off).
// - TextOut puts the top-left corner of the text's cell at (x, y), drawn without smoothing,
//   over a transparent or opaque (background colour) cell.
// - A new surface has a black one-pixel pen, a white brush, black text on an opaque white
//   background, the default surface font, anticlockwise arcs and its current position at (0, 0).
//
// A memory surface holds an image; a surface over another paint device (a printer) draws through
// a painter held open until `endPainting`, and has no pixels to read.

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/DrawingRecorder.h"
#include "platform/GdiObjects.h"

class QPainter;
class QPaintDevice;

namespace platform {

enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };
enum ArcDirection : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
// Raster operation of a plain copy, the only one the program uses.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;

struct SIZE {
    int cx = 0;
    int cy = 0;
    bool operator==(const SIZE&) const = default;
};

class Canvas {
  public:
    // A memory surface of width x height pixels, white. A size of 0 or less gives a surface
    // without pixels, which draws nothing. isNull() tells when the image could not be made.
    Canvas(int width, int height);
    // A surface over a paint device the caller keeps alive (a printer); painting begins at the
    // first call and ends with endPainting() or the surface's end.
    explicit Canvas(QPaintDevice* device);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A memory surface width x height compatible with `like`: it records into like's recorder.
    // Null when the image cannot be made (no memory for it, or larger than a surface may be).
    static std::unique_ptr<Canvas> CreateCompatible(const Canvas& like, int width, int height);
    // The largest memory surface, in pixels, that CreateCompatible makes (tests lower it to
    // show what a routine does when its frame cannot be made). 0, and the start of every test
    // case, restore the default.
    static void setMemoryLimitForTests(qint64 pixels);
    // Whether a test has lowered that limit.
    static bool memoryLimitedForTests();
    // Whether a memory surface of width x height pixels is within that limit.
    static bool withinMemoryLimit(qint64 width, qint64 height);

    bool isNull() const { return null_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // True for a memory surface (it has pixels to read and copy).
    bool hasPixels() const { return device_ == nullptr; }
    // A memory surface draws its text without smoothing, pixel for pixel as the log displays
    // need it; a surface that shows reading text (a details panel) smooths it. A device
    // (printer) always smooths.
    void setSmoothText(bool smooth);
    bool smoothText() const { return device_ != nullptr || smoothText_; }

    // The surface's pixels (a memory surface); a null image for a device surface.
    const QImage& image() const;
    // Row y (0 to height - 1) of a memory surface's pixels, for a display that keeps parts of
    // its frames as pixels and puts them back itself. Writing through it calls no change handler.
    QRgb* pixelRow(int y);
    // Writes the surface's pixels as a PNG file. False when it cannot.
    bool saveAsPng(const QString& path) const;

    // ---- objects and state; each Select/Set returns what it replaced
    Pen SelectObject(const Pen& pen);
    Brush SelectObject(const Brush& brush);
    Font SelectObject(const Font& font);
    const Pen& currentPen() const { return state_.pen; }
    const Brush& currentBrush() const { return state_.brush; }
    const Font& currentFont() const { return state_.font; }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return state_.textColour; }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const { return state_.bkColour; }
    int SetBkMode(int mode);
    int GetBkMode() const { return state_.bkMode; }
    int SetArcDirection(int direction);
    // Saves the objects, colours, modes and position; returns the saved level (1, 2, ...).
    int SaveDC();
    // Restores a saved level (a negative level counts back from the last). False when there is
    // no such level.
    bool RestoreDC(int level);

    // ---- lines and shapes
    // Moves the current position; returns the previous one.
    QPoint MoveToEx(int x, int y);
    QPoint currentPosition() const { return state_.position; }
    // A line from the current position up to but not including (x, y), which becomes current.
    bool LineTo(int x, int y);
    // Lines through the points; the last point is not painted; the position does not move.
    bool Polyline(const std::vector<QPoint>& points);
    // A line from the current position through each point in turn: the same pixels and the same
    // record as LineTo to each point, drawn in one pass (a curve of thousands of points).
    bool PolylineTo(const std::vector<QPoint>& points);
    // The closed polygon: inside in the brush (alternate filling), outline in the pen.
    bool Polygon(const std::vector<QPoint>& points);
    bool Rectangle(int left, int top, int right, int bottom);
    bool FillRect(int left, int top, int right, int bottom, const Brush& brush);
    bool Ellipse(int left, int top, int right, int bottom);
    // The arc of the ellipse in the box, from where the ray from its centre through (xs, ys)
    // meets it to where the ray through (xe, ye) does, in the arc direction; equal rays draw the
    // whole ellipse.
    bool Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
    // Returns the colour set, or CLR_INVALID outside the surface.
    COLORREF SetPixel(int x, int y, COLORREF colour);
    // CLR_INVALID outside the surface or on a device surface.
    COLORREF GetPixel(int x, int y) const;

    // ---- text
    bool TextOut(int x, int y, const QString& text);
    // Width (sum of the characters' advances) and height (ascent + descent) of the text's cell
    // in the current font.
    SIZE GetTextExtentPoint32(const QString& text) const;

    // ---- copies
    // Copies w x h pixels of `source` at (sx, sy) to (x, y). Overlapping copies within one
    // surface move the picture correctly. Parts of either rectangle outside its surface are not
    // copied.
    bool BitBlt(int x, int y, int w, int h, const Canvas& source, int sx, int sy,
                std::uint32_t rop = SRCCOPY);
    // Copies the source rectangle scaled to the destination rectangle (nearest pixel). A
    // negative width or height on one side mirrors the picture.
    bool StretchBlt(int x, int y, int w, int h, const Canvas& source, int sx, int sy, int sw,
                    int sh, std::uint32_t rop = SRCCOPY);
    // The pixels as a device-independent bitmap of bitCount bits per pixel: 4 reduces them to
    // the 16-colour palette (nearest colour), anything else keeps them as 32-bit RGB.
    QImage GetDIBits(int bitCount) const;
    // StretchBlt from a device-independent bitmap (rows top first).
    bool StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                       const QImage& bits, std::uint32_t rop = SRCCOPY);

    // ---- recording
    // Records every call of this surface (and of the memory surfaces made compatible with it)
    // into `recorder` under `name`. A null recorder stops recording.
    void setRecorder(std::shared_ptr<DrawingRecorder> recorder, const QString& name);
    const std::shared_ptr<DrawingRecorder>& recorder() const { return recorder_; }
    const QString& name() const { return name_; }

    // ---- for the layer's controls and the printer context
    // Gives the memory surface a new size, keeping the pixels that still fit; new pixels take
    // `fill`, but only in the rows above `filledTo` (all rows when it is negative): the rows
    // below are left as they come, for a caller that fills them before they show.
    void resizeSurface(int width, int height, COLORREF fill, int filledTo = -1);
    // Fills the whole memory surface (no recording, no change of state).
    void fillSurface(COLORREF colour);
    // Fills rows top to bottom - 1 of the memory surface (no recording, no change of state).
    void fillRows(int top, int bottom, COLORREF colour);
    // Replaces the pixels of a memory surface with `picture` drawn at (0, 0) over `fill`; with
    // `filledTo` at 0 or more, only the rows above it take the fill.
    void setPixels(const QImage& picture, COLORREF fill, int filledTo = -1);
    // Called after each call that changed pixels (a window repaints then).
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    // The painter of a device surface, begun when needed (null for a memory surface).
    QPainter* devicePainter();
    // Ends painting on a device surface (a printer finishes its document).
    void endPainting();

    // The pixels of row y (a centre's column range, unclipped) that a round-ended stroke of
    // radius r from (ax, ay) to (bx, by) covers; false when none.
    static bool capsuleRow(double ax, double ay, double bx, double by, double r, qint64 y,
                           qint64& xFirst, qint64& xLast);
    // Pixel centres are taken this far below and right of the middle.
    static constexpr double kCentreNudge = 1.0 / 65536;
    // The widest and tallest surface (with the pen's margin) whose two-pixel steps are drawn
    // from one worked-out shape per step; the step's pixels were checked to be the same at
    // every start within it.
    static constexpr qint64 kStepReach = 2060;

  private:
    struct State {
        Pen pen;
        Brush brush{false, RGB(255, 255, 255)};
        Font font = defaultSurfaceFont();
        COLORREF textColour = RGB(0, 0, 0);
        COLORREF bkColour = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int arcDirection = AD_COUNTERCLOCKWISE;
        QPoint position;
    };

    // Geometry in surface coordinates (pixel centres on whole numbers).
    struct PointF {
        double x, y;
    };

    void record(const QString& op, std::vector<int> args, std::vector<COLORREF> colours = {},
                const QString& text = QString()) const;
    // Records a call taking a list of points; returns the points as a path.
    std::vector<PointF> recordPoints(const QString& op, const std::vector<QPoint>& points) const;
    void touched();
    QPainter& painter() const;
    void endPainter() const;
    bool raster() const { return device_ == nullptr && !image_.isNull(); }

    void strokePath(const std::vector<PointF>& points, bool closed, bool paintLast);
    void thinSegment(qint64 x0, qint64 y0, qint64 x1, qint64 y1, bool paintLast,
                     qint64& patternPos);
    // What a one-pixel stroke needs of the pen and the pixels, looked up once for a whole path.
    struct ThinPen {
        const std::vector<int>* runs;
        QRgb colour;
        uchar* bits;
        qsizetype stride;
    };
    ThinPen thinPen();
    void thinSegment(const ThinPen& pen, qint64 x0, qint64 y0, qint64 x1, qint64 y1, bool paintLast,
                     qint64& patternPos) const;
    void wideSegment(const PointF& a, const PointF& b, double& dashOffset);
    void capsule(const PointF& a, const PointF& b, double radius);
    struct StepShape {
        struct Row {
            int first, last;  // from the step's start; none when first > last
        };
        Row rows[3];  // from the row above the higher end to the lower end's row
        bool known = false;
    };
    // A two-pixel pen's step between neighbouring rows, for surfaces within kStepReach.
    static const StepShape& twoPixelStep(qint64 dx, qint64 dy);
    void twoPixelStepAt(qint64 ax, qint64 ay, qint64 bx, qint64 by);
    // For each row about a level stroke of a solid wide pen: the disc's pixels about an end
    // (uFirst..uLast from it, none when uFirst > uLast) and whether the band between the
    // ends covers the row.
    struct LevelStroke {
        struct Row {
            int v;
            qint64 uFirst, uLast;
            bool band;
        };
        int width = 0;
        std::vector<Row> rows;
    };
    static const LevelStroke& levelStroke(int width);
    void levelSegment(const LevelStroke& stroke, qint64 y, qint64 xFrom, qint64 xTo);
    // A solid wide pen along whole-pixel points from the current position.
    void widePolyline(const std::vector<QPoint>& points);
    void fillPolygon(const std::vector<PointF>& points, const Brush& brush);
    void fillRectPixels(qint64 left, qint64 top, qint64 right, qint64 bottom, COLORREF colour);
    void blitImage(qint64 x, qint64 y, qint64 w, qint64 h, const QImage& src, qint64 sx, qint64 sy,
                   qint64 sw, qint64 sh);
    std::vector<PointF> ellipsePoints(int left, int top, int right, int bottom, double t0,
                                      double sweep) const;
    const QFont& qfont() const;
    int ascent() const;
    // Makes the image the width x height pixels in `data` (a block of std::malloc's, which the
    // image then owns).
    void wrapRows(uchar* data, int width, int height);

    QImage image_;
    // The block under image_ when resizeSurface made it (null otherwise), and the serial of
    // the image made over it: a picture that grows keeps to its block while no copy shares it.
    struct RowBlock;
    RowBlock* rows_ = nullptr;
    qint64 rowsSerial_ = -1;
    QPaintDevice* device_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool null_ = false;
    State state_;
    std::vector<State> saved_;
    std::shared_ptr<DrawingRecorder> recorder_;
    QString name_;
    std::function<void()> changed_;
    mutable std::unique_ptr<QPainter> painter_;
    bool smoothText_ = false;
    mutable bool fontValid_ = false;
    mutable QFont qfont_;
    mutable int ascent_ = 0;
    mutable int fontHeight_ = 0;
    // Widths of texts already measured in the current font of a memory surface (shared by every
    // surface using the same font): a live display measures the same headings every frame.
    mutable QHash<QString, int>* widths_ = nullptr;
};

}  // namespace platform
