#pragma once
// The one way the program connects a handler to what the operator, a window or a timer does.
//
// A handler runs as an event of its own (`handleEvent`), named after its control and event the
// way the error report names a window's handler ("cmdapplybull click", "PtScroll change"): a
// fault inside it reaches the common error exit, with the error window and the errors file, and
// the report names the handler that failed rather than the routine whose window it opened. A fault
// never passes out into Qt, which would end the process with neither.
//
// `QObject::connect` is used nowhere else in the program (a test reads the sources for it).
// Whatever a window does in an event function of its own (a paint, a mouse press, a close) goes
// through `handleEvent` as well, and `EventTrap` (the program's application object) catches what
// might still come out of any event, as a last resort.

#include <QApplication>
#include <QByteArray>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/ErrorTrap.h"

namespace platform {

// The name the error report gives a handler: the control's object name (its window's when it has
// none) and the event in lower case, as a window's handlers are named ("comok click").
QString eventRoutineName(const QObject* control, const QByteArray& signalName);

// Calls `handler` with the signal's arguments, or with none when it takes none. The call it does
// not make depends on the handler's type as a parameter here, so no compiler looks into it.
template <class Handler, class... Args>
void callHandler(Handler& handler, Args&&... args) {
    if constexpr (std::is_invocable_v<Handler&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

// Connects `handler` to `signal` of `sender` for as long as `context` lives. The handler takes all
// the signal's arguments or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, const QObject* context,
                                Handler handler) {
    const QByteArray signalName = QMetaMethod::fromSignal(signal).name();
    const QPointer<const QObject> control(sender);
    return QObject::connect(
        sender, signal, context,
        [control, signalName, handler = std::move(handler)](auto&&... args) mutable {
            handleEvent(eventRoutineName(control.data(), signalName),
                        [&] { callHandler(handler, std::forward<decltype(args)>(args)...); });
        });
}

// Runs `handler` as an event of its own once the event loop is back, for as long as `context`
// lives.
void afterThisEvent(const QObject* context, std::function<void()> handler);

// The program's application object: every event it delivers is trapped as `handleEvent` traps a
// handler, so that even a fault some event function let out ends in the error window and the
// errors file rather than in an abort.
class EventTrap : public QApplication {
  public:
    EventTrap(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
