// The pre-run equipment window: what it shows for the current equipment, what its Yes sets up,
// the monitor-trace choices of its Options tab, and its way back to the setup window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>

#include "EquipmentFixtures.h"
#include "app/IntroScreen.h"
#include "core/AppState.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentState.h"
#include "equipment/EquipmentSummary.h"
#include "equipment/MonitorTrace.h"
#include "equipment/ToolWinchData.h"
#include "equipment/frmEquipment.h"
#include "platform/Palette.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/RecordCodec.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

using namespace fixtures;

namespace {

ToolRecord k289() {
    ToolRecord t = tool("K289", "Fluid conductivity - temperature - SP",
                        {{"FLUID COND.", "uS/cm"},
                         {"TEMPERATURE", "Deg C"},
                         {"GAMMA", "API"},
                         {"SP", "mV"},
                         {"COND. AT 25 DEG C", "uS/cm"},
                         {"DIFFERENTIAL TEMP.", "Deg C"}},
                        "F-9");
    t.ICommand(1) = "A1,A1,A1,A1,A1,A1";
    return t;
}

ToolRecord dualTool() {
    ToolRecord t = tool("K273", "EAL", {{"NEAR", "cps"}, {"FAR", "cps"}}, "E-1");
    t.DualMode = -1;
    t.ModeName(2) = "MUX";
    t.SensorCount(2) = 3;
    t.SensorName(2, 1) = "GAMMA";
    t.SensorName(2, 2) = "RES";
    t.SensorName(2, 3) = "SP";
    t.ICommand(1) = "A1,A1";
    t.ICommand(2) = "A1,h15,A1";
    return t;
}

// What Yes and No asked of the main screen.
struct ScreenRecorder {
    std::vector<RunPanelSettings> panels;
    // The run panel and status bar as the window left them without an answer, and whether for
    // another tool than the panel was set up for.
    std::vector<std::pair<RunPanelSettings, bool>> leftUnanswered;
    int hidden = 0;
    int winchPanels = 0;
    int depthShown = 0;
    void install() {
        EquipmentScreenHooks& h = equipmentScreenHooks();
        h.showRunPanel = [this](const RunPanelSettings& p) { panels.push_back(p); };
        h.hideRunPanel = [this] { ++hidden; };
        h.showRunLeftUnanswered = [this](const RunPanelSettings& p, bool anotherTool) {
            leftUnanswered.emplace_back(p, anotherTool);
        };
        h.logPictureScaleWidth = [] { return 800.0; };
        h.showWinchPanel = [this] { ++winchPanels; };
        h.showDepthSpeed = [this] { ++depthShown; };
    }
};

class frmEquipmentTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // The main screen is there (it shows the banner); what the window asks of it is recorded.
        IntroScreen::instance();
        AppState& app = appState();
        app.ProjectRoot = platform::projectsRoot(root());
        app.Current_project = "Proj";
        app.ProgramMode = ProgramMode::Acquire;
        settings().LoggingMethod = SamplingMethod::Depth;
        QDir().mkpath(folder());
        linkState().VekModel = VekBoxModel::Vek4;
        setupModel().HoleID.setText("BH1");
        setupModel().SamplingMethod.setText("DEPTH");
        setupModel().SamplingStep.setText("5");
        screen.install();
    }

    QString folder() const { return appState().ProjectRoot + "Proj"; }

    // The databases with `tools` and one winch, and the first tool and the winch chosen.
    void chooseEquipment(std::vector<ToolRecord> tools) {
        std::vector<ToolRecord> factory;
        for (ToolRecord t : tools) {
            t.SerialNumber = "";
            factory.push_back(t);
        }
        writeFactory(factory, {winch("W1", "Slimline 500")});
        chooseUserEquipment(tools, winch("W1", "Slimline 500", "W-12", 1.25));
    }

    // Calibration records in force for sensors 1..n of the current tool.
    void calibrate(int sensors) {
        EquipmentState& eq = equipmentState();
        for (int s = 1; s <= sensors; ++s) {
            eq.CurrentCalibration.CalSource(1, s) = "Factory";
            eq.CurrentCalibration.FitOrder(1, s) = 1;
        }
    }

    // A run of `values` (channel 2, stored x 100) at depths 10, 11, ... m, written at `when`.
    void writeRun(const QString& name, const std::vector<qint32>& values, const QDateTime& when) {
        RunFileRecords& rec = runFileRecords();
        rec = RunFileRecords{};
        rec.FileHeaderRec.Signature = "TARVIK";
        rec.FileHeaderRec.VersionMajor = 2;
        rec.FileHeaderRec.VersionMinor = 31;
        rec.FileHeaderRec.DataStart = qint16(runfile::DataStart);
        rec.FileHeaderRec.ScanLength = 4 * 2 + 28;
        rec.HoleHeaderRec.NullValue = -1;
        rec.RunToolRec.Channels = 2;
        rec.RunToolRec.ChannelName[0] = "SPEED";
        rec.RunToolRec.ChannelName[1] = "GAMMA";
        rec.RunToolRec.ChannelUnits[1] = "API";
        rec.RunToolRec.CpsMax[1] = 300;
        QByteArray bytes = runHeaderBytes();
        for (size_t i = 0; i < values.size(); ++i) {
            RecordWriter w(36);
            w.i32(0, qint32(10000 + 1000 * i));
            w.i32(4, 1000);  // a time step: the scan holds readings
            w.i32(8, 100);
            w.i32(12, values[i]);
            bytes += w.bytes();
        }
        QFile f(platform::joinPath(folder(), name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(when, QFileDevice::FileModificationTime);
        rec = RunFileRecords{};
    }

    // Shows the window through the loop and plays the operator's part.
    void showAnd(std::function<void(frmEquipment&)> act) {
        modal.expect("frmEquipment", [act](QDialog& d) { act(static_cast<frmEquipment&>(d)); });
        showEquipmentWindow();
    }

    ScreenRecorder screen;
};

}  // namespace

