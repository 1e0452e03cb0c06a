#include "datafiles/LoadedLogStore.h"

#include <algorithm>
#include <stdexcept>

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

TEST_F(LoadedLogStoreTest, AnIndexOutOfRangeThrows) {
    const LoadedLogStore& st = loaded();
    EXPECT_THROW(st.logData(0, 1, 1), std::out_of_range);
    EXPECT_THROW(st.logData(3, 1, 1), std::out_of_range);
    EXPECT_THROW(st.logData(1, 21, 1), std::out_of_range);
    EXPECT_THROW(st.logData(1, 1, 0), std::out_of_range);
    EXPECT_THROW(st.logDataDisplay(1, 1, 80001), std::out_of_range);
    EXPECT_NO_THROW(st.logData(2, 20, 80000));
}
