#include "datafiles/LasReader.h"

#include <QFile>

#include "ForeignLasFixture.h"
#include "LasFixture.h"
#include "datafiles/LoadedLogStore.h"
#include "support/TarvikTest.h"


class LasReaderTest : public TarvikTest {
  protected:
    QString write(const QByteArray& bytes, const QString& name = "deep.las") {
        const QString path = root() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

TEST_F(LasReaderTest, ReadsTheHeaderCurvesAndDataLines) {
    const QByteArray bytes = lasText(LasData);
    const QString path = write(bytes);
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(path, 1, count));
    const LasReaderState& las = lasReader();
    EXPECT_EQ(count, 4);
    EXPECT_EQ(las.LASFileName, "deep.las");
    EXPECT_EQ(las.LASFileLength, bytes.size());
    EXPECT_EQ(las.LASVersion, 2.0f);
    EXPECT_EQ(las.LASStart, 10.0f);
    EXPECT_EQ(las.LASStop, 10.3f);
    EXPECT_EQ(las.LASStep, 0.1f);
    EXPECT_EQ(las.LASUnits, "M");
    EXPECT_EQ(las.LASNull, -999.0f);
    EXPECT_EQ(las.LASCompany, "Acme Drilling");
    EXPECT_EQ(las.LASWell, "BH-7");
    EXPECT_EQ(las.LASDate, "16-Mar-2026");
    ASSERT_EQ(las.LASCurveCount, 4);
    const QStringList names{"Depth", "Gamma", "Res", "Empty"};
    const QStringList units{"M", "cps", "ohm-m", ""};
    const QStringList titles{"Depth", "Natural Gamma", "Resistivity", "Empty"};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(las.LASCurveName(c), names[c - 1]);
        EXPECT_EQ(las.LASCurveUnits(c), units[c - 1]);
        EXPECT_EQ(las.LASCurveTitle(c), titles[c - 1]);
    }
    EXPECT_EQ(las.LASDataPos, bytes.indexOf("\r\n", bytes.indexOf("~A")) + 3);

    // Nulls leave the range alone; an exponent reads by value, a word as 0.
    EXPECT_EQ(las.LASCurveMin(2), 8.25f);
    EXPECT_EQ(las.LASCurveMax(2), 30.0f);
    EXPECT_EQ(las.LASCurveMin(3), -2.0f);
    EXPECT_EQ(las.LASCurveMax(3), 20.0f);
    EXPECT_FALSE(las.LASCurveHasRange(4));
    const LoadedLogStore& st = loadedLogStore();
    EXPECT_EQ(st.ScanCount, 4);
    EXPECT_EQ(st.LoadedNullValue, -999.0f);
    const float expected[4][3] = {{10.0f, -999.0f, 15.0f}, {10.1f, 12.5f, 0.0f},
                                  {10.2f, 8.25f, 20.0f}, {10.3f, 30.0f, -2.0f}};
    for (int n = 1; n <= 4; ++n)
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(st.logData(1, c, n), expected[n - 1][c - 1]) << n << " " << c;
            EXPECT_EQ(st.logData(2, c, n), expected[n - 1][c - 1]);
            EXPECT_EQ(st.logDataDisplay(1, c, n), expected[n - 1][c - 1]);
        }
}

TEST_F(LasReaderTest, HeaderOnlyLeavesTheStoreAlone) {
    loadedLogStore().ScanCount = 7;
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(write(lasText(LasData)), 0, count));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(loadedLogStore().ScanCount, 7);
    EXPECT_EQ(lasReader().LASCurveCount, 4);
}

