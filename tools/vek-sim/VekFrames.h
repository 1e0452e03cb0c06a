#pragma once
// The bytes a Vek box sends: data scans (a length byte, then the scan), the "Vek4" single-scan
// reply, sonic frames, and the small encoders they share. Multi-byte fields go high byte first.
// These builders are the one place that knows the wire layouts; the box model and the decoder
// tests both build their frames here.

#include <QByteArray>
#include <QtGlobal>

#include <vector>

namespace veksim {

enum class BoxModel { Vek2Plus, Vek4 };

// The status byte of an idle box: 0x81 for a "Vek2Plus", 0x91 for a "Vek4".
constexpr int idleStatus(BoxModel m) {
    return m == BoxModel::Vek2Plus ? 0x81 : 0x91;
}
// The box's own name for its model ("Vek2Plus", "Vek4").
const char* modelName(BoxModel m);

// Status bits of a box in trouble.
enum StatusBit : int {
    NoBlock = 0x02,
    ReceiverTimedOut = 0x04,
    ChecksumError = 0x08,
    CommandError = 0x40,
};

// A depth count as the box's 24-bit two's-complement counter holds it (3 bytes).
QByteArray depthCountBytes(qint32 count);
// The 12-bit words of the tool voltage (0.0485 V steps) and current (0.55 mA steps).
quint16 voltageWord(double volts);
quint16 currentWord(double milliamps);
// A signed value as a 12-bit two's-complement word.
quint16 twelveBit(int value);

// One data scan as the box sends it.
struct DataScan {
    qint32 depthCount = 0;          // depth counter (sent as 24 bits)
    quint16 timeStep = 5000;        // time since the previous scan, 0.0001 s
    std::vector<quint16> channels;  // the sensor words, channel 1 first
    int status = 0x91;              // status byte
    quint16 aux = 0;                // "Vek4": auxiliary word
    quint16 voltage = 0;            // "Vek4": 12-bit voltage word
    // "Vek4": the 12-bit current word; "Vek2Plus": the current in mA (one byte).
    quint16 current = 0;
};

// A data scan with its length byte: L = 2C + 7 ("Vek2Plus") or 2C + 12 ("Vek4") bytes follow.
QByteArray dataScanFrame(BoxModel model, const DataScan& scan);

// The reply to "U": a "Vek2Plus" sends a data scan with its length byte; a "Vek4" nine bytes
// without one (depth, time step, then the 12-bit voltage and current words).
QByteArray singleScanReply(BoxModel model, const DataScan& scan);

// One shot of the sonic tool: two waveforms of S samples (12-bit signed) and the box's fields.
struct SonicScan {
    std::vector<int> near;  // waveform 1
    std::vector<int> far;   // waveform 2, as many samples as `near`
    qint32 depthCount = 0;
    quint16 timeStep = 10000;
    quint16 voltage = 0;  // 12-bit word
    quint16 current = 0;  // 12-bit word
    quint16 aux = 0;
    quint16 spare = 0;
    int status = 0x91;
};

// The shot the simulated sonic tool records, the same every time: the wave reaches the near
// receiver a fifth of the way in and the far one a tenth later, weaker; each rings down.
void sonicShotWaveforms(int samples, std::vector<int>& near, std::vector<int>& far);

// A sonic frame: 3S + 24 bytes, no length byte. Sample j of both waveforms packs into three bytes:
// waveform 1 in the first byte and the high half of the second, waveform 2 in the rest.
QByteArray sonicFrame(const SonicScan& scan);

}  // namespace veksim
