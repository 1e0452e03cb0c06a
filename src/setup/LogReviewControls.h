#pragma once
// The controls of the setup window's "Log review" tab that the rest of the program keeps in step
// with the review display table: the list of displayed logs, the list of logs available, each
// shown place's colour box, range boxes and plot-type box. They live apart from any widget, so
// the track moves of the review display and the file manager's plot set them whether the window
// is shown or not; the window binds its views to them.

#include <QString>

#include <array>
#include <memory>

#include "platform/Controls.h"
#include "platform/GdiObjects.h"

class LogReviewControls {
  public:
    static constexpr int Places = 6;

    LogReviewControls();
    LogReviewControls(const LogReviewControls&) = delete;
    LogReviewControls& operator=(const LogReviewControls&) = delete;

    // "Logs displayed" and "Logs available" (lists: the selected entry is ListIndex).
    platform::ComboBox logdisplay_list{platform::ComboBox::DropdownList};
    platform::ComboBox logavailable_list{platform::ComboBox::DropdownList};
    // Place r (0 to 5): its colour box's back colour and visibility, its range boxes and its
    // plot-type box (the four plot-type texts).
    std::array<platform::COLORREF, Places> logdisp_colour{};
    std::array<bool, Places> logdisp_colourVisible{};
    std::array<platform::TextBox, Places> logdisp_LHSvalue;
    std::array<platform::TextBox, Places> logdisp_RHSvalue;
    std::array<std::unique_ptr<platform::ComboBox>, Places> logdisp_plottype;

    // Back to the design state (empty lists, "10.0" in the range boxes, plot type 0).
    void reset();
};

// The four plot types in value order, as every plot-type box lists them.
extern const QStringList kPlotTypeTexts;

// The one set of these controls (reset between test cases).
LogReviewControls& logReviewControls();
