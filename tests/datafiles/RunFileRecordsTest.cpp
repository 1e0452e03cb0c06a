// Every field of every run-file record at the offset and width of the format's tables: setting one
// field of a blank record changes exactly the bytes of that field, little-endian.

#include "datafiles/RunFileRecords.h"

#include <QtEndian>

#include <functional>
#include <vector>

#include "datafiles/CompanionRecords.h"
#include "datafiles/RunFileIO.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "support/RecordChecks.h"
#include "support/TarvikTest.h"

namespace {

// Markers whose encodings hold no zero byte, so every byte of the field shows the change.
constexpr qint16 kI16 = 0x1234;
// Stored little-endian as 44 33 22 11. The four bytes differ, so a swapped order or a shifted
// field cannot give the same result.
constexpr qint32 kI32 = 0x11223344;
// The float encodes as 0x3F9E0419, so its four stored bytes are 19 04 9E 3F, none of them zero.
constexpr float kF32 = 1.2345f;
constexpr double kF64 = 1.2345;

// Builds the expected bytes of a 16-bit field. qToLittleEndian fixes the byte order whatever the
// host's own, so le16(0x1234) is 34 12 on any machine.
QByteArray le16(qint16 v) {
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(qint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}
// The float's bit pattern is stored, not a converted number; the expected bytes therefore match
// only a field that holds an IEEE single of four bytes.
QByteArray leF(float v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray leD(double v) {
    QByteArray b(8, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// One row of a record's table: where a field starts, the bytes it must hold once set, and how to
// set it. The length of the expected bytes also serves as the field's width, so no separate width
// is kept.
template <class R>
struct Field {
    // Printed with each failed check, since one loop covers a whole table and the source position
    // alone would not tell which field failed.
    QString name;
    int offset;
    QByteArray expected;
    // Takes the record by reference and changes one field of it; any other change it made would
    // show as a difference outside the field's range.
    std::function<void(R&)> set;
};

// Makes a row for a text field of the given width. The value fills the field completely, so
// padding plays no part and both end bytes must change from the blank record.
template <class R>
Field<R> text(const QString& name, int offset, int width,
              std::function<void(R&, const QString&)> set) {
    // The closure below captures this string and the setter by value, because the row is used
    // after this function has returned.
    const QString x(width, QLatin1Char('X'));
    return {name, offset, QByteArray(width, 'X'), [set, x](R& r) { set(r, x); }};
}

// Checks one field: the blank record changes at [offset, offset + width) only, to `expected`.
template <class R>
void checkFields(int size, const std::vector<Field<R>>& fields) {
    // The reference for all comparisons: a record with nothing set, written out once. Each field
    // is then set in a fresh record, so one row's change cannot reach the next.
    const R blank{};
    const QByteArray base = blank.toBytes();
    // A wrong size must stop the function here, because the loop below indexes both arrays up to
    // size. The assertion leaves this function but not the test that called it, so a checkWhole
    // after it still runs.
    ASSERT_EQ(base.size(), size);
    for (const Field<R>& f : fields) {
        R r{};
        f.set(r);
        const QByteArray b = r.toBytes();
        ASSERT_EQ(b.size(), size) << f.name.toStdString();
        // These become the first and last places that differ from the blank record. For ScanLength
        // at offset 80 with four bytes they must end as 80 and 83. If setting the field changes
        // nothing, both stay -1 and the two checks below fail.
        int first = -1;
        int last = -1;
        for (int i = 0; i < size; ++i) {
            if (b.at(i) != base.at(i)) {
                if (first < 0) first = i;
                last = i;
            }
        }
        EXPECT_EQ(first, f.offset) << f.name.toStdString();
        EXPECT_EQ(last, f.offset + f.expected.size() - 1) << f.name.toStdString();
        // The first and last places say nothing of the bytes between them, nor of their order;
        // comparing the whole slice settles both.
        EXPECT_EQ(b.mid(f.offset, f.expected.size()), f.expected) << f.name.toStdString();
        // And the reader takes the field back from the same place.
        R back{};
        back.fromBytes(b);
        // Compares whole records, so the reader must bring back the set field and also leave the
        // others equal to their blank values.
        EXPECT_TRUE(back == r) << f.name.toStdString();
    }
}

// Bytes below 0x80 (no NaN patterns), different at every place.
QByteArray patterned(int size) {
    // The values run from 1 to 127, starting 12, 49, 86. As 127 is prime, 127 bytes in a row are
    // distinct and the sequence then repeats, so neighbouring bytes differ. With the top bit clear
    // in each byte, the exponent of a float or double can never be all ones, which is what a NaN
    // needs; a NaN might not survive being read and written unchanged.
    QByteArray b(size, 0);
    for (int i = 0; i < size; ++i) b[i] = char((i * 37 + 11) % 127 + 1);
    return b;
}

// Every byte of the record belongs to a field: bytes read and written again come back unchanged.
template <class R>
void checkWhole(int size) {
    // Complements checkFields, whose tables list just the ends of long arrays: the elements
    // between them are covered here. The pattern holds no zero, so a gap that the writer leaves as
    // zero shows up as a difference.
    const QByteArray bytes = patterned(size);
    R r{};
    r.fromBytes(bytes);
    EXPECT_EQ(r.toBytes(), bytes);
}

// A macro rather than a member pointer, because the field argument may be a path such as
// Logs[0].LogName, and the same token also gives the row its name. R is passed to text explicitly,
// since it could not be deduced from a lambda.
#define F_TEXT(R, field, off, w) \
    text<R>(#field, off, w, [](R& r, const QString& x) { r.field = x; })
// The index counts from 1, as in the format's tables, while the C++ array counts from 0:
// ChannelName with i = 20 sets ChannelName[19] and is reported as ChannelName(20).
#define F_TEXT_AT(R, field, i, off, w) \
    text<R>(#field "(" #i ")", off, w, [](R& r, const QString& x) { r.field[i - 1] = x; })
// The value set and the bytes expected come from the same constant; keep the two together when
// changing a marker.
#define F_I16(R, field, off)                                   \
    Field<R> {                                                 \
#field, off, le16(kI16), [](R & r) { r.field = kI16; } \
    }
#define F_I32(R, field, off)                                   \
    Field<R> {                                                 \
#field, off, le32(kI32), [](R & r) { r.field = kI32; } \
    }
#define F_F32(R, field, off)                                  \
    Field<R> {                                                \
#field, off, leF(kF32), [](R & r) { r.field = kF32; } \
    }
#define F_F64(R, field, off)                                  \
    Field<R> {                                                \
#field, off, leD(kF64), [](R & r) { r.field = kF64; } \
    }
#define F_I16_AT(R, field, i, off)                                               \
    Field<R> {                                                                   \
#field "(" #i ")", off, le16(kI16), [](R & r) { r.field[i - 1] = kI16; } \
    }
#define F_F32_AT(R, field, i, off)                                              \
    Field<R> {                                                                  \
#field "(" #i ")", off, leF(kF32), [](R & r) { r.field[i - 1] = kF32; } \
    }
// c is the channel and p the point, both counted from 1. The member is indexed channel first,
// while the caller gives the file offset separately, so the test can pin a file order that differs
// from the order of the array in memory.
#define F_I32_CP(R, field, c, p, off)                                                          \
    Field<R> {                                                                                 \
#field "(" #c "," #p ")", off, le32(kI32), [](R & r) { r.field[c - 1][p - 1] = kI32; } \
    }
#define F_F32_CP(R, field, c, p, off)                                                         \
    Field<R> {                                                                                \
#field "(" #c "," #p ")", off, leF(kF32), [](R & r) { r.field[c - 1][p - 1] = kF32; } \
    }
// As for the other channel-and-point arrays, but with eight bytes an element, so the next channel
// lies 8 bytes on and the next point 160.
#define F_F64_CP(R, field, c, p, off)                                                         \
    Field<R> {                                                                                \
#field "(" #c "," #p ")", off, leD(kF64), [](R & r) { r.field[c - 1][p - 1] = kF64; } \
    }

}  // namespace

class RunFileRecordsTest : public TarvikTest {};

// RecordLengths is pinned by its ends: element 1 at 66 and element 7 at 66 + 6 x 2 = 78, which
// leaves ScanLength to start at 80. The last row ends at 90 + 38 = 128, the size of the record.
TEST_F(RunFileRecordsTest, FileHeaderFields) {
    using R = RunFileHeader;
    checkFields<R>(128, {
                            F_TEXT(R, Signature, 0, 6),
                            F_TEXT(R, ToolMode, 6, 10),
                            F_I16(R, HeaderLength, 16),
                            F_I16(R, VersionMajor, 18),
                            F_I16(R, VersionMinor, 20),
                            F_TEXT(R, InterfaceName, 22, 12),
                            F_TEXT(R, InterfaceFirmware, 34, 12),
                            F_TEXT(R, ToolFirmware, 46, 12),
                            F_TEXT(R, Spare1, 58, 6),
                            F_I16(R, DataStart, 64),
                            F_I16_AT(R, RecordLengths, 1, 66),
                            F_I16_AT(R, RecordLengths, 7, 78),
                            F_I32(R, ScanLength, 80),
                            F_I16(R, ReadOnly, 84),
                            F_I16(R, TrailerLength, 86),
                            F_I16(R, SpareInteger, 88),
                            F_TEXT(R, Spare2, 90, 38),
                        });
    // Covers what the rows leave out, here elements 2 to 6 of RecordLengths.
    checkWhole<R>(128);
}

// Fields follow one another without alignment gaps: PermanentDatum, a float, starts at 230, which
// is not a multiple of four. A plain memory copy of a naturally aligned struct would not match
// these offsets.
TEST_F(RunFileRecordsTest, HoleHeaderFields) {
    using R = RunHoleHeader;
    checkFields<R>(1024, {
                             F_TEXT(R, HoleID, 0, 10),
                             F_TEXT(R, HoleName, 10, 20),
                             F_TEXT(R, Company, 30, 30),
                             F_TEXT(R, Area, 60, 30),
                             F_TEXT(R, Loggingday, 90, 10),
                             F_TEXT(R, Loggingdate, 100, 12),
                             F_TEXT(R, LoggingTime, 112, 10),
                             F_TEXT(R, SamplingMethod, 122, 6),
                             F_F32(R, SamplingStep, 128),
                             F_TEXT(R, DepthUnits, 132, 6),
                             F_I16(R, NullValue, 138),
                             F_TEXT(R, Contractor, 140, 30),
                             F_TEXT(R, Prospect, 170, 30),
                             F_TEXT(R, Operator, 200, 30),
                             F_F32(R, PermanentDatum, 230),
                             F_F32(R, CollarElevation, 234),
                             F_TEXT(R, HoleCoordinates, 238, 30),
                             F_F32(R, HoleDiameter, 268),
                             F_F32(R, DrillerDepth, 272),
                             F_TEXT(R, CasingType, 276, 20),
                             F_F32(R, CasingDepth, 296),
                             F_F32(R, CasingDiameter, 300),
                             F_F32(R, CasingThickness, 304),
                             F_TEXT(R, FluidType, 308, 20),
                             F_F32(R, FluidLevel, 328),
                             F_TEXT(R, FileKind, 332, 10),
                             F_TEXT(R, ToolType, 342, 10),
                             F_I16(R, SonicSamples, 352),
                             F_I16(R, WaveformCount, 354),
                             F_I16(R, SpareInteger, 356),
                             F_F32(R, Declination, 358),
                             F_F32(R, HoleAzimuth, 362),
                             F_F32(R, HoleInclination, 366),
                             F_TEXT(R, Spare1, 370, 454),
                             F_TEXT(R, SystemVersion, 824, 100),
                             F_TEXT(R, SystemMemory, 924, 50),
                             F_TEXT(R, Spare2, 974, 50),
                         });
    checkWhole<R>(1024);
}

// DepthFactor is the one double here and takes 72 to 79, so Spare starts at 80 and its 432
// characters end the record at 512.
TEST_F(RunFileRecordsTest, WinchRecordFields) {
    using R = RunWinchRecord;
    checkFields<R>(512, {
                            F_TEXT(R, WinchID, 0, 8),
                            F_TEXT(R, Description, 8, 40),
                            F_TEXT(R, SerialNumber, 48, 20),
                            F_I16(R, WinchType, 68),
                            F_I16(R, CableLength, 70),
                            F_F64(R, DepthFactor, 72),
                            F_TEXT(R, Spare, 80, 432),
                        });
    checkWhole<R>(512);
}

// The per-channel arrays have 20 elements each, checked at both ends. ChannelName is 20 x 20 = 400
// bytes, from 98 up to ChannelUnits at 498; that takes 20 x 16 = 320 bytes, up to 818. The five
// float arrays then follow 80 bytes apart.
TEST_F(RunFileRecordsTest, ToolRecordFields) {
    using R = RunToolRecord;
    checkFields<R>(1500, {
                             F_TEXT(R, ToolID, 0, 8),
                             F_TEXT(R, Description, 8, 40),
                             F_TEXT(R, SerialNumber, 48, 20),
                             F_F32(R, ToolLength, 68),
                             F_I16(R, Mode, 72),
                             F_TEXT(R, FileIdentifier, 74, 12),
                             F_TEXT(R, Spare1, 86, 10),
                             F_I16(R, Channels, 96),
                             F_TEXT_AT(R, ChannelName, 1, 98, 20),
                             F_TEXT_AT(R, ChannelName, 20, 98 + 19 * 20, 20),
                             F_TEXT_AT(R, ChannelUnits, 1, 498, 16),
                             F_TEXT_AT(R, ChannelUnits, 20, 498 + 19 * 16, 16),
                             F_F32_AT(R, SensorOffset, 1, 818),
                             F_F32_AT(R, SensorOffset, 20, 818 + 19 * 4),
                             F_F32_AT(R, CpsMin, 1, 898),
                             F_F32_AT(R, CpsMin, 20, 898 + 19 * 4),
                             F_F32_AT(R, CpsMax, 1, 978),
                             F_F32_AT(R, CpsMax, 20, 978 + 19 * 4),
                             F_F32_AT(R, CalMin, 1, 1058),
                             F_F32_AT(R, CalMin, 20, 1058 + 19 * 4),
                             F_F32_AT(R, CalMax, 1, 1138),
                             F_F32_AT(R, CalMax, 20, 1138 + 19 * 4),
                             F_TEXT(R, Spare2, 1218, 20),
                             F_TEXT(R, Spare3, 1238, 10),
                             F_I16(R, BridleFlag, 1248),
                             F_F32(R, BridleLength, 1250),
                             F_I16(R, BridleOffsetFlag, 1254),
                             F_I16_AT(R, EditedScans, 1, 1256),
                             F_I16_AT(R, EditedScans, 20, 1256 + 19 * 2),
                             F_I16(R, CaliperArm, 1296),
                             F_TEXT(R, Spare4, 1298, 202),
                         });
    checkWhole<R>(1500);
}

// The pair PointCounts(2,1) at 4124 and PointCounts(1,2) at 4200 fixes which index runs fastest;
// with the order swapped the two offsets would change places. The last element checks the full
// extent: 4120 + 4 x (19 + 20 x 19) = 5716, and its four bytes end where PointValues begins, at
// 5720.
TEST_F(RunFileRecordsTest, CalibrationRecordFields) {
    using R = RunCalibrationRecord;
    // Channel-and-point arrays: the channel varies fastest, (c, p) at F + w((c-1) + 20(p-1)).
    checkFields<R>(12000, {
                              F_TEXT_AT(R, CalSource, 1, 0, 10),
                              F_TEXT_AT(R, CalSource, 20, 190, 10),
                              F_TEXT_AT(R, CalType, 1, 200, 20),
                              F_TEXT_AT(R, CalType, 20, 580, 20),
                              F_TEXT_AT(R, CalReference, 1, 600, 20),
                              F_TEXT_AT(R, CalReferenceAtLogging, 1, 1000, 20),
                              F_TEXT_AT(R, CalDate, 1, 1400, 12),
                              F_TEXT_AT(R, CalDate, 20, 1628, 12),
                              F_TEXT_AT(R, CalTime, 1, 1640, 10),
                              F_TEXT_AT(R, CalDateAtLogging, 1, 1840, 12),
                              F_TEXT_AT(R, CalUser, 1, 2080, 20),
                              F_TEXT_AT(R, CalUserAtLogging, 1, 2480, 20),
                              F_TEXT_AT(R, CalPlace, 1, 2880, 30),
                              F_TEXT_AT(R, CalPlaceAtLogging, 1, 3480, 30),
                              F_TEXT_AT(R, CalPlaceAtLogging, 20, 4050, 30),
                              F_I16_AT(R, CalPoints, 1, 4080),
                              F_I32_CP(R, PointCounts, 1, 1, 4120),
                              F_I32_CP(R, PointCounts, 2, 1, 4124),
                              F_I32_CP(R, PointCounts, 1, 2, 4200),
                              F_I32_CP(R, PointCounts, 20, 20, 5716),
                              F_F32_CP(R, PointValues, 1, 1, 5720),
                              F_F32_CP(R, PointValues, 1, 2, 5800),
                              F_F32_CP(R, PointValues, 20, 20, 7316),
                              F_TEXT_AT(R, Units, 1, 7320, 16),
                              F_TEXT_AT(R, Units, 20, 7624, 16),
                              F_I16_AT(R, FitOrder, 1, 7640),
                              F_I16_AT(R, FitOrder, 20, 7678),
                              F_F64_CP(R, Coefficients, 1, 1, 7680),
                              F_F64_CP(R, Coefficients, 2, 1, 7688),
                              F_F64_CP(R, Coefficients, 1, 2, 7840),
                              F_F64_CP(R, Coefficients, 20, 20, 10872),
                              F_I16_AT(R, CountMin, 1, 10880),
                              F_I16_AT(R, CountMax, 1, 10920),
                              F_I16_AT(R, CountMax, 20, 10958),
                              F_TEXT(R, Spare, 10960, 1040),
                          });
    // The rows sample this record thinly, with many arrays checked at their first element alone,
    // so this check carries the rest of the 12000 bytes.
    checkWhole<R>(12000);
}

// The record holds 20 log entries of 80 bytes each, from 200 to 1800. The first entry's first
// field and the last entry's last field pin both the start and the stride: 200 + 19 x 80 + 74 =
// 1794, plus 6 characters, is where the comment lines begin.
TEST_F(RunFileRecordsTest, PrintSettingsFields) {
    using R = PrintSettingsRecord;
    checkFields<R>(2000, {
                             F_TEXT(R, PrinterName, 0, 40),
                             F_TEXT(R, PrintDate, 40, 12),
                             F_TEXT(R, PrintTime, 52, 10),
                             F_F32(R, RangeStart, 62),
                             F_F32(R, RangeEnd, 66),
                             F_TEXT(R, Spare1, 70, 30),
                             F_I16(R, Style, 100),
                             F_TEXT(R, vertunits, 102, 10),
                             F_TEXT(R, horizunits, 112, 10),
                             F_F32(R, widthpanel1, 122),
                             F_F32(R, widthpanel2, 126),
                             F_F32(R, majorhorizdivn, 130),
                             F_F32(R, minorhorizdivn, 134),
                             F_F32(R, vertscale, 138),
                             F_I16(R, vertannotation, 142),
                             F_F32(R, majorvertdivn, 144),
                             F_F32(R, minorvertdivn, 148),
                             F_I16(R, LogCount, 152),
                             F_I16(R, GridStyle, 154),
                             F_I16(R, FineGrid, 156),
                             F_F32(R, TrackWidth, 158),
                             F_I16(R, FullHeader, 162),
                             F_I16(R, ShowLithology, 164),
                             F_I16(R, StandardLines, 166),
                             F_I16(R, PageNumbers, 168),
                             F_TEXT(R, Spare2, 170, 30),
                             F_TEXT(R, Logs[0].LogName, 200, 20),
                             F_TEXT(R, Logs[19].Spare, 200 + 19 * 80 + 74, 6),
                             F_TEXT_AT(R, comment, 1, 1800, 50),
                             F_TEXT_AT(R, comment, 2, 1850, 50),
                             F_TEXT(R, Spare3, 1900, 100),
                         });
    checkWhole<R>(2000);

    using L = PrintLogRecord;
    // The entry is checked again on its own, with offsets from its own start; the settings record
    // above names just two of its fields. Its length of 80 is the stride used there, so a change
    // of size here moves everything after the logs.
    checkFields<L>(80, {
                           F_TEXT(L, LogName, 0, 20),
                           F_TEXT(L, Units, 20, 16),
                           F_I16(L, Calibrated, 36),
                           F_I16(L, Channel, 38),
                           F_I16(L, Panel, 40),
                           F_F32(L, Left, 42),
                           F_F32(L, Right, 46),
                           F_F32(L, LHS, 50),
                           F_F32(L, RHS, 54),
                           F_I16(L, LineStyle, 58),
                           F_I16(L, LineWidth, 60),
                           F_I16(L, Colour, 62),
                           F_I16(L, Wrap, 64),
                           F_TEXT(L, Filter, 66, 4),
                           F_F32(L, SensorOffset, 70),
                           F_TEXT(L, Spare, 74, 6),
                       });
}

// The history record is a two-byte count, 50 entries of 100 bytes and a tail. An entry is 12 + 8 +
// 80 characters, so the last text starts at 2 + 49 x 100 + 20 = 4922 and ends at 5002, where
// EditEntries begins.
TEST_F(RunFileRecordsTest, HistoryNotesAndTrailerFields) {
    using H = RunHistoryRecord;
    checkFields<H>(5024, {
                             F_I16(H, EntryCount, 0),
                             F_TEXT(H, Entries[0].EntryDate, 2, 12),
                             F_TEXT(H, Entries[0].EntryTime, 14, 8),
                             F_TEXT(H, Entries[0].EntryText, 22, 80),
                             F_TEXT(H, Entries[49].EntryText, 2 + 49 * 100 + 20, 80),
                             F_I16(H, EditEntries, 5002),
                             F_I16(H, RemovedEntries, 5004),
                             F_TEXT(H, Spare, 5006, 18),
                         });
    checkWhole<H>(5024);

    using N = RunNotesRecord;
    checkFields<N>(4000, {F_TEXT(N, NotesText, 0, 4000)});

    using T = ScanTrailer;
    // ElapsedTime is a 32-bit value at offset 6, straight after three 16-bit ones, so here too no
    // alignment gap may be put in.
    checkFields<T>(20, {
                           F_I16(T, ToolCurrent, 0),
                           F_I16(T, ToolVoltage, 2),
                           F_I16(T, AuxValue, 4),
                           F_I32(T, ElapsedTime, 6),
                           F_TEXT(T, Spare, 10, 10),
                       });
}

// Ties the size constants to the place of the first scan: the eight records lie end to end with
// nothing between them. With the sizes checked above the sum is 128 + 1024 + 512 + 1500 + 12000 +
// 2000 + 5024 + 4000 = 26188.
TEST_F(RunFileRecordsTest, TheRecordsFillTheHeaderUpToTheFirstScan) {
    EXPECT_EQ(runfile::FileHeaderSize + runfile::HoleHeaderSize + runfile::WinchRecordSize +
                  runfile::ToolRecordSize + runfile::CalibrationRecordSize +
                  runfile::PrintSettingsSize + runfile::HistoryRecordSize +
                  runfile::NotesRecordSize,
              runfile::DataStart);
    // The notes come last, so their end is the start of the scans. The number is written out, so
    // that constants changed together cannot still agree with each other and pass. It also fits
    // the signed 16-bit DataStart field of the file header.
    EXPECT_EQ(runfile::NotesOffset + runfile::NotesRecordSize, 26188);
}

// Takes each kind to its word, into the header field and back. The stored words are compared with
// their trailing blanks, as the field holds ten characters whatever the length of the word.
TEST_F(RunFileRecordsTest, EachFileKindReadsBackFromItsStoredWord) {
    const struct {
        RunFileKind kind;
        const char* stored;  // the field's ten characters
    } cases[] = {{RunFileKind::Original, "ORIGINAL  "},
                 {RunFileKind::Spliced, "SPLICED   "},
                 {RunFileKind::Merged, "MERGED    "},
                 {RunFileKind::OldRuvo, "OLD RUVO  "}};
    // The reader gets the padded field, not the bare word, so it has to accept the blanks that
    // fill the field.
    for (const auto& c : cases) {
        RunHoleHeader hole;
        hole.FileKind = runFileKindField(c.kind);
        EXPECT_EQ(hole.FileKind.str(), c.stored);
        EXPECT_EQ(runFileKindOfField(hole.FileKind), c.kind) << c.stored;
    }
    // Any other word, another letter case or a field never written, is none of them.
    for (const QString& other : {QString("spliced"), QString("OLDRUVO"), QString(10, ' '),
                                 QString(10, QChar(0)), QString("ORIGINAL") + QChar(0)})
        EXPECT_EQ(runFileKindOfField(other), RunFileKind::Other) << other.toStdString();
}

// The same round trip for the ToolMode field of the file header. Reading a mode must also ignore
// blanks on either side, while a NUL after the word makes it a different text: "MUX" followed by
// NUL gives Other.
TEST_F(RunFileRecordsTest, EachToolModeReadsBackFromItsStoredWord) {
    const struct {
        ToolModeKind mode;
        const char* stored;  // the header's ten characters
    } cases[] = {{ToolModeKind::Pulse, "PULSE     "},
                 {ToolModeKind::Mux, "MUX       "},
                 {ToolModeKind::Merged, "MERGED    "}};
    for (const auto& c : cases) {
        RunFileHeader h;
        h.ToolMode = toolModeField(c.mode);
        EXPECT_EQ(h.ToolMode.str(), c.stored);
        EXPECT_EQ(toolModeOfField(h.ToolMode), c.mode) << c.stored;
        // A tool's mode name as typed, blanks around it.
        EXPECT_EQ(toolModeOfField(" " + toolModeField(c.mode) + " "), c.mode);
    }
    // Another letter case, another mode's name or a field never written is none of them: the
    // threshold level alone reads a mode name in any case, by reading it in capitals.
    for (const QString& other :
         {QString("mux"), QString("Pulse"), QString("SONIC"), QString(10, ' '),
          QString(10, QChar(0)), QString("MUX") + QChar(0)})
        EXPECT_EQ(toolModeOfField(other), ToolModeKind::Other) << other.toStdString();
    // Capitals are the caller's job: toolModeOfField itself compares case exactly, so "mux" is
    // recognised only once it has been raised to "MUX".
    EXPECT_EQ(toolModeOfField(QString("mux").toUpper()), ToolModeKind::Mux);
    EXPECT_EQ(toolModeField(ToolModeKind::Other), "");
}

TEST_F(RunFileRecordsTest, TextReadBackKeepsNulsAndBlanksAsStored) {
    // Fields no writer touched hold NUL characters in a file; they read back as stored.
    RunFileHeader h;
    // Starts from a record of NULs, and the replacement has the same length as what it replaces,
    // so the array stays 128 bytes long. Offset 22 is InterfaceName, 12 characters wide: four
    // letters, then eight NULs.
    QByteArray bytes(128, '\0');
    bytes.replace(22, 4, "Vek4");
    h.fromBytes(bytes);
    // The expected text is built with its NULs counted out, since they are part of the value; a
    // reader that stopped at the first NUL would give four characters and fail.
    EXPECT_EQ(h.InterfaceName.str(), QString("Vek4") + QString(8, QChar(0)));
    // Reading and writing a file again must not turn its NULs into blanks, or untouched fields
    // would change on disk.
    EXPECT_EQ(h.toBytes(), bytes);
}

// Adds what a read-and-write round trip cannot show: two fields over the same byte would read the
// same value and write it back unchanged. It also takes in records that have no offset table in
// these tests, such as ScanStart and LithologyRecord.
TEST_F(RunFileRecordsTest, EveryByteOfEveryRecordBelongsToExactlyOneField) {
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(RunFileHeader);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(RunHoleHeader);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(RunWinchRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(RunToolRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(RunCalibrationRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(PrintLogRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(PrintSettingsRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(HistoryEntry);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(RunHistoryRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(RunNotesRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(ScanTrailer);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(ScanStart);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(HoleDetailsRecord);
    EXPECT_EVERY_BYTE_IN_ONE_FIELD(LithologyRecord);
}

// Scans have no fixed size, so the layout is checked with small counts. The count is given to the
// constructor and is not among the bytes checked here; a record to decode into is built with the
// same count as the one encoded.
TEST_F(RunFileRecordsTest, AScanRecordIsLaidOutByItsChannelsOrSamples) {
    // Six file channels: the speed and five sensors.
    ChannelScanRecord scan(6);
    scan.Depth = 1111;
    scan.TimeStep = 2222;
    // Gives 1007, 2007 up to 6007, a different value for each channel, so that two channels
    // exchanged would be noticed.
    for (int c = 1; c <= 6; ++c) scan.Channels[size_t(c - 1)] = 1000 * c + 7;
    scan.Trailer.ElapsedTime = 77;
    scan.Trailer.AuxValue = -5;
    const QByteArray b = record::encode(scan);
    // Depth and time step take 8 bytes, the six channels 24 and the trailer 20, together 52.
    ASSERT_EQ(b.size(), 4 * 6 + 28);
    const RecordReader r(b);
    EXPECT_EQ(r.i32(0), 1111);
    EXPECT_EQ(r.i32(4), 2222);
    EXPECT_EQ(r.i32(8), 1007);  // channel 1, the speed
    // The sensors follow the speed directly: channel 2 is at 12 and channel 6 at 28, and the
    // trailer starts at 32.
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(r.i32(12 + 4 * (c - 2)), 1000 * c + 7) << c;
    // The trailer's own offsets, 4 for AuxValue and 6 for ElapsedTime, are added to its start at 4
    // x 6 + 8 = 32. The negative value shows that the sign survives the 16-bit field.
    EXPECT_EQ(r.i16(4 * 6 + 8 + 4), -5);
    EXPECT_EQ(r.i32(4 * 6 + 8 + 6), 77);
    ChannelScanRecord back(6);
    record::decode(b, back);
    EXPECT_EQ(back, scan);

    // A recorded sonic scan of N samples a waveform is 48 + 4N bytes.
    constexpr int N = 3;
    // The constructor takes the samples of both waveforms together, so N = 3 gives six.
    SonicScanRecord sonic(2 * N);
    sonic.Depth = 5;
    sonic.TimeStep = 6;
    sonic.Speed = 250;
    // Fills waveform 1 with 1, 2, 3 and waveform 2 with -1, -2, -3. The sign tells the waveforms
    // apart and the size gives the place, so interleaved samples would fail the checks below.
    for (int k = 0; k < 2 * N; ++k) sonic.Samples[size_t(k)] = qint16(k < N ? k + 1 : -(k - N + 1));
    sonic.Trailer.ElapsedTime = 99;
    const QByteArray s = record::encode(sonic);
    // For N = 3 this is 60 bytes: depth, time step and speed to 12, samples to 24, sixteen further
    // bytes to 40, and the trailer's 20.
    ASSERT_EQ(s.size(), 48 + 4 * N);
    const RecordReader t(s);
    EXPECT_EQ(t.i32(8), 250);
    EXPECT_EQ(t.i16(12), 1);                // waveform 1, sample 1
    EXPECT_EQ(t.i16(12 + 2 * (N - 1)), N);  // waveform 1, sample N
    EXPECT_EQ(t.i16(12 + 2 * N), -1);       // waveform 2, sample 1
    // The sixteen bytes between the samples and the trailer are zero in a scan where nothing has
    // set them, but they still count in its length and move the trailer to 28 + 4N.
    EXPECT_EQ(s.mid(12 + 4 * N, 16), QByteArray(16, '\0'));
    EXPECT_EQ(t.i32(28 + 4 * N + 6), 99);
    SonicScanRecord sonicBack(2 * N);
    record::decode(s, sonicBack);
    EXPECT_EQ(sonicBack, sonic);
}

TEST_F(RunFileRecordsTest, EveryByteOfAScanBelongsToExactlyOneField) {
    // A scan's length is the header's ScanLength: 4 x (S + 1) + 28 for S sensors, and for a sonic
    // mode of six sensors 4 x (S - 1) + 28 + 4N.
    for (int sensors : {0, 1, 15, runfile::MaxChannels - 1}) {
        // Adds the count to the message of a failure inside the loop, which would otherwise look
        // the same for each turn.
        SCOPED_TRACE(sensors);
        const ChannelScanRecord scan(sensors + 1);
        EXPECT_EQ(scan.size(), 4 * (sensors + 1) + 28);
        EXPECT_EVERY_BYTE_OF_IN_ONE_FIELD(scan);
    }
    // Zero samples must still give a whole record of 48 bytes; 2000 samples a waveform give 8048.
    for (int n : {0, 1, 2000}) {
        SCOPED_TRACE(n);
        const SonicScanRecord sonic(2 * n);
        EXPECT_EQ(sonic.size(), 4 * (6 - 1) + 28 + 4 * n);
        EXPECT_EVERY_BYTE_OF_IN_ONE_FIELD(sonic);
    }
}

// Both layouts begin with the depth as a 32-bit value, so it can be read from a scan's offset
// without knowing the channel or sample count. The test puts one scan of each kind in a single
// file to show it.
TEST_F(RunFileRecordsTest, AScansDepthIsReadAloneWhateverItsLayout) {
    ChannelScanRecord scan(3);
    scan.Depth = -1234;
    scan.TimeStep = 9;
    SonicScanRecord sonic(4);
    sonic.Depth = 5678;
    const QByteArray first = record::encode(scan);
    const QByteArray second = record::encode(sonic);
    const QString path = platform::dataRoot() + "/scans.trv";
    {
        // The inner block ends the writing object's life before the same path is opened for
        // reading.
        platform::BinaryFile f(path, platform::BinaryFile::Create);
        // A last scan cut short after two bytes of its depth.
        f.write(0, first + second + QByteArray("\x10\x27", 2));
    }
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    EXPECT_EQ(storedScanDepth(f, 0), -1234);
    // The first scan has three channels and is 4 x 3 + 28 = 40 bytes long, so the sonic one starts
    // at 40.
    EXPECT_EQ(storedScanDepth(f, first.size()), 5678);
    // The file ends two bytes into this depth. The bytes present, 10 27, are the low half, 0x2710
    // = 10000, and the absent high half counts as zero, so a cut-off scan gives a value here
    // instead of a failure.
    EXPECT_EQ(storedScanDepth(f, first.size() + second.size()), 10000);
}
