#include "review/frmFile.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <set>

#include "../datafiles/ForeignLasFixture.h"
#include "../datafiles/RuvoFileBuilder.h"
#include "ReviewFixture.h"
#include "core/FileHelpers.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "platform/DrawingRecorder.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "printing/BatchExport.h"
#include "printing/frmBatchProcessing.h"
#include "review/FileManagerHooks.h"
#include "review/MergeRuns.h"
#include "review/SpliceRuns.h"
#include "support/FolderInputs.h"

class frmFileTest : public ReviewTest {
  protected:
    void SetUp() override {
        ReviewTest::SetUp();
        makeProject();
        giveTool("K327", 2);
        recordRun("BH1_K327_02.trv", {1, 2});
        logPictureHooks().redraw = [this](LogRedraw r) { redraws.push_back(r); };
        FileManagerHooks& h = fileManagerHooks();
        h.pictureWidth = [] { return 1000; };
        h.pictureTextWidth = [](const QString& t) { return 6 * int(t.size()); };
        h.showLithology = [] { return false; };
    }
    frmFile& open() {
        frmFile& f = frmFile::instance();
        f.Form_Activate();
        return f;
    }
    // Clicks the entry of the file with this name.
    static void click(frmFile& f, const QString& name) {
        for (int row = 0; row < f.entryCount(); ++row)
            if (QFileInfo(f.entry(row).path).fileName() == name) {
                f.filelist->setListIndex(row);
                return;
            }
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }
    static QString commands(frmFile& f) {
        QString s;
        for (QPushButton* b : {f.complot, f.comedit, f.comexport, f.comprint, f.comconvert})
            s += b->isEnabled() ? "1" : "0";
        return s;
    }
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    std::vector<LogRedraw> redraws;
};

TEST_F(frmFileTest, OpeningListsTheProjectAndItsHolesOnceWhateverTheTabs) {
    appState().Project_drive = "";
    frmFile& f = open();
    EXPECT_EQ(f.windowTitle(), "  File Information");
    EXPECT_EQ(f.current_project->text(), " Proj");
    EXPECT_EQ(f.entryCount(), 9);  // the run-file names, companions included
    EXPECT_EQ(f.filelist->ListIndex(), -1);
    EXPECT_EQ(commands(f), "00000");
    for (int round = 0; round < 3; ++round)
        for (int tab : {1, 2, 0}) f.TBSelect_Click(tab);
    EXPECT_EQ(items(f.FileHoles), (QStringList{"All holes", "Todays holes", "BA1", "BH1"}));
    EXPECT_EQ(items(f.DrillHoles), (QStringList{"BA1", "BH1"}));
    EXPECT_EQ(items(f.DrillHolesMerge), (QStringList{"BA1", "BH1"}));
    EXPECT_TRUE(f.TBSelect->isTabEnabled(1));
    EXPECT_TRUE(f.TBSelect->isTabEnabled(2));

    f.show_all->setChecked(true);
    f.show_all_Click();
    EXPECT_EQ(f.entryCount(), 9);  // junk and the cut-short file leave; LAS and Ruvo come in
    f.FileHoles->setCurrentIndex(2);
    f.show_tarvik->setChecked(true);
    f.FileHoles_Click();
    EXPECT_EQ(f.entryCount(), 2);  // BA1's two runs
}

TEST_F(frmFileTest, AClickShowsTheDetailsAndOffersWhatTheFileAllows) {
    std::vector<QString> printed;
    fileManagerHooks().doprintlog = [&](const QString& p) { printed.push_back(p); };
    fileManagerHooks().frmLASexport = [] {};
    frmFile& f = open();
    f.show_all->setChecked(true);
    f.show_all_Click();
    struct Case {
        QString name;
        QString commands;  // Plot Edit Export Print Convert
        bool elk;
    } cases[] = {
        {"BH1_K327_02.trv", "11110", true},    {"deep.las", "10000", false},
        {"BH1_K327_02.trv", "11110", true},    {"old.dat", "10001", false},
        {"BH1_K327_02.trv", "11110", true},    {"BH1_notes.trv", "00010", false},
        {"BH1_lithology.trv", "00000", false}, {"BH1_holedetails.trv", "00000", false},
        {"BA1_K120_02.trv", "00000", false},  // version 1.29
        {"BH1_notes.trv", "00010", false},
    };
    for (const Case& c : cases) {
        click(f, c.name);
        EXPECT_EQ(commands(f), c.commands) << c.name.toStdString();
        EXPECT_EQ(!f.picELK->isHidden(), c.elk) << c.name.toStdString();
    }
    EXPECT_TRUE(fileManagerState().EarlyBetaFile == false);

    click(f, "BH1_K327_02.trv");
    f.show();
    f.grab().save(artefactFolder() + "/frmFile-after-click.png");
    // A rebuild leaves nothing selected and nothing to act on.
    f.sortalph->setChecked(true);
    f.sortalph_Click();
    EXPECT_EQ(commands(f), "00000");
    EXPECT_TRUE(f.picELK->isHidden());

    click(f, "BH1_notes.trv");
    f.comprint_Click();
    EXPECT_EQ(printed, std::vector<QString>{projectFile("BH1_notes.trv")});
    EXPECT_FALSE(frmFile::isLoaded());
}

