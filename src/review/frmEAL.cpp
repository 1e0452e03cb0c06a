#include "review/frmEAL.h"

#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/GdiObjects.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"
#include "review/PostProcessing.h"

namespace {
QRect twips(int left, int top, int width, int height) {
    return QRect(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top),
                 platform::twipsToPixelsX(width), platform::twipsToPixelsY(height));
}
}  // namespace

frmEAL::frmEAL() : platform::Form("frmEAL") {
    setWindowTitle("  EAL post processing");
    setFixedSize(platform::twipsToPixelsX(6000), platform::twipsToPixelsY(3600));
    Label1 = new QLabel(
        "You have just acquired an EAL log which requires post processing for completion.", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setGeometry(twips(240, 240, 5520, 480));
    Label2 = new QLabel("Allow for filtering of input traces to get output trace !!!!", this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->setGeometry(twips(240, 840, 5520, 480));
    picmessage = new platform::PictureBox(this);
    picmessage->setObjectName("picmessage");
    picmessage->setGeometry(twips(240, 1440, 5520, 900));
    picmessage->setBackColor(platform::RGB(255, 255, 255));
    comprocess = new QPushButton("Process now", this);
    comprocess->setObjectName("comprocess");
    comprocess->setGeometry(twips(1200, 2640, 1575, 495));
    comcancel = new QPushButton("Cancel", this);
    comcancel->setObjectName("comcancel");
    comcancel->setGeometry(twips(3240, 2640, 1575, 495));
    connect(comprocess, &QPushButton::clicked, this,
            [this] { platform::handleEvent([this] { comprocess_Click(); }); });
    connect(comcancel, &QPushButton::clicked, this,
            [this] { platform::handleEvent([this] { comcancel_Click(); }); });
}

void frmEAL::Form_Load() {
    picmessage->setVisible(false);
}

void frmEAL::comprocess_Click() {
    picmessage->Cls();
    picmessage->setCurrentY(3);
    picmessage->Print(" Standby ...");
    picmessage->setVisible(true);
    DoEvents();
    Wait(200);
    PostProcessCount count;
    const RunFileChangeResult result = processEalFile(EALFileName, count);
    picmessage->Cls();
    picmessage->Print(result == RunFileChangeResult::Written ? postProcessedText(count)
                                                             : QString(" Nothing was processed"));
}

void frmEAL::comcancel_Click() {
    unload();
}
