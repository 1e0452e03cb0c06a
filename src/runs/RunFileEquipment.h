#pragma once
// A run file keeps copies of the winch and the tool it was logged with. Their fields pair up here,
// once, for both ways: a new run file takes them from the equipment in use, and a demonstration
// run takes the equipment back from the file it replays. A field added to one side and not the
// other would otherwise be lost on the way back.

#include <type_traits>

#include "datafiles/RunFileRecords.h"
#include "equipment/ToolDatabaseRecords.h"

namespace runfile_equipment {

template <class To, class From>
void copyField(To& to, const From& from) {
    if constexpr (std::is_arithmetic_v<To>)
        to = To(from);
    else
        to = from.str();
}

// `copy(equipmentField, fileField)` for each pair, in one direction.
struct IntoFile {
    template <class E, class F>
    void operator()(const E& equipment, F& file) const {
        copyField(file, equipment);
    }
};
struct FromFile {
    template <class E, class F>
    void operator()(E& equipment, const F& file) const {
        copyField(equipment, file);
    }
};

template <class Winch, class RunWinch, class Copy>
void pairWinchFields(Winch& equipment, RunWinch& file, Copy copy) {
    copy(equipment.WinchID, file.WinchID);
    copy(equipment.Description, file.Description);
    copy(equipment.SerialNumber, file.SerialNumber);
    copy(equipment.WinchType, file.WinchType);
    copy(equipment.CableLength, file.CableLength);
    copy(equipment.DepthFactor, file.DepthFactor);
}

// The tool's own fields in mode m and, for its sensors 1 to `sensors`, those of the file's
// channels 2 on (channel 1 is the speed). The sensor offsets are not paired: the file keeps them
// with the bridle still on, and the two ways treat the bridle differently.
template <class Tool, class RunTool, class Copy>
void pairToolFields(Tool& equipment, int m, int sensors, RunTool& file, Copy copy) {
    copy(equipment.ToolID, file.ToolID);
    copy(equipment.Description, file.Description);
    copy(equipment.SerialNumber, file.SerialNumber);
    copy(equipment.ToolLength, file.ToolLength);
    copy(equipment.FileIdentifier(m), file.FileIdentifier);
    copy(equipment.BridleFlag, file.BridleFlag);
    copy(equipment.BridleLength, file.BridleLength);
    copy(equipment.CaliperArm, file.CaliperArm);
    for (int s = 1; s <= sensors; ++s) {
        const auto c = size_t(s);  // channel s + 1
        copy(equipment.SensorName(m, s), file.ChannelName[c]);
        copy(equipment.SensorUnits(m, s), file.ChannelUnits[c]);
        copy(equipment.CalMin(m, s), file.CalMin[c]);
        copy(equipment.CalMax(m, s), file.CalMax[c]);
        copy(equipment.CpsMin(m, s), file.CpsMin[c]);
        copy(equipment.CpsMax(m, s), file.CpsMax[c]);
    }
}

}  // namespace runfile_equipment
