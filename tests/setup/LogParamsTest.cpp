// The per-log settings window's smoothing of a track's display copy, and the scale pairs it
// keeps in the reviewed run file at Close.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <vector>

#include "datafiles/RunFileFixture.h"
#include "datafiles/RunFileReader.h"
#include "display/ReviewDisplayTable.h"
#include "platform/SystemInfo.h"
#include "setup/LogParams.h"
#include "support/FailingDisk.h"

namespace {

class LogParamsTest : public RunFileTest {
  protected:
    // One log (store log 2) of S scans: scan s holds s (as read) and 10 s (current).
    void oneLog(int scans, std::vector<int> nullScans = {}) {
        LoadedLogStore& st = loadedLogStore();
        st.ScanCount = scans;
        st.LoadedNullValue = -1;
        float* raw = st.loadLogData(1, 2);
        float* cur = st.loadLogData(2, 2);
        for (int s = 1; s <= scans; ++s) {
            raw[s - 1] = float(s);
            cur[s - 1] = float(10 * s);
        }
        for (int s : nullScans) raw[s - 1] = cur[s - 1] = -1;
        st.displayFollowsLogData();
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 1;
        t.SelectedLog = 1;
        t.Track(1).DispChannel = 1;
    }
    static float shown(int s, int kind = 1) { return loadedLogStore().logDataDisplay(kind, 2, s); }
    // Scans whose display value differs from the value as read.
    static std::vector<int> changed(int scans) {
        std::vector<int> out;
        for (int s = 1; s <= scans; ++s)
            if (shown(s) != loadedLogStore().logData(1, 2, s)) out.push_back(s);
        return out;
    }
    static std::vector<int> range(int a, int b) {
        std::vector<int> v;
        for (int s = a; s <= b; ++s) v.push_back(s);
        return v;
    }
};

}  // namespace

TEST_F(LogParamsTest, SmoothingRewritesTheInnerScansOnly) {
    oneLog(10);
    // Values rise by 1, so the mean equals the scan's own; give them a bend to see the change.
    loadedLogStore().setLogData(1, 2, 5, 50);
    loadedLogStore().displayFollowsLogData();
    filterlogs(3);
    EXPECT_EQ(changed(10), (std::vector<int>{4, 5, 6}));
    EXPECT_FLOAT_EQ(shown(4), (3 + 4 + 50) / 3.0f);
    EXPECT_FLOAT_EQ(shown(2, 2), 20);  // the current values are smoothed too
    EXPECT_FLOAT_EQ(shown(1), 1);
    EXPECT_FLOAT_EQ(shown(10), 10);

    struct Case {
        int scans, n;
        std::vector<int> written;
    };
    for (const Case& c : {Case{10, 3, range(2, 9)}, Case{15, 15, {8}}, Case{14, 15, {}}}) {
        oneLog(c.scans);
        float* shownRaw = loadedLogStore().changeLogDataDisplay(1, 2);
        std::fill(shownRaw, shownRaw + c.scans, 0.0f);
        filterlogs(c.n);
        std::vector<int> written;
        for (int s = 1; s <= c.scans; ++s)
            if (shown(s) != 0) written.push_back(s);
        EXPECT_EQ(written, c.written) << c.scans << " scans, " << c.n;
    }
}

TEST_F(LogParamsTest, ANullNullsItsWindowAndNoneRestores) {
    oneLog(40, {20});
    filterlogs(7);
    for (int s = 4; s <= 37; ++s) EXPECT_EQ(shown(s) == -1, s >= 17 && s <= 23) << s;
    EXPECT_FLOAT_EQ(shown(10), 10);
    EXPECT_FLOAT_EQ(shown(10, 2), 100);
    filterlogs(1);
    EXPECT_TRUE(changed(40).empty());
    for (int s = 1; s <= 40; ++s) EXPECT_EQ(shown(s, 2), loadedLogStore().logData(2, 2, s));

    // A file's null as large as a LAS file's -1.0E+30 nulls its window and leaves the means
    // after it whole.
    LoadedLogStore& st = loadedLogStore();
    st.LoadedNullValue = -1.0e30f;
    st.setLogData(1, 2, 20, -1.0e30f);
    st.setLogData(2, 2, 20, -1.0e30f);
    st.displayFollowsLogData();
    filterlogs(7);
    for (int s = 4; s <= 37; ++s) {
        if (s >= 17 && s <= 23) {
            EXPECT_EQ(shown(s), -1.0e30f) << s;
        } else {
            EXPECT_FLOAT_EQ(shown(s), float(s)) << s;
            EXPECT_FLOAT_EQ(shown(s, 2), float(10 * s)) << s;
        }
    }
}

