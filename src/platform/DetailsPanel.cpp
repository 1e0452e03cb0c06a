#include "platform/DetailsPanel.h"

#include <QScrollBar>

#include <cmath>
#include <limits>

#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"

namespace {
const DetailsPanel& checked(const DetailsPanel& p) {
    if (!p.picport || !p.filedet || !p.filedetscroll)
        platform::raiseFault(platform::errInvalidCall, "The details panel is not built");
    return p;
}

// The panel yields to the message loop as it fills, so that the window stays alive and shows the
// lines coming; but at most once in a frame of the screen: a yield repaints the panel and its
// scroll bar, which costs many times a line, and a listing of a thousand lines spent seconds
// painting lines that no one could see go by.
constexpr qint64 kYieldEveryMs = 20;
qint64 lastYieldMs = std::numeric_limits<qint64>::max();

void yieldNowAndThen() {
    const qint64 now = platform::clock().elapsedMs();
    // (A clock that went back, a test's new one, counts as time gone by.)
    if (now >= lastYieldMs && now - lastYieldMs < kYieldEveryMs) return;
    DoEvents();
    lastYieldMs = platform::clock().elapsedMs();
}

int paletteIndexOf(const QString& colour) {
    if (colour == "RED") return 12;
    if (colour == "BLU") return 1;
    if (colour == "GRN") return 2;
    return 0;
}
}  // namespace

void resetfiledetails(const DetailsPanel& panel) {
    const DetailsPanel& p = checked(panel);
    p.filedetscroll->setEnabled(false);
    p.filedetscroll->setMaximum(1);
    // The room the panel kept for its last listing stays for the next: its memory is written
    // already, where fresh memory costs more than the line printed on it.
    p.filedet->resize(p.filedet->width(), int(p.picport->ScaleHeight()));
    p.filedet->Cls();
}

void printfiledetail(const DetailsPanel& panel, const QString& text, const QString& bold, int size,
                     const QString& colour) {
    const DetailsPanel& p = checked(panel);
    platform::PictureBox& det = *p.filedet;
    det.setFontBold(bold == "B");
    det.setFontSize(size);
    det.setForeColor(platform::QBColor(paletteIndexOf(colour)));

    // The content grows as far as a widget can, past the 32,767 pixels of an Integer: lines of 8
    // points reach there after some 2,700 lines, and after some 1,400 on a screen of 192 dots an
    // inch (the equipment window's calibration details of a large tool of two modes). Its
    // picture keeps room for twice what it holds whenever it outgrows its room, so
    // that a line costs the same however many stand above it: a picture made afresh and copied
    // for every line took minutes for such a tool.
    const double y = det.CurrentY();
    const int lineHeight = int(std::lround(det.TextHeight(text)));
    if (y > det.height() - lineHeight) {
        const int grown = det.height() + lineHeight;
        if (grown > det.reservedHeight()) det.reserveHeight(2 * grown);
        det.resize(det.width(), grown);
    }
    det.Print(text);

    const int viewport = int(p.picport->ScaleHeight());
    if (det.height() > viewport) {
        p.filedetscroll->setEnabled(true);
        const int max = det.height() - viewport;
        p.filedetscroll->setMaximum(max);
        const int small = qMax(1, int(CInt(max / 50.0)));
        p.filedetscroll->setSingleStep(small);
        p.filedetscroll->setPageStep(10 * small);
    }
    yieldNowAndThen();
}
