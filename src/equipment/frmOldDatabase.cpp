#include "equipment/frmOldDatabase.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/EventLog.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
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
    platform::setKeyButtons(*this, "comOK", "comOK");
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
    const QString why = "(version " + CStr(eq.UserDBVersion) +
                        ") was deleted: it was out of date for the Tools and Winches database "
                        "version " +
                        CStr(eq.FactoryDBVersion) + ".";
    if (QFile::remove(user))
        logstatus("Your tools and winches database " + QDir::toNativeSeparators(user) + " " + why,
                  false, "BLK");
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
