#include "platform/Printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <optional>

#include "platform/BinaryFile.h"
#include "platform/NameBytes.h"
#include "platform/Paths.h"
#include "platform/SharedState.h"
#include "platform/WholeFile.h"

namespace platform {

namespace {

struct PrinterState {
    // The printer chosen in the program; empty until one is.
    QString chosen;
    std::optional<TestPrinterSetup> testSetup;
    std::shared_ptr<TestPrinterRecord> testRecord;
};

PrinterState& printerState() {
    return ownedState<PrinterState>();
}

PrinterInfo pdfPrinter() {
    PrinterInfo p;
    p.DeviceName = kPdfPrinterName;
    p.DriverName = QStringLiteral("PDF writer");
    p.ColorMode = 2;
    p.PrintQuality = 600;
    p.dpiX = p.dpiY = 600;
    p.pageWidthMm = 200.0;
    p.pageHeightMm = 287.0;
    p.isPdf = true;
    return p;
}

PrinterInfo testPrinter(const TestPrinterSetup& s) {
    PrinterInfo p;
    p.DeviceName = s.DeviceName;
    p.DriverName = QStringLiteral("test");
    p.ColorMode = s.ColorMode;
    p.PrintQuality = s.dpiX;
    p.dpiX = s.dpiX;
    p.dpiY = s.dpiY;
    p.pageWidthMm = s.pageWidthMm;
    p.pageHeightMm = s.pageHeightMm;
    p.isTest = true;
    return p;
}

PrinterInfo queuePrinter(const QPrinterInfo& info) {
    PrinterInfo p;
    p.DeviceName = info.printerName();
    p.DriverName = info.makeAndModel().isEmpty() ? QStringLiteral("cups") : info.makeAndModel();
    const auto modes = info.supportedColorModes();
    p.ColorMode = modes.contains(QPrinter::Color) ? 2 : 1;
    QPrinter printer(info, QPrinter::HighResolution);
    p.dpiX = p.dpiY = std::max(printer.resolution(), 1);
    p.PrintQuality = p.dpiX;
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    p.pageWidthMm = area.width();
    p.pageHeightMm = area.height();
    return p;
}

// A document name as a file name: separators cannot make it reach another folder.
QString pdfBaseName(const QString& documentName) {
    // A run named in bytes that are no UTF-8 gives its printout the name as it shows: Qt's PDF
    // writer opens its file by a name Qt can reach.
    QString name = holdsKeptBytes(documentName) ? readableName(documentName) : documentName;
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == QChar(0)) c = '_';
    if (name.isEmpty() || name == "." || name == "..") name = QStringLiteral("Printout");
    return name;
}

// The first name for the document's PDF that no file in the folder has: the document's name, then
// the name followed by " (2)", " (3)" and so on. An earlier printout is never written over; a file
// that takes the name while the pages are drawn makes EndDoc take the next free one (the job's
// output file names the file written).
QString freePdfPath(const QString& folder, const QString& documentName) {
    const QString base = joinPath(folder, pdfBaseName(documentName));
    QString path = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = base + QStringLiteral(" (%1).pdf").arg(n);
    return path;
}

// Whether the PDF at path was written whole. Qt's PDF writer says nothing of a disk that refuses
// its bytes: it ends as if the file were whole. A whole PDF ends in "%%EOF" after the place of its
// cross-reference table, which the writer counts from every byte it meant to write; a file the
// disk cut short, or that lost bytes on the way, has no such end or no table at that place.
bool pdfWrittenWhole(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    if (!f.seek(std::max<qint64>(0, size - 1024))) return false;
    const QByteArray tail = f.readAll();
    if (!tail.trimmed().endsWith("%%EOF")) return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0) return false;
    bool number = false;
    const qint64 table =
        tail.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&number);
    if (!number || table < 0 || table + 4 > size || !f.seek(table)) return false;
    return f.read(4) == "xref";
}

// Why a PDF the writer ended was not written whole, as far as the disk tells: its disk full, or
// the file at the largest size this user may write; otherwise the disk took part of it only.
QString pdfRefusal(const QString& path) {
    struct statvfs disk {};
    if (::statvfs(nameBytes(path).constData(), &disk) == 0 && disk.f_bavail == 0)
        return systemErrorText(ENOSPC);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        QFileInfo(path).size() >= qint64(limit.rlim_cur))
        return systemErrorText(EFBIG);
    return QStringLiteral("the disk took part of it only");
}

