#pragma once
// The sonic logging run of the two-receiver sonic tool "K318": every shot brings two received
// waveforms, which the run keeps in the run file as received and shows live as a scrolling
// record of wiggle traces or colour rows. Start calls `Vek_AcquireData_Sonic` after the sonic
// set-up window; the whole run happens inside that call.
//
// It takes the main run's road for the run file, the header lines and its end (the shared steps of
// AcquireRun.h, `endRun` with the sonic run's differences), with its own box set-up ("TO600",
// "ER56", the power command, "X", "#Sp") and its own stream ("#Sa" to "#Sh": fixed-size frames
// with no length byte, read by `SonicStream` and taken once the next frame shows each whole and in
// step, one per 40 ms pass).
// A run the box's status, bytes short of a frame that stop coming, the tool current or the disk
// ends before Stop is told as the main run tells it (the cause in the end report, one message,
// the after-run heading); a line that hung up ends it as a lost link.

#include <QString>
#include <QtGlobal>

#include "platform/OneBasedBuffer.h"

// What the sonic run shows beyond the main run's screen (AcquireRun.h): the sonic panel over the
// foot of the log picture and the two live views. The shell installs it with the main screen;
// tests install a recorder.
class SonicScreen {
  public:
    virtual ~SonicScreen() = default;
    // The panel `framesonic` placed 3 pixels from the left and with its bottom 3 pixels above the
    // log picture's foot, and shown; returns its top in pixels.
    virtual int showSonicPanel() = 0;
    virtual void hideSonicPanel() = 0;
    // The captions of the amplitude labels `nearamplitude` and `faramplitude`.
    virtual QString nearAmplitudeText() const = 0;
    virtual QString farAmplitudeText() const = 0;
    // One row of the live record of the last frame.
    virtual void drawsonicwavelogs() = 0;
    virtual void drawsonicdensitylogs() = 0;
};

SonicScreen* sonicScreen();
void setSonicScreen(SonicScreen* screen);

void Vek_AcquireData_Sonic();

// ---- its rules

// The tool's set-up command: "#Sp,200,100,3,3,1000" for a shot a second, gain 3 and 1000 samples.
QString sonicSetupCommand(float firingRate, int gain, int samples);
// Bytes of one frame: three per sample pair and 24 of the box's own.
int sonicFrameLength(int samples);
// The Vek4 power-command slot of the sonic tool: 1 up to 500 m of cable, else 2.
int sonicPowerSlot(int cableLength);
