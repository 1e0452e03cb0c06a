// The caliper functions of a run file: the hole volume and diameters between two depths, and the
// change of the caliper channel's unit.

#include <gtest/gtest.h>

#include "../datafiles/RunFileFixture.h"
#include "platform/DrawingRecorder.h"
#include "platform/PictureBox.h"
#include "review/FileDetails.h"
#include "review/FileManagerHooks.h"
#include "review/LogEditRules.h"
#include "review/frmCaliperFunctions.h"

namespace {

TEST(CaliperUnits, UnitTextsAreNamedAsTheFunctionsKnowThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"Inches", "INCHES"},           {" ins ", "INCHES"},   {"mm", "MMS"}, {"cms", "CMS"},
        {"Centimetres", "CENTIMETRES"}, {"furlong", "FURLONG"}};
    for (const auto& [text, units] : cases) EXPECT_EQ(normalisedCaliperUnits(text), units) << text;
}

TEST(CaliperUnits, AChangeHasAFactorOnlyBetweenTwoOfTheThreeUnits) {
    using O = CaliperUnits;
    const struct {
        const char* from;
        O to;
        double factor;  // 0: no change
        const char* units;
    } cases[] = {
        {"MMS", O::Centimetres, 0.1, "cms"},     {"MMS", O::Inches, 0.1 / 2.54, "inches"},
        {"CMS", O::Millimetres, 10, "mms"},      {"CMS", O::Inches, 1 / 2.54, "inches"},
        {"INCHES", O::Millimetres, 25.4, "mms"}, {"INCHES", O::Centimetres, 2.54, "cms"},
        {"MMS", O::Millimetres, 0, ""},          {"FURLONG", O::Inches, 0, ""},
    };
    for (const auto& c : cases) {
        const auto change = caliperUnitChange(caliperUnitsOfText(c.from), c.to);
        ASSERT_EQ(change.has_value(), c.factor != 0) << c.from << int(c.to);
        if (!change) continue;
        EXPECT_DOUBLE_EQ(change->factor, c.factor);
        EXPECT_EQ(caliperUnitsField(change->units), c.units);
    }
}

// The caliper reads a run file's depth unit as every reader does: "Metres" or "Feet" as written,
// outer blanks aside; any other word (a damaged header) is no unit, where it was read as feet.
TEST(CaliperUnits, TheFileIsInMetresOrFeetOnlyForTheirWords) {
    const std::pair<const char*, std::optional<DepthUnits>> cases[] = {
        {"Metres", DepthUnits::Metres},
        {" Metres ", DepthUnits::Metres},
        {"Feet  ", DepthUnits::Feet},
        {"METRES", std::nullopt},
        {" metres ", std::nullopt},
        {"M", std::nullopt},
        {"", std::nullopt},
        {"Yards", std::nullopt}};
    for (const auto& [word, units] : cases)
        EXPECT_EQ(caliperDepthUnitsOf(word), units) << '"' << word << '"';
}

