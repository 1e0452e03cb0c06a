// The one reading of a typed number: what each kind of box takes, and the message that refuses the
// rest.

#include <gtest/gtest.h>

#include "core/BoxNumbers.h"
#include "support/TarvikTest.h"

// Adds nothing of its own; the second test uses the message box that TarvikTest provides.
class BoxNumbersTest : public TarvikTest {};

// The wording follows the kind of fault. A number beyond a limit is told that limit alone, even
// -1E400, which no double holds. A text that is no number, or a number between two steps, is told
// the whole range: 0.015 falls between 0.01 and 0.02, and 0.3 is 1.2 steps of 0.25.
TEST_F(BoxNumbersTest, ABoxTakesANumberWithinItsLimitsAndNamesWhatItTakesOtherwise) {
    const struct {
        BoxNumber kind;
        const char* text;
        const char* refusal;  // empty: taken
    } cases[] = {
        {BoxNumber::SensorOffset, "10000", ""},
        {BoxNumber::SensorOffset, "-10000", ""},
        {BoxNumber::SensorOffset, "10000.5", "Please enter a number of at most 10000 for the box."},
        {BoxNumber::SensorOffset, "-1E400",
         "Please enter a number of at least -10000 for the box."},
        {BoxNumber::SensorOffset, "nan", "Please enter a number from -10000 to 10000 for the box."},
        {BoxNumber::SensorOffset, "", "Please enter a number from -10000 to 10000 for the box."},
        {BoxNumber::TimeStep, "1000000", "Please enter a number of at most 99999 for the box."},
        {BoxNumber::TimeStep, "0", "Please enter a number of at least 0.01 for the box."},
        {BoxNumber::TimeStep, "0.01", ""},
        // A sampling step is one the box can be told: whole hundredths of a second, whole counts
        // of its depth counter, and under a metre, which the recording test keeps.
        {BoxNumber::TimeStep, "0.07", ""},
        {BoxNumber::TimeStep, "0.015",
         "Please enter a number from 0.01 to 99999 in steps of 0.01 for the box."},
        {BoxNumber::TimeStep, "fast",
         "Please enter a number from 0.01 to 99999 in steps of 0.01 for the box."},
        {BoxNumber::DepthStep, "2.25", ""},
        {BoxNumber::DepthStep, "99.75", ""},
        {BoxNumber::DepthStep, "0.3",
         "Please enter a number from 0.25 to 99.75 in steps of 0.25 for the box."},
        {BoxNumber::DepthStep, "100",
         "Please enter a number of at most 99.75 for the box. A depth run records a scan only "
         "when the tool has moved less than 1 m since the last one."},
        {BoxNumber::WholeCentimetreStep, "99", ""},
        {BoxNumber::WholeCentimetreStep, "2.5",
         "Please enter a number from 1 to 99 in steps of 1 for the box."},
        {BoxNumber::ScaleEnd, "1E39", "Please enter a number of at most 1000000000 for the box."},
        {BoxNumber::HoleDepth, "  ", ""},  // a detail not known
        {BoxNumber::HoleDepth, "3,5", "Please enter a number from -100000 to 100000 for the box."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(boxRefusal(c.kind, c.text, "the box"), QString(c.refusal)) << c.text;
        // The two functions must agree: a value comes back exactly when there is no refusal.
        EXPECT_EQ(usableBoxNumber(c.kind, c.text).has_value(), QString(c.refusal).isEmpty())
            << c.text;
    }
    // An empty hole depth is taken as 0, while an empty sensor offset is refused. An empty
    // optional never equals 0.0, so this also proves that a value was returned.
    EXPECT_EQ(usableBoxNumber(BoxNumber::HoleDepth, ""), 0.0);
    // Spaces around the number are ignored.
    EXPECT_EQ(usableBoxNumber(BoxNumber::Depth, " 12.5 "), 12.5);
}

TEST_F(BoxNumbersTest, ARefusalIsAMessageInTheWindowsOwnTitle) {
    msgbox.expect(vbOK, "Please enter a number of at most 100000 for the new depth.");
    // A refusal shows the message and returns no value, which is what the caller has to test for.
    EXPECT_FALSE(boxNumber(BoxNumber::Depth, "1E400", "the new depth", "Adjust Odometer Depth"));
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.at(0).title, "Adjust Odometer Depth");
    EXPECT_EQ(msgbox.at(0).buttons, vbOKOnly | vbExclamation);
    // A sound number returns without a message, so the count of boxes shown stays at one below.
    // The value -7 also shows that a depth may be negative.
    EXPECT_EQ(boxNumber(BoxNumber::Depth, "-7", "the new depth", "Adjust Odometer Depth"), -7.0);
    EXPECT_EQ(msgbox.shown().size(), 1u);
}
