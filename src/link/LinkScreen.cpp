#include "link/LinkScreen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/AppState.h"
#include "platform/SharedState.h"

int LinkScreen::loggingFrameTop(int interfaceTopTwips) const {
    return interfaceTopTwips + Interface.heightTwips + 5 * appState().TwipsPerPixelX;
}

std::optional<InterfaceFrameLayout> interfaceFrameLayoutFor(const QString& model) {
    if (model == "Vek4") return InterfaceFrameLayout{true, false, 1095, "Interface Vek4"};
    if (model == "Vek2Plus") return InterfaceFrameLayout{false, false, 855, "Interface Vek2+"};
    return std::nullopt;
}

LinkScreen& linkScreen() {
    return platform::ownedState<LinkScreen>();
}

LinkScreenHooks& linkScreenHooks() {
    return platform::ownedState<LinkScreenHooks>();
}

namespace {

// The controls of the main screen the link sets, until the main screen itself registers.
class MainScreenStandIn : public QWidget {
  public:
    MainScreenStandIn() {
        setObjectName("IntroScreen");
        for (const char* lamp : {"Status_Comms", "Status_Vek", "Status_Data", "Status_Depth"}) {
            auto* l = new QLabel(this);
            l->setObjectName(lamp);
            l->setAutoFillBackground(true);
        }
        for (const char* button : {"comstartlogging", "comrunwinch", "comstoplogging"}) {
            auto* b = new QPushButton(this);
            b->setObjectName(button);
        }
    }
};

struct MainScreenRef {
    QPointer<QWidget> registered;
    std::unique_ptr<MainScreenStandIn> standIn;
};

MainScreenRef& mainScreenRef() {
    static MainScreenRef* ref = [] {
        auto* r = new MainScreenRef();
        // Each test case starts with a fresh stand-in.
        platform::onReset([r] { r->standIn.reset(); });
        return r;
    }();
    return *ref;
}

}  // namespace

QWidget& mainScreenWindow() {
    MainScreenRef& ref = mainScreenRef();
    if (ref.registered) return *ref.registered;
    if (!ref.standIn) ref.standIn = std::make_unique<MainScreenStandIn>();
    return *ref.standIn;
}

void setMainScreenWindow(QWidget* window) {
    mainScreenRef().registered = window;
}

void showinformationOnMainScreen(const QString& line1, const QString& line2) {
    if (linkScreenHooks().showinformation) linkScreenHooks().showinformation(line1, line2);
}

void setmenustateFromLink(const QString& state) {
    if (linkScreenHooks().setmenustate) linkScreenHooks().setmenustate(state);
}

void showVekCurrentOn(QWidget& window) {
    if (linkScreenHooks().showVekCurrent) linkScreenHooks().showVekCurrent(window);
}

void setHourglass(bool on) {
    LinkScreen& s = linkScreen();
    if (s.Hourglass == on) return;
    s.Hourglass = on;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (on) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    s.changed();
}
