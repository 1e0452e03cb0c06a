/*
 * Draws a one-page document given in millimetres by turning each request into device-pixel calls
 * on a print job's canvas. The drawing methods get that canvas from page(), which opens the job on
 * first use and returns null once the document has failed or ended. Line, Box and Print move the
 * current position even then, so a caller's layout runs the same without a working printer. EndDoc
 * closes the page and the job, and the first failure text is the one kept.
 */
#include "platform/PrinterObject.h"

#include <algorithm>
#include <cmath>

#include "platform/HeldPixel.h"
#include "platform/PaperFactors.h"

namespace platform {

// The printer is copied here, so choosing another one later does not affect this document. The
// font is built at once because text can be measured before anything is drawn.
PrinterObject::PrinterObject(const QString& documentName)
    : printer_(currentPrinter()), documentName_(documentName) {
    applyFont();
}

PrinterObject::~PrinterObject() = default;

void PrinterObject::fail(const QString& why) {
    if (failure_.isEmpty()) failure_ = why;
}

Canvas* PrinterObject::page() {
    if (!failure_.isEmpty() || ended_) return nullptr;
    if (!started_) {
        started_ = true;
        job_ = CreateDC(printer_);
        if (!job_) {
            fail("the printer " + printer_.DeviceName + " could not be reached");
            return nullptr;
        }
        if (!job_->StartDoc(documentName_) || !job_->StartPage()) {
            fail("the printer " + printer_.DeviceName + " refused the document");
            return nullptr;
        }
    }
    return &job_->canvas();
}

int PrinterObject::px(double mm) const {
    return heldPixel(mmToDots(mm, printer_.dpiX));
}

int PrinterObject::py(double mm) const {
    return heldPixel(mmToDots(mm, printer_.dpiY));
}

void PrinterObject::setFontName(const QString& face) {
    fontName_ = face;
    applyFont();
}

void PrinterObject::setFontSize(double points) {
    // A size of zero or less keeps the former size.
    if (points > 0) fontSize_ = points;
    applyFont();
}

void PrinterObject::setFontBold(bool bold) {
    fontBold_ = bold;
    applyFont();
}

void PrinterObject::applyFont() {
    LOGFONT lf;
    // 10 points at 600 dpi give 10 * 600 / 72 = 83.3, so the height is -83. As in GDI, a negative
    // height means character height, not cell height, and 0 would mean a default size, hence the
    // minimum of 1.
    lf.lfHeight = -std::max(1, int(std::lround(fontSize_ * printer_.dpiY / 72.0)));
    lf.lfWeight = fontBold_ ? 700 : 400;
    lf.lfFaceName = fontName_;
    font_ = CreateFontIndirect(lf);
}

void PrinterObject::Line(double x1, double y1, double x2, double y2, COLORREF colour) {
    if (Canvas* c = page()) {
        const Pen previous = c->SelectObject(CreatePen(PS_SOLID, drawWidth_, colour));
        c->MoveToEx(px(x1), py(y1));
        c->LineTo(px(x2), py(y2));
        c->SelectObject(previous);
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PrinterObject::Box(double x1, double y1, double x2, double y2, COLORREF colour, bool filled) {
    if (Canvas* c = page()) {
        // The corners may come in either order. As in GDI, the right and bottom edges are left
        // out, so the + 1 below brings in the far corner's pixels.
        const int l = std::min(px(x1), px(x2)), r = std::max(px(x1), px(x2));
        const int t = std::min(py(y1), py(y2)), b = std::max(py(y1), py(y2));
        if (filled) {
            c->FillRect(l, t, r + 1, b + 1, CreateSolidBrush(colour));
        } else {
            const Pen previousPen = c->SelectObject(CreatePen(PS_SOLID, drawWidth_, colour));
            const Brush previousBrush = c->SelectObject(NullBrush());
            c->Rectangle(l, t, r + 1, b + 1);
            c->SelectObject(previousPen);
            c->SelectObject(previousBrush);
        }
    }
    currentX_ = x2;
    currentY_ = y2;
}

void PrinterObject::PaintPicture(const QImage& picture, double x, double y, double w, double h) {
    if (picture.isNull()) return;
    // Width and height are differences of converted edges, so pictures sharing an edge in
    // millimetres meet at the same pixel.
    if (Canvas* c = page())
        c->StretchDIBits(px(x), py(y), px(x + w) - px(x), py(y + h) - py(y), 0, 0, picture.width(),
                         picture.height(), picture);
}

void PrinterObject::Print(const QString& text) {
    if (Canvas* c = page()) {
        const Font previousFont = c->SelectObject(font_);
        const int previousMode = c->SetBkMode(TRANSPARENT);
        const COLORREF previousColour = c->SetTextColor(RGB(0, 0, 0));
        c->TextOut(px(currentX_), py(currentY_), text);
        c->SetTextColor(previousColour);
        c->SetBkMode(previousMode);
        c->SelectObject(previousFont);
    }
    currentY_ += TextHeight(text);
    currentX_ = 0;
}

double PrinterObject::TextWidth(const QString& text) const {
    // The font is sized in printer pixels, so the extent converts back to millimetres at the
    // printer's resolution.
    measure_.SelectObject(font_);
    return dotsToMm(measure_.GetTextExtentPoint32(text).cx, printer_.dpiX);
}

double PrinterObject::TextHeight(const QString& text) const {
    measure_.SelectObject(font_);
    // An empty line is as high as a line of text.
    return dotsToMm(measure_.GetTextExtentPoint32(text.isEmpty() ? QStringLiteral("X") : text).cy,
                    printer_.dpiY);
}

bool PrinterObject::EndDoc() {
    // With nothing drawn yet, page() opens the job here and a blank page goes out.
    if (!page()) return false;
    // Set before the closing calls, so later drawing gets no canvas whatever their outcome.
    ended_ = true;
    if (!job_->EndPage() || !job_->EndDoc()) {
        fail(job_->outputFile().isEmpty()
                 ? "the printer " + printer_.DeviceName + " refused the document"
                 : job_->outputFile() + " could not be written" + refusedBecause(*job_));
        return false;
    }
    return true;
}

}  // namespace platform
