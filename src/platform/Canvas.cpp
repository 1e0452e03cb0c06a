#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/SharedState.h"

namespace platform {

namespace {

constexpr qint64 kDefaultMemoryLimit = qint64(1) << 27;  // pixels: 512 MB of picture
qint64 memoryLimit = 0;

qint64 currentMemoryLimit() {
    return memoryLimit > 0 ? memoryLimit : kDefaultMemoryLimit;
}

constexpr double kPi = 3.14159265358979323846;

// Coordinates are kept within this range once computed in floating point, so that whole-number
// arithmetic on them cannot overflow; everything that far out is off any surface anyway.
constexpr double kFar = 1099511627776.0;  // 2^40

qint64 roundToPixel(double v) {
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(v, -kFar, kFar);
    return qint64(std::floor(v + 0.5));
}

// floor((2 num + den) / (2 den)) for den > 0: num / den rounded, halves upwards.
qint64 roundDiv(__int128 num, __int128 den) {
    __int128 n = 2 * num + den;
    __int128 d = 2 * den;
    __int128 q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return qint64(q);
}

// The pixels of the memory surface ended last, kept for the next surface of their size.
// It lives to the very end: surfaces held by the program's state end after every other static.
QImage& spareImage() {
    static QImage* spare = new QImage;
    return *spare;
}

// On/off runs of the one-pixel dashed styles, in pixels along the line's major axis.
const std::vector<int>& dashRuns(int style) {
    static const std::vector<int> none;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
        case PS_DASH:
            return dash;
        case PS_DOT:
            return dot;
        case PS_DASHDOT:
            return dashDot;
        case PS_DASHDOTDOT:
            return dashDotDot;
        default:
            return none;
    }
}

bool patternOn(const std::vector<int>& runs, qint64 pos) {
    if (runs.empty()) return true;
    int period = 0;
    for (int r : runs) period += r;
    qint64 p = pos % period;
    if (p < 0) p += period;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (p < runs[i]) return i % 2 == 0;
        p -= runs[i];
    }
    return true;
}

// Clips the segment a-b to the rectangle [x0, x1] x [y0, y1]; t0 and t1 are the kept part's ends
// as fractions of the segment. False when nothing is left.
bool clipSegment(double ax, double ay, double bx, double by, double x0, double y0, double x1,
                 double y1, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
    }
    return t0 <= t1;
}

struct Pt {
    double x, y;
};

// Sutherland-Hodgman: the polygon clipped to the rectangle (the filled area inside it is the
// same; only what lies outside is cut away).
std::vector<Pt> clipPolygon(std::vector<Pt> poly, double x0, double y0, double x1, double y1) {
    auto clipEdge = [](const std::vector<Pt>& in, auto inside, auto cross) {
        std::vector<Pt> out;
        if (in.empty()) return out;
        out.reserve(in.size() + 4);
        Pt prev = in.back();
        bool prevIn = inside(prev);
        for (const Pt& cur : in) {
            const bool curIn = inside(cur);
            if (curIn) {
                if (!prevIn) out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (prevIn) {
                out.push_back(cross(prev, cur));
            }
            prev = cur;
            prevIn = curIn;
        }
        return out;
    };
    auto atX = [](double x) {
        return [x](const Pt& a, const Pt& b) {
            const double t = (x - a.x) / (b.x - a.x);
            return Pt{x, a.y + t * (b.y - a.y)};
        };
    };
    auto atY = [](double y) {
        return [y](const Pt& a, const Pt& b) {
            const double t = (y - a.y) / (b.y - a.y);
            return Pt{a.x + t * (b.x - a.x), y};
        };
    };
    poly = clipEdge(
        poly, [x0](const Pt& p) { return p.x >= x0; }, atX(x0));
    poly = clipEdge(
        poly, [x1](const Pt& p) { return p.x <= x1; }, atX(x1));
    poly = clipEdge(
        poly, [y0](const Pt& p) { return p.y >= y0; }, atY(y0));
    poly = clipEdge(
        poly, [y1](const Pt& p) { return p.y <= y1; }, atY(y1));
    return poly;
}

QRgb opaque(COLORREF c) {
    return toQRgb(c);
}

}  // namespace

// ---- construction

Canvas::Canvas(int width, int height) {
    if (width <= 0 || height <= 0) return;  // nothing to draw on, but a valid surface
    if (qint64(width) * height > currentMemoryLimit()) {
        null_ = true;
        return;
    }
    QImage& spare = spareImage();
    if (spare.width() == width && spare.height() == height)
        image_ = std::move(spare);
    else
        image_ = QImage(width, height, QImage::Format_RGB32);
    if (image_.isNull()) {
        null_ = true;
        return;
    }
    width_ = width;
    height_ = height;
    image_.fill(qRgb(255, 255, 255));
}

Canvas::Canvas(QPaintDevice* device) : device_(device) {
    if (device_) {
        width_ = device_->width();
        height_ = device_->height();
    } else {
        null_ = true;
    }
}

Canvas::~Canvas() {
    if (painter_ && painter_->isActive()) painter_->end();
    // The displays make a frame of the same size on every redraw: its pixels serve the next one.
    if (device_ == nullptr && !image_.isNull()) spareImage() = std::move(image_);
}

std::unique_ptr<Canvas> Canvas::CreateCompatible(const Canvas& like, int width, int height) {
    auto surface = std::make_unique<Canvas>(width, height);
    QString name;
    if (like.recorder_ && !surface->isNull()) name = like.recorder_->nextMemoryName();
    like.record("CreateCompatibleBitmap", {width, height}, {}, name);
    if (surface->isNull()) return nullptr;
    if (like.recorder_) surface->setRecorder(like.recorder_, name);
    return surface;
}

void Canvas::setMemoryLimitForTests(qint64 pixels) {
    static const bool resetRegistered = [] {
        onReset([] { memoryLimit = 0; });
        return true;
    }();
    (void)resetRegistered;
    memoryLimit = pixels;
}

bool Canvas::memoryLimitedForTests() {
    return memoryLimit > 0;
}

bool Canvas::withinMemoryLimit(qint64 width, qint64 height) {
    return width * height <= currentMemoryLimit();
}

const QImage& Canvas::image() const {
    endPainter();
    return image_;
}

QRgb* Canvas::pixelRow(int y) {
    endPainter();
    return reinterpret_cast<QRgb*>(image_.scanLine(y));
}

bool Canvas::saveAsPng(const QString& path) const {
    if (image().isNull()) return false;
    return image_.save(path, "PNG");
}