// A run file the run-file check refuses names the log as the lists do, says so in the details,
// and offers no command that would read it.
TEST_F(frmFileTest, ARefusedRunFileSaysWhyAndOffersNothing) {
    QByteArray bytes = platform::readWholeFile(projectFile("BH1_K327_02.trv"));
    qToLittleEndian<float>(20000.0f, bytes.data() + runfile::ToolRecordOffset + 818 + 4);
    writeBytes(projectFile("BH1_K327_03.trv"), bytes);
    frmFile& f = open();
    const QString why = "its log S1 has a sensor offset of 20000 cm (-10000 to 10000 cm are read)";
    msgbox.expect(vbOK, "The run file BH1_K327_03.trv cannot be read: " + why + ".");
    auto recorder = std::make_shared<platform::DrawingRecorder>();
    f.filedet->hdc().setRecorder(recorder, "filedet");
    click(f, "BH1_K327_03.trv");
    f.filedet->hdc().setRecorder(nullptr, "filedet");
    EXPECT_EQ(msgbox.pending(), 0);
    QStringList shown;
    for (const platform::DrawCall& c : recorder->calls("TextOut")) shown << c.text;
    const qsizetype at = shown.indexOf(" This run file cannot be read:");
    ASSERT_GE(at, 0) << shown.join("|").toStdString();
    QStringList reason;
    for (const QString& l : shown.mid(at + 1)) reason << l.trimmed();
    EXPECT_EQ(reason.join(" "), why + ".");
    EXPECT_FALSE(shown.join("|").contains("n/a")) << shown.join("|").toStdString();
    EXPECT_FALSE(shown.join("|").contains("Number of data scans"));
    EXPECT_EQ(commands(f), "00000");
    EXPECT_TRUE(f.picELK->isHidden());
    EXPECT_TRUE(f.picCaliper->isHidden());
    // The run it was copied from is offered as before.
    click(f, "BH1_K327_02.trv");
    EXPECT_EQ(commands(f), "11110");
    EXPECT_FALSE(f.picELK->isHidden());
}