class CaliperFunctionsTest : public RunFileTest {
  protected:
    void SetUp() override {
        RunFileTest::SetUp();
        fileManagerHooks().clearlogdisplay = [this] { ++cleared; };
    }
    void TearDown() override {
        fileManagerHooks().clearlogdisplay = nullptr;
        frmCaliperFunctions::unload();
        RunFileTest::TearDown();
    }
    // A run of a two-sensor tool, the second sensor the caliper (named `second`, in `units`),
    // recorded at the depths given; the caliper reads diameter(depth).
    QString caliperRun(const std::vector<float>& depths,
                       const std::function<double(float)>& diameter, float offsetCm = 0,
                       const QString& units = "mm", const QString& second = "CALIPER") {
        giveTool("K160", 2);
        ToolRecord& t = equipmentState().CurrentToolRec;
        // A first caliper channel the second one overrides.
        t.SensorName(1, 1) = second == "CALIPER" ? "Caliper" : "S1";
        t.SensorName(1, 2) = second;
        t.SensorUnits(1, 2) = units;
        t.SensorOffset(1, 1) = 0;
        t.SensorOffset(1, 2) = offsetCm;
        const QString path =
            recordRun(QString("BH-7_K160_%1.trv").arg(++runs, 2, 10, QChar('0')), depths);
        QByteArray b = fileBytes(path);
        const RunFileHeader h = recordAt<RunFileHeader>(b, 0);
        for (qint32 s = 1; s <= wholeScans(b); ++s) {
            const qint64 at = h.DataStart + qint64(s - 1) * h.ScanLength;
            putScanLongAt(b, at + scanChannelOffset(2), 999);
            putScanLongAt(b, at + scanChannelOffset(3),
                          qint32(std::lround(diameter(depths[size_t(s - 1)]) * 100)));
        }
        platform::replaceFileAtomically(path, b);
        return path;
    }
    static std::vector<float> depths(double from, double to, double step) {
        std::vector<float> d;
        for (int i = 0; from + i * step <= to + 1e-9; ++i) d.push_back(float(from + i * step));
        return d;
    }
    // Opens the window on the file, runs `use` while it is shown and closes it.
    void open(const QString& path, const std::function<void(frmCaliperFunctions&)>& use) {
        fileManagerState().CaliperFileName = path;
        fileManagerState().CaliperFileTitle = "File : " + QFileInfo(path).fileName();
        frmCaliperFunctions& w = frmCaliperFunctions::instance();
        recorder->clear();
        w.picvol->hdc().setRecorder(recorder, "picvol");
        w.picinfo->hdc().setRecorder(recorder, "picinfo");
        w.ShowCurrentCaliperDetails();  // drawn again, now recorded
        modal.expect("frmCaliperFunctions", [&](QDialog&) {
            use(w);
            w.cmdclose->click();
        });
        w.showModal();
    }
    // The texts shown in a picture since the last clear of the log.
    QStringList texts(const QString& surface) const {
        QStringList out;
        for (const platform::DrawCall& c : recorder->calls("TextOut"))
            if (c.surface == surface) out << c.text;
        return out;
    }
    QStringList calculate(frmCaliperFunctions& w, const QString& start, const QString& end) {
        w.startdepth->setText(start);
        w.enddepth->setText(end);
        recorder->clear();
        w.comcalc->click();
        QStringList shown = texts("picvol");
        // What the picture shows last: the lines after its last clear.
        const qsizetype standby = shown.lastIndexOf("Calculating ... ");
        return standby >= 0 ? shown.mid(standby + 1) : shown;
    }

    // Depths typed into the boxes and what the calculation shows: the refusal's two lines, or
    // (refusal empty) the result line `line` reading `result`.
    struct DepthCase {
        const char *start, *end, *refusal;
    };
    void checkDepths(frmCaliperFunctions& w, std::initializer_list<DepthCase> cases, int line,
                     const QString& result) {
        for (const DepthCase& c : cases) {
            const QStringList lines = calculate(w, c.start, c.end);
            if (*c.refusal)
                EXPECT_EQ(lines, QStringList({" Input data error...", c.refusal}))
                    << c.start << " " << c.end;
            else
                EXPECT_EQ(lines.value(line), result) << c.start << " " << c.end;
        }
    }

    std::shared_ptr<platform::DrawingRecorder> recorder =
        std::make_shared<platform::DrawingRecorder>();
    int cleared = 0;
    int runs = 0;
};

