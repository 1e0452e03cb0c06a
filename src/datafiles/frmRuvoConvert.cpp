/*
 * A fixed-size dialog that shows the sampling texts of the file named in `ruvoConvertState()` and
 * leaves the chosen point reduction in that same shared state, where 0 means that the button was
 * not pressed.
 */
#include "datafiles/frmRuvoConvert.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "datafiles/RuvoConvert.h"
#include "platform/ControlBinding.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"

frmRuvoConvert::frmRuvoConvert() : platform::Form("frmRuvoConvert") {
    setWindowTitle("Convert Ruvo file");
    comproceed.onClick = [this] { comproceed_Click(); };
    currenttype.setFontBold(true);
    platform::placeTwips(platform::boundWidget<QLabel>(currenttype, this, "currenttype"), 240, 240,
                         4800, 285);
    platform::placeTwips(platform::boundWidget<QLabel>(currentrate, this, "currentrate"), 240, 600,
                         4800, 285);
    platform::placeTwips(platform::boundWidget<QLabel>(Label2, this, "Label2"), 240, 1080, 4800,
                         285);
    platform::placeTwips(platform::boundWidget<QComboBox>(pointconvert, this, "pointconvert"), 240,
                         1440, 3000, 315);
    platform::placeTwips(platform::boundWidget<QPushButton>(comproceed, this, "comproceed"), 3600,
                         1380, 1200, 435);
    // The labels end at 240 + 4800 = 5040 twips, so a width of 5280 leaves the same 240 margin on
    // the right as on the left.
    setFixedSize(platform::twipsToPixelsX(5280), platform::twipsToPixelsY(2160));
    platform::setKeyButtons(*this, "comproceed", "");
}

void frmRuvoConvert::Form_Load() {
    // Until OK is pressed this time, no choice is made.
    ruvoConvertState().PointReduction = 0;
    // `RuvoConvertFile` has to be set before the form loads, as the captions are taken from it
    // only here.
    const RuvoSamplingTexts texts = ruvoSamplingTextsOf(ruvoConvertState().RuvoConvertFile);
    currenttype.setCaption(texts.currenttype);
    currentrate.setCaption(texts.currentrate);
    pointconvert.setListIndex(0);
}

void frmRuvoConvert::comproceed_Click() {
    // Indexed by the position in `pointconvert`, so the order must match its entries: index 2
    // gives a reduction of 5.
    static constexpr qint16 reductions[] = {1, 2, 5, 10};
    // Keeps the lookup inside the four reductions: an index of -1 becomes 0 and gives 1.
    const int chosen = std::clamp(pointconvert.ListIndex(), 0, 3);
    ruvoConvertState().PointReduction = reductions[chosen];
    unload();
}
