#include "review/ReviewPlot.h"

#include "../datafiles/RuvoFixture.h"
#include "ReviewFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogDetails.h"
#include "display/ReviewDisplayTable.h"
#include "platform/Format.h"
#include "platform/NameBytes.h"
#include "review/FileDetails.h"
#include "state/DisplayState.h"
#include "state/PrintState.h"
#include "support/FolderInputs.h"

class ReviewPlotTest : public ReviewTest {
  protected:
    // Six pixels per character stands in for the log picture's font.
    static int textWidth(const QString& text) { return 6 * int(text.size()); }
    PlotOutcome plot(const QString& path, int width = 1000, bool lithology = false) {
        return plotRunFile(path, width, textWidth, lithology);
    }
};

TEST_F(ReviewPlotTest, RunFileShowsItsFirstThreeLogsAfterTheSpeed) {
    const QString path =
        recordNamedRun("BH1_K305_01.trv", {"Gamma", "Resistivity", "SP"}, {1, 2, 12.5f});
    // An earlier file's review left on its plan view, with the magnetics, its bullseye window
    // moved down the hole.
    appState().BullseyeViewCycle = 2;
    appState().ShowBullseye = true;
    appState().ShowMagnetics = true;
    displayState().BullseyeStartDepth = 30.0f;
    displayState().BullseyeEndDepth = 50.0f;
    displayState().BullseyeDepthSize = 40.0f;
    displayState().BullseyeAutoDepth = true;
    const PlotOutcome out = plot(path);
    ASSERT_TRUE(out.loaded);
    const LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& t = reviewDisplayTable();
    // Depth, speed, three sensors and the three trailer logs; the depth counts in ChanCount.
    EXPECT_EQ(st.ChanCount, 8);
    EXPECT_EQ(st.ChanName(1).trimmed(), "Speed");
    EXPECT_EQ(st.ChanName(7), "Magnetic Marker");
    const auto trimmed = [](QStringList l) {
        for (QString& s : l) s = s.trimmed();
        return l;
    };
    // The trailer logs are loaded but never offered.
    EXPECT_EQ(trimmed(out.lists.logavailable_list),
              (QStringList{"Speed", "Gamma", "Resistivity", "SP"}));
    EXPECT_EQ(trimmed(out.lists.logdisplay_list), (QStringList{"Gamma", "Resistivity", "SP"}));
    ASSERT_EQ(t.DisplayLogCount, 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(t.Track(k).DispColour, 2 * k - 1);
        EXPECT_EQ(t.Track(k).DispChannel, k + 1);
        EXPECT_EQ(out.lists.logdisp_colour(k), k - 1);
        EXPECT_EQ(out.lists.logdisp_LHSvalue(k), Format(t.Track(k).DispLeftValue, ""));
    }
    EXPECT_EQ(t.Track(1).DispName.trimmed(), "Gamma");
    EXPECT_FLOAT_EQ(st.FileDepthMin, 1.0f);
    EXPECT_FLOAT_EQ(st.FileDepthMax, 12.5f);
    // "12.50" is five characters: a column of twice 30 pixels.
    EXPECT_EQ(t.DepthTrackWidth, 60);
    // 1000 - 60 shared by three tracks.
    EXPECT_EQ(t.Track(1).DispLeftPixel, 0);
    EXPECT_EQ(t.Track(1).DispRightPixel, 312);
    EXPECT_EQ(t.Track(3).DispLeftPixel, 626);
    EXPECT_EQ(st.ReviewFile, "BH1_K305_01.trv");
    EXPECT_EQ(st.ReviewFilePath, path);
    EXPECT_EQ(st.FileOrigin, LoadedFileOrigin::Tarvik);
    EXPECT_EQ(st.FileVersion, "2.31");
    EXPECT_FLOAT_EQ(st.FileNullMark, -1.0f);
    EXPECT_TRUE(st.FileLoaded);
    EXPECT_EQ(appState().CurrentHole, "BH-7");
    EXPECT_EQ(out.captionSuffix, "...Proj/BH1_K305_01.trv");
    EXPECT_FLOAT_EQ(st.ChanOffset(2), 0.1f);
    // The review starts on the logs, the bullseye's window at its first place.
    EXPECT_EQ(appState().BullseyeViewCycle, 1);
    EXPECT_FALSE(appState().ShowBullseye);
    EXPECT_FALSE(appState().ShowMagnetics);
    EXPECT_FLOAT_EQ(displayState().BullseyeStartDepth, 0.0f);
    EXPECT_FLOAT_EQ(displayState().BullseyeEndDepth, 20.0f);
    EXPECT_FLOAT_EQ(displayState().BullseyeDepthSize, 20.0f);
    EXPECT_FALSE(displayState().BullseyeAutoDepth);
}

