/*
 * Builds the file manager window in code and runs it: it lists a project's files, shows the
 * details of the one clicked and starts the work chosen for it. Form_Activate sets the project
 * heading first, because the folder path is read back from it, then fills the hole lists and then
 * the file list. A click on a row finds its entry by position in entries_, and the file's kind
 * decides which command buttons come on. Commands that leave the window take what they need from
 * the entry before unload, then reach the main screen and other windows through fileManagerHooks.
 * The loaded-log flag and fileManagerState are shared with those windows, so they are set before
 * the hook that opens one is called.
 */
#include "review/frmFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/NameBytes.h"
#include "platform/Palette.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/WindowKeys.h"
#include "review/FileManagerHooks.h"
#include "review/ReviewPlot.h"

namespace {

// The main screen as the file manager changes it, through the hooks the shell installs.
void clearlogdisplay() {
    fileManagerHooks().clearlogdisplay();
}
void showinformation(const QString& line1, const QString& line2) {
    fileManagerHooks().showinformation(line1, line2);
}
void setmaincaption(const QString& suffix) {
    fileManagerHooks().setmaincaption(suffix);
}

// The size of the details panel. The scroll bar beside it takes the same height, so the two stay
// level.
constexpr int PanelWidth = 430;
constexpr int PanelHeight = 330;

// The object name matters as well as the caption: the constructor hands setKeyButtons the Close
// buttons by name. The parent owns the button, so nothing here deletes it.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

// buildView comes before setKeyButtons, because it creates the buttons that are named there.
frmFile::frmFile() : platform::Form("frmFile") {
    setWindowTitle("  File Information");
    buildView();
    platform::setKeyButtons(*this, "", "cmdclose0,cmdclose1,cmdclose2");
}

// Creates the widgets, connects them and then sets the starting choices. The splice and merge
// pages are built by their own methods, but before the handlers, as the loop over cmdclose needs
// the buttons of all three pages to exist.
void frmFile::buildView() {
    // Narrow margins: the window and its widest tab fit a 1024 x 768 screen.
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);
    const QFont fixed("Courier New", 9);

    auto* heading = new QGridLayout;
    heading->addWidget(new QLabel("Project", this), 0, 0);
    current_project = new QLabel(this);
    current_project->setObjectName("current_project");
    current_project->setFont(fixed);
    current_project->setStyleSheet(QString("color: %1").arg(platform::paletteColour(2).name()));
    heading->addWidget(current_project, 0, 1);
    heading->addWidget(new QLabel("Disc", this), 1, 0);
    current_drive = new QLabel(this);
    current_drive->setObjectName("current_drive");
    current_drive->setFont(fixed);
    heading->addWidget(current_drive, 1, 1);
    top->addLayout(heading);

    // The order of these tabs is the order in which pages are added to the stack below: a tab's
    // index is used directly as its page's index. A tab inserted here needs its page at the same
    // place.
    TBSelect = new QTabBar(this);
    TBSelect->setObjectName("TBSelect");
    TBSelect->addTab("Plot, Edit and Export Logs");
    TBSelect->addTab("Splice logs");
    TBSelect->addTab("Merge logs");
    top->addWidget(TBSelect);

