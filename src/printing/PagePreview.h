#pragma once
// The one-page previews of a printout on the print window's page picture, drawn with the
// picture's own methods in its scale (millimetres of the printable page): the legends, the grids,
// the depth or time labels, the lithology column and the traces, in their colours and widths
// (every trace continuous). The single-panel page and the two-panel ("API Standard") page each
// have their own; both read the window's boxes as they are typed, and the plot logs.

struct PrintWindowModel;
namespace platform {
class PictureBox;
}

// The two-panel page.
void drawpreviewstyle(const PrintWindowModel& window, platform::PictureBox& picpage);
// The single-panel page.
void drawpreviewstyle_1(const PrintWindowModel& window, platform::PictureBox& picpage);
// The preview of the page style chosen (`PrintStyle`).
void drawpagepreview(const PrintWindowModel& window, platform::PictureBox& picpage);
