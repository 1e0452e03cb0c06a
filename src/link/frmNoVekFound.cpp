/*
 * Builds a small fixed-size warning window with a checklist and two buttons, and records which
 * button the operator left it by. Each button's handler stores the choice in retry_ and then hides
 * the window, and the code that showed it reads the choice through retryChosen(). Loading clears
 * the choice and centres the window.
 */
#include "link/frmNoVekFound.h"

#include <QStyle>

#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"

frmNoVekFound::frmNoVekFound() : platform::Form("frmNoVekFound") {
    // A fixed window without caption text, 4995 x 3735 twips inside.
    setWindowTitle(QString());
    const int w = platform::twipsToPixelsX(4995);
    const int h = platform::twipsToPixelsY(3735);
    setFixedSize(w, h);

    // All text lines share one left edge and size, so only the top varies; the window is their
    // parent and deletes them.
    auto label = [this](const QString& text, int topTwips) {
        auto* l = new QLabel(text, this);
        l->setGeometry(platform::twipsToPixelsX(300), platform::twipsToPixelsY(topTwips),
                       platform::twipsToPixelsX(4400), platform::twipsToPixelsY(300));
        return l;
    };
    imgwarning = new QLabel(this);
    imgwarning->setObjectName("imgwarning");
    imgwarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    imgwarning->setGeometry(platform::twipsToPixelsX(300), platform::twipsToPixelsY(240), 32, 32);
    lbtitle = label("Vek NOT FOUND", 300);
    lbtitle->setObjectName("lbtitle");
    // The title's box starts at the same left edge as the icon, so the indent moves its text clear
    // of the picture.
    lbtitle->setIndent(platform::twipsToPixelsX(900));
    lbtitle->setStyleSheet("color: rgb(255, 0, 0); font-weight: bold;");
    lbcheck = label("Check the following :", 960);
    lbpower = label("1. Vek power is turned ON", 1380);
    lbcable = label("2. Serial cable connected", 1740);
    lbsearch = label("3. Vek search is enabled in Setup menu", 2100);

    // The buttons sit symmetrically: Retry starts 480 twips from the left, and Close ends at 3060
    // + 1455 = 4515, leaving 480 of the 4995 on the right.
    comretry = new QPushButton("Retry", this);
    comretry->setObjectName("comretry");
    comretry->setGeometry(platform::twipsToPixelsX(480), platform::twipsToPixelsY(2880),
                          platform::twipsToPixelsX(1455), platform::twipsToPixelsY(495));
    comclose = new QPushButton("Close", this);
    comclose->setObjectName("comclose");
    comclose->setGeometry(platform::twipsToPixelsX(3060), platform::twipsToPixelsY(2880),
                          platform::twipsToPixelsX(1455), platform::twipsToPixelsY(495));
    platform::onEvent(comretry, &QPushButton::clicked, this, [this] { comretry_Click(); });
    platform::onEvent(comclose, &QPushButton::clicked, this, [this] { comclose_Click(); });
    // These strings must match the object names set above.
    platform::setKeyButtons(*this, "comretry", "comclose");
}

void frmNoVekFound::Form_Load() {
    // Until Retry is clicked the answer is no.
    retry_ = false;
    const platform::ScreenFacts screen = platform::screenFacts();
    // Relies on the size fixed in the constructor; a window wider than the screen gets a negative
    // left position.
    move((screen.widthPx - width()) / 2, (screen.heightPx - height()) / 2);
}

// The mode change that showed the window searches again when it sees Retry, so that each retry
// shows a fresh window rather than one inside the other.
void frmNoVekFound::comretry_Click() {
    // Set before hiding, so the answer is in place once the window is gone.
    retry_ = true;
    hideForm();
}

void frmNoVekFound::comclose_Click() {
    retry_ = false;
    hideForm();
}
