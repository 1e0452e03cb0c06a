#include "core/SystemDetails.h"

#include "platform/Numbers.h"
#include "platform/SystemInfo.h"

QString memoryTextOf(quint64 bytes) {
    // 64-bit arithmetic: machines with more than 4 GB report their whole memory.
    const double mbytes = roundHalfEven(double(bytes) / 1048576.0);
    return "Memory : " + CStr(qint64(mbytes)) + " mbytes";
}

void GetSystemDetails(QString& osText, QString& memoryText) {
    osText = platform::operatingSystemText();
    memoryText = memoryTextOf(platform::totalMemoryBytes());
}
