// The review display against depth drawn headless from run files recorded by the run-file writer
// and loaded by the reader (or exported to LAS and plotted from it), saved as pictures under the
// build folder and checked for what must be where.

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <cmath>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileFixture.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RuvoFixture.h"
#include "display/LiveDisplaySetup.h"
#include "display/LogDetails.h"
#include "display/ReviewDepthDisplay.h"
#include "display/ReviewLayout.h"
#include "display/ReviewTestSupport.h"
#include "platform/BinaryFile.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "printing/LasChecker.h"
#include "printing/LasExportFixture.h"
#include "printing/LasExportList.h"
#include "review/FileDetails.h"
#include "review/ReviewPlot.h"

using namespace platform;

namespace {

// Gamma over 100 - 350 m every 5 cm: a smooth swing between 0 and 150.
float gammaAt(double depth) {
    return float(75 + 75 * std::sin(depth / 7.0));
}

class ReviewDepthPicturesTest : public RunFileTest {
  protected:
    // A run from 100 to 350 m at 5 cm with Gamma (no readings from 140 to 150 m) and
    // Resistivity, logged in `units`; loaded for review with three formations, two tracks.
    void recordAndPlot(DepthUnits units) {
        settings().DepthUnits = units;
        giveTool("K120", 2);
        ToolRecord& tool = equipmentState().CurrentToolRec;
        tool.SensorName(1, 1) = "Gamma";
        tool.SensorName(1, 2) = "Resistivity";
        tool.SensorUnits(1, 2) = "ohm-m";
        for (int s = 1; s <= 2; ++s) tool.SensorOffset(1, s) = 0;
        const QString path = projectFile("BH-7_GAMMA_01.trv");
        runState().RunFileName = path;
        RunSetupFields fields = setupFields();
        ASSERT_TRUE(Vek_SetupFileHeader(fields));
        DecodedScan& scan = decodedScan();
        scan.ScanChannels = 2;
        for (int i = 0; i <= 5000; ++i) {
            const double depth = 100 + i * 0.05;
            linkState().CurrentDepth = float(depth);
            const bool gap = depth >= 140 && depth <= 150;
            scan.ScanTimeStep = gap ? 0 : 1000;
            scan.RunTime += 1000;
            scan.ScanRaw(1) = gammaAt(depth);
            scan.ScanRaw(2) = float(20 + 10 * std::cos(depth / 3.0));
            liveRings().RingCount = i + 1;
            Vek_SaveScan();
        }
        writeLithology({{100, 150, "Sand"}, {150, 180, "Clay"}, {180, 350, "Granite"}});

        qint32 a = 0, b = 0;
        ASSERT_TRUE(Tarvikfileopen(path, 1, a, b));
        ASSERT_EQ(a, 5001);
        LoadedLogStore& st = loadedLogStore();
        const RunFileReaderState& fi = runFileReader();
        st.ReviewFile = "BH-7_GAMMA_01.trv";
        st.FileOrigin = LoadedFileOrigin::Tarvik;
        st.FileUnits = fi.FileUnitsLetter;
        st.FileDepthMin = fi.FileFirstDepth;
        st.FileDepthMax = fi.FileLastDepth;
        st.FileLoaded = true;
        appState().ProgramMode = ProgramMode::Review;
        loadTarviklithology();
        ASSERT_EQ(st.LithCount, 3);

        // As the plot and the even spacing leave the table: depth column 60, lithology 75.
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 2;
        t.DepthTrackWidth = 60;
        t.Track(1) = trackFor(2, "Gamma", 0, 331, 0, 150, 1);
        t.Track(2) = trackFor(3, "Resistivity", 332, 663, 0, 40, 3);
        t.Track(2).DispUnits = "ohm-m";
    }