void Canvas::setRecorder(std::shared_ptr<DrawingRecorder> recorder, const QString& name) {
    recorder_ = std::move(recorder);
    name_ = name;
}

void Canvas::record(const QString& op, std::vector<int> args, std::vector<COLORREF> colours,
                    const QString& text) const {
    if (!recorder_) return;
    DrawCall call;
    call.surface = name_;
    call.op = op;
    call.args = std::move(args);
    call.colours = std::move(colours);
    call.text = text;
    call.pen = state_.pen;
    call.brush = state_.brush;
    call.font = state_.font;
    call.textColour = state_.textColour;
    call.bkMode = state_.bkMode;
    call.arcDirection = state_.arcDirection;
    recorder_->record(std::move(call));
}

void Canvas::touched() {
    if (changed_) changed_();
}

QPainter& Canvas::painter() const {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>();
        if (device_) {
            painter_->begin(device_);
            // A printer page shows nothing beyond its printable area, as a memory surface
            // keeps nothing beyond its pixels.
            painter_->setClipRect(QRect(0, 0, width_, height_));
        } else {
            painter_->begin(const_cast<QImage*>(&image_));
        }
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, smoothText());
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return *painter_;
}

void Canvas::endPainter() const {
    // A device keeps its painter to the end (a printer's document is one painting).
    if (painter_ && !device_) {
        painter_->end();
        painter_.reset();
    }
}

QPainter* Canvas::devicePainter() {
    return device_ ? &painter() : nullptr;
}

void Canvas::endPainting() {
    if (painter_) {
        if (painter_->isActive()) painter_->end();
        painter_.reset();
    }
}

// The pixels a resized surface keeps in a block of the C library's own, which it can make longer
// without copying what the block holds (a large block takes new pages at its end, or has its pages
// moved rather than copied): a picture that grows a line at a time (a details panel filling) then
// costs the same for each line however long it has grown. The image made over the block frees it
// when its last copy ends, unless the surface has taken the block back to resize it.
struct Canvas::RowBlock {
    uchar* data = nullptr;
    bool owned = true;
    static void release(void* info) {
        auto* block = static_cast<RowBlock*>(info);
        if (block->owned) std::free(block->data);
        delete block;
    }
};

void Canvas::resizeSurface(int width, int height, COLORREF fill, int filledTo) {
    if (device_) return;
    endPainter();
    if (width <= 0 || height <= 0 || qint64(width) * height > currentMemoryLimit()) {
        image_ = QImage();
        rows_ = nullptr;
        width_ = height_ = 0;
        return;
    }
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
    const int oldWidth = image_.isNull() ? 0 : width_;
    const int oldHeight = image_.isNull() ? 0 : height_;
    // The block is the surface's alone while its image is the one made over it and no copy of
    // that image is held elsewhere (a copy painted on has pixels of its own).
    const bool ownBlock = rows_ && !image_.isNull() && image_.isDetached() &&
                          (image_.cacheKey() >> 32) == rowsSerial_ &&
                          image_.constBits() == rows_->data;
    uchar* data = nullptr;
    if (ownBlock && width == oldWidth) {
        // Same width: the rows stay where they are, and the block grows or shrinks under them.
        uchar* held = rows_->data;
        rows_->owned = false;
        image_ = QImage();
        rows_ = nullptr;
        data = static_cast<uchar*>(std::realloc(held, bytes));
        if (!data) {
            // No memory for the new size: the picture stays as it was.
            wrapRows(held, oldWidth, oldHeight);
            return;
        }
    } else {
        data = static_cast<uchar*>(std::malloc(bytes));
        if (!data) return;
        // Each pixel kept is written once.
        const int w = std::min(width, oldWidth);
        const int h = std::min(height, oldHeight);
        for (int y = 0; y < h; ++y)
            std::memcpy(data + y * bytesPerLine, image_.constScanLine(y), size_t(w) * 4);
    }
    wrapRows(data, width, height);
    // New pixels take the fill: the right of the rows kept, then the new rows down to filledTo.
    const QRgb c = opaque(fill);
    const int w = std::min(width, oldWidth);
    const int h = std::min(height, oldHeight);
    const int rows = filledTo < 0 ? height : std::clamp(filledTo, h, height);
    for (int y = 0; y < rows; ++y) {
        const int x = y < h ? w : 0;
        if (x >= width) continue;
        QRgb* line = reinterpret_cast<QRgb*>(data + y * bytesPerLine);
        std::fill(line + x, line + width, c);
    }
    touched();
}

void Canvas::wrapRows(uchar* data, int width, int height) {
    auto* block = new RowBlock{data};
    image_ = QImage(data, width, height, qsizetype(width) * 4, QImage::Format_RGB32,
                    &RowBlock::release, block);
    rows_ = block;
    rowsSerial_ = image_.cacheKey() >> 32;
    width_ = width;
    height_ = height;
    null_ = false;
}

void Canvas::fillSurface(COLORREF colour) {
    if (device_ || image_.isNull()) return;
    endPainter();
    image_.fill(opaque(colour));
    touched();
}

void Canvas::fillRows(int top, int bottom, COLORREF colour) {
    if (device_ || image_.isNull()) return;
    top = std::max(top, 0);
    bottom = std::min(bottom, height_);
    if (top >= bottom) return;
    endPainter();
    const QRgb c = opaque(colour);
    for (int y = top; y < bottom; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::fill(line, line + width_, c);
    }
    touched();
}

void Canvas::setPixels(const QImage& picture, COLORREF fill, int filledTo) {
    if (device_ || image_.isNull()) return;
    endPainter();
    if (filledTo < 0 || filledTo >= height_) {
        image_.fill(opaque(fill));
    } else {
        const QRgb c = opaque(fill);
        for (int y = 0; y < filledTo; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(line, line + width_, c);
        }
    }
    if (!picture.isNull()) {
        QPainter p(&image_);
        p.drawImage(0, 0, picture);
    }
    touched();
}

// ---- objects and state

Pen Canvas::SelectObject(const Pen& pen) {
    return std::exchange(state_.pen, pen);
}
Brush Canvas::SelectObject(const Brush& brush) {
    return std::exchange(state_.brush, brush);
}
Font Canvas::SelectObject(const Font& font) {
    fontValid_ = false;
    return std::exchange(state_.font, font);
}
COLORREF Canvas::SetTextColor(COLORREF colour) {
    return std::exchange(state_.textColour, colour);
}
COLORREF Canvas::SetBkColor(COLORREF colour) {
    return std::exchange(state_.bkColour, colour);
}
int Canvas::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(state_.bkMode, mode);
}
int Canvas::SetArcDirection(int direction) {
    if (direction != AD_CLOCKWISE && direction != AD_COUNTERCLOCKWISE) return 0;
    return std::exchange(state_.arcDirection, direction);
}

