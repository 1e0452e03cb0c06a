// Hole ids and the hole-details file on real files of a project folder.

#include "setup/HoleDetails.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <functional>
#include <utility>
#include <vector>

#include "core/AppState.h"
#include "core/RegistrySettings.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "runs/DemoSetup.h"
#include "setup/SetupModel.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

class HoleDetailsTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        AppState& app = appState();
        app.Project_drive = root();
        app.ProjectRoot = platform::projectsRoot(root());
        app.Current_project = "Proj";
        QDir().mkpath(folder());
    }
    QString folder() const { return platform::projectsRoot(root()) + "Proj"; }
    QString detailsFile(const QString& hole) const {
        return folder() + "/" + hole + "_holedetails.trv";
    }
    void type(platform::TextBox& box, const QString& keys) {
        for (QChar c : keys) box.KeyPress(c.unicode());
    }
    SetupModel s;
};

TEST_F(HoleDetailsTest, TheHoleIdTakesOnlyUpperCaseLettersDigitsAndDashesAtItsEnd) {
    s.HoleID.onKeyPress = [this](int& k) { holes::holeIdKeyPress(s.HoleID, k); };
    s.HoleID.setText("");
    type(s.HoleID, "ab-12");
    EXPECT_EQ(s.HoleID.Text(), "AB-12");
    // A blank left in the box (the stored default) does not end up before what is typed.
    s.HoleID.setText(" ");
    type(s.HoleID, "bh-01");
    EXPECT_EQ(s.HoleID.Text(), "BH-01");

    s.HoleID.setText("AB");
    s.HoleID.setSelStart(0);  // the caret before the A
    type(s.HoleID, "x");
    EXPECT_EQ(s.HoleID.Text(), "ABX");
    EXPECT_EQ(s.HoleID.SelStart(), 3);

    s.HoleID.setText("AB-12");
    s.HoleID.setSelStart(2);
    s.HoleID.KeyPress(8);  // Backspace mid-text takes the last character
    EXPECT_EQ(s.HoleID.Text(), "AB-1");
    EXPECT_EQ(s.HoleID.SelStart(), 4);

    type(s.HoleID, " _./\\:\r");  // dropped without a sound
    s.HoleID.KeyPress(13);
    s.HoleID.KeyPress(0xE9);
    EXPECT_EQ(s.HoleID.Text(), "AB-1");

    s.HoleID.setText("ABCDEFGHIJ");
    type(s.HoleID, "K");  // the run file's hole field holds 10
    EXPECT_EQ(s.HoleID.Text(), "ABCDEFGHIJ");
    s.HoleID.setText("");
    s.HoleID.KeyPress(8);
    EXPECT_EQ(s.HoleID.Text(), "");

    // Pasted or dropped text passes through the same rule, as typed keys.
    s.HoleID.setText("AB");
    s.HoleID.operatorEdit("../oAB");
    EXPECT_EQ(s.HoleID.Text(), "ABO");
    s.HoleID.operatorEdit("ABOut-12345/x");
    EXPECT_EQ(s.HoleID.Text(), "ABOUT-1234");
}

