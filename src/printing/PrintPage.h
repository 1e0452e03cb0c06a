#pragma once
// Drawing on a printed page in millimetres of its printable area, with the pens and fonts of one
// step selected for that step only: what the log printouts and their headers share.

#include <QString>

#include "platform/Canvas.h"
#include "platform/GdiObjects.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/PaperFactors.h"
#include "platform/Printer.h"

// The page's drawing in millimetres (pxX, pxY device pixels per millimetre); every y moves by
// shift mm (a later page draws what ran past the first page's foot).
struct PrintPage {
    platform::Canvas& dc;
    float pxX, pxY;
    float shift = 0.0f;
    // A page of the printer's, its device pixels a millimetre from its twips a pixel.
    static PrintPage of(platform::Canvas& dc, const platform::PrinterInfo& printer,
                        float shift = 0.0f) {
        return PrintPage{dc, platform::devicePixelsPerMm(printer.TwipsPerPixelX()),
                         platform::devicePixelsPerMm(printer.TwipsPerPixelY()), shift};
    }
    int x(float mm) const { return platform::heldPixel(double(mm * pxX)); }
    int y(float mm) const { return platform::heldPixel(double((mm + shift) * pxY)); }
    void line(float x1, float y1, float x2, float y2) {
        dc.MoveToEx(x(x1), y(y1));
        dc.LineTo(x(x2), y(y2));
    }
    void text(float xMm, float yMm, const QString& t) { dc.TextOut(x(xMm), y(yMm), t); }
    float widthMm(const QString& text) const {
        return float(dc.GetTextExtentPoint32(text).cx) / pxX;
    }
};

// Selects a font or pen for one step and puts back what it replaced at the step's end.
class SelectedForStep {
  public:
    SelectedForStep(platform::Canvas& dc, const platform::Font& f)
        : dc_(dc), font_(dc.SelectObject(f)), isFont_(true) {}
    SelectedForStep(platform::Canvas& dc, const platform::Pen& p)
        : dc_(dc), pen_(dc.SelectObject(p)) {}
    ~SelectedForStep() {
        if (isFont_)
            dc_.SelectObject(font_);
        else
            dc_.SelectObject(pen_);
    }
    SelectedForStep(const SelectedForStep&) = delete;
    SelectedForStep& operator=(const SelectedForStep&) = delete;

  private:
    platform::Canvas& dc_;
    platform::Font font_;
    platform::Pen pen_;
    bool isFont_ = false;
};

// The face of the font record at `points` (a character height in device pixels, by the printer's
// twips per pixel down the page), bold (700) or normal (400); the record keeps the height and
// weight set.
inline platform::Font printFont(platform::LOGFONT& lf, double points, bool bold,
                                double twipsPerPixelY) {
    lf.lfHeight = -int(roundHalfEven(points * 20.0 / twipsPerPixelY));
    lf.lfWeight = bold ? 700 : 400;
    return platform::CreateFontIndirect(lf);
}
