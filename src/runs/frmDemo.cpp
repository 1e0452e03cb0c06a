/*
 * Lets the operator pick a logged file and replay settings, then hands them to the demonstration
 * replay. Loading fills the file list and keeps Start disabled until a click on a usable file has
 * brought up its logs and summary. Start checks the file again, takes over its equipment, writes
 * the replay settings to the shared RunState, and unloads the window before preparing the replay
 * and switching the program mode. Cancel just unloads.
 */
#include "runs/frmDemo.h"

#include <QComboBox>
#include <QFont>
#include <QStyle>

#include "core/AppState.h"
#include "link/RunPanel.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/GdiObjects.h"
#include "platform/NamedChild.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "runs/DemoSetup.h"
#include "state/RunState.h"

namespace {

platform::SBList* list(QWidget* parent, const char* name) {
    auto* l = platform::newNamed<platform::SBList>(name, parent);
    // A fixed-pitch face, so that the names and dates of the entries line up in columns.
    l->setFont(QFont(platform::installedFaceFor("Courier New"), 9));
    return l;
}

}  // namespace

frmDemo::frmDemo() : platform::Form("frmDemo") {
    setWindowTitle("  Select demonstration file");
    setFixedSize(platform::twipsToPixelsX(8400), platform::twipsToPixelsY(6300));
    const auto place = platform::placeControlTwips;

    using platform::newNamed;
    SSTab1 = newNamed<QTabWidget>("SSTab1", this);
    place(SSTab1, 120, 120, 8160, 5160);

    // The two pages are made without a parent; addTab hands them to the tab widget, which then
    // deletes them along with their controls.
    auto* playback = new QWidget;
    place(newNamed<QLabel>("lbfilelist", "Files logged by DEPTH available in current project",
                           playback),
          120, 120, 5280, 285);
    filelist = list(playback, "filelist");
    place(filelist, 120, 420, 5280, 3000);
    place(newNamed<QLabel>("lbloglist", "Logs in selected file", playback), 5580, 120, 2280, 285);
    loglist = list(playback, "loglist");
    place(loglist, 5580, 420, 2280, 3000);
    imginfo = newNamed<QLabel>("imginfo", playback);
    imginfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    place(imginfo, 120, 3660, 600, 600);
    imginfo->hide();
    lbfilesize = newNamed<QLabel>("lbfilesize", playback);
    lbfilesize->setWordWrap(true);
    place(lbfilesize, 840, 3720, 7020, 600);
    SSTab1->addTab(playback, "Playback file");

    auto* setup = new QWidget;
    autorepeat = newNamed<QCheckBox>("autorepeat", "Auto repeat ", setup);
    place(autorepeat, 360, 480, 3000, 315);
    place(newNamed<QLabel>("lbspeedfactor", "Playback speed factor", setup), 360, 1140, 2400, 285);
    auto* speed = newNamed<QComboBox>("speedfactor", setup);
    place(speed, 2880, 1080, 1200, 315);
    // The factor is read and set through the speedfactor member, not through this combo box, so
    // the two must be bound before Form_Load selects an entry.
    platform::bindControl(speedfactor, speed);
    SSTab1->addTab(setup, "Setup");

    comstartdemo = newNamed<QPushButton>("comstartdemo", "Start demo", this);
    place(comstartdemo, 4980, 5520, 1560, 495);
    comcancel = newNamed<QPushButton>("comcancel", "Cancel", this);
    place(comcancel, 6720, 5520, 1560, 495);

    filelist->onClick = [this] { platform::handleEvent([this] { filelist_Click(); }); };
    platform::onEvent(comstartdemo, &QPushButton::clicked, this, [this] { comstartdemo_Click(); });
    platform::onEvent(comcancel, &QPushButton::clicked, this, [this] { comcancel_Click(); });
    platform::setKeyButtons(*this, "comstartdemo", "comcancel");
}

// Index 2 is the third entry, so playback starts out at factor 2.0. Start is disabled first
// because a freshly filled list has no file chosen yet.
void frmDemo::Form_Load() {
    const platform::RoutineScope routineScope("Comcalc click", "Demo");
    comstartdemo->setEnabled(false);
    getprojectfiles();
    speedfactor.setListIndex(2);
}

void frmDemo::Form_Unload(int& /*cancel*/) {
    platform::setFormContext("??");
}

// Clearing first keeps a second call from listing the files twice. Each entry carries its path as
// the second value beside the visible text, and chosenFile reads that back, so the wording of an
// entry can change without affecting which file is opened.
void frmDemo::getprojectfiles() {
    const platform::RoutineScope routineScope("Get project files");
    filelist->Clear();
    const AppState& app = appState();
    for (const DemoFileEntry& e :
         demoProjectFiles(platform::joinPath(app.ProjectRoot, app.Current_project)))
        filelist->AddItem(platform::SBList::literal(e.text), e.path, -1);
}

QString frmDemo::chosenFile() const {
    const int i = filelist->ListIndex();
    return i < 0 ? QString() : filelist->SecondValue(i);
}

// Everything shown for the previous file is wiped before the new one is checked. A file that is
// refused therefore leaves an empty log list and a disabled Start, not the details of another
// file.
void frmDemo::filelist_Click() {
    const platform::RoutineScope routineScope("Filelist click");
    const QString path = chosenFile();
    if (path.isEmpty()) return;
    loglist->Clear();
    imginfo->hide();
    lbfilesize->clear();
    comstartdemo->setEnabled(false);
    if (!demoFileUsable(path)) return;
    platform::setStep(1);
    const DemoFileDetails details = demoFileDetails(path);
    for (const QString& log : details.logs) loglist->AddItem(log);
    imginfo->show();
    lbfilesize->setText(details.summary);
    comstartdemo->setEnabled(true);
}

// The file is tested again here because it may have changed or gone since it was clicked. After
// the unload just the local path, the shared state and free functions are used, so the steps that
// follow do not depend on the window.
void frmDemo::comstartdemo_Click() {
    const platform::RoutineScope routineScope("Comstart Demo click");
    const QString path = chosenFile();
    if (path.isEmpty() || !demoFileUsable(path)) return;
    platform::setStep(1);
    // Comes ahead of takeDemoEquipment so that it still finds the hole that was current before the
    // demo.
    keepHoleForDemo();
    takeDemoEquipment(path);

    platform::setStep(2);
    RunState& run = runState();
    run.DemoMode = true;
    // The controls must be read before the unload below. The list text "1.5", for example, becomes
    // the factor 1.5.
    run.DemoSpeedFactor = float(Val(speedfactor.Text()));
    run.DemoAutoRepeat = autorepeat->isChecked();
    // Nothing of the window is used after this: unloading may end it here and now.
    unload();

    platform::setStep(3);
    prepareDemoReplay(path);
    // The unit labels and the mode switch wait until the replay has been prepared from the file.
    runPanelHooks().setunitlabels(1);
    platform::setStep(4);
    setprogrammodeFromRun(ProgramMode::Demo);
}

void frmDemo::comcancel_Click() {
    unload();
}