    // ---- tab 0
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(2, 4, 2, 2);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Files", page));
    filelist = new platform::SBList(page);
    filelist->setObjectName("filelist");
    filelist->setFont(fixed);
    filelist->setMinimumWidth(400);  // name, date, time and kind; the path after them need not show
    left->addWidget(filelist, 1);
    left->addWidget(new QLabel("Show files from only this hole", page));
    FileHoles = new QComboBox(page);
    FileHoles->setObjectName("FileHoles");
    left->addWidget(FileHoles);
    auto* display = new QGroupBox("File display", page);
    auto* dl = new QVBoxLayout(display);
    show_tarvik = new QRadioButton("Tarvik files", display);
    show_tarvik->setObjectName("show_tarvik");
    show_all = new QRadioButton("ALL logging type files", display);
    show_all->setObjectName("show_all");
    corvan_detail = new QCheckBox("Old RUVO file detail", display);
    corvan_detail->setObjectName("corvan_detail");
    dl->addWidget(show_tarvik);
    dl->addWidget(show_all);
    dl->addWidget(corvan_detail);
    auto* sorting = new QGroupBox("Sorting", page);
    auto* sl = new QVBoxLayout(sorting);
    sortalph = new QRadioButton("Alphabetical", sorting);
    sortalph->setObjectName("sortalph");
    sortdate = new QRadioButton("Date - most recent at top", sorting);
    sortdate->setObjectName("sortdate");
    sl->addWidget(sortalph);
    sl->addWidget(sortdate);
    auto* options = new QHBoxLayout;
    options->addWidget(display);
    options->addWidget(sorting);
    left->addLayout(options);
    grid->addLayout(left, 0, 0);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Selected file details", page));
    auto* panel = new QHBoxLayout;
    picport = new platform::PictureBox(page);
    picport->setObjectName("picport");
    picport->setFixedSize(PanelWidth, PanelHeight);
    // filedet is a child of picport, not of the page, so Qt clips it to the fixed panel. That
    // makes it possible to scroll the details by moving filedet up inside picport.
    filedet = new platform::PictureBox(picport);
    filedet->setObjectName("filedet");
    filedet->setFontName("Courier New");
    filedetscroll = new QScrollBar(Qt::Vertical, page);
    filedetscroll->setObjectName("filedetscroll");
    filedetscroll->setFixedHeight(PanelHeight);
    panel->addWidget(picport);
    panel->addWidget(filedetscroll);
    right->addLayout(panel);
    auto* commands = new QGroupBox(" Selected log ", page);
    auto* cl = new QGridLayout(commands);
    complot = button(commands, "complot", "Plot");
    comedit = button(commands, "comedit", "Edit");
    comprint = button(commands, "comprint", "Print");
    comexport = button(commands, "comexport", "Export");
    comconvert = button(commands, "comconvert", " Convert RUVO     to Tarvik");
    cl->addWidget(complot, 0, 0);
    cl->addWidget(comedit, 0, 1);
    cl->addWidget(comprint, 0, 2);
    cl->addWidget(comexport, 1, 0);
    cl->addWidget(comconvert, 1, 1, 1, 2);
    right->addWidget(commands);
    // Each of these two frames holds a single button, and the other methods show or hide the
    // frame. Hiding it takes the button with it, so the button itself can stay enabled throughout.
    picCaliper = new QFrame(page);
    picCaliper->setObjectName("picCaliper");
    comcaliper = button(picCaliper, "comcaliper", "Caliper functions");
    (new QVBoxLayout(picCaliper))->addWidget(comcaliper);
    picELK = new QFrame(page);
    picELK->setObjectName("picELK");
    comELK = button(picELK, "comELK", "Reprocess ELK data");
    (new QVBoxLayout(picELK))->addWidget(comELK);
    right->addWidget(picCaliper);
    right->addWidget(picELK);
    cmdclose[0] = button(page, "cmdclose0", "Close");
    right->addWidget(cmdclose[0]);
    right->addStretch();
    grid->addLayout(right, 0, 1);

    // ---- tabs 1 and 2
    pages = new QStackedWidget(this);
    pages->addWidget(page);
    auto* splicePage = new QWidget(this);
    buildSplicePage(splicePage);
    pages->addWidget(splicePage);
    auto* mergePage = new QWidget(this);
    buildMergePage(mergePage);
    pages->addWidget(mergePage);
    top->addWidget(pages);
    // currentChanged also fires when the code sets the index, so the page follows the tab even
    // when Form_Activate goes back to tab 0.
    platform::onEvent(TBSelect, &QTabBar::currentChanged, pages,
                      [this](int index) { pages->setCurrentIndex(index); });

