#include "equipment/frmOldDatabase.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/KeptFiles.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/WindowKeys.h"

frmOldDatabase::frmOldDatabase() : platform::Form("frmOldDatabase") {
    setWindowTitle("  Database problems");
    comOK.onClick = [this] { comOK_Click(); };

    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* text = new QVBoxLayout;
    const auto add = [&](platform::Label& control, const char* name) {
        text->addWidget(platform::boundWidget<QLabel>(control, this, name));
    };
    add(Label1, "Label1");
    add(lbfilename, "lbfilename");
    add(lbdirectory, "lbdirectory");
    add(Label2, "Label2");
    add(label10, "label10");
    add(lbversion, "lbversion");
    add(Label4, "Label4");
    add(Label6, "Label6");
    auto* ok = new QPushButton(this);
    ok->setObjectName("comOK");
    platform::bindControl(comOK, ok);

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(ok, 0, Qt::AlignHCenter);
    // Escape leaves the notice and the database as they are: only OK takes the database out of
    // use. The setup window shows the notice again when it next opens.
    platform::setKeyButtons(*this, "comOK", "");
    platform::setEscapeRejects(*this);
}

void frmOldDatabase::Form_Load() {
    const EquipmentState& eq = equipmentState();
    lbfilename.setCaption("Your file : UserTools-Winches.dat  (version " + CStr(eq.UserDBVersion) +
                          ")");
    lbdirectory.setCaption("stored in directory " + platform::programFolder());
    lbversion.setCaption("Current Corvan version " + CStr(eq.FactoryDBVersion) + " date " +
                         eq.FactoryDBDate);
}

void frmOldDatabase::comOK_Click() {
    const QString user = userDatabasePath();
    const EquipmentState& eq = equipmentState();
    // The out-of-date database leaves its name, its bytes kept beside it: the operator's tools
    // and winches, serial numbers included, stay on disk to be looked up.
    try {
        if (QFile::exists(user))
            keepFileBeside(user, KeepHow::Move, "outdated", "Your tools and winches database",
                           ", out of use: its version " + CStr(eq.UserDBVersion) +
                               " was out of date for the Tools and Winches database version " +
                               CStr(eq.FactoryDBVersion));
    } catch (const platform::RuntimeFault&) {
        platform::resumeRoutine();
    }
    DoEvents();
    getdatabasecriticalversion();
    unload();
    if (QFile::exists(user)) {
        // The setup window would find the same old file and show this notice again.
        MsgBox("Unable to delete the file" + QString("\r\n") + user, vbOKOnly + vbCritical,
               "  Database problems");
        return;
    }
    equipmentScreenHooks().showSetup();
}

void frmOldDatabase::reject() {
    platform::handleEvent([] { unload(); });
}

void frmOldDatabase::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}
