// The setup window's Project, Hole and Lithology pages: views over the project, hole and
// lithology logic (ProjectFolders, HoleDetails, Lithology).

#include <QCalendarWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <QDir>
#include <QFileInfo>
#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "core/FileHelpers.h"
#include "core/RegistrySettings.h"

#include "platform/BinaryFile.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "setup/HoleDetails.h"
#include "setup/Lithology.h"
#include "setup/ProjectFolders.h"
#include "setup/frmDrive.h"
#include "setup/frmSetup.h"

namespace {
// Both get_lithology and comsavelitho_Click pass this ending to holeFilePath, so a hole's list is
// read from and written to the same file name. With another ending, the files already saved would
// no longer be found.
const QString kLithologyEnding = QStringLiteral("_lithology.trv");
const QColor kLightGreen(192, 255, 192);
const QString kFixedPitch = QStringLiteral("Liberation Mono");

// Gives the line edit bound to a text box of the window, so the pages can place it in their
// layouts while the handlers go on working with the TextBox.
QLineEdit* lineFor(platform::TextBox& box, QWidget* parent) {
    return platform::boundWidget<QLineEdit>(box, parent);
}

// What the hole's lithology file is when it is there but cannot be read ("a FIFO (a named pipe)",
// "a file you may not read", ...); empty when it can be read or there is none. Never waits: a FIFO
// would hold the window until something wrote to it.
QString lithologyReadProblem(const QString& path) {
    // A missing file is no problem: get_lithology then goes on, and comsavelitho_Click may create
    // the file.
    if (!QFileInfo::exists(path)) return {};
    QFile file(path);
    // The file is opened just to learn whether it can be; the local QFile closes it again when the
    // function returns.
    if (platform::openFileForReading(file)) return {};
    // The reason is looked up after the open has failed, and a general wording stands in where
    // none is found. The text must fit after "is " in the callers' messages.
    const QString what = platform::entryProblem(path);
    return what.isEmpty() ? QStringLiteral("a file that cannot be read") : what;
}
}  // namespace

// The boxes that must hold something before a run are shown light green.
QLineEdit* frmSetup::mustFill(QLineEdit* box) {
    // QWidget hands out its palette as a const reference, so a copy is changed and set back. Base
    // is the background a line edit draws its text on.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, kLightGreen);
    box->setPalette(p);
    return box;
}

namespace {}  // namespace

// Connects the three pages' controls to their handlers and sets which buttons start disabled. The
// window's own controls may capture `this`; the controls in `model_` exist without the window, so
// their handlers must look up the loaded window at each call instead.
void frmSetup::wirePages() {
    setup_newproject.onChange = [this] { setup_newproject_Change(); };
    comaddproject.onClick = [this] { comaddproject_Click(); };
    comselect.onClick = [this] { comselect_Click(); };
    setup_projectlist.onClick = [this] { setup_projectlist_Click(); };
    // A double click on a row does what the "Change project" button does, through the same
    // handler.
    setup_projectlist.onDblClick = [this] { comselect_Click(); };
    // This list is the lookup table behind setup_projectlist, row for row. An explicitly hidden
    // widget stays hidden when the window around it is shown.
    setup_projectnames.setVisible(false);
    // Nothing is chosen or typed yet: setup_projectlist_Click turns this button on, and
    // setup_newproject_Change the next one.
    comselect.setEnabled(false);
    comaddproject.setEnabled(false);

    // The model's box outlives the window, so a captured `this` would dangle once the window was
    // gone; onWindow does nothing while no window is loaded.
    model_.HoleID.onKeyPress = onWindow(&frmSetup::HoleID_KeyPress);
    comsavehole.onClick = [this] { comsavehole_Click(); };
    comclearfields.onClick = [this] { comclearfields_Click(); };
    comswitch.onClick = [this] { comswitch_Click(); };
    holelist.onClick = [this] { holelist_Click(); };
    // The same guard as onWindow, written out because this event brings a tab number that
    // TbHole_Click does not take; the handler reads the tab from the model.
    model_.TbHole.onClick = [](int) {
        if (isLoaded()) instance().TbHole_Click();
    };

    formname.onKeyPress = [this](int& KeyAscii) { formname_KeyPress(KeyAscii); };
    formstartdepth.onKeyPress = [this](int& KeyAscii) { formstartdepth_KeyPress(KeyAscii); };
    formenddepth.onKeyPress = [this](int& KeyAscii) { formenddepth_KeyPress(KeyAscii); };
    comaddformation.onClick = [this] { comaddformation_Click(); };
    comremoveformation.onClick = [this] { comremoveformation_Click(); };
    comsavelitho.onClick = [this] { comsavelitho_Click(); };
    formationlist.onClick = [this] { formationlist_Click(); };
    comremoveformation.setEnabled(false);
}

