// Entry of every test program: an offscreen application, fonts that measure the same on every
// machine, a fixed C locale for number texts, and a print system of the tests' own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QLocale>

#include <clocale>

#include "platform/GdiObjects.h"
#include "support/TarvikTest.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reaches a real printer: the print system is asked at a socket in the tests' own
    // temporary folder, where only a test that starts its own print server answers.
    testing_support::usePrivatePrintServer();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    platform::useWindowsFace();
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
