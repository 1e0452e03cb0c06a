#pragma once
// A window's own control found among the children of one of its frames by its control name.
// A control that is not there is a fault of the window's making, never passed over.

#include <QObject>
#include <QString>

#include "platform/ErrorTrap.h"

namespace platform {

template <class T>
T* namedChild(const QObject& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (!child)
        raiseFault(errInvalidCall, "No control " + name + " in " + parent.objectName());
    return child;
}

}  // namespace platform
