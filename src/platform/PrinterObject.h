#pragma once
// The run time's printer object: one document on the printer in use, drawn in the picture
// control's vocabulary (current position, DrawWidth, font, Line, Box, PaintPicture, Print,
// TextWidth, TextHeight) in millimetres from the top-left corner of the printable area, over a
// print job (Printer.h). The document starts with the first thing drawn and goes to the printer
// with EndDoc; a document not ended is abandoned, and nothing of it reaches the printer.
//
// A printer that refuses the document (it cannot be reached, it refuses to start or end it) makes
// the rest of the drawing do nothing: EndDoc then answers false, and `failure()` says why.

#include <QImage>
#include <QString>

#include <memory>

#include "platform/Printer.h"

namespace platform {

class PrinterObject {
  public:
    // A document named `documentName` on the printer in use.
    explicit PrinterObject(const QString& documentName);
    ~PrinterObject();
    PrinterObject(const PrinterObject&) = delete;
    PrinterObject& operator=(const PrinterObject&) = delete;

    const PrinterInfo& printer() const { return printer_; }
    // The printable area, in millimetres.
    double ScaleWidth() const { return printer_.pageWidthMm; }
    double ScaleHeight() const { return printer_.pageHeightMm; }
    // Twips per device pixel across the page.
    double TwipsPerPixelX() const { return printer_.TwipsPerPixelX(); }

    // Pen width of Line and Box, in device pixels.
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    void setFontName(const QString& face);
    void setFontSize(double points);
    void setFontBold(bool bold);

    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void setCurrentX(double x) { currentX_ = x; }
    void setCurrentY(double y) { currentY_ = y; }

    // A line from (x1, y1) to (x2, y2), which becomes the current position.
    void Line(double x1, double y1, double x2, double y2, COLORREF colour = RGB(0, 0, 0));
    // A box with corners (x1, y1) and (x2, y2): outlined, or filled in the colour.
    void Box(double x1, double y1, double x2, double y2, COLORREF colour = RGB(0, 0, 0),
             bool filled = false);
    // The picture scaled into the rectangle at (x, y), w x h.
    void PaintPicture(const QImage& picture, double x, double y, double w, double h);
    // One line of text at the current position; the position moves to the start of the next line
    // (x 0, y down by the text's height).
    void Print(const QString& text);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // Ends the document: the page goes to the printer. False, with the reason in failure(), when
    // it did not.
    bool EndDoc();
    // Why the document did not reach the printer; empty while it can.
    const QString& failure() const { return failure_; }
    // The file a "PDF file" document went to.
    QString outputFile() const { return job_ ? job_->outputFile() : QString(); }

  private:
    // The page to draw on, starting the document at the first call; null once it failed.
    Canvas* page();
    void fail(const QString& why);
    void applyFont();
    int px(double mm) const;
    int py(double mm) const;

    PrinterInfo printer_;
    QString documentName_;
    std::unique_ptr<PrintJob> job_;
    bool started_ = false;
    bool ended_ = false;
    QString failure_;
    int drawWidth_ = 1;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool fontBold_ = false;
    Font font_;
    double currentX_ = 0;
    double currentY_ = 0;
    // Text is measured in the page's font on a surface of its own (a page may have no pixels).
    mutable Canvas measure_{0, 0};
};

}  // namespace platform
