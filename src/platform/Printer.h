#pragma once
// The printers the program prints on, and a print job as a drawing surface.
//
// The printer list holds the system's print queues (as the print system lists them) and, last, the
// "PDF file" printer, which writes each document to <data root>/Printouts/<document name>.pdf on
// an A4 page with 5 mm margins (a printable area of 200 x 287 mm at 600 dpi), so that printing
// works on a machine with no printer. The printer in use is the system's default queue until the
// operator chooses one, and "PDF file" when the system has none.
//
// A job goes through the calls the printing routines are written in: CreateDC for the printer in
// use, StartDoc, StartPage, drawing on the job's canvas in device pixels, EndPage, EndDoc. Each
// call answers whether it worked, so that a document that did not reach the printer is never
// reported as printed.
//
// Tests install a test printer that records the job's calls and the drawing on each page (any page
// size and resolution), and reaches no real printer.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "platform/Canvas.h"
#include "platform/PaperFactors.h"

namespace platform {

// The name of the printer that writes PDF files.
inline const QString kPdfPrinterName = QStringLiteral("PDF file");

struct PrinterInfo {
    QString DeviceName;
    QString DriverName;
    // 1 monochrome, 2 colour.
    int ColorMode = 1;
    // A resolution in dots per inch (0 or more), or a draft-to-high quality code (-1 to -4).
    int PrintQuality = 0;
    int dpiX = 600;
    int dpiY = 600;
    // The printable area.
    double pageWidthMm = 0.0;
    double pageHeightMm = 0.0;
    bool isPdf = false;
    bool isTest = false;

    // The printable area in twips.
    double ScaleWidthTwips() const { return mmToDots(pageWidthMm, kTwipsPerInch); }
    double ScaleHeightTwips() const { return mmToDots(pageHeightMm, kTwipsPerInch); }
    // Twips per device pixel.
    double TwipsPerPixelX() const { return kTwipsPerInch / dpiX; }
    double TwipsPerPixelY() const { return kTwipsPerInch / dpiY; }
};

// The printers, in the order the print system lists them, then "PDF file" (a test printer, when
// one is installed, stands first).
std::vector<PrinterInfo> installedPrinters();
// The printer in use: the one chosen, else the system's default queue, else "PDF file".
PrinterInfo currentPrinter();
// Makes the printer of that device name the printer in use for the rest of the program's run
// (the system's default is not changed). False, changing nothing, when no such printer is listed.
bool setCurrentPrinter(const QString& deviceName);

// ---- the test printer

struct TestPrinterSetup {
    QString DeviceName = QStringLiteral("Test printer");
    int ColorMode = 2;
    int dpiX = 100;
    int dpiY = 100;
    double pageWidthMm = 200.0;
    double pageHeightMm = 287.0;
    // Pages keep their pixels (to look at as pictures); off, only the calls are recorded.
    bool keepPixels = false;
    // Calls that fail, to show how the routines handle a printer that refuses them.
    bool failCreateDC = false;
    bool failStartDoc = false;
    bool failEndPage = false;
    bool failEndDoc = false;
};

struct TestPrinterRecord {
    // "CreateDC", "StartDoc <name>", "StartPage", "EndPage", "EndDoc", "DeleteDC", in order.
    QStringList calls;
    // Every page's drawing calls, on surfaces named "page1", "page2", ...
    std::shared_ptr<DrawingRecorder> drawing = std::make_shared<DrawingRecorder>();
    // Pages with their pixels (when the test printer keeps them).
    std::vector<QImage> pages;
};

// Installs the test printer, first in the list and in use; returns what it records. A second
// installation replaces the first. Reset with the rest of the shared state.
std::shared_ptr<TestPrinterRecord> installTestPrinter(const TestPrinterSetup& wanted = {});

// ---- a job

class PrintJob {
  public:
    virtual ~PrintJob() = default;
    // False when the printer refused the document (nothing reaches it).
    virtual bool StartDoc(const QString& documentName) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    // The open page, in device pixels from the printable area's top-left corner.
    virtual Canvas& canvas() = 0;
    const PrinterInfo& printer() const { return printer_; }
    // The file the document goes to ("PDF file"), named from StartDoc on; it appears only when
    // EndDoc succeeds. Empty for a print queue.
    QString outputFile() const { return outputFile_; }
    // Why the output file was not written, in words ("the disk is full"), once StartDoc or
    // EndDoc failed for it; empty when nothing is known.
    QString outputRefused() const { return outputRefused_; }

  protected:
    explicit PrintJob(PrinterInfo printer) : printer_(std::move(printer)) {}
    PrinterInfo printer_;
    QString outputFile_;
    QString outputRefused_;
};

// For a sentence that a job's output file could not be written: ": " and why, when known.
QString refusedBecause(const PrintJob& job);

// A job on the printer (its device context); null when it cannot be made.
std::unique_ptr<PrintJob> CreateDC(const PrinterInfo& printer);

// The folder the "PDF file" printer writes to: <data root>/Printouts.
QString printoutsFolder();

}  // namespace platform
