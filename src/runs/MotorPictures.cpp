#include "runs/MotorPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace {

QImage drawn(int width, int height, const std::function<void(QPainter&)>& paint) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return image;
}

}  // namespace

QImage caliperArmPicture(int frame) {
    frame = std::clamp(frame, 1, 3);
    return drawn(32, 32, [frame](QPainter& p) {
        // The tool body down the middle, the arm hinged at its top and swinging out.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 110));
        p.drawRect(13, 1, 6, 30);
        const int reach = (frame - 1) * 6;  // 0, 6, 12 pixels out from the body
        p.setPen(QPen(QColor(200, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
        for (int side : {-1, 1}) {
            const int bodyX = side < 0 ? 13 : 19;
            p.drawLine(bodyX, 6, bodyX + side * reach, 16);
            p.drawLine(bodyX + side * reach, 16, bodyX, 26);
        }
    });
}

QImage strikerPicture(int frame) {
    frame = std::clamp(frame, 1, 5);
    return drawn(32, 32, [frame](QPainter& p) {
        // The sample chamber with its valve at the foot; the striker rod comes down frame by frame.
        p.setPen(QPen(QColor(60, 60, 80), 1.5));
        p.setBrush(QColor(170, 200, 230));
        p.drawRect(8, 12, 16, 18);
        p.setBrush(QColor(90, 90, 110));
        p.drawRect(10, 1, 12, 5);
        const int down = (frame - 1) * 3;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(14, 6, 4, 4 + down);
        p.drawRect(11, 8 + down, 10, 3);
    });
}

QImage stepTickPicture() {
    return drawn(16, 16, [](QPainter& p) {
        QPainterPath tick;
        tick.moveTo(2, 8);
        tick.lineTo(6, 13);
        tick.lineTo(14, 3);
        p.setPen(QPen(QColor(0, 150, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    });
}