TEST_F(frmEquipmentTest, SummaryOfAFullyCalibratedGaugeToolLoggedInFeet) {
    chooseEquipment({k289()});
    calibrate(4);
    settings().DepthUnits = DepthUnits::Feet;
    setupModel().loginches.setListIndex(1);
    showAnd([&](frmEquipment& w) {
        EXPECT_EQ(w.lbhole.Caption(), "HOLE : BH1");
        EXPECT_EQ(w.lbwinch.Caption(), "Winch : Slimline 500  SN-W-12" + QString(16, ' '));
        EXPECT_EQ(w.lbunits.Caption(), "Depth units : FEET  ");
        EXPECT_EQ(w.lbcalibration.Caption(), "Tool is FULLY calibrated");
        EXPECT_EQ(w.lbcalibration.ForeColor(), platform::paletteColour(0));
        EXPECT_EQ(w.lbmodeinterval.Caption(), "Logging by DEPTH at interval of 2 inches");
        EXPECT_EQ(w.lbdirection.Caption(), "Logging direction : UP");
        EXPECT_FALSE(w.framesensors.Visible());
        EXPECT_TRUE(w.equiptab.Visible());
        EXPECT_FALSE(w.frwhoops.Visible());
        EXPECT_TRUE(w.comyes.Enabled());
        EXPECT_TRUE(w.comno.Enabled());
        EXPECT_EQ(screen.depthShown, 1);
        EXPECT_GT(w.filedet->CurrentY(), 0) << "the calibration listing is printed";
        w.comyes.Click();
    });
    EXPECT_FALSE(frmEquipment::isLoaded());
    ASSERT_EQ(screen.panels.size(), 1u);
    EXPECT_EQ(screen.panels[0].Logging_method, "Log by DEPTH, 2.0 ins");
}

namespace {
// The ink of one printed line of a picture: the columns that differ from the background.
std::vector<bool> inkColumns(const QImage& picture, int top, int height, QRgb background) {
    std::vector<bool> ink(size_t(picture.width()), false);
    for (int y = top; y < top + height && y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background) ink[size_t(x)] = true;
    return ink;
}

// The last ink column before the widest gap inside the line, and the first after it.
std::pair<int, int> widestGap(const std::vector<bool>& ink) {
    int first = -1, last = -1;
    for (int x = 0; x < int(ink.size()); ++x)
        if (ink[size_t(x)]) {
            if (first < 0) first = x;
            last = x;
        }
    std::pair<int, int> best{-1, -1};
    for (int x = first, gapStart = -1; x <= last; ++x) {
        if (!ink[size_t(x)] && gapStart < 0) gapStart = x;
        if (ink[size_t(x)] && gapStart >= 0) {
            if (x - gapStart > best.second - best.first - 1) best = {gapStart - 1, x};
            gapStart = -1;
        }
    }
    return best;
}
}  // namespace

