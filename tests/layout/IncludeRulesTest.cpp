// The house stays one-way: each folder of src/ includes only the folders below it in the layer
// order of the top CMakeLists (the platform layer stands on nothing of the program, the common
// services only on the platform layer, the shell on everything), nothing outside the shell
// includes the shell, and windows are reached only by their own files and the shell. Every rule
// reads the real source tree; a break names the file and the include.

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
    // Every file, whatever its kind (.cpp, .h, .inl, ...): any of them can be compiled or included.
    QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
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

// The folders of src/ in layer order, lowest first, as the top CMakeLists lists them.
QStringList layerOrder() {
    QFile f(testing_support::sourceDir() + "/CMakeLists.txt");
    if (!f.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression list(R"(set\(TARVIK_LAYERS\s+([^)]*)\))");
    const auto m = list.match(QString::fromUtf8(f.readAll()));
    if (!m.hasMatch()) return {};
    return m.captured(1).simplified().split(' ', Qt::SkipEmptyParts);
}

// The quoted includes of a file ("state/LinkState.h").
QStringList includesOf(const SourceFile& s) {
    static const QRegularExpression re(R"re(^\s*#\s*include\s*"([^"]+)")re",
                                       QRegularExpression::MultilineOption);
    QStringList out;
    for (auto m = re.globalMatch(s.text); m.hasNext();) out << m.next().captured(1);
    return out;
}

bool isWindowHeader(const QString& include) {
    const QString base = QFileInfo(include).fileName();
    return include.endsWith(".h") && (base.startsWith("frm") || base == "IntroScreen.h");
}

bool isWindowsOwnFile(const SourceFile& s) {
    return s.base.startsWith("frm") || s.base.startsWith("IntroScreen");
}

bool isShell(const SourceFile& s) {
    return s.folder == "app" || s.path == "main.cpp";
}

// The main screen's own files: its parts, and its faces towards the review drawings and the
// system test.
bool isMainScreensOwnFile(const SourceFile& s) {
    return s.folder == "app" &&
           (s.base.startsWith("IntroScreen") || s.base == "IntroReviewScreen" ||
            s.base == "IntroSystemTestScreen");
}

// The rule an include of a file breaks, or empty.
QString brokenRule(const SourceFile& s, const QString& include, const QStringList& layers) {
    if (include.split('/').contains(".."))
        return "a file of another folder is named by its folder, never by climbing out of its own";
    const QString target = include.contains('/') ? include.section('/', 0, 0) : QString();
    if (!s.folder.isEmpty() && !target.isEmpty() && target != s.folder) {
        const qsizetype from = layers.indexOf(s.folder);
        const qsizetype to = layers.indexOf(target);
        if (from < 0) return "the folder " + s.folder + " has no place in the layer order";
        if (to < 0) return "the folder " + target + " has no place in the layer order";
        if (to > from) return "a folder includes only the folders below it in the layer order";
    }
    if (target == "app" && !isShell(s)) return "nothing outside the shell includes the shell";
    if (QFileInfo(include).fileName() == "IntroScreenControls.h" && !isMainScreensOwnFile(s))
        return "only the main screen's own files name its controls";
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

// The order the build links the folders in; the platform layer, the common services and the
// plain state come first and the shell last.
TEST(IncludeRules, TheLayerOrderStartsWithThePlatformAndEndsWithTheShell) {
    const QStringList layers = layerOrder();
    ASSERT_GE(layers.size(), 4) << "no TARVIK_LAYERS in the top CMakeLists";
    EXPECT_EQ(layers.mid(0, 3), (QStringList{"platform", "core", "state"}));
    EXPECT_EQ(layers.last(), "app");
}

TEST(IncludeRules, EveryIncludeKeepsTheHouseOneWay) {
    const auto files = sources();
    const QStringList layers = layerOrder();
    ASSERT_GT(files.size(), 50u) << "source tree not found under "
                                 << testing_support::sourceDir().toStdString();
    for (const SourceFile& s : files) {
        for (const QString& include : includesOf(s)) {
            const QString rule = brokenRule(s, include, layers);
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
        {"state/RunState.cpp", "platform/SharedState.h", false},
        {"state/RunState.cpp", "runs/AcquireRun.h", true},
        {"link/ScanDecoder.cpp", "state/DecodedScan.h", false},
        {"link/ScanDecoder.cpp", "display/LiveFilter.h", true},
        {"datafiles/RunFileReader.cpp", "runs/RunFileWriter.h", true},
        {"runs/AcquireRun.cpp", "display/LiveDepthDisplay.h", false},
        {"display/LiveDepthDisplay.cpp", "runs/AcquireRun.h", true},
        {"review/frmFile.cpp", "app/ScreenHelpers.h", true},
        {"runs/AcquireRun.cpp", "app/IntroScreenHooks.h", true},
        {"setup/frmSetup.cpp", "review/FileManagerHooks.h", false},
        {"app/ShellHooks.cpp", "setup/SetupHooks.h", false},
        {"newfolder/Thing.cpp", "platform/Numbers.h", true},
        {"platform/Canvas.cpp", "core/EventLog.h", true},
        {"platform/Canvas.cpp", "state/LinkState.h", true},
        {"core/EventLog.cpp", "platform/Paths.h", false},
        {"core/EventLog.cpp", "core/AppState.h", false},
        {"core/EventLog.cpp", "state/LinkState.h", true},
        {"link/ScanDecoder.cpp", "setup/frmSetup.h", true},
        {"link/ScanDecoder.cpp", "setup/SetupModel.h", true},
        {"setup/frmSetup.cpp", "setup/SetupModel.h", false},
        {"equipment/frmEquipment.cpp", "equipment/frmEquipment.h", false},
        {"app/MainCode.cpp", "setup/frmSetup.h", false},
        {"app/IntroScreenToolbar.cpp", "app/IntroScreen.h", false},
        {"equipment/EquipmentWindows.cpp", "app/IntroScreen.h", true},
        {"link/LinkLamps.cpp", "app/IntroScreenLayout.h", true},
        {"main.cpp", "app/IntroScreen.h", false},
        {"app/IntroScreenNotepad.cpp", "app/IntroScreenControls.h", false},
        {"app/IntroReviewScreen.cpp", "app/IntroScreenControls.h", false},
        {"app/ProgramModes.cpp", "app/IntroScreenControls.h", true},
        {"app/MainCode.cpp", "app/IntroScreenControls.h", true},
        {"display/ReviewDrawing.inl", "../runs/StartRules.h", true},
        {"display/ReviewDrawing.inl", "display/../runs/StartRules.h", true},
        {"runs/AcquireRun.cpp", "../state/RunState.h", true},
        {"display/ReviewDrawing.inl", "display/ReviewDrawing.h", false},
    };
    const QStringList layers = layerOrder();
    for (const Case& c : cases) {
        SourceFile s;
        s.path = c.file;
        s.folder = s.path.contains('/') ? s.path.section('/', 0, 0) : QString();
        s.base = QFileInfo(s.path).completeBaseName();
        EXPECT_EQ(!brokenRule(s, c.include, layers).isEmpty(), c.broken)
            << c.file << " -> " << c.include;
    }
}
