#pragma once
// The scrolling details panel that several windows carry: the viewport picture `picport`, the
// content picture `filedet` inside it, which grows downwards as lines are printed, and the
// vertical scroll bar `filedetscroll` (whose Change handler, each window's own, moves `filedet`
// within `picport`). Each window hands its own three controls to the routines.

#include <QString>

class QScrollBar;
namespace platform {
class PictureBox;
}

struct DetailsPanel {
    platform::PictureBox* picport = nullptr;
    platform::PictureBox* filedet = nullptr;
    QScrollBar* filedetscroll = nullptr;
};

// Empties the panel: the scroll bar disabled with maximum 1, the content as high as the viewport.
// A panel missing one of its controls is a fault.
void resetfiledetails(const DetailsPanel& panel);

// Prints one line in the panel: bold when `bold` is "B", `size` points, colour "RED", "BLU",
// "GRN" or "BLK" (anything else black); the content grows when the line would not fit, and the
// scroll bar then covers what lies below the viewport.
void printfiledetail(const DetailsPanel& panel, const QString& text, const QString& bold, int size,
                     const QString& colour);