int Canvas::SaveDC() {
    saved_.push_back(state_);
    return int(saved_.size());
}

bool Canvas::RestoreDC(int level) {
    const int count = int(saved_.size());
    const int index = level > 0 ? level - 1 : count + level;
    if (level == 0 || index < 0 || index >= count) return false;
    state_ = saved_[size_t(index)];
    saved_.resize(size_t(index));
    fontValid_ = false;
    return true;
}

// ---- strokes

Canvas::ThinPen Canvas::thinPen() {
    return {&dashRuns(state_.pen.style), opaque(state_.pen.colour), image_.bits(),
            image_.bytesPerLine()};
}

void Canvas::thinSegment(qint64 x0, qint64 y0, qint64 x1, qint64 y1, bool paintLast,
                         qint64& patternPos) {
    thinSegment(thinPen(), x0, y0, x1, y1, paintLast, patternPos);
}

void Canvas::thinSegment(const ThinPen& pen, qint64 x0, qint64 y0, qint64 x1, qint64 y1,
                         bool paintLast, qint64& patternPos) const {
    const qint64 dx = x1 - x0, dy = y1 - y0;
    const qint64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const qint64 steps = std::max(adx, ady);
    const qint64 count = steps + (paintLast ? 1 : 0);
    const qint64 startPos = patternPos;
    patternPos += steps;
    if (count == 0) return;
    const qint64 W = width_, H = height_;
    if (std::max(x0, x1) < 0 || std::min(x0, x1) >= W || std::max(y0, y1) < 0 ||
        std::min(y0, y1) >= H)
        return;
    const std::vector<int>& runs = *pen.runs;
    const bool solid = runs.empty();
    const QRgb colour = pen.colour;
    uchar* const bits = pen.bits;
    const qsizetype stride = pen.stride;
    auto plot = [&](qint64 x, qint64 y) { reinterpret_cast<QRgb*>(bits + stride * y)[x] = colour; };
    const bool xMajor = adx >= ady;
    const qint64 major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const qint64 dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const qint64 aMajor = xMajor ? adx : ady;
    const qint64 limMajor = xMajor ? W : H, limMinor = xMajor ? H : W;
    const int s = dMajor > 0 ? 1 : (dMajor < 0 ? -1 : 0);
    // The steps i whose major coordinate lies on the surface.
    qint64 lo = 0, hi = count - 1;
    if (s > 0) {
        lo = std::max(lo, -major0);
        hi = std::min(hi, limMajor - 1 - major0);
    } else if (s < 0) {
        lo = std::max(lo, major0 - (limMajor - 1));
        hi = std::min(hi, major0);
    } else if (major0 < 0 || major0 >= limMajor) {
        return;
    }
    auto put = [&](qint64 i, qint64 minor) {
        if (minor < 0 || minor >= limMinor) return;
        if (!solid && !patternOn(runs, startPos + i)) return;
        const qint64 major = major0 + s * i;
        if (xMajor)
            plot(major, minor);
        else
            plot(minor, major);
    };
    if (dMinor == 0 && solid && lo <= hi) {
        // A solid level or upright line (the grids): one run of pixels.
        if (minor0 < 0 || minor0 >= limMinor) return;
        const qint64 first = s < 0 ? major0 - hi : major0 + lo;
        const qint64 n = hi - lo + 1;
        if (xMajor) {
            std::fill_n(reinterpret_cast<QRgb*>(bits + stride * minor0) + first, n, colour);
        } else {
            for (qint64 y = first; y < first + n; ++y) plot(minor0, y);
        }
        return;
    }
    if (aMajor < (qint64(1) << 30)) {
        // Within the surface's reach: step i's minor offset floor((2 i dMinor + aMajor) /
        // (2 aMajor)) is walked from step to step (quotient q, remainder r) with no division.
        const qint64 d = 2 * qMax<qint64>(aMajor, 1);
        qint64 q = 0, r = 0;
        if (aMajor != 0) {
            const qint64 n = 2 * lo * dMinor + aMajor;
            q = n / d;
            r = n % d;
            if (r < 0) {
                r += d;
                --q;
            }
        }
        const qint64 step = aMajor != 0 ? 2 * dMinor : 0;
        if (solid && xMajor && step != 0) {
            // A solid line along the rows: the steps on one row are one run of pixels, found
            // from the remainder (each later step moves it by `step`, |step| <= d).
            for (qint64 i = lo; i <= hi;) {
                qint64 j = step > 0 ? i + (d - 1 - r) / step : i + r / -step;
                if (j > hi) j = hi;
                const qint64 y = minor0 + q;
                if (y >= 0 && y < H) {
                    const qint64 a = major0 + s * i, b = major0 + s * j;
                    std::fill_n(reinterpret_cast<QRgb*>(bits + stride * y) + std::min(a, b),
                                std::abs(b - a) + 1, colour);
                }
                r += (j - i + 1) * step;
                if (r >= d) {
                    r -= d;
                    ++q;
                } else if (r < 0) {
                    r += d;
                    --q;
                }
                i = j + 1;
            }
            return;
        }
        for (qint64 i = lo; i <= hi; ++i) {
            put(i, minor0 + q);
            r += step;
            while (r >= d) {
                r -= d;
                ++q;
            }
            while (r < 0) {
                r += d;
                --q;
            }
        }
        return;
    }
    for (qint64 i = lo; i <= hi; ++i) put(i, minor0 + roundDiv(__int128(i) * dMinor, aMajor));
}

