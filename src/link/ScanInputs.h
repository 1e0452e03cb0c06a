#pragma once
// What the scan decoders read of other subsystems whose owners have not landed yet. (Interim.)

#include <QString>
#include <QStringList>

namespace scaninputs {

struct Pending {
    QString LoggingMethod;
    float SamplingInterval = 0.0f;
    QString WarningDistance = "3.0";
};
Pending& pending();

// The main screen's data lamp blinks once per decoded scan.
void blinkDataLamp();

}  // namespace scaninputs