// The review draws no sonic waveforms (the review after a sonic run is not offered either): Plot
// refuses a sonic run file saying why and loads nothing, where it read the waveform scans as
// scans of channels and drew empty tracks against depths of millions of metres.
TEST_F(ReviewPlotTest, ASonicRunFileIsRefusedSayingWhy) {
    const QString path = recordSonicRun("BH1_SONIC_01.trv", {20.0f, 20.5f, 21.0f});
    const QString why =
        "The run file BH1_SONIC_01.trv cannot be plotted: it holds the waveforms "
        "of a sonic run, which the review does not draw.";
    const auto refused = [&](const PlotOutcome& out) {
        EXPECT_FALSE(out.loaded);
        EXPECT_EQ(loadedLogStore().ScanCount, 7);
        EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 0);
        ASSERT_FALSE(msgbox.shown().empty());
        EXPECT_EQ(msgbox.last().prompt, why);
        EXPECT_EQ(msgbox.pending(), 0);
    };
    loadedLogStore().ScanCount = 7;  // what an earlier file left loaded
    msgbox.expect(vbOK);
    refused(plot(path));
    msgbox.expect(vbOK);
    refused(reviewRunJustLogged(path, 1000, textWidth, false));
}

TEST_F(ReviewPlotTest, OneLogTakesHalfTheFreeWidthAndNoLogLaysOutNoTrack) {
    plot(recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {1, 2}));
    const ReviewDisplayTable& t = reviewDisplayTable();
    ASSERT_EQ(t.DisplayLogCount, 1);
    // Depth 2.00: 4 characters, a column of 48; half of 952.
    EXPECT_EQ(t.Track(1).DispRightPixel, 475);

    // A run of the speed alone has nothing to show; nothing divides by zero.
    const PlotOutcome out = plot(recordNamedRun("BH1_K120_02.trv", {}, {1, 2}));
    EXPECT_TRUE(out.loaded);
    EXPECT_EQ(t.DisplayLogCount, 0);
    EXPECT_TRUE(out.lists.logdisplay_list.isEmpty());
}

TEST_F(ReviewPlotTest, LithologyOnlyWhenTicked) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma", "SP"}, {1, 2});
    RecordWriter lith(100);
    lith.f32(4, 10.0f);
    lith.text(8, 30, "Sand");
    writeBytes(projectFile("BH1_lithology.trv"), lith.bytes());
    appState().ProgramMode = ProgramMode::Review;
    loadedLogStore().DisplayLithCount = 75;  // an earlier plot's lithology column
    plot(path, 1000, false);
    EXPECT_EQ(loadedLogStore().DisplayLithCount, 0);
    const int without = reviewDisplayTable().Track(1).DispRightPixel;
    plot(path, 1000, true);
    EXPECT_EQ(loadedLogStore().DisplayLithCount, 75);
    EXPECT_EQ(loadedLogStore().LithName(1).trimmed(), "Sand");
    EXPECT_LT(reviewDisplayTable().Track(1).DispRightPixel, without);
}

