/*
 * Turns the paths the build passes in as macros into strings; each macro must be defined as a
 * string literal, since QStringLiteral accepts nothing else.
 */
#include "support/BuildPaths.h"

namespace testing_support {

QString buildDir() {
    return QStringLiteral(TARVIK_BUILD_DIR);
}
QString sourceDir() {
    return QStringLiteral(TARVIK_SOURCE_DIR);
}
QString vekSimProgram() {
    return QStringLiteral(TARVIK_VEKSIM);
}
QString headlessRunProgram() {
    return QStringLiteral(TARVIK_RUN_HEADLESS);
}
QString calibrationSaveLoopProgram() {
    return QStringLiteral(TARVIK_SAVE_LOOP);
}
QString logEditLoopProgram() {
    return QStringLiteral(TARVIK_EDIT_LOOP);
}

}  // namespace testing_support
