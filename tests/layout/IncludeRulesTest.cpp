// The house stays one-way: the platform layer stands on nothing of the program, the common
// services stand only on the platform layer, and windows are reached only by their own files and
// the shell. Every rule reads the real source tree; a break names the file and the include.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "support/BuildPaths.h"

namespace {

struct SourceFile {
    QString path;    // relative to src/, e.g. "link/ScanDecoder.cpp"
    QString folder;  // "link"; empty for src/main.cpp
    QString base;    // "ScanDecoder"
    QString text;
};

std::vector<SourceFile> sources() {
    std::vector<SourceFile> out;
    const QString src = testing_support::sourceDir() + "/src";
    QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        QFile f(full);
        if (!f.open(QIODevice::ReadOnly)) continue;
        SourceFile s;
        s.path = QDir(src).relativeFilePath(full);
        s.folder = s.path.contains('/') ? s.path.section('/', 0, 0) : QString();
        s.base = QFileInfo(full).completeBaseName();
        s.text = QString::fromUtf8(f.readAll());
        out.push_back(s);
    }
    std::sort(out.begin(), out.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return out;
}

// The quoted includes of a file ("link/LinkState.h").
QStringList includesOf(const SourceFile& s) {
    static const QRegularExpression re(R"re(^\s*#\s*include\s*"([^"]+)")re",
                                       QRegularExpression::MultilineOption);
    QStringList out;
    for (auto m = re.globalMatch(s.text); m.hasNext();) out << m.next().captured(1);
    return out;
}

bool isWindowHeader(const QString& include) {
    const QString base = QFileInfo(include).fileName();
    return include.endsWith(".h") &&
           (base.startsWith("frm") || base == "IntroScreen.h");
}

bool isWindowsOwnFile(const SourceFile& s) {
    return s.base.startsWith("frm") || s.base.startsWith("IntroScreen");
}

bool isShell(const SourceFile& s) { return s.folder == "app" || s.path == "main.cpp"; }

// The rule an include of a file breaks, or empty.
QString brokenRule(const SourceFile& s, const QString& include) {
    const QString target = include.contains('/') ? include.section('/', 0, 0) : QString();
    if (s.folder == "platform" && !target.isEmpty() && target != "platform")
        return "the platform layer includes no other folder of src/";
    if (s.folder == "core" && !target.isEmpty() && target != "platform" && target != "core")
        return "the common services include only the platform layer";
    if (isWindowHeader(include) && !isWindowsOwnFile(s) && !isShell(s))
        return "only a window's own files and the shell include a window's header";
    return {};
}

// The text of a file without its line comments, so that prose about a window does not count as
// naming it.
QString codeOf(const QString& text) {
    static const QRegularExpression comment(R"(//[^\n]*)");
    return QString(text).remove(comment);
}

}  // namespace

TEST(IncludeRules, EveryIncludeKeepsTheHouseOneWay) {
    const auto files = sources();
    ASSERT_GT(files.size(), 50u) << "source tree not found under " << testing_support::sourceDir().toStdString();
    for (const SourceFile& s : files) {
        for (const QString& include : includesOf(s)) {
            const QString rule = brokenRule(s, include);
            if (rule.isEmpty()) continue;
            ADD_FAILURE() << "src/" << s.path.toStdString() << " includes \""
                          << include.toStdString() << "\": " << rule.toStdString();
        }
    }
}

TEST(IncludeRules, OnlyTheSetupFolderAndTheShellNameTheSetupWindow) {
    static const QRegularExpression name(R"(\bfrmSetup\b)");
    for (const SourceFile& s : sources()) {
        if (s.folder == "setup" || isShell(s)) continue;
        EXPECT_FALSE(codeOf(s.text).contains(name))
            << "src/" << s.path.toStdString() << " names frmSetup";
    }
}

// The rules themselves, on made-up files, so that a rule that never fires is seen.
TEST(IncludeRules, RulesCatchWhatTheyShould) {
    struct Case {
        const char* file;
        const char* include;
        bool broken;
    };
    const Case cases[] = {
        {"platform/Canvas.cpp", "platform/Numbers.h", false},
        {"platform/Canvas.cpp", "core/EventLog.h", true},
        {"platform/Canvas.cpp", "link/LinkState.h", true},
        {"core/EventLog.cpp", "platform/Paths.h", false},
        {"core/EventLog.cpp", "core/AppState.h", false},
        {"core/EventLog.cpp", "link/LinkState.h", true},
        {"link/ScanDecoder.cpp", "setup/frmSetup.h", true},
        {"link/ScanDecoder.cpp", "core/SetupModel.h", false},
        {"equipment/frmEquipment.cpp", "equipment/frmEquipment.h", false},
        {"app/MainCode.cpp", "setup/frmSetup.h", false},
        {"app/IntroScreenToolbar.cpp", "app/IntroScreen.h", false},
        {"equipment/EquipmentWindows.cpp", "app/IntroScreen.h", true},
        {"link/LinkLamps.cpp", "app/IntroScreenLayout.h", false},
        {"main.cpp", "app/IntroScreen.h", false},
    };
    for (const Case& c : cases) {
        SourceFile s;
        s.path = c.file;
        s.folder = s.path.contains('/') ? s.path.section('/', 0, 0) : QString();
        s.base = QFileInfo(s.path).completeBaseName();
        EXPECT_EQ(!brokenRule(s, c.include).isEmpty(), c.broken) << c.file << " -> " << c.include;
    }
}
