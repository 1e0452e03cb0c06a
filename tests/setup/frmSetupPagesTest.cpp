// The Project, Hole and Lithology pages of the setup window over real folders.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "core/AppState.h"
#include "datafiles/CompanionRecords.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/LiveDisplaySetup.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "setup/frmDrive.h"
#include "setup/frmSetup.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

class frmSetupPagesTest : public TarvikTest {
  protected:
    QString plug(quint64 freeBytes) {
        const QString path = root() + "/stick";
        QDir().mkpath(path);
        platform::addDrive({path, "STICK", freeBytes, 0, false});
        return path;
    }
    frmSetup& chooseDrive(const QString& drive) {
        frmSetup& w = frmSetup::instance();
        setupModel().filedrive.Clear();
        for (const platform::DriveInfo& d : platform::drives())
            setupModel().filedrive.AddItem(d.path);
        setupModel().filedrive.setText(drive);
        return w;
    }
    // Project "Proj" on the data root with hole BH-7 current: the path of its lithology file.
    QString lithologyOfHoleBH7() {
        AppState& app = appState();
        app.Project_drive = root();
        app.ProjectRoot = platform::projectsRoot(root());
        app.Current_project = "Proj";
        app.CurrentHole = "BH-7";
        setupModel().HoleID.setText("BH-7");
        QDir().mkpath(app.ProjectRoot + "Proj");
        return app.ProjectRoot + "Proj/BH-7_lithology.trv";
    }
    static QByteArray formation(float top, float bottom, const char* name) {
        LithologyRecord r;
        r.TopDepth = top;
        r.BottomDepth = bottom;
        r.FormationName = QString(name);
        return r.toBytes();
    }
};

TEST_F(frmSetupPagesTest, ANewProjectOnADriveWithoutRootAsksForTheRootThenTheProject) {
    const QString stick = plug(1234567890);
    frmSetup& w = chooseDrive(stick);
    EXPECT_EQ(w.spacebytes.Caption(), " 1,234.6");
    EXPECT_EQ(w.lbproject.Caption(), "No project directory yet exists on drive.");
    EXPECT_EQ(w.lbnumprojects.Caption(), " ");

    // OK in the drive window, then Cancel at the question: an empty root, no project.
    w.setup_newproject.setText("  Alpha  ");
    EXPECT_TRUE(w.comaddproject.Enabled());
    modal.expect("frmDrive", [&](QDialog& d) {
        auto& drive = static_cast<frmDrive&>(d);
        EXPECT_EQ(drive.lbproject->text(), "Project directory required on drive " + stick + ":");
        drive.comok->click();
    });
    msgbox.expect(vbCancel, "Are you sure you wish to create this new project    Alpha  ");
    w.comaddproject.Click();
    EXPECT_TRUE(QDir(stick + "/Corvan Projects").isEmpty());
    EXPECT_EQ(w.setup_newproject.Text(), "  Alpha  ");
    // The tab says at once that the root is there now.
    EXPECT_EQ(w.lbproject.Caption(), "Project directory exists on this drive.");
    EXPECT_EQ(w.lbnumprojects.Caption(), "No projects yet.");

    // The name made trimmed; with auto backup cleared, Yes still makes "Backup".
    setupModel().autobackup.setValue(0);
    msgbox.expect(vbOK, "create this new project");
    msgbox.expect(vbYes, "You have chosen NOT to create a BACKUP directory");
    w.comaddproject.Click();
    EXPECT_TRUE(QFileInfo(stick + "/Corvan Projects/Alpha/Backup").isDir());
    EXPECT_EQ(w.setup_newproject.Text(), "");
    EXPECT_FALSE(w.comaddproject.Enabled());
    ASSERT_EQ(w.setup_projectlist.ListCount(), 1);
    EXPECT_EQ(w.setup_projectlist.PlainText(0), "Alpha  <0 files, 1K>");
    EXPECT_EQ(w.lbnumprojects.Caption(), "1 projects.");

    // Refused names make nothing.
    for (const char* name : {"a/b", "alpha", ".x"}) {
        w.setup_newproject.setText(name);
        msgbox.expect(vbOK, "name");
        w.comaddproject.Click();
        EXPECT_EQ(msgbox.last().title, "Project name error");
    }
    EXPECT_EQ(QDir(stick + "/Corvan Projects").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{"Alpha"});

    w.filedrive_Click();
    EXPECT_EQ(w.lbnumprojects.Caption(), "1 projects.");
    setupModel().HoleID.setText("BH-1");
    w.setup_projectlist.setListIndex(0);
    EXPECT_TRUE(w.comselect.Enabled());
    w.comselect.Click();
    EXPECT_EQ(appState().Current_project, "Alpha");
    EXPECT_EQ(appState().Project_drive, stick);
    EXPECT_EQ(appState().ProjectRoot, platform::projectsRoot(stick));
    EXPECT_EQ(w.current_drive.Caption(), " " + stick + " [STICK]");
    EXPECT_EQ(setupModel().HoleID.Text(), "");
    EXPECT_EQ(w.lbproject.Caption(), "Project directory exists on this drive.");

    // The stick taken out: the page shows no volume and nothing faults.
    platform::removeDrive(stick);
    w.comselect.Click();
    EXPECT_EQ(w.current_drive.Caption(), " " + stick + " []");
}