// A run copied from a drive written in a single-byte code page, its hole "B\xC9" in its name: the
// hole is the one its name gives, and its lithology file, named in the same bytes, is shown
// beside it, with no word about the name.
TEST_F(ReviewPlotTest, ARunNamedInBytesThatAreNoUtf8ShowsItsHolesLithology) {
    const QByteArray run = fileBytes(recordNamedRun("BH1_K120_01.trv", {"Gamma", "SP"}, {1, 2}));
    RecordWriter lith(100);
    lith.f32(4, 10.0f);
    lith.text(8, 30, "Sand");
    ASSERT_TRUE(testing_support::writeFileNamed(projectDir(), "B\xC9_K120_01.trv", run));
    ASSERT_TRUE(testing_support::writeFileNamed(projectDir(), "B\xC9_lithology.trv", lith.bytes()));
    appState().ProgramMode = ProgramMode::Review;
    ASSERT_TRUE(plot(projectFile(platform::nameText("B\xC9_K120_01.trv")), 1000, true).loaded);
    EXPECT_EQ(loadedLogStore().DisplayLithCount, 75);
    EXPECT_EQ(loadedLogStore().LithCount, 1);
    EXPECT_EQ(loadedLogStore().LithName(1).trimmed(), "Sand");
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.transcript().toStdString();
}

TEST_F(ReviewPlotTest, ExportTakesTheDepthRangeAndTheTimeAfterTheFirstScan) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {3, 4, 5, 6});
    loadedLogStore().FileLoaded = true;
    ASSERT_TRUE(prepareExport(path));
    const PrintState& ps = printState();
    EXPECT_EQ(ps.ExportFileName, path);
    EXPECT_FLOAT_EQ(ps.PrintDepthStart, 3.0f);
    EXPECT_FLOAT_EQ(ps.PrintDepthEnd, 6.0f);
    EXPECT_FLOAT_EQ(ps.PrintTimeStart, 0.0f);
    // Three time steps of 1000 ten-thousandths after the first scan.
    EXPECT_FLOAT_EQ(ps.PrintTimeEnd, 0.3f);
    EXPECT_FALSE(loadedLogStore().FileLoaded);
    EXPECT_EQ(loadedLogStore().ChanName(2).trimmed(), "Gamma");
}

