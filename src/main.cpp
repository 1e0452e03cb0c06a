// Tarvik: borehole geophysical logging.

#include <QApplication>

#include <clocale>

#include "core/ErrorExit.h"
#include "app/MainCode.h"
#include "app/frmERROR.h"
#include "platform/ErrorTrap.h"
#include "platform/Paths.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvik");
    std::setlocale(LC_NUMERIC, "C");
    platform::ensureProgramFolder();
    installErrorExit(errorExitWindow());
    platform::handleEvent([] { Main(); });
    return app.exec();
}
