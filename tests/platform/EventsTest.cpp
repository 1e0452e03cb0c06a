// A fault in any handler, however it is reached, ends in the error exit with the handler named:
// a signal connected the program's one way or an event function of a widget. Neither
// lets the fault out into Qt, which would abort the process with no report.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

// A widget whose own event function faults, as a window's paint or mouse press might.
class FaultingWidget : public QWidget {
  protected:
    void mousePressEvent(QMouseEvent*) override { raiseFault(errOverflow); }
};

class EventsTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        errorContext().ErrorTrapping = true;
        setErrorExitHandler([this](const RuntimeFault& f) {
            reported = errorContext().RoutineName;
            number = f.number();
            EndProgram(0);
        });
    }
    QString reported;
    int number = 0;
};

}  // namespace

TEST_F(EventsTest, AFaultInAHandlerReachesTheErrorExitNamingTheHandler) {
#if defined(__SANITIZE_ADDRESS__)
    // The program's end leaves each click part-way, as only the error exit does in use: the
    // guards Qt took for the buttons and their handlers are never given back.
    __lsan::ScopedDisabler qtsPartClicks;
#endif
    QWidget window;
    window.setObjectName("frmTest");
    auto* apply = new QPushButton(&window);
    apply->setObjectName("cmdapplybull");
    auto* unnamed = new QPushButton(&window);
    auto* depth = new QLineEdit(&window);
    depth->setObjectName("txtdepth");
    auto* scroll = new QScrollBar(&window);
    scroll->setObjectName("PtScroll");
    auto* list = new QComboBox(&window);
    list->setObjectName("holes");
    list->addItems({"A", "B"});
    int chosen = -1;
    onEvent(apply, &QPushButton::clicked, &window, [] { raiseFault(errOverflow); });
    onEvent(unnamed, &QPushButton::clicked, &window, [] { raiseFault(errOverflow); });
    onEvent(depth, &QLineEdit::textEdited, &window, [](const QString& t) {
        if (t == "1E400") raiseFault(errOverflow);
    });
    onEvent(scroll, &QScrollBar::valueChanged, &window, [] { raiseFault(errSubscript); });
    onEvent(list, qOverload<int>(&QComboBox::activated), &window, [&](int index) {
        chosen = index;
        raiseFault(errFileNotFound);
    });

    struct Case {
        const char* name;
        std::function<void()> operatorDoes;
        const char* routine;
        int number;
    };
    const Case cases[] = {
        {"a click", [&] { apply->click(); }, "cmdapplybull click", errOverflow},
        {"a control of no name", [&] { unnamed->click(); }, "frmTest click", errOverflow},
        {"a typed text", [&] { Q_EMIT depth->textEdited("1E400"); }, "txtdepth change",
         errOverflow},
        {"a scroll", [&] { scroll->setValue(5); }, "PtScroll change", errSubscript},
        {"a list choice", [&] { Q_EMIT list->activated(1); }, "holes click", errFileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        number = 0;
        // The handler runs inside a window that a trapped routine opened: the report names the
        // handler, not that routine.
        EXPECT_EQ(expectProgramEnd([&] {
                      const RoutineScope outer("Utilities_setprogrammode");
                      setStep(3);
                      c.operatorDoes();
                  }),
                  0);
        EXPECT_EQ(reported, c.routine);
        EXPECT_EQ(number, c.number);
    }
    EXPECT_EQ(chosen, 1);
}

TEST_F(EventsTest, AHandlerTakesTheSignalsArgumentsOrNone) {
    QLineEdit box;
    QString typed;
    int changes = 0;
    onEvent(&box, &QLineEdit::textEdited, &box, [&](const QString& t) { typed = t; });
    onEvent(&box, &QLineEdit::textEdited, &box, [&] { ++changes; });
    Q_EMIT box.textEdited("12.5");
    EXPECT_EQ(typed, "12.5");
    EXPECT_EQ(changes, 1);
    // A handler that returns puts the context it ran in back.
    EXPECT_EQ(errorContext().RoutineName, "");
}

// The last resort: a fault that an event function lets out is caught where the application
// delivers the event, and takes the same road.
TEST_F(EventsTest, AFaultLeftOutOfAnEventFunctionReachesTheErrorExit) {
    ASSERT_NE(dynamic_cast<EventTrap*>(QCoreApplication::instance()), nullptr)
        << "the tests' application is not the program's";
    FaultingWidget w;
    w.resize(50, 50);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    {
#if defined(__SANITIZE_ADDRESS__)
        // The fault leaves Qt's delivery of the press part-way, as only the error exit's end of
        // the program does in use: what Qt had taken for the press is never given back.
        __lsan::ScopedDisabler qtsPartDelivery;
#endif
        EXPECT_EQ(expectProgramEnd([&] { QApplication::sendEvent(&w, &press); }), 0);
    }
    EXPECT_EQ(number, errOverflow);
}
