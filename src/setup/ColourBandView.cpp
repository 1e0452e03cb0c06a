/*
 * Builds the framed band of log colours and paints it. Presses go straight to the caller's
 * function, so the choice of a colour is made there and not here. The caller paints the band
 * separately with paintColourBand.
 */
#include "setup/ColourBandView.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "display/ReviewTracks.h"
#include "platform/ErrorTrap.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"

QGroupBox* colourBandFrame(QWidget* parent, const char* frameName, QSize size,
                           std::function<void(int button, double x, double width)> press,
                           platform::PictureBox*& band) {
    auto* frame = new QGroupBox("Log colour", parent);
    frame->setObjectName(frameName);
    auto* layout = new QVBoxLayout(frame);
    auto* b = new platform::PictureBox(frame);
    b->setObjectName("logdisp_colourbox");
    b->setFixedSize(size);
    b->setToolTip("Click on band to change selected log colour");
    // The handler outlives this call, so it holds its own copy of `press`.
    b->MouseDown = [b, press](int button, int, double x, double) {
        platform::handleEvent([&] { press(button, x, b->ScaleWidth()); });
    };
    layout->addWidget(b);
    band = b;
    return frame;
}

void paintColourBand(platform::PictureBox& band) {
    const int tp = platform::twipsPerPixelX();
    // The painter takes twips: 200 pixels at 15 twips each are passed as 3000.
    logdisp_colourpaint(band.hdc(), band.width() * tp, band.height() * tp, tp);
    band.update();
}
