#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"
#include "printing/PrintPage.h"

TEST(PrintPageTest, APointNoIntHoldsIsHeldFarOffThePageAndASoundOneIsWhereItWas) {
    // 10 device pixels a millimetre; the second page's drawing moved up by a 280 mm page.
    auto recorder = std::make_shared<platform::DrawingRecorder>();
    platform::Canvas canvas{0, 0};
    canvas.setRecorder(recorder, "page");
    PrintPage page{canvas, 10, 10, -280};
    const float inf = std::numeric_limits<float>::infinity();
    page.line(2.25f, 290, 1e30f, 290);      // a point 1e30 mm out
    page.line(-1e30f, 300, 5, inf);         // and as far out the other way, down to no end
    page.line(std::nanf(""), 285, 0, 285);  // no number is pixel 0
    EXPECT_EQ(
        recorder->lines(),
        QStringList({"MoveToEx(22, 100)", "LineTo(1000000000, 100)", "MoveToEx(-1000000000, 200)",
                     "LineTo(50, 1000000000)", "MoveToEx(0, 50)", "LineTo(0, 50)"}));
}
