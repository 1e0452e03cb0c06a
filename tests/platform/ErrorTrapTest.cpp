/*
 * Checks that a fault is reported under the routine and step where it happened. RoutineScope names
 * a routine in the shared errorContext() and setStep numbers its progress; a normal return puts
 * the caller's entry back, while a fault passing out leaves the failed routine's entry for the
 * report. A caller that catches takes the context back with resumeRoutine or with its next
 * setStep. The small functions below build these situations, and the tests run them through
 * handleEvent or faultNumberOf and then read the context.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ErrorTrap.h"
#include "support/TarvikTest.h"

using namespace platform;

class ErrorTrapTest : public TarvikTest {};

namespace {
// Opens no RoutineScope, so its fault is reported under whichever routine the context names at the
// time.
void innerWithoutTrap() {
    raiseFault(errFileNotFound);
}
void trappedHelper() {
    const RoutineScope routine("Utilities_helper");
    setStep(2);
}
void trappedOuter() {
    const RoutineScope routine("Module_outer");
    setStep(4);
    trappedHelper();  // returns normally: the outer routine is back at its step
    innerWithoutTrap();
}
// The fault leaves from step 3, and the context stays at "Utilities_failing", 3 after the scope
// has unwound.
void failingHelper() {
    const RoutineScope routine("Utilities_failing");
    setStep(3);
    raiseFault(errOverflow);
}
void outerCallingAFailingHelper() {
    const RoutineScope routine("Module_outer");
    setStep(1);
    failingHelper();
}
void outerGoingOnAfterACaughtFault() {
    const RoutineScope routine("Module_outer");
    setStep(5);
    try {
        failingHelper();
    } catch (const RuntimeFault&) {
        // Without this the context would still name the helper, and the next fault would be
        // reported as "Utilities_failing", step 3, instead of "Module_outer", step 5.
        resumeRoutine();
    }
    innerWithoutTrap();
}
void outerTakingAStepAfterACaughtFault() {
    const RoutineScope routine("Module_outer");
    setStep(5);
    try {
        failingHelper();
    } catch (const RuntimeFault&) {
    }
    // Taking a step brings back the routine's name as well as its number, so the fault below is
    // reported as "Module_outer", step 6.
    setStep(6);
    innerWithoutTrap();
}
}  // namespace

TEST_F(ErrorTrapTest, TheReportNamesTheRoutineAndStepWhereTheFaultHappened) {
    struct Case {
        const char* name;
        void (*work)();
        const char* routine;
        int step;
        int number;
    };
    const Case cases[] = {
        // A routine called earlier has put the caller's context back.
        {"after a call", trappedOuter, "Module_outer", 4, errFileNotFound},
        // The fault passes out of the routine it happened in: its context stays.
        {"inside a call", outerCallingAFailingHelper, "Utilities_failing", 3, errOverflow},
        // The caller caught the helper's fault and went on: a later fault is its own.
        {"after a caught fault", outerGoingOnAfterACaughtFault, "Module_outer", 5, errFileNotFound},
        // Or caught it without resuming and took its next step: the step is its own.
        {"a step after a caught fault", outerTakingAStepAfterACaughtFault, "Module_outer", 6,
         errFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reported fault leaves its context behind, so each case starts from an empty one.
        // ErrorTrapping is part of the same object and has to be set after this.
        errorContext() = ErrorContext{};
        errorContext().ErrorTrapping = true;
        QString routine;
        // No case expects -1 or 0 here, so a handler that was never called cannot pass.
        int step = -1, number = 0;
        setErrorExitHandler([&](const RuntimeFault& f) {
            routine = errorContext().RoutineName;
            step = errorContext().RoutineStep;
            number = f.number();
            // Ends with 0 to differ from the 1 that a fault gives when trapping is off.
            EndProgram(0);
        });
        EXPECT_EQ(expectProgramEnd([&] { handleEvent(c.work); }), 0);
        EXPECT_EQ(routine, c.routine);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(number, c.number);
    }
}

TEST_F(ErrorTrapTest, ARoutinePutsTheCallersContextBackOnReturn) {
    setFormContext("Introscreen");
    {
        const RoutineScope outer("Form activate");
        setStep(4);
        {
            const RoutineScope window("Form load", "Setup");
            EXPECT_EQ(errorContext().RoutineName, "Form load");
            // A new routine starts at step 0 and does not take over its caller's 4.
            EXPECT_EQ(errorContext().RoutineStep, 0);
            EXPECT_EQ(errorContext().FormContext, "Setup");
            setStep(9);
            {
                // Opened without a window name, unlike the scope around it.
                const RoutineScope inner("Utilities_logstatus");
                setStep(1);
            }
            EXPECT_EQ(errorContext().RoutineName, "Form load");
            EXPECT_EQ(errorContext().RoutineStep, 9);
            EXPECT_EQ(errorContext().FormContext, "Setup");
        }
        EXPECT_EQ(errorContext().RoutineName, "Form activate");
        EXPECT_EQ(errorContext().RoutineStep, 4);
        EXPECT_EQ(errorContext().FormContext, "Introscreen");
        // A fault the caller traps itself leaves the failed routine's context in place, until the
        // caller resumes its own.
        EXPECT_EQ(faultNumberOf(failingHelper), errOverflow);
        EXPECT_EQ(errorContext().RoutineName, "Utilities_failing");
        EXPECT_EQ(errorContext().RoutineStep, 3);
        resumeRoutine();
        EXPECT_EQ(errorContext().RoutineName, "Form activate");
        EXPECT_EQ(errorContext().RoutineStep, 4);
        EXPECT_EQ(errorContext().FormContext, "Introscreen");
        {
            // A window's routine that catches resumes under its own window.
            const RoutineScope window("Form load", "Setup");
            setStep(2);
            EXPECT_EQ(faultNumberOf(failingHelper), errOverflow);
            resumeRoutine();
            EXPECT_EQ(errorContext().RoutineName, "Form load");
            EXPECT_EQ(errorContext().RoutineStep, 2);
            EXPECT_EQ(errorContext().FormContext, "Setup");
        }
        // The inner routine caught a fault and resumed, yet its return still restores its caller.
        EXPECT_EQ(errorContext().RoutineName, "Form activate");
    }
    EXPECT_EQ(errorContext().RoutineName, "");
    EXPECT_EQ(errorContext().RoutineStep, 0);
}

TEST_F(ErrorTrapTest, WithTrappingOffTheErrorWindowIsNotReached) {
    bool reached = false;
    // The handler only notes the call and does not end the program, so the 1 below comes from the
    // path without it.
    setErrorExitHandler([&](const RuntimeFault&) { reached = true; });
    // With trapping off the operator gets a plain message with the fault's text, and then the
    // program ends.
    msgbox.expect(vbOK, "File not found");
    EXPECT_EQ(expectProgramEnd([] { handleEvent(trappedOuter); }), 1);
    EXPECT_FALSE(reached);
}

TEST_F(ErrorTrapTest, StandardExceptionsBecomeFaults) {
    EXPECT_EQ(faultFrom(std::out_of_range("x")).number(), errSubscript);
    EXPECT_EQ(faultFrom(std::bad_alloc()).number(), errOutOfMemory);
    // A RuntimeFault passed in keeps its own error and is not turned into a general one.
    EXPECT_EQ(faultFrom(RuntimeFault(errOverflow)).description(), "Overflow");
}