// The operator selects the hole id to type another over it, with Ctrl+A or a triple click in the
// window's box: the keys typed then replace it, where "BH2" typed after "BH1" made "BH1BH2".
// Backspace takes a selection off, and a paste replaces it as typing does.
TEST_F(HoleDetailsTest, ASelectedHoleIdIsReplacedByWhatIsTypedOverIt) {
    s.HoleID.onKeyPress = [this](int& k) { holes::holeIdKeyPress(s.HoleID, k); };
    QWidget window;
    auto* edit = new QLineEdit(&window);
    edit->resize(200, 24);
    platform::bindControl(s.HoleID, edit);
    const auto key = [edit](Qt::Key k, const QString& text,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        QApplication::sendEvent(edit, &press);
    };
    const auto typeKeys = [&key](const QString& keys) {
        for (QChar c : keys) key(Qt::Key(c.toUpper().unicode()), QString(c));
    };
    const auto click = [edit](QEvent::Type type) {
        QMouseEvent event(type, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(edit, &event);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> selections = {
        {"Ctrl+A", [&key] { key(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier); }},
        {"a triple click",
         [&click] {
             for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                 click(t);
         }},
    };
    for (const auto& [how, select] : selections) {
        SCOPED_TRACE(how);
        s.HoleID.setText("");
        typeKeys("bh1");
        select();
        EXPECT_EQ(edit->selectedText(), "BH1");
        typeKeys("bh2");
        EXPECT_EQ(s.HoleID.Text(), "BH2");
        EXPECT_EQ(edit->text(), "BH2");
        select();
        key(Qt::Key_Backspace, "\b");
        EXPECT_EQ(s.HoleID.Text(), "");
    }
    // A key the box refuses leaves the selection, and the id, as they were.
    typeKeys("bh3");
    edit->selectAll();
    key(Qt::Key_Slash, "/");
    EXPECT_EQ(s.HoleID.Text(), "BH3");
    EXPECT_EQ(edit->selectedText(), "BH3");
    // Pasted over the whole id.
    QApplication::clipboard()->setText("bh-4");
    edit->paste();
    EXPECT_EQ(s.HoleID.Text(), "BH-4");
}

TEST_F(HoleDetailsTest, DetailsAreSavedAsTypedAndComeBackInGeneralForm) {
    s.HoleID.setText("BH-1");
    s.Company.setText("  Corvan Drilling");
    s.DrillerDepth.setText("12.5");
    s.HoleDiameter.setText("m12");  // no number: the box's number as shown, none
    s.PermanentDatum.setText("");
    s.CollarElevation.setText("-3.25");
    s.CasingType.setText(QString("Steel, slotted, 50 mm bore"));  // 26 characters
    s.FluidType.setText("Water");
    s.HoleAzimuth.setText("270");
    s.HoleInclination.setText("1E+300");  // beyond the box: the number it showed
    ASSERT_TRUE(holes::saveHoleDetails(s));

    const QByteArray bytes = platform::readWholeFile(detailsFile("BH-1"));
    ASSERT_EQ(bytes.size(), 512);
    EXPECT_EQ(bytes.mid(260), QByteArray(252, '\0'));
    const HoleDetailsRecord r = HoleDetailsRecord::fromBytes(bytes);
    EXPECT_EQ(r.Company.str(), "  Corvan Drilling" + QString(13, ' '));
    EXPECT_EQ(r.DrillerDepth, 12.5f);
    EXPECT_EQ(r.HoleDiameter, 0.0f);
    EXPECT_EQ(r.PermanentDatum, 0.0f);
    EXPECT_EQ(r.CasingType.str(), "Steel, slotted, 50 m");
    EXPECT_EQ(r.HoleInclination, 0.0f);

    SetupModel other;
    ASSERT_TRUE(holes::loadHoleDetails(other, " BH-1 "));
    EXPECT_EQ(other.HoleID.Text(), "BH-1");
    EXPECT_EQ(appState().CurrentHole, "BH-1");
    EXPECT_EQ(other.TbHole.Tab(), 0);
    EXPECT_EQ(other.Company.Text(), "Corvan Drilling");
    EXPECT_EQ(other.DrillerDepth.Text(), "12.5");
    EXPECT_EQ(other.HoleDiameter.Text(), "0");
    EXPECT_EQ(other.PermanentDatum.Text(), "0");
    EXPECT_EQ(other.CollarElevation.Text(), "-3.25");
    EXPECT_EQ(other.CasingType.Text(), "Steel, slotted, 50 m");
    EXPECT_EQ(other.FluidType.Text(), "Water");
    EXPECT_EQ(other.HoleAzimuth.Text(), "270");
    EXPECT_EQ(other.Area.Text(), "");
}

TEST_F(HoleDetailsTest, SwitchingFillsEveryBoxAndClearingKeepsAzimuthAndInclination) {
    HoleDetailsRecord r;
    r.Company = "C";
    r.Area = "A";
    r.Operator = "O";
    r.DrillerDepth = 1;
    r.Contractor = "K";
    r.Prospect = "P";
    r.HoleCoordinates = "X";
    r.HoleDiameter = 2;
    r.PermanentDatum = 3;
    r.CollarElevation = 4;
    r.CasingType = "PVC";
    r.CasingDepth = 5;
    r.CasingDiameter = 6;
    r.CasingThickness = 7;
    r.FluidType = "None";
    r.FluidLevel = 8;
    r.HoleAzimuth = 9;
    r.HoleInclination = 10;
    platform::replaceFileAtomically(detailsFile("C3"), r.toBytes());
    s.TbHole.setTab(4);
    ASSERT_TRUE(holes::loadHoleDetails(s, "C3"));
    EXPECT_EQ(holes::holeDetailsFromBoxes(s), r);
    EXPECT_EQ(s.TbHole.Tab(), 0);
    // Each box puts its detail into the settings under the detail's own name, where the stored
    // settings keep it and the live display and the demonstration read it.
    const HoleSettings& hole = settings().Hole;
    const std::pair<const QString*, const char*> held[] = {
        {&hole.HoleID, "C3"},         {&hole.Company, "C"},         {&hole.Area, "A"},
        {&hole.Operator, "O"},        {&hole.DrillerDepth, "1"},    {&hole.Contractor, "K"},
        {&hole.Prospect, "P"},        {&hole.HoleCoordinates, "X"}, {&hole.HoleDiameter, "2"},
        {&hole.PermanentDatum, "3"},  {&hole.CollarElevation, "4"}, {&hole.CasingType, "PVC"},
        {&hole.CasingDepth, "5"},     {&hole.CasingDiameter, "6"},  {&hole.CasingThickness, "7"},
        {&hole.FluidType, "None"},    {&hole.FluidLevel, "8"},      {&hole.HoleAzimuth, "9"},
        {&hole.HoleInclination, "10"}};
    for (const auto& [text, value] : held) EXPECT_EQ(*text, QString(value));

    clearholedetails(s);
    for (const platform::TextBox* box : {&s.HoleID, &s.Company, &s.Area, &s.Operator,
                                         &s.DrillerDepth, &s.FluidLevel, &s.CasingDepth})
        EXPECT_EQ(box->Text(), "");
    EXPECT_EQ(s.CasingType.Text(), "");
    EXPECT_EQ(s.HoleAzimuth.Text(), "9");
    EXPECT_EQ(s.HoleInclination.Text(), "10");
    EXPECT_EQ(appState().CurrentHole, "C3");
}

TEST_F(HoleDetailsTest, OtherHolesAreTheProjectsDetailsFilesButTheCurrentHole) {
    for (const char* hole : {"C3", "A1", "B2"})
        platform::replaceFileAtomically(detailsFile(hole), HoleDetailsRecord().toBytes());
    platform::replaceFileAtomically(folder() + "/D4_lithology.trv", QByteArray(100, 0));
    EXPECT_EQ(holes::otherHoles("B2"), (QStringList{"A1", "C3"}));
    EXPECT_EQ(holes::otherHoles(" B2 "), (QStringList{"A1", "C3"}));
    EXPECT_EQ(holes::otherHoles("Z9"), (QStringList{"A1", "B2", "C3"}));
    appState().Current_project = "";
    EXPECT_TRUE(holes::otherHoles("B2").isEmpty());
}

TEST_F(HoleDetailsTest, ASaveWithoutDriveProjectOrHoleSaysWhichIsMissing) {
    const struct {
        const char* drive;
        const char* project;
        const char* hole;
        const char* says;
    } cases[] = {
        {" ", "Proj", "BH-1", "No project file drive has yet been selected."},
        {"/d", "", "BH-1", "No project has yet been selected."},
        {"/d", "Proj", "  ", "No HOLE identifier has yet been entered."},
    };
    for (const auto& c : cases) {
        appState().Project_drive = c.drive;
        appState().Current_project = c.project;
        s.HoleID.setText(c.hole);
        msgbox.expect(vbOK, c.says);
        EXPECT_FALSE(holes::saveHoleDetails(s));
        EXPECT_EQ(msgbox.last().title, "Save hole details error");
        EXPECT_EQ(msgbox.last().buttons, vbCritical | vbOKOnly);
    }
    EXPECT_TRUE(QDir(folder()).isEmpty());
}

// While a demonstration shows a replayed file's hole, the boxes hold that hole's id and depths
// over the operator's other details: nothing is saved over any hole's file, and no other hole's
// details come in to stay under the operator's hole id once the demonstration gives it back.
TEST_F(HoleDetailsTest, NothingIsSavedWhileADemonstrationHoldsTheOperatorsHole) {
    installStoredEquipment();
    s.HoleID.setText("BH-7");
    s.Company.setText("Replayed Co");
    ASSERT_TRUE(holes::saveHoleDetails(s));
    const QByteArray before = platform::readWholeFile(detailsFile("BH-7"));

    s.HoleID.setText("OWN-1");
    s.Company.setText("Operator Co");
    keepHoleForDemo();
    s.HoleID.setText("BH-7");  // as the replay sets it
    msgbox.expect(vbOK, "Hole details cannot be saved during a demonstration.");
    EXPECT_FALSE(holes::saveHoleDetails(s));
    EXPECT_EQ(msgbox.last().title, "Save hole details error");
    EXPECT_EQ(platform::readWholeFile(detailsFile("BH-7")), before);
    msgbox.expect(vbOK, "Another hole cannot be chosen during a demonstration.");
    EXPECT_FALSE(holes::loadHoleDetails(s, "BH-7"));
    EXPECT_EQ(s.Company.Text(), "Operator Co");

    ASSERT_TRUE(putBackHoleAfterDemo());
    s.showSettings();
    EXPECT_EQ(s.HoleID.Text(), "OWN-1");
    EXPECT_TRUE(holes::saveHoleDetails(s));
}

// A disk that refuses the details part-way (full, or a file past the size this user may write)
// is told once, naming the file and why; the details file saved before stays byte for byte, no
// copy is kept beside it for nothing, and the boxes keep what was typed to save again.
TEST_F(HoleDetailsTest, DetailsTheDiskRefusesAreToldOnceAndSavedAgainOnceThereIsRoom) {
    using namespace testing_support;
    s.HoleID.setText("BH-1");
    s.Company.setText("Old");
    ASSERT_TRUE(holes::saveHoleDetails(s));
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        const QString company = QString("New ") + refusalName(r);
        s.Company.setText(company);
        expectRefusalToldOnce(msgbox, r, 256,
                              "BH-1_holedetails.trv could not be written (" + refusalWords(r) +
                                  "). It was left as it was.",
                              folder(), [&] { EXPECT_FALSE(holes::saveHoleDetails(s)); });
        EXPECT_EQ(s.Company.Text(), company);
        ASSERT_TRUE(holes::saveHoleDetails(s));
        EXPECT_EQ(HoleDetailsRecord::fromBytes(platform::readWholeFile(detailsFile("BH-1")))
                      .Company.trimmed(),
                  company);
    }
}

TEST_F(HoleDetailsTest, AFailedWriteLeavesTheOldFileAndTheBoxes) {
    s.HoleID.setText("BH-1");
    s.Company.setText("Old");
    ASSERT_TRUE(holes::saveHoleDetails(s));
    const QByteArray before = platform::readWholeFile(detailsFile("BH-1"));

    // Read-only by the owner-write bit.
    platform::setReadOnly(detailsFile("BH-1"), true);
    s.Company.setText("New");
    msgbox.expect(vbOK, "BH-1_holedetails.trv could not be written (it is read-only)");
    EXPECT_FALSE(holes::saveHoleDetails(s));
    EXPECT_EQ(platform::readWholeFile(detailsFile("BH-1")), before);
    EXPECT_EQ(s.Company.Text(), "New");
    platform::setReadOnly(detailsFile("BH-1"), false);

    // The project's volume gone.
    appState().Current_project = "Gone";
    msgbox.expect(vbOK, "Gone/BH-1_holedetails.trv could not be written");
    EXPECT_FALSE(holes::saveHoleDetails(s));
    EXPECT_FALSE(QFileInfo::exists(platform::projectsRoot(root()) + "Gone"));

    // A replacement leaves no temporary file behind (the details it replaced are kept beside).
    appState().Current_project = "Proj";
    ASSERT_TRUE(holes::saveHoleDetails(s));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"BH-1_holedetails.trv",
                           "BH-1_holedetails.trv.replaced-" + Format(Now(), "dd-mmm-yyyy")}));
}

