#include "platform/ErrorTrap.h"

#include <QCoreApplication>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "platform/CursorClip.h"
#include "platform/MsgBox.h"
#include "platform/SharedState.h"

namespace platform {

QString faultDescription(int number) {
    switch (number) {
        case errReturnWithoutGosub:
            return "Return without GoSub";
        case errInvalidCall:
            return "Invalid procedure call or argument";
        case errOverflow:
            return "Overflow";
        case errOutOfMemory:
            return "Out of memory";
        case errSubscript:
            return "Subscript out of range";
        case errDivisionByZero:
            return "Division by zero";
        case errTypeMismatch:
            return "Type mismatch";
        case errBadFileName:
            return "Bad file name or number";
        case errFileNotFound:
            return "File not found";
        case errBadFileMode:
            return "Bad file mode";
        case errFileAlreadyOpen:
            return "File already open";
        case errDeviceIO:
            return "Device I/O error";
        case errFileExists:
            return "File already exists";
        case errBadRecordLength:
            return "Bad record length";
        case errDiskFull:
            return "Disk full";
        case errInputPastEnd:
            return "Input past end of file";
        case errBadRecordNumber:
            return "Bad record number";
        case errPermissionDenied:
            return "Permission denied";
        case errDiskNotReady:
            return "Disk not ready";
        case errPathFileAccess:
            return "Path/File access error";
        case errPathNotFound:
            return "Path not found";
        default:
            return "Application-defined or object-defined error";
    }
}

RuntimeFault::RuntimeFault(int number, QString description)
    : number_(number),
      description_(description.isEmpty() ? faultDescription(number) : std::move(description)),
      what_(QString("%1 %2").arg(number_).arg(description_).toStdString()) {}

void raiseFault(int number, const QString& description) {
    throw RuntimeFault(number, description);
}

RuntimeFault faultFrom(const std::exception& e) {
    if (auto* f = dynamic_cast<const RuntimeFault*>(&e)) return *f;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return RuntimeFault(errOutOfMemory);
    if (dynamic_cast<const std::out_of_range*>(&e)) return RuntimeFault(errSubscript);
    if (dynamic_cast<const std::overflow_error*>(&e)) return RuntimeFault(errOverflow);
    return RuntimeFault(errApplicationDefined, QString::fromLocal8Bit(e.what()));
}

namespace {
struct Handlers {
    std::function<void(int)> endProgram;
    std::function<void(const RuntimeFault&)> errorExit;
};
Handlers& handlers() {
    static Handlers h;
    return h;
}
}  // namespace

ErrorContext& errorContext() {
    return ownedState<ErrorContext>();
}

namespace {
// The routines running now, innermost first (each scope links to the one it was entered from).
RoutineScope* innermostRoutine = nullptr;
}  // namespace

RoutineScope::RoutineScope(const QString& name)
    : callerName_(errorContext().RoutineName),
      callerForm_(errorContext().FormContext),
      callerStep_(errorContext().RoutineStep),
      faultsInFlight_(std::uncaught_exceptions()),
      name_(name),
      form_(errorContext().FormContext),
      outer_(innermostRoutine) {
    innermostRoutine = this;
    auto& c = errorContext();
    c.RoutineName = name;
    c.RoutineStep = 0;
}

RoutineScope::RoutineScope(const QString& name, const QString& formContext) : RoutineScope(name) {
    setFormContext(formContext);
}

RoutineScope::~RoutineScope() {
    innermostRoutine = outer_;
    // Unwinding for a fault: the context stays the fault's for the report.
    if (std::uncaught_exceptions() > faultsInFlight_) return;
    auto& c = errorContext();
    c.RoutineName = callerName_;
    c.RoutineStep = callerStep_;
    c.FormContext = callerForm_;
}

void setStep(int step) {
    auto& c = errorContext();
    c.RoutineStep = static_cast<qint16>(step);
    if (!innermostRoutine) return;
    innermostRoutine->step_ = static_cast<qint16>(step);
    // A step is taken by the routine running now: after a fault it caught without resuming, the
    // context still names the failed callee, and a later fault must not be reported as the
    // callee's at the caller's step.
    c.RoutineName = innermostRoutine->name_;
    c.FormContext = innermostRoutine->form_;
}

void setFormContext(const QString& label) {
    errorContext().FormContext = label;
    if (innermostRoutine) innermostRoutine->form_ = label;
}

void resumeRoutine() {
    const RoutineScope* r = innermostRoutine;
    if (!r) return;
    auto& c = errorContext();
    c.RoutineName = r->name_;
    c.RoutineStep = r->step_;
    c.FormContext = r->form_;
}

void EndProgram(int code) {
    if (handlers().endProgram) {
        handlers().endProgram(code);
        // A replacement must not return; if it does, end the way production does.
    }
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
    std::exit(code);
}

void setEndProgramHandler(std::function<void(int)> handler) {
    handlers().endProgram = std::move(handler);
}

void setErrorExitHandler(std::function<void(const RuntimeFault&)> handler) {
    handlers().errorExit = std::move(handler);
}

void errorExit(const RuntimeFault& fault) {
    // A panel may hold the pointer: the report must be answerable with the mouse.
    releasecursorclip();
    if (handlers().errorExit) handlers().errorExit(fault);
    // No error window registered (or it returned): report plainly and end.
    MsgBox(QString("Run-time error '%1':\r\n\r\n%2").arg(fault.number()).arg(fault.description()),
           vbOKOnly | vbCritical);
    EndProgram(1);
}

void faultAtEventEdge(const std::exception& e) {
    RuntimeFault fault = faultFrom(e);
    if (errorContext().ErrorTrapping) errorExit(fault);
    releasecursorclip();
    MsgBox(QString("Run-time error '%1':\r\n\r\n%2").arg(fault.number()).arg(fault.description()),
           vbOKOnly | vbCritical);
    EndProgram(1);
}

void handleEvent(const std::function<void()>& work) {
    try {
        work();
    } catch (const ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        faultAtEventEdge(e);
    }
}

void handleEvent(const QString& routine, const std::function<void()>& work) {
    try {
        // Left as the fault found it when one passes out, so the report names where it was raised.
        QString formAfter;
        {
            const RoutineScope scope(routine);
            work();
            formAfter = errorContext().FormContext;
        }
        // The window a handler loaded or unloaded stays the form context after it, as it does
        // after a window's own event: only the handler's name is its own.
        errorContext().FormContext = formAfter;
    } catch (const ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        faultAtEventEdge(e);
    }
}

}  // namespace platform