    struct Formation {
        float top, bottom;
        const char* name;
    };
    void writeLithology(const std::vector<Formation>& formations) {
        QByteArray bytes;
        for (const Formation& f : formations) {
            QByteArray r(100, ' ');
            qToLittleEndian<float>(f.top, r.data());
            qToLittleEndian<float>(f.bottom, r.data() + 4);
            const QByteArray name = QByteArray(f.name).leftJustified(30, ' ');
            r.replace(8, 30, name);
            bytes += r;
        }
        platform::BinaryFile file(projectFile("BH-7_lithology.trv"),
                                  platform::BinaryFile::ReadWrite);
        file.append(bytes);
    }

    void draw(TestReviewScreen& s, const QString& picture) {
        s.recorder->clear();
        drawreviewdepthlogs(s);
        EXPECT_TRUE(s.picture.saveAsPng(artefactFolder() + "/" + picture + ".png"));
    }

    // A run recorded in feet, exported to LAS from 330 to 400 ft as the export window does it.
    LasExportOutcome feetRunExportedToLas() {
        recordAndPlot(DepthUnits::Feet);
        if (!prepareExport(projectFile("BH-7_GAMMA_01.trv")))
            return {false, 0, {}, "the recorded run could not be loaded for export", {}};
        GetLogList();
        tickAllLogs(true);
        lasExportSettings().ExportStart = 330;
        lasExportSettings().ExportStop = 400;
        RecordedStatus status;
        return exportLASfile(status);
    }
    static const DrawCall* textCall(const TestReviewScreen& s, const QString& text) {
        for (const DrawCall& c : s.recorder->calls())
            if (c.op == "TextOut" && c.text == text) return &c;
        return nullptr;
    }
    static bool lineAtRow(const TestReviewScreen& s, int y, COLORREF colour) {
        for (const DrawCall& c : s.recorder->calls())
            if (c.op == "LineTo" && c.args[1] == y && c.pen.colour == colour) return true;
        return false;
    }
};

}  // namespace