// A save replaces the details file without a question, but the details it held are never lost
// when the boxes hold others: blank boxes saved under the id of a hole with details (after
// "Clear all fields", or a hole id typed anew) replaced them, nothing kept.
TEST_F(HoleDetailsTest, DetailsTheBoxesDoNotHoldAreKeptBesideBeforeASaveReplacesThem) {
    HoleDetailsRecord acme;
    acme.Company = "Acme";
    acme.DrillerDepth = 120;
    const QString file = detailsFile("BH1");
    platform::replaceFileAtomically(file, acme.toBytes());
    const QString kept = file + ".replaced-" + Format(Now(), "dd-mmm-yyyy");

    s.HoleID.setText("BH1");
    ASSERT_TRUE(holes::saveHoleDetails(s));
    EXPECT_EQ(platform::readWholeFile(kept), acme.toBytes());
    EXPECT_EQ(platform::readWholeFile(file), holes::holeDetailsFromBoxes(s).toBytes());
    EXPECT_EQ(lastOf(loggedTexts()), "The hole details file " + QDir::toNativeSeparators(file) +
                                         " is kept as " + QFileInfo(kept).fileName() +
                                         " before the hole details saved replace it.");

    // The same details saved again replace nothing: nothing more is kept. Others are kept again,
    // never over the copy kept before.
    ASSERT_TRUE(holes::saveHoleDetails(s));
    s.Company.setText("Corvan");
    ASSERT_TRUE(holes::saveHoleDetails(s));
    EXPECT_EQ(platform::readWholeFile(kept), acme.toBytes());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files, QDir::Name),
              (QStringList{"BH1_holedetails.trv", QFileInfo(kept).fileName(),
                           QFileInfo(kept).fileName() + "-2"}));
    EXPECT_EQ(HoleDetailsRecord::fromBytes(platform::readWholeFile(kept + "-2")).Company.trimmed(),
              "");
}

