// Tarvik: borehole geophysical logging.

#include <QApplication>
#include <QMessageBox>

#include <clocale>
#include <csignal>
#include <cstdio>

#include "app/MainCode.h"
#include "app/frmERROR.h"
#include "core/ErrorExit.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Paths.h"

int main(int argc, char** argv) {
    platform::EventTrap app(argc, argv);
    QApplication::setApplicationName("Tarvik");
    std::setlocale(LC_NUMERIC, "C");
    // A write past the largest file this user may write (a limit the system keeps, as a quota)
    // is refused as any write the disk refuses, and told; by default the system would end the
    // program for it instead.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!platform::ensureProgramFolder()) {
        // Without its program folder the program has no databases to work from: it stops here,
        // saying why, rather than failing later on a missing file.
        const QString text = "Tarvik cannot make or fill its program folder " +
                             platform::programFolder() + ". Check that the folder can be written.";
        std::fprintf(stderr, "%s\n", qPrintable(text));
        if (QGuiApplication::platformName() != "offscreen")
            QMessageBox::critical(nullptr, "Tarvik", text);
        return 1;
    }
    installErrorExit(errorExitWindow());
    platform::handleEvent([] { Main(); });
    return app.exec();
}
