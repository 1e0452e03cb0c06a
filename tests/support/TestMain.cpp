// Entry of every test program: an offscreen application, fonts that measure the same on every
// machine, and a fixed C locale for number texts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QLocale>

#include <clocale>

#include "platform/GdiObjects.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    platform::useWindowsFace();
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