// A hole's details file in a project folder the user may not write in: the save says so, naming
// the folder, and the boxes keep what was typed.
TEST_F(HoleDetailsTest, ASaveInAFolderTheUserMayNotWriteNamesTheFolder) {
    s.HoleID.setText("BH-1");
    s.Company.setText("Acme");
    {
        testing_support::UnwritableFolder closed(folder());
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        msgbox.expect(vbOK,
                      "BH-1_holedetails.trv could not be written (this user may not write "
                      "in the folder " +
                          folder() + "). It was left as it was.");
        EXPECT_FALSE(holes::saveHoleDetails(s));
    }
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(s.Company.Text(), "Acme");
}

TEST_F(HoleDetailsTest, AHoleIdThatWouldLeaveTheProjectReadsAndWritesNothing) {
    for (const QString& hole :
         {QString("../BH"), QString("a/b"), QString(".."), QString("A") + QChar(0) + "B"}) {
        s.HoleID.setText(hole);
        msgbox.expect(vbOK, "cannot be used as a file name");
        EXPECT_FALSE(holes::saveHoleDetails(s));
        msgbox.expect(vbOK, "cannot be used as a file name");
        EXPECT_FALSE(holes::loadHoleDetails(s, hole));
    }
    EXPECT_TRUE(QDir(folder()).isEmpty());
    EXPECT_TRUE(QDir(platform::projectsRoot(root())).entryList(QDir::Files).isEmpty());
}

