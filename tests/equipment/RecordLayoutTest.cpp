// The equipment records byte for byte: sizes, field offsets, the mode-fastest order of the indexed
// fields, and exact round trips (spare areas included).

#include <gtest/gtest.h>

#include <QByteArray>

#include <functional>
#include <random>

#include "equipment/CalibrationRecords.h"
#include "equipment/OldCalibrationRecord.h"
#include "equipment/ToolDatabaseRecords.h"
#include "platform/RecordCodec.h"
#include "support/RecordChecks.h"

namespace {

// Fills a buffer with the low byte of successive mt19937 draws. The generator's output is fixed
// for a given seed, so a failing record can be reproduced from its seed alone.
QByteArray noise(int size, unsigned seed) {
    std::mt19937 gen(seed);
    QByteArray b(size, '\0');
    for (auto& c : b) c = char(gen() & 0xFF);
    return b;
}

// One field of the tool record: `set` writes it and `expected` must then stand at byte `offset`. A
// function is used so that a case can reach an indexed element such as ModeName(2) as easily as a
// plain field. Trailing blanks in `expected` are part of the check, since they show the padding
// after the text.
struct FieldCase {
    const char* field;
    int offset;
    std::function<void(ToolRecord&)> set;
    QByteArray expected;
};

// The expected bytes of a number come from RecordWriter at offset 0 of a buffer just wide enough
// for it. The cases therefore pin where a number lies and how wide it is, while the byte order is
// left to the codec.
QByteArray le16(qint16 v) {
    RecordWriter w(2);
    w.i16(0, v);
    return w.bytes();
}
QByteArray le32f(float v) {
    RecordWriter w(4);
    w.f32(0, v);
    return w.bytes();
}
// Comparing encoded bytes rather than values makes the check exact even for a Double such as
// 1.0025, which has no exact binary form.
QByteArray le64f(double v) {
    RecordWriter w(8);
    w.f64(0, v);
    return w.bytes();
}

}  // namespace

// These sizes are also the strides from one record to the next in the files, so a change to any of
// them moves every record that follows the first of its kind.
TEST(RecordLayout, SizesOfTheRecords) {
    EXPECT_EQ(ToolDatabaseHeader().toBytes().size(), 128);
    EXPECT_EQ(ToolRecord().toBytes().size(), 4000);
    EXPECT_EQ(WinchRecord().toBytes().size(), 1024);
    EXPECT_EQ(CalibrationFileHeader().toBytes().size(), 128);
    EXPECT_EQ(CalibrationRecord().toBytes().size(), 600);
}