TEST_F(frmEquipmentTest, TheCalibrationPointsStandInColumnsInSmoothedLetters) {
    ToolRecord gamma = tool("K101", "Natural gamma", {{"GAMMA", "API"}}, "G-7");
    gamma.ICommand(1) = "A1";
    chooseEquipment({gamma});
    calibrate(1);
    SensorCalibrationTable& cal = equipmentState().CurrentCalibration;
    const std::vector<std::pair<float, qint32>> points{
        {1.5f, 7}, {12.25f, 150}, {1234.5f, 12345}, {150.75f, 1500}};
    cal.CalPoints(1, 1) = qint16(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        cal.PointValues(1, 1, int(i) + 1) = points[i].first;
        cal.PointCounts(1, 1, int(i) + 1) = points[i].second;
    }
    showAnd([&](frmEquipment& w) {
        w.resize(1024, 768);
        w.equiptab.setTab(2);
        DoEvents();
        w.grab().save(artefactFolder() + "/equipment-calibration-details.png");
        platform::PictureBox& det = *w.filedet;
        const QImage picture = det.Image();
        const QRgb background = picture.pixel(picture.width() - 1, picture.height() - 1);
        // The point lines are the last lines printed, in the 8-point regular type.
        const int lineHeight = int(det.TextHeight("0"));
        const int firstTop = int(det.CurrentY()) - int(points.size()) * lineHeight;
        std::vector<std::pair<int, int>> gaps;
        for (size_t i = 0; i < points.size(); ++i)
            gaps.push_back(widestGap(
                inkColumns(picture, firstTop + int(i) * lineHeight, lineHeight, background)));
        for (size_t i = 1; i < gaps.size(); ++i) {
            EXPECT_NEAR(gaps[i].first, gaps[0].first, 1) << "real values end apart, line " << i;
            EXPECT_NEAR(gaps[i].second, gaps[0].second, 1) << "counts start apart, line " << i;
        }
        // Smoothed letters: the black type has shades between it and the background.
        int shades = 0;
        for (int y = firstTop; y < firstTop + int(points.size()) * lineHeight; ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c(picture.pixel(x, y));
                if (c.rgb() != background && c.lightness() > 40 && c.lightness() < 200) ++shades;
            }
        EXPECT_GT(shades, 40) << "the listing is drawn without smoothing";
        w.comno.setEnabled(false);
        w.comyes.Click();
    });
}

TEST_F(frmEquipmentTest, PartlyCalibratedToolIsShownInLightRed) {
    chooseEquipment({k289()});
    calibrate(3);
    showAnd([&](frmEquipment& w) {
        EXPECT_EQ(w.lbcalibration.Caption(), "NOTE : Tool is only PARTIALLY calibrated");
        EXPECT_EQ(w.lbcalibration.ForeColor(), platform::paletteColour(12));
        w.comyes.Click();
    });
}

