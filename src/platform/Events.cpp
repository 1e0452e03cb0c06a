/*
 * Turns a signal into the name the error report shows, and runs work under the fault trap.
 * Deferred work starts from the event loop through `handleEvent`, while the application object
 * wraps Qt's own delivery, so a std::exception from either goes on to the error exit.
 */
#include "platform/Events.h"

#include <QTimer>
#include <QWidget>

namespace platform {

namespace {
// A signal as the event a window's handler is named after.
QString eventWord(const QByteArray& signal) {
    static const struct {
        const char* signal;
        const char* event;
    } words[] = {
        {"clicked", "click"},
        {"triggered", "click"},
        {"activated", "click"},
        {"itemClicked", "click"},
        {"tabBarClicked", "click"},
        {"itemDoubleClicked", "dblclick"},
        {"doubleClicked", "dblclick"},
        {"textEdited", "change"},
        {"textChanged", "change"},
        {"editTextChanged", "change"},
        {"valueChanged", "change"},
        {"currentChanged", "change"},
        {"currentRowChanged", "change"},
        {"currentIndexChanged", "change"},
        {"timeout", "timer"},
        {"keyPress", "keypress"},
    };
    // A signal outside the table keeps its own name in lower case: "cellEntered" becomes
    // "cellentered".
    for (const auto& w : words)
        if (signal == w.signal) return QString::fromLatin1(w.event);
    return QString::fromLatin1(signal).toLower();
}
}  // namespace

QString eventRoutineName(const QObject* control, const QByteArray& signalName) {
    QString name = control ? control->objectName() : QString();
    // A null control, as when the sender is already destroyed, leaves the event word alone:
    // "click".
    if (name.isEmpty()) {
        if (const auto* widget = qobject_cast<const QWidget*>(control))
            name = widget->window()->objectName();
    }
    const QString event = eventWord(signalName);
    return name.isEmpty() ? event : name + " " + event;
}

void afterThisEvent(const QObject* context, std::function<void()> handler) {
    // The zero timer fires only after control returns to the event loop, and not at all once the
    // context is destroyed.
    QTimer::singleShot(0, context, [handler = std::move(handler)] { handleEvent(handler); });
}

EventTrap::EventTrap(int& argc, char** argv) : QApplication(argc, argv) {}

bool EventTrap::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnded&) {
        // ProgramEnded is itself a std::exception, so it must be caught first; the next clause
        // would report it as a fault.
        throw;
    } catch (const std::exception& e) {
        faultAtEventEdge(e);
    }
}

}  // namespace platform
