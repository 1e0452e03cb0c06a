/*
 * Builds the main caption and sets it on the registered window, held through a QPointer, so before
 * registration or after the window's destruction nothing happens.
 */
#include "app/MainCaption.h"

#include <QPointer>
#include <QWidget>

#include "core/Version.h"

namespace {
QPointer<QWidget>& mainWindow() {
    static QPointer<QWidget> w;
    return w;
}
}  // namespace

QString mainCaptionText(const QString& suffix) {
    return "Tarvik" + QString("  Version") + " " + versionText() + "  " + suffix;
}

void setMainCaptionWindow(QWidget* window) {
    mainWindow() = window;
}

void setmaincaption(const QString& suffix) {
    if (mainWindow()) mainWindow()->setWindowTitle(mainCaptionText(suffix));
}