bool Canvas::capsuleRow(double ax, double ay, double bx, double by, double r, qint64 y,
                        qint64& xFirst, qint64& xLast) {
    // Pixels whose centres lie within r of the segment: a stroke with round ends. Centres are
    // sampled a hair below and right of the pixel's middle, so that an edge passing exactly
    // through a row of centres takes it on one side only (a pen w wide covers w rows).
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy, len = std::sqrt(len2);
    const double Y = double(y) + kCentreNudge;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    auto disc = [&](double cx, double cy) {
        const double h = r * r - (Y - cy) * (Y - cy);
        if (h < 0) return;
        const double half = std::sqrt(h);
        lo = std::min(lo, cx - half);
        hi = std::max(hi, cx + half);
    };
    disc(ax, ay);
    disc(bx, by);
    if (len > 0) {
        // The band between the ends: 0 <= (P - a).d <= |d|^2 and |(P - a) x d| <= r |d|,
        // each a range of X on this row.
        double bandLo = -std::numeric_limits<double>::infinity(), bandHi = -bandLo;
        auto within = [&](double coef, double constant, double min, double max) {
            // min <= coef * X + constant <= max
            if (coef == 0) {
                if (constant < min || constant > max) bandHi = -1, bandLo = 1;
                return;
            }
            double x1 = (min - constant) / coef, x2 = (max - constant) / coef;
            if (x1 > x2) std::swap(x1, x2);
            bandLo = std::max(bandLo, x1);
            bandHi = std::min(bandHi, x2);
        };
        within(dx, -ax * dx + (Y - ay) * dy, 0, len2);
        within(-dy, ax * dy + (Y - ay) * dx, -r * len, r * len);
        if (bandLo <= bandHi) {
            lo = std::min(lo, bandLo);
            hi = std::max(hi, bandHi);
        }
    }
    if (!(lo <= hi)) return false;
    xFirst = qint64(std::ceil(lo - kCentreNudge));
    xLast = qint64(std::floor(hi - kCentreNudge));
    return xFirst <= xLast;
}

void Canvas::capsule(const PointF& a, const PointF& b, double r) {
    const QRgb colour = opaque(state_.pen.colour);
    const qint64 yFirst =
        std::max<qint64>(0, qint64(std::ceil(std::min(a.y, b.y) - r - kCentreNudge)));
    const qint64 yLast =
        std::min<qint64>(height_ - 1, qint64(std::floor(std::max(a.y, b.y) + r - kCentreNudge)));
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (qint64 y = yFirst; y <= yLast; ++y) {
        qint64 xFirst, xLast;
        if (!capsuleRow(a.x, a.y, b.x, b.y, r, y, xFirst, xLast)) continue;
        xFirst = std::max<qint64>(0, xFirst);
        xLast = std::min<qint64>(width_ - 1, xLast);
        if (xFirst > xLast) continue;
        QRgb* line = reinterpret_cast<QRgb*>(bits + stride * y);
        std::fill(line + xFirst, line + xLast + 1, colour);
    }
}

const Canvas::StepShape& Canvas::twoPixelStep(qint64 dx, qint64 dy) {
    thread_local std::vector<StepShape> shapes(2 * (2 * kStepReach + 1));
    StepShape& shape = shapes[(dy > 0 ? 2 * kStepReach + 1 : 0) + (dx + kStepReach)];
    if (!shape.known) {
        for (int i = 0; i < 3; ++i) {
            const qint64 y = std::min<qint64>(0, dy) - 1 + i;
            qint64 first = 0, last = -1;
            if (!capsuleRow(0, 0, double(dx), double(dy), 1.0, y, first, last)) first = 1, last = 0;
            shape.rows[i] = {int(first), int(last)};
        }
        shape.known = true;
    }
    return shape;
}

void Canvas::twoPixelStepAt(qint64 ax, qint64 ay, qint64 bx, qint64 by) {
    // The same pixels as the round stroke above: a step of a two-pixel pen to the next row up
    // or down has the same shape wherever it starts, so the shape is worked out once.
    const StepShape& shape = twoPixelStep(bx - ax, by - ay);
    const QRgb colour = opaque(state_.pen.colour);
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (int i = 0; i < 3; ++i) {
        const qint64 y = ay + std::min<qint64>(0, by - ay) - 1 + i;
        if (y < 0 || y >= height_) continue;
        const qint64 xFirst = std::max<qint64>(0, ax + shape.rows[i].first);
        const qint64 xLast = std::min<qint64>(width_ - 1, ax + shape.rows[i].last);
        if (xFirst > xLast) continue;
        QRgb* line = reinterpret_cast<QRgb*>(bits + stride * y);
        std::fill(line + xFirst, line + xLast + 1, colour);
    }
}

void Canvas::wideSegment(const PointF& a, const PointF& b, double& dashOffset) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double offset = dashOffset;
    dashOffset += len;
    const int w = state_.pen.width;
    const double m = w + 2.0;
    double t0, t1;
    if (!clipSegment(a.x, a.y, b.x, b.y, -m, -m, width_ + m, height_ + m, t0, t1)) return;
    const std::vector<int>& runs = dashRuns(state_.pen.style);
    if (runs.empty() && raster()) {
        endPainter();
        capsule({a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)},
                {a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)}, w / 2.0);
        return;
    }
    const QPointF p0(a.x + t0 * (b.x - a.x) + 0.5, a.y + t0 * (b.y - a.y) + 0.5);
    const QPointF p1(a.x + t1 * (b.x - a.x) + 0.5, a.y + t1 * (b.y - a.y) + 0.5);
    QPen pen(toQColor(state_.pen.colour));
    pen.setWidth(w);
    pen.setJoinStyle(Qt::RoundJoin);
    if (runs.empty()) {
        pen.setCapStyle(Qt::RoundCap);
    } else {
        // Wide dashes: a third of the one-pixel runs, counted in pen widths.
        QList<qreal> pattern;
        for (int r : runs) pattern << r / 3.0;
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(pattern);
        // Dash ends fall between pixels, half a pixel before the pattern position.
        pen.setDashOffset((offset + t0 * len + 0.5) / w);
    }
    QPainter& p = painter();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (p0 == p1)
        p.drawPoint(p0);
    else
        p.drawLine(p0, p1);
}