// A mean of values is a value: one that lands on the null (-1) is shown apart from it, never as a
// gap in the trace.
TEST_F(LogParamsTest, AMeanThatLandsOnTheNullIsShownAsAValue) {
    oneLog(5);
    LoadedLogStore& st = loadedLogStore();
    const float raw[] = {0.5f, -0.5f, -3.0f, 2.0f, 4.0f};
    const float current[] = {-1.5f, 0.0f, -1.5f, 0.0f, 1.0f};
    for (int s = 1; s <= 5; ++s) {
        st.setLogData(1, 2, s, raw[s - 1]);
        st.setLogData(2, 2, s, current[s - 1]);
    }
    st.displayFollowsLogData();
    filterlogs(3);
    // Scan 2's means, as read and current, are -1; scan 3's -0.5.
    EXPECT_NE(shown(2), -1.0f);
    EXPECT_FLOAT_EQ(shown(2), -1.0f);
    EXPECT_NE(shown(2, 2), -1.0f);
    EXPECT_FLOAT_EQ(shown(2, 2), -1.0f);
    EXPECT_EQ(shown(3), -0.5f);
    EXPECT_EQ(shown(3, 2), -0.5f);
}

TEST_F(LogParamsTest, LightThenStrongKeepsTheLightValuesAtTheEnds) {
    const int scans = 30;
    oneLog(scans);
    float* raw = loadedLogStore().changeLogData(1, 2);
    for (int s = 1; s <= scans; ++s) raw[s - 1] = float((s * s) % 17);
    loadedLogStore().displayFollowsLogData();
    filterlogs(3);
    std::vector<float> light;
    for (int s = 1; s <= scans; ++s) light.push_back(shown(s));
    filterlogs(15);
    for (int s : range(2, 7)) EXPECT_EQ(shown(s), light[size_t(s - 1)]) << s;
    for (int s : range(scans - 6, scans - 1)) EXPECT_EQ(shown(s), light[size_t(s - 1)]) << s;
    EXPECT_NE(shown(8), light[7]);
}

TEST_F(LogParamsTest, CloseKeepsTheTrackScalesInTheLoadedFileUnlessReadOnly) {
    giveTool("K120", 3);
    ToolRecord& tool = equipmentState().CurrentToolRec;
    tool.SensorName(1, 2) = "Gamma";
    tool.SensorName(1, 3) = "Gamma";
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1, 2, 3});
    LoadedLogStore& st = loadedLogStore();
    st.FileOrigin = LoadedFileOrigin::Tarvik;
    st.ReviewFile = "BH-7_GAMMA_01.trv";
    st.ReviewFilePath = path;
    ReviewDisplayTable& t = reviewDisplayTable();
    t.SelectedLog = 2;
    t.Track(2).DispName = "Gamma  ";
    t.Track(2).ChanCalLeftSet = 5;
    t.Track(2).ChanCalRightSet = 500;
    t.Track(2).ChanUncalLeftSet = 7;
    t.Track(2).ChanUncalRightSet = 700;
    const QByteArray before = fileBytes(path);
    // The project chosen since is another one: the file loaded is still the one written.
    appState().Current_project = "Elsewhere";

    platform::setReadOnly(path, true);
    msgbox.expect(vbOK, "File has READ-ONLY attribute set");
    closeLogParams();
    ASSERT_FALSE(msgbox.shown().empty());
    EXPECT_EQ(msgbox.last().title, "File READ-ONLY");
    EXPECT_EQ(fileBytes(path), before);

    platform::setReadOnly(path, false);
    closeLogParams();
    const QByteArray after = fileBytes(path);
    EXPECT_EQ(after.size(), before.size());
    const RunToolRecord r = toolOf(path);
    RunToolRecord was;
    was.fromBytes(before.mid(runfile::ToolRecordOffset, runfile::ToolRecordSize));
    for (int k = 0; k < r.Channels; ++k) {
        const bool gamma = r.ChannelName[size_t(k)].trimmed() == "Gamma";
        EXPECT_EQ(r.CalMin[size_t(k)], gamma ? 5 : was.CalMin[size_t(k)]) << k;
        EXPECT_EQ(r.CalMax[size_t(k)], gamma ? 500 : was.CalMax[size_t(k)]) << k;
        EXPECT_EQ(r.CpsMin[size_t(k)], gamma ? 7 : was.CpsMin[size_t(k)]) << k;
        EXPECT_EQ(r.CpsMax[size_t(k)], gamma ? 700 : was.CpsMax[size_t(k)]) << k;
    }
    // Nothing outside the tool record changed.
    EXPECT_EQ(after.left(runfile::ToolRecordOffset), before.left(runfile::ToolRecordOffset));
    EXPECT_EQ(after.mid(runfile::ToolRecordOffset + runfile::ToolRecordSize),
              before.mid(runfile::ToolRecordOffset + runfile::ToolRecordSize));
}

