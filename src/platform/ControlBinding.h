#pragma once
// Binds widgets to the plain controls of platform/Controls.h: the widget shows the control's
// state and follows every change of it; what the operator does in the widget is set on the
// control (raising its event) at the edge of an event, so a fault in a handler takes the road of
// platform::handleEvent. The widget may go first; the control must outlive its bindings' use.

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {

class CheckBox;
class ComboBox;
class CommandButton;
class Label;
class OptionButton;
class TabStrip;
class TextBox;

void bindControl(TextBox& box, QLineEdit* widget);
void bindControl(TextBox& box, QPlainTextEdit* widget);
void bindControl(Label& label, QLabel* widget);
void bindControl(CommandButton& button, QPushButton* widget);
void bindControl(CheckBox& box, QCheckBox* widget);
void bindControl(OptionButton& option, QRadioButton* widget);
void bindControl(ComboBox& combo, QComboBox* widget);
// The tab widget's pages stand for the strip's tabs, in order.
void bindControl(TabStrip& strip, QTabWidget* widget);

}  // namespace platform
