// Every handler the program connects runs as an event of its own: the sources connect a signal
// or a deferred call nowhere but through the platform's one way (platform/Events.h), which traps
// a fault at the edge of the event. A handler connected past it would let a fault out into Qt,
// which ends the process with no error window and no errors file. Reads the real source tree; a
// break names the file and the line.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include "SourceCode.h"

namespace {

// The lines (from 1) of a file's code that connect a handler past the event trap.
std::vector<int> untrappedConnections(const QString& text) {
    static const QRegularExpression call(R"((?<![\w])(connect|singleShot|invokeMethod)\s*\()");
    return layout_check::codeLinesMatching(text, call);
}

// The platform's one way of connecting handlers is the only place that may call Qt's own.
bool isTheOneWay(const QString& path) {
    return path == "platform/Events.h" || path == "platform/Events.cpp";
}

}  // namespace

TEST(EventHandlers, EveryHandlerIsConnectedThroughTheEventTrap) {
    layout_check::eachSourceFile([](const QString& path, const QString& text) {
        if (isTheOneWay(path)) return;
        for (int line : untrappedConnections(text))
            ADD_FAILURE() << "src/" << path.toStdString() << ":" << line
                          << " connects a handler past the event trap: use platform::onEvent "
                             "or platform::afterThisEvent";
    });
}

// The check itself, on made-up code, so that a rule that never fires is seen.
TEST(EventHandlers, TheCheckFindsAConnectionPastTheTrapAndNothingElse) {
    struct Case {
        const char* code;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"connect(b, &QPushButton::clicked, this, [this] { go(); });", {1}},
        {"x();\n  QObject::connect(b, &QPushButton::clicked, f, [s] { go(*s); });", {2}},
        {"QTimer::singleShot(0, this, [this] { go(); });", {1}},
        {"QMetaObject::invokeMethod(w, \"go\");", {1}},
        {"platform::onEvent(b, &QPushButton::clicked, this, [this] { go(); });", {}},
        {"platform::afterThisEvent(this, [this] { go(); });", {}},
        {"b->disconnect();\nreconnect(port);", {}},
        {"// connect(b, &QPushButton::clicked, this, go)\nok();", {}},
        {"/* QObject::connect(a, b, c, d);\n singleShot(0, f) */ ok();", {}},
        {"MsgBox(\"Could not connect( to the box\");", {}},
        {"MsgBox(\"a \\\" connect(\");\nconnect(b, s, c, h);", {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(untrappedConnections(QString::fromUtf8(c.code)), c.lines) << c.code;
}
