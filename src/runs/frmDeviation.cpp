#include "runs/frmDeviation.h"

#include <QStyle>

#include "core/BoxNumbers.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Numbers.h"
#include "platform/SystemInfo.h"
#include "platform/Utilities.h"
#include "platform/WindowKeys.h"
#include "state/RunState.h"

frmDeviation::frmDeviation() : platform::Form("frmDeviation") {
    setWindowTitle("  Deviation tool");
    setFixedSize(platform::twipsToPixelsX(5415), platform::twipsToPixelsY(2745));
    const auto place = platform::placeControlTwips;
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    place(Image1, 240, 240, 600, 600);
    Label1 = new QLabel(
        "Enter the Magnetic Declination to enable corrected Eastings and Northings to be "
        "calculated during the logging run.",
        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    place(Label1, 1020, 240, 4155, 840);
    Label2 = new QLabel("Declination (degrees)", this);
    Label2->setObjectName("Label2");
    place(Label2, 1020, 1320, 2055, 285);
    declinationBox = new QLineEdit(this);
    declinationBox->setObjectName("declination");
    place(declinationBox, 3120, 1260, 1095, 345);
    platform::bindControl(declination, declinationBox);
    declination.onKeyPress = [this](int& key) { declination_KeyPress(key); };
    declination.onPasteRefused =
        pasteRefuser(BoxNumber::Declination, "the declination", "Deviation tool");
    comcontinue = new QPushButton("Continue", this);
    comcontinue->setObjectName("comcontinue");
    place(comcontinue, 1860, 1920, 1695, 495);
    platform::onEvent(comcontinue, &QPushButton::clicked, this, [this] { comcontinue_Click(); });
    platform::setKeyButtons(*this, "comcontinue", "");
}

void frmDeviation::Form_Activate() {
    declinationBox->setFocus();
    // The caret after the design text, ready for the operator's own.
    declination.setSelStart(int(declination.Text().size()));
}

void frmDeviation::declination_KeyPress(int& KeyAscii) {
    numerickeyfilter(KeyAscii);
}

void frmDeviation::comcontinue_Click() {
    // A declination that is no angle ("1.2.3", a paste of hundreds of digits) would turn every
    // easting and northing of the run: the operator corrects it.
    const std::optional<double> degrees =
        boxNumber(BoxNumber::Declination, declination.Text(), "the declination", "Deviation tool");
    if (!degrees) return;
    runState().MagneticDeclination = float(*degrees);
    unload();
}