// Lays out the Project page from top to bottom: free space and project count, the project list
// with its button, the box for a new project, then the project and drive in force. The texts come
// later, from activateProjectPage and the handlers.
void frmSetup::buildProjectPage(QVBoxLayout* page, QWidget* parent) {
    auto* form = new QFormLayout;
    auto* space = new QHBoxLayout;
    space->addWidget(platform::boundWidget<QLabel>(spacebytes, parent));
    space->addWidget(new QLabel("mbytes", parent));
    space->addStretch();
    form->addRow("Available disc space", space);
    form->addRow(platform::boundWidget<QLabel>(lbproject, parent));
    form->addRow(platform::boundWidget<QLabel>(lbnumprojects, parent));
    page->addLayout(form);
    page->addWidget(&setup_projectlist);
    page->addWidget(&setup_projectnames);
    page->addWidget(platform::boundWidget<QPushButton>(comselect, parent));
    auto* add = new QHBoxLayout;
    add->addWidget(new QLabel("New project", parent));
    add->addWidget(lineFor(setup_newproject, parent));
    // The caption belongs to the control: the binding repaints the button from it at every
    // change (its enabling at the first keystroke), so a text set on the button alone is lost.
    comaddproject.setCaption("+");
    QPushButton* addButton = platform::boundWidget<QPushButton>(comaddproject, parent);
    addButton->setToolTip("Add this project");
    add->addWidget(addButton);
    page->addLayout(add);
    auto* current = new QFormLayout;
    current->addRow("Project", platform::boundWidget<QLabel>(current_project, parent));
    current->addRow("Drive", platform::boundWidget<QLabel>(current_drive, parent));
    page->addLayout(current);
}

// Adds this window's parts to the Hole tab. `hole` must already have its pages up to index 4: the
// note goes on page 0, the calendar on page 3 and the hole list on page 4, the same number
// TbHole_Click tests for. The save and clear buttons go on `page`, outside those inner pages.
void frmSetup::buildHolePageParts(QTabWidget* hole, QVBoxLayout* page, QWidget* parent) {
    QLabel* note = new QLabel("Fields in green MUST contain some information", hole->widget(0));
    platform::tabPage(hole, 0)->addWidget(note);

    auto* calendar = new QCalendarWidget(hole->widget(3));
    // The calendar opens on the date the model holds. Its clicked signal comes from the mouse
    // alone, so setting the date here does not run the date handler.
    calendar->setSelectedDate(model_.setup_monthview);
    platform::tabPage(hole, 3)->addWidget(
        new QLabel("Click on desired date to change logging date", hole->widget(3)));
    platform::tabPage(hole, 3)->addWidget(calendar);
    platform::onEvent(calendar, &QCalendarWidget::clicked, calendar,
                      [this](const QDate& d) { setup_monthview_DateClick(d); });

    platform::tabPage(hole, 4)->addWidget(
        new QLabel("Select a hole from the list and click button below to switch to that hole.",
                   hole->widget(4)));
    platform::tabPage(hole, 4)->addWidget(&holelist);
    platform::tabPage(hole, 4)->addWidget(
        platform::boundWidget<QPushButton>(comswitch, hole->widget(4)));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(platform::boundWidget<QPushButton>(comsavehole, parent));
    buttons->addWidget(platform::boundWidget<QPushButton>(comclearfields, parent));
    buttons->addStretch();
    page->addLayout(buttons);
}

