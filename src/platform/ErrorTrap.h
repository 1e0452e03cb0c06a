#pragma once
// The error context and the road of a trapped fault.
//
// Every routine that traps faults records its name for as long as it runs and its step as it goes
// (`RoutineScope`, `setStep`); on return the caller's name and step are back. A fault is a C++
// exception (`RuntimeFault`, or any std::exception, which is treated as one). It travels to the
// edge of the event, where `handleEvent` hands it to the common error exit registered by the
// application core - or, with trapping off, takes the default course: a message and the end of the
// program. The program ends only through `EndProgram`, which tests replace so that they can watch
// the close-down.

#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace platform {

// The fault numbers the program reports, as the error window shows them.
enum FaultNumber : int {
    errReturnWithoutGosub = 3,
    errInvalidCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscript = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileName = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDeviceIO = 57,
    errFileExists = 58,
    errBadRecordLength = 59,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errBadRecordNumber = 63,
    errPermissionDenied = 70,
    errDiskNotReady = 71,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errApplicationDefined = 1000,
};

// The usual description of a fault number ("Overflow", "File not found", ...).
QString faultDescription(int number);

// A run-time fault: a failed file or device operation, an overflow, an index out of range.
class RuntimeFault : public std::exception {
  public:
    explicit RuntimeFault(int number, QString description = {});
    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    int number_;
    QString description_;
    std::string what_;
};

[[noreturn]] void raiseFault(int number, const QString& description = {});

// The fault an arbitrary exception stands for (std::out_of_range is a subscript fault, bad_alloc
// out of memory, anything else an application-defined fault with the exception's text).
RuntimeFault faultFrom(const std::exception& e);

// Thrown by the test replacement of `EndProgram`, so a test sees the end without its process
// ending.
class ProgramEnded : public std::exception {
  public:
    explicit ProgramEnded(int code) : code_(code) {}
    int code() const { return code_; }
    const char* what() const noexcept override { return "program ended"; }

  private:
    int code_;
};

// The error context shared by the whole program.
struct ErrorContext {
    QString RoutineName;         // trapped routine entered most recently
    QString FormContext;         // window whose Load/Activate/Unload ran most recently
    qint16 RoutineStep = 0;      // step inside the running routine (the report's "Level")
    qint16 ErrorNumber = 0;      // set by the error window when it loads
    QString ErrorText;           // set by the error window when it loads
    bool ErrorTrapping = false;  // arms the trap of every trapped routine
};
ErrorContext& errorContext();

// A trapped routine for as long as it runs: records its name with step 0 (and, for a window's own
// Load or Activate, the window's label as the form context), and on return puts the caller's
// routine, step and form context back, so a fault after a call is reported where it happened.
// A fault passing out of the routine leaves the context as the fault found it: the error report
// names the routine and step that failed. A caller that catches such a fault and goes on calls
// `resumeRoutine()` to be back in its own context.
class RoutineScope {
  public:
    explicit RoutineScope(const QString& name);
    RoutineScope(const QString& name, const QString& formContext);
    ~RoutineScope();
    RoutineScope(const RoutineScope&) = delete;
    RoutineScope& operator=(const RoutineScope&) = delete;

  private:
    friend void setStep(int step);
    friend void setFormContext(const QString& label);
    friend void resumeRoutine();

    QString callerName_;
    QString callerForm_;
    qint16 callerStep_;
    int faultsInFlight_;
    // This routine's own context as it stands, for `resumeRoutine`.
    QString name_;
    QString form_;
    qint16 step_ = 0;
    RoutineScope* outer_;
};

// Back in the context of the innermost routine still running (its name, its latest step and form
// context), after it caught a fault that a routine it called left behind.
void resumeRoutine();

void setStep(int step);
void setFormContext(const QString& label);

// The one way the program ends. Production: quits the event loop and the process. Tests replace
// the handler with one that throws ProgramEnded (it must not return).
[[noreturn]] void EndProgram(int code = 0);
void setEndProgramHandler(std::function<void(int)> handler);

// The common error exit (the application core registers its error window and close-down here).
// It is called with the fault and must not return.
void setErrorExitHandler(std::function<void(const RuntimeFault&)> handler);
[[noreturn]] void errorExit(const RuntimeFault& fault);

// Runs one event's work. A fault inside goes to the error exit while ErrorTrapping is on; with it
// off, the default course: a message box with the description, then the end of the program.
// ProgramEnded always passes through.
void handleEvent(const std::function<void()>& work);
// The same for a handler of its own name (its control and event, "comok click"): the error report
// names it when the fault was raised in its own code or in a routine of no name of its own.
void handleEvent(const QString& routine, const std::function<void()>& work);
// Where a fault caught at the edge of an event goes (as in handleEvent). Does not return.
[[noreturn]] void faultAtEventEdge(const std::exception& e);

}  // namespace platform
