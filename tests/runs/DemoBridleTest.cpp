// A run logged with a bridle, made current by the demonstration window and drawn by the live depth
// display: its sensors stand at their offsets less the bridle, taken off once.

#include <QRegularExpression>
#include <QSet>

#include "display/LiveDisplayFixture.h"
#include "runs/DemoSetup.h"

namespace {

using DemoBridleTest = LiveDisplayTest;

TEST_F(DemoBridleTest, ARunsSensorsAreDrawnAtTheirOffsetLessTheBridleOnce) {
    // Logged with a 1 m bridle whose length the tool's offsets still include.
    ToolRecord& tool = equipmentState().CurrentToolRec;
    tool.ToolLength = 200;
    tool.BridleFlag = -1;
    tool.BridleLength = 100;
    tool.BridleElectrode = 0;
    tool.OffsetsCorrected = 0;
    tool.SensorCount(1) = 2;
    tool.SensorOffset(1, 1) = 250;
    tool.SensorOffset(1, 2) = 350;
    const QString path = recordRun("BH-7_BRIDLE_01.trv", {100.0f, 100.05f});

    takeDemoEquipment(path);
    setUp();
    screen.scale = "1:50";  // 20 pixels a metre: each sensor is marked on the tool's sketch
    draw(116);
    // The tool hangs at 116 m: sensors 1.5 m and 2.5 m below it are marked at 539 and 559. With
    // the bridle left on they would be at 559 and 579; taken off twice, at 519 and 539.
    // Each mark is a short upright stroke from 2 pixels above its depth to 2 below.
    QSet<int> ys;
    static const QRegularExpression from(R"(^MoveToEx\(\d+, (\d+)\)$)");
    for (const QString& stroke : strokes(QBColor(13), 1)) {
        const auto m = from.match(stroke);
        if (m.hasMatch()) ys << m.captured(1).toInt() + 2;
    }
    EXPECT_TRUE(ys.contains(539) && ys.contains(559) && !ys.contains(519) && !ys.contains(579))
        << strokes(QBColor(13), 1).join(" ").toStdString();
}

}  // namespace