// A job through Qt's printer: a print queue or the PDF writer.
class QtPrintJob : public PrintJob {
  public:
    explicit QtPrintJob(PrinterInfo info) : PrintJob(std::move(info)) {
        if (printer_.isPdf) {
            qprinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            qprinter_->setOutputFormat(QPrinter::PdfFormat);
            qprinter_->setResolution(printer_.dpiX);
            qprinter_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                 QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
        } else {
            qprinter_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(printer_.DeviceName),
                                                   QPrinter::HighResolution);
        }
        qprinter_->setFullPage(false);
        canvas_ = std::make_unique<Canvas>(qprinter_.get());
    }

    ~QtPrintJob() override {
        // A document abandoned half-way is not sent.
        if (started_ && !ended_) {
            qprinter_->abort();
            canvas_->endPainting();
        }
        // Nor is a half-written PDF left behind (the whole file's temporary file goes with it);
        // an earlier printout of the same name stays whole.
    }

    bool valid() const { return qprinter_->isValid(); }

    bool StartDoc(const QString& documentName) override {
        if (started_) return false;
        qprinter_->setDocName(documentName);
        qprinter_->setCreator(QStringLiteral("Tarvik"));
        if (printer_.isPdf) {
            // The pages go to a file of their own (WholeFile), which becomes the printout only
            // once the document ended well and is whole on the disk.
            const QString folder = printoutsFolder();
            outputFile_ = freePdfPath(folder, documentName);
            if (!QDir().mkpath(folder)) return false;
            try {
                pdf_.emplace(outputFile_, WholeFile::New);
            } catch (const RuntimeFault& f) {
                outputRefused_ = writeFailureText(f);
                return false;
            }
            qprinter_->setOutputFileName(pdf_->path());
        }
        QPainter* painter = canvas_->devicePainter();
        started_ = painter && painter->isActive();
        return started_;
    }

    bool StartPage() override {
        if (!started_ || ended_ || pageOpen_) return false;
        if (pages_ > 0 && !qprinter_->newPage()) return false;
        ++pages_;
        pageOpen_ = true;
        return true;
    }

    bool EndPage() override {
        if (!pageOpen_) return false;
        pageOpen_ = false;
        return true;
    }

    bool EndDoc() override {
        if (!started_ || ended_) return false;
        ended_ = true;
        QPainter* painter = canvas_->devicePainter();
        const bool ok = painter && painter->isActive() && painter->end();
        canvas_->endPainting();
        if (!ok || pageOpen_ || pages_ == 0 || qprinter_->printerState() == QPrinter::Error)
            return false;
        if (!pdf_) return true;
        if (!pdfWrittenWhole(pdf_->path())) {
            outputRefused_ = pdfRefusal(pdf_->path());
            return false;
        }
        try {
            pdf_->putInPlace();
        } catch (const RuntimeFault& f) {
            if (f.number() != errFileExists) {
                outputRefused_ = writeFailureText(f);
                return false;
            }
            // A file that took the name while the pages were drawn keeps it: the next free one
            // is taken.
            outputFile_ = freePdfPath(QFileInfo(outputFile_).absolutePath(), qprinter_->docName());
            try {
                pdf_->putInPlace(outputFile_);
            } catch (const RuntimeFault& again) {
                outputRefused_ = writeFailureText(again);
                return false;
            }
        }
        return true;
    }

    Canvas& canvas() override { return *canvas_; }

  private:
    std::unique_ptr<QPrinter> qprinter_;
    std::unique_ptr<Canvas> canvas_;
    bool started_ = false;
    bool ended_ = false;
    bool pageOpen_ = false;
    int pages_ = 0;
    std::optional<WholeFile> pdf_;
};

