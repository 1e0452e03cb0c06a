#pragma once
// The scans of an ordinary (non-sonic) run file, read and written whole through the scan record
// (`ChannelScanRecord`), at the places a checked header gives them. Commands that change scan data
// (the splice, its blended joins, the merge) go through here, so the place of a scan and of a
// channel inside it is worked out once, from the record's own field list.

#include <vector>

#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileRecords.h"

namespace platform {
class BinaryFile;
}

class ChannelScanFile {
  public:
    // layout comes from the header check of the file open in file; a sonic layout, or one whose
    // scan length is not that of its channels, is a programming fault (errSubscript).
    ChannelScanFile(platform::BinaryFile& file, const RunFileLayout& layout);

    qint64 scans() const { return layout_.scans; }
    int channels() const { return layout_.channels; }
    // A scan record of this file's channels, all fields 0.
    ChannelScanRecord blank() const { return ChannelScanRecord(layout_.channels); }

    // Scan n (from 1; n may lie past the last whole scan when a writer is growing the file).
    ChannelScanRecord read(qint64 n) const;
    // Scans first to first + count - 1, in one read.
    std::vector<ChannelScanRecord> read(qint64 first, qint64 count) const;
    // Writes scan n; a record of other channels than the file's is a fault (errSubscript), never
    // a write into the next scan.
    void write(qint64 n, const ChannelScanRecord& scan);
    void write(qint64 first, const std::vector<ChannelScanRecord>& scans);

  private:
    qint64 offsetOf(qint64 n) const;
    platform::BinaryFile& file_;
    RunFileLayout layout_;
};