void Canvas::strokePath(const std::vector<PointF>& points, bool closed, bool paintLast) {
    if (state_.pen.style == PS_NULL || points.empty()) return;
    if (!raster() && !device_) return;
    const size_t n = points.size();
    const size_t segments = closed ? n : n - 1;
    if (state_.pen.width <= 1) {
        if (raster()) {
            endPainter();
            const ThinPen pen = thinPen();
            qint64 pos = 0;
            if (segments == 0 && paintLast) {
                const qint64 x = roundToPixel(points[0].x), y = roundToPixel(points[0].y);
                thinSegment(pen, x, y, x, y, true, pos);
            }
            for (size_t i = 0; i < segments; ++i) {
                const PointF& a = points[i];
                const PointF& b = points[(i + 1) % n];
                const bool last = !closed && i + 1 == segments && paintLast;
                thinSegment(pen, roundToPixel(a.x), roundToPixel(a.y), roundToPixel(b.x),
                            roundToPixel(b.y), last, pos);
            }
        } else {
            // A device (a printer): its own hairlines, clipped here so that far coordinates
            // never reach it.
            QPen pen(toQColor(state_.pen.colour));
            pen.setWidth(0);
            const std::vector<int>& runs = dashRuns(state_.pen.style);
            if (!runs.empty()) {
                QList<qreal> pattern;
                for (int r : runs) pattern << r;
                pen.setDashPattern(pattern);
            }
            QPainter& p = painter();
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            for (size_t i = 0; i < segments; ++i) {
                const PointF& a = points[i];
                const PointF& b = points[(i + 1) % n];
                double t0, t1;
                if (!clipSegment(a.x, a.y, b.x, b.y, -2, -2, width_ + 2, height_ + 2, t0, t1))
                    continue;
                p.drawLine(QPointF(a.x + t0 * (b.x - a.x) + 0.5, a.y + t0 * (b.y - a.y) + 0.5),
                           QPointF(a.x + t1 * (b.x - a.x) + 0.5, a.y + t1 * (b.y - a.y) + 0.5));
            }
        }
    } else {
        double dash = 0;
        if (segments == 0) wideSegment(points[0], points[0], dash);
        for (size_t i = 0; i < segments; ++i) wideSegment(points[i], points[(i + 1) % n], dash);
    }
    touched();
}

void Canvas::fillPolygon(const std::vector<PointF>& points, const Brush& brush) {
    if (brush.hollow || points.size() < 3 || (!raster() && !device_)) return;
    std::vector<Pt> poly;
    poly.reserve(points.size());
    for (const auto& p : points) poly.push_back({p.x, p.y});
    poly = clipPolygon(std::move(poly), -2, -2, width_ + 2, height_ + 2);
    if (poly.size() < 3) return;
    QPolygonF q;
    q.reserve(qsizetype(poly.size()));
    for (const auto& p : poly) q << QPointF(p.x + 0.5, p.y + 0.5);
    QPainter& p = painter();
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(brush.colour));
    p.drawPolygon(q, Qt::OddEvenFill);
    touched();
}

void Canvas::fillRectPixels(qint64 left, qint64 top, qint64 right, qint64 bottom, COLORREF colour) {
    left = std::max<qint64>(left, 0);
    top = std::max<qint64>(top, 0);
    right = std::min<qint64>(right, width_);
    bottom = std::min<qint64>(bottom, height_);
    if (left >= right || top >= bottom) return;
    if (raster()) {
        endPainter();
        const QRgb c = opaque(colour);
        for (qint64 y = top; y < bottom; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(int(y)));
            std::fill(line + left, line + right, c);
        }
    } else if (device_) {
        painter().fillRect(
            QRectF(double(left), double(top), double(right - left), double(bottom - top)),
            toQColor(colour));
    }
    touched();
}

// ---- lines and shapes

QPoint Canvas::MoveToEx(int x, int y) {
    // The displays draw tens of thousands of these a frame: nothing is built for a recording
    // that is not kept.
    if (recorder_) record(QStringLiteral("MoveToEx"), {x, y});
    return std::exchange(state_.position, QPoint(x, y));
}

bool Canvas::LineTo(int x, int y) {
    if (recorder_) record(QStringLiteral("LineTo"), {x, y});
    const QPoint from = state_.position;
    state_.position = QPoint(x, y);
    if (raster() && state_.pen.width <= 1 && state_.pen.style != PS_NULL) {
        // A one-pixel line on pixels, the curves' common case, straight to its pixels.
        endPainter();
        qint64 pos = 0;
        thinSegment(from.x(), from.y(), x, y, false, pos);
        touched();
        return true;
    }
    strokePath({{double(from.x()), double(from.y())}, {double(x), double(y)}}, false, false);
    return true;
}

bool Canvas::PolylineTo(const std::vector<QPoint>& points) {
    if (points.empty()) return true;
    if (!recorder_ && raster() && state_.pen.width > 1 && state_.pen.style == PS_SOLID) {
        widePolyline(points);
        return true;
    }
    if (recorder_ || !raster() || state_.pen.width > 1 || state_.pen.style == PS_NULL) {
        for (const QPoint& p : points) LineTo(p.x(), p.y());
        return true;
    }
    endPainter();
    const ThinPen pen = thinPen();
    QPoint from = state_.position;
    if (!pen.runs->empty()) {
        for (const QPoint& p : points) {
            qint64 pos = 0;
            thinSegment(pen, from.x(), from.y(), p.x(), p.y(), false, pos);
            from = p;
        }
    } else {
        // Segments along one row paint together one run of pixels: each paints from its start
        // up to but not including its end, and the run is what they paint one by one.
        qint64 first = 1, last = 0;  // the row's pixels so far (none while first > last)
        auto cover = [&](qint64 a, qint64 b) {
            if (first > last) {
                first = a;
                last = b;
            } else {
                first = std::min(first, a);
                last = std::max(last, b);
            }
        };
        auto endRow = [&] {
            const qint64 y = from.y();
            first = std::max<qint64>(first, 0);
            last = std::min<qint64>(last, width_ - 1);
            if (first <= last && y >= 0 && y < height_) {
                QRgb* row = reinterpret_cast<QRgb*>(pen.bits + pen.stride * y);
                std::fill(row + first, row + last + 1, pen.colour);
            }
            first = 1;
            last = 0;
        };
        for (const QPoint& p : points) {
            const qint64 x0 = from.x(), x1 = p.x();
            if (p.y() != from.y()) {
                endRow();
                qint64 pos = 0;
                thinSegment(pen, x0, from.y(), x1, p.y(), false, pos);
            } else if (x1 > x0) {
                cover(x0, x1 - 1);
            } else if (x1 < x0) {
                cover(x1 + 1, x0);
            }
            from = p;
        }
        endRow();
    }
    state_.position = from;
    touched();
    return true;
}