TEST_F(frmEquipmentTest, MissingEquipmentShowsTheWarningAndYesStaysDisabled) {
    struct Case {
        const char* what;
        std::function<void()> take;
        const char* warning;
    };
    const char* equipmentOrHole =
        "You have either NOT yet selected a tool and winch combination or NOT nominated a hole "
        "for logging.";
    const std::vector<Case> cases = {
        {"no hole", [] { setupModel().HoleID.setText("  "); }, equipmentOrHole},
        {"no project", [] { appState().Current_project = ""; },
         "You have either NOT yet selected a tool and winch combination or NOT nominated a hole "
         "or project for logging."},
        {"no tool", [] { equipmentState().CurrentToolRec = ToolRecord{}; }, equipmentOrHole},
        {"no winch", [] { equipmentState().CurrentWinchRec = WinchRecord{}; }, equipmentOrHole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseEquipment({k289()});
        appState().Current_project = "Proj";
        setupModel().HoleID.setText("BH1");
        c.take();
        showAnd([&](frmEquipment& w) {
            EXPECT_TRUE(w.frwhoops.Visible());
            EXPECT_EQ(w.frwhoops.Caption(), c.warning);
            EXPECT_FALSE(w.equiptab.Visible());
            EXPECT_FALSE(w.comyes.Enabled());
            EXPECT_TRUE(w.lbhole.Caption().isEmpty()) << "nothing else is filled";
        });
        frmEquipment::unload();
    }
}

// The tool chosen was refused as damaged: the warning names it and why, where it said no tool had
// been chosen; the status bar the window leaves names no tool.
TEST_F(frmEquipmentTest, AToolRefusedAsDamagedIsNamedWithWhyNotTakenForNone) {
    ToolRecord damaged = k289();
    damaged.SensorCount(1) = -5;
    const QString refusal =
        "The tool K289 SN-F-9 in UserTools-Winches.dat cannot be used: its mode 1 has a sensor "
        "count of -5, where a mode has 0 to 20 sensors.";
    msgbox.expect(vbOK, refusal);
    chooseEquipment({damaged});
    ASSERT_EQ(msgbox.pending(), 0);
    showAnd([&](frmEquipment& w) {
        EXPECT_TRUE(w.frwhoops.Visible());
        EXPECT_TRUE(w.frwhoops.Caption().startsWith(refusal + "\r\n\r\nThe tool is not used"))
            << w.frwhoops.Caption().toStdString();
        EXPECT_FALSE(w.comyes.Enabled());
    });
    EXPECT_EQ(preRunSetupFromHoleAndEquipment().ToolID, "");
    EXPECT_EQ(runPanelFor(equipmentState().CurrentToolRec, preRunSetupFromHoleAndEquipment(),
                          settings().LoggingMethod, settings().DepthUnits)
                  .StatusPanel3,
              " ");
}

TEST_F(frmEquipmentTest, YesPreparesTheRunForASingleModeTool) {
    ToolRecord t = k289();
    t.CaliperArm = -1;
    chooseEquipment({t});
    setupModel().setup_allowlogging.setValue(0);
    equipmentState().ToolModeIndex = 2;
    showAnd([&](frmEquipment& w) { w.comyes.Click(); });

    const EquipmentState& eq = equipmentState();
    EXPECT_EQ(eq.ToolModeIndex, 1);
    EXPECT_EQ(eq.LogDirection, LogDirection::Up);
    EXPECT_FALSE(eq.AllowLogging);
    EXPECT_FALSE(linkState().CaliperOpen);
    EXPECT_TRUE(linkState().CaliperClosed);
    EXPECT_EQ(eq.SensorFormatType(1), 1) << "the sensor decoding of the mode";
    ASSERT_EQ(screen.panels.size(), 1u);
    const RunPanelSettings& p = screen.panels[0];
    EXPECT_TRUE(p.comcalipercontrolVisible && p.comcalipercontrolEnabled);
    EXPECT_FALSE(p.comstartloggingEnabled);
    EXPECT_EQ(p.StatusPanel3, setupModel().ToolID.Text() + " ");
    EXPECT_EQ(p.holename, "BH1");
    EXPECT_EQ(screen.winchPanels, 1);
    EXPECT_EQ(monitorTraceState().MonitorTrackWidth, 0);
}

TEST_F(frmEquipmentTest, DualModeToolOffersItsModes) {
    chooseEquipment({dualTool()});
    showAnd([&](frmEquipment& w) {
        EXPECT_TRUE(w.framesensors.Visible());
        EXPECT_EQ(w.optsensors[0].Caption(), "NEAR, FAR");
        EXPECT_EQ(w.optsensors[1].Caption(), "GAMMA, RES, SP");
        EXPECT_TRUE(w.optsensors[0].Value());
        w.optsensors[1].setValue(true);
        EXPECT_EQ(equipmentState().ToolModeIndex, 2);
        w.comyes.Click();
    });
    EXPECT_EQ(equipmentState().ToolModeIndex, 2);
    EXPECT_EQ(equipmentState().SensorFormatType(2), 2) << "mode 2's format list";
}

// A tool of two modes with twenty calibrated sensors each lists some 1,500 lines of calibration:
// the window is on the screen, its listing not yet begun, when the program first yields.
TEST_F(frmEquipmentTest, TheWindowOfALargeToolShowsBeforeItsListingFills) {
    const ToolRecord large = twoModesOfTwentySensors();
    writeCalibrations(fullCalibrations(large));
    chooseEquipment({large});
    bool yielded = false;
    bool shown = false;
    double listed = -1;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            yielded = true;
            if (!frmEquipment::isLoaded()) return;
            shown = frmEquipment::instance().isVisible();
            listed = frmEquipment::instance().filedet->CurrentY();
        },
        Qt::QueuedConnection);
    modal.expect("frmEquipment", [](QDialog& d) {
        auto& w = static_cast<frmEquipment&>(d);
        EXPECT_EQ(w.lbcalibration.Caption(), "Tool is FULLY calibrated");
        QStringList names;
        for (int s = 1; s <= 20; ++s) names << "FAR RESISTIVITY " + QString::number(s);
        EXPECT_EQ(w.optsensors[1].Caption(), names.join(", "));
        EXPECT_GT(w.filedet->CurrentY() / w.filedet->TextHeight("0"), 1400);
        // No run file holds a mode of twenty sensors: the window is left for the setup.
        w.comno.Click();
    });
    modal.expect("frmSetup", [](QDialog&) { frmSetup::instance().comcancel.Click(); });
    showEquipmentWindow();
    EXPECT_EQ(modal.pending(), 0);
    ASSERT_TRUE(yielded);
    EXPECT_TRUE(shown) << "the window showed only once its listing was printed";
    EXPECT_EQ(listed, 0);
}

namespace {
// The tool of two modes of twenty sensors with its modes cut to `first` and `second` sensors; one
// mode only when `second` is 0.
ToolRecord toolOfModes(int first, int second) {
    ToolRecord t = twoModesOfTwentySensors();
    t.SensorCount(1) = qint16(first);
    t.SensorCount(2) = qint16(second);
    if (second == 0) t.DualMode = 0;
    return t;
}
}  // namespace