TEST_F(CaliperFunctionsTest, HoleVolumeAndDiametersOfARunInMetres) {
    const struct {
        std::function<double(float)> diameter;
        QStringList lines;
    } cases[] = {
        {[](float) { return 100.0; },
         {"Hole volume is 0.08 cu.metres", "or 2.77 cu.feet", "Average hole diameter is 100.00 mms",
          "Min hole diameter is 100.00 mms at 0.00 metres",
          "Max hole diameter is 100.00 mms at 0.00 metres"}},
        {[](float d) { return d > 5.001f ? 150.0 : 100.0; },
         {"Hole volume is 0.13 cu.metres", "or 4.50 cu.feet", "Average hole diameter is 124.88 mms",
          "Min hole diameter is 100.00 mms at 0.00 metres",
          "Max hole diameter is 150.00 mms at 5.05 metres"}},
    };
    for (const auto& c : cases) {
        const QString path = caliperRun(depths(0, 10, 0.05), c.diameter);
        open(path, [&](frmCaliperFunctions& w) {
            EXPECT_EQ(w.windowTitle(), " Caliper functions");
            EXPECT_EQ(w.lbfilename->text(), "File : " + QFileInfo(path).fileName());
            EXPECT_EQ(w.lbdepthrange->text(),
                      "Caliper log depth range is  0.00  to  10.00  metres   (includes sensor "
                      "offset)");
            EXPECT_EQ(calculate(w, w.startdepth->text(), w.enddepth->text()), c.lines);
            EXPECT_FALSE(w.piceng->isHidden());
            w.grab().save(artefactFolder() + "/frmCaliperFunctions-results.png");
        });
        QFile::remove(path);
    }
    EXPECT_GT(cleared, 0);  // the main screen's review let go of the store first
}

TEST_F(CaliperFunctionsTest, HoleVolumeOfARunInFeetAndOfARangeBetweenTwoScans) {
    settings().DepthUnits = DepthUnits::Feet;
    const QString path = caliperRun(depths(0, 100, 0.5), [](float) { return 100.0; });
    open(path, [&](frmCaliperFunctions& w) {
        const QStringList lines = calculate(w, "0", "100");
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[0], "Hole volume is 0.24 cu.metres");
        EXPECT_EQ(lines[1], "or 8.45 cu.feet");
        EXPECT_EQ(lines[3], "Min hole diameter is 100.00 mms at 0.00 feet");
    });
    settings().DepthUnits = DepthUnits::Metres;
    const QString metres = caliperRun(depths(0, 10, 0.05), [](float d) { return 100 + 10 * d; });
    open(metres, [&](frmCaliperFunctions& w) {
        // No scan lies between the two depths: the scan above stands for the whole piece.
        const QStringList lines = calculate(w, "2.01", "2.04");
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[3], "Min hole diameter is 120.00 mms at 2.04 metres");
        EXPECT_EQ(lines[4], "Max hole diameter is 120.00 mms at 2.04 metres");
    });
}

// A run whose depth unit is neither word has depths of no unit: no range is shown and no volume
// worked out (they were taken as feet).
TEST_F(CaliperFunctionsTest, ARunOfADepthUnitOfNeitherWordGivesNoVolume) {
    const QString path = caliperRun(depths(0, 10, 0.05), [](float) { return 100.0; });
    QByteArray bytes = fileBytes(path);
    RunHoleHeader h = recordAt<RunHoleHeader>(bytes, runfile::HoleHeaderOffset);
    h.DepthUnits = "Yards";
    bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, h.toBytes());
    platform::replaceFileAtomically(path, bytes);
    open(path, [&](frmCaliperFunctions& w) {
        EXPECT_EQ(w.lbdepthrange->text(), "Depth units not Metres or Feet: no hole volume");
        EXPECT_FALSE(w.comcalc->isEnabled());
        w.startdepth->setText("0");
        w.enddepth->setText("10");
        recorder->clear();
        w.comcalc_Click();
        EXPECT_TRUE(texts("picvol").isEmpty());
    });
    EXPECT_EQ(fileBytes(path), bytes);
}

TEST_F(CaliperFunctionsTest, DepthsOutsideTheLogOrOutOfOrderAreRefusedInThePicture) {
    const QString path = caliperRun(
        depths(10, 50, 0.05), [](float) { return 100.0; }, 150);
    open(path, [&](frmCaliperFunctions& w) {
        EXPECT_EQ(
            w.lbdepthrange->text(),
            "Caliper log depth range is  11.50  to  51.50  metres   (includes sensor offset)");
        EXPECT_EQ(w.startdepth->text(), "11.50");
        checkDepths(w,
                    {{"11.49", "51.50", " Start depth is less than caliper minimum depth"},
                     {"11.50", "51.51", " End depth is greater than caliper maximum depth"},
                     {"30", "20", " Start depth is greater than end depth"},
                     {"11.50", "11.50", " No caliper reading above the end depth"},
                     {"11.50", "51.50", ""}},
                    0, "Hole volume is 0.31 cu.metres");
    });
}