void frmSetup::buildLithologyPage(QVBoxLayout* page, QWidget* parent) {
    auto* note = new QLabel(
        "The user can enter a simple lithology/stratigraphy of the drill hole currently being "
        "viewed or logged and this may be displayed along with the geophysical logs.  This is "
        "used to indicate significant formation tops.",
        parent);
    note->setWordWrap(true);
    page->addWidget(note);
    page->addWidget(platform::boundWidget<QLabel>(lbhole, parent));
    auto* form = new QFormLayout;
    // The widgets are kept in the order focusOn counts them. Enter in the boxes steps through that
    // order: 0 to 1, 1 to 2, and from 2 back to 0.
    formWidgets_[0] = lineFor(formname, parent);
    formWidgets_[1] = lineFor(formstartdepth, parent);
    formWidgets_[2] = lineFor(formenddepth, parent);
    form->addRow("Formation name", formWidgets_[0]);
    form->addRow("Start depth", formWidgets_[1]);
    form->addRow("End depth", formWidgets_[2]);
    page->addLayout(form);
    page->addWidget(platform::boundWidget<QPushButton>(comaddformation, parent));
    QFont fixed(kFixedPitch);
    // If the named font is not installed, the hint asks Qt for another fixed-pitch one. The
    // heading and the list share the font so that the heading's columns stand above those of the
    // entries.
    fixed.setStyleHint(QFont::Monospace);
    QLineEdit* heading = lineFor(Text1, parent);
    // The heading is a bound text box used as a caption, so typing into it must be blocked.
    heading->setReadOnly(true);
    heading->setFont(fixed);
    page->addWidget(heading);
    formationlist.setFont(fixed);
    page->addWidget(&formationlist);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(platform::boundWidget<QPushButton>(comremoveformation, parent));
    buttons->addWidget(platform::boundWidget<QPushButton>(comsavelitho, parent));
    page->addLayout(buttons);
}