// Two fields sharing a byte would overwrite each other, and a byte in no field would have nothing
// to carry it through a read and a write. The older calibration record is held to the same rule.
TEST(RecordLayout, EveryByteOfEveryRecordBelongsToExactlyOneField) {
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(ToolDatabaseHeader);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(ToolRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(WinchRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(CalibrationFileHeader);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(CalibrationRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(OldCalibrationRecord);
}

// Record numbers start at 1 and the 128-byte header comes first, so tool 3 starts at 128 + 2 *
// 4000 = 8128. Winches follow the last tool: winch 2 after 3 tools starts at 128 + 3 * 4000 + 1 *
// 1024 = 13152.
TEST(RecordLayout, RecordPositionsInTheFiles) {
    EXPECT_EQ(toolRecordOffset(1), 128);
    EXPECT_EQ(toolRecordOffset(3), 128 + 2 * 4000);
    // The second winch of a file of 3 tools and 2 winches.
    EXPECT_EQ(winchRecordOffset(3, 2), 13152);
    // Without tools the winches begin directly after the header.
    EXPECT_EQ(winchRecordOffset(0, 1), 128);
    EXPECT_EQ(calibrationRecordOffset(1), 128);
    EXPECT_EQ(calibrationRecordOffset(6), 128 + 5 * 600);
}

TEST(RecordLayout, ToolRecordFieldsLieAtTheirOffsets) {
    // In the two-index fields the first index runs fastest. SensorName(1,1), (2,1) and (1,2) lie
    // at 142, 162 and 182, so element (m,s) is at 142 + 20 * ((m - 1) + 2 * (s - 1)), which gives
    // 142 + 20 * 39 = 922 for (2,20).
    const std::vector<FieldCase> cases = {
        {"ToolID", 4, [](ToolRecord& t) { t.ToolID = "K305"; }, "K305    "},
        {"Description", 12, [](ToolRecord& t) { t.Description = "Dev"; }, "Dev"},
        {"ModeName(2)", 62, [](ToolRecord& t) { t.ModeName(2) = "MUX"; }, "MUX       "},
        {"SerialNumber", 72, [](ToolRecord& t) { t.SerialNumber = "SN9"; }, "SN9 "},
        {"FileIdentifier(2)", 104, [](ToolRecord& t) { t.FileIdentifier(2) = "DEN"; }, "DEN "},
        {"ToolLength", 116, [](ToolRecord& t) { t.ToolLength = 212.5f; }, le32f(212.5f)},
        {"DualMode", 120, [](ToolRecord& t) { t.DualMode = -1; }, le16(-1)},
        {"Selected", 122, [](ToolRecord& t) { t.Selected = -1; }, le16(-1)},
        {"BridleFlag", 124, [](ToolRecord& t) { t.BridleFlag = -1; }, le16(-1)},
        {"BridleLength", 126, [](ToolRecord& t) { t.BridleLength = 300; }, le32f(300)},
        {"BridleElectrode", 130, [](ToolRecord& t) { t.BridleElectrode = 40; }, le32f(40)},
        {"OffsetsCorrected", 134, [](ToolRecord& t) { t.OffsetsCorrected = -1; }, le16(-1)},
        {"CaliperArm", 136, [](ToolRecord& t) { t.CaliperArm = -1; }, le16(-1)},
        {"SensorCount(2)", 140, [](ToolRecord& t) { t.SensorCount(2) = 7; }, le16(7)},
        {"SensorName(1,1)", 142, [](ToolRecord& t) { t.SensorName(1, 1) = "GAMMA"; }, "GAMMA "},
        {"SensorName(2,1)", 162, [](ToolRecord& t) { t.SensorName(2, 1) = "B"; }, "B "},
        {"SensorName(1,2)", 182, [](ToolRecord& t) { t.SensorName(1, 2) = "C"; }, "C "},
        {"SensorName(2,20)", 922, [](ToolRecord& t) { t.SensorName(2, 20) = "Z"; }, "Z "},
        {"SensorUnits(1,2)", 974, [](ToolRecord& t) { t.SensorUnits(1, 2) = "API"; }, "API "},
        {"SensorOffset(2,1)", 1586, [](ToolRecord& t) { t.SensorOffset(2, 1) = 35; }, le32f(35)},
        {"CalibGroupName(2)", 1772, [](ToolRecord& t) { t.CalibGroupName(2) = "G"; }, "G "},
        {"CalibGroup(1,2)", 1806, [](ToolRecord& t) { t.CalibGroup(1, 2) = 3; }, le16(3)},
        {"CpsMin(1,1)", 2522, [](ToolRecord& t) { t.CpsMin(1, 1) = 5; }, le32f(5)},
        {"CpsMax(2,1)", 2686, [](ToolRecord& t) { t.CpsMax(2, 1) = 500; }, le32f(500)},
        {"CalMin(1,2)", 2850, [](ToolRecord& t) { t.CalMin(1, 2) = -1; }, le32f(-1)},
        {"CalMax(2,20)", 3158, [](ToolRecord& t) { t.CalMax(2, 20) = 9; }, le32f(9)},
        {"ICommand(2)", 3182, [](ToolRecord& t) { t.ICommand(2) = "A1,B1"; }, "A1,B1 "},
        {"PowerCommandVek2(1,2)", 3222,
         [](ToolRecord& t) { t.PowerCommandVek2(1, 2) = "P1+A,A40"; }, "P1+A,A40  "},
        {"PowerCommandVek2(2,1)", 3212,
         [](ToolRecord& t) { t.PowerCommandVek2(2, 1) = "P1+A,A24"; }, "P1+A,A24  "},
        {"PowerCommandVek4(1,3)", 3282, [](ToolRecord& t) { t.PowerCommandVek4(1, 3) = "PA70"; },
         "PA70 "},
        {"PowerCommandVek4(2,4)", 3312, [](ToolRecord& t) { t.PowerCommandVek4(2, 4) = "PA95"; },
         "PA95 "},
        {"ThresholdCommand(2)", 3332, [](ToolRecord& t) { t.ThresholdCommand(2) = "30"; }, "30 "},
        {"WinchThreshold(2,3)", 3392, [](ToolRecord& t) { t.WinchThreshold(2, 3) = "45"; }, "45 "},
        {"ThresholdWinch(3)", 3482, [](ToolRecord& t) { t.ThresholdWinch(3) = "W"; }, "W "},
        {"StartCommand(2)", 3602, [](ToolRecord& t) { t.StartCommand(2) = "IA1"; }, "IA1 "},
        {"MaxCurrent", 3622, [](ToolRecord& t) { t.MaxCurrent = 120; }, le16(120)},
    };
    for (const auto& c : cases) {
        // A fresh record for each case keeps a value set by an earlier case from standing in for
        // this one.
        ToolRecord t;
        c.set(t);
        const QByteArray bytes = t.toBytes();
        // Only as many bytes as `expected` holds are compared, so "Dev" checks the start of
        // Description and not its padding.
        EXPECT_EQ(bytes.mid(c.offset, c.expected.size()), c.expected) << c.field;
        // And it reads back from there.
        EXPECT_EQ(ToolRecord::fromBytes(bytes).toBytes(), bytes) << c.field;
    }
}

TEST(RecordLayout, HeaderAndWinchFieldsLieAtTheirOffsets) {
    ToolDatabaseHeader h;
    h.DatabaseVersion = "1.05";
    h.DatabaseDate = "14-Mar-2024";
    h.ToolCount = 3;
    h.WinchCount = 2;
    h.CriticalVersion = "1.00";
    const QByteArray hb = h.toBytes();
    EXPECT_EQ(hb.mid(0, 10), QByteArray("1.05      "));
    EXPECT_EQ(hb.mid(10, 20), QByteArray("14-Mar-2024         "));
    EXPECT_EQ(hb.mid(30, 2), le16(3));
    EXPECT_EQ(hb.mid(32, 2), le16(2));
    EXPECT_EQ(hb.mid(54, 10), QByteArray("1.00      "));

    WinchRecord w;
    w.WinchID = "W500";
    w.Description = "Minilog 500";
    w.SerialNumber = "W-17";
    w.WinchType = 4;
    w.DepthFactor = 1.0025;
    w.Selected = -1;
    w.CableLength = 500;
    const QByteArray wb = w.toBytes();
    EXPECT_EQ(wb.mid(0, 8), QByteArray("W500    "));
    EXPECT_EQ(wb.mid(8, 11), QByteArray("Minilog 500"));
    // The fifth byte takes in the first blank of the padding after the four characters of the
    // serial number.
    EXPECT_EQ(wb.mid(48, 5), QByteArray("W-17 "));
    EXPECT_EQ(wb.mid(68, 2), le16(4));
    EXPECT_EQ(wb.mid(80, 8), le64f(1.0025));
    EXPECT_EQ(wb.mid(88, 2), le16(-1));
    EXPECT_EQ(wb.mid(90, 2), le16(500));
}

// High elements of the arrays are set on purpose: together with the field before or after them
// they pin both the element width and the array's start.
TEST(RecordLayout, CalibrationRecordFieldsLieAtTheirOffsets) {
    CalibrationRecord c;
    c.ToolID = "K120";
    c.SensorName = "GAMMA";
    c.CalSource = "Field";
    c.CalReference = "140324-00106";
    c.CalPoints = 3;
    c.PointCounts(2) = 150.5f;
    c.PointValues(20) = 7.25f;
    c.Units = "API";
    c.FitOrder = 2;
    c.Coefficients(3) = 0.125;
    c.CountMin = -100;
    c.CountMax = 30000;
    c.LatestFlag = -1;
    c.PrintedFlag = -1;
    const QByteArray b = c.toBytes();
    EXPECT_EQ(b.mid(0, 8), QByteArray("K120    "));
    EXPECT_EQ(b.mid(68, 6), QByteArray("GAMMA "));
    EXPECT_EQ(b.mid(88, 10), QByteArray("Field     "));
    EXPECT_EQ(b.mid(118, 12), QByteArray("140324-00106"));
    EXPECT_EQ(b.mid(160, 2), le16(3));
    // Counts are 4-byte Singles, so the second at 166 puts the first at 162, right behind the
    // 2-byte CalPoints at 160.
    EXPECT_EQ(b.mid(166, 4), le32f(150.5f));
    // Value 20 at 318 puts value 1 at 318 - 19 * 4 = 242, which is where 20 counts starting at 162
    // end. Units follows at 322.
    EXPECT_EQ(b.mid(318, 4), le32f(7.25f));
    EXPECT_EQ(b.mid(322, 4), QByteArray("API "));
    EXPECT_EQ(b.mid(388, 2), le16(2));
    // Coefficients are 8-byte Doubles: the third at 406 puts the first at 390, directly after
    // FitOrder.
    EXPECT_EQ(b.mid(406, 8), le64f(0.125));
    EXPECT_EQ(b.mid(550, 2), le16(-100));
    EXPECT_EQ(b.mid(552, 2), le16(30000));
    EXPECT_EQ(b.mid(554, 2), le16(-1));
    EXPECT_EQ(b.mid(556, 2), le16(-1));

    CalibrationFileHeader h;
    h.CalFileVersion = "201";
    h.CalFileDate = "31-Aug-2002";
    EXPECT_EQ(h.toBytes().left(30), QByteArray("201       31-Aug-2002         "));
    // The 98 bytes after version and date are zeros in a new header, not blanks like the text
    // padding.
    EXPECT_EQ(h.toBytes().mid(30), QByteArray(98, '\0'));
}

TEST(RecordLayout, EveryRecordRoundTripsByteForByte) {
    // Whatever a file holds, spares included, a record read and written back is unchanged.
    for (unsigned seed = 1; seed <= 3; ++seed) {
        // Random bytes give text fields unprintable characters and can give number fields odd bit
        // patterns such as NaN. The comparison is on bytes because a NaN never equals itself, and
        // any trimming or normalising on the way through would show up here.
        const QByteArray tool = noise(4000, seed);
        EXPECT_EQ(ToolRecord::fromBytes(tool).toBytes(), tool);
        const QByteArray winch = noise(1024, seed);
        EXPECT_EQ(WinchRecord::fromBytes(winch).toBytes(), winch);
        const QByteArray header = noise(128, seed);
        EXPECT_EQ(ToolDatabaseHeader::fromBytes(header).toBytes(), header);
        const QByteArray cal = noise(600, seed);
        EXPECT_EQ(CalibrationRecord::fromBytes(cal).toBytes(), cal);
        // The same noise serves both kinds of header, as each is 128 bytes long.
        EXPECT_EQ(CalibrationFileHeader::fromBytes(header).toBytes(), header);
    }
}

// Assignment pads short text with blanks and cuts long text to the field's width: "K305" becomes 8
// characters and 50 become 40. Code comparing `str()` with a bare name must allow for the blanks.
TEST(RecordLayout, FixedTextFieldsKeepTheirWidth) {
    ToolRecord t;
    t.ToolID = "K305";
    EXPECT_EQ(t.ToolID.str(), "K305    ");
    t.Description = QString(50, 'x');
    EXPECT_EQ(t.Description.str().size(), 40);
    // A text field never assigned reads as blanks over its full width, not as empty text.
    EXPECT_EQ(ToolRecord().SerialNumber.str(), QString(20, ' '));
}

// Indexes start at 1, and one outside its range must raise a fault rather than reach the bytes of
// a neighbouring element or field.
TEST(RecordLayout, IndexOutsideAnArrayIsASubscriptFault) {
    ToolRecord t;
    try {
        t.SensorName(3, 1) = "x";
        // Reached only if the assignment raised nothing. The explicit try block is there so that
        // the fault's number can be checked as well as its type.
        FAIL() << "no fault";
    } catch (const platform::RuntimeFault& f) {
        EXPECT_EQ(f.number(), platform::errSubscript);
    }
    EXPECT_THROW(t.SensorCount(0), platform::RuntimeFault);
    // The second index is checked on its own: 4 is the last valid one, as the offset cases use
    // PowerCommandVek4(2,4).
    EXPECT_THROW(t.PowerCommandVek4(1, 5), platform::RuntimeFault);
}