// Scales the disk will not take in the reviewed run file are told once naming the file and the
// cause, and saved at the next Close once there is room. They ended the program.
TEST_F(LogParamsTest, ScalesTheDiskRefusesAreToldAndSavedAgain) {
    giveTool("K120", 2);
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1, 2});
    LoadedLogStore& st = loadedLogStore();
    st.FileOrigin = LoadedFileOrigin::Tarvik;
    st.ReviewFilePath = path;
    ReviewDisplayTable& t = reviewDisplayTable();
    t.Track(1).DispName = toolOf(path).ChannelName[1].trimmed();
    t.Track(1).ChanCalRightSet = 500;
    const QByteArray before = fileBytes(path);
    for (const int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(error);
        testing_support::FailingDisk disk(0, error);
        msgbox.expect(vbOK, "The file " + QDir::toNativeSeparators(path) +
                                " is not written: " + platform::systemErrorText(error) + ".");
        EXPECT_NO_THROW(EXPECT_FALSE(SaveScaleSettings(1)));
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(fileBytes(path), before);
    }
    EXPECT_TRUE(SaveScaleSettings(1));
    EXPECT_EQ(toolOf(path).CalMax[1], 500);
}

TEST_F(LogParamsTest, ADamagedOrMissingFileIsRefusedAndNeverMade) {
    LoadedLogStore& st = loadedLogStore();
    st.FileOrigin = LoadedFileOrigin::Tarvik;
    reviewDisplayTable().Track(1).DispName = "Gamma";
    const QString path = projectFile("short.trv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, 'x'));
    f.close();
    for (const QString& p : {path, projectFile("gone.trv")}) {
        st.ReviewFilePath = p;
        msgbox.expect(vbOK, "NOT saved");
        EXPECT_FALSE(SaveScaleSettings(1));
    }
    EXPECT_FALSE(QFileInfo::exists(projectFile("gone.trv")));
    EXPECT_EQ(fileBytes(path), QByteArray(100, 'x'));

    // A run file whose header Plot's reader would now refuse (its data start 0).
    giveTool("K120", 2);
    const QString run = recordRun("BH-7_GAMMA_01.trv", {1, 2});
    {
        QFile damaged(run);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.seek(64);
        damaged.write(QByteArray(2, '\0'));
    }
    const QByteArray before = fileBytes(run);
    st.ReviewFilePath = run;
    msgbox.expect(vbOK, "NOT saved");
    EXPECT_FALSE(SaveScaleSettings(1));
    EXPECT_EQ(fileBytes(run), before);
    // Another kind of file: nothing to keep.
    st.FileOrigin = LoadedFileOrigin::LAS;
    EXPECT_TRUE(SaveScaleSettings(1));
}