void frmSetup::focusOn(int formBox) {
    // The pointers are null until buildLithologyPage has run, and focus is left alone while the
    // window is hidden, so the activate and prepare steps may call this early. `formBox` must be
    // 0, 1 or 2.
    if (formWidgets_[formBox] && isVisible()) formWidgets_[formBox]->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Project

void frmSetup::activateProjectPage() {
    const AppState& app = appState();
    const QString volume = projects::volumeName(app.Project_drive);
    // Without a volume name the drive caption stays as it was.
    if (!volume.isEmpty()) current_drive.setCaption(" " + app.Project_drive + " [" + volume + "]");
    current_project.setCaption(" " + app.Current_project);
    filedrive_Click();
    setup_newproject.setText("");
    listprojects();
}

// Brings the Project page in line with the drive chosen in `filedrive`: free space, whether the
// projects root exists, the projects and their count. The count is taken from the list itself, so
// listprojects must run before the last line.
void frmSetup::filedrive_Click() {
    const platform::RoutineScope routineScope("Filedrive click");
    const QString drive = model_.filedrive.Text();
    spacebytes.setCaption(projects::freeSpaceText(drive));
    const bool exists = projects::rootExists(drive);
    if (!exists) lbproject.setCaption(projects::rootStateText(false));
    listprojects();
    if (exists) lbproject.setCaption(projects::rootStateText(true));
    lbnumprojects.setCaption(projects::projectCountText(exists, setup_projectlist.ListCount()));
}

// Fills both lists in one loop, so that row i of each stands for the same project. comselect_Click
// depends on this: it takes the row chosen in the visible list and reads the name from the hidden
// one. A change to the order or number of rows must be made to both.
void frmSetup::listprojects() {
    const platform::RoutineScope routineScope("list projects");
    setup_projectlist.Clear();
    setup_projectnames.Clear();
    const projects::ProjectListing listing = projects::listProjects(model_.filedrive.Text());
    for (int i = 0; i < listing.names.size(); ++i) {
        setup_projectnames.AddItem(platform::SBList::literal(listing.names[i]));
        setup_projectlist.AddItem(platform::SBList::literal(listing.lines[i]));
    }
}

void frmSetup::setup_newproject_Change() {
    // Blanks count as text here: three spaces turn the button on, but comaddproject_Click trims
    // them to nothing and returns without a message.
    comaddproject.setEnabled(!setup_newproject.Text().isEmpty());
}

void frmSetup::setup_projectlist_Click() {
    comselect.setEnabled(setup_projectlist.ListCount() > 0);
}

namespace {
// Makes a folder or says which one the system would not make, and why.
bool makeOrTell(const QString& path) {
    // makeFolder reports by text: an empty reason means the folder was made.
    const QString reason = projects::makeFolder(path);
    if (reason.isEmpty()) return true;
    MsgBox(projects::folderFailureText(path, reason), vbCritical | vbOKOnly,
           "Project folder error");
    return false;
}
}  // namespace

// Checks the name, makes sure the drive has a projects root, asks for confirmation, then creates
// the folder and perhaps its Backup folder. The new project does not become the current one; that
// takes comselect_Click.
void frmSetup::comaddproject_Click() {
    const platform::RoutineScope routineScope("comaddproject click");
    const QString name = setup_newproject.Text().trimmed();
    if (name.isEmpty()) return;
    const QString drive = model_.filedrive.Text();
    // The name is checked before the drive window is opened or a folder is made, so a refused name
    // changes nothing on the disk.
    const projects::NameVerdict verdict = projects::checkProjectName(name, drive);
    if (!verdict.ok) {
        MsgBox(verdict.message, vbInformation | vbOKOnly, verdict.title);
        return;
    }
    if (!projects::rootExists(drive)) {
        // showModal holds this handler until the drive window closes. The root is then looked for
        // again, and if it is still absent the handler ends with the typed name left in its box.
        frmDrive::instance().showModal();
        if (!projects::rootExists(drive)) return;
    }
    // The drive window may have made the projects root just now, and a project may be added:
    // the tab then says what the drive holds, as choosing the drive would.
    const auto showDrive = [this, &drive] {
        listprojects();
        const bool exists = projects::rootExists(drive);
        lbproject.setCaption(projects::rootStateText(exists));
        lbnumprojects.setCaption(projects::projectCountText(exists, setup_projectlist.ListCount()));
    };
    const int answer =
        MsgBox("Are you sure you wish to create this new project  " + setup_newproject.Text(),
               vbInformation | vbOKCancel, "Create new project check");
    if (answer == vbOK) {
        const QString folder = platform::joinPath(projects::rootFolder(drive), name);
        // When the project folder cannot be made, no Backup folder is tried and the typed name
        // stays in the box for another attempt.
        if (!makeOrTell(folder)) {
            showDrive();
            return;
        }
        // A ticked `autobackup` makes the Backup folder without asking. Otherwise the operator is
        // asked, and Yes counts for this project alone: the tick itself is not changed.
        bool backup = model_.autobackup.ticked();
        if (!backup)
            backup = MsgBox(
                         "You have chosen NOT to create a BACKUP directory under this "
                         "project.\r\n\r\nWould you like to change this option now and create "
                         "this directory ?? ",
                         vbInformation | vbYesNo, "Backup directory check") == vbYes;
        // The result is not used: if the Backup folder fails, the operator is told, but the
        // project folder stays and counts as added.
        if (backup) makeOrTell(platform::joinPath(folder, "Backup"));
        setup_newproject.setText("");
        comaddproject.setEnabled(false);
    }
    // This runs after Cancel too, since the drive window may have created the root before the
    // question was asked.
    showDrive();
}

void frmSetup::comselect_Click() {
    const QString drive = model_.filedrive.Text().trimmed();
    const QString volume = projects::volumeName(drive);
    const int i = setup_projectlist.ListIndex();
    if (i >= 0) {
        AppState& app = appState();
        // The name comes from the hidden list, because the visible row holds the listing's display
        // line, which need not be the bare name.
        const QString name = setup_projectnames.PlainText(i);
        current_project.setCaption(name + " ");
        // The project, its drive and the root derived from that drive change together. Changing
        // one alone would leave the shared state pointing at a project on the wrong drive.
        app.Current_project = name;
        current_drive.setCaption(" " + drive + " [" + volume + "]");
        app.Project_drive = drive;
        app.ProjectRoot = platform::projectsRoot(drive);
    }
    // The hole details on show belong to the project just left, so the fields are cleared.
    clearholedetails(model_);
}

// ---------------------------------------------------------------------------------------------
// Hole

void frmSetup::HoleID_KeyPress(int& KeyAscii) {
    holes::holeIdKeyPress(model_.HoleID, KeyAscii);
}

void frmSetup::comsavehole_Click() {
    SaveHoleDetails();
}

void frmSetup::SaveHoleDetails() {
    const platform::RoutineScope routineScope("saveholedetails");
    // The hole's file keeps no number a run cannot use, as OK keeps none.
    if (platform::TextBox* refused = model_.refuseUnusableNumber(tabHole)) {
        // The model returns the refused box, and the table tells which page of the Hole tab holds
        // it. Boxes are compared by address, `n.box` being a pointer to a member of the model. The
        // page is brought to the front and nothing is saved.
        for (const SetupNumberBox& n : setupNumberBoxes())
            if (&(model_.*n.box) == refused) model_.TbHole.setTab(n.page);
        return;
    }
    holes::saveHoleDetails(model_);
}

void frmSetup::LoadHoleDetails(const QString& hole) {
    holes::loadHoleDetails(model_, hole);
}

void frmSetup::GetAllHoleDetails() {
    holelist.Clear();
    for (const QString& hole : holes::otherHoles(model_.HoleID.Text()))
        holelist.AddItem(platform::SBList::literal(hole));
}

// Page 4 is the list of holes to switch to. It is filled again each time the page is chosen, so
// holes saved meanwhile appear; the switch button goes off because the new list has no row chosen
// yet.
void frmSetup::TbHole_Click() {
    if (model_.TbHole.Tab() != 4) return;
    GetAllHoleDetails();
    comswitch.setEnabled(false);
}

void frmSetup::holelist_Click() {
    comswitch.setEnabled(holelist.ListCount() > 0);
}

void frmSetup::comswitch_Click() {
    // The index is negative while no row is chosen; nothing is loaded then.
    const int i = holelist.ListIndex();
    if (i >= 0) LoadHoleDetails(holelist.PlainText(i));
}

void frmSetup::setup_monthview_DateClick(const QDate& date) {
    // The date is stored as well as shown: buildHolePageParts reads it back as the calendar's
    // starting date.
    model_.setup_monthview = date;
    model_.showLoggingDate(date);
}

void frmSetup::comclearfields_Click() {
    clearholedetails(model_);
}

// ---------------------------------------------------------------------------------------------
// Lithology

void frmSetup::activateLithologyPage() {
    focusOn(0);
    // Remove waits for a row to be clicked, and Add for the key handler of the end depth to find
    // the three boxes filled.
    comremoveformation.setEnabled(false);
    comaddformation.setEnabled(false);
}

// Settles which hole the Lithology tab is for, then either keeps the list on show or reads that
// hole's file. The current hole must be settled before get_lithology runs, since that takes the
// hole from the shared state.
void frmSetup::prepareLithologyTab() {
    comremoveformation.setEnabled(false);
    AppState& app = appState();
    // The hole as typed on the Hole tab, saved or not (the one in force: a caller may choose this
    // tab before the window shows it).
    const QString typed = settings().Hole.HoleID.trimmed();
    // With no hole typed, the current hole stays in force.
    if (!typed.isEmpty()) app.CurrentHole = typed;
    // Formations typed and not saved are never dropped unasked; for the same hole they stay.
    bool keepList = lithologyUnsaved_ && sameHole(lithologyHole_, app.CurrentHole);
    // The question comes up just when unsaved entries belong to another hole. No is the default
    // button, so a hasty Enter keeps the entries.
    if (lithologyUnsaved_ && !keepList &&
        MsgBox("The formations entered for hole " + lithologyHole_ +
                   " are not saved.\r\nDrop them and show those of hole " +
                   app.CurrentHole.trimmed() + " ?",
               vbExclamation | vbYesNo | vbDefaultButton2, "Lithology") != vbYes) {
        // Going back to the list's own hole keeps the two together, since comsavelitho_Click
        // writes to the file of CurrentHole. Example: entries for A1 are unsaved and B2 is typed;
        // after No, CurrentHole is A1 again and a save goes to A1's file. The Hole tab still says
        // B2, so the question returns the next time this tab is prepared.
        app.CurrentHole = lithologyHole_;
        keepList = true;
    }
    lbhole.setCaption("Hole : " + app.CurrentHole);
    if (!keepList) get_lithology();
    // Saving is offered for a list with entries; comremoveformation_Click follows the same rule
    // when the last one goes.
    comsavelitho.setEnabled(formationlist.ListCount() > 0);
    focusOn(0);
}

void frmSetup::closeLithologyPage() {
    comremoveformation.setEnabled(false);
}

// Replaces the list with what the current hole's file holds. Unsaved entries are dropped without a
// question, so prepareLithologyTab asks before calling this.
void frmSetup::get_lithology() {
    const platform::RoutineScope routineScope("get_lithology");
    formationlist.Clear();
    const QString hole = appState().CurrentHole.trimmed();
    // The owner and the unsaved mark are set before the early returns below, so an empty list
    // after a failed read still belongs to this hole and does not count as unsaved work.
    lithologyHole_ = hole;
    lithologyUnsaved_ = false;
    if (hole.isEmpty() || appState().Current_project.trimmed().isEmpty()) return;
    const std::optional<QString> path = holeFilePath(hole, kLithologyEnding);
    if (!path) return;
    // This test must come before the file is read, since reading a named pipe could hang the
    // window. comsavelitho_Click makes the same test, so the empty list shown here cannot replace
    // the unreadable file.
    const QString unreadable = lithologyReadProblem(*path);
    if (!unreadable.isEmpty()) {
        MsgBox("The lithology file " + QFileInfo(*path).fileName() + " is " + unreadable +
                   ": it cannot be read, so no formations are shown.",
               vbExclamation | vbOKOnly, "Lithology file");
        return;
    }
    const lithology::FormationList list = lithology::formationList(lithology::readLithology(*path));
    // From here on the list rows are the working copy of the formations: comsavelitho_Click builds
    // the file from the values they carry, not from the text on show.
    for (const lithology::FormationEntry& e : list.entries)
        formationlist.AddItem(e.display, e.data, e.key);
    // Damage is reported after the rows are filled, so the operator can see behind the message
    // what could be read.
    const lithology::FileDamage damage = lithology::fileDamage(*path);
    if (damage.any())
        MsgBox(lithology::damageText(QFileInfo(*path).fileName(), damage), vbExclamation | vbOKOnly,
               "Lithology file");
}

void frmSetup::formname_KeyPress(int& KeyAscii) {
    // 13 is the Enter key. Setting it to 0 uses the key up, so that it just moves to the next box.
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    focusOn(1);
}

void frmSetup::formstartdepth_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    focusOn(2);
}

