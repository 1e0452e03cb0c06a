// The file manager's Convert on the real main screen, headless: a Ruvo file of the project is
// chosen, the options window opens from the command, OK converts, and the new run is listed and
// plots as any run.

#include <QPushButton>
#include <QRadioButton>

#include "../datafiles/RuvoFileBuilder.h"
#include "ReviewShellTest.h"
#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RuvoConvert.h"
#include "datafiles/frmRuvoConvert.h"
#include "platform/ControlBar.h"
#include "review/frmFile.h"
#include "support/IntroScreenTestView.h"

using namespace ruvofile;

class RuvoConvertEndToEndTest : public ReviewShellTest {};

// Both dialogs are driven by handlers registered before the click that opens them. The handlers
// only collect the texts and file names, and the checks run after the main screen's click.
TEST_F(RuvoConvertEndToEndTest, ConvertFromTheFileManagerThenPlot) {
    QByteArray bytes = ruvoFileHeader("bh 12/a", {{"GAMMA"}, {"RES"}}, 2);
    // Depth rises by 5 per record, from 1005 with values 1 and 299 to 2000 with values 200 and
    // 100, one value for each of the two curves.
    for (int k = 1; k <= 200; ++k) bytes += dataRecord(1000 + 5 * k, 1000, {k, 300 - k});
    Main();
    IntroScreen& screen = IntroScreen::instance();
    appState().ProjectRoot = platform::projectsRoot(root());
    appState().Current_project = "Proj";
    QDir().mkpath(projectDir());
    writeBytes(projectFile("G101.DAT"), bytes);

    QStringList listedAfter;
    QStringList shownTexts;
    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        f.show_all->click();
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("G101.DAT")) f.filelist->setListIndex(row);
        // A failed ASSERT here leaves only this lambda, so the checks after the click still run.
        ASSERT_TRUE(f.comconvert->isEnabled());
        // Registered inside the outer handler because the options window opens during the Convert
        // click below.
        modal.expect("frmRuvoConvert", [&](QDialog& w) {
            auto& options = static_cast<frmRuvoConvert&>(w);
            shownTexts << options.currenttype.Caption() << options.currentrate.Caption();
            w.grab().save(artefactFolder() + "/frmRuvoConvert.png");
            // Index 1 keeps every 2nd scan, which halves the count checked at the end.
            options.pointconvert.setListIndex(1);
            w.findChild<QPushButton*>("comproceed")->click();
        });
        f.comconvert->click();
        for (int row = 0; row < f.entryCount(); ++row)
            listedAfter << QFileInfo(f.entry(row).path).fileName();
        // Rows are searched again by name, since converting adds a file and earlier row numbers
        // may no longer hold.
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("BH12A_K101_01.trv")) f.filelist->setListIndex(row);
        f.complot->click();
    });
    controls(screen).controlbar.click("MB-Open");
    // Zero pending means both windows really opened; otherwise their handlers would have been
    // skipped unnoticed.
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(shownTexts,
              (QStringList{"Log has been recorded by DEPTH", "Sampling interval is 5 cms"}));
    EXPECT_TRUE(listedAfter.contains("BH12A_K101_01.trv"));
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(st.ReviewFile, "BH12A_K101_01.trv");
    EXPECT_EQ(st.ScanCount, 99);  // 198 scans, every 2nd
}
