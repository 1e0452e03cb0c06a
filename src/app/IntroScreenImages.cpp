/*
 * Paints the main screen's pictures in code. A lookup by name finds a painter function in a
 * constant table and runs it, so a picture is painted afresh at each request and none is cached
 * here. The painters draw through a shared helper that supplies the canvas, apart from two that
 * take an icon from the Qt style. The splash picture is separate: it places its parts by fractions
 * of the requested size. A QApplication must exist before any picture is asked for, since pixmaps,
 * style icons and fonts depend on it.
 */
#include "app/IntroScreenImages.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyle>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Side of a picture in pixels. The painters use literal coordinates laid out for 32, so changing
// this alone enlarges or crops the canvas without scaling what is drawn on it.
constexpr int kSize = 32;

// Runs paint on a fresh canvas and returns the result. Whatever a callback does not set stays at
// Qt's defaults, a thin black pen and no brush. The callback is run before the return, so it may
// capture the caller's arguments by reference.
QPixmap drawn(const std::function<void(QPainter&)>& paint) {
    QPixmap p(kSize, kSize);
    // A new pixmap holds undefined pixels. Without this fill the places a callback leaves
    // untouched would show garbage instead of the background.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    paint(g);
    return p;
}

// The gradient's centre (12, 11) lies up and left of the disc's own centre (16, 16), which gives
// the lamp its highlight. The far lower right of the disc is about 17 pixels from it, beyond the
// radius of 15, and keeps the plain edge colour.
QPixmap lamp(const QColor& centre, const QColor& edge) {
    return drawn([&](QPainter& g) {
        QRadialGradient fill(QPointF(12, 11), 15);
        fill.setColorAt(0, centre);
        fill.setColorAt(1, edge);
        g.setPen(QPen(QColor(40, 40, 40), 1.5));
        g.setBrush(fill);
        g.drawEllipse(QRectF(5, 5, 22, 22));
    });
}

// The logging direction: a tool on its cable with an arrow up or down beside it.
QPixmap direction(bool up) {
    // The cable and the tool are the same for both directions; only the arrow differs. Its two
    // outlines mirror each other about y = 16, so a point at y = 3 in one is at 29 in the other,
    // and a change to one has to be made in both.
    return drawn([up](QPainter& g) {
        g.setPen(QPen(QColor(60, 60, 60), 1.2));
        g.drawLine(QPointF(9, 2), QPointF(9, 12));
        g.setBrush(QColor(214, 170, 70));
        g.drawRoundedRect(QRectF(6, 12, 6, 16), 2, 2);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(20, 110, 200));
        QPolygonF arrow;
        if (up) {
            arrow << QPointF(22, 3) << QPointF(29, 13) << QPointF(25, 13) << QPointF(25, 29)
                  << QPointF(19, 29) << QPointF(19, 13) << QPointF(15, 13);
        } else {
            arrow << QPointF(22, 29) << QPointF(29, 19) << QPointF(25, 19) << QPointF(25, 3)
                  << QPointF(19, 3) << QPointF(19, 19) << QPointF(15, 19);
        }
        g.drawPolygon(arrow);
    });
}

// The icon comes from the style in force, so its look follows the platform. Qt may return a pixmap
// smaller than the size asked for when the style has no icon that large.
QPixmap standard(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which).pixmap(kSize, kSize);
}

