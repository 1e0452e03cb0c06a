/*
 * Checks the errors file line by line, along with the system, version and caption texts built by
 * other functions. The ErrorsFileTest cases fill the shared platform::errorContext() or call the
 * overflow report, then read the file back and compare it with a heading made for the date the
 * fixture's clock is set to. The remaining tests call the text functions directly and do not use
 * that fixture.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

#include "app/MainCaption.h"
#include "core/EventLog.h"
#include "core/SystemDetails.h"
#include "core/Version.h"
#include "platform/ErrorTrap.h"
#include "platform/SystemInfo.h"
#include "runs/BufferOverflowReport.h"
#include "support/TarvikTest.h"

namespace {
// A text that ends in CR LF splits with an empty item after its last break, which is dropped:
// "a\r\n\r\n" splits into "a", "", "" and returns "a" and one blank line. A file that cannot be
// opened returns the single line "<missing>", so the caller's comparison fails with a readable
// text.
QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"<missing>"};
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends with CR LF";
    QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    lines.removeLast();
    return lines;
}
}  // namespace

class ErrorsFileTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        clock().setNow(QDateTime(QDate(2026, 3, 16), QTime(9, 0, 0)));
        QString os, memory;
        GetSystemDetails(os, memory);
        // The empty last item is the blank line that parts the heading from the first report.
        header = {"File created : Monday, 16-Mar-2026", "Operating system : " + os.trimmed(),
                  memory.trimmed(), ""};
    }
    QStringList header;
};

TEST_F(ErrorsFileTest, ANewFileGetsItsHeaderThenEachReportItsFourLines) {
    auto& c = platform::errorContext();
    c.FormContext = "Setup";
    c.RoutineName = "Utilities_setupsideframe";
    c.RoutineStep = 3;
    c.ErrorNumber = 53;
    c.ErrorText = "File not found";
    logerror("Monday 16-Mar-26 09:00:00");
    // Form and routine are left in the shared context, so the second report must name them again,
    // and without a second heading.
    c.RoutineStep = -2;
    c.ErrorNumber = 6;
    c.ErrorText = "Overflow";
    logerror("Monday 16-Mar-26 09:10:00");

    const QString reportVersion = "  Tarvik - Version " + versionAndBuildText();
    EXPECT_EQ(fileLines(errorsFilePath()),
              header + (QStringList{"Monday 16-Mar-26 09:00:00" + reportVersion,
                                    "   Form : Setup  Routine : Utilities_setupsideframe",
                                    "   Error : 53  File not found  (Level=3)", "",
                                    "Monday 16-Mar-26 09:10:00" + reportVersion,
                                    "   Form : Setup  Routine : Utilities_setupsideframe",
                                    "   Error : 6  Overflow  (Level=-2)", ""}));
}

TEST_F(ErrorsFileTest, AnOverflowReportThatCreatesTheFileAddsItsTimeStampToTheHeader) {
    logbufferoverflow("Monday 16-Mar-26 09:00:00");
    const QStringList lines = fileLines(errorsFilePath());
    ASSERT_GT(lines.size(), 6);
    // The four heading lines are items 0 to 3 and the added stamp is item 4; the report itself
    // then opens with the same stamp at item 5.
    EXPECT_EQ(lines.mid(0, 5), header + QStringList{"Monday 16-Mar-26 09:00:00"});
    EXPECT_EQ(lines[5], "Monday 16-Mar-26 09:00:00  Tarvik - Version " + versionAndBuildText());
    EXPECT_EQ(lastOf(lines), "");
}

TEST(SystemDetails, TextsNameTheSystemAndItsWholeMemory) {
    EXPECT_EQ(memoryTextOf(3ULL << 30), "Memory : 3072 mbytes");
    // In 32 bits 6 << 30 would wrap to 2 GB and read 2048.
    EXPECT_EQ(memoryTextOf(6ULL << 30), "Memory : 6144 mbytes") << "no wrap at 4 GB";
    EXPECT_EQ(memoryTextOf((1ULL << 20) * 5 / 2), "Memory : 2 mbytes") << "halves to even";
    QString os = "unchanged", memory;
    GetSystemDetails(os, memory);
    EXPECT_EQ(os, platform::operatingSystemText());
    EXPECT_TRUE(memory.startsWith("Memory : ") && memory.endsWith(" mbytes"))
        << memory.toStdString();
}

TEST(Version, TextsShowTheMinorVersionWithTwoDigits) {
    EXPECT_EQ(versionText(), "2.05");
    EXPECT_EQ(versionLabelText(), "Version 2.05 ");
    EXPECT_EQ(versionAndBuildText(), "2.05  (build 1)");
}

TEST(MainCaption, TitleVersionAndSuffix) {
    EXPECT_EQ(mainCaptionText("...Northfield/BH12_K305_01.trv"),
              "Tarvik  Version 2.05  ...Northfield/BH12_K305_01.trv");
    QWidget window;
    setMainCaptionWindow(&window);
    setmaincaption(" ");
    // Two of the closing spaces belong to the caption, the third is the suffix.
    EXPECT_EQ(window.windowTitle(), "Tarvik  Version 2.05   ");
    // The window is a local, so the caption must let go of its pointer before the test returns.
    setMainCaptionWindow(nullptr);
}
