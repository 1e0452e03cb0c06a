#pragma once
// The serial ports to the interface box, named by number (COM1 = 1). The ten operations the
// program uses, with the results its callers rely on, over one backend per open port: termios on
// a device, or a test's in-process port wired to the box model.
//
// Port n maps to a device: $TARVIK_COM<n> when set, else the setting "Ports"/"COM<n>", else
// /dev/ttyS<n-1>.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// One open serial line. Reads never block.
class SerialBackend {
  public:
    virtual ~SerialBackend() = default;
    // Opens the line at the baud rate, 8 data bits, no parity, 1 stop bit, raw. False on failure.
    virtual bool open(int baud) = 0;
    virtual void close() = 0;
    // Sends all bytes; false when they could not be sent.
    virtual bool write(const QByteArray& bytes) = 0;
    // Bytes received and not yet read; negative on a line error.
    virtual int bytesWaiting() = 0;
    // The next received byte 0..255, or -1 when none is waiting.
    virtual int readByte() = 0;
    // Discards what was received and not read.
    virtual void flush() = 0;
    // 1 while CTS is asserted, else 0 (a backend without modem lines answers as its line would).
    virtual int cts() = 0;
    // Hardware/software flow control off.
    virtual bool setFlowOff() = 0;
    // The descriptor that becomes readable when bytes arrive, or -1 when the line has none (a
    // wait then goes by the clock).
    virtual int descriptor() const { return -1; }
};

// Makes the backend for port n on the given device (tests install their own).
using SerialBackendFactory =
    std::function<std::unique_ptr<SerialBackend>(int port, const QString& device)>;
void setSerialBackendFactory(SerialBackendFactory factory);  // empty: termios again

// The device path of port n.
QString serialDevicePath(int port);

// The termios backend on a device path. On a line without modem lines (a pseudo-terminal) CTS
// reads as asserted while the other end is there.
std::unique_ptr<SerialBackend> makeTermiosBackend(const QString& device);

// Whether port n is open.
bool serialPortIsOpen(int port);

}  // namespace platform

// Opens port `port` (1..99) at `baud`; name is "COM", the last five arguments are the classic
// data bits, parity, stop bits and buffer sizes (8, 1, 1, 8192, 8192), of which only 8-N-1 is
// honoured. Returns the port number when open, any other value (-1) on failure. Opening a port
// that is open closes it first. Every other operation on a port that is not open fails cleanly.
int ComOpen(const QString& name, int port, int baud, int dataBits, int parity, int stopBits,
            int rxBuffer, int txBuffer);
// Closes the port; closing a port that is not open is harmless. Returns 1.
int ComClose(int port);
// Sends text (single-byte characters); 1 when sent, 0 on failure or a closed port.
int ComPuts(int port, const QByteArray& text);
// Bytes waiting to be read; 0 none; negative on an error or a closed port.
int ComStatus(int port);
// The next waiting byte 0..255; a value outside 0..255 (-1) when none is waiting or the port is
// closed.
int ComGetc(int port);
// Discards waiting bytes (which: 1 = receive side). Returns 1, 0 on a closed port.
int Com_Flush(int port, int which);
// Waits ms milliseconds through the program's clock, yielding. Returns 1; 0 when the port is not
// open (the wait happens all the same).
int ComSleepMS(int port, int ms);
// Waits at most ms milliseconds for bytes on the port without spinning, serving the event loop,
// the timers and the windows meanwhile; returns early when bytes are waiting or when done() says
// the caller has something else to do (a button pressed meanwhile). Returns ComStatus then.
int ComWaitInput(int port, int ms, const std::function<bool()>& done = {});
// Waits at most ms milliseconds for bytes on the port, blocking on the line without serving the
// event loop (nothing runs nested inside: a reader in the middle of a frame). Returns ComStatus
// then: at once when bytes are already waiting or the line has hung up.
int ComWaitBytes(int port, int ms);
// Flow control (mode 2 = none). 1 on success, 0 on a closed port.
int ComSetFlow(int port, int mode);
// Whether the port yields while it waits. 1 on success, 0 on a closed port.
int ComSetYield(int port, int on);
// 1 while CTS is asserted; 0 otherwise or on a closed port.
int ComGetCTSStatus(int port);