// A white sheet with two wavy curves, a on the left and b on the right. The sine swings 3 pixels
// about x = 10 and x = 18, so the curves keep to 7 to 13 and 15 to 21, clear of each other and
// inside the sheet.
QPixmap traces(const QColor& a, const QColor& b) {
    return drawn([&](QPainter& g) {
        g.setPen(QPen(QColor(90, 90, 90), 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(4.5, 3.5, 23, 25));
        for (int k = 0; k < 2; ++k) {
            QPainterPath path;
            for (int y = 5; y <= 27; ++y) {
                // The 4 * k shifts the second wave by 2.8 radians (4 x 0.7), so the two curves do
                // not run parallel.
                const double x = 10 + 8 * k + 3 * std::sin((y + 4 * k) * 0.7);
                // The first point has to be a moveTo: a lineTo on an empty path would draw a stray
                // line from (0, 0).
                if (path.elementCount() == 0) {
                    path.moveTo(x, y);
                } else {
                    path.lineTo(x, y);
                }
            }
            g.setPen(QPen(k == 0 ? a : b, 1.6));
            // The sheet's white brush is still set on the first pass and would fill the area
            // enclosed by the open curve.
            g.setBrush(Qt::NoBrush);
            g.drawPath(path);
        }
    });
}

// The table holds functions and not finished pixmaps, so building it draws nothing and a lookup
// paints just the picture asked for.
const std::map<QString, std::function<QPixmap()>>& painters() {
    // Built on the first call and kept until the program ends. The lambdas stored in it capture
    // nothing, so no entry can outlive something it refers to.
    static const std::map<QString, std::function<QPixmap()>> table = {
        {"img_liteon", [] { return lamp(QColor(190, 255, 170), QColor(20, 150, 20)); }},
        {"img_liteoff", [] { return lamp(QColor(200, 200, 200), QColor(95, 95, 95)); }},
        {"img_tickyes",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(20, 140, 20), 4, Qt::SolidLine, Qt::RoundCap));
                 g.drawPolyline(QPolygonF({{7, 17}, {13, 24}, {25, 8}}));
             });
         }},
        {"img_tickno",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(200, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
                 g.drawLine(QPointF(8, 8), QPointF(24, 24));
                 g.drawLine(QPointF(24, 8), QPointF(8, 24));
             });
         }},
        {"img_open",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(120, 90, 20), 1.2));
                 g.setBrush(QColor(235, 190, 80));
                 g.drawPolygon(QPolygonF({{3, 8}, {12, 8}, {14, 11}, {26, 11}, {26, 26}, {3, 26}}));
                 // The lighter front goes on after the back so that it covers it. Its top edge
                 // reaches x = 30, past the back's 26, which makes the folder look open.
                 g.setBrush(QColor(250, 215, 120));
                 g.drawPolygon(QPolygonF({{6, 15}, {30, 15}, {26, 26}, {3, 26}}));
             });
         }},
        {"img_setup",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(70, 70, 90), 2));
                 for (int i = 0; i < 3; ++i) {
                     const double y = 9 + 7 * i;
                     g.drawLine(QPointF(5, y), QPointF(27, y));
                     g.setBrush(QColor(230, 230, 240));
                     // The remainder gives 0, 2 and 1 for the three rows, so the slider knobs
                     // stand at x = 8, 22 and 15 instead of in a straight slope.
                     g.drawRect(QRectF(8 + 7 * ((i * 2) % 3), y - 3, 5, 6));
                 }
             });
         }},
        {"img_print",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(60, 60, 60), 1.5));
                 g.setBrush(Qt::white);
                 g.drawRect(QRectF(9, 4, 14, 10));
                 // The order makes the depth: the body hides the foot of the sheet behind it, and
                 // the sheet coming out is then drawn over the body.
                 g.setBrush(QColor(150, 155, 165));
                 g.drawRoundedRect(QRectF(4, 12, 24, 11), 2, 2);
                 g.setBrush(Qt::white);
                 g.drawRect(QRectF(9, 19, 14, 9));
             });
         }},
        {"img_paint",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(Qt::NoPen);
                 const QColor c[] = {QColor(200, 40, 40), QColor(30, 120, 30), QColor(30, 60, 190)};
                 for (int i = 0; i < 3; ++i) {
                     g.setBrush(c[i]);
                     // Bars 5 wide start at x = 5, 13.5 and 22, which leaves gaps of 3.5 between
                     // them.
                     g.drawRect(QRectF(5 + 8.5 * i, 6, 5, 20));
                 }
             });
         }},
        {"img_details",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(70, 70, 80), 1.2));
                 g.setBrush(Qt::white);
                 g.drawRect(QRectF(6.5, 3.5, 19, 25));
                 g.setPen(Qt::NoPen);
                 g.setBrush(QColor(40, 90, 190));
                 // The dot and the bar below it form a letter i, both centred on x = 16.
                 g.drawEllipse(QPointF(16, 10), 2.2, 2.2);
                 g.drawRect(QRectF(14.5, 14, 3, 10));
             });
         }},
        {"img_eventlog",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(70, 70, 80), 1.2));
                 g.setBrush(Qt::white);
                 g.drawRect(QRectF(5.5, 3.5, 21, 25));
                 const QColor marks[] = {QColor(20, 20, 20), QColor(30, 60, 190),
                                         QColor(20, 20, 20), QColor(200, 30, 30),
                                         QColor(20, 20, 20)};
                 for (int i = 0; i < 5; ++i) {
                     g.setPen(QPen(marks[i], 2));
                     // Rows lie 4.5 apart, from y = 8.5 to 26.5. Odd rows stop at x = 19 and even
                     // ones at 23, so they look like lines of text of uneven length.
                     g.drawLine(QPointF(9, 8.5 + 4.5 * i), QPointF(i % 2 ? 19 : 23, 8.5 + 4.5 * i));
                 }
             });
         }},
        {"img_notes",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(90, 80, 40), 1.2));
                 g.setBrush(QColor(255, 244, 170));
                 g.drawRect(QRectF(6.5, 4.5, 19, 24));
                 for (int i = 0; i < 5; ++i)
                     g.drawLine(QPointF(9, 10 + 4 * i), QPointF(23, 10 + 4 * i));
             });
         }},
        {"img_exit",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(120, 20, 20), 1.5));
                 g.setBrush(QColor(215, 45, 40));
                 g.drawEllipse(QRectF(4, 4, 24, 24));
                 g.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
                 g.drawLine(QPointF(16, 8), QPointF(16, 16));
                 // Qt takes arc angles in sixteenths of a degree, anticlockwise from three
                 // o'clock. Starting at 120 and sweeping 300 degrees ends at 60, so the gap is
                 // centred at the top, where the upright stroke passes through it.
                 g.drawArc(QRectF(10, 10, 12, 12), 120 * 16, 300 * 16);
             });
         }},
        {"img_fluid",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(60, 60, 60), 1.5));
                 g.setBrush(Qt::white);
                 // Also in sixteenths of a degree: the upper half of a circle centred on (16, 20).
                 // The needle starts at that centre, so it has to move with the rectangle.
                 g.drawPie(QRectF(3, 7, 26, 26), 0, 180 * 16);
                 g.setPen(QPen(QColor(200, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
                 g.drawLine(QPointF(16, 20), QPointF(24, 12));
             });
         }},
        {"img_logs", [] { return traces(QColor(200, 30, 30), QColor(30, 60, 190)); }},
        {"imgsonictr", [] { return traces(QColor(20, 20, 20), QColor(20, 20, 20)); }},
        {"imgsoniccol",
         [] {
             return drawn([](QPainter& g) {
                 // Both ends have y = 0, so the colour changes only from left to right: blue at x
                 // = 4, yellow at 16, red at 28.
                 QLinearGradient band(4, 0, 28, 0);
                 band.setColorAt(0, QColor(20, 40, 200));
                 band.setColorAt(0.5, QColor(240, 230, 40));
                 band.setColorAt(1, QColor(210, 30, 30));
                 g.setPen(QPen(QColor(60, 60, 60), 1));
                 g.setBrush(band);
                 g.drawRect(QRectF(4.5, 5.5, 23, 21));
             });
         }},
        {"img_bullseye",
         [] {
             return drawn([](QPainter& g) {
                 g.setBrush(Qt::NoBrush);
                 // Gives radii 13, 9, 5 and 1; the outermost ring alone gets the darker pen.
                 for (int r = 13; r > 0; r -= 4) {
                     g.setPen(QPen(r == 13 ? QColor(60, 60, 60) : QColor(120, 120, 120), 1.3));
                     g.drawEllipse(QPointF(16, 16), r, r);
                 }
                 g.setPen(QPen(QColor(200, 30, 30), 2));
                 g.drawPolyline(QPolygonF({{16, 16}, {19, 14}, {21, 10}, {22, 7}}));
             });
         }},
        {"img_magnetics",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(60, 60, 60), 1.5));
                 g.setBrush(Qt::white);
                 g.drawEllipse(QPointF(16, 16), 13, 13);
                 g.setPen(Qt::NoPen);
                 g.setBrush(QColor(200, 30, 30));
                 // This triangle and the dark one after it share the base from (13, 16) to (19,
                 // 16), and so make one compass needle with a red upper half.
                 g.drawPolygon(QPolygonF({{16, 5}, {19, 16}, {13, 16}}));
                 g.setBrush(QColor(40, 40, 40));
                 g.drawPolygon(QPolygonF({{16, 27}, {19, 16}, {13, 16}}));
             });
         }},
        {"imgmap",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(60, 80, 60), 1.2));
                 g.setBrush(QColor(200, 230, 190));
                 g.drawPolygon(QPolygonF(
                     {{3, 8}, {12, 5}, {20, 8}, {29, 5}, {29, 24}, {20, 27}, {12, 24}, {3, 27}}));
                 // The creases join outline points at x = 12 and x = 20, so they must follow any
                 // change to the polygon.
                 g.drawLine(QPointF(12, 5), QPointF(12, 24));
                 g.drawLine(QPointF(20, 8), QPointF(20, 27));
             });
         }},
        {"imgclock",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(50, 50, 60), 1.8));
                 g.setBrush(Qt::white);
                 g.drawEllipse(QPointF(16, 16), 12.5, 12.5);
                 g.setPen(QPen(QColor(90, 90, 100), 1.4, Qt::SolidLine, Qt::RoundCap));
                 for (int h = 0; h < 12; h += 3) {
                     // An hour is pi / 6 radians, and h steps by three, so the marks fall at 12,
                     // 3, 6 and 9 o'clock. Sine for x and minus cosine for y turn clockwise from
                     // the top: h = 3 gives a mark from (25, 16) to (27, 16).
                     const double a = h * 3.14159265358979 / 6;
                     g.drawLine(QPointF(16 + 9 * std::sin(a), 16 - 9 * std::cos(a)),
                                QPointF(16 + 11 * std::sin(a), 16 - 11 * std::cos(a)));
                 }
                 g.setPen(QPen(QColor(30, 30, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
                 g.drawLine(QPointF(16, 16), QPointF(16, 8));
                 g.drawLine(QPointF(16, 16), QPointF(21.5, 18.5));
                 g.setPen(Qt::NoPen);
                 g.setBrush(QColor(200, 30, 30));
                 // Drawn last so that the hub covers the ends of both hands.
                 g.drawEllipse(QPointF(16, 16), 1.6, 1.6);
             });
         }},
        {"imgwinch",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(50, 50, 50), 1.5));
                 g.setBrush(QColor(170, 175, 185));
                 g.drawEllipse(QPointF(14, 16), 10, 10);
                 g.setBrush(QColor(90, 95, 105));
                 g.drawEllipse(QPointF(14, 16), 3, 3);
                 // The cable starts on the drum's rim, at 14 + 10 = 24.
                 g.drawLine(QPointF(24, 16), QPointF(29, 28));
             });
         }},
        {"imgtool",
         [] {
             return drawn([](QPainter& g) {
                 g.setPen(QPen(QColor(50, 50, 50), 1.2));
                 g.setBrush(QColor(190, 150, 60));
                 g.drawRoundedRect(QRectF(13, 3, 6, 26), 3, 3);
                 g.drawLine(QPointF(16, 0), QPointF(16, 3));
             });
         }},
        {"VekOK", [] { return lamp(QColor(190, 255, 170), QColor(20, 150, 20)); }},
        {"VeknotOK", [] { return lamp(QColor(255, 190, 180), QColor(190, 20, 20)); }},
        {"img_information", [] { return standard(QStyle::SP_MessageBoxInformation); }},
        {"imgup", [] { return direction(true); }},
        {"imgdown", [] { return direction(false); }},
        {"img_stopwinch", [] { return standard(QStyle::SP_MessageBoxWarning); }},
    };
    return table;
}

}  // namespace

