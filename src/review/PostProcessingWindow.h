#pragma once
// What the ELK and EAL windows share: their message picture and buttons, and the progress a
// processing shows in the picture.

#include <QPushButton>
#include <QRect>

#include <functional>

#include "review/PostProcessing.h"

namespace platform {
class PictureBox;
}

// A rectangle given in twips, in pixels.
QRect twipsRect(int left, int top, int width, int height);

// The white picture the progress texts are shown in, hidden until a processing starts.
platform::PictureBox* progressPicture(QWidget* parent, const QRect& where);

// A button of the window, named as its handler knows it, calling `click` as an event.
QPushButton* windowButton(QWidget* parent, const QString& name, const QString& caption,
                          const QRect& where, std::function<void()> click);

// " Standby ..." while `process` runs, then what it did.
void processWithProgress(platform::PictureBox& picmessage,
                         const std::function<RunFileChangeResult(PostProcessCount&)>& process);
