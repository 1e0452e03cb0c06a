#pragma once
// The view of the core's text windows (release notes, file details): a read-only text box in a
// fixed-pitch font over a Close button at the right, optionally under a heading.

#include <QString>

class QWidget;

namespace platform {
class CommandButton;
class Label;
class TextBox;
}  // namespace platform

// Lays the controls out on `window`; the widgets carry the controls' names.
void buildTextWindowView(QWidget* window, platform::Label* heading, const char* headingName,
                         platform::TextBox& text, const char* textName,
                         platform::CommandButton& close, const char* closeName);
