/*
 * Builds the widgets of a text window, binds them to the caller's controls and stacks them in a
 * column. The widgets belong to `window`, which deletes them.
 */
#include "app/TextWindowView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ControlBinding.h"

void buildTextWindowView(QWidget* window, platform::Label* heading, const char* headingName,
                         platform::TextBox& text, const char* textName,
                         platform::CommandButton& close, const char* closeName) {
    auto* layout = new QVBoxLayout(window);
    // A null heading leaves the label out, and `headingName` is then not used.
    if (heading) {
        auto* label = new QLabel(window);
        label->setObjectName(headingName);
        platform::bindControl(*heading, label);
        layout->addWidget(label);
    }
    auto* box = new QPlainTextEdit(window);
    box->setObjectName(textName);
    box->setReadOnly(true);
    // Long lines scroll sideways instead of wrapping, so columns lined up in the fixed-pitch font
    // stay lined up.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFont(QFont("Courier New", 10));
    platform::bindControl(text, box);
    layout->addWidget(box);
    auto* button = new QPushButton(window);
    button->setObjectName(closeName);
    platform::bindControl(close, button);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button);
    layout->addLayout(buttons);
}