TEST_F(ReviewPlotTest, LasFileShowsItsFirstFourCurvesAfterTheDepth) {
    const QString path = projectFile("deep.las");
    writeBytes(path, lasText({"  1.0  10  20  30  40  50", "  2.5  11  21  31  41  51"}, "M",
                             {"DEPTH.M :  1   DEPTH", "A.u :  2   Alpha", "B.u :  3   Beta",
                              "C.u :  4   Gamma", "D.u :  5   Delta", "E.u :  6   Epsilon"}));
    const PlotOutcome out = plotLasFile(path, 1000, textWidth);
    ASSERT_TRUE(out.loaded);
    const LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& t = reviewDisplayTable();
    EXPECT_EQ(st.ChanCount, 5);
    EXPECT_EQ(out.lists.logavailable_list,
              (QStringList{"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}));
    EXPECT_EQ(out.lists.logdisplay_list, (QStringList{"Alpha", "Beta", "Gamma", "Delta"}));
    ASSERT_EQ(t.DisplayLogCount, 4);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(t.Track(k).DispChannel, k);
        EXPECT_EQ(t.Track(k).DispColour, 2 * k - 1);
        EXPECT_FALSE(t.Track(k).DispCalibrated);
        // The scale is the curve's range; channel k is the store's log k + 1.
        EXPECT_EQ(t.Track(k).DispLeftValue, float(10 * k));
        EXPECT_EQ(t.Track(k).DispRightValue, float(10 * k + 1));
        EXPECT_EQ(st.logData(1, k + 1, 2), float(10 * k + 1));
    }
    EXPECT_FLOAT_EQ(st.FileDepthMin, 1.0f);
    EXPECT_FLOAT_EQ(st.FileDepthMax, 2.5f);
    EXPECT_EQ(st.FileOrigin, LoadedFileOrigin::LAS);
    EXPECT_EQ(st.FileVersion, "2");
    EXPECT_EQ(st.FileCasingText, "???");
    EXPECT_EQ(st.FileUnits, DepthUnits::Metres);
    EXPECT_EQ(st.ReviewFile, "deep.las");
    EXPECT_EQ(st.ScanCount, 2);
    EXPECT_EQ(out.captionSuffix, "    Proj/deep.las");
    EXPECT_EQ(t.DepthTrackWidth, 2 * 6 * 4);  // "2.50"
}

// The caption names the project and the file as they are named, the separator between them
// whatever the names are: with no project chosen, and before a name that begins with ":".
TEST_F(ReviewPlotTest, TheCaptionShowsTheProjectAndTheFileAsNamed) {
    const struct {
        const char* project;
        const char* file;
        const char* caption;
    } cases[] = {
        {"Proj", "BH1_K120_01.trv", "...Proj/BH1_K120_01.trv"},
        {"", "BH1_K120_01.trv", ".../BH1_K120_01.trv"},
        {"", ":BH1_K120_01.trv", ".../:BH1_K120_01.trv"},
    };
    for (const auto& c : cases) {
        appState().Current_project = c.project;
        EXPECT_EQ(reviewCaption(c.file), QString(c.caption)) << c.project << " " << c.file;
    }

    const QString path = projectFile("deep.las");
    writeBytes(path, lasText({"  1.0  10", "  2.5  11"}, "M",
                             {"DEPTH.M :  1   DEPTH", "A.u :  2   Alpha"}));
    appState().Current_project = "";
    EXPECT_EQ(plotLasFile(path, 1000, textWidth).captionSuffix, "    /deep.las");
}

// The plot's details list every log the plot holds but the depth: a run file's channels as ever,
// each curve after a LAS file's depth, its last one too.
TEST_F(ReviewPlotTest, DetailsListEveryLogThePlotHolds) {
    const auto listed = [] {
        const QStringList lines = logDetailsText().split("\r\n");
        QStringList logs;
        for (qsizetype i = 8; i < lines.size() && !lines[i].isEmpty(); ++i)
            logs << lines[i].mid(2, 30).trimmed() + " " + lines[i].mid(45).trimmed();
        return logs;
    };
    const QString run = recordNamedRun("BH1_K120_01.trv", {"Gamma", "SP"}, {1, 2});
    ASSERT_TRUE(plot(run).loaded);
    const QStringList runLogs = listed();
    EXPECT_EQ(runLogs.size(), 6);
    EXPECT_TRUE(firstOf(runLogs).startsWith("Speed ")) << runLogs.join(", ").toStdString();
    EXPECT_TRUE(lastOf(runLogs).startsWith("Magnetic Marker ")) << runLogs.join(", ").toStdString();
    // A LAS file of the depth and n curves; curve k reads 10k and 10k + 1. The plot holds the
    // first 20 curves, the depth among them.
    for (const int n : {1, 2, 19, 20}) {
        SCOPED_TRACE(n);
        QStringList curves{"DEPTH.M :  1   DEPTH"};
        QString first = "  1.0", second = "  2.0";
        QStringList shown;
        for (int k = 1; k <= n; ++k) {
            curves << QString("C%1.u :  %2   Curve %1").arg(k).arg(k + 1);
            first += QString("  %1").arg(10 * k);
            second += QString("  %1").arg(10 * k + 1);
            if (k < 20) shown << QString("Curve %1 %2").arg(k).arg(10 * k + 1);
        }
        const QString path = projectFile("curves.las");
        writeBytes(path, lasText({first, second}, "M", curves));
        // The 21st curve is left out, and said to be.
        if (n == 20) msgbox.expect(vbOK, "1 curve past the 20th was left out");
        ASSERT_TRUE(plotLasFile(path, 1000, textWidth).loaded);
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(listed(), shown);
    }
    // A Ruvo file of the depth, the speed and two logs lists all three after the depth.
    QByteArray ruvo = ruvoHeader();
    for (int i = 0; i < 6; ++i) ruvo += dataRecord(1000 + 10 * i, 1000, 50 + i, 200);
    writeBytes(projectFile("old.dat"), ruvo);
    ASSERT_TRUE(plotRuvoFile(projectFile("old.dat"), 1000, textWidth).loaded);
    QStringList ruvoLogs;
    for (const QString& log : listed()) ruvoLogs << log.section(' ', 0, -2);
    EXPECT_EQ(ruvoLogs, (QStringList{"Speed", "NATURAL GAMMA", "caliper arm"}));
}

// The store holds 20 curves of a LAS file: the rest are listed in the file manager's details, and
// how many are left out, with the line of the first, is said there, by Plot and in the plot's
// details; the plot offers the 19 after the depth.
TEST_F(ReviewPlotTest, CurvesPastTheTwentiethAreToldLeftOut) {
    for (const int n : {21, 25, 55}) {
        SCOPED_TRACE(n);
        QStringList curves{"DEPTH.M :  1   DEPTH"};
        QString first = "  1.0", second = "  2.0";
        QStringList offered;
        for (int k = 1; k < n; ++k) {
            curves << QString("C%1.u :  %2   Curve %1").arg(k).arg(k + 1);
            first += QString("  %1").arg(10 * k);
            second += QString("  %1").arg(10 * k + 1);
            if (k < 20) offered << QString("Curve %1").arg(k);
        }
        const QString path = projectFile("curves.las");
        const QByteArray bytes = lasText({first, second}, "M", curves);
        writeBytes(path, bytes);
        const QString line = QString::number(bytes.left(bytes.indexOf("C20.u")).count('\n') + 1);
        const QString left = QString::number(n - 20);

        const DetailView details = lasDetailView(path, 0);
        QStringList panel;
        for (const FileDetailLine& l : details.lines) panel << l.text;
        EXPECT_EQ(panel.filter("  Curve ").size(), std::min(n, 50) - 1);
        ASSERT_GT(details.lines.size(), 8u);
        EXPECT_EQ(details.lines[8].text,
                  "  Curves past the 20th left out " + left + ", the first at line " + line);
        EXPECT_EQ(details.lines[8].colour, "RED");

        msgbox.expect(vbOK);
        const PlotOutcome out = plotLasFile(path, 1000, textWidth);
        ASSERT_TRUE(out.loaded);
        ASSERT_EQ(msgbox.shown().size(), size_t(1));
        EXPECT_EQ(msgbox.last().prompt,
                  "The LAS file curves.las is shown without some of its data: " + left +
                      (n == 21 ? " curve past the 20th was" : " curves past the 20th were") +
                      " left out; the first is C20, on line " + line + ".");
        EXPECT_EQ(out.lists.logavailable_list, offered);
        EXPECT_EQ(loadedLogStore().logData(1, 20, 2), 191.0f);
        EXPECT_TRUE(
            logDetailsText().endsWith(" Number data scans on file 2\r\n"
                                      " Curves past the 20th left out " +
                                      left + "\r\n"));
        msgbox = {};
    }
    // Twenty curves are all loaded: nothing is said.
    const QString path = projectFile("twenty.las");
    QStringList curves{"DEPTH.M :  1   DEPTH"};
    QString values = "  1.0";
    for (int k = 1; k < 20; ++k) {
        curves << QString("C%1.u :  %2   Curve %1").arg(k).arg(k + 1);
        values += "  7";
    }
    writeBytes(path, lasText({values}, "M", curves));
    ASSERT_TRUE(plotLasFile(path, 1000, textWidth).loaded);
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_TRUE(logDetailsText().endsWith(" Number data scans on file 1\r\n"));
    EXPECT_EQ(lasDetailView(path, 0).lines[8].text, " ");
}

// Plot says how many data lines could not be split into numbers, and where the first is.
TEST_F(ReviewPlotTest, LasFileWithLinesLeftOutSaysSo) {
    const QString path = projectFile("runon.las");
    // Writes the data lines as the file; gives the line number in the file of data line i.
    const auto writeLas = [&](const QStringList& data) {
        const QByteArray bytes = lasText(
            data, "M",
            {"DEPTH.M :  1   DEPTH", "A.u :  2   Alpha", "B.u :  3   Beta", "C.u :  4   Gamma"});
        writeBytes(path, bytes);
        return [bytes, data](int i) {
            return QString::number(bytes.left(bytes.indexOf(data[i].toLatin1())).count('\n') + 1);
        };
    };
    // Plots the file, which tells what it shows without; gives the scans the plot holds.
    const auto plotTelling = [&](const QString& told) {
        msgbox.expect(vbOK,
                      "The LAS file runon.las is shown without some of its data: " + told + ".");
        EXPECT_TRUE(plotLasFile(path, 1000, textWidth).loaded);
        EXPECT_EQ(msgbox.pending(), 0);
        return loadedLogStore().ScanCount;
    };
    const auto line = writeLas({"  1.0  10  20  30", "  2.0  11  21-999", "  3.0  12  22  32"});
    EXPECT_EQ(plotTelling("1 data line could not be split into one value for each curve and was "
                          "left out; the first is line " +
                          line(1)),
              2);

    // Gaps the file does not mark are told too, a sentence a kind.
    const auto lineOf =
        writeLas({"  1.0  10  20  30", "  2.0  11  1E39  31", "  3.0  12", "  4.0  NaN  --  33"});
    EXPECT_EQ(plotTelling("1 data line holds fewer values than curves, and the curves after its "
                          "last value are gaps; the first is line " +
                          lineOf(2) +
                          ".\r\n1 value is too large to be held and is a gap; the first is on "
                          "line " +
                          lineOf(1) +
                          ".\r\n2 values are not numbers and are gaps; the first is on line " +
                          lineOf(3)),
              4);

    // A line without a depth (a word that is no number, the null, a number too large to hold)
    // is left out: the plot holds the scans it can place, and its depths are those the file holds.
    const auto depthLine = writeLas({"  ERR  10  20  30", "  2.0  11  21  31", "  NaN  12  NaN  32",
                                     "  4.0  13  NaN  33", "  -  14  24  34",
                                     "  -999.00  15  25  35", "  1E39  16  26  36"});
    ASSERT_EQ(plotTelling("5 data lines have no depth (the file's null, a word that is not a "
                          "number or a number too large to be held) and were left out; the first "
                          "is line " +
                          depthLine(0) +
                          ".\r\n1 value is not a number and is a gap; the first is on line " +
                          depthLine(3)),
              2);
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(st.logData(1, 1, 1), 2.0f);
    EXPECT_EQ(st.logData(1, 1, 2), 4.0f);
    EXPECT_EQ(st.logData(1, 2, 2), 13.0f);
    EXPECT_EQ(st.FileDepthMin, 2.0f);
    EXPECT_EQ(st.FileDepthMax, 4.0f);
}

TEST_F(ReviewPlotTest, RuvoFileShowsItsLogsAfterTheSpeed) {
    QByteArray bytes = ruvoHeader();
    for (int i = 0; i < 6; ++i) bytes += dataRecord(1000 + 10 * i, 1000, 50 + i, 200);
    writeBytes(projectFile("old.dat"), bytes);
    const PlotOutcome out = plotRuvoFile(projectFile("old.dat"), 1000, textWidth);
    ASSERT_TRUE(out.loaded);
    const LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& t = reviewDisplayTable();
    EXPECT_EQ(st.ChanCount, 3);
    EXPECT_EQ(out.lists.logavailable_list, (QStringList{"Speed", "NATURAL GAMMA", "caliper arm"}));
    ASSERT_EQ(t.DisplayLogCount, 2);
    EXPECT_EQ(t.Track(1).DispChannel, 2);
    EXPECT_EQ(t.Track(2).DispName, "Caliper");
    EXPECT_FLOAT_EQ(st.ChanOffset(2), 0.12f);
    EXPECT_FLOAT_EQ(t.Track(1).DispLeftValue,
                    1045);  // records 3 to 6: words 52 to 55, x 10 x 2 + 5
    EXPECT_FLOAT_EQ(st.FileDepthMin, 10.2f);
    EXPECT_FLOAT_EQ(st.FileDepthMax, 10.5f);
    EXPECT_EQ(st.FileOrigin, LoadedFileOrigin::Corvan);
    EXPECT_EQ(st.ReviewFile, "old.dat");
    EXPECT_EQ(out.captionSuffix, "...Proj/old.dat");
}
