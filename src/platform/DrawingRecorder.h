#pragma once
// A log of the drawing calls made on surfaces, with their whole-number coordinates, their
// colours and the pen, brush, font and text colour in force at each call. Tests attach one to a
// picture's surface; every memory surface made compatible with that surface records into the
// same log, so a drawing routine's geometry is checked exactly without looking at pixels.

#include <QString>
#include <QStringList>

#include <vector>

#include "platform/GdiObjects.h"

namespace platform {

struct DrawCall {
    QString surface;                // the name of the surface drawn on ("pictlog", "memory1", ...)
    QString op;                     // "MoveToEx", "LineTo", "Rectangle", "TextOut", "BitBlt", ...
    std::vector<int> args;          // the call's whole-number arguments, in the call's order
    std::vector<COLORREF> colours;  // colour arguments (FillRect's brush, SetPixel's colour)
    QString text;                   // TextOut's text; for blits, the source surface's name
    Pen pen;                        // in force at the call
    Brush brush;
    Font font;
    COLORREF textColour = 0;
    int bkMode = 0;
    int arcDirection = 0;

    // "LineTo(10, 20)", "FillRect(0, 0, 100, 50, RGB(255, 255, 255))", "TextOut(3, 4, \"ab\")",
    // "BitBlt(0, 0, 640, 480, memory1, 0, 0)".
    QString toString() const;
};

class DrawingRecorder {
  public:
    void record(DrawCall call) { calls_.push_back(std::move(call)); }
    const std::vector<DrawCall>& calls() const { return calls_; }
    // The calls of one operation ("LineTo"), in order.
    std::vector<DrawCall> calls(const QString& op) const;
    // Every call as text, in order; with a surface name, only the calls on that surface.
    QStringList lines(const QString& surface = QString()) const;
    // Names for new memory surfaces: "memory1", "memory2", ...
    QString nextMemoryName() { return QString("memory%1").arg(++memoryCount_); }
    void clear() { calls_.clear(); }

  private:
    std::vector<DrawCall> calls_;
    int memoryCount_ = 0;
};

}  // namespace platform