    // ---- handlers
    filelist->onClick = [this] { filelist_Click(); };
    // activated comes only from the operator's choice. Filling the list or setting its index in
    // code does not fire it, so LocateDrillHoles can rebuild the list without starting a new file
    // listing.
    platform::onEvent(FileHoles, qOverload<int>(&QComboBox::activated), this,
                      [this] { FileHoles_Click(); });
    platform::onEvent(show_tarvik, &QRadioButton::clicked, this, [this] { show_tarvik_Click(); });
    platform::onEvent(show_all, &QRadioButton::clicked, this, [this] { show_all_Click(); });
    platform::onEvent(sortalph, &QRadioButton::clicked, this, [this] { sortalph_Click(); });
    platform::onEvent(sortdate, &QRadioButton::clicked, this, [this] { sortdate_Click(); });
    platform::onEvent(corvan_detail, &QCheckBox::clicked, this, [this] { corvan_detail_Click(); });
    // Unlike currentChanged, this comes only from a click on the bar. The work of entering the
    // splice or merge tab is therefore not started by a change of index made in code.
    platform::onEvent(TBSelect, &QTabBar::tabBarClicked, this,
                      [this](int tab) { TBSelect_Click(tab); });
    platform::onEvent(filedetscroll, &QScrollBar::valueChanged, this,
                      [this] { filedetscroll_Change(); });
    platform::onEvent(complot, &QPushButton::clicked, this, [this] { complot_Click(); });
    platform::onEvent(comedit, &QPushButton::clicked, this, [this] { comedit_Click(); });
    platform::onEvent(comprint, &QPushButton::clicked, this, [this] { comprint_Click(); });
    platform::onEvent(comexport, &QPushButton::clicked, this, [this] { comexport_Click(); });
    platform::onEvent(comconvert, &QPushButton::clicked, this, [this] { comconvert_Click(); });
    platform::onEvent(comcaliper, &QPushButton::clicked, this, [this] { comcaliper_Click(); });
    platform::onEvent(comELK, &QPushButton::clicked, this, [this] { comELK_Click(); });
    // Index 0 was made above; 1 and 2 must have been set by the time the splice and merge pages
    // are built. The index is captured by value, since i is gone when the button is pressed.
    for (int i = 0; i < 3; ++i)
        platform::onEvent(cmdclose[size_t(i)], &QPushButton::clicked, this,
                          [this, i] { cmdclose_Click(i); });

    // Starting choices of each opening.
    show_tarvik->setChecked(true);
    // The two sets of radio buttons have different group boxes as parents, so checking this one
    // leaves show_tarvik checked. setChecked does not emit clicked, so no listing starts while the
    // window is still being built.
    sortdate->setChecked(true);
    corvan_detail->setChecked(false);
    setCommands(false, false, false, false, false);
    picCaliper->hide();
    picELK->hide();
    comcaliper->setEnabled(true);
    comELK->setEnabled(true);
}

// Sets all five commands at once, so none keeps its state from the file selected before. Mind the
// order: export comes before print, although Print stands first on the screen. For example (false,
// false, false, true, false) leaves only Print enabled.
void frmFile::setCommands(bool plot, bool edit, bool exportOn, bool print, bool convert) {
    complot->setEnabled(plot);
    comedit->setEnabled(edit);
    comexport->setEnabled(exportOn);
    comprint->setEnabled(print);
    comconvert->setEnabled(convert);
}

// Takes the project from the heading label, not from appState, so the label must be set before
// anything is listed. The trim removes the space Form_Activate puts in front: " North" gives the
// folder "North" under ProjectRoot.
QString frmFile::projectFolderPath() const {
    return platform::joinPath(appState().ProjectRoot, current_project->text().trimmed());
}

// Row n of the list is entries_[n], because listprojectfiles adds one row for each entry in the
// same order. Null means that no row is selected or that the row has no entry. The pointer leads
// into entries_ and is good only until the next listing replaces it, so callers copy what they
// need later.
const FileEntry* frmFile::selected() const {
    const int row = filelist->ListIndex();
    return row >= 0 && row < entryCount() ? &entries_[size_t(row)] : nullptr;
}

// The details picture starts at the top of the panel and fills it exactly; filedetscroll_Change
// moves it from there.
void frmFile::Form_Load() {
    filedet->move(0, 0);
    filedet->resize(int(picport->ScaleWidth()), int(picport->ScaleHeight()));
}

// Runs the whole refresh: the main display is cleared, the heading set, the holes found and the
// files listed. The order matters, since each listing depends on what was set before it.
void frmFile::Form_Activate() {
    const platform::RoutineScope routineScope("Form activate", "File");
    // Must be read before FileLoaded is cleared below, or it would come out false whatever was
    // under review. comprint_Click uses it to decide whether there is a review to bring back.
    reviewHeld_ = loadedLogStore().FileLoaded && appState().ProgramMode == ProgramMode::Review;
    clearlogdisplay();
    // Qt stacks override cursors, so this needs the matching restore at the end. A return added in
    // between would leave the wait cursor showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileManagerHooks& h = fileManagerHooks();
    h.hideBullseyeTool();
    loadedLogStore().FileLoaded = false;
    setmaincaption(" ");
    const AppState& app = appState();
    // The leading space is only for looks; projectFolderPath trims it off again.
    current_project->setText(" " + app.Current_project);
    QString volume;
    getvolumename(app.Project_drive, volume);
    current_drive->setText(" " + app.Project_drive + " [" + volume + "]");
    DoEvents();
    platform::setStep(1);
    LocateDrillHoles();
    DoEvents();
    platform::setStep(2);
    // Comes after LocateDrillHoles, which fills FileHoles and puts it on its first entry: the
    // listing is filtered by that choice.
    listprojectfiles();
    complot->setEnabled(false);
    TBSelect->setCurrentIndex(0);
    picCaliper->move(292, 204);
    picELK->move(292, 204);
    QApplication::restoreOverrideCursor();
}

