/*
 * Appends a port's waiting bytes to the end of a caller's vector.
 */
#include "link/ScanFrame.h"

#include <algorithm>

#include "platform/SerialPort.h"

void readWaitingBytes(int port, int n, std::vector<int>& bytes) {
    bytes.reserve(bytes.size() + size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const int byte = ComGetc(port);
        // Bytes appended before a failed read stay in the vector.
        if (byte < 0 || byte > 255) return;
        bytes.push_back(byte);
    }
}
