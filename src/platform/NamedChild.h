#pragma once
// A window's own controls by their control names: made with the name, and found among the
// children of one of its frames. A control that is not there is a fault of the window's making,
// never passed over.

#include <QObject>
#include <QString>

#include <utility>

#include "platform/ErrorTrap.h"

namespace platform {

// A new control of a window, given its control name (the constructor's arguments follow).
template <class T, class... Args>
T* newNamed(const char* name, Args&&... args) {
    auto* control = new T(std::forward<Args>(args)...);
    control->setObjectName(name);
    return control;
}

template <class T>
T* namedChild(const QObject& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    if (!child) raiseFault(errInvalidCall, "No control " + name + " in " + parent.objectName());
    return child;
}

}  // namespace platform