// A command whose window nobody installed is a fault naming that window, never a click that does
// nothing.
TEST_F(frmFileTest, ACommandWhoseWindowIsNotInstalledIsAFaultNamingIt) {
    using Remove = std::function<void(FileManagerHooks&)>;
    const struct {
        const char* file;
        void (frmFile::*click)();
        const char* hook;
        Remove remove;
    } cases[] = {
        {"BH1_K327_02.trv", &frmFile::comedit_Click, "frmEdit",
         [](FileManagerHooks& h) { h.frmEdit = nullptr; }},
        {"BH1_K327_02.trv", &frmFile::comprint_Click, "doprintlog",
         [](FileManagerHooks& h) { h.doprintlog = nullptr; }},
        {"BH1_K327_02.trv", &frmFile::comexport_Click, "frmLASexport",
         [](FileManagerHooks& h) { h.frmLASexport = nullptr; }},
        {"BH1_K327_02.trv", &frmFile::comcaliper_Click, "frmCaliperFunctions",
         [](FileManagerHooks& h) { h.frmCaliperFunctions = nullptr; }},
        {"BH1_K327_02.trv", &frmFile::comELK_Click, "frmELK",
         [](FileManagerHooks& h) { h.frmELK = nullptr; }},
        {"old.dat", &frmFile::comconvert_Click, "frmRuvoConvert",
         [](FileManagerHooks& h) { h.frmRuvoConvert = nullptr; }},
        {"old.dat", &frmFile::comconvert_Click, "ruvoconvert",
         [](FileManagerHooks& h) { h.ruvoconvert = nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        FileManagerHooks& h = fileManagerHooks();
        for (auto* window : {&h.frmEdit, &h.frmLASexport, &h.frmCaliperFunctions, &h.frmELK})
            *window = [] {};
        for (auto* routine : {&h.doprintlog, &h.frmRuvoConvert, &h.ruvoconvert})
            *routine = [](const QString&) {};
        c.remove(h);
        frmFile& f = open();
        f.show_all->setChecked(true);
        f.show_all_Click();
        click(f, c.file);
        try {
            (f.*c.click)();
            ADD_FAILURE() << "no fault";
        } catch (const platform::RuntimeFault& fault) {
            EXPECT_EQ(fault.number(), platform::errApplicationDefined);
            EXPECT_EQ(fault.description(),
                      QString("fileManagerHooks.") + c.hook + " not installed");
        }
    }
}

TEST_F(frmFileTest, PlotFillsTheReviewAndRedrawsItAgainstDepthOrTime) {
    for (bool againstTime : {false, true}) {
        appState().LogsAgainstTime = againstTime;
        redraws.clear();
        frmFile& f = open();
        click(f, "BH1_K305_01.trv");
        f.complot_Click();
        EXPECT_FALSE(frmFile::isLoaded());
        EXPECT_TRUE(loadedLogStore().FileLoaded);
        EXPECT_EQ(loadedLogStore().ReviewFile, "BH1_K305_01.trv");
        EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 3);
        EXPECT_EQ(redraws, std::vector<LogRedraw>{againstTime ? LogRedraw::ReviewAgainstTime
                                                              : LogRedraw::ReviewAgainstDepth});
    }
}

TEST_F(frmFileTest, CloseRedrawsOnlyInReview) {
    for (const ProgramMode mode : {ProgramMode::Review, ProgramMode::Acquire}) {
        appState().ProgramMode = mode;
        redraws.clear();
        frmFile& f = open();
        f.cmdclose_Click(0);
        EXPECT_FALSE(frmFile::isLoaded());
        EXPECT_EQ(redraws.size(), mode == ProgramMode::Review ? 1u : 0u) << int(mode);
    }
}

TEST_F(frmFileTest, PrintingAHolesNotesBringsTheReviewedLogBack) {
    std::vector<QString> printed;
    fileManagerHooks().doprintlog = [&](const QString& p) { printed.push_back(p); };
    frmFile& f = open();
    click(f, "BH1_K305_01.trv");
    f.complot_Click();
    ASSERT_TRUE(loadedLogStore().FileLoaded);
    const QString caption = mainScreen.filter(QRegularExpression("^caption \\.\\.\\.")).value(0);
    ASSERT_FALSE(caption.isEmpty());
    for (const char* name : {"BH1_notes.trv", "BH1_K327_02.trv"}) {
        const bool notes = QString(name).contains("_notes");
        frmFile& again = open();
        EXPECT_FALSE(loadedLogStore().FileLoaded);  // the opening let go of it
        click(again, name);
        redraws.clear();
        mainScreen.clear();
        again.comprint_Click();
        EXPECT_EQ(lastOf(printed), projectFile(name));
        // The notes printout leaves the reviewed file as it was: it is drawn again under its
        // caption. A run file's print window takes the store for its own file.
        EXPECT_EQ(loadedLogStore().FileLoaded, notes) << name;
        EXPECT_EQ(redraws.size(), notes ? 1u : 0u) << name;
        EXPECT_EQ(mainScreen.contains(caption), notes) << name;
        if (!notes) break;
    }
}

TEST_F(frmFileTest, CaliperTitleIsTheNameInTheProject) {
    std::vector<QString> shown;
    fileManagerHooks().frmCaliperFunctions = [&] { shown.push_back("caliper"); };
    giveTool("K120", 2);
    equipmentState().CurrentToolRec.SensorName(1, 2) = "Caliper";
    recordRun("BH1_CAL_01.trv", {1, 2});
    frmFile& f = open();
    click(f, "BH1_CAL_01.trv");
    EXPECT_FALSE(f.picCaliper->isHidden());
    EXPECT_TRUE(f.comcaliper->isEnabled());
    f.comcaliper_Click();
    EXPECT_EQ(fileManagerState().CaliperFileTitle, "File : BH1_CAL_01.trv");
    EXPECT_EQ(fileManagerState().CaliperFileName, projectFile("BH1_CAL_01.trv"));
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(frmFileTest, TodaysHolesAreTheRunFileNamesWrittenOnTheClocksDay) {
    for (const QString& name : QDir(projectDir()).entryList(QDir::Files))
        touch(projectFile(name), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    touch(projectFile("BA1_K120_01.trv"), QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
    touch(projectFile("deep.las"), QDateTime(QDate(2024, 3, 6), QTime(8, 0)));
    const auto listed = [](frmFile& f) {
        QStringList names;
        for (int row = 0; row < f.entryCount(); ++row)
            names << QFileInfo(f.entry(row).path).fileName();
        return names;
    };
    clock().setNow(QDateTime(QDate(2024, 3, 6), QTime(23, 59)));
    frmFile& f = open();
    f.FileHoles->setCurrentIndex(1);
    ASSERT_EQ(f.FileHoles->currentText(), "Todays holes");
    f.FileHoles_Click();
    EXPECT_EQ(listed(f), QStringList{"BA1_K120_01.trv"});
    clock().setNow(QDateTime(QDate(2024, 3, 7), QTime(0, 1)));
    f.FileHoles_Click();
    EXPECT_TRUE(listed(f).isEmpty());
}

TEST_F(frmFileTest, PlotOfARunWithNothingToShowSaysSoAndDrawsNothing) {
    recordNamedRun("BH1_K120_05.trv", {}, {1, 2});  // the speed alone
    frmFile& f = open();
    click(f, "BH1_K120_05.trv");
    f.complot_Click();
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 0);
    EXPECT_TRUE(redraws.empty());
    // The banner stands over the empty log picture.
    ASSERT_FALSE(mainScreen.isEmpty());
    EXPECT_EQ(lastOf(mainScreen), "info No logs to display");
}

TEST_F(frmFileTest, PlotOfARuvoFileShowsIt) {
    QByteArray bytes = ruvofile::ruvoFileHeader("bh 12/a", {{"GAMMA"}, {"RES"}}, 2);
    for (int k = 1; k <= 20; ++k) bytes += ruvofile::dataRecord(1000 + 5 * k, 1000, {k, 300 - k});
    writeBytes(projectFile("G101.DAT"), bytes);
    frmFile& f = open();
    f.show_all->setChecked(true);
    f.show_all_Click();
    click(f, "G101.DAT");
    ASSERT_TRUE(f.complot->isEnabled());
    f.complot_Click();
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(st.FileOrigin, LoadedFileOrigin::Corvan);
    EXPECT_EQ(st.ReviewFile, "G101.DAT");
    EXPECT_EQ(redraws, std::vector<LogRedraw>{LogRedraw::ReviewAgainstDepth});
}

TEST_F(frmFileTest, PlotOfALasFileFromElsewhereShowsTheFileOrSaysWhyNot) {
    for (const ForeignLas& las : foreignLasFiles()) {
        const std::string what = las.what;
        writeBytes(projectFile("other.las"), foreignLasBytes(las, "\r\n"));
        redraws.clear();
        loadedLogStore().ReviewFile.clear();
        frmFile& f = open();
        f.show_all->setChecked(true);
        f.show_all_Click();
        // The details of the click and the Plot each say what is wrong with a refused file, and
        // why; what the plot will not show as written is told in the details and by the Plot.
        const QString problem = "Problems with LAS file\r\n\r\n" + las.why;
        if (las.refused) msgbox.expect(vbOK, problem);
        auto recorder = std::make_shared<platform::DrawingRecorder>();
        f.filedet->hdc().setRecorder(recorder, "filedet");
        click(f, "other.las");
        f.filedet->hdc().setRecorder(nullptr, "filedet");
        EXPECT_EQ(msgbox.pending(), 0) << what;
        QStringList notices;
        for (const platform::DrawCall& c : recorder->calls("TextOut"))
            if (c.text.startsWith("  Data lines") || c.text.startsWith("  Values"))
                notices << c.text;
        const auto notice = [](const char* what, int count) {
            return QString("  %1 %2, the first at line ").arg(what).arg(count);
        };
        QStringList expected;
        if (las.skipped) expected << notice("Data lines left out", las.skipped);
        if (las.withoutDepth) expected << notice("Data lines without a depth", las.withoutDepth);
        if (las.shortLines) expected << notice("Data lines short of values", las.shortLines);
        if (las.tooLarge) expected << notice("Values too large to hold", las.tooLarge);
        if (las.notNumbers) expected << notice("Values that are not numbers", las.notNumbers);
        ASSERT_EQ(notices.size(), expected.size()) << what << notices.join("|").toStdString();
        for (qsizetype i = 0; i < notices.size(); ++i)
            EXPECT_TRUE(notices[i].startsWith(expected[i])) << what << notices[i].toStdString();
        // A refused file offers nothing to do with it.
        EXPECT_EQ(f.complot->isEnabled(), !las.refused) << what;
        if (las.refused) msgbox.expect(vbOK, problem);
        if (las.skipped || las.withoutDepth || las.shortLines || las.tooLarge || las.notNumbers)
            msgbox.expect(vbOK, "is shown without some of its data: ");
        f.complot_Click();
        EXPECT_EQ(msgbox.pending(), 0) << what;
        const LoadedLogStore& st = loadedLogStore();
        if (las.refused) {
            EXPECT_TRUE(redraws.empty()) << what;
            EXPECT_TRUE(st.ReviewFile.isEmpty()) << what;
            EXPECT_FALSE(st.FileLoaded) << what;  // nothing for a redraw to show
            continue;
        }
        EXPECT_EQ(st.ReviewFile, "other.las") << what;
        EXPECT_EQ(redraws, std::vector<LogRedraw>{LogRedraw::ReviewAgainstDepth}) << what;
        ASSERT_EQ(st.ScanCount, qint32(las.scans.size())) << what;
        for (int n = 1; n <= st.ScanCount; ++n)
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(st.logDataDisplay(1, c, n), las.scans[size_t(n - 1)][size_t(c - 1)])
                    << what << " scan " << n << " curve " << c;
        // Each track's scale is its curve's range, which no null and no made-up 0 widens.
        const ReviewDisplayTable& t = reviewDisplayTable();
        ASSERT_EQ(t.DisplayLogCount, 3) << what;
        for (int k = 1; k <= 3; ++k) {
            float lo = 1e30f, hi = -1e30f;
            for (const std::vector<float>& scan : las.scans)
                if (scan[size_t(k)] != LasNull) {
                    lo = std::min(lo, scan[size_t(k)]);
                    hi = std::max(hi, scan[size_t(k)]);
                }
            if (lo > hi) lo = hi = 0.0f;  // a curve without a value
            EXPECT_EQ(t.Track(k).DispLeftValue, lo) << what << " track " << k;
            EXPECT_EQ(t.Track(k).DispRightValue, hi) << what << " track " << k;
        }
    }
}

TEST_F(frmFileTest, PlotOfALasFileIndexedBeyondTheDepthsTheReviewDrawsSaysWhy) {
    const struct {
        QStringList data;
        const char* why;
    } cases[] = {
        {{"1700000000.0 10 20 30", "1700000001.0 11 21 31"}, "reaches 1.7E+09"},  // a time
        {{"1.0 10 20 30", "-3000000 11 21 31"}, "reaches 3000000"},  // depths in millimetres
    };
    for (const auto& c : cases) {
        writeBytes(projectFile("other.las"), (foreignLas(c.data).join("\r\n") + "\r\n").toLatin1());
        redraws.clear();
        loadedLogStore().ReviewFile.clear();
        frmFile& f = open();
        f.show_all->setChecked(true);
        f.show_all_Click();
        click(f, "other.las");  // the details need no depths
        msgbox.expect(vbOK, QString("The LAS file other.las cannot be shown: its first curve, "
                                    "DEPT, ") +
                                c.why + ", and depths from -1000000 to 1000000 are shown.");
        f.complot_Click();
        EXPECT_EQ(msgbox.pending(), 0) << c.why << msgbox.transcript().toStdString();
        EXPECT_TRUE(redraws.empty()) << c.why;
        EXPECT_TRUE(loadedLogStore().ReviewFile.isEmpty()) << c.why;
        EXPECT_FALSE(loadedLogStore().FileLoaded) << c.why;
    }
}

TEST_F(frmFileTest, ALasHeaderNumberNoSingleHoldsIsAProblemForTheDetailsAndThePlot) {
    const QByteArray good = (foreignLas({"1.0 10 20 30"}).join("\r\n") + "\r\n").toLatin1();
    const std::pair<const char*, const char*> cases[] = {
        {"VERS.   2.0 :", "VERS. 1e400:"},
        {"STRT.M   1.0 :", "STRT.M 1e400 :"},
        {"STEP.M   1.0 :", "STEP.M 4e38 :"},
        {"NULL.    -999.25 :", "NULL. -1E39 :"},
        // A number a unit follows, as some loggers write it.
        {"STOP.M   3.0 :", "STOP.M 1e39 M :"},
    };
    for (const auto& [from, to] : cases) {
        writeBytes(projectFile("other.las"), QByteArray(good).replace(from, to));
        redraws.clear();
        loadedLogStore().ReviewFile.clear();
        frmFile& f = open();
        f.show_all->setChecked(true);
        f.show_all_Click();
        // The details of the click, then the Plot.
        msgbox.expect(vbOK, "Problems with LAS file");
        click(f, "other.las");
        msgbox.expect(vbOK, "Problems with LAS file");
        f.complot_Click();
        EXPECT_EQ(msgbox.pending(), 0) << to;
        EXPECT_TRUE(redraws.empty()) << to;
        EXPECT_TRUE(loadedLogStore().ReviewFile.isEmpty()) << to;
        EXPECT_FALSE(loadedLogStore().FileLoaded) << to;
    }
}

// Every run the batch export offers, tool by tool.
static QStringList batchExportOffers() {
    batchExportHooks().hideSplash = [] {};
    frmBatchProcessing& batch = frmBatchProcessing::instance();
    batch.Form_Activate();
    QStringList offered;
    for (int tool = 0; tool < batch.toollist->ListCount(); ++tool) {
        batch.toollist->setListIndex(tool);
        batch.comnext.Click();
        for (int row = 0; row < batch.filesIN->ListCount(); ++row)
            offered << batch.filesIN->PlainText(row);
        batch.comback.Click();
    }
    return offered;
}

// Every entry under a folder, by its path within it: a link by where it points, a folder as one,
// a file by its bytes' hash.
static std::map<QString, QString> folderContents(const QString& folder) {
    std::map<QString, QString> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        const QString name = QDir(folder).relativeFilePath(f.filePath());
        if (f.isSymLink())
            out[name] = "link to " + f.symLinkTarget();
        else if (f.isDir())
            out[name] = "folder";
        else
            out[name] =
                QString::fromLatin1(QCryptographicHash::hash(platform::readWholeFile(f.filePath()),
                                                             QCryptographicHash::Sha256)
                                        .toHex());
    }
    return out;
}

// Copies a user made of run files and companion files, named as people name them, and other
// entries named alike, stay byte for byte whatever window lists the project: the file manager
// (opened, every file shown, each hole filter, both orders), its splice and merge tabs (each
// hole), and the batch export's tools and their files. The copies whose names do not end in "TRV"
// are not listed as run files.
TEST_F(frmFileTest, EveryWindowThatListsTheProjectLeavesTheUsersCopiesAsTheyAre) {
    recordRun("BH1_GAM_01.trv", {4, 5, 6});
    const QString run = projectFile("BH1_GAM_01.trv");
    struct Copy {
        const char* name;
        const char* of;
    };
    const Copy copies[] = {
        {"BH1_GAM_01.trv.OldRun", "BH1_GAM_01.trv"},
        {"BH1_GAM_01.trv.MyCopy", "BH1_GAM_01.trv"},
        {"BH1_GAM_01.trv.BackUp", "BH1_GAM_01.trv"},
        {"BH1_GAM_01.TRV.ToKeep", "BH1_GAM_01.trv"},
        {"BH1_GAM_01.trv.LyObaP", "BH1_GAM_01.trv"},  // as random as a save's temporary name
        {"BH1_GAM_01.trv.qWeRty", "BH1_GAM_01.trv"},
        {"bh1_gam_01.trv.oldrun", "BH1_GAM_01.trv"},
        {"BH1_GAM_01.TRV.TOKEEP", "BH1_GAM_01.trv"},
        {"BH1_GAM_01.trv.backup", "BH1_GAM_01.trv"},
        {"BH1_GAM_01.trv.Backup", "BH1_GAM_01.trv"},
        {"BH1_GAM_01.trv.bak", "BH1_GAM_01.trv"},
        {".BH1_GAM_01.trv.OldRun", "BH1_GAM_01.trv"},
        {"BH1_K327_02.trv.Before", "BH1_K327_02.trv"},
        {"BH1_notes.trv.OldOne", "BH1_notes.trv"},
        {"BH1_lithology.trv.MyCopy", "BH1_lithology.trv"},
        {"BH1_holedetails.TRV.OldOne", "BH1_holedetails.trv"},
        {"deep.las.OldRun", "deep.las"},
        {"Copy of BH1_GAM_01.trv", "BH1_GAM_01.trv"},
    };
    for (const Copy& c : copies) writeBytes(projectFile(c.name), fileBytes(projectFile(c.of)));
    ASSERT_TRUE(QDir().mkpath(projectFile("BH1_GAM_01.trv.Folder")));
    writeBytes(projectFile("BH1_GAM_01.trv.Folder/BH1_GAM_01.trv.OldRun"), fileBytes(run));
    ASSERT_TRUE(QFile::link(run, projectFile("BH1_GAM_01.trv.LinkEd")));
    ASSERT_TRUE(QFile::link(projectFile("gone.trv"), projectFile("BH1_GAM_01.trv.Gone")));
    const std::map<QString, QString> before = folderContents(projectDir());
    ASSERT_EQ(before.size(), 35u);

    frmFile& f = open();
    for (QRadioButton* shown : {f.show_tarvik, f.show_all})
        for (QRadioButton* order : {f.sortalph, f.sortdate}) {
            shown->setChecked(true);
            order->setChecked(true);
            f.show_all_Click();
            for (int hole = 0; hole < f.FileHoles->count(); ++hole) {
                f.FileHoles->setCurrentIndex(hole);
                f.FileHoles_Click();
                for (int row = 0; row < f.entryCount(); ++row) {
                    const QString listed = QFileInfo(f.entry(row).path).fileName();
                    EXPECT_TRUE(listed.endsWith("trv", Qt::CaseInsensitive) ||
                                listed.endsWith("las", Qt::CaseInsensitive) || listed == "old.dat")
                        << listed.toStdString();
                }
            }
        }
    f.TBSelect_Click(1);
    int spliceRuns = 0;
    for (int hole = 0; hole < f.DrillHoles->count(); ++hole) {
        f.DrillHoles->setCurrentIndex(hole);
        f.DrillHoles_Click();
        spliceRuns += spliceState().HoleRunCount;
    }
    EXPECT_GT(spliceRuns, 0);
    f.TBSelect_Click(2);
    int mergeRuns = 0;
    for (int hole = 0; hole < f.DrillHolesMerge->count(); ++hole) {
        f.DrillHolesMerge->setCurrentIndex(hole);
        f.DrillHolesMerge_Click();
        mergeRuns += mergeList().MergeRunCount;
    }
    EXPECT_GT(mergeRuns, 0);
    batchExportHooks().hideSplash = [] {};
    frmBatchProcessing& batch = frmBatchProcessing::instance();
    batch.Form_Activate();
    ASSERT_GT(batch.toollist->ListCount(), 0);
    for (int tool = 0; tool < batch.toollist->ListCount(); ++tool) {
        batch.toollist->setListIndex(tool);
        batch.comnext.Click();
        EXPECT_GT(batch.filesIN->ListCount(), 0);
        batch.comback.Click();
    }

    const std::map<QString, QString> after = folderContents(projectDir());
    for (const auto& [name, content] : before) {
        const auto kept = after.find(name);
        EXPECT_TRUE(kept != after.end() && kept->second == content) << name.toStdString();
    }
    EXPECT_EQ(after.size(), before.size());
}

// The runs of a hole whose id begins with ":" are files of the project like any other: the file
// manager lists the hole and its runs with their own paths, and its splice and merge tabs and the
// batch export take them. Qt reads a bare ":name" as a built-in resource, not a file.
TEST_F(frmFileTest, TheRunsOfAHoleWhoseIdBeginsWithAColonAreListedInEveryWindow) {
    recordRun(":BH1_K327_01.trv", {1, 2});
    recordRun(":BH1_K327_03.trv", {3, 4});
    frmFile& f = open();
    EXPECT_TRUE(items(f.FileHoles).contains(":BH1"));
    ASSERT_TRUE(items(f.DrillHoles).contains(":BH1"));
    click(f, ":BH1_K327_01.trv");
    EXPECT_EQ(f.entry(f.filelist->ListIndex()).path, projectFile(":BH1_K327_01.trv"));
    EXPECT_EQ(commands(f), "11110");

    f.TBSelect_Click(1);
    f.DrillHoles->setCurrentIndex(int(items(f.DrillHoles).indexOf(":BH1")));
    f.DrillHoles_Click();
    EXPECT_EQ(spliceState().HoleRunCount, 2);
    f.TBSelect_Click(2);
    f.DrillHolesMerge->setCurrentIndex(int(items(f.DrillHolesMerge).indexOf(":BH1")));
    f.DrillHolesMerge_Click();
    const std::vector<QString>& merged = mergeList().MergeRunFile;
    EXPECT_EQ(
        std::set<QString>(merged.begin(), merged.end()),
        (std::set<QString>{projectFile(":BH1_K327_01.trv"), projectFile(":BH1_K327_03.trv")}));

    const QStringList offered = batchExportOffers();
    EXPECT_EQ(offered.filter(":BH1_K327_0").size(), 2) << offered.join(", ").toStdString();
}

// What a project folder holds beside its runs ends nothing and is no run: a link named like a run
// whose file is gone, a link to a run in another folder, a folder, a FIFO and a run file the user
// may not read. The file list shows each as unknown, offering no command on it; the hole lists,
// the splice and merge tabs and the batch export leave them out; no window waits on the FIFO.
TEST_F(frmFileTest, WhatIsNoReadableRunFileEndsNothingAndIsLeftOutOfEveryRunList) {
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString run = projectFile("BH1_K327_02.trv");
    writeBytes(elsewhere + "/BH1_K327_04.trv", fileBytes(run));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", projectFile("BH1_K327_03.trv")));
    ASSERT_TRUE(QFile::link(elsewhere + "/BH1_K327_04.trv", projectFile("BH1_K327_04.trv")));
    ASSERT_TRUE(QDir().mkpath(projectFile("BH1_K327_05.trv")));
    testing_support::WatchedFifo fifo(projectFile("BH1_K327_06.trv"));
    ASSERT_TRUE(fifo.made());
    writeBytes(projectFile("BH2_K327_07.trv"), fileBytes(run));
    ASSERT_TRUE(QFile::setPermissions(projectFile("BH2_K327_07.trv"), {}));
    const QStringList odd = {"BH1_K327_03.trv", "BH1_K327_04.trv", "BH1_K327_06.trv",
                             "BH2_K327_07.trv"};
    testing_support::PlainUserRights user;
    if (!user.held()) {
        QFile::setPermissions(projectFile("BH2_K327_07.trv"), QFileDevice::ReadOwner);
        GTEST_SKIP() << user.why().toStdString();
    }

    frmFile& f = open();
    QStringList listed;
    for (int row = 0; row < f.entryCount(); ++row)
        listed << QFileInfo(f.entry(row).path).fileName();
    for (const QString& name : odd) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(listed.contains(name));
        click(f, name);
        f.filelist_Click();
        EXPECT_EQ(commands(f), "00000");
    }
    EXPECT_FALSE(listed.contains("BH1_K327_05.trv"));  // a folder is no file
    EXPECT_EQ(items(f.FileHoles), (QStringList{"All holes", "Todays holes", "BA1", "BH1"}));

    f.TBSelect_Click(1);
    f.DrillHoles->setCurrentIndex(int(items(f.DrillHoles).indexOf("BH1")));
    f.DrillHoles_Click();
    EXPECT_EQ(std::set<QString>(spliceState().HoleRunFile.begin(), spliceState().HoleRunFile.end()),
              (std::set<QString>{run, projectFile("BH1_K305_01.trv")}));
    f.TBSelect_Click(2);
    f.DrillHolesMerge->setCurrentIndex(int(items(f.DrillHolesMerge).indexOf("BH1")));
    f.DrillHolesMerge_Click();
    const std::vector<QString>& merged = mergeList().MergeRunFile;
    EXPECT_EQ(std::set<QString>(merged.begin(), merged.end()),
              (std::set<QString>{run, projectFile("BH1_K305_01.trv")}));

    const QStringList offered = batchExportOffers();
    for (const QString& name : odd)
        EXPECT_TRUE(offered.filter(name.left(name.size() - 4)).isEmpty()) << name.toStdString();
    EXPECT_FALSE(fifo.opened());
    QFile::setPermissions(projectFile("BH2_K327_07.trv"), QFileDevice::ReadOwner);
    EXPECT_EQ(fileBytes(elsewhere + "/BH1_K327_04.trv"), fileBytes(run));
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
}

// A run file is its hole's whatever the case of the hole's letters in its name (files copied from
// a drive that ignores it): runs named "bh2_..." and with an accented small letter are listed under
// the hole in capitals, and the file list, the splice and the merge tabs all find them there.
TEST_F(frmFileTest, RunsNamedInAnyLetterCaseAreTheRunsOfTheirHoleInEveryWindow) {
    const QString run = projectFile("BH1_K327_02.trv");
    const QStringList lower = {"bh2_K327_01.trv", "Bh2_K327_02.trv", "bh\u00e9_K327_01.trv",
                               "BH\u00e9_K327_02.trv"};
    for (const QString& name : lower) writeBytes(projectFile(name), fileBytes(run));
    frmFile& f = open();
    EXPECT_EQ(items(f.FileHoles),
              (QStringList{"All holes", "Todays holes", "BA1", "BH1", "BH2", "BH\u00c9"}));
    for (const QString& hole : {QString("BH2"), QString("BH\u00c9")}) {
        SCOPED_TRACE(hole.toStdString());
        f.TBSelect_Click(0);
        f.FileHoles->setCurrentIndex(int(items(f.FileHoles).indexOf(hole)));
        f.FileHoles_Click();
        EXPECT_EQ(f.entryCount(), 2);
        f.TBSelect_Click(1);
        f.DrillHoles->setCurrentIndex(int(items(f.DrillHoles).indexOf(hole)));
        f.DrillHoles_Click();
        EXPECT_EQ(spliceState().HoleRunCount, 2);
        f.TBSelect_Click(2);
        f.DrillHolesMerge->setCurrentIndex(int(items(f.DrillHolesMerge).indexOf(hole)));
        f.DrillHolesMerge_Click();
        EXPECT_EQ(mergeList().MergeRunCount, 4);  // two runs of two logs each
    }
}

// A run copied in under a name that is no UTF-8 (from a drive written in a single-byte code page)
// is a run of the project like any other: the file manager lists it as a run file, shown readably,
// its hole among the holes; its details show, Plot loads it, the splice and merge tabs and the
// batch export take it, and the backup copy lands under the same name, bytes and all. Nothing in
// the project changes.
TEST_F(frmFileTest, ARunNamedInBytesThatAreNoUtf8IsListedOpenedPlottedAndCopied) {
    const QByteArray run = fileBytes(projectFile("BH1_K305_01.trv"));
    const QByteArray inHole = QByteArray("BH1_K305_0") + char(0xE9) + ".trv";  // "é" in Latin-1
    const QByteArray ownHole = QByteArray("B") + char(0xC9) + "_K305_01.trv";  // hole "BÉ"
    for (const QByteArray& name : {inHole, ownHole})
        ASSERT_TRUE(testing_support::writeFileNamed(projectDir(), name, run));
    ASSERT_TRUE(QDir().mkpath(projectFile("Backup")));
    const std::map<QByteArray, QByteArray> before = testing_support::folderByNames(projectDir());

    // Each is listed as a run file, shown as it reads in the code page it was written in; chosen,
    // it offers every command, and Plot loads it.
    QString inHolePath;
    QString ownHolePath;
    {
        frmFile& f = open();
        for (int r = 0; r < f.entryCount(); ++r) {
            const QString shown = f.filelist->item(r)->text();
            if (shown.startsWith("BH1_K305_0\u00e9 ")) inHolePath = f.entry(r).path;
            if (shown.startsWith("B\u00c9_K305_01 ")) ownHolePath = f.entry(r).path;
        }
        ASSERT_FALSE(inHolePath.isEmpty());
        ASSERT_FALSE(ownHolePath.isEmpty());
    }
    for (const QString& path : {inHolePath, ownHolePath}) {
        frmFile& f = open();
        int row = -1;
        for (int r = 0; r < f.entryCount(); ++r)
            if (f.entry(r).path == path) row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(f.entry(row).kind, ProjectFileKind::Tarvik);
        f.filelist->setListIndex(row);
        EXPECT_EQ(commands(f), "11110");
        f.complot_Click();
        EXPECT_TRUE(loadedLogStore().FileLoaded);
        EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 3);
    }
    frmFile& f = open();
    ASSERT_TRUE(items(f.FileHoles).contains("B\u00c9"));
    f.FileHoles->setCurrentIndex(int(items(f.FileHoles).indexOf("B\u00c9")));
    f.FileHoles_Click();
    ASSERT_EQ(f.entryCount(), 1);
    EXPECT_EQ(f.entry(0).path, ownHolePath);

    f.TBSelect_Click(1);
    f.DrillHoles->setCurrentIndex(int(items(f.DrillHoles).indexOf("B\u00c9")));
    f.DrillHoles_Click();
    EXPECT_EQ(spliceState().HoleRunFile, std::vector<QString>{ownHolePath});
    f.DrillHoles->setCurrentIndex(int(items(f.DrillHoles).indexOf("BH1")));
    f.DrillHoles_Click();
    EXPECT_EQ(
        std::count(spliceState().HoleRunFile.begin(), spliceState().HoleRunFile.end(), inHolePath),
        1);
    f.TBSelect_Click(2);
    f.DrillHolesMerge->setCurrentIndex(int(items(f.DrillHolesMerge).indexOf("B\u00c9")));
    f.DrillHolesMerge_Click();
    EXPECT_EQ(std::set<QString>(mergeList().MergeRunFile.begin(), mergeList().MergeRunFile.end()),
              std::set<QString>{ownHolePath});
    const QStringList offered = batchExportOffers();
    for (const QString& path : {inHolePath, ownHolePath})
        EXPECT_TRUE(offered.contains(QFileInfo(path).fileName()))
            << offered.join("|").toStdString();

    const std::map<QByteArray, QByteArray> after = testing_support::folderByNames(projectDir());
    EXPECT_EQ(after, before);

    backuploggingrun(inHolePath);
    const std::map<QByteArray, QByteArray> copies =
        testing_support::folderByNames(projectFile("Backup"));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.begin()->first, inHole);
    EXPECT_EQ(copies.begin()->second, before.at(inHole));
}

