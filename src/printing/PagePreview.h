#pragma once
// The one-page previews of a printout on the print window's page picture, drawn with the
// picture's own methods in its scale (millimetres of the printable page): the legends, the grids,
// the depth or time labels, the lithology column and the traces, in their colours and widths
// (every trace continuous). The single-panel page and the two-panel ("API Standard") page each
// have their own; both read the window's boxes as they are typed, and the plot logs.

#include "printing/LogHeading.h"

struct PrintWindowModel;
namespace platform {
class PictureBox;
}

// The legends' type on the page picture: the picture's Arial, 5 points for the printout's 10 and
// in proportion for any other, measured in the picture's millimetres. The legends are laid out in
// it as the printout's headings are in the printer's (plotHeadings), so that they read on the
// window's picture, a page a few hundred pixels high.
HeadingType previewHeadingType(platform::PictureBox& picpage);

// The two-panel page.
void drawpreviewstyle(const PrintWindowModel& window, platform::PictureBox& picpage);
// The single-panel page.
void drawpreviewstyle_1(const PrintWindowModel& window, platform::PictureBox& picpage);
// The preview of the page style chosen (`PrintStyle`).
void drawpagepreview(const PrintWindowModel& window, platform::PictureBox& picpage);
