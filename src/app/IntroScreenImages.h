#pragma once
// The pictures of the main screen: the hidden images its toolbar tools, status-bar panels and
// banner take their pictures from (the mode lamps "img_liteon" and "img_liteoff", the ticks
// "img_tickyes" and "img_tickno", the view pictures, the box found "VekOK", the status map, winch
// and tool), and the splash picture of the start-up panel.

#include <QImage>
#include <QPixmap>
#include <QString>

// The image of a name, 32 x 32 pixels (a null pixmap for a name the screen does not have).
QPixmap introScreenImage(const QString& name);

// The start-up panel's picture at the given size in pixels, naming the program.
QImage splashPicture(int width, int height);