void frmFile::Form_Unload(int& /*cancel*/) {
    platform::setFormContext("??");
}

// Finds the project's holes once and fills the splice, merge and file lists from the same result.
// The old entries are cleared first, so it can be called again, as entering the splice tab does.
void frmFile::LocateDrillHoles() {
    const platform::RoutineScope routineScope("locate drill holes");
    DrillHoles->clear();
    DrillHolesMerge->clear();
    FileHoles->clear();
    // These two entries are not holes and are added without item data, so chosenHole returns their
    // text as it stands.
    FileHoles->addItem(AllHoles);
    FileHoles->addItem(TodaysHoles);
    const QStringList holes = projectHoles(projectFolderPath());
    addHoles(DrillHoles, holes);
    addHoles(DrillHolesMerge, holes);
    addHoles(FileHoles, holes);
    FileHoles->setCurrentIndex(0);
    // One test serves both lists, since DrillHoles and DrillHolesMerge have just been given the
    // same holes. A project without holes leaves both empty, and nothing is chosen.
    if (DrillHoles->count() > 0) {
        DrillHoles->setCurrentIndex(0);
        DrillHolesMerge->setCurrentIndex(0);
        // The first hole shows as chosen on the splice tab: its tools and runs are listed as
        // the operator's choice of it would list them.
        DrillHoles_Click();
    }
}

// Shows the readable form of the name but keeps the original as item data. The two can differ, so
// code that needs the hole must ask chosenHole and not read the text shown.
void frmFile::addHoles(QComboBox* list, const QStringList& holes) {
    for (const QString& hole : holes) list->addItem(platform::readableName(hole), hole);
}

// Returns the stored name when the entry has one, else the text shown, which covers the two fixed
// entries of FileHoles. On an empty list it returns an empty string.
QString frmFile::chosenHole(const QComboBox* list) {
    const QVariant hole = list->currentData();
    return hole.isValid() ? hole.toString() : list->currentText();
}

// Rebuilds the list from the project folder, the hole chosen, the kind of files shown and the sort
// order. The selection is lost, and the pointers that selected() gave out before are no longer
// good.
void frmFile::listprojectfiles() {
    // entries_ is replaced before the rows are, so for a while a row number may stand for a
    // different file. The flag makes filelist_Click ignore clicks until both agree again.
    rebuilding_ = true;
    entries_ =
        listProjectFileEntries(projectFolderPath(), chosenHole(FileHoles), show_all->isChecked(),
                               sortdate->isChecked(), platform::clock().now().date());
    filelist->Clear();
    for (const FileEntry& e : entries_)
        filelist->AddItem(platform::SBList::literal(e.text), e.sortKey);
    rebuilding_ = false;
    // No entry is selected after a rebuild: nothing for the commands to act on.
    setCommands(false, false, false, false, false);
    picELK->hide();
    picCaliper->hide();
}

void frmFile::FileHoles_Click() {
    listprojectfiles();
}
void frmFile::show_tarvik_Click() {
    listprojectfiles();
}
// Going to all files also drops the hole filter, while show_tarvik_Click keeps it. Setting the
// index does not fire activated, so the list is built only once.
void frmFile::show_all_Click() {
    FileHoles->setCurrentIndex(0);
    listprojectfiles();
}
void frmFile::sortalph_Click() {
    listprojectfiles();
}
void frmFile::sortdate_Click() {
    listprojectfiles();
}

// Prepares the splice or merge page on entry. Tab 0 needs nothing here, as the page itself is
// switched by the currentChanged handler.
void frmFile::TBSelect_Click(int tab) {
    if (tab == 1) {
        enterSpliceTab();
        LocateDrillHoles();
        // Starts the scroll bar in the middle of its range, rounded down: a maximum of 101 gives
        // 50.
        PtScroll->setValue(PtScroll->maximum() / 2);
    } else if (tab == 2) {
        LocateDrillHoleMergeRuns();
    }
}

