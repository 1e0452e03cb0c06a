#pragma once
// The reader of Ruvo files, the log files of the earlier logging program: fixed-size text header
// records describing the hole, the tool and its channels, then binary data records with
// big-endian fields, one per scan. The header goes into the variables below; on request the data
// records become depth, speed and channel values in the loaded-log store.

#include <QIODevice>
#include <QString>

#include <optional>

#include "platform/OneBased.h"

struct RuvoReaderState {
    static constexpr int RecordLength = 254;
    static constexpr int MaxLogs = 20;
    template <class T>
    using PerLog = OneBased<T, MaxLogs>;  // log c as (c)

    QString RuvoFileName;  // the file's name
    QString RuvoProblem;   // why the last read refused the file; empty when it was read
    qint32 RuvoFileLength = 0;
    float RuvoScale = 1.0f;
    QString RuvoUnits;
    float RuvoNullValue = -9999.0f;
    QString RuvoHole, RuvoCompany, RuvoDate, RuvoTime;
    QString RuvoArea, RuvoProspect, RuvoOperator, RuvoCasingType, RuvoFluidType;
    float RuvoCasingDepth = 0, RuvoCasingDiameter = 0, RuvoCasingThickness = 0, RuvoFluidLevel = 0;
    float RuvoDepthScale = 1.0f;
    qint16 RuvoHeaderCount = 0;
    qint16 RuvoWordCount = 0;
    QString RuvoToolType, RuvoToolDesc, RuvoToolSerial, RuvoSpacer, RuvoToolParam;
    qint16 RuvoSpace = 0;
    qint16 RuvoLogCount = 2;
    PerLog<QString> RuvoLogName, RuvoLogTitle, RuvoLogUnits;
    PerLog<float> RuvoChanOffset{};
    PerLog<QString> RuvoChanCode, RuvoChanMode;
    PerLog<qint16> RuvoChanType{}, RuvoChanFactor{};
    PerLog<QString> RuvoChanScaleA, RuvoChanScaleB;
    PerLog<QString> RuvoChanField1, RuvoChanField2, RuvoChanField3, RuvoChanField4;
    float RuvoStartDepth = 0, RuvoEndDepth = 0, RuvoStep = 0;
    qint32 RuvoScanCount = 0;
    qint32 RuvoBadCount = 0;
    PerLog<float> RuvoLogMin{}, RuvoLogMax{};
    PerLog<bool> RuvoLogHasRange{};
};

RuvoReaderState& ruvoReader();

// The header of a Ruvo file: its first record names the header records N (1 to 20) and the words
// W of a data record (1 to 15); all N records are whole and each after the first is a hole ("H"),
// tool ("T") or log ("L") record. The one decision whether a file is a Ruvo file, for the file
// list and the reader alike. Reads from the start of the file; nothing, with `problem` saying
// why, when the file's start is no such header.
struct RuvoHeaderShape {
    int records = 0;
    int words = 0;
};
std::optional<RuvoHeaderShape> ruvoHeaderShape(QIODevice& file, QString* problem = nullptr);

// Reads a Ruvo file's header records; with mode 1 or more also its data (mode 1 with each
// channel's gain and offset applied). records receives the data records in the file, scans the
// scans loaded (when data is loaded). A file without a Ruvo header (`ruvoHeaderShape`), or whose
// header holds a number no Single holds, gives false with `RuvoProblem` saying why, and reads no
// data. A channel of a record without a time step, or whose value no Single holds (a scale beyond
// reason), is a null; no other value is held as it (datafiles/NoData.h). A file that cannot be
// opened faults.
bool Corvan_old_fileopen(const QString& path, int mode, qint32& records, qint32& scans);

// A Ruvo depth: three bytes, signed 24-bit big-endian, in hundredths of a metre before the depth
// scale.
qint32 ruvoDepth24(const uchar* bytes);

// The channel type and factor of a channel mode text: "A"-"E" 1 (counts per second), "F"-"J" 2
// (period counter, factor from characters 2 and 3), "P"-"S" 3, else 0.
void DecodeRuvoChannelCode(const QString& text, qint16& type, qint16& factor);