const Canvas::LevelStroke& Canvas::levelStroke(int width) {
    thread_local LevelStroke stroke;
    if (stroke.width == width) return stroke;
    // The pixels a round-ended stroke of this width covers on each row about a level segment
    // between whole pixels, found with whole numbers (a pixel's sample point lies 1/65536
    // below and right of its middle, as for any wide stroke): exactly what the general
    // stroke gives, without a square root per row.
    stroke.width = width;
    stroke.rows.clear();
    const double r = width / 2.0;
    constexpr double eps = 1.0 / 65536;
    const qint64 r2 = qint64(width) * width << 30;  // r^2 in units of 2^-32
    auto inDisc = [&](qint64 u, qint64 v) {
        const qint64 su = 65536 * u + 1, sv = 65536 * v + 1;
        return su * su + sv * sv <= r2;
    };
    const int vFirst = int(std::ceil(-r - eps)), vLast = int(std::floor(r - eps));
    for (int v = vFirst; v <= vLast; ++v) {
        // The band: |v + eps| <= r.
        const qint64 sv = 65536 * qint64(v) + 1;
        LevelStroke::Row row{v, 1, 0, 2 * std::abs(sv) <= qint64(width) * 65536};
        for (qint64 u = -width; u <= width; ++u) {
            if (!inDisc(u, v)) continue;
            if (row.uFirst > row.uLast) row.uFirst = u;
            row.uLast = u;
        }
        stroke.rows.push_back(row);
    }
    return stroke;
}

void Canvas::levelSegment(const LevelStroke& stroke, qint64 y, qint64 xFrom, qint64 xTo) {
    const QRgb colour = opaque(state_.pen.colour);
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const LevelStroke::Row& row : stroke.rows) {
        const qint64 line = y + row.v;
        if (line < 0 || line >= height_) continue;
        qint64 first = std::numeric_limits<qint64>::max(),
               last = std::numeric_limits<qint64>::min();
        if (row.uFirst <= row.uLast) {
            first = xFrom + row.uFirst;
            last = xTo + row.uLast;
        }
        if (row.band && xFrom < xTo) {
            first = std::min(first, xFrom);
            last = std::max(last, xTo - 1);
        }
        first = std::max<qint64>(first, 0);
        last = std::min<qint64>(last, width_ - 1);
        if (first > last) continue;
        QRgb* pixels = reinterpret_cast<QRgb*>(bits + stride * line);
        std::fill(pixels + first, pixels + last + 1, colour);
    }
}

void Canvas::widePolyline(const std::vector<QPoint>& points) {
    endPainter();
    const int w = state_.pen.width;
    if (w > 64) {
        thread_local std::vector<PointF> path;
        path.clear();
        path.push_back({double(state_.position.x()), double(state_.position.y())});
        for (const QPoint& p : points) path.push_back({double(p.x()), double(p.y())});
        state_.position = points.back();
        strokePath(path, false, false);
        return;
    }
    // Segments along one row are drawn as the one level stroke they make together; a segment
    // to another row is stroked on its own. The union is what a stroke per segment gives.
    const LevelStroke& level = levelStroke(w);
    const double r = w / 2.0, m = w + 2.0;
    QPoint from = state_.position;
    qint64 runFirst = from.x(), runLast = from.x();
    bool run = false;
    auto endRun = [&] {
        if (run) levelSegment(level, from.y(), runFirst, runLast);
        run = false;
    };
    for (const QPoint& p : points) {
        if (p.y() == from.y()) {
            runFirst = std::min<qint64>(runFirst, p.x());
            runLast = std::max<qint64>(runLast, p.x());
            run = true;
        } else {
            endRun();
            const PointF a{double(from.x()), double(from.y())}, b{double(p.x()), double(p.y())};
            if (std::min(a.x, b.x) >= -m && std::max(a.x, b.x) <= width_ + m &&
                std::min(a.y, b.y) >= -m && std::max(a.y, b.y) <= height_ + m) {
                if (w == 2 && std::abs(p.y() - from.y()) == 1 && width_ + 2 * m <= kStepReach &&
                    height_ + 2 * m <= kStepReach)
                    twoPixelStepAt(from.x(), from.y(), p.x(), p.y());
                else
                    capsule(a, b, r);
            } else {
                double dash = 0;
                wideSegment(a, b, dash);
            }
            runFirst = runLast = p.x();
        }
        from = p;
    }
    endRun();
    state_.position = from;
    touched();
}

std::vector<Canvas::PointF> Canvas::recordPoints(const QString& op,
                                                 const std::vector<QPoint>& points) const {
    std::vector<int> args;
    std::vector<PointF> path;
    for (const auto& p : points) {
        args.insert(args.end(), {p.x(), p.y()});
        path.push_back({double(p.x()), double(p.y())});
    }
    record(op, std::move(args));
    return path;
}

bool Canvas::Polyline(const std::vector<QPoint>& points) {
    const std::vector<PointF> path = recordPoints("Polyline", points);
    if (path.size() < 2) return false;
    strokePath(path, false, false);
    return true;
}

bool Canvas::Polygon(const std::vector<QPoint>& points) {
    const std::vector<PointF> path = recordPoints("Polygon", points);
    if (path.size() < 2) return false;
    fillPolygon(path, state_.brush);
    strokePath(path, true, false);
    return true;
}

bool Canvas::Rectangle(int left, int top, int right, int bottom) {
    record("Rectangle", {left, top, right, bottom});
    qint64 l = std::min(left, right), r = std::max(left, right);
    qint64 t = std::min(top, bottom), b = std::max(top, bottom);
    if (l == r || t == b) return true;
    const Pen& pen = state_.pen;
    const Brush& brush = state_.brush;
    if (pen.style == PS_NULL) {
        // Without an outline the inside stops one pixel short on the right and at the bottom.
        if (!brush.hollow) fillRectPixels(l, t, r - 1, b - 1, brush.colour);
        return true;
    }
    const std::vector<PointF> path{{double(l), double(t)},
                                   {double(r - 1), double(t)},
                                   {double(r - 1), double(b - 1)},
                                   {double(l), double(b - 1)}};
    if (pen.width <= 1) {
        if (!brush.hollow) fillRectPixels(l + 1, t + 1, r - 1, b - 1, brush.colour);
        if (pen.style == PS_SOLID) {
            fillRectPixels(l, t, r, t + 1, pen.colour);
            fillRectPixels(l, b - 1, r, b, pen.colour);
            fillRectPixels(l, t, l + 1, b, pen.colour);
            fillRectPixels(r - 1, t, r, b, pen.colour);
        } else {
            strokePath(path, true, false);
        }
    } else {
        if (!brush.hollow) fillRectPixels(l, t, r - 1, b - 1, brush.colour);
        strokePath(path, true, false);
    }
    return true;
}

bool Canvas::FillRect(int left, int top, int right, int bottom, const Brush& brush) {
    record("FillRect", {left, top, right, bottom}, {brush.hollow ? CLR_INVALID : brush.colour});
    if (brush.hollow) return true;
    fillRectPixels(left, top, right, bottom, brush.colour);
    return true;
}

