#include "printing/PrintNotes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <memory>

#include "core/HoleNotes.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "printing/PageNumbers.h"
#include "printing/PrintPage.h"
#include "printing/PrintedFile.h"
#include "printing/ProgramLogo.h"
#include "state/PrintState.h"

using namespace platform;

namespace {

constexpr float kBodyTop = 38.0f;  // below the logo band (10 + 24) and 4 mm of space
constexpr float kLineStep = 4.0f;
constexpr float kBodyLeft = 30.0f;

qint16 toInteger(double v) {
    return qint16(std::clamp(roundHalfEven(v), -32768.0, 32767.0));
}

// Copies a logo whole into the rectangle at (x, y), wMm x hMm.
void stretchLogo(PrintPage& p, const QImage& logo, float x, float y, float wMm, float hMm) {
    Canvas work(logo.width(), logo.height());
    work.setPixels(logo, RGB(255, 255, 255));
    p.dc.StretchBlt(p.x(x), p.y(y), toInteger(wMm * p.pxX), toInteger(hMm * p.pxY), work, 0, 0,
                    logo.width(), logo.height());
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void printerError(const QString& text) {
    MsgBox(text, vbCritical, QStringLiteral("Printer access error"));
}

// The document as a whole did not reach the printer: a printout to a file names the file.
void documentRefused(const PrintJob& job) {
    if (job.outputFile().isEmpty())
        printerError(
            QStringLiteral("The notes were not printed: the printer refused the document."));
    else
        printerError("The notes were not printed: " + native(job.outputFile()) +
                     " could not be written" + refusedBecause(job) + ".");
}

void pageRefused(qint32 page) {
    printerError("The notes were not printed completely: the printer refused page " +
                 QString::number(page) + ".");
}

// The whole notes file, byte for byte; false, after a message naming it, when it cannot be read.
bool readNotesFile(const QString& path, QByteArray& text) {
    QFile file(path);
    if (platform::openFileForReading(file)) {
        text = file.readAll();
        if (file.error() == QFileDevice::NoError) return true;
    }
    MsgBox("The notes were not printed: " + native(path) + " cannot be read.", vbExclamation,
           QStringLiteral("Notes"));
    return false;
}

struct RunningPrintout {
    bool& flag;
    explicit RunningPrintout(bool& f) : flag(f) { flag = true; }
    ~RunningPrintout() { flag = false; }
    RunningPrintout(const RunningPrintout&) = delete;
    RunningPrintout& operator=(const RunningPrintout&) = delete;
};

}  // namespace

qint32 notesTextEnd(const QByteArray& text) {
    const qint32 L = qint32(text.size());
    if (text.endsWith("\r\n")) return L - 2;
    if (text.endsWith('\n') || text.endsWith('\r')) return L - 1;
    return L;
}

void getnotesline(Canvas& dc, const PrinterInfo& printer, const QByteArray& text, qint32& position,
                  QString& line, bool& dateFlag) {
    RoutineScope routine(QStringLiteral("Logprintexport_getnotesline"));
    const qint32 L = qint32(text.size());
    const qint32 p = std::max<qint32>(1, position);
    const float limit = float(printer.pageWidthMm) - 50.0f;
    const PrintPage measure = PrintPage::of(dc, printer);
    auto at = [&](qint32 i) { return text.at(i - 1); };
    auto chars = [&](qint32 from, qint32 count) {
        return QString::fromLatin1(text.constData() + from - 1, count);
    };

    // The characters before the line's end (or the text's).
    qint32 e = p;
    while (e <= L && at(e) != '\r' && at(e) != '\n') ++e;
    const qint32 run = e - p;
    // The shortest run from p whose width reaches the limit (run + 1 when none does). Widths grow
    // with the run, so halving finds it with few measurements however long the paragraph.
    auto reaches = [&](qint32 k) { return measure.widthMm(chars(p, k)) >= limit; };
    qint32 lo = 0, hi = run + 1;
    if (limit <= 0.0f)
        hi = 0;
    else
        while (lo + 1 < hi) {
            const qint32 mid = lo + (hi - lo) / 2;
            if (reaches(mid))
                hi = mid;
            else
                lo = mid;
        }
    // The candidate: that run and one more character.
    const qint32 n = hi + 1;
    if (n > run) {
        // The line ends before the width is reached: up to its line end, which is passed over.
        line = chars(p, run);
        qint32 next = e;
        if (e <= L) next = at(e) == '\r' && e < L && at(e + 1) == '\n' ? e + 2 : e + 1;
        position = next;
    } else {
        const QString candidate = chars(p, n);
        const qint32 s = qint32(candidate.lastIndexOf(QLatin1Char(' '))) + 1;
        if (s >= 20) {
            // Broken after the last blank, which stays at the end of this line.
            line = candidate.left(s);
            position = p + s;
        } else {
            // No blank far enough in: cut inside the word.
            line = candidate;
            position = p + n;
        }
    }
    dateFlag = readsAsDateOrTime(line.mid(4));
}

void printnotesheader(Canvas& dc, const PrinterInfo& printer, LOGFONT& lf, qint32 page,
                      qint32 pages) {
    RoutineScope routine(QStringLiteral("Logprintexport_printnotesheader"));
    const float W = float(printer.pageWidthMm), H = float(printer.pageHeightMm);
    const double tppY = printer.TwipsPerPixelY();
    PrintPage p = PrintPage::of(dc, printer);
    SelectedForStep pen(dc, CreatePen(PS_SOLID, 0, RGB(0, 0, 0)));

    dc.MoveToEx(p.x(20), p.y(10));
    dc.LineTo(p.x(W - 10), p.y(10));
    dc.LineTo(p.x(W - 10), p.y(H - 10));
    dc.LineTo(p.x(20), p.y(H - 10));
    dc.LineTo(p.x(20), p.y(10));
    p.line(19, H / 2, 21, H / 2);
    p.line(2, H / 2, 4, H / 2);

    // The program's logo, 20 mm high, after the pause that has always let the picture settle.
    DoEvents();
    Wait(250);
    const QImage logo = programLogo();
    const float logoW = 20.0f * float(logo.width()) / float(logo.height());
    stretchLogo(p, logo, 22, 12, logoW, 20);
    const float Lw = logoW + 2.0f;

    // The company's, at most 40 mm wide and then centred in the 20 mm band.
    float Rw = 22.0f;
    const QImage company = companyLogo();
    if (!company.isNull()) {
        const float sw = float(company.width()), sh = float(company.height());
        float w = 20.0f * sw / sh, h = 20.0f, offset = 0.0f;
        if (w > 40.0f) {
            w = 40.0f;
            h = 40.0f * sh / sw;
            offset = (20.0f - h) / 2.0f;
        }
        stretchLogo(p, company, W - 12.0f - w, 12.0f + offset, w, h);
        Rw = w + 2.0f;
    }
    p.line(20, 34, W - 10, 34);

    auto centred = [&](float y, const QString& text) {
        p.text(20.0f + Lw + (W - 30.0f - Lw - Rw - p.widthMm(text)) / 2.0f, y, text);
    };
    float holeLine = 0;
    {
        SelectedForStep font(dc, printFont(lf, 20, true, tppY));
        centred(11, QStringLiteral("NOTES"));
        const QString hole = "Hole : " + printState().PrintHole;
        holeLine = float(dc.GetTextExtentPoint32(hole).cy) / p.pxY;
        centred(19, hole);
    }
    SelectedForStep font(dc, printFont(lf, 10, true, tppY));
    const QDateTime now = Now();
    centred(19.0f + holeLine + 1.0f, "Printed on " + Format(now, "dddd, dd-mmm-yyyy") + "  " +
                                         Format(now, "hh:mm am/pm") + "   Page " +
                                         QString::number(page) + " of " + QString::number(pages));
}

bool printnotes() {
    RoutineScope routine(QStringLiteral("Logprintexport_printnotes"));
    PrintState& ps = printState();
    // The printout yields to the screen on every page; a second one meanwhile is not started.
    if (ps.PrintRunning) {
        printStillRunning();
        return false;
    }
    const PrinterInfo printer = currentPrinter();
    const float H = float(printer.pageHeightMm);
    const double tppY = printer.TwipsPerPixelY();
    ps.PrintPageWidth = float(printer.pageWidthMm);
    const QString file = QFileInfo(ps.PrintFileName).fileName();
    ps.PrintHole = file.section(QLatin1Char('_'), 0, 0);
    const QString document = "Tarvik - " + file.left(std::max<qsizetype>(0, file.size() - 4));

    // The text first: notes that cannot be read start no job.
    QByteArray text;
    if (!readNotesFile(ps.PrintFileName, text)) return false;
    const qint32 end = notesTextEnd(text);

    RunningPrintout running(ps.PrintRunning);
    const std::unique_ptr<PrintJob> job = CreateDC(printer);
    if (!job) {
        printerError("The notes were not printed: the printer " + printer.DeviceName +
                     " cannot be used.");
        return false;
    }
    Canvas& dc = job->canvas();
    dc.SetBkMode(TRANSPARENT);
    if (!job->StartDoc(document)) {
        documentRefused(*job);
        return false;
    }
    if (!job->StartPage()) {
        pageRefused(1);
        return false;
    }
    LOGFONT lf;
    lf.lfFaceName = QStringLiteral("Arial");
    // Every line is measured in the body font in both passes, so the page total of the count is
    // the number of pages printed.
    LOGFONT bodyRecord = lf;
    SelectedForStep bodyFont(dc, printFont(bodyRecord, 10, false, tppY));
    auto pageFull = [&](float y, qint32 position) { return y > H - 20.0f && position <= end; };

    qint32 pages = 1;
    QString line;
    bool dateLine = false;
    {
        float y = kBodyTop;
        qint32 position = 1;
        while (position <= end) {
            getnotesline(dc, printer, text, position, line, dateLine);
            y += kLineStep;
            if (pageFull(y, position)) {
                ++pages;
                y = kBodyTop;
            }
        }
    }

    PrintPage p = PrintPage::of(dc, printer);
    qint32 page = 1;
    float y = kBodyTop;
    qint32 position = 1;
    printnotesheader(dc, printer, lf, page, pages);
    while (position <= end) {
        getnotesline(dc, printer, text, position, line, dateLine);
        {
            SelectedForStep font(dc, printFont(lf, 10, dateLine, tppY));
            p.text(kBodyLeft, y, line);
        }
        y += kLineStep;
        if (pageFull(y, position)) {
            if (!job->EndPage()) {
                pageRefused(page);
                return false;
            }
            if (!job->StartPage()) {
                pageRefused(page + 1);
                return false;
            }
            ++page;
            printnotesheader(dc, printer, lf, page, pages);
            y = kBodyTop;
        }
    }
    if (!job->EndPage()) {
        pageRefused(page);
        return false;
    }
    if (!job->EndDoc()) {
        documentRefused(*job);
        return false;
    }
    tellPrintedFile(QStringLiteral("Notes"), *job);
    return true;
}

void printStillRunning() {
    MsgBox(QStringLiteral("A printout is still running: print again when it has finished."),
           vbExclamation, QStringLiteral("Print"));
}

void printsonic_1() {
    RoutineScope routine(QStringLiteral("Logprintexport_printsonic_1"));
}
