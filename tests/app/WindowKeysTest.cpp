// Enter and Escape in every window of the program: Enter presses the window's default button and
// Escape its Cancel or Close, wherever the operator is typing; a window without one leaves the key
// alone. The keys go to the window as the operator's keyboard sends them, to the box with the
// focus (the first box of the window, or the window itself).

#include "ShellTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <memory>

#include "app/frmAbout.h"
#include "app/frmDetails.h"
#include "app/frmERROR.h"
#include "app/frmEventLog.h"
#include "app/frmExit.h"
#include "app/frmReadme.h"
#include "calibration/frmCalibTest.h"
#include "datafiles/frmRuvoConvert.h"
#include "equipment/frmEquipment.h"
#include "equipment/frmOLDCalibrations.h"
#include "equipment/frmOldDatabase.h"
#include "link/frmDiagnostics.h"
#include "link/frmNoVekFound.h"
#include "platform/WindowKeys.h"
#include "printing/frmBatchProcessing.h"
#include "printing/frmLASexport.h"
#include "printing/frmPrint.h"
#include "printing/frmPrintTemplate.h"
#include "review/frmCaliperFunctions.h"
#include "review/frmEAL.h"
#include "review/frmELK.h"
#include "review/frmEdit.h"
#include "review/frmFile.h"
#include "runs/frmBufferOverflow.h"
#include "runs/frmCaliperControl.h"
#include "runs/frmDataFileExists.h"
#include "runs/frmDemo.h"
#include "runs/frmDepthChange.h"
#include "runs/frmDeviation.h"
#include "runs/frmFluidSampler.h"
#include "runs/frmSonicSetup.h"
#include "runs/frmTrip.h"
#include "runs/frmWinchRun.h"
#include "setup/frmDrive.h"
#include "setup/frmLogParams.h"
#include "setup/frmSetup.h"
#include "state/RunState.h"

namespace {

class WindowKeysTest : public ShellTest {
  protected:
    // The window's buttons report their presses here instead of acting.
    QStringList watchButtons(QWidget& window) {
        pressed.clear();
        for (QPushButton* b : window.findChildren<QPushButton*>()) {
            QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(b, &QAbstractButton::clicked, b,
                             [this, b] { pressed << b->objectName(); });
        }
        return pressed;
    }
    // The first box the operator can type in, or the window.
    static QWidget& typingPlace(QWidget& window) {
        for (QLineEdit* box : window.findChildren<QLineEdit*>())
            if (box->isVisibleTo(&window) && box->isEnabled() && !box->isReadOnly()) return *box;
        return window;
    }
    QStringList press(QWidget& where, Qt::Key key) {
        pressed.clear();
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier,
                       key == Qt::Key_Escape ? "\x1b" : "\r");
        QApplication::sendEvent(&where, &down);
        return pressed;
    }
    QStringList pressed;
};

template <class W>
std::unique_ptr<QDialog> make() {
    return std::make_unique<W>();
}

