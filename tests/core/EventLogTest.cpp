/*
 * Checks what a call of logstatus does: it appends a stamped line to the day's file, adds a coded
 * row to eventLogLines(), and hands the row to the diagnostics sink while one is set. The event
 * log window shows those same rows, whether they were logged before or after it was made. Stamps
 * and file names follow the fixture's clock, so the tests set or advance it before logging. The
 * last tests cover closing the window, which hides it and redraws the log display that fits the
 * program's mode.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/frmEventLog.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "display/LogPicture.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "state/LinkState.h"
#include "support/TarvikTest.h"

namespace {
// A missing file reads as "<missing>", which keeps it apart from an empty one in a comparison.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
QDateTime at(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}
}  // namespace

class EventLogTest : public TarvikTest {
  protected:
    // The tests spell out the file name themselves, so the naming by date is checked as well as
    // the content.
    QString dayFile(const QString& name) {
        return platform::joinPath(platform::runHistoryFolder(), name);
    }
};

// The heading already ends in a blank line, so the first separator adds no second one. Later a
// blank line goes in front of "Project :" and of the line holding "========"; "project :" in lower
// case gets none, as the match is exact in case.
TEST_F(EventLogTest, NewDayFileStartsWithItsHeaderAndSeparatorsGetABlankLineAfterwards) {
    clock().setNow(at(2026, 3, 16, 9, 0, 0));
    logstatus("==========================================", true, "BLK");
    clock().advance(5000);
    logstatus("Project : Northfield", false, "BLU");
    logstatus("project : lower case", false, "BLK");
    logstatus("Tool powered", false, "BLK");
    clock().advance(1000);
    logstatus("---- ======== ----", false, "RED");

    EXPECT_EQ(fileBytes(dayFile("Mon-16-Mar-2026.txt")),
              QByteArray("File created : Monday, 16-Mar-2026\r\n"
                         "\r\n"
                         "09:00:00  ==========================================\r\n"
                         "\r\n"
                         "09:00:05  Project : Northfield\r\n"
                         "09:00:05  project : lower case\r\n"
                         "09:00:05  Tool powered\r\n"
                         "\r\n"
                         "09:00:06  ---- ======== ----\r\n"));
}

TEST_F(EventLogTest, ExistingFileGetsABlankLineBeforeTheFirstSeparatorToo) {
    clock().setNow(at(2026, 3, 16, 14, 30, 0));
    QDir().mkpath(platform::runHistoryFolder());
    const QString path = dayFile("Mon-16-Mar-2026.txt");
    // The file ends in an ordinary line here, not in a heading's blank line, so the separator has
    // to bring its own.
    platform::appendTextLines(path,
                              {"File created : Monday, 16-Mar-2026", "", "08:00:00  earlier"});
    logstatus("==========================================", true, "BLK");
    EXPECT_EQ(fileBytes(path),
              QByteArray("File created : Monday, 16-Mar-2026\r\n"
                         "\r\n"
                         "08:00:00  earlier\r\n"
                         "\r\n"
                         "14:30:00  ==========================================\r\n"));
}

TEST_F(EventLogTest, TheFirstLineAfterMidnightStartsTheNewDaysFile) {
    clock().setNow(at(2026, 12, 31, 23, 59, 59));
    logstatus("late", false, "BLK");
    // Two seconds after 23:59:59 is 00:00:01 on 1 January, so day, month and year in the file name
    // all change between the two calls.
    clock().advance(2000);
    logstatus("early", false, "BLK");
    EXPECT_EQ(fileBytes(dayFile("Thu-31-Dec-2026.txt")),
              QByteArray("File created : Thursday, 31-Dec-2026\r\n\r\n23:59:59  late\r\n"));
    EXPECT_EQ(fileBytes(dayFile("Fri-01-Jan-2027.txt")),
              QByteArray("File created : Friday, 01-Jan-2027\r\n\r\n00:00:01  early\r\n"));
}

TEST_F(EventLogTest, ListItemsCarryTheBoldAndColourCodes) {
    clock().setNow(at(2026, 3, 16, 9, 0, 0));
    struct Case {
        bool bold;
        const char* colour;
        const char* item;
        // The colour number expected both in the item text and as the row's key. "\B" marks bold
        // and "\b" plain; BLU is 1 and RED is 2, while BLK, GRN and an empty colour give 0.
        int code;
    } cases[] = {
        {true, "BLK", "09:00:00  \\B\\0text", 0},  {false, "BLU", "09:00:00  \\b\\1text", 1},
        {false, "RED", "09:00:00  \\b\\2text", 2}, {false, "GRN", "09:00:00  \\b\\0text", 0},
        {true, "", "09:00:00  \\B\\0text", 0},
    };
    for (const Case& c : cases) logstatus("text", c.bold, c.colour);

    // This has to come before the call of instance() below, which makes the window.
    EXPECT_FALSE(frmEventLog::isLoaded()) << "a log line never makes a window";
    const platform::ListRows& lines = eventLogLines();
    ASSERT_EQ(lines.count(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines.at(i).display, cases[i].item);
        EXPECT_EQ(lines.at(i).key, cases[i].code);
    }

    // The window, made later, shows every line so far.
    auto& window = frmEventLog::instance();
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(window.eventlog->ListCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window.eventlog->DisplayText(i), cases[i].item);
        EXPECT_EQ(window.eventlog->ItemData(i), cases[i].code);
        // The plain text has lost both codes: "09:00:00  \B\0text" reads "09:00:00  text".
        EXPECT_EQ(window.eventlog->PlainText(i), "09:00:00  text");
        EXPECT_EQ(window.eventlog->item(i)->text(), "09:00:00  text");
    }
    auto shown = platform::SBList::render(window.eventlog->DisplayText(2));
    EXPECT_FALSE(shown.bold);
    EXPECT_EQ(shown.colour, 2);
    EXPECT_TRUE(platform::SBList::render(window.eventlog->DisplayText(0)).bold);
}

// A line that names a file shows the name as it is in the event log window: "\4" in it sets no
// colour, "\t" makes no column, a newline stays on the line; the file keeps the text as it was.
TEST_F(EventLogTest, ALineShowsTheNamesItHoldsAsTheyAre) {
    // In the string itself "\\4" and "\\t" are a backslash and a character, while "\n" is a real
    // newline.
    const QString text = "The run file BH\\4_GAM_01.trv\\t and BH1_GAM\n02.trv were read.";
    logstatus(text, false, "BLK");
    auto& window = frmEventLog::instance();
    ASSERT_EQ(window.eventlog->ListCount(), 1);
    // The stamp is the fixture's starting time, as this test does not set the clock.
    EXPECT_EQ(window.eventlog->PlainText(0), "09:00:00  " + text);
    EXPECT_EQ(window.eventlog->item(0)->text(),
              "09:00:00  The run file BH\\4_GAM_01.trv\\t and BH1_GAM\u21b502.trv were read.");
    // Black and not bold: the "\4" inside the name was not taken for a colour code.
    EXPECT_EQ(window.eventlog->item(0)->foreground().color(), QColor(0, 0, 0));
    EXPECT_FALSE(window.eventlog->item(0)->font().bold());
    const QByteArray file = fileBytes(eventLogFilePath(Now()));
    EXPECT_TRUE(file.contains(platform::toFileText("09:00:00  " + text))) << file.toStdString();
}

TEST_F(EventLogTest, WhileDiagnosticsIsOpenItsListGetsTheLineAndTheProgramYields) {
    int nested = 0;
    // The callback runs only when the program yields, so the count tells whether logstatus did.
    platform::Timer timer([&] { ++nested; }, 1);
    timer.setEnabled(true);
    logstatus("closed", false, "RED");
    EXPECT_EQ(nested, 0) << "no yield while the diagnostics window is closed";

    QStringList diag;
    setDiagnosticsLogSink(
        [&](const QString& item, int code) { diag << item + "|" + QChar('0' + code); });
    logstatus("open", true, "BLU");
    EXPECT_EQ(diag, QStringList{"09:00:00  \\B\\1open|1"});
    EXPECT_EQ(nested, 1) << "a timer due runs inside the yield";
    // Both lines are in the event log's own rows; the sink gets a line in addition, not instead.
    EXPECT_EQ(eventLogLines().count(), 2);

    // The empty sink stands for the closed window. It also drops the lambda, which holds a
    // reference to the local list.
    setDiagnosticsLogSink({});
    logstatus("closed again", false, "BLK");
    EXPECT_EQ(diag.size(), 1);
}

TEST_F(EventLogTest, ClosingTheWindowHidesItAndKeepsItsLines) {
    logstatus("one", false, "BLK");
    auto& window = frmEventLog::instance();
    // The handler is set before showModal(), which returns only once the dialog is closed; the
    // click inside the handler closes it. With one line logged, the newest row is row 0.
    modal.expect("frmEventLog", [&](QDialog&) {
        EXPECT_EQ(window.eventlog->ListIndex(), 0) << "the newest line is selected";
        window.cmdclose->click();
    });
    window.showModal();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(frmEventLog::isLoaded());
    logstatus("two", false, "BLK");
    // The hidden window still exists, so its list takes the new line too.
    EXPECT_EQ(window.eventlog->ListCount(), 2);
}

// In Review the flag LogsAgainstTime picks the redraw, in Acquire the logging method does, and the
// other modes listed draw nothing. In the first four cases the input that must not count points
// the other way: Review with the flag true and "DEPTH" still redraws against time.
TEST_F(EventLogTest, ClosingRedrawsTheDisplayOfTheMode) {
    struct Case {
        ProgramMode mode;
        bool againstTime;
        const char* method;
        LogRedraw redraw;
    } cases[] = {
        {ProgramMode::Review, true, "DEPTH", LogRedraw::ReviewAgainstTime},
        {ProgramMode::Review, false, "TIME", LogRedraw::ReviewAgainstDepth},
        {ProgramMode::Acquire, true, "DEPTH", LogRedraw::LiveAgainstDepth},
        {ProgramMode::Acquire, false, "TIME", LogRedraw::LiveAgainstTime},
        {ProgramMode::CalibTest, false, "DEPTH", LogRedraw::None},
        {ProgramMode::Demo, true, "DEPTH", LogRedraw::None},
    };
    std::vector<LogRedraw> drawn;
    LogPictureHooks hooks;
    hooks.redraw = [&](LogRedraw r) { drawn.push_back(r); };
    setLogPictureHooks(hooks);
    auto& window = frmEventLog::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        // Emptied for each case, so that the comparison below also catches a second redraw.
        drawn.clear();
        appState().ProgramMode = c.mode;
        appState().LogsAgainstTime = c.againstTime;
        // value() throws if the method's name is not recognised, so a misspelt case cannot pass
        // unnoticed.
        settings().LoggingMethod = samplingMethodOfField(c.method).value();
        window.cmdclose_Click();
        // For None the hook must not be called at all, so the expected list is empty rather than
        // holding LogRedraw::None.
        EXPECT_EQ(drawn, c.redraw == LogRedraw::None ? std::vector<LogRedraw>{}
                                                     : std::vector<LogRedraw>{c.redraw});
    }
}