TEST_F(ReviewDepthPicturesTest, MetreRunAt1To200) {
    recordAndPlot(DepthUnits::Metres);
    TestReviewScreen s(800, 529);
    draw(s, "review-depth-metres-800x529");
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF white = QBColor(15);
    const COLORREF black = QBColor(0);

    EXPECT_TRUE(s.scrollEnabled);
    EXPECT_EQ(s.large, 1250);
    EXPECT_EQ(s.small, 250);

    // Columns: Gamma 0-331, depth 331-391, lithology 391-466, Resistivity 466-797.
    const ReviewLayout& l = reviewLayout();
    ASSERT_EQ(l.ColumnCount, 4);
    EXPECT_EQ(l.DispTrackLeft(2), 331);
    EXPECT_EQ(l.DispTrackLeft(3), 391);
    EXPECT_EQ(l.DispTrackLeft(4), 466);

    // Grid: the first minor line at row 39 (102 m), the first major at row 79 (110 m) with its
    // label centred in the depth column.
    EXPECT_TRUE(lineAtRow(s, 39, face));
    EXPECT_FALSE(lineAtRow(s, 29, face));
    EXPECT_TRUE(lineAtRow(s, 79, GetSysColor(COLOR_BTNSHADOW)));
    const DrawCall* label = textCall(s, "110.00");
    ASSERT_NE(label, nullptr);
    const SIZE size = frameTextSize("110.00");
    EXPECT_EQ(label->textColour, black);
    EXPECT_EQ(label->args[0], int(roundHalfEven((60 - size.cx) * 0.5 + 331)));
    EXPECT_EQ(label->args[1], int(roundHalfEven(79 - size.cy * 0.5)));
    EXPECT_EQ(s.pixel(340, 75), white);  // beside the label, clear of the ticks

    // Header band in the face colour, column borders black over the whole height.
    for (int p = 1; p <= 4; ++p) {
        const int lc = l.DispTrackLeft(p);
        const int right = lc + l.DispTrackWidth(p) - 1;
        for (int y = 1; y <= 29; ++y) ASSERT_EQ(s.pixel(lc + 1, y), face) << p << " " << y;
        for (int y = 0; y < 529; ++y) ASSERT_EQ(s.pixel(right, y), black) << p << " " << y;
    }

    // Scale ends in light red: an exact 0 is "0"; the left end 3 pixels into its column.
    std::vector<const DrawCall*> ends;
    for (const DrawCall& c : s.recorder->calls())
        if (c.op == "TextOut" && c.textColour == QBColor(12)) ends.push_back(&c);
    ASSERT_EQ(ends.size(), 4u);
    QStringList endTexts;
    for (const DrawCall* c : ends) endTexts << c->text;
    EXPECT_EQ(endTexts, (QStringList{"0", "150", "0", "40"}));
    EXPECT_EQ(ends[0]->args[0], 0 + 3);
    EXPECT_EQ(ends[2]->args[0], 466 + 3);
    EXPECT_EQ(ends[1]->args[0], 331 - 3 - frameTextSize("150").cx);

    // Each curve in its colour at its place: Gamma black, Resistivity green.
    for (double depth : {120.0, 171.0, 199.0}) {
        const int y = int(std::lround((depth - 100) * 5 + 29));
        const double gamma = gammaAt(depth);
        const int xg = int(std::lround(gamma / (150.0 / 331)));
        EXPECT_EQ(s.pixel(xg, y), black) << depth;
        const double res = 20 + 10 * std::cos(depth / 3.0);
        const int xr = int(std::lround(res / (40.0 / 331) + 466));
        EXPECT_EQ(s.pixel(xr, y), QBColor(2)) << depth;
    }

    // No Gamma reading from 140 to 150 m: nothing but background and grid across rows 230-278.
    for (int y = 231; y <= 277; ++y)
        for (int x = 1; x < 330; ++x) {
            const COLORREF c = s.pixel(x, y);
            ASSERT_TRUE(c == white || c == face) << x << " " << y;
        }

    // Formations: Sand (first, odd) rows 29-278, Clay (even) 279-428, Granite from 429.
    EXPECT_EQ(s.pixel(400, 100), RGB(215, 150, 255));
    EXPECT_EQ(s.pixel(400, 300), RGB(255, 255, 150));
    EXPECT_EQ(s.pixel(400, 500), RGB(215, 150, 255));
    ASSERT_NE(textCall(s, "Clay"), nullptr);
    EXPECT_EQ(textCall(s, "Clay")->args[1], 279 + 2);

    // From 250 m Granite covers the whole window: filled from row 29, named at row 31.
    s.value = 3000;
    draw(s, "review-depth-metres-from-250m");
    ASSERT_NE(textCall(s, "Granite"), nullptr);
    EXPECT_EQ(textCall(s, "Granite")->args[1], 31);
    EXPECT_EQ(textCall(s, "Sand"), nullptr);
    EXPECT_EQ(s.pixel(400, 200), RGB(215, 150, 255));

    // A file reaching 40 m fits one window.
    loadedLogStore().FileDepthMax = 40;
    draw(s, "review-depth-short-file");
    EXPECT_EQ(s.large, 5000);
    EXPECT_EQ(s.small, 1000);
}

TEST_F(ReviewDepthPicturesTest, BlackBackgroundLargePictureAndFeet) {
    recordAndPlot(DepthUnits::Metres);
    reviewDisplayTable().ReviewBackColour = 2;
    TestReviewScreen big(1024, 768);
    draw(big, "review-depth-metres-1024x768-black");
    EXPECT_EQ(big.pixel(100, 600), QBColor(0));
    ASSERT_NE(textCall(big, "110.00"), nullptr);
    EXPECT_EQ(textCall(big, "110.00")->textColour, QBColor(15));
    // 739 rows at "1:200" span 147.8 m: three windows of the file.
    EXPECT_EQ(big.large, 5000 / 3);
    EXPECT_EQ(textCall(big, "Metres")->textColour, QBColor(0));
}

