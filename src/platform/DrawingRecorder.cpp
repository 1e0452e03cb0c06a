/*
 * Renders recorded drawing calls as readable text and picks them out by operation or by surface.
 * The line listing passes each matching call through toString, so its wording is what a comparison
 * sees.
 */
#include "platform/DrawingRecorder.h"

namespace platform {

QString DrawCall::toString() const {
    QStringList parts;
    for (int a : args) parts << QString::number(a);
    if (op == "BitBlt" || op == "StretchBlt") {
        // Destination first, then the source surface and its rectangle.
        const int destCount = 4;
        QStringList withSource = parts.mid(0, destCount);
        withSource << text;
        withSource << parts.mid(destCount);
        parts = withSource;
    } else if (op == "TextOut") {
        // Quoted even when empty, whereas other operations leave an empty text out.
        parts << "\"" + text + "\"";
    } else if (!text.isEmpty()) {
        parts << text;
    }
    for (COLORREF c : colours)
        parts << QString("RGB(%1, %2, %3)").arg(GetRValue(c)).arg(GetGValue(c)).arg(GetBValue(c));
    return op + "(" + parts.join(", ") + ")";
}

// Returns copies, so the result outlives a later clear().
std::vector<DrawCall> DrawingRecorder::calls(const QString& op) const {
    std::vector<DrawCall> out;
    for (const auto& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

QStringList DrawingRecorder::lines(const QString& surface) const {
    QStringList out;
    // Matches the surface drawn on; a blit's source surface does not count.
    for (const auto& c : calls_)
        if (surface.isEmpty() || c.surface == surface) out << c.toString();
    return out;
}

}  // namespace platform