// A mode of more sensors than a run file holds is told where the tool is taken for logging, at
// Yes: no run panel offers a run that Start would refuse only after its banner, with the tool about
// to be powered. The window stays for the other mode, or No.
TEST_F(frmEquipmentTest, YesRefusesAModeOfMoreSensorsThanARunFileHolds) {
    const struct {
        int first, second;  // sensors of each mode (no second mode: 0)
        int chosen;         // the mode chosen
        int refused;        // sensors of the mode told as too many; 0 when Yes takes it
    } cases[] = {
        {15, 0, 1, 0},  {16, 0, 1, 16},  {20, 20, 1, 20}, {20, 20, 2, 20},
        {15, 20, 1, 0}, {15, 20, 2, 20}, {20, 15, 2, 0},  {20, 15, 1, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("modes of %1 and %2 sensors, mode %3 chosen")
                         .arg(c.first)
                         .arg(c.second)
                         .arg(c.chosen)
                         .toStdString());
        chooseEquipment({toolOfModes(c.first, c.second)});
        equipmentState().ToolModeIndex = 0;
        screen.panels.clear();
        screen.winchPanels = 0;
        if (c.refused > 0)
            msgbox.expect(vbOK, "The current tool mode has " + QString::number(c.refused) +
                                    " sensors.\r\nA run file holds at most 15 sensors, so this "
                                    "mode cannot be recorded.");
        bool stayed = false;
        modal.expect("frmEquipment", [&](QDialog& d) {
            auto& w = static_cast<frmEquipment&>(d);
            w.optsensors[c.chosen - 1].setValue(true);
            w.comyes.Click();
            stayed = frmEquipment::isLoaded() && w.isVisible();
            if (stayed) w.comno.Click();
        });
        if (c.refused > 0)
            modal.expect("frmSetup", [](QDialog&) { frmSetup::instance().comcancel.Click(); });
        showEquipmentWindow();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(msgbox.pending(), 0);
        if (c.refused > 0) {
            EXPECT_EQ(msgbox.last().title, "Data error");
            EXPECT_TRUE(stayed) << "the window went with the refusal";
            EXPECT_TRUE(screen.panels.empty());
            EXPECT_EQ(screen.winchPanels, 0);
        } else {
            EXPECT_FALSE(stayed);
            EXPECT_EQ(screen.panels.size(), 1u);
            EXPECT_EQ(equipmentState().ToolModeIndex, c.chosen);
        }
    }
}

TEST_F(frmEquipmentTest, FluidSamplerHasNoOptionsAndOnlyItsButton) {
    chooseEquipment({tool("K135", "Fluid sampler", {{"PRESSURE", "kPa"}}, "S-1")});
    showAnd([&](frmEquipment& w) {
        EXPECT_FALSE(w.equiptab.TabEnabled(1));
        EXPECT_FALSE(w.equiptab.TabEnabled(2));
        for (platform::Label* l :
             {&w.lbline, &w.lbcalibration, &w.lbunits, &w.lbdirection, &w.lbmodeinterval})
            EXPECT_FALSE(l->Visible());
        w.comyes.Click();
    });
    ASSERT_EQ(screen.panels.size(), 1u);
    EXPECT_TRUE(screen.panels[0].comwatersamplerVisible);
    EXPECT_EQ(screen.panels[0].LoggingframeHeight, 1000);
}

TEST_F(frmEquipmentTest, DemoRunCanOnlyBeAcceptedAndStartsAtTheFilesDepth) {
    chooseEquipment({k289()});
    runState().DemoMode = true;
    runState().DemoStartDepth = 12.5f;
    showAnd([&](frmEquipment& w) {
        EXPECT_FALSE(w.comno.Enabled());
        EXPECT_EQ(linkState().CurrentDepth, 12.5f);
        w.comyes.Click();
    });
}

// A box that gives no depth leaves the depth last read on show, never 0, and the log says so.
TEST_F(frmEquipmentTest, NoDepthReplyKeepsTheLastDepth) {
    chooseEquipment({k289()});
    linkState().CurrentDepth = 31.25f;
    showAnd([&](frmEquipment& w) {
        EXPECT_EQ(linkState().CurrentDepth, 31.25f);
        w.comyes.Click();
    });
    EXPECT_TRUE(linkState().DepthReplyMissing);
}