// Shows the details of the selected file and enables the commands that suit it. What is allowed
// rests on the kind and on whether the detail function could read the file, so an unreadable file
// gets no commands at all.
void frmFile::filelist_Click() {
    if (rebuilding_) return;
    const platform::RoutineScope routineScope("filelist click");
    const FileEntry* e = selected();
    if (!e) return;
    const ProjectFileKind kind = e->kind;
    const QString path = e->path;
    platform::setStep(1);
    complot->setEnabled(false);
    picELK->hide();
    picCaliper->hide();
    if (kind == ProjectFileKind::LAS) {
        // A readable LAS file can be plotted and nothing else.
        const DetailView view = showdetail_LAS(detailsPanel(), path, 0);
        setCommands(view.readable, false, false, false, false);
    } else if (kind == ProjectFileKind::Ruvo) {
        // "Old RUVO file detail" reads the data too.
        const DetailView view =
            showdetail_CORVAN_OLD(detailsPanel(), path, corvan_detail->isChecked() ? 1 : 0);
        // A readable file of this kind can be plotted or converted; Edit, Print and Export stay
        // off.
        setCommands(view.readable, false, false, false, view.readable);
    } else if (kind == ProjectFileKind::Tarvik) {
        // The view tells whether the ELK and caliper buttons apply. The commands then depend on
        // the name too: hole details and lithology get none, notes get Print alone, and other
        // readable files get everything except Convert.
        const DetailView view = showdetail_Tarvik(detailsPanel(), path, 0);
        picELK->setVisible(view.showELK);
        picCaliper->setVisible(view.showCaliper);
        if (!view.readable)
            setCommands(false, false, false, false, false);
        else if (path.contains("_holedetails") || path.contains("_lithology"))
            setCommands(false, false, false, false, false);
        else if (path.contains("_notes"))
            setCommands(false, false, false, true, false);
        else
            setCommands(true, true, true, true, false);
        // Stands after the choice above so that it overrides it: with this flag set, even a
        // readable run file gets no commands.
        if (fileManagerState().EarlyBetaFile) setCommands(false, false, false, false, false);
    } else {
        setCommands(false, false, false, false, false);
        const DetailView view = unknownFileView(path);
        if (!view.lines.empty()) printDetailView(detailsPanel(), view);
    }
}

// Scrolls by moving the picture the other way: a value of 120 puts its top at -120, so what was
// drawn at 120 is now at the upper edge of the panel.
void frmFile::filedetscroll_Change() {
    filedet->move(filedet->x(), -filedetscroll->value());
    filedet->update();
}

// Shows the selected file again, so that the new setting takes effect at once. With nothing
// selected it waits for the next click.
void frmFile::corvan_detail_Click() {
    if (filelist->ListIndex() >= 0) filelist_Click();
}

// Closes the window, reads the file into the display table and draws it on the main screen. Kind
// and path are copied first, so nothing after unload depends on the entry.
void frmFile::complot_Click() {
    const platform::RoutineScope routineScope("complot click");
    const FileEntry* e = selected();
    if (!e) return;
    const ProjectFileKind kind = e->kind;
    const QString path = e->path;
    unload();
    const FileManagerHooks& h = fileManagerHooks();
    h.clearLogPicture();
    showinformation("Reading data file ..", "");
    h.showReviewLists(ReviewLists{});
    platform::setStep(1);
    h.hideMoveLogs();
    DoEvents();
    // The counts go to zero before reading, so tracks and lithology of the file shown before are
    // not counted with the new one. The first count also decides below between drawing and the
    // message.
    reviewDisplayTable().DisplayLogCount = 0;
    loadedLogStore().FileLoaded = true;
    loadedLogStore().DisplayLithCount = 0;
    const int width = h.pictureWidth();
    const std::function<int(const QString&)> textWidth = [&h](const QString& text) {
        return h.pictureTextWidth(text);
    };
    PlotOutcome out;
    if (kind == ProjectFileKind::LAS)
        out = plotLasFile(path, width, textWidth);
    else if (kind == ProjectFileKind::Ruvo)
        out = plotRuvoFile(path, width, textWidth);
    else if (kind == ProjectFileKind::Tarvik)
        out = plotRunFile(path, width, textWidth, h.showLithology());
    else
        return;
    if (!out.loaded) {
        // A refused file leaves nothing loaded: a later redraw must not show a file with no
        // tracks.
        loadedLogStore().FileLoaded = false;
        clearlogdisplay();
        return;
    }
    setmaincaption(out.captionSuffix);
    // Kept beyond this call because Form_Activate blanks the caption: comprint_Click puts it back
    // from here when the review returns.
    fileManagerState().ReviewCaption = out.captionSuffix;
    h.showReviewLists(out.lists);
    clearlogdisplay();
    DoEvents();
    platform::setStep(7);
    // A file can be read well and still give no tracks, and then the operator gets a message
    // instead of an empty drawing.
    if (reviewDisplayTable().DisplayLogCount > 0)
        redrawReviewDisplay();
    else
        showinformation("No logs to display", "");
    h.showReviewScroll();
    h.resetBullseyePanel();
}