TEST_F(WindowKeysTest, EnterPressesTheDefaultAndEscapeTheCancelOrCloseOfEveryWindow) {
    start();
    // "reject": Escape is the window's own way out, with its own conditions (tested with the
    // window); "": the window has no such button and the key presses none.
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QDialog>()> make;
        QString enter;
        QString escape;
        // The first box takes Enter as its own (the diagnostics' command line sends the line
        // typed in it): the keys go to the window.
        bool boxTakesEnter = false;
    } cases[] = {
        {"frmAbout", make<frmAbout>, "cmdOK", "cmdOK"},
        {"frmBatchProcessing", make<frmBatchProcessing>, "", "cmdclose"},
        {"frmBufferOverflow", make<frmBufferOverflow>, "cmdclose", "cmdclose"},
        {"frmCalibTest", make<frmCalibTest>, "", "reject"},
        {"frmCaliperControl", make<frmCaliperControl>, "comOK", "comOK"},
        {"frmCaliperFunctions", make<frmCaliperFunctions>, "", "cmdclose"},
        {"frmDataFileExists", make<frmDataFileExists>, "comproceed", "comabort"},
        {"frmDemo", make<frmDemo>, "comstartdemo", "comcancel"},
        {"frmDepthChange", make<frmDepthChange>, "comupdate", "comcancel"},
        {"frmDetails", make<frmDetails>, "cmdclose", "cmdclose"},
        {"frmDeviation", make<frmDeviation>, "comcontinue", ""},
        {"frmDiagnostics", make<frmDiagnostics>, "", "reject", true},
        {"frmDrive", make<frmDrive>, "comok", "comcancel"},
        {"frmEAL", make<frmEAL>, "", "comcancel"},
        {"frmEdit", make<frmEdit>, "", "reject"},
        {"frmELK", make<frmELK>, "", "cmdclose"},
        {"frmEquipment", make<frmEquipment>, "comyes", "reject"},
        {"frmERROR", make<frmERROR>, "cmdclose", "cmdclose"},
        {"frmEventLog", make<frmEventLog>, "cmdclose", "cmdclose"},
        {"frmExit", make<frmExit>, "comno", "comno"},
        {"frmFile", make<frmFile>, "", "cmdclose0"},
        {"frmFluidSampler", make<frmFluidSampler>, "", "cmdclose"},
        {"frmLASexport", make<frmLASexport>, "", "cmdclose"},
        {"frmLogParams", make<frmLogParams>, "", "reject"},
        {"frmNoVekFound", make<frmNoVekFound>, "comretry", "comclose"},
        {"frmOLDCalibrations", make<frmOLDCalibrations>, "comOK", ""},
        {"frmOldDatabase", make<frmOldDatabase>, "comOK", "reject"},
        {"frmPrint", make<frmPrint>, "", "comexit"},
        {"frmPrintTemplate", make<frmPrintTemplate>, "comsave", "comcancel"},
        {"frmRuvoConvert", make<frmRuvoConvert>, "comproceed", ""},
        {"frmSetup", make<frmSetup>, "", "reject"},
        {"frmSonicSetup", make<frmSonicSetup>, "cmdOK", ""},
        {"frmTrip", make<frmTrip>, "", "reject"},
        {"frmWinchRun", make<frmWinchRun>, "comready", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QDialog> w = c.make();
        w->show();
        watchButtons(*w);
        // A default or Cancel that the window enables later (Start demo once a file is chosen).
        for (const QString& name : {c.enter, c.escape})
            if (auto* b = w->findChild<QPushButton*>(name)) b->setEnabled(true);
        QWidget& where = c.boxTakesEnter ? *w : typingPlace(*w);
        SCOPED_TRACE(where.objectName().toStdString());
        EXPECT_EQ(press(where, Qt::Key_Return),
                  c.enter.isEmpty() ? QStringList() : QStringList{c.enter});
        EXPECT_EQ(press(where, Qt::Key_Enter),
                  c.enter.isEmpty() ? QStringList() : QStringList{c.enter});
        const bool rejects = c.escape == "reject";
        EXPECT_EQ(platform::escapeRejects(*w), rejects);
        if (!rejects) {
            EXPECT_EQ(press(where, Qt::Key_Escape),
                      c.escape.isEmpty() ? QStringList() : QStringList{c.escape});
        }
        w->hide();
    }
}

// The default is pressed only while it can be: disabled (Start demo before a file is chosen) or
// on a page not shown, the key does nothing; on another button Enter presses that one.
TEST_F(WindowKeysTest, AButtonThatCannotBePressedIsNotAndEnterOnAButtonPressesIt) {
    start();
    frmDemo demo;
    demo.show();
    watchButtons(demo);
    demo.comstartdemo->setEnabled(false);
    EXPECT_EQ(press(demo, Qt::Key_Return), QStringList());
    EXPECT_EQ(press(*demo.comcancel, Qt::Key_Return), QStringList{"comcancel"});
    EXPECT_EQ(press(*demo.comstartdemo, Qt::Key_Escape), QStringList{"comcancel"});

    // The file manager: the Close of the page shown, whichever page it is.
    frmFile files;
    files.show();
    watchButtons(files);
    for (int page = 0; page < 3; ++page) {
        files.findChild<QTabBar*>("TBSelect")->setCurrentIndex(page);
        EXPECT_EQ(press(files, Qt::Key_Escape), QStringList{"cmdclose" + QString::number(page)})
            << page;
    }
}

// A box that filters its keys (the declination takes digits only) does not swallow Enter: the
// window's Continue takes it, and the value typed is the run's.
TEST_F(WindowKeysTest, EnterInTheDeclinationBoxIsContinue) {
    start();
    frmDeviation& w = frmDeviation::instance();
    w.show();
    w.declination.setText("12.5");
    press(*w.findChild<QLineEdit*>("declination"), Qt::Key_Return);
    EXPECT_FALSE(frmDeviation::isLoaded());
    EXPECT_FLOAT_EQ(runState().MagneticDeclination, 12.5f);
}

}  // namespace