TEST_F(frmEquipmentTest, NoGoesToTheSetupWindowWhoseOkBringsTheWindowBackWithoutNesting) {
    chooseEquipment({k289()});
    modal.expect("frmEquipment", [](QDialog& d) { static_cast<frmEquipment&>(d).comno.Click(); });
    modal.expect("frmSetup", [this](QDialog&) {
        EXPECT_FALSE(frmEquipment::isLoaded());
        EXPECT_EQ(screen.hidden, 1) << "the run panel is hidden";
        EXPECT_EQ(frmSetup::instance().TbSetup.Tab(), frmSetup::tabWinchTool);
        frmSetup::instance().cmdclose.Click();
    });
    modal.expect("frmEquipment", [](QDialog& d) {
        EXPECT_FALSE(frmSetup::instance().isShownModally()) << "shown after the setup closed";
        static_cast<frmEquipment&>(d).comgosetup.Click();
    });
    modal.expect("frmSetup", [](QDialog&) { frmSetup::instance().comcancel.Click(); });
    showEquipmentWindow();
    EXPECT_EQ(modal.shown(),
              (std::vector<QString>{"frmEquipment", "frmSetup", "frmEquipment", "frmSetup"}));
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(screen.panels.empty());
}

TEST_F(frmEquipmentTest, OpenedByTheSetupWindowsOkItComesAfterThatShowingHasEnded) {
    // The setup window opened from the main screen in acquire mode; its OK brings the equipment
    // window, whose No must show the setup window again: a window cannot be shown inside its own
    // showing.
    chooseEquipment({k289()});
    bool firstShowing = false;
    modal.expect("frmSetup", [&](QDialog&) {
        firstShowing = true;
        frmSetup::instance().cmdclose.Click();
        firstShowing = false;
    });
    modal.expect("frmEquipment", [](QDialog& d) {
        EXPECT_FALSE(frmSetup::instance().isShownModally());
        static_cast<frmEquipment&>(d).comno.Click();
    });
    modal.expect("frmSetup", [&](QDialog&) {
        EXPECT_FALSE(firstShowing) << "shown inside its own earlier showing";
        EXPECT_EQ(frmSetup::instance().TbSetup.Tab(), frmSetup::tabWinchTool);
        frmSetup::instance().cmdclose.Click();
    });
    modal.expect("frmEquipment", [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
    frmSetup::instance().showModal();
    EXPECT_EQ(modal.shown(),
              (std::vector<QString>{"frmSetup", "frmEquipment", "frmSetup", "frmEquipment"}));
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(screen.panels.size(), 1u);
}

namespace {
// The two ways of leaving the window without an answer.
struct LeaveWithoutAnswer {
    const char* how;
    std::function<void(QDialog&)> leave;
};
std::vector<LeaveWithoutAnswer> waysToLeaveWithoutAnswer() {
    return {{"Escape", [](QDialog& d) { d.reject(); }},
            {"close box", [](QDialog& d) { d.close(); }}};
}
}  // namespace

TEST_F(frmEquipmentTest, LeftWithEscapeOrItsCloseBoxTheWindowStartsAfreshNextTime) {
    // The mode of a dual-mode tool chosen, then the window left without an answer; the next
    // tool has one mode, and its run must not be decoded as a second mode.
    for (const LeaveWithoutAnswer& c : waysToLeaveWithoutAnswer()) {
        SCOPED_TRACE(c.how);
        chooseEquipment({dualTool()});
        showAnd([&](frmEquipment& w) {
            w.optsensors[1].setValue(true);
            c.leave(w);
        });
        EXPECT_FALSE(frmEquipment::isLoaded());
        EXPECT_TRUE(screen.panels.empty());

        chooseEquipment({k289()});
        showAnd([&](frmEquipment& w) {
            EXPECT_TRUE(w.optsensors[0].Value());
            w.comyes.Click();
        });
        EXPECT_EQ(equipmentState().ToolModeIndex, 1);
        screen.panels.clear();
    }
}

TEST_F(frmEquipmentTest, LeftWithoutAnAnswerUnderTheWarningNoRunIsLeftToStart) {
    // A run prepared, then the tool taken away (the setup's OK after removing it): the window
    // warns, and leaving it without an answer takes the run panel away, as No does (it stayed,
    // and Start logged the record left behind, with no identifier, under a blank status bar).
    for (const LeaveWithoutAnswer& c : waysToLeaveWithoutAnswer()) {
        SCOPED_TRACE(c.how);
        chooseEquipment({k289()});
        showAnd([](frmEquipment& w) { w.comyes.Click(); });
        equipmentState().CurrentToolRec = ToolRecord{};
        screen.hidden = 0;
        screen.leftUnanswered.clear();
        showAnd([&](frmEquipment& w) {
            ASSERT_TRUE(w.frwhoops.Visible());
            c.leave(w);
        });
        EXPECT_FALSE(frmEquipment::isLoaded());
        EXPECT_EQ(screen.hidden, 1);
        EXPECT_TRUE(screen.leftUnanswered.empty());
        screen.panels.clear();
    }
}

TEST_F(frmEquipmentTest, LeftWithoutAnAnswerTheRunAndItsPanelLogAsTheWindowSaid) {
    // A run set up logging down every 5 cm; the setup window's OK then chose UP and 10 cm, and
    // this window says so.
    for (const LeaveWithoutAnswer& c : waysToLeaveWithoutAnswer()) {
        SCOPED_TRACE(c.how);
        chooseEquipment({k289()});
        equipmentState().LogDirection = LogDirection::Down;
        settings().LogDirection = LogDirection::Up;
        setupModel().SamplingStep.setText("10");
        screen.leftUnanswered.clear();
        showAnd([&](frmEquipment& w) {
            EXPECT_EQ(w.lbdirection.Caption(), "Logging direction : UP");
            EXPECT_EQ(w.lbmodeinterval.Caption(), "Logging by DEPTH at interval of 10 cms");
            c.leave(w);
        });
        EXPECT_FALSE(frmEquipment::isLoaded());
        EXPECT_TRUE(screen.panels.empty());
        EXPECT_EQ(equipmentState().LogDirection, LogDirection::Up);
        ASSERT_EQ(screen.leftUnanswered.size(), 1u);
        EXPECT_EQ(screen.leftUnanswered[0].first.direction, LogDirection::Up);
        EXPECT_EQ(screen.leftUnanswered[0].first.Logging_method, "Log by DEPTH, 10 cms");
        EXPECT_EQ(settings().LogDirection, LogDirection::Up);
    }
}

TEST_F(frmEquipmentTest, LeftWithoutAnAnswerTheRunLogsPastTheDrillersDepthAsTheSetupSays) {
    // A run accepted with logging past the driller's depth allowed or not; the setup window's OK
    // then said the other.
    for (const LeaveWithoutAnswer& c : waysToLeaveWithoutAnswer()) {
        for (const bool allowed : {true, false}) {
            SCOPED_TRACE(std::string(c.how) + (allowed ? ", allowed" : ", not allowed"));
            chooseEquipment({k289()});
            settings().AllowLogging = !allowed;
            showAnd([](frmEquipment& w) { w.comyes.Click(); });
            ASSERT_EQ(equipmentState().AllowLogging, !allowed);

            settings().AllowLogging = allowed;
            showAnd([&](frmEquipment& w) { c.leave(w); });
            EXPECT_EQ(equipmentState().AllowLogging, allowed);
            screen.panels.clear();
        }
    }
}

TEST_F(frmEquipmentTest, LeftWithoutAnAnswerAfterAToolChangeTheRunIsPreparedForTheNewTool) {
    for (const LeaveWithoutAnswer& c : waysToLeaveWithoutAnswer()) {
        SCOPED_TRACE(c.how);
        // The dual-mode tool accepted in its second mode, whose second sensor is a frequency.
        chooseEquipment({dualTool()});
        showAnd([](frmEquipment& w) {
            w.optsensors[1].setValue(true);
            w.comyes.Click();
        });
        ASSERT_EQ(equipmentState().ToolModeIndex, 2);
        ASSERT_EQ(equipmentState().SensorFormatType(2), 2);

        // Left unanswered with the same tool, the run keeps the mode Yes chose, and the run
        // panel and status bar read as Yes left them.
        screen.leftUnanswered.clear();
        showAnd([&](frmEquipment& w) { c.leave(w); });
        EXPECT_EQ(equipmentState().ToolModeIndex, 2);
        ASSERT_EQ(screen.leftUnanswered.size(), 1u);
        EXPECT_FALSE(screen.leftUnanswered[0].second);
        ASSERT_EQ(screen.panels.size(), 1u);
        EXPECT_EQ(screen.leftUnanswered[0].first, screen.panels[0]);

        // The setup's OK then chose a tool of one mode, counting on every sensor: its run logs
        // and decodes that mode, and the screens name it.
        chooseEquipment({k289()});
        screen.leftUnanswered.clear();
        showAnd([&](frmEquipment& w) { c.leave(w); });
        EXPECT_EQ(equipmentState().ToolModeIndex, 1);
        EXPECT_EQ(equipmentState().SensorFormatType(2), 1);
        EXPECT_EQ(equipmentState().SensorFormatFactor(2), 1.0f);
        ASSERT_EQ(screen.leftUnanswered.size(), 1u);
        EXPECT_TRUE(screen.leftUnanswered[0].second);
        EXPECT_EQ(screen.leftUnanswered[0].first.StatusPanel3, setupModel().ToolID.Text() + " ");
        EXPECT_EQ(screen.panels.size(), 1u) << "only Yes shows the run panel";
        screen.panels.clear();
    }
}

// Left without an answer with such a mode chosen, the window leaves no run to start either, and
// says why: the run panel of the mode accepted before goes, as under the warning.
TEST_F(frmEquipmentTest, LeftWithoutAnAnswerInAModeOfTooManySensorsNoRunIsLeftToStart) {
    for (const LeaveWithoutAnswer& c : waysToLeaveWithoutAnswer()) {
        SCOPED_TRACE(c.how);
        chooseEquipment({toolOfModes(15, 20)});
        showAnd([](frmEquipment& w) { w.comyes.Click(); });
        ASSERT_EQ(screen.panels.size(), 1u);
        screen.hidden = 0;
        screen.leftUnanswered.clear();
        msgbox.expect(vbOK, "The current tool mode has 20 sensors.");
        showAnd([&](frmEquipment& w) {
            w.optsensors[1].setValue(true);
            c.leave(w);
        });
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_FALSE(frmEquipment::isLoaded());
        EXPECT_EQ(screen.hidden, 1);
        EXPECT_TRUE(screen.leftUnanswered.empty());
        screen.panels.clear();
    }
}

TEST_F(frmEquipmentTest, MonitorTraceFromARunOfTheHole) {
    chooseEquipment({k289()});
    writeRun("BH1_GAMMA_01.trv", {100, 100, 100}, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    writeRun("BH1_GAMMA_02.trv", {1000, 2000, 6000, 2000, 1000},
             QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    showAnd([&](frmEquipment& w) {
        EXPECT_EQ(w.holetab.TabCaption(0), "Hole BH1");
        ASSERT_EQ(w.filelist.ListCount(), 2);
        EXPECT_TRUE(w.filelist.DisplayText(0).startsWith("GAMMA  02.trv  "));
        w.filelist.setListIndex(0);
        ASSERT_EQ(w.sensorlist.ListCount(), 1);
        EXPECT_EQ(w.sensorlist.ListIndex(), 0);
        EXPECT_EQ(w.lbdepthrange.Caption(), "File start depth  10.00  end depth  14.00");
        EXPECT_EQ(w.lbselected.Caption(),
                  "Monitor log from hole BH1,  sensor - GAMMA" + QString(15, ' '));
        EXPECT_EQ(monitorTraceState().MonitorSensorUnits.trimmed(), "API");
        w.chkmonitor.setValue(1);
        w.monitorwidth.setText("30");
        w.filterlength.setText("Light");
        w.comyes.Click();
    });
    const MonitorTraceState& m = monitorTraceState();
    EXPECT_EQ(m.MonitorTrackWidth, 240);
    EXPECT_EQ(m.MonitorChannel, 2);
    ASSERT_EQ(m.MonitorCount, 5);
    EXPECT_FLOAT_EQ(m.MonitorTrace(2, 2), 30.0f);
    EXPECT_FLOAT_EQ(m.MonitorTrace(2, 3), 100.0f / 3);
    EXPECT_EQ(screen.winchPanels, 1);
}

TEST_F(frmEquipmentTest, MonitorTicksWithoutASensorDrawNoTrack) {
    chooseEquipment({k289()});
    showAnd([&](frmEquipment& w) {
        w.chkmonitor.setValue(1);
        w.comyes.Click();
    });
    EXPECT_EQ(monitorTraceState().MonitorTrackWidth, 0);
    EXPECT_EQ(monitorTraceState().MonitorCount, 0);
}

TEST_F(frmEquipmentTest, RunsOfAnotherHoleOfTheProject) {
    chooseEquipment({k289()});
    const QDateTime when(QDate(2026, 3, 1), QTime(9, 0));
    writeRun("BH1_GAMMA_01.trv", {100}, when);
    writeRun("BH2_GAMMA_01.trv", {100}, when);
    writeRun("BH2_DEN_01.trv", {100}, when);
    writeRun("BH3_GAMMA_01.trv", {100}, when);
    showAnd([&](frmEquipment& w) {
        w.holetab.setTab(1);
        EXPECT_FALSE(w.comswitchhole.Enabled());
        ASSERT_EQ(w.otherholelist.ListCount(), 2);
        EXPECT_EQ(w.otherholelist.PlainText(0), "BH2");
        EXPECT_EQ(w.otherholelist.PlainText(1), "BH3");
        w.otherholelist.setListIndex(0);
        EXPECT_TRUE(w.comswitchhole.Enabled());
        w.comswitchhole.Click();
        EXPECT_EQ(w.holetab.Tab(), 0);
        EXPECT_EQ(w.holetab.TabCaption(0), "Hole BH2");
        EXPECT_EQ(w.filelist.ListCount(), 2);
        EXPECT_EQ(monitorTraceState().MonitorHole, "BH2");
        w.comyes.Click();
    });
}