TEST_F(LasReaderTest, AMissingKeyOrMarkerIsAProblemWithTheFile) {
    const QByteArray good = lasText(LasData);
    struct Case {
        const char* what;
        QByteArray bytes;
    } const cases[] = {
        // Keys are found by position: "VERS" would also be found in "-VERSION".
        {"no VERS", QByteArray(good).replace("VERS.", "VERX.").replace("-VERSION", "-VERXION")},
        {"lower case keys", QByteArray(good).replace("STRT.", "strt.")},
        {"DATE before STRT", QByteArray(good)
                                 .replace((DateLine + "\r\n").toLatin1(), "")
                                 .replace("STRT.", (DateLine + "\r\nSTRT.").toLatin1())},
        {"no ~W", QByteArray(good).replace("~Well", "-Well")},
        {"no ~C", QByteArray(good).replace("~CURVE", "-CURVE")},
    };
    for (const Case& c : cases) {
        loadedLogStore().ScanCount = 7;
        msgbox.expect(vbOK, "Problems with LAS file");
        qint32 count = 0;
        EXPECT_FALSE(LASfileopen(write(c.bytes), 1, count)) << c.what;
        EXPECT_EQ(count, -1) << c.what;
        EXPECT_EQ(loadedLogStore().ScanCount, 7) << c.what;
        EXPECT_EQ(msgbox.pending(), 0) << c.what;
    }
}

TEST_F(LasReaderTest, CurveDescriptionsLoseTheirNumberOnly) {
    const QByteArray bytes = lasText({"1 2 3"}, "FT",
                                     {"DEPT.F  :  1   Measured depth", "GR.API  :Gamma",
                                      "SP.MV :  3   ", "X.Y"});
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(write(bytes), 1, count));
    const LasReaderState& las = lasReader();
    EXPECT_EQ(las.LASUnits, "FT");
    ASSERT_EQ(las.LASCurveCount, 4);
    EXPECT_EQ(las.LASCurveTitle(1), "Measured depth");
    EXPECT_EQ(las.LASCurveTitle(2), "Gamma");
    EXPECT_EQ(las.LASCurveTitle(3), "3");
    EXPECT_EQ(las.LASCurveUnits(4), "Y");
    EXPECT_EQ(las.LASCurveTitle(4), "");
    EXPECT_EQ(count, 1);
}

TEST_F(LasReaderTest, FilesFromElsewhereAreReadAsWrittenOrRefused) {
    for (const ForeignLas& f : foreignLasFiles())
        for (const QString lineEnd : {"\r\n", "\n"}) {
            const std::string what = f.what + std::string(lineEnd.size() == 1 ? " (LF)" : "");
            loadedLogStore().ScanCount = 7;
            if (f.refused) msgbox.expect(vbOK, "Problems with LAS file");
            qint32 count = 0;
            const bool read = LASfileopen(write(foreignLasBytes(f, lineEnd)), 1, count);
            EXPECT_EQ(msgbox.pending(), 0) << what;
            if (f.refused) {
                EXPECT_FALSE(read) << what;
                EXPECT_EQ(count, -1) << what;
                EXPECT_EQ(loadedLogStore().ScanCount, 7) << what;
                continue;
            }
            EXPECT_TRUE(read) << what;
            if (!read) continue;
            const LasReaderState& las = lasReader();
            EXPECT_EQ(las.LASVersion, f.version) << what;
            EXPECT_EQ(las.LASNull, LasNull) << what;
            EXPECT_EQ(las.LASCompany, f.company) << what;
            EXPECT_EQ(las.LASWell, f.well) << what;
            EXPECT_EQ(las.LASDate, f.date) << what;
            EXPECT_EQ(las.LASCurveCount, 4) << what;
            const LoadedLogStore& st = loadedLogStore();
            EXPECT_EQ(st.ScanCount, count) << what;
            EXPECT_EQ(count, qint32(f.scans.size())) << what;
            if (count != qint32(f.scans.size())) continue;
            for (int c = 1; c <= 4; ++c) {
                // The range is that of the values in the file: a null is never one.
                float lo = 0, hi = 0;
                bool any = false;
                for (int n = 1; n <= count; ++n) {
                    const float v = f.scans[size_t(n - 1)][size_t(c - 1)];
                    EXPECT_EQ(st.logData(1, c, n), v) << what << " scan " << n << " curve " << c;
                    EXPECT_EQ(st.logDataDisplay(1, c, n), v) << what;
                    if (v == LasNull) continue;
                    lo = any ? std::min(lo, v) : v;
                    hi = any ? std::max(hi, v) : v;
                    any = true;
                }
                EXPECT_EQ(las.LASCurveHasRange(c), any) << what;
                // A curve without a value has the range 0 to 0.
                EXPECT_EQ(las.LASCurveMin(c), lo) << what << " curve " << c;
                EXPECT_EQ(las.LASCurveMax(c), hi) << what << " curve " << c;
            }
        }
}