TEST_F(ReviewDepthPicturesTest, FeetRun) {
    recordAndPlot(DepthUnits::Feet);
    ASSERT_EQ(loadedLogStore().FileUnits, DepthUnits::Feet);
    TestReviewScreen s(800, 529);
    draw(s, "review-depth-feet-800x529");
    ASSERT_NE(textCall(s, "Feet"), nullptr);
    // 100 m is 328.08 ft: the window opens there and the first major line is 330 ft.
    EXPECT_NE(textCall(s, "330.00"), nullptr);
    EXPECT_EQ(textCall(s, "Metres"), nullptr);
}

// A run logged in feet, exported to LAS as the export window does it and read back: the LAS
// names its depths "FT", and the file manager's details, the plot's depth column and the file
// details of the plot say feet, where they said "???" and "Metres".
TEST_F(ReviewDepthPicturesTest, AFeetRunExportedToLasIsReadBackInFeet) {
    const LasExportOutcome out = feetRunExportedToLas();
    ASSERT_TRUE(out.written) << out.message.toStdString();
    const las_check::Parsed las = las_check::parse(platform::readWholeFile(out.path));
    ASSERT_NE(las_check::find(las, "~W", "STEP"), nullptr);
    EXPECT_EQ(las_check::find(las, "~W", "STEP")->unit, "FT");

    QStringList details;
    for (const FileDetailLine& line : lasDetailView(out.path, 0).lines) details << line.text;
    EXPECT_TRUE(details.contains("  File units FEET ")) << details.join('\n').toStdString();

    const PlotOutcome plot =
        plotLasFile(out.path, 800, [](const QString& t) { return 6 * int(t.size()); });
    ASSERT_TRUE(plot.loaded);
    EXPECT_EQ(loadedLogStore().FileUnits, DepthUnits::Feet);
    EXPECT_TRUE(logDetailsText().contains("\r\n File units FEET \r\n"));
    TestReviewScreen s(800, 529);
    draw(s, "review-depth-feet-las-800x529");
    EXPECT_NE(textCall(s, "Feet"), nullptr);
    EXPECT_EQ(textCall(s, "Metres"), nullptr);
    // The export starts at 330 ft: the first major line is 340 ft.
    EXPECT_NE(textCall(s, "340.00"), nullptr);
}

