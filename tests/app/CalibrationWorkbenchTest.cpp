// The calibration workbench as an engineer uses it, through the main screen: calibrate/test mode
// with a Vek4 box on the line, the density pair of the triple detector tool calibrated from three
// typed points, fitted, its valid range dragged on the graph, saved as a Field calibration that
// is in force at once, and closed back to review.

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include "../equipment/EquipmentFixtures.h"
#include "ShellTestSupport.h"
#include "ToolFromDatabase.h"
#include "WorkbenchEquipment.h"
#include "calibration/CalibState.h"
#include "calibration/frmCalibTest.h"
#include "core/AppState.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "platform/CursorClip.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "runs/BenchState.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"

namespace {

class CalibrationWorkbenchTest : public ShellTest {
  protected:
    // The triple detector tool D-77 and the portable 250 m winch are the user's and the current
    // ones.
    static void chooseEquipment(const QString& code = "K210") { chooseBenchEquipment(code); }
    // Opens the workbench from the main screen with the box on the line and the tool chosen,
    // shows it, lets `act` play the operator and closes it.
    void onShownWorkbench(const std::function<void(frmCalibTest&)>& act,
                          const QString& tool = "K210") {
        IntroScreen& screen = start();
        ports.installBox(1);
        appState().VekComms = 1;
        chooseEquipment(tool);
        modal.expect("frmCalibTest", [&](QDialog& d) {
            auto& w = static_cast<frmCalibTest&>(d);
            d.show();
            act(w);
            w.cmdclose.Click();
        });
        controls(screen).controlbar.click("MB-CalibTest");
        EXPECT_EQ(modal.pending(), 0);
    }
    static void type(platform::TextBox& box, const QString& text) {
        for (const QChar c : text) box.KeyPress(c.unicode());
    }
    testing_support::BoxPorts ports{clock()};
};

TEST_F(CalibrationWorkbenchTest, ADensityPairCalibratedOnTheBenchIsInForceAtOnce) {
    IntroScreen& screen = start();
    ports.installBox(1);
    appState().VekComms = 1;
    chooseEquipment();

    bool shown = false;
    modal.expect("frmCalibTest", [&](QDialog& d) {
        shown = true;
        auto& w = static_cast<frmCalibTest&>(d);
        EXPECT_EQ(w.windowTitle(), "  Test or calibrate current tool");
        EXPECT_EQ(appState().ProgramMode, ProgramMode::CalibTest);
        EXPECT_TRUE(linkScreenHooks().showWorkbenchCurrent.installed());

        w.Tbtest.setTab(1);
        w.sensornamescal.setListIndex(1);
        ASSERT_EQ(w.sensornamescal.Text().trimmed(), "DENSITY");
        type(w.username, "Ann");
        const struct {
            const char* real;
            const char* counts;
        } points[] = {{"2.65", "1200,850"}, {"2.0", "2600,1900"}, {"1.7", "3900,2900"}};
        for (const auto& p : points) {
            type(w.realvalue, p.real);
            type(w.countsvalue, p.counts);
            ASSERT_TRUE(w.comaccept.Enabled()) << p.real;
            w.comaccept.Click();
        }
        ASSERT_EQ(w.grid(2).rows.count(), 3);

        w.TbCalib.setTab(1);
        ASSERT_TRUE(w.comsavecalib.Enabled());
        w.polyorder.setListIndex(1);  // "2nd"
        ASSERT_EQ(w.polyorder.Text(), "2nd");
        const int max = calibState().CalGraphMarkerX(2);
        w.picpolyPicture->MouseMove(0, 0, max + 1, 100);
        w.picpolyPicture->MouseMove(vbLeftButton, 0, max - 20, 100);
        const QString dragged = w.maxvalidcounts.Text();
        EXPECT_LT(dragged.toInt(), 3900);
        EXPECT_EQ(calibState().CalGraphMarkerX(2), max - 20);
        d.grab().save(artefactFolder() + "/frmCalibTest-fit.png");

        EXPECT_TRUE(w.optfieldtype.Value());
        w.comsavecalib.Click();
        const auto records = fixtures::readCalibrations();
        ASSERT_EQ(records.size(), 2u);
        const CalibState& state = calibState();
        for (int s = 1; s <= 2; ++s) {
            const CalibrationRecord& r = records[size_t(s - 1)];
            EXPECT_EQ(r.SensorName.trimmed(), s == 1 ? "SS DENSITY" : "LS DENSITY");
            EXPECT_EQ(r.CalSource.trimmed(), "Field");
            EXPECT_EQ(r.LatestFlag, -1);
            EXPECT_EQ(r.FitOrder, 2);
            EXPECT_EQ(r.CalUser.trimmed(), "Ann");
            EXPECT_EQ(r.CountMax, dragged.toInt());
            for (int k = 1; k <= 3; ++k)
                EXPECT_DOUBLE_EQ(r.Coefficients(k), state.CalibCoefficients(s, k)) << s << k;
            // In force: the tool's calibration table holds it.
            const SensorCalibrationTable& table = equipmentState().CurrentCalibration;
            EXPECT_EQ(table.FitOrder(1, s + 1), 2);
            EXPECT_DOUBLE_EQ(table.Coefficients(1, s + 1, 3), state.CalibCoefficients(s, 3));
        }
        EXPECT_EQ(w.grid(1).rows.count(), 0);
        EXPECT_TRUE(w.frprintcalib.Visible());
        // The printout offered: the sheet of the last sensor saved, once.
        ASSERT_TRUE(w.comprintcalib.Enabled());
        w.comprintcalib.Click();
        EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration 2.pdf"));
        EXPECT_FALSE(w.comprintcalib.Enabled());
        EXPECT_EQ(itemOf(fixtures::readCalibrations(), 1).PrintedFlag, -1);

        // The history lists the saved calibration as the one in force: in green, with the tick
        // that the panel's legend explains.
        w.compolyhistory.Click();
        ASSERT_EQ(w.calibhistoryView->count(), 1);
        EXPECT_EQ(w.calibhistoryView->item(0)->foreground().color(), platform::paletteColour(2));
        EXPECT_FALSE(w.calibhistoryView->item(0)->icon().isNull());
        auto* legend = w.findChild<QLabel*>("historyLegend");
        ASSERT_TRUE(legend);
        EXPECT_FALSE(legend->isHidden());
        EXPECT_EQ(legend->text(), "Currently used for logging");
        w.comclosepolyopt.Click();

        // The tool layout page draws the tool and its sensors on the window's picture.
        w.TbCalib.setTab(2);
        EXPECT_EQ(w.toolsensor.count(), 3);
        EXPECT_EQ(w.pictoolsensor, &w.pictoolsensorPicture->hdc());
        EXPECT_EQ(w.pictoolsensorPicture->Image().pixelColor(20, 50), QColor(128, 128, 128));
        d.grab().save(artefactFolder() + "/frmCalibTest-layout.png");

        // The history tab lists the new calibration of each sensor; Print sends its sheet.
        w.Tbtest.setTab(2);
        const int ss = [&] {
            for (int i = 0; i < w.histsensors.count(); ++i)
                if (w.histsensors.at(i).display.trimmed() == "SS DENSITY") return i;
            return -1;
        }();
        ASSERT_GE(ss, 0);
        w.chooseHistSensor(ss);
        ASSERT_EQ(w.histusersView->count(), 1);
        EXPECT_EQ(w.histusersView->ListIndex(), 0);
        EXPECT_EQ(w.histsensorsView->ListIndex(), ss);
        EXPECT_TRUE(w.comprintselcalib.Enabled());
        d.grab().save(artefactFolder() + "/frmCalibTest-history.png");
        w.comprintselcalib.Click();
        EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration 1.pdf"));

        w.cmdclose.Click();
    });
    controls(screen).controlbar.click("MB-CalibTest");
    DoEvents();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(frmCalibTest::isLoaded());
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    EXPECT_FALSE(linkScreenHooks().showWorkbenchCurrent.installed());
}

// The acquire options and the history panel each hold the pointer while they are open; their
// Close frees it.
TEST_F(CalibrationWorkbenchTest, TheOptionsAndHistoryPanelsHoldThePointerUntilClosed) {
    onShownWorkbench([](frmCalibTest& w) {
        w.Tbtest.setTab(1);
        const auto onScreen = [](QWidget* c) {
            return QRect(c->mapToGlobal(QPoint(0, 0)), c->size());
        };
        // Each panel lies over its place (the first grid, the graph) and holds the pointer there.
        const auto heldIn = [&](const char* name, QWidget* place) {
            auto* panel = w.findChild<QWidget*>(name);
            EXPECT_TRUE(panel && panel->isVisible()) << name;
            if (!panel) return;
            const QRect area = onScreen(panel);
            EXPECT_EQ(area, onScreen(place)) << name;
            EXPECT_EQ(cursorClipRect(), area) << name;
            // Moved out past every window: put back within moments.
            QCursor::setPos(area.topLeft() - QPoint(500, 500));
            QElapsedTimer waited;
            waited.start();
            while (!area.contains(QCursor::pos()) && waited.elapsed() < 5000) {
                QApplication::processEvents();
                QThread::msleep(2);
            }
            EXPECT_TRUE(area.contains(QCursor::pos())) << name;
        };
        w.comoptions.Click();
        heldIn("picoptions", w.caliblistViews[0]->parentWidget());
        w.comoptpic.Click();
        EXPECT_TRUE(cursorClipRect().isNull());

        w.TbCalib.setTab(1);
        w.compolyhistory.Click();
        heldIn("picpolyoptions", w.picpolyPicture);
        w.comclosepolyopt.Click();
        EXPECT_TRUE(cursorClipRect().isNull());
    });
}

// A panel laid over the points grid or the graph hides what lies beneath it: with points taken
// and the graph drawn, what shows of each panel is the panel alone, not grid rows or graph lines
// through it.
TEST_F(CalibrationWorkbenchTest, ThePanelsOverTheGridAndTheGraphHideWhatLiesBeneath) {
    onShownWorkbench([](frmCalibTest& w) {
        w.Tbtest.setTab(1);
        ASSERT_EQ(w.sensornamescal.Text().trimmed(), "GAMMA");
        type(w.username, "Ann");
        type(w.realvalue, "100");
        for (const char* counts : {"5000", "3000"}) {
            type(w.countsvalue, counts);
            ASSERT_TRUE(w.comaccept.Enabled()) << counts;
            w.comaccept.Click();
        }
        ASSERT_EQ(w.grid(1).rows.count(), 2);
        const auto seenAsItself = [&](const char* name) {
            auto* panel = w.findChild<QWidget*>(name);
            ASSERT_TRUE(panel && panel->isVisible()) << name;
            QApplication::processEvents();
            const QImage seen = panel->parentWidget()
                                    ->grab(panel->geometry())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            const QImage alone = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(seen == alone) << name << " shows what lies beneath it";
        };
        w.comoptions.Click();
        seenAsItself("picoptions");
        w.comoptpic.Click();

        w.TbCalib.setTab(1);
        w.compolyhistory.Click();
        seenAsItself("picpolyoptions");
        w.comclosepolyopt.Click();
    });
}

// The notes laid over the points grid, a gamma sensor's two readings and a group's several
// channels, are put away by a click on them: on the note's text as anywhere else on it.
TEST_F(CalibrationWorkbenchTest, AClickOnANoteOverThePointsGridPutsItAway) {
    onShownWorkbench([](frmCalibTest& w) {
        const auto click = [](QWidget* on, QPoint at) {
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent e(type, QPointF(at), QPointF(on->mapToGlobal(at)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
                QApplication::sendEvent(on, &e);
            }
            QApplication::processEvents();
        };
        w.Tbtest.setTab(1);
        QApplication::processEvents();
        ASSERT_EQ(w.sensornamescal.Text().trimmed(), "GAMMA");
        auto* gamma = w.findChild<QWidget*>("picgamma");
        ASSERT_TRUE(gamma && gamma->isVisible());
        auto* text = gamma->findChild<QLabel*>();
        ASSERT_TRUE(text);
        click(text, text->rect().center());
        EXPECT_FALSE(w.picgamma.Visible());
        EXPECT_FALSE(gamma->isVisible());

        w.sensornamescal.setListIndex(1);
        ASSERT_EQ(w.sensornamescal.Text().trimmed(), "DENSITY");
        QApplication::processEvents();
        auto* channels = w.findChild<QWidget*>("picmultichannel");
        ASSERT_TRUE(channels && channels->isVisible());
        // Its edge, beside the text.
        click(channels, QPoint(2, channels->height() - 2));
        EXPECT_FALSE(w.picmultichannel.Visible());
        EXPECT_FALSE(channels->isVisible());
    });
}

// A reading's result is read whole in its box, the one sensor's and a group member's alike, a
// reading cut short and one that took none.
TEST_F(CalibrationWorkbenchTest, AReadingsResultShowsWholeInItsBox) {
    onShownWorkbench([](frmCalibTest& w) {
        w.Tbtest.setTab(1);
        QApplication::processEvents();
        auto* box = w.findChild<QLineEdit*>("finalresult");
        ASSERT_TRUE(box && box->isVisible());
        for (const char* text :
             {"Average 99999   variation 99.9%", " Sensor 10  Average 99999  Variation 99.9%",
              "Average 99999   variation 99.9%   199 of 200 readings",
              " Sensor 10  Average 99999  Variation 99.9%  199 of 200 readings",
              "No readings taken: nothing to accept (see the event log)"}) {
            w.finalresult.setText(text);
            const int room = box->contentsRect().width() - box->textMargins().left() -
                             box->textMargins().right() - 6;
            EXPECT_LE(box->fontMetrics().horizontalAdvance(text), room) << text;
        }
    });
}

// The workbench's data and box lamps show its own set's colours, grey until coloured; the main
// screen's lamps are another set.
TEST_F(CalibrationWorkbenchTest, TheBenchLampsShowTheirOwnColours) {
    onShownWorkbench([](frmCalibTest& w) {
        const auto shown = [](QLabel* lamp) {
            const QImage picture = lamp->grab().toImage();
            return QColor(picture.pixel(picture.width() / 2, picture.height() / 2));
        };
        ASSERT_TRUE(w.Status_Data && w.Status_Vek);
        EXPECT_EQ(shown(w.Status_Vek), lampGrey());
        w.lamps.setColour(Lamp::Status_Vek, lampRed());
        ShowDataActivity(w.lamps, false);  // idle
        ShowDataActivity(w.lamps, true);   // a scan came
        EXPECT_EQ(shown(w.Status_Vek), lampRed());
        EXPECT_EQ(shown(w.Status_Data), lampGreen());
        EXPECT_NE(mainScreenLamps().colour(Lamp::Status_Vek), lampRed());
    });
}

// On a 1024 x 768 screen the window leaves room for its title bar in both modes: the dual-mode
// tool's frame is the taller.
TEST_F(CalibrationWorkbenchTest, TheWindowFitsASmallScreenWithItsTitleBarInBothModes) {
    for (const char* tool : {"K210", "K252"}) {
        SCOPED_TRACE(tool);
        onShownWorkbench(
            [&](frmCalibTest& w) {
                EXPECT_EQ(w.frdual.Visible(), QString(tool) == "K252");
                EXPECT_LE(w.height(), 768 - 60);
            },
            tool);
    }
}

TEST_F(CalibrationWorkbenchTest, CloseFirstPowersDownAToolLeftWarmedUp) {
    start();
    veksim::VekBox& box = ports.installBox(1);
    appState().VekComms = 1;
    chooseEquipment();
    for (const bool warmedUp : {true, false}) {
        SCOPED_TRACE(warmedUp);
        modal.expect("frmCalibTest", [&](QDialog& d) {
            auto& w = static_cast<frmCalibTest&>(d);
            box.clearCommands();
            benchState().CalibToolWarmedUp = warmedUp;
            w.cmdclose.Click();
            EXPECT_EQ(w.lbstandby.Visible(), warmedUp);
            EXPECT_EQ(w.lbstandby.Caption(), "STANDBY ... powering down tool ...");
        });
        controls(IntroScreen::instance()).controlbar.click("MB-CalibTest");
        DoEvents();
        QStringList sent;
        for (const auto& c : box.commands())
            if (c.text != "Q") sent << c.text;  // the status asked after each command
        if (warmedUp) {
            EXPECT_EQ(sent.mid(0, 3), QStringList({"X", "P", "ER0"}));
        } else {
            EXPECT_FALSE(sent.contains("P"));
        }
        EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    }
}

TEST_F(CalibrationWorkbenchTest, WithNoToolChosenTheWayOnIsTheSetupWindow) {
    start();
    ports.installBox(1);
    appState().VekComms = 1;
    int workbenchShowings = 0;
    auto closeSetup = [](QDialog& d) {
        auto& setup = static_cast<frmSetup&>(d);
        EXPECT_EQ(setup.TbSetup.Tab(), frmSetup::tabWinchTool);
        setup.cmdclose_Click();
    };
    modal.expect("frmSetup", closeSetup);  // calibrate/test mode asks for a tool first
    modal.expect("frmCalibTest", [&](QDialog& d) {
        ++workbenchShowings;
        auto& w = static_cast<frmCalibTest&>(d);
        EXPECT_TRUE(w.frwhoops.Visible());
        EXPECT_EQ(w.frwhoopsPlace.Width, 8595);
        w.comgosetup.Click();
    });
    modal.expect("frmSetup", closeSetup);
    // The setup window's Close brings the workbench back, freshly loaded.
    modal.expect("frmCalibTest", [&](QDialog& d) {
        ++workbenchShowings;
        static_cast<frmCalibTest&>(d).cmdclose.Click();
    });
    controls(IntroScreen::instance()).controlbar.click("MB-CalibTest");
    DoEvents();
    EXPECT_EQ(workbenchShowings, 2);
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
}

TEST_F(CalibrationWorkbenchTest, WithoutABoxOnlyTheHistoryIsOffered) {
    start();
    ports.installSilentLine(1);
    appState().VekComms = 1;
    chooseEquipment();
    modal.expect("frmCalibTest", [&](QDialog& d) {
        auto& w = static_cast<frmCalibTest&>(d);
        EXPECT_EQ(w.Tbtest.Tab(), 2);
        EXPECT_FALSE(w.Tbtest.TabEnabled(1));
        EXPECT_FALSE(w.frtoolinfo.Visible());
        d.reject();  // Escape closes it as Close does
    });
    controls(IntroScreen::instance()).controlbar.click("MB-CalibTest");
    DoEvents();
    EXPECT_FALSE(frmCalibTest::isLoaded());
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
}

// The engineer of a caliper tool starts a test run, looks at the calibrate tab and comes back to
// stop it, clicking the window's own tabs and Stop button: Stop ends the box's stream and powers
// the tool down, whatever tab was visited before or meanwhile.
TEST_F(CalibrationWorkbenchTest, StopAfterAVisitToTheCalibrateTabStopsTheBoxsStream) {
    start();
    veksim::VekBox& box = ports.installBox(1);
    appState().VekComms = 1;
    chooseEquipment("K160");
    // A caliper tool's arm window opens by itself with the workbench.
    modal.expect("frmCaliperControl", [&](QDialog& c) { c.reject(); });
    modal.expect("frmCalibTest", [&](QDialog& d) {
        auto& w = static_cast<frmCalibTest&>(d);
        d.show();
        auto* tabs = d.findChild<QTabWidget*>("Tbtest");
        auto* stop = d.findChild<QPushButton*>("comstop");
        ASSERT_TRUE(tabs && stop);
        // A visit before the run, and another while it streams.
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        int step = 0;
        bool streamedAtStop = false;
        clock().addListener([&](qint64) {
            if (!runState().LoggingActive || benchState().BenchIndex < 3) return;
            if (step == 0) {
                tabs->setCurrentIndex(1);
                ++step;
            } else if (step == 1 && benchState().BenchIndex >= 5) {
                tabs->setCurrentIndex(0);
                ++step;
            } else if (step == 2 && benchState().BenchIndex >= 7) {
                ++step;
                streamedAtStop = box.streaming();
                box.clearCommands();
                stop->click();
            }
        });
        clock().awaiting("bench readings 3, 5 and 7, to change tabs and then press Stop");
        w.comstart.Click();
        EXPECT_EQ(step, 3);
        EXPECT_TRUE(streamedAtStop);
        EXPECT_TRUE(box.commandTexts().contains("X"));
        EXPECT_FALSE(box.streaming());
        EXPECT_FALSE(box.toolPowered());
        EXPECT_TRUE(w.comstart.Enabled());
        EXPECT_FALSE(w.comstop.Enabled());
    });
    controls(IntroScreen::instance()).controlbar.click("MB-CalibTest");
    EXPECT_EQ(modal.pending(), 0);
}

}  // namespace
