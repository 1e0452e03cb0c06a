/*
 * Tests how a run number is read from a file name and how the next one is worked out from the
 * files already in the project folder. The folder tests create empty files with set modification
 * times, then pass a wildcard path to CheckLoggingRuns. It hands back the count, next number and
 * text through its arguments, and returns false when it refuses.
 */
#include "datafiles/RunNumbering.h"

#include "RunFileFixture.h"

class RunNumberingTest : public RunFileTest {
  protected:
    void touch(const QString& name, const QDateTime& modified) {
        // setFileTime needs an open file. A failed ASSERT leaves only this helper, so the calling
        // test would carry on.
        QFile f(projectFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QString pattern(const QString& hole = "BH-7") const {
        return projectDir() + "/" + hole + "_GAMMA_*.trv";
    }
};

TEST_F(RunNumberingTest, RunNumberIsTheDigitsAfterTheLastUnderscore) {
    struct Case {
        const char* name;
        int run;
    };
    // Underscores inside the hole name must not count, a third digit is still read, and a name
    // without run digits gives 0.
    const Case cases[] = {{"BH-7_GAMMA_05.trv", 5},  {"BH_7_GAMMA_12.trv", 12},
                          {"A_B_C_GAMMA_03.TRV", 3}, {"BH-7_mergedlog_100.trv", 100},
                          {"BH-7_GAMMA_xx.trv", 0},  {"nounderscore.trv", 0}};
    for (const Case& c : cases) EXPECT_EQ(runNumberOf(c.name), c.run) << c.name;
}

TEST_F(RunNumberingTest, NoMatchingFileGivesRunOneAndKeepsTheText) {
    // Starting at -1 proves that the call itself wrote the 0 and the 1.
    qint16 count = -1;
    qint16 next = -1;
    QString text = "unchanged";
    touch("BH-8_GAMMA_01.trv", QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(text, "unchanged");
}

TEST_F(RunNumberingTest, CountsTheRunsAndNumbersPastTheHighest) {
    touch("BH-7_GAMMA_01.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    touch("BH-7_GAMMA_02.trv", QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    touch("BH-7_GAMMA_05.trv", QDateTime(QDate(2026, 3, 13), QTime(17, 45)));
    // Newer and higher, but outside the GAMMA pattern: if matched, it would make the count 4 and
    // the next run 10.
    touch("BH-7_SONIC_09.trv", QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    qint16 count = 0;
    qint16 next = 0;
    QString text;
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text));
    EXPECT_EQ(count, 3);
    // Highest run plus one, 5 + 1, not the count plus one, which would be 4.
    EXPECT_EQ(next, 6);
    EXPECT_EQ(text, "Friday, 13-Mar-2026 at 17:45");
}

TEST_F(RunNumberingTest, AHoleIdWithAnUnderscoreNumbersRight) {
    touch("BH_7_GAMMA_01.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    touch("BH_7_GAMMA_11.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    qint16 count = 0;
    qint16 next = 0;
    QString text;
    EXPECT_TRUE(CheckLoggingRuns(pattern("BH_7"), count, next, text));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(next, 12);
}

TEST_F(RunNumberingTest, RunOneHundredIsRefused) {
    touch("BH-7_GAMMA_98.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    qint16 count = 0;
    qint16 next = 0;
    QString text;
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text));
    EXPECT_EQ(next, 99);
    touch("BH-7_GAMMA_99.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    // Run 99 would lead to 100, so the message is expected before the call; the count is still
    // filled in on refusal.
    msgbox.expect(vbOK, "run numbers have two digits");
    EXPECT_FALSE(CheckLoggingRuns(pattern(), count, next, text));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(msgbox.shown().back().title, "Check previous run");
}
