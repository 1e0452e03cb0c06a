#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>

#include "LasExportFixture.h"
#include "link/LinkScreen.h"
#include "platform/BinaryFile.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "printing/LasExportList.h"
#include "printing/frmLASexport.h"
#include "state/PrintState.h"
#include "support/NumberBoxCases.h"

namespace {

// What the file manager leaves for a tool with two sensors: the speed, a calibrated sensor A, an
// uncalibrated B, the current (calibrated), the voltage and the magnetic marker.
class LasExportWindowTest : public LasExportTest {
  public:
    void SetUp() override {
        LasExportTest::SetUp();
        hole.SamplingStep = 10.0f;
        LoadedLogStore& st = loadedLogStore();
        st.ChanCount = 7;
        const char* names[] = {"Speed", "A", "B", "Current", "Voltage", "Magnetic Marker"};
        const char* units[] = {"m/Min", "mV", "CPS", "mA", "V", ""};
        const bool calibrated[] = {false, true, false, true, false, false};
        for (int i = 1; i <= 6; ++i) {
            st.ChanName(i) = names[i - 1];
            st.ChanUnits(i) = units[i - 1];
            st.ChanCalibrated(i) = calibrated[i - 1];
        }
        scansEvery(10.0, 20.0, 0.1);
        for (int log = 2; log <= 7; ++log) values(log, [log](int n) { return log * 10 + n; });
        printState().ExportFileName = runFile;
    }
    frmLASexport& open() {
        runFileRecords().HoleHeaderRec = hole;
        return frmLASexport::instance();
    }
    static QStringList rowTexts() {
        QStringList rows;
        for (int k = 1; k <= lasExportSettings().ExportLogCount; ++k) rows << lasLogRowText(k);
        return rows;
    }
};

}  // namespace