// A LAS file's depth unit is read as its writer spells it: "ft" and "FEET" are feet as "FT" is,
// "m" metres; a unit the reader cannot tell ("S") is said to be unknown by the depth column and
// the details of the plot, never metres.
TEST_F(ReviewDepthPicturesTest, ALasFilesDepthUnitIsReadAsItsWriterSpellsIt) {
    const LasExportOutcome out = feetRunExportedToLas();
    ASSERT_TRUE(out.written) << out.message.toStdString();
    const QByteArray exported = platform::readWholeFile(out.path);
    const struct {
        const char* unit;
        std::optional<DepthUnits> read;
        const char* column;
        const char* details;
    } cases[] = {{"ft", DepthUnits::Feet, "Feet", "FEET"},
                 {"FEET", DepthUnits::Feet, "Feet", "FEET"},
                 {"m", DepthUnits::Metres, "Metres", "METRES"},
                 {"S", std::nullopt, "???", "???"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        QByteArray bytes = exported;
        for (const QByteArray key : {"STRT.", "STOP.", "STEP."})
            bytes.replace(key + "FT ", key + c.unit + " ");
        const QString path = projectFile(QString("BH-7_GAMMA_%1.LAS").arg(c.unit));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        const PlotOutcome plot =
            plotLasFile(path, 800, [](const QString& t) { return 6 * int(t.size()); });
        ASSERT_TRUE(plot.loaded);
        EXPECT_EQ(loadedLogStore().FileUnits, c.read);
        EXPECT_TRUE(logDetailsText().contains(QString("\r\n File units %1 \r\n").arg(c.details)));
        TestReviewScreen s(800, 529);
        draw(s, QString("review-depth-las-unit-%1-800x529").arg(c.unit));
        EXPECT_NE(textCall(s, c.column), nullptr);
        for (const char* other : {"Feet", "Metres", "???"}) {
            if (QString(other) != c.column) {
                EXPECT_EQ(textCall(s, other), nullptr) << other;
            }
        }
    }
}

// A Ruvo file's depths are in metres, as the file manager's details say: its plot says so under
// "Depth" and in its details, not that the unit is unknown.
TEST_F(ReviewDepthPicturesTest, ARuvoFileIsDrawnInMetres) {
    QByteArray bytes = ruvoHeader();
    for (int i = 0; i < 60; ++i) bytes += dataRecord(1000 + 10 * i, 1000, 50 + i, 200);
    QFile file(projectFile("old.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const PlotOutcome plot = plotRuvoFile(projectFile("old.dat"), 800,
                                          [](const QString& t) { return 6 * int(t.size()); });
    ASSERT_TRUE(plot.loaded);
    EXPECT_EQ(loadedLogStore().FileUnits, DepthUnits::Metres);
    EXPECT_TRUE(logDetailsText().contains("\r\n File units METRES \r\n"));
    TestReviewScreen s(800, 529);
    draw(s, "review-depth-ruvo-800x529");
    EXPECT_NE(textCall(s, "Metres"), nullptr);
    EXPECT_EQ(textCall(s, "???"), nullptr);
}

// A deep file seen at 1:1 has more windows than the scroll bar has positions: a page is still a
// step of at least one position.
TEST_F(ReviewDepthPicturesTest, BeyondAsManyWindowsAsPositionsAPageIsOnePosition) {
    recordAndPlot(DepthUnits::Metres);
    loadedLogStore().FileDepthMax = 6000;
    TestReviewScreen s(800, 529);
    s.scale = "1:1";
    drawreviewdepthlogs(s);
    EXPECT_TRUE(s.scrollEnabled);
    EXPECT_EQ(s.large, 1);
    EXPECT_EQ(s.small, 1);
}

// A lithology file whose depths no row can hold, as a damaged disk or a foreign file holds it:
// the plot with its lithology column draws, and each formation's box stands within the rows of
// the window (29 to the foot), wherever its far end lies.
TEST_F(ReviewDepthPicturesTest, AFormationReachingDepthsNoRowCanHoldIsBoxedWithinTheWindow) {
    recordAndPlot(DepthUnits::Metres);
    struct Case {
        float top, bottom;
        bool filled;  // at 154 m (row 300): a formation from its top down to its bottom
        bool named;
    };
    // The window shows 100 to 200 m. A formation whose bottom is above its top has no box but is
    // named at its top, as entered (one whose top no row holds at the window's foot, where no
    // name shows); one with a depth that is no number has neither.
    for (const Case& c : {Case{120, 1e15f, true, true}, Case{1e15f, 120, false, true},
                          Case{4e36f, 150, false, true}, Case{150, -9e20f, false, true},
                          Case{-9e20f, 1e15f, true, true}, Case{-9e20f, 4e36f, true, true},
                          Case{120, NAN, false, false}, Case{NAN, 180, false, false},
                          Case{180, 120, false, true}}) {
        QFile::remove(projectFile("BH-7_lithology.trv"));
        writeLithology({{c.top, c.bottom, "Odd"}});
        loadTarviklithology();
        ASSERT_EQ(loadedLogStore().LithCount, 1);
        TestReviewScreen s(800, 529);
        draw(s, "review-depth-lithology-far");
        for (const DrawCall& f : s.recorder->calls("FillRect"))
            if (f.colours[0] == RGB(215, 150, 255))
                for (int row : {f.args[1], f.args[3]}) {
                    EXPECT_GE(row, 29) << c.top << " " << c.bottom;
                    EXPECT_LE(row, 529) << c.top << " " << c.bottom;
                }
        EXPECT_EQ(s.pixel(400, 300) == RGB(215, 150, 255), c.filled) << c.top << " " << c.bottom;
        bool named = false;
        for (const DrawCall& t : s.recorder->calls("TextOut"))
            if (t.text == "Odd") {
                named = true;
                EXPECT_LE(t.args[1], 531) << c.top << " " << c.bottom;
            }
        EXPECT_EQ(named, c.named) << c.top << " " << c.bottom;
    }
}
