#include "runs/OverflowAnalysis.h"

#include <cmath>

#include "link/ScanDecoder.h"
#include "platform/SharedState.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"

namespace {

struct Hooks {
    OverflowScanDecoder decoder;
};
Hooks& hooks() {
    return platform::ownedState<Hooks>();
}

ScanDepthAndTime decode(qint16 n, const OneBasedBuffer<qint32>& bytes) {
    if (hooks().decoder) return hooks().decoder(n, bytes);
    // The run's decoder passes over the first two scans of a run; their bytes still hold the
    // depth and time the report needs.
    if (decodedScan().ScansReceived < 3) return plainDepthAndTime(n, bytes);
    Vek_GetValues(n, bytes);
    return ScanDepthAndTime{linkState().CurrentDepth, decodedScan().ScanTimeStep};
}

}  // namespace

void setOverflowScanDecoder(OverflowScanDecoder decoder) {
    hooks().decoder = std::move(decoder);
}

ScanDepthAndTime plainDepthAndTime(qint16 n, const OneBasedBuffer<qint32>& bytes) {
    auto byte = [&](int k) { return k <= n ? bytes(k) & 0xFF : 0; };
    // The depth as the run's decoder reads it, with the winch's depth factor, so a report on a
    // run's first scans gives the depth the odometer showed.
    ScanDepthAndTime r;
    r.depth = scandecode::depthMetres(scandecode::depthCount(byte(1), byte(2), byte(3)));
    r.timeStep = (byte(4) << 8) | byte(5);
    linkState().CurrentDepth = r.depth;
    decodedScan().ScanTimeStep = r.timeStep;
    return r;
}

OverflowAnalysis analyseOverflow() {
    const DecodedScan& scan = decodedScan();
    OverflowAnalysis a;
    a.length = scan.RxScanLength;
    const int received = scan.ScanBytesRead;
    const OneBasedBuffer<qint32>& buffer = scan.ScanBuffer;
    // A length byte of 0 announces no scan: there is nothing to decode.
    if (a.length <= 0) return a;
    a.decoded = true;
    a.first = decode(qint16(a.length), buffer);
    if (received < 2 * a.length + 1) return a;

    // The following scan in a work copy of the announced length (a length byte holds up to 255).
    OneBasedBuffer<qint32> work(a.length);
    for (int i = 1; i <= a.length; ++i) work(i) = buffer(a.length + i);
    a.followingDecoded = true;
    a.following = decode(qint16(a.length), work);
    a.corrupted = std::fabs(a.following.depth - a.first.depth) >= 0.2f;
    return a;
}

QStringList overflowVerdictLines(const OverflowAnalysis& a, const QString& indent) {
    if (a.corrupted)
        return {indent + "The additional buffer bytes appear to indicate corrupted",
                indent + "or spurious Vek data as the depth value is not sensible"};
    return {indent + "It appears that the Vek sent valid scan data therefore",
            indent + "this indicates too high a logging speed"};
}