std::vector<Canvas::PointF> Canvas::ellipsePoints(int left, int top, int right, int bottom,
                                                  double t0, double sweep) const {
    // The curve passes through the centres of the box's outermost pixels.
    const double l = std::min(left, right), r = std::max(left, right);
    const double t = std::min(top, bottom), b = std::max(top, bottom);
    const double cx = (l + r - 1) / 2, cy = (t + b - 1) / 2;
    const double a = std::max(0.0, (r - 1 - l) / 2), c = std::max(0.0, (b - 1 - t) / 2);
    const double perimeter = 2 * kPi * std::sqrt((a * a + c * c) / 2);
    const double full = std::clamp(std::ceil(perimeter / 2), 8.0, 65536.0);
    const int steps = std::max(2, int(std::ceil(full * std::abs(sweep) / (2 * kPi))));
    std::vector<PointF> points;
    points.reserve(size_t(steps) + 1);
    for (int k = 0; k <= steps; ++k) {
        const double angle = t0 + sweep * k / steps;
        points.push_back({cx + a * std::cos(angle), cy + c * std::sin(angle)});
    }
    return points;
}

bool Canvas::Ellipse(int left, int top, int right, int bottom) {
    record("Ellipse", {left, top, right, bottom});
    if (left == right || top == bottom) return true;
    std::vector<PointF> points = ellipsePoints(left, top, right, bottom, 0, 2 * kPi);
    points.pop_back();  // the closing point repeats the first
    if (state_.pen.style != PS_NULL && state_.pen.width <= 1 && raster()) {
        // A one-pixel outline runs through the corners rounded to whole pixels; the inside is
        // filled up to that same outline, so that no pixel between the two keeps the background.
        for (PointF& p : points) p = {double(roundToPixel(p.x)), double(roundToPixel(p.y))};
    }
    fillPolygon(points, state_.brush);
    strokePath(points, true, false);
    return true;
}

bool Canvas::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
    record("Arc", {left, top, right, bottom, xs, ys, xe, ye});
    if (left == right || top == bottom) return true;
    const double l = std::min(left, right), r = std::max(left, right);
    const double t = std::min(top, bottom), b = std::max(top, bottom);
    const double cx = (l + r - 1) / 2, cy = (t + b - 1) / 2;
    const double a = std::max(1e-9, (r - 1 - l) / 2), c = std::max(1e-9, (b - 1 - t) / 2);
    // Parameter of the point where the ray through (x, y) meets the ellipse; the parameter grows
    // clockwise on the screen (y grows downwards).
    auto param = [&](double x, double y) { return std::atan2((y - cy) / c, (x - cx) / a); };
    const double ts = param(xs, ys), te = param(xe, ye);
    double sweep;
    if (state_.arcDirection == AD_CLOCKWISE) {
        sweep = std::fmod(te - ts, 2 * kPi);
        if (sweep <= 1e-12) sweep += 2 * kPi;
    } else {
        sweep = std::fmod(ts - te, 2 * kPi);
        if (sweep <= 1e-12) sweep += 2 * kPi;
        sweep = -sweep;
    }
    strokePath(ellipsePoints(left, top, right, bottom, ts, sweep), false, true);
    return true;
}

COLORREF Canvas::SetPixel(int x, int y, COLORREF colour) {
    record("SetPixel", {x, y}, {colour});
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    if (raster()) {
        endPainter();
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = opaque(colour);
    } else if (device_) {
        painter().fillRect(QRect(x, y, 1, 1), toQColor(colour));
    } else {
        return CLR_INVALID;
    }
    touched();
    return colour;
}