// The depths the window fills in are always taken: over ranges of either unit, with sensor
// offsets, and ranges whose ends two decimals cannot show. Each calculation starts at the log's
// first reading (the diameter grows with depth: the smallest is at the start).
TEST_F(CaliperFunctionsTest, TheDepthsTheWindowFillsInAreTaken) {
    const struct {
        std::vector<float> depths;
        float offsetCm;
        bool feet;
        const char *start, *end, *minAt;
    } cases[] = {
        {depths(100.2, 110.2, 0.05), 0, false, "100.20", "110.20", "100.20"},
        {depths(100.2, 110.2, 0.05), 15, false, "100.35", "110.35", "100.35"},
        {depths(1234.56, 1240.56, 0.02), -35, false, "1234.21", "1240.21", "1,234.21"},
        {depths(0.01, 5.01, 0.01), 250, false, "2.51", "7.51", "2.51"},
        {depths(3.33, 13.33, 0.1), 7, false, "3.40", "13.40", "3.40"},
        // 12.344 to 12.656 shows as 12.34 to 12.66, outside the log: the boxes take 12.35, 12.65.
        {{12.344f, 12.4f, 12.5f, 12.6f, 12.656f}, 0, false, "12.35", "12.65", "12.40"},
        // Feet: 30.48 m is 100 ft; an offset of 20 cm is 0.656 ft.
        {depths(30.48, 60.96, 0.3048), 0, true, "100.00", "200.00", "100.00"},
        {depths(30.48, 60.96, 0.3048), 20, true, "100.66", "200.65", "101.66"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        settings().DepthUnits = c.feet ? DepthUnits::Feet : DepthUnits::Metres;
        const QString path = caliperRun(
            c.depths, [](float d) { return 100.0 + d; }, c.offsetCm);
        open(path, [&](frmCaliperFunctions& w) {
            EXPECT_EQ(w.startdepth->text(), c.start);
            EXPECT_EQ(w.enddepth->text(), c.end);
            const QStringList lines = calculate(w, w.startdepth->text(), w.enddepth->text());
            ASSERT_EQ(lines.size(), 5) << lines.join("|").toStdString();
            EXPECT_TRUE(
                lines[3].endsWith(QString(" at ") + c.minAt + (c.feet ? " feet" : " metres")))
                << lines[3].toStdString();
        });
        QFile::remove(path);
    }
    settings().DepthUnits = DepthUnits::Metres;
}

TEST_F(CaliperFunctionsTest, ABoxRoundedPastTheLogsRangeIsRefused) {
    // A range from 12.344 to 12.656 shows as 12.34 to 12.66: typed, each lies outside the log.
    const QString path =
        caliperRun({12.344f, 12.4f, 12.5f, 12.6f, 12.656f}, [](float) { return 100.0; });
    open(path, [&](frmCaliperFunctions& w) {
        EXPECT_TRUE(w.lbdepthrange->text().startsWith(
            "Caliper log depth range is  12.34  to  12.66  metres"));
        checkDepths(w,
                    {{"12.34", "12.65", " Start depth is less than caliper minimum depth"},
                     {"12.35", "12.66", " End depth is greater than caliper maximum depth"},
                     {"12.35", "12.65", ""}},
                    2, "Average hole diameter is 100.00 mms");
    });
    // A range whose ends the boxes show exactly is accepted as shown.
    const QString exact =
        caliperRun({12.34f, 12.4f, 12.5f, 12.6f, 12.66f}, [](float) { return 100.0; });
    open(exact, [&](frmCaliperFunctions& w) {
        EXPECT_EQ(calculate(w, w.startdepth->text(), w.enddepth->text()).value(2),
                  "Average hole diameter is 100.00 mms");
    });
}

TEST_F(CaliperFunctionsTest, ScansWithoutAReadingArePassedOver) {
    const QString path = caliperRun(depths(0, 10, 0.05), [](float) { return 100.0; });
    QByteArray b = fileBytes(path);
    const RunFileHeader h = recordAt<RunFileHeader>(b, 0);
    putScanLongAt(b, h.DataStart + 40 * h.ScanLength + scanChannelOffset(3),
                  holeOf(path).NullValue);
    platform::replaceFileAtomically(path, b);
    open(path, [&](frmCaliperFunctions& w) {
        const QStringList lines = calculate(w, "0", "10");
        EXPECT_EQ(lines.value(0), "Hole volume is 0.08 cu.metres");
        EXPECT_EQ(lines.value(3), "Min hole diameter is 100.00 mms at 0.00 metres");
    });
}

TEST_F(CaliperFunctionsTest, TheLaterCaliperChannelIsUsedAndItsUnitChangedBothWays) {
    const QString path = caliperRun(
        depths(0, 1, 0.05), [](float) { return 10.0; }, 0, "cms");
    // The file's calibration of the caliper channel: a line 0.5 + 2 x.
    QByteArray b = fileBytes(path);
    RunCalibrationRecord cal = recordAt<RunCalibrationRecord>(b, runfile::CalibrationOffset);
    cal.CalSource[2] = "Factory";
    cal.CalType[2] = "Linear";
    cal.FitOrder[2] = 1;
    cal.Coefficients[2][0] = 0.5;
    cal.Coefficients[2][1] = 2;
    putRecordAt(b, runfile::CalibrationOffset, cal);
    platform::replaceFileAtomically(path, b);
    const auto scans = [](const QByteArray& bytes) { return bytes.mid(runfile::DataStart); };

    open(path, [&](frmCaliperFunctions& w) {
        EXPECT_EQ(
            texts("picinfo"),
            QStringList({" Caliper is channel 3 on this log.", " Channel has Linear calibration",
                         " Units can therefore be changed", " Current units are CMS"}));
        EXPECT_FALSE(w.optunits[1]->isEnabled());
        EXPECT_TRUE(w.optunits[0]->isChecked());
        w.comchange->click();  // to millimetres
        EXPECT_EQ(toolOf(path).ChannelUnits[2].str().trimmed(), "mms");
        EXPECT_DOUBLE_EQ(calibrationOf(path).Coefficients[2][1], 20);
        EXPECT_FALSE(w.optunits[0]->isEnabled());
        EXPECT_TRUE(w.optunits[1]->isChecked());
        w.comchange->click();  // and back to centimetres
    });
    const QByteArray after = fileBytes(path);
    EXPECT_EQ(toolOf(path).ChannelUnits[2].str().trimmed(), "cms");
    EXPECT_DOUBLE_EQ(calibrationOf(path).Coefficients[2][0], 0.5);
    EXPECT_DOUBLE_EQ(calibrationOf(path).Coefficients[2][1], 2);
    EXPECT_EQ(scans(after), scans(b));
}

TEST_F(CaliperFunctionsTest, ChangeIsOfferedForAnyCaliperChannelAndNothingWithoutOne) {
    // A caliper channel never calibrated: the window says its unit cannot be changed, and
    // "Change" stays offered.
    const QString never = caliperRun(depths(0, 1, 0.05), [](float) { return 100.0; });
    open(never, [&](frmCaliperFunctions& w) {
        EXPECT_TRUE(texts("picinfo").contains(" Units can therefore NOT be changed."));
        EXPECT_TRUE(w.comchange->isEnabled());
        EXPECT_TRUE(w.comcalc->isEnabled());
    });
    const QString none = caliperRun(
        depths(0, 1, 0.05), [](float) { return 100.0; }, 0, "mm", "S2");
    open(none, [&](frmCaliperFunctions& w) {
        EXPECT_EQ(texts("picinfo"),
                  QStringList({" ERROR :", " No caliper channel on this log file"}));
        EXPECT_FALSE(w.comchange->isEnabled());
        EXPECT_FALSE(w.comcalc->isEnabled());
    });
}

}  // namespace