TEST_F(frmSetupPagesTest, TheLithologyTabTakesTheHoleAsTypedAndNeverDropsEntriesUnasked) {
    AppState& app = appState();
    app.Project_drive = root();
    app.ProjectRoot = platform::projectsRoot(root());
    app.Current_project = "Proj";
    QDir().mkpath(app.ProjectRoot + "Proj");
    app.CurrentHole = "";
    frmSetup& w = frmSetup::instance();
    // The hole typed on the Hole tab, not saved yet, is the Lithology tab's.
    w.TbSetup.setTab(frmSetup::tabHole);
    setupModel().HoleID.setText("BH-9");
    w.TbSetup.setTab(frmSetup::tabLithology);
    EXPECT_EQ(w.lbhole.Caption(), "Hole : BH-9");
    w.formname.setText("Clay");
    w.formstartdepth.setText("1");
    w.formenddepth.setText("2");
    w.comaddformation.Click();
    ASSERT_EQ(w.formationlist.ListCount(), 1);
    // To the Hole tab and back: the typed entry stays.
    w.TbSetup.setTab(frmSetup::tabHole);
    w.TbSetup.setTab(frmSetup::tabLithology);
    EXPECT_EQ(w.formationlist.ListCount(), 1);
    // Another hole typed: asked; No keeps the entry and its hole, Yes shows the other hole's.
    w.TbSetup.setTab(frmSetup::tabHole);
    setupModel().HoleID.setText("BH-10");
    msgbox.expect(vbNo, "The formations entered for hole BH-9 are not saved.");
    w.TbSetup.setTab(frmSetup::tabLithology);
    EXPECT_EQ(w.formationlist.ListCount(), 1);
    EXPECT_EQ(w.lbhole.Caption(), "Hole : BH-9");
    w.TbSetup.setTab(frmSetup::tabHole);
    msgbox.expect(vbYes, "Drop them and show those of hole BH-10 ?");
    w.TbSetup.setTab(frmSetup::tabLithology);
    EXPECT_EQ(w.formationlist.ListCount(), 0);
    EXPECT_EQ(w.lbhole.Caption(), "Hole : BH-10");
    EXPECT_EQ(msgbox.pending(), 0);
}

