#pragma once
// Driving the print window as the operator does: clicking a list's row, typing into a box.

#include <QLineEdit>

#include "platform/SBList.h"

inline void clickRow(platform::SBList* list, int row) {
    list->setListIndex(row);
    list->onClick();
}

inline void type(QLineEdit* box, const QString& text) {
    box->setText(text);
    Q_EMIT box->textEdited(text);
}