// The hook takes no path, so the file goes to the editor through EditFileName, which must be set
// before the call.
void frmFile::comedit_Click() {
    const FileEntry* e = selected();
    const FileManagerHooks& h = fileManagerHooks();
    if (!e) return;
    const QString path = e->path;
    unload();
    DoEvents();
    fileManagerState().EditFileName = path.trimmed();
    clearlogdisplay();
    loadedLogStore().FileLoaded = false;
    h.frmEdit();
}

void frmFile::comprint_Click() {
    const platform::RoutineScope routineScope("comprint click");
    const FileEntry* e = selected();
    const FileManagerHooks& h = fileManagerHooks();
    if (!e) return;
    const QString path = e->path;
    // A hole's notes are printed without touching the file under review: its logs come back.
    const bool keepReview =
        reviewHeld_ && path.contains(QLatin1String("_notes.trv"), Qt::CaseInsensitive);
    unload();
    DoEvents();
    h.doprintlog(path);
    // The mode is tested again because events were handled and a print was run since Form_Activate
    // looked at it. FileLoaded and the caption are put back before the redraw, as Form_Activate
    // had cleared both.
    if (keepReview && appState().ProgramMode == ProgramMode::Review) {
        loadedLogStore().FileLoaded = true;
        setmaincaption(fileManagerState().ReviewCaption);
        redrawReviewDisplay();
    }
}

void frmFile::comexport_Click() {
    const FileEntry* e = selected();
    const FileManagerHooks& h = fileManagerHooks();
    if (!e) return;
    const QString path = e->path;
    loadedLogStore().FileLoaded = false;
    unload();
    DoEvents();
    h.clearLogPicture();
    DoEvents();
    showinformation("Reading data file ..", "");
    if (!prepareExport(path)) {
        // Nothing was read: the notice goes, and the main screen is left as a refused Plot
        // leaves it.
        clearlogdisplay();
        return;
    }
    // Can come only after prepareExport has succeeded, since the caption is made from the file
    // name the reader then holds.
    setmaincaption(reviewCaption(runFileReader().FileName));
    DoEvents();
    h.frmLASexport();
}

// Passes the file on through fileManagerState, as the hook takes no argument. The entry is last
// used before unload, so no copy of the path is needed.
void frmFile::comcaliper_Click() {
    const FileEntry* e = selected();
    const FileManagerHooks& h = fileManagerHooks();
    if (!e) return;
    FileManagerState& fm = fileManagerState();
    fm.CaliperFileName = e->path;
    // The file's name within the project folder.
    fm.CaliperFileTitle = "File : " + QFileInfo(e->path).fileName();
    unload();
    DoEvents();
    h.frmCaliperFunctions();
}

void frmFile::comELK_Click() {
    const FileEntry* e = selected();
    const FileManagerHooks& h = fileManagerHooks();
    if (!e) return;
    fileManagerState().ELKFileName = e->path;
    unload();
    DoEvents();
    h.frmELK();
}

// Unlike the other commands, this one keeps the window open. The path is copied because the
// listing at the end replaces entries_; that listing also picks up files the conversion has added
// to the folder, and leaves nothing selected.
void frmFile::comconvert_Click() {
    const FileEntry* e = selected();
    const FileManagerHooks& h = fileManagerHooks();
    if (!e) return;
    const QString path = e->path;
    h.frmRuvoConvert(path);
    h.ruvoconvert(path);
    listprojectfiles();
}

// The three Close buttons, one for each tab, all do the same, so the index is not used. In review
// mode the main screen is redrawn, because Form_Activate cleared it when this window came up.
void frmFile::cmdclose_Click(int /*index*/) {
    unload();
    if (appState().ProgramMode == ProgramMode::Review) redrawReviewDisplay();
}
