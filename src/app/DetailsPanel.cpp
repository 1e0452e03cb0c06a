/*
 * Prints coloured lines of text into a picture box that grows as it fills, inside a fixed viewport
 * with a scroll bar. A listing starts with the reset, which shrinks the box to the viewport and
 * clears it; each print then adds to the box and widens the scroll range. The widgets are looked
 * up by name in the window on every call, so no state is kept here.
 */
#include "app/DetailsPanel.h"

#include <QScrollBar>
#include <QWidget>

#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"

namespace {
struct Panel {
    platform::PictureBox* picport;
    platform::PictureBox* filedet;
    QScrollBar* filedetscroll;
};

Panel panelOf(QWidget& window) {
    Panel p{window.findChild<platform::PictureBox*>("picport"),
            window.findChild<platform::PictureBox*>("filedet"),
            window.findChild<QScrollBar*>("filedetscroll")};
    if (!p.picport || !p.filedet || !p.filedetscroll)
        platform::raiseFault(platform::errInvalidCall,
                             "The window " + window.objectName() + " has no details panel");
    return p;
}

// Colour words are matched exactly, in capitals; any other word, an empty one included, gives
// index 0, black.
int paletteIndexOf(const QString& colour) {
    if (colour == "RED") return 12;
    if (colour == "BLU") return 1;
    if (colour == "GRN") return 2;
    return 0;
}
}  // namespace

void resetfiledetails(QWidget& window) {
    const Panel p = panelOf(window);
    p.filedetscroll->setEnabled(false);
    p.filedetscroll->setMaximum(1);
    p.filedet->resize(p.filedet->width(), int(p.picport->ScaleHeight()));
    p.filedet->Cls();
}

void printfiledetail(QWidget& window, const QString& text, const QString& bold, int size,
                     const QString& colour) {
    const Panel p = panelOf(window);
    platform::PictureBox& det = *p.filedet;
    det.setFontBold(bold == "B");
    det.setFontSize(size);
    det.setForeColor(platform::QBColor(paletteIndexOf(colour)));

    const int y = CInt(det.CurrentY());
    const int lineHeight = CInt(det.TextHeight(text));
    // Grows the box by one line when the text would not fit: with a height of 300, a line of 15
    // and the pen at 290, 290 > 285 makes it 315.
    if (y > det.height() - lineHeight) det.resize(det.width(), det.height() + lineHeight);
    det.Print(text);

    const int viewport = int(p.picport->ScaleHeight());
    if (det.height() > viewport) {
        p.filedetscroll->setEnabled(true);
        const int max = det.height() - viewport;
        p.filedetscroll->setMaximum(max);
        // The range is what the viewport cannot show. An overflow of 500 gives steps of 10 and
        // pages of 100; the floor of 1 keeps a small overflow scrollable.
        const int small = qMax(1, int(CInt(max / 50.0)));
        p.filedetscroll->setSingleStep(small);
        p.filedetscroll->setPageStep(10 * small);
    }
    DoEvents();
}