TEST_F(frmSetupPagesTest, TheLithologyTabAddsSavesAndReadsBackItsFormations) {
    AppState& app = appState();
    frmSetup& w = frmSetup::instance();
    // The three texts of a save that lacks something, in order.
    app.Project_drive = "";
    app.Current_project = "";
    app.CurrentHole = "";
    for (int i = 0; i < 3; ++i) msgbox.expect(vbOK);
    w.comsavelitho.Click();
    app.Project_drive = root();
    w.comsavelitho.Click();
    app.Current_project = "Proj";
    w.comsavelitho.Click();
    ASSERT_EQ(msgbox.shown().size(), 3u);
    EXPECT_EQ(msgbox.at(0).prompt, "No project file drive has yet been selected.");
    EXPECT_EQ(msgbox.at(1).prompt, "No project has yet been selected.");
    EXPECT_EQ(msgbox.at(2).prompt, "No HOLE identifier has yet been entered.");
    EXPECT_EQ(msgbox.at(2).title, "Save lithology error");

    app.ProjectRoot = platform::projectsRoot(root());
    QDir().mkpath(app.ProjectRoot + "Proj");
    app.CurrentHole = "BH-7";
    setupModel().HoleID.setText("BH-7");
    w.TbSetup.setTab(frmSetup::tabLithology);
    EXPECT_EQ(w.lbhole.Caption(), "Hole : BH-7");
    EXPECT_FALSE(w.comsavelitho.Enabled());

    auto add = [&](const char* name, const char* start, const char* end) {
        w.formname.setText(name);
        w.formstartdepth.setText(start);
        w.formenddepth.setText(end);
        w.comaddformation.Click();
    };
    w.comaddformation.setEnabled(false);
    w.formname.setText("Sandstone");
    w.formstartdepth.setText("12.34");
    w.formenddepth.setText("");
    w.formenddepth.KeyPress('1');  // the box was still empty
    EXPECT_FALSE(w.comaddformation.Enabled());
    w.formenddepth.KeyPress('5');
    EXPECT_TRUE(w.comaddformation.Enabled());
    w.comaddformation.Click();
    add("Sand, clay", "0.5", "1");
    // A depth left empty is refused naming its box, and nothing is added.
    msgbox.expect(vbOK, "Please enter a number from -100000 to 100000 for the end depth.");
    add("Sand", "10", "");
    msgbox.expect(vbOK, "Please enter a number from -100000 to 100000 for the start depth.");
    add("Sand", " ", "10");
    EXPECT_EQ(msgbox.last().title, "Lithology entry error");
    EXPECT_EQ(w.formationlist.ListCount(), 2);
    EXPECT_EQ(w.formenddepth.Text(), "10");  // what was typed stays to be put right
    add("", "0", "0");
    ASSERT_EQ(w.formationlist.ListCount(), 3);
    EXPECT_EQ(w.formationlist.PlainText(0), "12.3 - 15.0      Sandstone");
    EXPECT_EQ(w.formationlist.SecondValue(0), "12.3,15.0,Sandstone");
    EXPECT_EQ(w.formationlist.SecondValue(1), ".5,1.0,Sand, clay");
    EXPECT_EQ(w.formationlist.SecondValue(2), ".0,.0,");
    w.comsavelitho.Click();
    const QString file = app.ProjectRoot + "Proj/BH-7_lithology.trv";
    EXPECT_EQ(QFileInfo(file).size(), 300);

    // Read back by the loader the displays use.
    app.ProgramMode = ProgramMode::Acquire;
    setupModel().HoleID.setText("BH-7");
    loadTarviklithology();
    const LoadedLogStore& st = loadedLogStore();
    ASSERT_EQ(st.LithCount, 3);
    EXPECT_EQ(st.LithTop(1), 12.3f);
    EXPECT_EQ(st.LithBottom(1), 15.0f);
    EXPECT_EQ(st.LithName(2).trimmed(), "Sand, clay");

    // No keeps the file; Yes with two entries leaves two records.
    w.formationlist.setListIndex(2);
    EXPECT_TRUE(w.comremoveformation.Enabled());
    w.comremoveformation.Click();
    msgbox.expect(vbNo, "Lithology file already exists. \r\nDo you wish to replace ?");
    w.comsavelitho.Click();
    EXPECT_EQ(msgbox.last().buttons, vbExclamation | vbYesNo | vbDefaultButton2);
    EXPECT_EQ(QFileInfo(file).size(), 300);
    msgbox.expect(vbYes, "Do you wish to replace ?");
    w.comsavelitho.Click();
    EXPECT_EQ(QFileInfo(file).size(), 200);

    // Reading the tab again shows the file; a 51st formation is refused.
    w.TbSetup.setTab(frmSetup::tabHole);
    w.TbSetup.setTab(frmSetup::tabLithology);
    EXPECT_EQ(w.formationlist.ListCount(), 2);
    EXPECT_TRUE(w.comsavelitho.Enabled());
    for (int i = 2; i < 50; ++i) add("F", "1", "2");
    msgbox.expect(vbOK, "50 formations");
    add("F", "1", "2");
    EXPECT_EQ(w.formationlist.ListCount(), 50);
    msgbox.expect(vbOK, "Please enter a number of at most 100000 for the start depth.");
    w.formationlist.RemoveItem(0);
    add("Huge", "1E+39", "2");
    msgbox.expect(vbOK, "Please enter a number from -100000 to 100000 for the end depth.");
    add("Comma", "1", "3,5");
    EXPECT_EQ(w.formationlist.ListCount(), 49);
}

