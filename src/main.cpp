// Tarvik: borehole geophysical logging.

#include <QApplication>
#include <QMainWindow>

#include <clocale>

#include "app/ErrorExit.h"
#include "app/MainCaption.h"
#include "platform/Paths.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvik");
    std::setlocale(LC_NUMERIC, "C");
    platform::ensureProgramFolder();
    installErrorExit();

    QMainWindow window;
    setMainCaptionWindow(&window);
    setmaincaption(" ");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
