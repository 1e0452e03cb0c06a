// The hole companion records: every field at its offset and width, spare bytes zero, and a file
// read back record by record.

#include "datafiles/CompanionRecords.h"

#include <QtEndian>

#include <functional>

#include "support/TarvikTest.h"

namespace {

QByteArray leF(float v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

struct FieldCase {
    const char* name;
    int offset;
    int width;  // 4 for a Single, else a text's width
};

// Sets one field (a Single to 1.2345, a text to a run of "x" longer than any field), writes the
// record and checks that exactly that field's bytes differ from a blank record's.
template <class R>
void checkFields(const std::vector<FieldCase>& cases,
                 const std::function<void(R&, const char*, float, const QString&)>& set) {
    const QByteArray blank = R().toBytes();
    ASSERT_EQ(blank.size(), R::Size);
    // An untouched record: every text field blank, every number and the spare zero.
    int covered = 0;
    for (const FieldCase& c : cases) {
        R r;
        set(r, c.name, 1.2345f, QString(40, 'x'));
        const QByteArray bytes = r.toBytes();
        ASSERT_EQ(bytes.size(), R::Size) << c.name;
        // The records' Singles are the four-byte fields; no text field is that narrow.
        const QByteArray want = c.width == 4 ? leF(1.2345f) : QByteArray(c.width, 'x');
        EXPECT_EQ(bytes.mid(c.offset, c.width), want) << c.name;
        EXPECT_EQ(bytes.left(c.offset), blank.left(c.offset)) << c.name;
        EXPECT_EQ(bytes.mid(c.offset + c.width), blank.mid(c.offset + c.width)) << c.name;
        EXPECT_EQ(R::fromBytes(bytes).toBytes(), bytes) << c.name;
        covered = std::max(covered, c.offset + c.width);
    }
    EXPECT_EQ(blank.mid(covered), QByteArray(R::Size - covered, '\0'));
}

}  // namespace

TEST(CompanionRecords, HoleDetailsRecordHoldsEachFieldAtItsOffset) {
    const std::vector<FieldCase> cases = {
        {"Company", 0, 30},           {"Area", 30, 30},
        {"Operator", 60, 30},         {"DrillerDepth", 90, 4},
        {"Contractor", 94, 30},       {"Prospect", 124, 30},
        {"HoleCoordinates", 154, 30}, {"HoleDiameter", 184, 4},
        {"PermanentDatum", 188, 4},   {"CollarElevation", 192, 4},
        {"CasingType", 196, 20},      {"CasingDepth", 216, 4},
        {"CasingDiameter", 220, 4},   {"CasingThickness", 224, 4},
        {"FluidType", 228, 20},       {"FluidLevel", 248, 4},
        {"HoleAzimuth", 252, 4},      {"HoleInclination", 256, 4},
    };
    checkFields<HoleDetailsRecord>(
        cases, [](HoleDetailsRecord& r, const char* name, float v, const QString& t) {
            const QString n = name;
            if (n == "Company") r.Company = t;
            if (n == "Area") r.Area = t;
            if (n == "Operator") r.Operator = t;
            if (n == "DrillerDepth") r.DrillerDepth = v;
            if (n == "Contractor") r.Contractor = t;
            if (n == "Prospect") r.Prospect = t;
            if (n == "HoleCoordinates") r.HoleCoordinates = t;
            if (n == "HoleDiameter") r.HoleDiameter = v;
            if (n == "PermanentDatum") r.PermanentDatum = v;
            if (n == "CollarElevation") r.CollarElevation = v;
            if (n == "CasingType") r.CasingType = t;
            if (n == "CasingDepth") r.CasingDepth = v;
            if (n == "CasingDiameter") r.CasingDiameter = v;
            if (n == "CasingThickness") r.CasingThickness = v;
            if (n == "FluidType") r.FluidType = t;
            if (n == "FluidLevel") r.FluidLevel = v;
            if (n == "HoleAzimuth") r.HoleAzimuth = v;
            if (n == "HoleInclination") r.HoleInclination = v;
        });
    // Text fields of a blank record are blanks, numbers zero.
    const QByteArray blank = HoleDetailsRecord().toBytes();
    EXPECT_EQ(blank.left(30), QByteArray(30, ' '));
    EXPECT_EQ(blank.mid(90, 4), QByteArray(4, '\0'));
}

TEST(CompanionRecords, LithologyRecordHoldsEachFieldAtItsOffset) {
    checkFields<LithologyRecord>(
        {{"TopDepth", 0, 4}, {"BottomDepth", 4, 4}, {"FormationName", 8, 30}},
        [](LithologyRecord& r, const char* name, float v, const QString& t) {
            const QString n = name;
            if (n == "TopDepth") r.TopDepth = v;
            if (n == "BottomDepth") r.BottomDepth = v;
            if (n == "FormationName") r.FormationName = t;
        });
}

TEST(CompanionRecords, ALithologyFileGivesItsWholeRecordsUpToFifty) {
    auto file = [](int records, int extra) {
        QByteArray b;
        for (int i = 0; i < records; ++i) {
            LithologyRecord r;
            r.TopDepth = float(i);
            r.FormationName = "F" + QString::number(i);
            b += r.toBytes();
        }
        return b + QByteArray(extra, 'x');
    };
    const struct {
        int records, extra;
        size_t read;
    } cases[] = {{0, 0, 0}, {0, 99, 0}, {3, 0, 3}, {3, 60, 3}, {50, 0, 50}, {60, 0, 50}};
    for (const auto& c : cases) {
        const std::vector<LithologyRecord> list = lithologyRecords(file(c.records, c.extra));
        ASSERT_EQ(list.size(), c.read) << c.records << "+" << c.extra;
        if (!list.empty()) {
            EXPECT_EQ(lastOf(list).TopDepth, float(c.read - 1));
            EXPECT_EQ(lastOf(list).FormationName.trimmed(), "F" + QString::number(c.read - 1));
        }
    }
}
