/*
 * Supplies the two header images by different routes: the program's is painted in memory with
 * fixed pixel coordinates, the company's is read from disk anew at each call.
 */
#include "printing/ProgramLogo.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "platform/Paths.h"

QImage programLogo() {
    // Drawn on the first call and kept; QImage shares its data, so returning it by value copies no
    // pixels.
    static const QImage logo = [] {
        constexpr int W = 267, H = 251;
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        g.setRenderHint(QPainter::Antialiasing);
        // A ring round a borehole, the tool on its cable and one log trace beside it.
        const QColor navy(23, 52, 92);
        g.setPen(QPen(navy, 10));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(28, 8, 211, 180));
        g.fillRect(QRectF(118, 20, 30, 156), QColor(90, 90, 100));
        g.setPen(QPen(Qt::white, 2));
        g.drawLine(QPointF(133, 20), QPointF(133, 100));
        g.setPen(QPen(Qt::black, 1));
        g.setBrush(QColor(214, 170, 70));
        g.drawRoundedRect(QRectF(127, 100, 12, 52), 5, 5);
        QPainterPath trace;
        for (int y = 30; y <= 166; y += 2) {
            // The two sines keep x between 162 and 202, clear of the borehole's right edge at 148.
            const double x = 182 + 14 * std::sin(y * 0.07) + 6 * std::sin(y * 0.19 + 1);
            if (y == 30)
                trace.moveTo(x, y);
            else
                trace.lineTo(x, y);
        }
        g.setPen(QPen(QColor(200, 30, 20), 4));
        g.setBrush(Qt::NoBrush);
        g.drawPath(trace);
        // The program's name under the ring.
        g.setPen(navy);
        QFont name("Liberation Sans", 34, QFont::Bold);
        // The pixel size replaces the 34 points given above, so the lettering fits its 56 pixel
        // strip whatever the resolution.
        name.setPixelSize(44);
        g.setFont(name);
        g.drawText(QRectF(0, 192, W, 56), Qt::AlignCenter, QStringLiteral("TARVIK"));
        return image;
    }();
    return logo;
}

QImage companyLogo() {
    const QString path =
        platform::joinPath(platform::programFolder(), QStringLiteral("complogo.bmp"));
    if (!QFileInfo(path).isFile()) return QImage();
    return QImage(path);
}