TEST_F(frmSetupPagesTest, OtherHolesSwitchTheBoxesAndTheCurrentHole) {
    AppState& app = appState();
    app.Project_drive = root();
    app.ProjectRoot = platform::projectsRoot(root());
    app.Current_project = "Proj";
    QDir().mkpath(app.ProjectRoot + "Proj");
    frmSetup& w = frmSetup::instance();
    for (const char* hole : {"A1", "B2", "C3"}) {
        setupModel().HoleID.setText(hole);
        setupModel().Company.setText(QString("Company of ") + hole);
        w.comsavehole.Click();
    }
    setupModel().HoleID.setText("B2");
    setupModel().TbHole.setTab(4);
    ASSERT_EQ(w.holelist.ListCount(), 2);
    EXPECT_EQ(w.holelist.PlainText(0), "A1");
    EXPECT_EQ(w.holelist.PlainText(1), "C3");
    EXPECT_FALSE(w.comswitch.Enabled());
    w.holelist.setListIndex(1);
    w.comswitch.Click();
    EXPECT_EQ(setupModel().HoleID.Text(), "C3");
    EXPECT_EQ(app.CurrentHole, "C3");
    EXPECT_EQ(setupModel().Company.Text(), "Company of C3");
    EXPECT_EQ(setupModel().TbHole.Tab(), 0);
}

