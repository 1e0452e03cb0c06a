#pragma once
// Binds widgets to the plain controls of platform/Controls.h: the widget shows the control's
// state and follows every change of it; what the operator does in the widget is set on the
// control (raising its event) at the edge of an event, so a fault in a handler takes the road of
// platform::handleEvent. The widget may go first; the control must outlive its bindings' use.

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace platform {

class CheckBox;
class ComboBox;
class Frame;
class CommandButton;
class Label;
class OptionButton;
class TabStrip;
class TextBox;
class UpDown;

void bindControl(TextBox& box, QLineEdit* widget);
void bindControl(TextBox& box, QPlainTextEdit* widget);
void bindControl(Label& label, QLabel* widget);
void bindControl(CommandButton& button, QPushButton* widget);
void bindControl(CheckBox& box, QCheckBox* widget);
void bindControl(OptionButton& option, QRadioButton* widget);
void bindControl(ComboBox& combo, QComboBox* widget);
void bindControl(Frame& frame, QGroupBox* widget);
// The tab widget's pages stand for the strip's tabs, in order.
void bindControl(TabStrip& strip, QTabWidget* widget);

// A new widget of type W bound to the control, named `name` when one is given (tests and
// pictures find it by that name).
template <class W, class C>
W* boundWidget(C& control, QWidget* parent, const char* name = nullptr) {
    auto* w = new W(parent);
    if (name) w->setObjectName(name);
    bindControl(control, w);
    return w;
}

// An up-down control's widget: an up and a down arrow (named "up" and "down"), each click on
// one raising the control's event.
QWidget* upDownWidget(UpDown& control, QWidget* parent, const char* name = nullptr);

// A tab widget bound to the strip, with a page for each of its tabs laid out top to bottom.
// Every caption stays in sight: the window widens rather than scrolling its tabs.
QTabWidget* tabWidgetFor(TabStrip& strip, QWidget* parent, const char* name = nullptr);
// The top-to-bottom layout of page `index` of a tab widget made by tabWidgetFor.
QVBoxLayout* tabPage(QTabWidget* tabs, int index);

// The Enter key presses none of the window's buttons: a dialog would otherwise press its first
// one from whatever box or list the operator is in. Call once its buttons are made.
void noDefaultButtons(QWidget* window);

}  // namespace platform
