/*
 * Turns scan numbers into byte offsets of an open run file and converts whole scans between bytes
 * and records. The constructor ties the layout's scan length to the record's size, and both
 * directions rely on it: a read cuts its block by that length, a write joins encoded records end
 * to end. The single-scan forms go through the block forms.
 */
#include "datafiles/ChannelScanFile.h"

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/RecordLayout.h"

ChannelScanFile::ChannelScanFile(platform::BinaryFile& file, const RunFileLayout& layout)
    : file_(file), layout_(layout) {
    // The channel count is tested before blank() builds a record with it.
    if (layout.sonic || layout.channels < 1 || layout.scanLength != blank().size())
        platform::raiseFault(platform::errSubscript);
}

qint64 ChannelScanFile::offsetOf(qint64 n) const {
    if (n < 1) platform::raiseFault(platform::errSubscript);
    return layout_.scanOffset(n);
}

ChannelScanRecord ChannelScanFile::read(qint64 n) const {
    return read(n, 1).front();
}

std::vector<ChannelScanRecord> ChannelScanFile::read(qint64 first, qint64 count) const {
    std::vector<ChannelScanRecord> out;
    if (count <= 0) return out;
    const QByteArray bytes = file_.read(offsetOf(first), count * layout_.scanLength);
    out.reserve(size_t(count));
    for (qint64 k = 0; k < count; ++k) {
        out.push_back(blank());
        // The slice is a view into bytes, not a copy, so bytes must outlive the decoding.
        record::decode(QByteArray::fromRawData(bytes.constData() + k * layout_.scanLength,
                                               qsizetype(layout_.scanLength)),
                       out.back());
    }
    return out;
}

void ChannelScanFile::write(qint64 n, const ChannelScanRecord& scan) {
    write(n, std::vector<ChannelScanRecord>{scan});
}

void ChannelScanFile::write(qint64 first, const std::vector<ChannelScanRecord>& scans) {
    if (scans.empty()) return;
    QByteArray bytes;
    bytes.reserve(qsizetype(qint64(scans.size()) * layout_.scanLength));
    for (const ChannelScanRecord& scan : scans) {
        if (int(scan.Channels.size()) != layout_.channels)
            platform::raiseFault(platform::errSubscript);
        bytes += record::encode(scan);
    }
    // Reached only once every record's channel count has matched, so a mismatch leaves the file
    // untouched.
    file_.write(offsetOf(first), bytes);
}
