#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ErrorTrap.h"
#include "support/TarvikTest.h"

using namespace platform;

class ErrorTrapTest : public TarvikTest {};

namespace {
void innerWithoutTrap() {
    raiseFault(errFileNotFound);
}
void trappedHelper() {
    enterRoutine("Utilities_helper");
    setStep(2);
}
void trappedOuter() {
    enterRoutine("Module_outer");
    setStep(4);
    trappedHelper();  // entered last, returns normally
    innerWithoutTrap();
}
}  // namespace

TEST_F(ErrorTrapTest, FaultReachesTheErrorExitWithTheLastEnteredRoutine) {
    errorContext().ErrorTrapping = true;
    QString routine;
    int step = -1, number = 0;
    setErrorExitHandler([&](const RuntimeFault& f) {
        routine = errorContext().RoutineName;
        step = errorContext().RoutineStep;
        number = f.number();
        EndProgram(0);
    });
    EXPECT_EQ(expectProgramEnd([] { handleEvent(trappedOuter); }), 0);
    EXPECT_EQ(routine, "Utilities_helper");
    EXPECT_EQ(step, 2);
    EXPECT_EQ(number, errFileNotFound);
}

TEST_F(ErrorTrapTest, WithTrappingOffTheErrorWindowIsNotReached) {
    bool reached = false;
    setErrorExitHandler([&](const RuntimeFault&) { reached = true; });
    msgbox.expect(vbOK, "File not found");
    EXPECT_EQ(expectProgramEnd([] { handleEvent(trappedOuter); }), 1);
    EXPECT_FALSE(reached);
}

TEST_F(ErrorTrapTest, StandardExceptionsBecomeFaults) {
    EXPECT_EQ(faultFrom(std::out_of_range("x")).number(), errSubscript);
    EXPECT_EQ(faultFrom(std::bad_alloc()).number(), errOutOfMemory);
    EXPECT_EQ(faultFrom(RuntimeFault(errOverflow)).description(), "Overflow");
}