// The name must match a key exactly, capitals included. The search adds nothing to the table, so
// an unknown name leaves no entry behind.
QPixmap introScreenImage(const QString& name) {
    auto p = painters().find(name);
    return p == painters().end() ? QPixmap() : p->second();
}

// Paints from back to front: sky, hole, cable, tool, curves, text. Positions are fractions of
// width and height, but the widths of hole and tool, the swing of the curves and the font sizes
// are fixed and do not shrink with the picture.
QImage splashPicture(int width, int height) {
    // An image with a zero or negative side is null and cannot be painted on, so each side is at
    // least 1. The positions below still use the width and height as passed.
    QImage image(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(23, 52, 92));
    sky.setColorAt(1, QColor(58, 110, 158));
    g.fillRect(image.rect(), sky);

    // A borehole with a tool on its cable, and a few logs beside it.
    const double holeX = width * 0.18;
    // An alpha of 170 out of 255 lets a third of the sky show through. At a height of 400 the hole
    // runs from y = 32 to 368.
    g.fillRect(QRectF(holeX - 14, height * 0.08, 28, height * 0.84), QColor(30, 30, 36, 170));
    g.setPen(QPen(QColor(220, 220, 220), 1.5));
    // The cable ends at 0.52 of the height, where the tool begins; the two fractions must stay
    // equal or the tool comes off its cable.
    g.drawLine(QPointF(holeX, height * 0.08), QPointF(holeX, height * 0.52));
    g.setPen(QPen(QColor(40, 30, 10), 1));
    g.setBrush(QColor(214, 170, 70));
    g.drawRoundedRect(QRectF(holeX - 5, height * 0.52, 10, height * 0.24), 4, 4);
    const QColor logColours[] = {QColor(255, 120, 110), QColor(140, 230, 140),
                                 QColor(250, 230, 110)};
    for (int k = 0; k < 3; ++k) {
        QPainterPath path;
        // At a width of 600 the curves are centred on x = 180, 216 and 252. The two sines together
        // swing at most 14 pixels to either side, so neighbours 36 apart never cross.
        const double x0 = width * (0.30 + 0.06 * k);
        // Covers the same span as the hole, 0.08 to 0.92 of the height, with a point every 2
        // pixels.
        for (int y = int(height * 0.08); y <= int(height * 0.92); y += 2) {
            // A slow wave plus a smaller, faster one. Both quicken with k, so each curve has a
            // shape of its own.
            const double x = x0 + 9 * std::sin(y * (0.045 + 0.013 * k)) +
                             5 * std::sin(y * (0.11 + 0.02 * k) + k);
            if (path.elementCount() == 0) {
                path.moveTo(x, y);
            } else {
                path.lineTo(x, y);
            }
        }
        g.setPen(QPen(logColours[k], 1.6));
        // The tool's brush is still set and would fill the curves.
        g.setBrush(Qt::NoBrush);
        g.drawPath(path);
    }

    // The program's name (its version is the label laid over the picture).
    const double textLeft = width * 0.50;
    g.setPen(Qt::white);
    // Sizes are in points, so the text's height in pixels follows the image's resolution and not
    // the size asked for.
    QFont title("Arial", 40, QFont::Bold);
    g.setFont(title);
    g.drawText(QRectF(textLeft, height * 0.30, width * 0.48, height * 0.20),
               Qt::AlignLeft | Qt::AlignVCenter, "Tarvik");
    QFont sub("Arial", 12);
    g.setFont(sub);
    g.setPen(QColor(215, 228, 245));
    g.drawText(QRectF(textLeft, height * 0.50, width * 0.48, height * 0.10),
               Qt::AlignLeft | Qt::AlignVCenter, "Borehole geophysical logging");
    QFont small("Arial", 9);
    g.setFont(small);
    g.setPen(QColor(185, 200, 222));
    g.drawText(QRectF(textLeft, height * 0.80, width * 0.48, height * 0.10),
               Qt::AlignLeft | Qt::AlignVCenter, "Quorimax-Corvan");
    return image;
}