TEST_F(LasExportWindowTest, ListsEachLogOnceOrTwiceAsItsFileAndCalibrationSay) {
    struct Case {
        QString file;
        QStringList rows;
        std::vector<int> channels;
    };
    const QString A = "A \\t   mV \\t   None", Acps = "A \\t   counts/sec \\t   None",
                  Bcps = "B \\t   CPS \\t   None", I = "Current \\t   mA \\t   None",
                  Icps = "Current \\t   counts/sec \\t   None", S = "Speed \\t   m/Min \\t   None",
                  V = "Voltage \\t   V \\t   None", M = "Magnetic Marker \\t    \\t   None";
    const std::vector<Case> cases{
        {"BH1_GAMMA_01.trv", {A, Acps, Bcps, I, Icps, S, V, M}, {3, 3, 4, 5, 5, 2, 6, 7}},
        {"BH1_DEVIATION_01.trv", {A, I, S, V, M}, {3, 5, 2, 6, 7}},
        {"BH1_deviation_01.trv", {A, Acps, Bcps, I, Icps, S, V, M}, {3, 3, 4, 5, 5, 2, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        printState().ExportFileName = root() + "/Proj/" + c.file;
        runFileRecords().HoleHeaderRec = hole;
        GetLogList();
        EXPECT_EQ(rowTexts(), c.rows);
        const LasExportSettings& s = lasExportSettings();
        for (int k = 1; k <= s.ExportLogCount; ++k) {
            EXPECT_EQ(s.ExportLogChannel(k), c.channels[size_t(k - 1)]);
            EXPECT_EQ(s.ExportLogSelected(k), 0);
            EXPECT_EQ(s.ExportLogFilter(k), 1);
        }
        EXPECT_EQ(lasExportList().rows.count(), c.rows.size());
    }
    // The calibrated row of A takes its calibrated values in its units; its counts row "CPS".
    const LasExportSettings& s = lasExportSettings();
    EXPECT_EQ(s.ExportLogCalibrated(1), -1);
    EXPECT_EQ(s.ExportLogUnits(2), "CPS");
    EXPECT_EQ(s.ExportLogCalibrated(2), 0);
}

TEST_F(LasExportWindowTest, AClickInTheFilterColumnRaisesOrLowersTheFilterWithinItsBounds) {
    runFileRecords().HoleHeaderRec = hole;
    GetLogList();
    clickLogRow(0, LasFilterColumn + 10, vbLeftButton);
    EXPECT_EQ(lasLogRowText(1), "A \\t   mV \\t   3 pt");
    EXPECT_EQ(lasExportSettings().ExportLogSelected(1), 0);  // the tick stays as it was
    for (int i = 0; i < 12; ++i) clickLogRow(0, LasFilterColumn + 10, vbLeftButton);
    EXPECT_EQ(lasExportSettings().ExportLogFilter(1), 21);
    for (int i = 0; i < 12; ++i) clickLogRow(0, LasFilterColumn + 10, vbRightButton);
    EXPECT_EQ(lasLogRowText(1), "A \\t   mV \\t   None");
    // Left of the filter column a left click ticks and unticks; no other click changes anything.
    clickLogRow(1, 100, vbLeftButton);
    EXPECT_EQ(tickedLogCount(), 1);
    EXPECT_EQ(lasExportSettings().ExportLogSelected(2), 1);
    EXPECT_EQ(lasExportList().rows.at(1).picture, platform::tickPicture(true));
    EXPECT_EQ(lasExportList().rows.at(0).picture, platform::tickPicture(false));
    EXPECT_NE(platform::tickPicture(true), platform::tickPicture(false));
    clickLogRow(1, 100, vbRightButton);
    EXPECT_EQ(tickedLogCount(), 1);
    clickLogRow(1, 100, vbLeftButton);
    EXPECT_EQ(tickedLogCount(), 0);
}

TEST_F(LasExportWindowTest, OpensWithTheFilesFactsAndTheHelpPanelForFifteenSeconds) {
    frmLASexport& w = open();
    EXPECT_EQ(w.lbinterval.Caption(), "Data was recorded by DEPTH at interval of 10 cms");
    EXPECT_EQ(w.lbscan.Caption(), "Total of 101 scans");
    EXPECT_EQ(w.lbdepthunits.Caption(), "Metres");
    EXPECT_EQ(w.startdepth.Text(), "10");
    EXPECT_EQ(w.enddepth.Text(), "20");
    EXPECT_EQ(w.datastep.Text(), "single");
    EXPECT_EQ(w.numdecplaces.Text(), "3");
    EXPECT_FALSE(w.comexport.Enabled());
    EXPECT_EQ(w.listlogs->ListCount(), 8);
    EXPECT_TRUE(w.picmessage->isVisibleTo(&w));
    // The rows' own tick stands in the gap of the first line.
    ASSERT_TRUE(w.imgyes->isVisibleTo(&w));
    EXPECT_EQ(w.imgyes->y(), 34);
    // Within the gap of the first line, in the line's bold 8-point type.
    w.picmessage->setFontBold(true);
    w.picmessage->setFontSize(8);
    EXPECT_GE(w.imgyes->x(), 26 + int(w.picmessage->TextWidth("Click on")));
    EXPECT_LE(w.imgyes->x() + 16, 26 + int(w.picmessage->TextWidth("Click on       ")) + 2);
    EXPECT_EQ(w.imgyes->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              platform::tickPicture(true).convertToFormat(QImage::Format_ARGB32));
    w.show();
    w.grab().save(artefactFolder() + "/frmLASexport-help.png");
    EXPECT_FALSE(w.comhelp.Visible());
    clock().advance(1000);
    EXPECT_EQ(w.compic.Caption(), "Closing in 14 secs");
    clock().advance(13000);
    EXPECT_TRUE(w.picmessage->isVisibleTo(&w));
    clock().advance(1000);
    EXPECT_FALSE(w.picmessage->isVisibleTo(&w));
    EXPECT_TRUE(w.comhelp.Visible());
    // Shown again, it counts from 15 again.
    w.comhelp.Click();
    clock().advance(1000);
    EXPECT_EQ(w.compic.Caption(), "Closing in 14 secs");
}

TEST_F(LasExportWindowTest, RefusesAFileWithoutScansAndATimeFileInItsPanel) {
    scans({});
    hole.SamplingStep = 5.0f;
    frmLASexport& w = open();
    EXPECT_EQ(w.picmessageText, QStringList({"30,40:There are no data scans in this file",
                                             "30,55:hence data cannot be exported."}));
    // The file's own sampling, not the window's design text.
    EXPECT_EQ(w.lbinterval.Caption(), "Data was recorded by DEPTH at interval of 5 cms");
    EXPECT_EQ(w.lbscan.Caption(), "Total of 0 scans");
    EXPECT_EQ(w.lbdepthunits.Caption(), hole.DepthUnits.str());
    EXPECT_FALSE(w.imgyes->isVisibleTo(&w));
    EXPECT_FALSE(w.comselectall.Enabled());
    EXPECT_EQ(w.listlogs->ListCount(), 0);
    frmLASexport::unload();

    scansEvery(10.0, 20.0, 0.1);
    hole.SamplingStep = 10.0f;
    hole.SamplingMethod = "TIME";
    frmLASexport& t = open();
    EXPECT_EQ(t.lbinterval.Caption(), "Data was recorded by TIME at interval of 10 secs");
    EXPECT_EQ(t.picmessageText, QStringList({"30,40:LAS standard does not support",
                                             "30,55:the export of TIME based logs."}));
    EXPECT_EQ(t.listlogs->ListCount(), 0);
    t.comselectall.Click();
    EXPECT_FALSE(t.comexport.Enabled());
}

// Opened on a file without scans after a file with logs, the list offers nothing: no row of the
// earlier file to tick, and Export stays disabled.
TEST_F(LasExportWindowTest, AFileWithoutScansAfterAnotherListsNothingOfTheOther) {
    frmLASexport& before = open();
    ASSERT_EQ(before.listlogs->ListCount(), 8);
    frmLASexport::unload();
    scans({});
    frmLASexport& w = open();
    EXPECT_EQ(w.listlogs->ListCount(), 0);
    EXPECT_EQ(lasExportSettings().ExportLogCount, 0);
    w.listlogs_Click(0, 100, vbLeftButton);
    EXPECT_EQ(tickedLogCount(), 0);
    EXPECT_FALSE(w.comexport.Enabled());
}

TEST_F(LasExportWindowTest, TheFilesSamplingWordAsTheCaptionThePanelAndTheListReadIt) {
    // The caption and the panel take only the exact words; the list of logs also takes "time"
    // in any letter case as a time log, and lists nothing for it.
    const QString asDesigned = "Data was recorded by DEPTH at interval of 10 cms";
    const struct {
        const char* word;
        QString caption;
        bool refused;
        int rows;
    } cases[] = {{"DEPTH", "Data was recorded by DEPTH at interval of 7 cms", false, 8},
                 {"TIME", "Data was recorded by TIME at interval of 7 secs", true, 0},
                 {"time", asDesigned, false, 0},
                 {"Depth", asDesigned, false, 8},
                 {"RANDOM", asDesigned, false, 8}};
    hole.SamplingStep = 7.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        hole.SamplingMethod = c.word;
        frmLASexport& w = open();
        EXPECT_EQ(w.lbinterval.Caption(), c.caption);
        ASSERT_FALSE(w.picmessageText.isEmpty());
        EXPECT_EQ(w.picmessageText.first() == "30,40:LAS standard does not support", c.refused);
        EXPECT_EQ(w.listlogs->ListCount(), c.rows);
        frmLASexport::unload();
    }
}

TEST_F(LasExportWindowTest, ExportsTheTickedLogsAndThenClearsTheTicks) {
    frmLASexport& w = open();
    w.listlogs_Click(0, 100, vbLeftButton);
    w.listlogs_Click(2, 100, vbLeftButton);
    EXPECT_TRUE(w.comexport.Enabled());
    w.datastep.setListIndex(1);      // "2nd"
    w.numdecplaces.setListIndex(2);  // "4"
    w.comexport.Click();
    const QString las = lasFileOf(runFile);
    ASSERT_TRUE(QFile::exists(las));
    const QFileInfo info(las);
    ASSERT_EQ(w.lbexportText.size(), 3);
    EXPECT_EQ(w.lbexportText[0], "3,1:File exported OK");
    EXPECT_TRUE(w.lbexportText[1].startsWith("3,"));
    EXPECT_TRUE(w.lbexportText[1].endsWith(":" + exportedBytesText(info.size())));
    // Where it went: the status line names the file (its folders shortened from the front to
    // fit), and the status bar and the event log the whole path, as a printout to a file does.
    // The line holds the whole path when it fits, else the longest end of it that fits after
    // "...", whatever folder the test runs in; a deeper folder is always shortened.
    const QString native = QDir::toNativeSeparators(las);
    const double room = w.lbexport->ScaleWidth() - 6;
    const auto namesPath = [&](const QString& shown, const QString& path) {
        SCOPED_TRACE(shown.toStdString());
        EXPECT_LE(w.lbexport->TextWidth(shown), room);
        EXPECT_TRUE(shown.endsWith("/Proj/" + info.fileName()));
        if (w.lbexport->TextWidth("to " + path) <= room) {
            EXPECT_EQ(shown, "to " + path);
            return;
        }
        ASSERT_TRUE(shown.startsWith("to ..."));
        const QString end = shown.mid(6);
        EXPECT_TRUE(path.endsWith(end));
        EXPECT_GT(w.lbexport->TextWidth("to ..." + path.right(end.size() + 1)), room);
    };
    const QString shown = w.lbexportText[2].mid(w.lbexportText[2].indexOf(':') + 1);
    EXPECT_EQ(shown, w.fittedPath("to ", las));
    namesPath(shown, native);
    EXPECT_EQ(linkScreen().StatusText, "LAS file exported to " + native);
    const QString deep = "/home/someone/a rather long folder name/Corvan Projects/" + las;
    const QString fitted = w.fittedPath("to ", deep);
    EXPECT_TRUE(fitted.startsWith("to ...")) << fitted.toStdString();
    namesPath(fitted, deep);
    EXPECT_EQ(tickedLogCount(), 0);
    EXPECT_FALSE(w.comexport.Enabled());
    EXPECT_TRUE(w.cmdclose.Enabled());
    const QStringList lines = QString::fromLatin1(platform::readWholeFile(las)).split("\r\n");
    EXPECT_TRUE(lines.contains("~A     Depth           A           B"));
    EXPECT_TRUE(lines.contains("STEP.M             0.20         :STEP"));
    EXPECT_EQ(exportedBytesText(12345), "12,345 bytes");
}

// A deep run in feet is offered from its first scan to its last to every figure of their depths:
// held to 7 figures its first scan at 11,155.512 ft was offered as 11155.51, and the export started
// 0.002 ft above it with a row of nulls, every row off the scans.
TEST_F(LasExportWindowTest, OffersTheFilesOwnFirstAndLastDepthsToTheirLastFigure) {
    hole.DepthUnits = "Feet";
    hole.SamplingStep = 15.24f;  // half a foot
    scansEvery(11155.512, 11170.512, 0.5);
    values(3, [](int n) { return 30 + n; });
    frmLASexport& w = open();
    EXPECT_EQ(w.startdepth.Text(), "11155.512");
    EXPECT_EQ(w.enddepth.Text(), "11170.512");
    w.listlogs_Click(0, 100, vbLeftButton);
    w.comexport.Click();
    const QStringList lines = QString::fromLatin1(platform::readWholeFile(lasFileOf(runFile)))
                                  .split("\r\n", Qt::SkipEmptyParts);
    const QStringList rows = dataOf(lines);
    ASSERT_EQ(rows.size(), 31);
    // Every row on a scan, the first and the last included, each with its value.
    EXPECT_EQ(columns(rows.first()), (QStringList{"11155.512", "31.000"}));
    EXPECT_EQ(columns(rows.last()), (QStringList{"11170.512", "61.000"}));
}

TEST_F(LasExportWindowTest, SaysWhyItExportsNothing) {
    frmLASexport& w = open();
    w.listlogs_Click(0, 100, vbLeftButton);
    // What the status line says, its lines joined.
    auto said = [&w] {
        QStringList lines;
        for (const QString& line : w.lbexportText) lines << line.section(':', 1);
        return lines.join(' ');
    };
    // Each depth box as the shared cases drive it: Export refuses a text that is not wholly a
    // depth ("3,5" exported from 3.00), naming the box on the status line; the file is not
    // written. A sound depth exports from the depth typed.
    auto box = [&](const char* name, platform::TextBox& typedInto,
                   double LasExportSettings::*read) {
        return NumberBox{"LAS export",
                         name,
                         "for the " + QString(name).toLower() + ".",
                         "12.5",
                         "12.5 written",
                         [&w, this] {
                             QFile::remove(lasFileOf(runFile));
                             w.startdepth.setText("10");
                             w.enddepth.setText("20");
                             lasExportSettings().ExportStart = lasExportSettings().ExportStop = 0;
                             if (tickedLogCount() == 0) w.listlogs_Click(0, 100, vbLeftButton);
                         },
                         [&typedInto](const QString& text) { typedInto.setText(text); },
                         [&w] { w.comexport.Click(); },
                         [read, this] {
                             return CStr(lasExportSettings().*read) + " " +
                                    (QFile::exists(lasFileOf(runFile)) ? "written" : "none");
                         },
                         {"", "16,5", "1" + QString(400, '0') + "e-10"},
                         {},
                         [&] { return said().startsWith("Please") ? said() : QString(); }};
    };
    const NumberBox boxes[] = {box("Start depth", w.startdepth, &LasExportSettings::ExportStart),
                               box("End depth", w.enddepth, &LasExportSettings::ExportStop)};
    for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);

    // The whole refusal, broken between words to fit the status line.
    w.startdepth.setText("3,5");
    w.enddepth.setText("20");
    w.comexport.Click();
    EXPECT_EQ(said(), "Please enter a number from -100000 to 100000 for the start depth.");
    ASSERT_FALSE(w.lbexportText.isEmpty());
    EXPECT_TRUE(w.lbexportText[0].startsWith("3,1:"));
    for (const QString& line : w.lbexportText)
        EXPECT_LE(w.lbexport->TextWidth(line.section(':', 1)), w.lbexport->ScaleWidth() - 6);
    // A range the export cannot write says why.
    QFile::remove(lasFileOf(runFile));
    w.startdepth.setText("20");
    w.enddepth.setText("10");
    w.comexport.Click();
    EXPECT_EQ(w.lbexportText, QStringList({"3,1:Start depth must be less than end depth"}));
    EXPECT_FALSE(QFile::exists(lasFileOf(runFile)));
    // A start finer than a depth is written never exports from elsewhere as "File exported OK".
    w.startdepth.setText("16.00537");
    w.enddepth.setText("18");
    w.comexport.Click();
    EXPECT_EQ(w.lbexportText, QStringList({"3,1:Start depth must have at most 4 decimals"}));
    EXPECT_LE(w.lbexport->TextWidth(w.lbexportText[0].section(':', 1)),
              w.lbexport->ScaleWidth() - 6);
    EXPECT_FALSE(QFile::exists(lasFileOf(runFile)));
    w.show();
    w.grab().save(artefactFolder() + "/frmLASexport-start-refused.png");

    // The start's decimals as typed: a depth of four figures held as a Single loses its fifth
    // ("1990.12345" exported from 1990.1234), one of two keeps it ("20.12345").
    for (const char* start : {"20.12345", "1990.12345", "1990.00001"}) {
        if (tickedLogCount() == 0) w.listlogs_Click(0, 100, vbLeftButton);
        w.startdepth.setText(start);
        w.enddepth.setText("1995");
        w.comexport.Click();
        EXPECT_EQ(w.lbexportText, QStringList({"3,1:Start depth must have at most 4 decimals"}))
            << start;
        EXPECT_FALSE(QFile::exists(lasFileOf(runFile))) << start;
    }
    // Four decimals, or more of which the last are noughts, start the file where they say.
    for (const char* start : {"1990.1234", "1990.12340"}) {
        QFile::remove(lasFileOf(runFile));
        if (tickedLogCount() == 0) w.listlogs_Click(0, 100, vbLeftButton);
        w.startdepth.setText(start);
        w.enddepth.setText("1995");
        w.comexport.Click();
        ASSERT_FALSE(w.lbexportText.isEmpty());
        EXPECT_EQ(w.lbexportText[0], "3,1:File exported OK") << start;
        const QStringList lines =
            QString::fromLatin1(platform::readWholeFile(lasFileOf(runFile))).split("\r\n");
        EXPECT_TRUE(lines.contains("STRT.M        1990.1234         :START DEPTH")) << start;
    }
    // A start of four decimals is where the file starts whatever its size: a Single holds
    // 1990.0003 nearest to 1990.0002, and 3000.0001 to 3000.
    for (const char* start : {"1990.0003", "3000.0001"}) {
        QFile::remove(lasFileOf(runFile));
        if (tickedLogCount() == 0) w.listlogs_Click(0, 100, vbLeftButton);
        w.startdepth.setText(start);
        w.enddepth.setText("3005");
        w.comexport.Click();
        ASSERT_FALSE(w.lbexportText.isEmpty());
        EXPECT_EQ(w.lbexportText[0], "3,1:File exported OK") << start;
        const QStringList lines =
            QString::fromLatin1(platform::readWholeFile(lasFileOf(runFile))).split("\r\n");
        EXPECT_TRUE(lines.contains(QString("STRT.M        %1         :START DEPTH").arg(start)))
            << start;
        const qsizetype data = lines.indexOf(QRegularExpression("^~A.*"));
        ASSERT_GE(data, 0);
        EXPECT_TRUE(lines[data + 1].startsWith(QString(start).rightJustified(12)))
            << start << " " << lines[data + 1].toStdString();
    }
}