// Enables Add from what the box held before the key. For an end depth of 25, the 2 finds the box
// empty and changes nothing; the 5 finds "2" there and turns the button on. For a single digit it
// takes one more key, such as Enter.
void frmSetup::formenddepth_KeyPress(int& KeyAscii) {
    // The end depth as it was before this key.
    if (!formname.Text().trimmed().isEmpty() && !formstartdepth.Text().trimmed().isEmpty() &&
        !formenddepth.Text().trimmed().isEmpty())
        comaddformation.setEnabled(true);
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    // Enter in the last box goes back to the name and does not add the entry; that takes the Add
    // button.
    focusOn(0);
}

void frmSetup::comaddformation_Click() {
    // The limit is tested first, so with a full list the typed texts stay in their boxes.
    if (formationlist.ListCount() >= LithologyRecord::MaxFormations) {
        MsgBox(lithology::fullListText(), vbExclamation | vbOKOnly, "Lithology entry error");
        return;
    }
    const QString title = "Lithology entry error";
    // A depth left empty is no depth: read as 0 it would put the formation at the collar.
    const std::optional<double> start =
        boxNumber(BoxNumber::Depth, formstartdepth.Text(), "the start depth", title);
    // A refused depth ends the handler before the boxes are cleared, so the entry can be corrected
    // in place.
    if (!start) return;
    const std::optional<double> end =
        boxNumber(BoxNumber::Depth, formenddepth.Text(), "the end depth", title);
    if (!end) return;
    const lithology::FormationEntry e =
        lithology::formationEntry(*start, *end, formname.Text().trimmed());
    formationlist.AddItem(e.display, e.data, e.key);
    // The entry is in the list but not yet in the file. The mark makes prepareLithologyTab ask
    // before dropping it.
    lithologyUnsaved_ = true;
    formname.setText("");
    formstartdepth.setText("");
    formenddepth.setText("");
    focusOn(0);
    comsavelitho.setEnabled(true);
    // The boxes are empty again, so Add waits for the next complete entry.
    comaddformation.setEnabled(false);
}

