// What the main logging run does to files that were there before it: the latest run file it is
// asked to append to.

#include <gtest/gtest.h>

#include <QFile>

#include "AcquireRunSupport.h"
#include "platform/SystemInfo.h"

namespace {

// An append its checks refuse leaves the latest run file as it was, the part of a scan a run cut
// short left at its end included; a file marked read-only is refused as every writer refuses it.
TEST_F(AcquireRunTest, ARefusedAppendLeavesTheLatestRunFileAsItWas) {
    const struct {
        const char* what;
        std::function<void(const QString& path)> before;
        const char* message;
    } cases[] = {
        {"another sampling interval", [this](const QString&) { timeSampling(1.0f); },
         "Current sampling interval NOT the same as latest run file."},
        {"a file marked read-only", [](const QString& path) { platform::setReadOnly(path, true); },
         "Latest run file ABC-001_GAM_01.trv is READ-ONLY.\r\n\r\n"
         "Clear its read-only mark if you wish to append data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        veksim::VekBox& first = boxFor("K101");
        timeSampling(0.5f);
        stopAfter(first, 3000);
        start();
        const QString path = runFile(1);
        ASSERT_GT(scansOnFile(path), 0);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(QByteArray(7, '\x11'));
        }
        c.before(path);
        const QByteArray bytes = platform::readWholeFile(path);
        const auto mode = QFile::permissions(path);

        screen.windows.clear();
        screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
        veksim::VekBox& second = boxFor("K101");
        msgbox.expect(vbOK, c.message);
        start();

        EXPECT_EQ(msgbox.last().title, "Check previous run");
        EXPECT_EQ(platform::readWholeFile(path), bytes);
        EXPECT_EQ(QFile::permissions(path), mode);
        EXPECT_TRUE(second.commands().empty());
        EXPECT_FALSE(QFileInfo::exists(runFile(2)));
        EXPECT_TRUE(loggedTexts().filter("were cut off").isEmpty());
        platform::setReadOnly(path, false);
    }
}

}  // namespace