COLORREF Canvas::GetPixel(int x, int y) const {
    if (!raster() || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    endPainter();
    return fromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

// ---- text

void Canvas::setSmoothText(bool smooth) {
    if (smooth == smoothText_) return;
    smoothText_ = smooth;
    fontValid_ = false;
    if (painter_) painter_->setRenderHint(QPainter::TextAntialiasing, smoothText());
}

const QFont& Canvas::qfont() const {
    if (!fontValid_) {
        qfont_ = qtFontFor(state_.font.lf, !smoothText());
        const QFontMetrics fm = device_ ? QFontMetrics(qfont_, device_) : QFontMetrics(qfont_);
        ascent_ = fm.ascent();
        fontHeight_ = fm.ascent() + fm.descent();
        fontValid_ = true;
        widths_ = nullptr;
        if (!device_) {
            static QHash<QString, QHash<QString, int>> byFont;
            widths_ = &byFont[qfont_.toString() + (smoothText() ? "/smooth" : "/raw")];
        }
    }
    return qfont_;
}

int Canvas::ascent() const {
    qfont();
    return ascent_;
}

SIZE Canvas::GetTextExtentPoint32(const QString& text) const {
    const QFont& f = qfont();
    if (widths_) {
        const auto known = widths_->constFind(text);
        if (known != widths_->cend()) return SIZE{*known, fontHeight_};
    }
    const QFontMetrics fm = device_ ? QFontMetrics(f, device_) : QFontMetrics(f);
    const int width = fm.horizontalAdvance(text);
    if (widths_) {
        // Changing texts (values, times) must not grow it without end.
        if (widths_->size() >= 4096) widths_->clear();
        widths_->insert(text, width);
    }
    return SIZE{width, fontHeight_};
}

bool Canvas::TextOut(int x, int y, const QString& text) {
    record("TextOut", {x, y}, {}, text);
    if (text.isEmpty() || (!raster() && !device_)) return true;
    const SIZE extent = GetTextExtentPoint32(text);
    const int escapement = state_.font.lf.lfEscapement;
    // Skip what cannot reach the surface (the far-away coordinates never meet the font engine).
    const qint64 reach = escapement == 0 ? 0 : qint64(extent.cx) + extent.cy;
    if (qint64(x) - reach >= width_ || qint64(y) - reach >= height_ ||
        qint64(x) + extent.cx + reach <= 0 || qint64(y) + extent.cy + reach <= 0)
        return true;
    QPainter& p = painter();
    p.save();
    QTransform transform;
    transform.translate(x, y);
    if (escapement != 0) transform.rotate(-escapement / 10.0);
    p.setTransform(transform);
    if (state_.bkMode == OPAQUE)
        p.fillRect(QRect(0, 0, extent.cx, extent.cy), toQColor(state_.bkColour));
    p.setFont(qfont());
    p.setPen(toQColor(state_.textColour));
    p.drawText(QPoint(0, ascent()), text);
    p.restore();
    touched();
    return true;
}

// ---- copies

void Canvas::blitImage(qint64 x, qint64 y, qint64 w, qint64 h, const QImage& src, qint64 sx,
                       qint64 sy, qint64 sw, qint64 sh) {
    if (w == 0 || h == 0 || sw == 0 || sh == 0 || src.isNull()) return;
    const qint64 aw = w < 0 ? -w : w, ah = h < 0 ? -h : h;
    const qint64 asw = sw < 0 ? -sw : sw, ash = sh < 0 ? -sh : sh;
    // Pixel i of a run from v with length n (n < 0 runs leftwards/upwards from v - 1).
    auto at = [](qint64 v, qint64 n, qint64 i) { return n > 0 ? v + i : v - 1 - i; };
    // The indices i in [0, n) whose pixel at(v, len, i) lies in [0, limit).
    auto visible = [](qint64 v, qint64 len, qint64 n, qint64 limit, qint64& lo, qint64& hi) {
        if (len > 0) {
            lo = std::max<qint64>(0, -v);
            hi = std::min<qint64>(n, limit - v);
        } else {
            lo = std::max<qint64>(0, v - limit);
            hi = std::min<qint64>(n, v);
        }
        return lo < hi;
    };
    if (!raster()) {
        if (!device_) return;
        // A device: hand over the source part that lands on the device, scaled by the device.
        double t0x, t1x, t0y, t1y;
        const double m = 2;
        if (!clipSegment(double(x), 0, double(x + w), 0, -m, -1, width_ + m, 1, t0x, t1x)) return;
        if (!clipSegment(0, double(y), 0, double(y + h), -1, -m, 1, height_ + m, t0y, t1y)) return;
        const QRectF target(QPointF(x + t0x * w, y + t0y * h), QPointF(x + t1x * w, y + t1y * h));
        QRectF source(QPointF(sx + t0x * sw, sy + t0y * sh), QPointF(sx + t1x * sw, sy + t1y * sh));
        QImage part = src;
        if ((w < 0) != (sw < 0) || (h < 0) != (sh < 0)) {
            part = src.mirrored((w < 0) != (sw < 0), (h < 0) != (sh < 0));
            if ((w < 0) != (sw < 0)) source.moveLeft(src.width() - source.left() - source.width());
            if ((h < 0) != (sh < 0)) source.moveTop(src.height() - source.top() - source.height());
        }
        painter().drawImage(target.normalized(), part, source.normalized());
        touched();
        return;
    }
    endPainter();
    qint64 ilo, ihi, jlo, jhi;
    if (!visible(x, w, aw, width_, ilo, ihi) || !visible(y, h, ah, height_, jlo, jhi)) return;
    const qint64 srcW = src.width(), srcH = src.height();
    const bool plain = w == sw && h == sh && w > 0 && h > 0;
    if (plain) {
        // A straight copy: clip to both surfaces and move whole rows (memmove, so overlapping
        // rows of one surface are safe; rows go in the order that reads each before it is
        // overwritten).
        ilo = std::max(ilo, -sx);
        ihi = std::min(ihi, srcW - sx);
        jlo = std::max(jlo, -sy);
        jhi = std::min(jhi, srcH - sy);
        if (ilo >= ihi || jlo >= jhi) return;
        const bool same = src.constBits() == image_.constBits();
        const bool upwards = same && y > sy;
        const size_t bytes = size_t(ihi - ilo) * 4;
        uchar* dst = image_.bits();
        const uchar* from = same ? dst : src.constBits();
        const qsizetype dstride = image_.bytesPerLine(), sstride = src.bytesPerLine();
        for (qint64 k = 0; k < jhi - jlo; ++k) {
            const qint64 j = upwards ? jhi - 1 - k : jlo + k;
            std::memmove(dst + dstride * (y + j) + (x + ilo) * 4,
                         from + sstride * (sy + j) + (sx + ilo) * 4, bytes);
        }
        touched();
        return;
    }
    // Scaled or mirrored: nearest source pixel to the centre of each destination pixel.
    const QImage source = src.constBits() == image_.constBits() ? src.copy() : src;
    std::vector<qint64> columns(size_t(ihi - ilo));
    for (qint64 i = ilo; i < ihi; ++i) {
        const qint64 k = qint64((__int128(2 * i + 1) * asw) / (2 * aw));
        columns[size_t(i - ilo)] = at(sx, sw, k);
    }
    for (qint64 j = jlo; j < jhi; ++j) {
        const qint64 k = qint64((__int128(2 * j + 1) * ash) / (2 * ah));
        const qint64 srow = at(sy, sh, k);
        if (srow < 0 || srow >= srcH) continue;
        const QRgb* sline = reinterpret_cast<const QRgb*>(source.constScanLine(int(srow)));
        QRgb* dline = reinterpret_cast<QRgb*>(image_.scanLine(int(at(y, h, j))));
        for (qint64 i = ilo; i < ihi; ++i) {
            const qint64 scol = columns[size_t(i - ilo)];
            if (scol < 0 || scol >= srcW) continue;
            dline[at(x, w, i)] = sline[scol];
        }
    }
    touched();
}

bool Canvas::BitBlt(int x, int y, int w, int h, const Canvas& source, int sx, int sy,
                    std::uint32_t rop) {
    record("BitBlt", {x, y, w, h, sx, sy}, {}, source.name_);
    if (rop != SRCCOPY || !source.raster()) return false;
    blitImage(x, y, w, h, source.image(), sx, sy, w, h);
    return true;
}

bool Canvas::StretchBlt(int x, int y, int w, int h, const Canvas& source, int sx, int sy, int sw,
                        int sh, std::uint32_t rop) {
    record("StretchBlt", {x, y, w, h, sx, sy, sw, sh}, {}, source.name_);
    if (rop != SRCCOPY || !source.raster()) return false;
    blitImage(x, y, w, h, source.image(), sx, sy, sw, sh);
    return true;
}

QImage Canvas::GetDIBits(int bitCount) const {
    if (!raster()) return QImage();
    if (bitCount != 4) return image().copy();
    QList<QRgb> table;
    for (int i = 0; i < 16; ++i) table << toQRgb(QBColor(i));
    return image().convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

bool Canvas::StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                           const QImage& bits, std::uint32_t rop) {
    record("StretchDIBits", {x, y, w, h, sx, sy, sw, sh});
    if (rop != SRCCOPY || bits.isNull()) return false;
    blitImage(x, y, w, h, bits.convertToFormat(QImage::Format_RGB32), sx, sy, sw, sh);
    return true;
}

}  // namespace platform
