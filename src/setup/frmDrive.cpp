/*
 * Asks whether to create the projects root on the drive chosen in the setup model. The constructor
 * lays out the texts and buttons, and Form_Load names the drive and centres the window. Both
 * buttons end by hiding and unloading it, OK after trying to make the folder. The drive is read
 * from setupModel() on load and again on OK, so no copy is kept here.
 */
#include "setup/frmDrive.h"

#include <QVBoxLayout>

#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/MsgBox.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "setup/ProjectFolders.h"
#include "setup/SetupModel.h"

frmDrive::frmDrive() : platform::Form("frmDrive") {
    setWindowTitle("  Drive message ");
    auto* layout = new QVBoxLayout(this);
    // Wide enough for the wrapped texts to keep their lines whole.
    setMinimumWidth(420);
    // Every call adds its label below the one before, so the order of the calls is the order in
    // which the message reads.
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        layout->addWidget(l);
        return l;
    };
    Label2 = label("Tarvik uses a directory called ");
    Label4 = label("Corvan Projects");
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label3 = label(
        "to store data files acquired during field work or as a repository for files to "
        "review.  The drive you have selected for file storage does not yet have this "
        "directory.");
    Label1 = label(
        "Hit CANCEL to return and change drive letter or OK to proceed and create directory "
        "with your new Project as a sub directory.");
    lbproject = label(QString());
    lbproject->setObjectName("lbproject");
    auto* buttons = new QHBoxLayout;
    comok = new QPushButton("OK", this);
    comok->setObjectName("comok");
    comcancel = new QPushButton("CANCEL", this);
    comcancel->setObjectName("comcancel");
    buttons->addWidget(comok);
    buttons->addWidget(comcancel);
    layout->addLayout(buttons);
    platform::onEvent(comok, &QPushButton::clicked, this, [this] { comOK_Click(); });
    platform::onEvent(comcancel, &QPushButton::clicked, this, [this] { comcancel_Click(); });
    platform::setKeyButtons(*this, "comok", "comcancel");
}

void frmDrive::Form_Load() {
    const platform::ScreenFacts screen = platform::screenFacts();
    adjustSize();
    // Needs the size adjustSize has just settled: on a screen 1920 pixels wide, a window 420 wide
    // goes to x = (1920 - 420) / 2 = 750.
    move((screen.widthPx - width()) / 2, (screen.heightPx - height()) / 2);
    Beep();
    lbproject->setText("Project directory required on drive " + setupModel().filedrive.Text() +
                       ":");
}

void frmDrive::comOK_Click() {
    const QString root = projects::rootFolder(setupModel().filedrive.Text());
    const QString reason = projects::makeFolder(root);
    // An empty reason means success. A failure is told, and the window then closes just the same.
    if (!reason.isEmpty())
        MsgBox(projects::folderFailureText(root, reason), vbCritical | vbOKOnly,
               "Project directory error");
    hideForm();
    unload();
}

void frmDrive::comcancel_Click() {
    hideForm();
    unload();
}
