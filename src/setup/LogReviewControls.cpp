#include "setup/LogReviewControls.h"

#include "platform/SharedState.h"

const QStringList kPlotTypeTexts = {
    "Truncation at edge of channel area", "Truncation at edge of plot",
    "Wrap at edge of channel area", "Wrap at edge of plot"};

LogReviewControls::LogReviewControls() {
    for (auto& box : logdisp_plottype)
        box = std::make_unique<platform::ComboBox>(platform::ComboBox::DropdownList, kPlotTypeTexts);
    reset();
}

void LogReviewControls::reset() {
    logdisplay_list.Clear();
    logavailable_list.Clear();
    logdisp_colour.fill(0);
    logdisp_colourVisible.fill(false);
    for (int r = 0; r < Places; ++r) {
        logdisp_LHSvalue[size_t(r)].setText("10.0");
        logdisp_RHSvalue[size_t(r)].setText("10.0");
        logdisp_plottype[size_t(r)]->setListIndex(0);
    }
}

LogReviewControls& logReviewControls() {
    static LogReviewControls* controls = [] {
        auto* c = new LogReviewControls();
        platform::onReset([c] { c->reset(); });
        return c;
    }();
    return *controls;
}
