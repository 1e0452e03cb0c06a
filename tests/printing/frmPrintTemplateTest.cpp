/*
 * Tests saving, loading and deleting print templates, both through the template window and by
 * calling the functions under it directly. A template is a print settings record of 2000 bytes
 * kept as a .tpr file in the program folder; loading one copies it over the same record inside the
 * run file, at byte 15164. The fixture writes a run file, and printState().PrintFileName tells the
 * load which file to change. The records, the print state and the window are reached through
 * global accessors, so order matters: records are filled before they are turned into bytes, the
 * mode is set before the window opens, and an expected message is registered before the call that
 * shows it. Outcomes are mostly checked by reading the files back from disk.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "printing/PrintTemplates.h"
#include "printing/PrintWindowModel.h"
#include "printing/frmPrintTemplate.h"
#include "runs/RunFileWriter.h"
#include "state/PrintState.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"
#include "support/LoggedLines.h"
#include "support/ScreenRecorders.h"
#include "support/TarvikTest.h"

namespace {

// A file that cannot be opened reads as empty, the same as a file of no bytes. A before-and-after
// comparison of a missing file therefore compares two empty arrays and holds.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole file, since WriteOnly truncates it. A failed ASSERT_TRUE leaves this helper
// alone: the calling test carries on with the failure recorded. The bytes are flushed when f goes
// out of scope, so a read after the call sees them.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class frmPrintTemplateTest : public TarvikTest {
  protected:
    // A run file of a tool with the speed, gamma and density channels (offsets 0, 50 and 120 cm)
    // and two hundred scan bytes, never printed.
    // The main screen's repaints as the print entry reads the file and the window loads.
    QStringList screenCalls;
    void SetUp() override {
        TarvikTest::SetUp();
        testing_support::recordPrintEntryScreenHooks(screenCalls);
        // Templates are written here with QFile, which does not create folders.
        QDir().mkpath(platform::programFolder());
        RunFileRecords& rec = runFileRecords();
        // The records are shared by the program, so the print settings are cleared before the
        // header is built from them; otherwise the run file would not count as never printed.
        ClearPrintSettingsRecord();
        rec.FileHeaderRec.Signature = "TARVIK";
        rec.RunToolRec.Channels = 3;
        const char* names[] = {"Speed", "Gamma", "Density"};
        const float offsets[] = {0, 50, 120};
        for (int j = 0; j < 3; ++j) {
            // The vectors index by size_t, and channel 0 here is the first log. These offsets are
            // in centimetres, while a template holds metres: 50 here matches 0.5 there.
            rec.RunToolRec.ChannelName[size_t(j)] = names[j];
            rec.RunToolRec.SensorOffset[size_t(j)] = offsets[j];
        }
        runFile = root() + "/BH1_K101_01.trv";
        // Turns the records in memory into the file's header, so every field set above must be in
        // place by now.
        QByteArray bytes = runHeaderBytes();
        // The bytes count 0 to 199, so scan data that was shifted or overwritten would show in a
        // comparison.
        for (int k = 0; k < 200; ++k) bytes.append(char(k));
        writeBytes(runFile, bytes);
        printState().PrintFileName = runFile;
    }

    // A template of gamma at 0.5 m and density at 1.25 m.
    void writeTemplate(const QString& name, float gammaMetres = 0.5f, float densityMetres = 1.25f) {
        PrintSettingsRecord t;
        // Serves as a marker: a run file whose stored printer reads "Loaded template" has taken a
        // template.
        t.PrinterName = "Loaded template";
        t.PrintDate = "14-Dec-2026";
        t.PrintTime = "10:17 am";
        t.vertunits = "cms";
        t.vertscale = 200;
        t.majorhorizdivn = 2, t.minorhorizdivn = 0.4f, t.majorvertdivn = 2, t.minorvertdivn = 0.4f;
        t.LogCount = 2;
        t.Logs[0].LogName = "Gamma";
        // With the defaults, gamma's 0.5 m agrees with the tool's 50 cm, but density's 1.25 m is
        // 125 cm against 120. A test that loads the template without expecting an offset report
        // must pass 1.2 for density.
        t.Logs[0].SensorOffset = gammaMetres;
        t.Logs[1].LogName = "Density";
        t.Logs[1].SensorOffset = densityMetres;
        writeBytes(templateFile(name), t.toBytes());
    }

    // The mode is stored first because the window that instance() returns already shows the frame
    // for saving or for loading.
    frmPrintTemplate& open(const QString& mode) {
        printState().TemplateMode = mode;
        return frmPrintTemplate::instance();
    }

    // Selects the row as a click would. A name that is not listed selects nothing, so the checks
    // after it fail rather than this helper.
    void choose(frmPrintTemplate& w, const QString& name) {
        for (int k = 0; k < w.listtemplate->ListCount(); ++k)
            if (w.listtemplate->PlainText(k) == name) w.listtemplate->setListIndex(k);
    }

    // Reads the settings from the run file on disk, not from the shared records, so it proves what
    // a load really wrote.
    PrintSettingsRecord storedRecord() {
        PrintSettingsRecord r;
        r.fromBytes(
            fileBytes(runFile).mid(runfile::PrintSettingsOffset, runfile::PrintSettingsSize));
        return r;
    }

    QString runFile;
};

}  // namespace

// Drives the name box key by key. The typed text, the beep and the state of the save button are
// checked together, as each key can change all three.
TEST_F(frmPrintTemplateTest, ANameTakesLettersDigitsAndMinusOnlyAndNeedsTwoCharacters) {
    frmPrintTemplate& w = open("SAVE");
    EXPECT_EQ(w.windowTitle(), "  Printing templates");
    EXPECT_TRUE(w.frsave.Visible());
    EXPECT_FALSE(w.frload.Visible());
    // Beeps are counted from here, so beeps made earlier do not matter.
    const int beeps = platform::beepCount();
    w.txname.KeyPress('a');
    EXPECT_FALSE(w.comsave.Enabled()) << "one character is no name";
    // The space is refused with the one beep counted below; b and c follow the a already typed,
    // giving "abc".
    for (int key : {'b', ' ', 'c'}) w.txname.KeyPress(key);
    EXPECT_EQ(w.txname.Text(), "abc");
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_TRUE(w.comsave.Enabled());
    w.txname.setSelStart(0);
    w.txname.KeyPress('-');
    EXPECT_EQ(w.txname.Text(), "abc-") << "added at the end whatever the caret";
    // A name selected (Ctrl+A, a triple click) is replaced by what is typed over it, where "xy"
    // made "abc-xy"; backspace takes the selection alone.
    w.txname.setSelection(0, 4);
    // The x replaces all four selected characters and clears the selection, so the y is added
    // after it.
    for (int key : {'x', 'y'}) w.txname.KeyPress(key);
    EXPECT_EQ(w.txname.Text(), "xy");
    w.txname.setSelection(0, 1);
    // Key 8 is backspace. With the x of "xy" selected it removes that character and leaves the y,
    // where an ordinary backspace would have taken the last one.
    w.txname.KeyPress(8);
    EXPECT_EQ(w.txname.Text(), "y");
    for (int key : {'b', 'c', '-'}) w.txname.KeyPress(key);
    EXPECT_EQ(w.txname.Text(), "ybc-");
    // Four backspaces empty "ybc-" without a beep; the fifth, on the empty name, makes the second
    // beep of the test.
    for (int k = 0; k < 4; ++k) w.txname.KeyPress(8);
    EXPECT_EQ(w.txname.Text(), "");
    w.txname.KeyPress(8);
    EXPECT_EQ(platform::beepCount(), beeps + 2) << "backspace on an empty name beeps";
    EXPECT_FALSE(w.comsave.Enabled());
}

// The comments belong to one run file, so they must be absent from the template yet still be in
// the window's model after the save.
TEST_F(frmPrintTemplateTest, SaveWritesTheSettingsAsATemplateWithoutComments) {
    printWindow().comment[0] = "Logged for the client";
    frmPrintTemplate& w = open("SAVE");
    for (int key : {'a', 'b', 'c'}) w.txname.KeyPress(key);
    w.comsave.Click();
    // A successful save closes the window by itself; a refused one leaves it open.
    EXPECT_FALSE(frmPrintTemplate::isLoaded());
    const QByteArray bytes = fileBytes(platform::programFolder() + "/abc.tpr");
    ASSERT_EQ(bytes.size(), 2000);
    PrintSettingsRecord t;
    t.fromBytes(bytes);
    // The saved record carries this fixed text in place of a printer's name, so a run file that
    // later loads it shows where its settings came from.
    EXPECT_EQ(t.PrinterName.trimmed(), "Loaded template");
    EXPECT_EQ(t.comment[0].trimmed(), "");
    EXPECT_EQ(printWindow().comment[0], "Logged for the client");
}

TEST_F(frmPrintTemplateTest, ChoosingATemplateToUpdateNamesItAndOffersUpdate) {
    writeTemplate("house");
    writeTemplate("deep-holes");
    // A file with another extension in the same folder must not be listed, hence the count of 2
    // below.
    writeBytes(platform::programFolder() + "/notes.txt", "not a template");
    frmPrintTemplate& w = open("SAVE");
    ASSERT_EQ(w.listtemplate->ListCount(), 2);
    // The list is in name order: "deep-holes" was written second but stands first.
    EXPECT_EQ(w.listtemplate->PlainText(0), "deep-holes");
    EXPECT_EQ(w.listtemplate->PlainText(1), "house");
    EXPECT_FALSE(w.comdelete.Enabled());
    choose(w, "house");
    EXPECT_EQ(w.txname.Text(), "house");
    EXPECT_EQ(w.comsave.Caption(), "Update the settings");
    EXPECT_TRUE(w.comsave.Enabled());
    EXPECT_TRUE(w.comdelete.Enabled());
    // Choosing a template in SAVE mode enables updating and deleting, but not loading.
    EXPECT_FALSE(w.comload.Enabled());
}

TEST_F(frmPrintTemplateTest, LoadWritesTheTemplateOverTheFilesPrintSettingsAlone) {
    // The file's own offsets, as a template saved from it holds them: 1.2 m is 120.0000076 cm,
    // 0.099999994 m (10 cm times a single-precision hundredth) 9.999999 cm.
    runFileRecords().RunToolRec.SensorOffset[1] = 10;
    // Writes the changed header over the start of the existing file, so the 200 scan bytes after
    // it stay. The file must hold the new 10 cm offset, since the load compares the template with
    // the file's tool.
    platform::BinaryFile(runFile, platform::BinaryFile::ReadWrite).write(0, runHeaderBytes());
    writeTemplate("house", 10.0f * 0.01f, 1.2f);
    // Taken after the header was rewritten, so that change is not mistaken for one made by the
    // load.
    const QByteArray before = fileBytes(runFile);
    frmPrintTemplate& w = open("LOAD");
    EXPECT_TRUE(w.frload.Visible());
    EXPECT_FALSE(w.frsave.Visible());
    EXPECT_FALSE(w.comload.Enabled());
    choose(w, "house");
    EXPECT_TRUE(w.comload.Enabled());
    w.comload.Click();
    // The offsets differ from 120 and 10 cm by float rounding alone, so the comparison has to
    // allow for it; an exact one would report both logs.
    EXPECT_TRUE(msgbox.shown().empty()) << "offsets that agree are not reported";
    EXPECT_FALSE(frmPrintTemplate::isLoaded());
    const QByteArray after = fileBytes(runFile);
    ASSERT_EQ(after.size(), before.size());
    // The record fills bytes 15164 to 17163 (15164 + 2000 = 17164). What lies before and after
    // must be untouched, and the record itself must equal the template byte for byte.
    EXPECT_EQ(after.left(15164), before.left(15164));
    EXPECT_EQ(after.mid(17164), before.mid(17164));
    EXPECT_EQ(after.mid(15164, 2000), fileBytes(templateFile("house")));
}

// Gamma's 0.5 m is the tool's 50 cm and goes unreported. Density's 1.25 m is 125 cm against 120,
// so it is named and the run file gets the tool's value.
TEST_F(frmPrintTemplateTest, OffsetsThatDifferFromTheFilesToolAreReportedAndTakeTheFilesValues) {
    writeTemplate("house", 0.5f, 1.25f);
    frmPrintTemplate& w = open("LOAD");
    choose(w, "house");
    msgbox.expect(vbOK,
                  "SENSOR OFFSET ERRORS\r\n\r\n"
                  "Density has template offset value of 125 whilst file tool header is 120\r\n"
                  "\r\nThe loaded values will be forced to match the file values\r\n\r\n"
                  "NOTE : Original template values will remain unchanged");
    w.comload.Click();
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.at(0).title, "Problems with template loading..");
    EXPECT_EQ(msgbox.at(0).buttons, vbExclamation);
    const PrintSettingsRecord stored = storedRecord();
    EXPECT_EQ(stored.Logs[0].SensorOffset, 0.5f);
    // The product is worked out in double precision and then narrowed to float, giving the stored
    // 1.2 m; EXPECT_EQ needs the very same float.
    EXPECT_EQ(stored.Logs[1].SensorOffset, float(120.0f * 0.01));
    PrintSettingsRecord t;
    t.fromBytes(fileBytes(templateFile("house")));
    EXPECT_EQ(t.Logs[1].SensorOffset, 1.25f) << "the template itself is not changed";
}

// Calls check_sensoroffsets on the records in memory, without a window or a template file. Two
// channels named Gamma make one log match twice.
TEST_F(frmPrintTemplateTest, ALogMatchingTwoChannelsIsReportedForEachAndTakesTheLast) {
    RunFileRecords& rec = runFileRecords();
    rec.PrintSettingsRec = PrintSettingsRecord();
    rec.PrintSettingsRec.LogCount = 2;
    rec.PrintSettingsRec.Logs[0].LogName = "Gamma";
    rec.PrintSettingsRec.Logs[0].SensorOffset = 0.5f;
    rec.PrintSettingsRec.Logs[1].LogName = "Caliper";  // no channel of the tool
    rec.PrintSettingsRec.Logs[1].SensorOffset = 0.3f;
    // The third channel keeps the name Density from SetUp and matches neither log.
    rec.RunToolRec.Channels = 3;
    rec.RunToolRec.ChannelName[0] = "Gamma";
    rec.RunToolRec.SensorOffset[0] = 40;
    rec.RunToolRec.ChannelName[1] = "Gamma";
    rec.RunToolRec.SensorOffset[1] = 60;
    // Both lines say 50, not 50 and then 40: the second channel is compared with the template's
    // own value, not with the one forced by the first.
    msgbox.expect(vbOK,
                  "Gamma has template offset value of 50 whilst file tool header is 40\r\n"
                  "Gamma has template offset value of 50 whilst file tool header is 60\r\n");
    check_sensoroffsets();
    // Channel 0 would give 0.4 m and channel 1 gives 0.6 m; the later channel wins. The Caliper
    // log, which matches no channel, keeps its 0.3 m.
    EXPECT_EQ(rec.PrintSettingsRec.Logs[0].SensorOffset, float(60.0f * 0.01));
    EXPECT_EQ(rec.PrintSettingsRec.Logs[1].SensorOffset, 0.3f);
}

// Answers the question first with No, which must keep the file, then with Yes, which removes it
// and empties the list. With no row left to choose, the three buttons are disabled.
TEST_F(frmPrintTemplateTest, RemovingTheLastTemplateAfterTheQuestionLeavesNothingToChoose) {
    writeTemplate("abc");
    frmPrintTemplate& w = open("LOAD");
    choose(w, "abc");
    msgbox.expect(vbNo, "You are about to delete the abc template \r\n\r\nAre you sure ? ");
    w.comdelete.Click();
    EXPECT_EQ(msgbox.last().title, "Delete template");
    EXPECT_EQ(msgbox.last().buttons, vbYesNo + vbExclamation);
    EXPECT_TRUE(QFile::exists(templateFile("abc")));
    msgbox.expect(vbYes, "You are about to delete the abc template ");
    w.comdelete.Click();
    EXPECT_FALSE(QFile::exists(templateFile("abc")));
    EXPECT_EQ(w.listtemplate->ListCount(), 0);
    EXPECT_FALSE(w.comdelete.Enabled());
    EXPECT_FALSE(w.comload.Enabled());
    EXPECT_FALSE(w.comsave.Enabled());
}

// Choosing a row changes nothing on disk by itself; the run file is written when the load button
// is clicked.
TEST_F(frmPrintTemplateTest, CancelInLoadModeLeavesTheFileAsItWas) {
    writeTemplate("house");
    const QByteArray before = fileBytes(runFile);
    frmPrintTemplate& w = open("LOAD");
    choose(w, "house");
    w.comcancel.Click();
    EXPECT_FALSE(frmPrintTemplate::isLoaded());
    EXPECT_EQ(fileBytes(runFile), before);
}

// A template or a file that cannot be used is named to the operator and nothing changes.
TEST_F(frmPrintTemplateTest, ATemplateOrFileThatCannotBeUsedIsNamedAndNothingChanges) {
    const QByteArray before = fileBytes(runFile);
    // One way for a load to fail: arrange prepares the files, message is what the operator is
    // told. The cases run in order on the same files, so each arrange must undo whatever an
    // earlier case left that would hide its own failure.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    };
    const QString tpr = templateFile("house");
    const std::vector<Case> cases = {
        {"missing template", [&] { QFile::remove(tpr); }, "house.tpr cannot be read."},
        {"short template", [&] { writeBytes(tpr, QByteArray(1999, ' ')); },
         "house.tpr is not a print template."},
        {"long template", [&] { writeBytes(tpr, QByteArray(2001, ' ')); },
         "house.tpr is not a print template."},
        {"21 logs",
         [&] {
             // The case before left a template of the wrong length, so a sound one is written
             // first and a single field of it is then changed.
             writeTemplate("house");
             QByteArray t = fileBytes(tpr);
             // Offset 152 holds the low byte of the log count; the high byte is already 0, so the
             // count goes from 2 to 21, one more than a print holds.
             t[152] = 21;
             writeBytes(tpr, t);
         },
         "the print settings in " + QDir::toNativeSeparators(tpr) +
             " cannot all be used: they list 21 logs, where a print holds 0 to 20."},
        // The second log's channel, an Integer at 200 + 80 + 38: 999.
        {"a log on channel 999",
         [&] {
             writeTemplate("house");
             QByteArray t = fileBytes(tpr);
             // Low byte first: 0xE7 is 231, and 3 x 256 + 231 = 999.
             t[318] = char(0xE7);
             t[319] = 3;
             writeBytes(tpr, t);
         },
         "house.tpr cannot all be used: their log 2 (Density) names channel 999, which no run "
         "file has."},
        // The run's logs are channels 1 to 6: the speed, gamma, density and the trailer's three.
        {"a log the run file has not",
         [&] {
             writeTemplate("house");
             QByteArray t = fileBytes(tpr);
             // Channel 7 is a number a run file could have, so unlike 999 it is refused when
             // compared with this file's six logs, and the message names the run file as well.
             t[318] = 7;
             writeBytes(tpr, t);
         },
         "could not be loaded into " + QDir::toNativeSeparators(runFile) +
             ": the print settings in " + QDir::toNativeSeparators(tpr) +
             " cannot all be used: their log 2 (Density) names channel 7, which the file does "
             "not have."},
        {"run file gone",
         [&] {
             // The template is sound again from here on, so the remaining cases fail because of
             // the run file.
             writeTemplate("house");
             printState().PrintFileName = root() + "/gone.trv";
         },
         "gone.trv: the file is missing."},
        {"no run file",
         [&] {
             // At 18000 bytes the file is long enough to hold the print settings, which end at
             // 17164, so it is refused for its content and not for its length.
             writeBytes(root() + "/other.trv", QByteArray(18000, 'x'));
             printState().PrintFileName = root() + "/other.trv";
         },
         "other.trv: it is not a run file."},
        {"run file cut short",
         [&] {
             // The start is a genuine header, but 17000 bytes end inside the print settings
             // record, which needs 17164.
             writeBytes(root() + "/cut.trv", before.left(17000));
             printState().PrintFileName = root() + "/cut.trv";
         },
         "cut.trv: it is not a run file."},
        {"read-only run file",
         [&] {
             // The cases before pointed the print at other files, so the run file is put back as
             // the target.
             printState().PrintFileName = runFile;
             platform::setReadOnly(runFile, true);
         },
         "BH1_K101_01.trv: the file is read-only."},
    };
    for (const Case& c : cases) {
        c.arrange();
        // Read after arrange, which may have changed the target.
        const QString target = printState().PrintFileName;
        const QByteArray targetBefore = fileBytes(target);
        msgbox.expect(vbOK, c.message);
        EXPECT_FALSE(loadTemplate("house")) << c.what;
        // Nothing pending means that the expected message was really shown.
        EXPECT_EQ(msgbox.pending(), 0) << c.what;
        EXPECT_EQ(fileBytes(target), targetBefore) << c.what;
    }
    // The file is made writable again so that it does not outlast the test as read-only.
    platform::setReadOnly(runFile, false);
    EXPECT_EQ(fileBytes(runFile), before);
}

// A template loaded into a run file the disk will not take it in is told once naming the file and
// the cause, the settings in memory stay the run file's own, and it loads once there is room. It
// ended the program.
TEST_F(frmPrintTemplateTest, ATemplateTheDiskRefusesToLoadIsToldAndLoadsAgain) {
    writeTemplate("house", 0.5f, 1.2f);  // the run's own sensor offsets: no report
    const QByteArray before = fileBytes(runFile);
    // Kept as bytes, so that any field the failed load left behind in the shared record would
    // show.
    const QByteArray inMemory = runFileRecords().PrintSettingsRec.toBytes();
    // A full disk and a device error take the same path; the cause at the end of the message is
    // what differs.
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        // The disk fails until this object goes out of scope at the end of each turn, so the load
        // after the loop meets a working disk.
        testing_support::FailingDisk disk(0, error);
        msgbox.expect(vbOK, "The template house could not be loaded into " +
                                QDir::toNativeSeparators(runFile) + ": " +
                                platform::systemErrorText(error) + ".");
        EXPECT_NO_THROW(EXPECT_FALSE(loadTemplate("house")));
        EXPECT_EQ(msgbox.pending(), 0);
        // A refused write must also leave the record in memory as it was; otherwise the next print
        // or save would use settings the file does not hold.
        EXPECT_EQ(runFileRecords().PrintSettingsRec.toBytes(), inMemory);
        EXPECT_EQ(fileBytes(runFile), before);
    }
    EXPECT_TRUE(loadTemplate("house"));
    EXPECT_EQ(storedRecord().PrinterName.trimmed(), "Loaded template");
}

// The function reports the failure itself, by file name, and returns false to its caller.
TEST_F(frmPrintTemplateTest, ATemplateThatCannotBeDeletedIsNamed) {
    QDir().mkpath(templateFile("stuck"));  // a folder where the file would be
    msgbox.expect(vbOK, "stuck.tpr cannot be deleted.");
    EXPECT_FALSE(deleteTemplate("stuck"));
}

// A template file that cannot be written is named, the window stays open for another name and
// the settings in memory keep the run file's own stamp and comments.
TEST_F(frmPrintTemplateTest, ATemplateThatCannotBeWrittenIsNamedAndTheWindowStaysOpen) {
    QDir().mkpath(templateFile("house"));  // a folder where the file would be
    // A save stamps the template "Loaded template". A different name here shows whether that stamp
    // was left in memory when the write failed.
    runFileRecords().PrintSettingsRec.PrinterName = "PDF file";
    printWindow().comment[0] = "Logged for the client";
    frmPrintTemplate& w = open("SAVE");
    for (int key : {'h', 'o', 'u', 's', 'e'}) w.txname.KeyPress(key);
    msgbox.expect(vbOK, "house.tpr is not written: its name is held by a folder.");
    w.comsave.Click();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(frmPrintTemplate::isLoaded());
    EXPECT_TRUE(QFileInfo(templateFile("house")).isDir());
    EXPECT_EQ(runFileRecords().PrintSettingsRec.PrinterName.trimmed(), "PDF file");
    // The refused save left the window open, so it is closed here.
    w.comcancel.Click();
}

// A template brought from elsewhere as "NAME.TPR" is listed, loads, is updated in place and can
// be removed like one of ours.
TEST_F(frmPrintTemplateTest, ATemplateWithAnUpperCaseExtensionIsUsedLikeAnyOther) {
    writeTemplate("house", 0.5f, 1.2f);
    // Both the name and the extension become upper case, so a lookup that builds the path with
    // ".tpr" would miss the file where names are case-sensitive.
    ASSERT_TRUE(QFile::rename(templateFile("house"), platform::programFolder() + "/HOUSE.TPR"));
    EXPECT_EQ(templateNames(), QStringList({"HOUSE"}));
    EXPECT_TRUE(loadTemplate("HOUSE"));
    EXPECT_EQ(storedRecord().PrinterName.trimmed(), "Loaded template");

    frmPrintTemplate& w = open("SAVE");
    // Choosing the row puts the name in the box, so the save is an update of that file.
    choose(w, "HOUSE");
    w.comsave.Click();
    EXPECT_EQ(templateNames(), QStringList({"HOUSE"})) << "updated in place, not saved beside it";
    // The path is taken while the file still exists, as the log line below must name the file that
    // was deleted.
    const QString tpr = templateFile("HOUSE");
    EXPECT_TRUE(deleteTemplate("HOUSE"));
    EXPECT_TRUE(templateNames().isEmpty());
    EXPECT_EQ(loggedTexts().filter("template"),
              QStringList{"The print template HOUSE (" + tpr + ") was deleted."});
}

// A template copied from a machine that names files in its own code page ("Société" in Latin-1
// bytes, no UTF-8) is listed readably, and loads into a run file named so too.
TEST_F(frmPrintTemplateTest, ATemplateNamedInBytesThatAreNoUtf8IsListedAndLoads) {
    writeTemplate("house", 0.5f, 1.2f);
    const QByteArray bytes = fileBytes(templateFile("house"));
    ASSERT_TRUE(QFile::remove(templateFile("house")));
    // 0xE9 is e-acute in Latin-1. Followed by a plain t, or at the end of the name, it is not
    // valid UTF-8.
    const QByteArray name = QByteArray("Soci") + char(0xE9) + "t" + char(0xE9);
    // The name is passed as raw bytes, because a QString path would be encoded again on its way to
    // the disk.
    ASSERT_TRUE(testing_support::writeFileNamed(platform::programFolder(), name + ".tpr", bytes));
    const QByteArray run = QByteArray("BH") + char(0xE9) + "_K101_01.trv";
    // The original is set aside under another extension, so the search below finds just the run
    // file with the odd name.
    ASSERT_TRUE(QFile::rename(runFile, root() + "/BH1_K101_01.old"));
    ASSERT_TRUE(
        testing_support::writeFileNamed(root(), run, fileBytes(root() + "/BH1_K101_01.old")));
    // The run file as the folder gives its name.
    for (const platform::FolderEntry& e : platform::folderEntries(root()))
        if (e.name.endsWith("_K101_01.trv")) printState().PrintFileName = root() + "/" + e.name;

    frmPrintTemplate& w = open("LOAD");
    ASSERT_EQ(w.listtemplate->ListCount(), 1);
    // The item's text is what the operator reads: the two odd bytes must appear as accented
    // letters.
    EXPECT_EQ(w.listtemplate->item(0)->text(), "Soci\u00e9t\u00e9");
    w.listtemplate->setListIndex(0);
    ASSERT_TRUE(w.comload.Enabled());
    w.comload.Click();
    // An empty transcript means that no message at all was shown, neither an error nor an offset
    // report.
    EXPECT_EQ(msgbox.transcript(), "");
    const std::map<QByteArray, QByteArray> files = testing_support::folderByNames(root());
    const std::map<QByteArray, QByteArray> templates =
        testing_support::folderByNames(platform::programFolder());
    // The run file must still stand under its exact bytes; a load that wrote to a re-encoded name
    // would have made a second file.
    ASSERT_EQ(files.count(run), 1u);
    const QByteArray loaded = platform::readWholeFile(printState().PrintFileName);
    EXPECT_EQ(loaded.mid(runfile::PrintSettingsOffset, runfile::PrintSettingsSize), bytes);
    // The folder listing gives each file's SHA-256 under its raw name, so this shows that the
    // template kept both its name and its content.
    EXPECT_EQ(templates.at(name + ".tpr"),
              QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}