void frmSetup::formationlist_Click() {
    if (formationlist.ListIndex() >= 0) comremoveformation.setEnabled(true);
}

void frmSetup::comremoveformation_Click() {
    const int i = formationlist.ListIndex();
    // The button can still be on with no row chosen, for instance after an earlier removal, so the
    // index is tested here as well.
    if (i >= 0) {
        formationlist.RemoveItem(i);
        lithologyUnsaved_ = true;
    }
    if (formationlist.ListCount() == 0) comsavelitho.setEnabled(false);
}

// Writes the list to the current hole's lithology file. The tests run from missing details through
// an unreadable file to the question about replacing, and each early return leaves
// lithologyUnsaved_ as it was, so unsaved entries remain protected when the hole changes.
void frmSetup::comsavelitho_Click() {
    const platform::RoutineScope routineScope("comsavelitho click");
    const AppState& app = appState();
    const QString title = "Save lithology error";
    const QString missing =
        holes::missingForHoleFile(app.Project_drive, app.Current_project, app.CurrentHole);
    if (!missing.isEmpty()) {
        MsgBox(missing, vbCritical | vbOKOnly, title);
        return;
    }
    const std::optional<QString> path = holeFilePath(app.CurrentHole, kLithologyEnding);
    if (!path) return;
    // A file that cannot be read cannot be kept beside either: the list does not replace it.
    const QString unreadable = lithologyReadProblem(*path);
    if (!unreadable.isEmpty()) {
        MsgBox("The lithology file " + QDir::toNativeSeparators(*path) + " is " + unreadable +
                   ": the list is not saved, and the file is left as it is.",
               vbCritical | vbOKOnly, title);
        return;
    }
    // For a new file the question is skipped. No is the default button, so Enter alone does not
    // replace an existing file.
    if (QFileInfo::exists(*path) &&
        MsgBox("Lithology file already exists. \r\nDo you wish to replace ?",
               vbExclamation | vbYesNo | vbDefaultButton2, "Lithology file query") == vbNo)
        return;
    // The whole content is built in memory, one record per row in list order, before the old file
    // is touched.
    QByteArray bytes;
    for (int i = 0; i < formationlist.ListCount(); ++i)
        bytes += lithology::formationRecord(formationlist.SecondValue(i)).toBytes();
    // What the list could not show of the file stays beside it.
    const QString failure = holes::replaceHoleFile(*path, bytes, [&]() -> QString {
        // Damage is looked for again at the moment of saving, since the file may have changed
        // after get_lithology read it. An undamaged file is replaced without a copy being kept.
        if (!lithology::fileDamage(*path).any()) return QString();
        return holes::keepDamagedHoleFile(*path, "The lithology file",
                                          " before the list saved replaces it", "the list was");
    });
    // An empty text means the file was replaced. Otherwise the handler stops before the mark is
    // cleared, and the entries still count as unsaved.
    if (!failure.isEmpty()) {
        MsgBox(failure, vbCritical | vbOKOnly, title);
        return;
    }
    // The list now matches this hole's file. The name is trimmed as in get_lithology, so both
    // places record the owner in the same form.
    lithologyHole_ = app.CurrentHole.trimmed();
    lithologyUnsaved_ = false;
}