// A hole is one whatever the case of the letters its details file is named in (files copied from
// a drive that ignores it): "Other holes" lists each hole once, in capitals as the hole id box
// holds it, never the current hole in another case; switching to a hole whose file is named in
// small letters loads that file.
TEST_F(frmSetupPagesTest, OtherHolesListEachHoleOnceWhateverTheCaseOfItsFile) {
    AppState& app = appState();
    app.Project_drive = root();
    app.ProjectRoot = platform::projectsRoot(root());
    app.Current_project = "Proj";
    const QString folder = app.ProjectRoot + "Proj";
    QDir().mkpath(folder);
    frmSetup& w = frmSetup::instance();
    for (const char* hole : {"A1", "BH1", "BH2", "BH3"}) {
        setupModel().HoleID.setText(hole);
        setupModel().Company.setText(QString("Company of ") + hole);
        w.comsavehole.Click();
    }
    const auto rename = [&](const QString& from, const QString& to) {
        ASSERT_TRUE(
            QFile::rename(platform::joinPath(folder, from), platform::joinPath(folder, to)));
    };
    ASSERT_TRUE(QFile::copy(platform::joinPath(folder, "BH1_holedetails.trv"),
                            platform::joinPath(folder, "bh1_holedetails.trv")));
    ASSERT_TRUE(QFile::copy(platform::joinPath(folder, "BH2_holedetails.trv"),
                            platform::joinPath(folder, "bh2_holedetails.trv")));
    rename("BH3_holedetails.trv", "bh3_holedetails.trv");
    const struct {
        const char* current;
        QStringList others;
    } cases[] = {
        {"BH1", {"A1", "BH2", "BH3"}},
        {"BH3", {"A1", "BH1", "BH2"}},
        {"Z9", {"A1", "BH1", "BH2", "BH3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        setupModel().HoleID.setText(c.current);
        setupModel().TbHole.setTab(0);
        setupModel().TbHole.setTab(4);
        QStringList listed;
        for (int i = 0; i < w.holelist.ListCount(); ++i) listed << w.holelist.PlainText(i);
        EXPECT_EQ(listed, c.others);
    }
    w.holelist.setListIndex(3);
    w.comswitch.Click();
    EXPECT_EQ(setupModel().HoleID.Text(), "BH3");
    EXPECT_EQ(app.CurrentHole, "BH3");
    EXPECT_EQ(setupModel().Company.Text(), "Company of BH3");
}

TEST_F(frmSetupPagesTest, FormationsOfTheFileWhoseDepthsCannotBeShownAreLeftOutWithOneMessage) {
    const QString file = lithologyOfHoleBH7();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float top, bottom;
    } cases[] = {{-4.17e34f, 5}, {std::nanf(""), 5}, {5, inf}, {-inf, 5}, {3e8f, 3e8f}};
    frmSetup& w = frmSetup::instance();
    for (const auto& c : cases) {
        const QByteArray bytes = formation(1, 2, "Clay") + formation(c.top, c.bottom, "Bad") +
                                 formation(2, 3, "Sand") + formation(c.top, c.bottom, "Worse");
        platform::replaceFileAtomically(file, bytes);
        msgbox.expect(vbOK,
                      "The lithology file BH-7_lithology.trv holds 2 formations whose "
                      "depths cannot be shown; the list leaves them out.");
        w.TbSetup.setTab(frmSetup::tabHole);
        w.TbSetup.setTab(frmSetup::tabLithology);
        EXPECT_EQ(msgbox.pending(), 0) << c.top << " " << c.bottom;
        ASSERT_EQ(w.formationlist.ListCount(), 2);
        EXPECT_EQ(w.formationlist.SecondValue(0), "1.0,2.0,Clay" + QString(26, ' '));
        EXPECT_EQ(w.formationlist.SecondValue(1), "2.0,3.0,Sand" + QString(26, ' '));
        // The file stays as it was until the list is saved.
        EXPECT_EQ(platform::readWholeFile(file), bytes);
    }
}

// What a lithology file holds that its list cannot show (formations whose depths cannot be shown,
// a formation cut short at its end, formations beyond the 50 the list keeps) is told when the tab
// shows the file; saving the list keeps the file as it was beside it, named in the event log.
TEST_F(frmSetupPagesTest, WhatTheLithologyListCannotShowIsToldAndKeptBesideWhenSaved) {
    const QString file = lithologyOfHoleBH7();
    const QString kept = file + ".damaged-" + Format(Now(), "dd-mmm-yyyy");
    const QByteArray clay = formation(1, 2, "Clay");
    const QString saving =
        " Saving the list keeps this file beside it under another name and writes the list in its "
        "place.";
    const struct {
        QByteArray bytes;
        int listed;
        QString told;
    } cases[] = {
        {clay + clay.left(37), 1,
         "The lithology file BH-7_lithology.trv ends in 37 bytes of a formation cut short, which "
         "the list leaves out." +
             saving},
        {clay.repeated(55), 50,
         "The lithology file BH-7_lithology.trv holds 55 formations; the list keeps the first 50." +
             saving},
        {formation(std::nanf(""), 2, "Clay") + clay + clay.left(99), 1,
         "The lithology file BH-7_lithology.trv holds 1 formation whose depths cannot be shown; "
         "the list leaves it out. It ends in 99 bytes of a formation cut short, which the list "
         "leaves out." +
             saving},
    };
    frmSetup& w = frmSetup::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        QFile::remove(kept);
        platform::replaceFileAtomically(file, c.bytes);
        msgbox.expect(vbOK, c.told);
        w.TbSetup.setTab(frmSetup::tabHole);
        w.TbSetup.setTab(frmSetup::tabLithology);
        ASSERT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(msgbox.shown().back().prompt, c.told);
        EXPECT_EQ(w.formationlist.ListCount(), c.listed);
        msgbox.expect(vbYes, "Do you wish to replace ?");
        w.comsavelitho.Click();
        EXPECT_EQ(platform::readWholeFile(kept), c.bytes);
        EXPECT_EQ(QFileInfo(file).size(), 100 * c.listed);
        EXPECT_EQ(lastOf(loggedTexts()), "The lithology file " + file + " is kept as " +
                                             QFileInfo(kept).fileName() +
                                             " before the list saved replaces it.");
    }
}