// A run whose name holds what the list once read as its own codes shows as it is: "BH\4_GAM_01"
// in the list's own colour, not as a red "BH_GAM_01"; a newline or a tab in a name on the row's
// one line, as its symbol; "%1" as it is. Each row still opens its own file.
TEST_F(frmFileTest, ARowShowsTheNameAsItIs) {
    const QByteArray run = fileBytes(projectFile("BH1_K305_01.trv"));
    const struct {
        QByteArray name;
        QString shown;
    } cases[] = {
        {"BH\\4_GAM_01.trv", "BH\\4_GAM_01"},   {"BH1_GAM\n02.trv", "BH1_GAM\u21b502"},
        {"BH1_GAM\t03.trv", "BH1_GAM\u219203"}, {"BH1_%1_%s_04.trv", "BH1_%1_%s_04"},
        {"BH1\\t\\B_05.trv", "BH1\\t\\B_05"},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(testing_support::writeFileNamed(projectDir(), c.name, run));
    frmFile& f = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        int row = -1;
        for (int r = 0; r < f.entryCount(); ++r)
            if (f.entry(r).path == projectFile(QString::fromUtf8(c.name))) row = r;
        ASSERT_GE(row, 0) << "not listed";
        const QListWidgetItem* item = f.filelist->item(row);
        EXPECT_EQ(item->text().left(c.shown.size() + 1), c.shown + " ");
        EXPECT_FALSE(item->text().contains('\n'));
        EXPECT_EQ(item->text().count('\t'), 0);
        EXPECT_EQ(item->foreground().color(), QColor(0, 0, 0));
        EXPECT_FALSE(item->font().bold());
        EXPECT_TRUE(f.filelist->PlainText(row).startsWith(QString::fromUtf8(c.name).chopped(4)));
        f.filelist->setListIndex(row);
        EXPECT_EQ(commands(f), "11110");
    }
}
