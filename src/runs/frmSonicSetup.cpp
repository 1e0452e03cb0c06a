#include "runs/frmSonicSetup.h"

#include <QComboBox>
#include <QStyle>

#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Numbers.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "state/RunState.h"

frmSonicSetup::frmSonicSetup() : platform::Form("frmSonicSetup") {
    setWindowTitle("  Sonic parameters");
    setFixedSize(platform::twipsToPixelsX(5400), platform::twipsToPixelsY(3300));
    const auto place = platform::placeControlTwips;
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    place(Image1, 240, 240, 600, 600);
    Label1 = new QLabel("Setup parameters for Sonic Tool", this);
    Label1->setObjectName("Label1");
    place(Label1, 1020, 300, 4000, 285);
    const std::tuple<const char*, const char*, platform::ComboBox*> lists[] = {
        {"numsamples", "Number of samples per scan", &numsamples},
        {"softwaregain", "Software gain for near and far channels", &softwaregain},
        {"firingrate", "Firing rate (seconds)", &firingrate}};
    int top = 960;
    for (const auto& [name, caption, combo] : lists) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString("lb") + name);
        place(label, 240, top + 40, 3300, 285);
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        place(box, 3600, top, 1400, 315);
        platform::bindControl(*combo, box);
        top += 540;
    }
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    place(cmdOK, 1860, 2600, 1695, 495);
    platform::onEvent(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    platform::setKeyButtons(*this, "cmdOK", "");
}

void frmSonicSetup::Form_Load() {
    numsamples.setListIndex(0);
    softwaregain.setListIndex(0);
    firingrate.setListIndex(0);
}

void frmSonicSetup::cmdOK_Click() {
    RunState& run = runState();
    run.SonicSampleCount = qint16(CInt(Val(numsamples.Text())));
    run.SonicGain = qint16(CInt(Val(softwaregain.Text())));
    run.SonicFiringRate = float(Val(firingrate.Text()));
    unload();
}