// A hole's details file that is no readable file (a FIFO, which would hold the window until
// something wrote to it; a file closed to the user; a link to nothing) is never opened: choosing
// that hole says why its details cannot be shown, and the boxes keep what they held.
TEST_F(HoleDetailsTest, DetailsThatCannotBeReadAreToldAndNeverWaitedOn) {
    testing_support::WatchedFifo fifo(detailsFile("BH-2"));
    ASSERT_TRUE(fifo.made());
    platform::replaceFileAtomically(detailsFile("BH-3"), HoleDetailsRecord().toBytes());
    ASSERT_TRUE(QFile::setPermissions(detailsFile("BH-3"), {}));
    ASSERT_TRUE(QFile::link(folder() + "/gone.trv", detailsFile("BH-4")));
    testing_support::PlainUserRights user;
    const struct {
        const char* hole;
        QString is;
    } cases[] = {{"BH-2", "a FIFO (a named pipe)"},
                 {"BH-3", "a file you may not read"},
                 {"BH-4", "a link to a file that is not there"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        if (!user.held() && QString(c.hole) == "BH-3") continue;
        s.HoleID.setText("BH-1");
        s.Company.setText("Acme");
        msgbox.expect(vbOK, "could not be read");
        EXPECT_FALSE(holes::loadHoleDetails(s, c.hole));
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(s.HoleID.Text(), "BH-1");
        EXPECT_EQ(s.Company.Text(), "Acme");
    }
    QFile::setPermissions(detailsFile("BH-3"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_FALSE(fifo.opened());
}
