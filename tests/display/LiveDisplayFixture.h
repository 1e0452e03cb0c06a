#pragma once
// The live displays' test bench: a main screen of a 1024 x 629 picture with a recorder, and a run
// of a 3-sensor tool whose scans are recorded and added to the rings as a run does.

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <memory>
#include <vector>

#include "../datafiles/RunFileFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "equipment/MonitorTrace.h"
#include "platform/PictureBox.h"
#include "platform/RecordCodec.h"
#include "runs/LiveRingUpdates.h"
#include "setup/SetupModel.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"

using namespace platform;

namespace live_display_fixture {

class FakeLiveScreen : public LiveDepthScreen {
  public:
    PictureBox picture;
    QString scale = "1:200";
    int hidden = 0;
    int y1 = -1, y2 = -1;
    bool scrollOff = false;
    PictureBox& pictlog() override { return picture; }
    QString logScaleText() override { return scale; }
    QString percent = "20";
    QString percentDepthOffsetText() override { return percent; }
    void hideBullseyeFrame() override { ++hidden; }
    void setBoundary(int a, int b) override {
        y1 = a;
        y2 = b;
    }
    void disableScroll() override { scrollOff = true; }
};

constexpr COLORREF Blue = RGB(0, 0, 255);  // palette 9: log colour 10, used by no other pen
constexpr COLORREF Orange = RGB(250, 150, 90);

}  // namespace live_display_fixture
using namespace live_display_fixture;

// The picture 1024 x 629, white, 1:200, 20 % ahead, metres; a 3-sensor tool with offsets 0, the
// depth track at position 2, logging down; each scan recorded by the run-file writer and added
// to the rings as a run does.
class LiveDisplayTest : public RunFileTest {
  protected:
    void SetUp() override {
        RunFileTest::SetUp();
        screen.picture.resize(1024, 629);
        recorder = std::make_shared<DrawingRecorder>();
        screen.picture.hdc().setRecorder(recorder, "pictlog");
        AppState& app = appState();
        settings().LoggingMethod = SamplingMethod::Depth;
        settings().DepthUnits = DepthUnits::Metres;
        app.ProgramMode = ProgramMode::Acquire;
        setupModel().HoleID.setText("BH-7");
        setup = {"520", "", false, false};
        monitorTraceState().MonitorTrackWidth = 0;
        giveTool("K120", 3);
        ToolRecord& tool = equipmentState().CurrentToolRec;
        for (int k = 1; k <= 3; ++k) tool.SensorOffset(1, k) = 0;
        tool.BridleLength = 0;
        equipmentState().LogDirection = LogDirection::Down;
        decodedScan().ScanChannels = 3;
        ringReset();
        runState().RunFileName = projectFile("BH-7_GAMMA_01.trv");
        ASSERT_TRUE(Vek_SetupFileHeader(setupFields()));
    }
    void TearDown() override {
        liveDisplayTable() = LiveDisplayTable{};
        monitorTraceState().MonitorTrackWidth = 0;
        loadedLogStore().LithCount = 0;
        RunFileTest::TearDown();
    }
    void setUp() {
        setupacquirelogparameters(screen.picture, setup);
        liveDisplayTable().AcqBackColour = 1;
    }
    // One scan at a depth (metres) with its three channel values, added and recorded.
    void scan(float depth, std::array<float, 3> values) {
        DecodedScan& d = decodedScan();
        linkState().CurrentDepth = depth;
        d.ScanTimeStep = 1000;
        d.RunTime += 1000;
        for (int s = 1; s <= 3; ++s) {
            d.ScanRaw(s) = values[size_t(s - 1)];
            d.ScanCalibrated(s) = values[size_t(s - 1)];
        }
        d.ScanAux = 1100;
        ringAddScan();
        Vek_SaveScan();
    }
    void draw(float currentDepth) {
        linkState().CurrentDepth = currentDepth;
        recorder->clear();
        drawacquiredepthlogs(screen);
    }
    // The lines drawn with one pen, as "MoveToEx(x, y)" / "LineTo(x, y)".
    QStringList strokes(COLORREF colour, int width) const {
        QStringList out;
        for (const DrawCall& c : recorder->calls())
            if ((c.op == "MoveToEx" || c.op == "LineTo") && c.pen.colour == colour &&
                c.pen.width == width && c.surface != "pictlog")
                out << c.toString();
        return out;
    }
    QStringList texts() const {
        QStringList out;
        for (const DrawCall& c : recorder->calls("TextOut")) out << c.text;
        return out;
    }
    const DrawCall* textCall(const QString& text) const {
        for (const DrawCall& c : recorder->calls())
            if (c.op == "TextOut" && c.text == text) return &c;
        return nullptr;
    }
    // Log 1 in a track of the given width at x = 0, drawn in blue with the given scale ends.
    void oneTrack(int width, float left, float right, int plotType) {
        setUp();
        LiveDisplayTable& t = liveDisplayTable();
        t.AcqLogStartOffset(1) = 0;
        t.AcqLogEndOffset(1) = qint16(width);
        t.AcqLogLeft(1) = left;
        t.AcqLogRight(1) = right;
        t.AcqLogPlotType(1) = qint16(plotType);
        t.AcqLogColour(1) = 10;
    }
    // The x of each point of log 1's curve.
    std::vector<int> curveXs() const {
        std::vector<int> xs;
        for (const DrawCall& c : recorder->calls())
            if ((c.op == "MoveToEx" || c.op == "LineTo") && c.pen.colour == Blue)
                xs.push_back(c.args[0]);
        return xs;
    }
    // The hole's lithology: formation 1 below the windows, 2 from 0 to 5 m, 3 from 5 to 12 m.
    void writeFormations(const QString& name) {
        RecordWriter w(300);
        const float formations[3][2] = {{200, 300}, {0, 5}, {5, 12}};
        for (int i = 0; i < 3; ++i) {
            w.f32(i * 100, formations[i][0]);
            w.f32(i * 100 + 4, formations[i][1]);
            w.text(i * 100 + 8, 30, name + QString::number(i + 1));
        }
        platform::BinaryFile f(projectFile("BH-7_lithology.trv"), platform::BinaryFile::Create);
        f.write(0, w.bytes());
    }
    COLORREF face() const { return GetSysColor(COLOR_BTNFACE); }
    COLORREF shadow() const { return GetSysColor(COLOR_BTNSHADOW); }
    COLORREF pixel(const QImage& image, int x, int y) const { return fromQRgb(image.pixel(x, y)); }
    QImage savedScene(const QString& name) {
        const QString path = artefactFolder() + "/live-depth-" + name + ".png";
        EXPECT_TRUE(screen.picture.SavePicture(path));
        QImage image(path);
        EXPECT_EQ(image.size(), QSize(1024, 629));
        return image;
    }

    FakeLiveScreen screen;
    LiveDisplayChoices setup;
    std::shared_ptr<DrawingRecorder> recorder;
};
