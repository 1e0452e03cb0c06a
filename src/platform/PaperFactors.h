#pragma once
// The factors between a page's millimetres, inches and twips and a device's pixels, written once
// for the whole program: the printers, the printouts, their headers, the notes pages and the
// screen's twips all measure with these, so that none drifts from the others when one is mended.

namespace platform {

// Millimetres in an inch, and twips (twentieths of a point) in an inch.
constexpr double kMmPerInch = 25.4;
constexpr double kTwipsPerInch = 1440.0;

// A length in millimetres as dots of a device of `dotsPerInch` (not rounded), and back.
constexpr double mmToDots(double mm, double dotsPerInch) {
    return mm / kMmPerInch * dotsPerInch;
}
constexpr double dotsToMm(double dots, double dotsPerInch) {
    return dots * kMmPerInch / dotsPerInch;
}

// Device pixels in a millimetre of a page whose pixels are `twipsPerPixel` twips.
constexpr float devicePixelsPerMm(double twipsPerPixel) {
    return float(kTwipsPerInch / (twipsPerPixel * kMmPerInch));
}

}  // namespace platform
