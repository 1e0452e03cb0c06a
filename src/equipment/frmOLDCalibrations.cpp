/*
 * Tells the operator which calibration file is to be upgraded, converts it when OK is pressed and
 * shows the progress. The constructor builds the widgets and ties them to the control members,
 * Form_Load fills in the captions from the file's header and folder, and comOK_Click runs the
 * conversion. A write failure leaves the window open with OK enabled for another try, while
 * success unloads it.
 */
#include "equipment/frmOLDCalibrations.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "equipment/CalibrationFile.h"
#include "equipment/DamagedFiles.h"
#include "equipment/OldCalibrationRecord.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/WindowKeys.h"

frmOLDCalibrations::frmOLDCalibrations() : platform::Form("frmOLDCalibrations") {
    setWindowTitle("  Update required of calibrations file");
    // CustomizeWindowHint drops the default title-bar buttons, so with only WindowTitleHint added
    // the bar has a caption but no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    comOK.onClick = [this] { comOK_Click(); };

    const auto warning = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
        return l;
    };
    auto* text = new QVBoxLayout;
    // Labels stack in the order of these calls, and the notice's sentences run on from one label
    // to the next, so reordering the calls breaks the text.
    const auto add = [&](platform::Label& control, const char* name) {
        text->addWidget(platform::boundWidget<QLabel>(control, this, name));
    };
    add(Label1, "Label1");
    add(lbfilename, "lbfilename");
    add(lbdirectory, "lbdirectory");
    add(Label2, "Label2");
    add(label10, "label10");
    add(Label4, "Label4");
    add(lbversion, "lbversion");
    add(Label3, "Label3");
    progcalib = new QProgressBar(this);
    progcalib->setObjectName("progcalib");
    progcalib->setRange(0, 100);
    progcalib->setValue(0);
    text->addWidget(progcalib);
    auto* ok = new QPushButton(this);
    ok->setObjectName("comOK");
    platform::bindControl(comOK, ok);

    auto* top = new QHBoxLayout;
    top->addWidget(warning("Image1"), 0, Qt::AlignTop);
    top->addLayout(text, 1);
    top->addWidget(warning("Image2"), 0, Qt::AlignTop);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(ok, 0, Qt::AlignHCenter);
    platform::setKeyButtons(*this, "comOK", "");
}

void frmOLDCalibrations::Form_Load() {
    Beep();
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    // A header cut short reads as if zero-filled.
    const CalibrationFileHeader header =
        CalibrationFileHeader::fromBytes(file.readUpTo(0, CalibrationFileHeader::Size));
    file.close();
    // A version never written shows as blank, not as the zeros the field holds.
    lbfilename.setCaption("Your file : Corvan-Calibrations.dat  (version " +
                          shownField(header.CalFileVersion) + ")");
    lbdirectory.setCaption("stored in directory " + platform::programFolder());
    lbversion.setCaption("The new Corvan Calibrations file version is 201");
}

void frmOLDCalibrations::comOK_Click() {
    // The waits below yield: a second OK must not start a second upgrade meanwhile.
    comOK.setEnabled(false);
    const QString path = calibrationFilePath();
    // Worked out once, from the file's size before the conversion, so the same pause follows every
    // progress step.
    const int pause = calibrationUpgradePause(calibrationRecordCount(QFileInfo(path).size()));
    try {
        upgradeCalibrationFile(path, [&](int i, int n) {
            // At i = n this is 99.9, which CLng rounds to a full 100; i = 1 of n = 4 gives 24.975,
            // shown as 25.
            progcalib->setValue(int(CLng(i * 99.9 / n)));
            Wait(pause);
        });
    } catch (const platform::WriteFault& f) {
        // The file stays in the older layout, byte for byte: OK converts it again once the disk
        // takes it.
        platform::resumeRoutine();
        // The failed attempt's progress is cleared so that a retry starts from an empty bar.
        progcalib->setValue(0);
        MsgBox("The calibration file " + QDir::toNativeSeparators(path) +
                   " is not converted: " + platform::writeFailureText(f) +
                   ". It is as it was: press OK again once there is room on the disk.",
               vbOKOnly + vbExclamation, "Calibration file");
        comOK.setEnabled(true);
        return;
    }
    // Half a second with the finished bar on screen before the window goes.
    Wait(500);
    unload();
}

void frmOLDCalibrations::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open; it leaves by unload() at the end of comOK_Click.
    event->ignore();
}