// A lithology file that cannot be read (a FIFO, which would hold the window until something wrote
// to it; a file closed to the user) is never opened: the tab says what it is and shows no
// formations, and a list saved for the hole is refused before anything is asked, the entry left
// as it is.
TEST_F(frmSetupPagesTest, ALithologyFileThatCannotBeReadIsToldAndNeverWaitedOn) {
    const QString file = lithologyOfHoleBH7();
    const QString folder = QFileInfo(file).path();
    frmSetup& w = frmSetup::instance();
    testing_support::PlainUserRights user;
    const struct {
        const char* what;
        QString is;
    } cases[] = {{"fifo", "a FIFO (a named pipe)"}, {"closed", "a file you may not read"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool fifoCase = QString(c.what) == "fifo";
        if (!fifoCase && !user.held()) continue;
        std::optional<testing_support::WatchedFifo> fifo;
        if (fifoCase) {
            fifo.emplace(file);
            ASSERT_TRUE(fifo->made());
        } else {
            platform::replaceFileAtomically(file, formation(1, 2, "Clay"));
            ASSERT_TRUE(QFile::setPermissions(file, {}));
        }
        msgbox.expect(vbOK, "The lithology file BH-7_lithology.trv is " + c.is +
                                ": it cannot be read, so no formations are shown.");
        w.TbSetup.setTab(frmSetup::tabHole);
        w.TbSetup.setTab(frmSetup::tabLithology);
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(w.formationlist.ListCount(), 0);

        w.formname.setText("Sandstone");
        w.formstartdepth.setText("1");
        w.formenddepth.setText("2");
        w.comaddformation.Click();
        ASSERT_EQ(w.formationlist.ListCount(), 1);
        msgbox.expect(vbOK, "The lithology file " + QDir::toNativeSeparators(file) + " is " + c.is +
                                ": the list is not saved, and the file is left as it is.");
        w.comsavelitho.Click();
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(msgbox.last().title, "Save lithology error");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"BH-7_lithology.trv"});
        if (fifoCase) {
            EXPECT_FALSE(fifo->opened());
        } else {
            ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
            EXPECT_EQ(platform::readWholeFile(file), formation(1, 2, "Clay"));
        }
        // Another hole shown drops the list not saved, as the operator answers.
        msgbox.expect(vbYes, "are not saved");
        w.TbSetup.setTab(frmSetup::tabHole);
        setupModel().HoleID.setText("BH-8");
        w.TbSetup.setTab(frmSetup::tabLithology);
        setupModel().HoleID.setText("BH-7");
        fifo.reset();
        QFile::remove(file);
    }
}

// A disk that refuses the lithology file part-way (full, or a file past the size this user may
// write) ends nothing: Save says once which file and why, the file saved before stays byte for
// byte (a damaged one is not kept beside for nothing), and the list stays to save again once
// there is room.
TEST_F(frmSetupPagesTest, ALithologySaveTheDiskRefusesIsToldOnceAndTheListStays) {
    using namespace testing_support;
    const QString file = lithologyOfHoleBH7();
    const QString folder = QFileInfo(file).path();
    frmSetup& w = frmSetup::instance();
    w.TbSetup.setTab(frmSetup::tabLithology);
    const auto add = [&](const char* name, const char* top, const char* bottom) {
        w.formname.setText(name);
        w.formstartdepth.setText(top);
        w.formenddepth.setText(bottom);
        w.comaddformation.Click();
    };
    add("Sandstone", "1", "2");
    w.comsavelitho.Click();
    ASSERT_TRUE(QFileInfo::exists(file));
    for (int n = 3; n <= 12; ++n)
        add("Shale", QByteArray::number(n).constData(), QByteArray::number(n + 1).constData());
    const int listed = w.formationlist.ListCount();
    ASSERT_GT(listed * 100, 1000);
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        msgbox.expect(vbYes, "Lithology file already exists");
        expectRefusalToldOnce(msgbox, r, 1000,
                              "BH-7_lithology.trv could not be written (" + refusalWords(r) +
                                  "). It was left as it was.",
                              folder, [&] { w.comsavelitho.Click(); });
        EXPECT_EQ(w.formationlist.ListCount(), listed);
    }
    msgbox.expect(vbYes, "Lithology file already exists");
    w.comsavelitho.Click();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(QFileInfo(file).size(), listed * 100);
}

// The lithology file is a file of the project folder: where the user may not write, Save says so,
// naming the folder, and the list stays to be saved.
TEST_F(frmSetupPagesTest, ALithologySaveInAFolderTheUserMayNotWriteNamesTheFolder) {
    const QString file = lithologyOfHoleBH7();
    const QString folder = QFileInfo(file).path();
    frmSetup& w = frmSetup::instance();
    w.TbSetup.setTab(frmSetup::tabLithology);
    w.formname.setText("Sandstone");
    w.formstartdepth.setText("1");
    w.formenddepth.setText("2");
    w.comaddformation.Click();
    ASSERT_EQ(w.formationlist.ListCount(), 1);
    {
        testing_support::UnwritableFolder closed(folder);
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        msgbox.expect(vbOK,
                      "BH-7_lithology.trv could not be written (this user may not write in "
                      "the folder " +
                          QDir::toNativeSeparators(folder) + "). It was left as it was.");
        w.comsavelitho.Click();
        EXPECT_EQ(msgbox.pending(), 0);
    }
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_EQ(w.formationlist.ListCount(), 1);
}
