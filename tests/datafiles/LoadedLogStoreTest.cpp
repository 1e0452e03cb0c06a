#include "datafiles/LoadedLogStore.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "support/TarvikTest.h"

class LoadedLogStoreTest : public TarvikTest {
  protected:
    // A load of three logs: log 3 with current values that are its values as read, log 4 with
    // its own (calibrated) current values, log 5 as read.
    static LoadedLogStore& loaded() {
        LoadedLogStore& st = loadedLogStore();
        for (int k = 3; k <= 5; ++k) {
            float* asRead = st.loadLogData(1, k);
            std::fill_n(asRead, 10, float(k));
        }
        st.currentIsAsRead(3);
        std::fill_n(st.loadLogData(2, 4), 10, 40.0f);
        st.currentIsAsRead(5);
        st.displayFollowsLogData();
        return st;
    }
};

TEST_F(LoadedLogStoreTest, EachCopyKeepsWhatItShowedUntilItIsChangedItself) {
    LoadedLogStore& st = loaded();
    EXPECT_EQ(st.logData(2, 3, 1), 3.0f);
    EXPECT_EQ(st.logData(2, 4, 1), 40.0f);
    EXPECT_EQ(st.logDataDisplay(1, 4, 1), 4.0f);
    EXPECT_EQ(st.logDataDisplay(2, 4, 1), 40.0f);
    EXPECT_EQ(st.logDataDisplay(2, 3, 1), 3.0f);

    // The editor changes a current value: the value as read and the display copy stay.
    st.setLogData(2, 3, 2, 99.0f);
    EXPECT_EQ(st.logData(2, 3, 2), 99.0f);
    EXPECT_EQ(st.logData(1, 3, 2), 3.0f);
    EXPECT_EQ(st.logDataDisplay(2, 3, 2), 3.0f);
    EXPECT_EQ(st.logData(2, 3, 3), 3.0f);

    // A value as read changes: the current value and the display copy stay.
    st.setLogData(1, 5, 2, 7.0f);
    EXPECT_EQ(st.logData(1, 5, 2), 7.0f);
    EXPECT_EQ(st.logData(2, 5, 2), 5.0f);
    EXPECT_EQ(st.logDataDisplay(1, 5, 2), 5.0f);
    EXPECT_EQ(st.logDataDisplay(2, 5, 2), 5.0f);

    // The display copy is smoothed: LogData stays.
    st.changeLogDataDisplay(1, 4)[0] = 4.5f;
    EXPECT_EQ(st.logDataDisplay(1, 4, 1), 4.5f);
    EXPECT_EQ(st.logData(1, 4, 1), 4.0f);

    // The next load shows LogData again.
    st.displayFollowsLogData();
    EXPECT_EQ(st.logDataDisplay(1, 4, 1), 4.0f);
    EXPECT_EQ(st.logDataDisplay(2, 3, 2), 99.0f);
}

TEST(LoadedFileOrigin, EachOriginIsNamedAsTheLogDetailsShowIt) {
    const struct {
        LoadedFileOrigin origin;
        const char* text;
    } cases[] = {{LoadedFileOrigin::None, ""},
                 {LoadedFileOrigin::Tarvik, "Tarvik"},
                 {LoadedFileOrigin::LAS, "LAS"},
                 {LoadedFileOrigin::Corvan, "CORVAN"}};
    for (const auto& c : cases) EXPECT_EQ(loadedFileOriginText(c.origin), c.text);
}

TEST_F(LoadedLogStoreTest, AnIndexOutOfRangeThrows) {
    const LoadedLogStore& st = loaded();
    EXPECT_THROW(st.logData(0, 1, 1), std::out_of_range);
    EXPECT_THROW(st.logData(3, 1, 1), std::out_of_range);
    EXPECT_THROW(st.logData(1, 21, 1), std::out_of_range);
    EXPECT_THROW(st.logData(1, 1, 0), std::out_of_range);
    EXPECT_THROW(st.logDataDisplay(1, 1, 80001), std::out_of_range);
    EXPECT_NO_THROW(st.logData(2, 20, 80000));
}

// The per-log, per-formation and per-scan tables are numbered from 1: a log, formation or scan
// number outside them is a subscript fault, and nothing is read or written past the table.
TEST_F(LoadedLogStoreTest, ANumberOutsideAPerLogFormationOrScanTableIsASubscriptFault) {
    LoadedLogStore& st = loadedLogStore();
    st.ChanName(20) = "MARKER";
    st.LithName(50) = "Granite";
    st.ScanTimes(80000) = 12.5f;
    const struct {
        const char* what;
        std::function<void()> reach;
    } cases[] = {
        {"channel name of log 0", [&] { st.ChanName(0) = "X"; }},
        {"channel name of log 21", [&] { st.ChanName(21) = "X"; }},
        {"scale of log 21", [&] { (void)std::as_const(st).ChanScaleLeft(21); }},
        {"calibrated switch of log -1", [&] { st.ChanCalibrated(-1) = true; }},
        {"formation 51", [&] { st.LithName(51) = "X"; }},
        {"formation 0", [&] { (void)st.LithTop(0); }},
        {"time of scan 0", [&] { st.ScanTimes(0) = 1.0f; }},
        {"time of scan 80001", [&] { (void)std::as_const(st).ScanTimes(80001); }},
        {"file position of scan 80001", [&] { st.ScanFilePos(80001) = 1; }},
    };
    for (const auto& c : cases) EXPECT_EQ(faultNumberOf(c.reach), platform::errSubscript) << c.what;
    EXPECT_EQ(st.ChanName(20), "MARKER");
    EXPECT_EQ(st.LithName(50), "Granite");
    EXPECT_EQ(st.ScanTimes(80000), 12.5f);
    EXPECT_EQ(faultNumberOf([&] { st.ChanName(1) = st.ChanName(20); }), 0);
}