// The test printer's job: every call recorded, every page drawn on one surface whose recorded
// name follows the page.
class TestPrintJob : public PrintJob {
  public:
    TestPrintJob(PrinterInfo info, TestPrinterSetup wanted,
                 std::shared_ptr<TestPrinterRecord> record)
        : PrintJob(std::move(info)), spec_(std::move(wanted)), record_(std::move(record)) {
        const int w = spec_.keepPixels ? int(mmToDots(spec_.pageWidthMm, spec_.dpiX) + 0.5) : 0;
        const int h = spec_.keepPixels ? int(mmToDots(spec_.pageHeightMm, spec_.dpiY) + 0.5) : 0;
        canvas_ = std::make_unique<Canvas>(w, h);
        canvas_->setRecorder(record_->drawing, QStringLiteral("page0"));
        record_->calls << QStringLiteral("CreateDC");
    }
    ~TestPrintJob() override { record_->calls << QStringLiteral("DeleteDC"); }

    bool StartDoc(const QString& documentName) override {
        record_->calls << QStringLiteral("StartDoc ") + documentName;
        started_ = !spec_.failStartDoc;
        return started_;
    }
    bool StartPage() override {
        record_->calls << QStringLiteral("StartPage");
        if (!started_) return false;
        ++pages_;
        canvas_->setRecorder(record_->drawing, QStringLiteral("page%1").arg(pages_));
        if (spec_.keepPixels) canvas_->fillSurface(RGB(255, 255, 255));
        return true;
    }
    bool EndPage() override {
        record_->calls << QStringLiteral("EndPage");
        if (!started_) return false;
        if (spec_.keepPixels) record_->pages.push_back(canvas_->image().copy());
        return !spec_.failEndPage;
    }
    bool EndDoc() override {
        record_->calls << QStringLiteral("EndDoc");
        return started_ && !spec_.failEndDoc;
    }
    Canvas& canvas() override { return *canvas_; }

  private:
    TestPrinterSetup spec_;
    std::shared_ptr<TestPrinterRecord> record_;
    std::unique_ptr<Canvas> canvas_;
    bool started_ = false;
    int pages_ = 0;
};

}  // namespace

std::vector<PrinterInfo> installedPrinters() {
    std::vector<PrinterInfo> list;
    const PrinterState& s = printerState();
    if (s.testSetup) list.push_back(testPrinter(*s.testSetup));
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        list.push_back(queuePrinter(info));
    list.push_back(pdfPrinter());
    return list;
}

PrinterInfo currentPrinter() {
    const PrinterState& s = printerState();
    const std::vector<PrinterInfo> list = installedPrinters();
    if (!s.chosen.isEmpty()) {
        for (const PrinterInfo& p : list)
            if (p.DeviceName == s.chosen) return p;
    }
    if (s.testSetup) return testPrinter(*s.testSetup);
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    if (!systemDefault.isEmpty()) {
        for (const PrinterInfo& p : list)
            if (p.DeviceName == systemDefault) return p;
    }
    return pdfPrinter();
}

bool setCurrentPrinter(const QString& deviceName) {
    for (const PrinterInfo& p : installedPrinters()) {
        if (p.DeviceName == deviceName) {
            printerState().chosen = deviceName;
            return true;
        }
    }
    return false;
}

std::shared_ptr<TestPrinterRecord> installTestPrinter(const TestPrinterSetup& wanted) {
    PrinterState& s = printerState();
    s.testSetup = wanted;
    s.testRecord = std::make_shared<TestPrinterRecord>();
    s.chosen = wanted.DeviceName;
    return s.testRecord;
}

std::unique_ptr<PrintJob> CreateDC(const PrinterInfo& printer) {
    const PrinterState& s = printerState();
    if (printer.isTest) {
        if (!s.testSetup || !s.testRecord) return nullptr;
        if (s.testSetup->failCreateDC) {
            s.testRecord->calls << QStringLiteral("CreateDC failed");
            return nullptr;
        }
        return std::make_unique<TestPrintJob>(printer, *s.testSetup, s.testRecord);
    }
    auto job = std::make_unique<QtPrintJob>(printer);
    if (!job->valid()) return nullptr;
    return job;
}

QString refusedBecause(const PrintJob& job) {
    return job.outputRefused().isEmpty() ? QString() : ": " + job.outputRefused();
}

QString printoutsFolder() {
    return joinPath(dataRoot(), QStringLiteral("Printouts"));
}

}  // namespace platform
