#pragma once
// The diagram of the current tool on the workbench's "Tool layout and Help" page: the tool lying
// with its cable end to the left, its sensors marked along it with their depths below the bridle's
// top, and, for a tool hung below a bridle, the bridle with its electrode. The body and the bridle
// stand at fixed places whatever their lengths; only the sensors and the electrode are placed in
// proportion.

#include <QString>

#include <optional>

#include "equipment/ToolDatabaseRecords.h"

namespace platform {
class Canvas;
class ListRows;
}  // namespace platform

// Left end of the tool's body: a bridle takes the left of the picture.
int toolBodyLeft(bool bridle);
// Pixel x of a sensor `offset` cm below the tool's top in a picture `width` wide; none when the
// tool has no length to place it on.
std::optional<int> sensorDiagramX(int width, bool bridle, double offset, double toolLength);
// Pixel x of the bridle electrode; none when bridle and tool have no length together.
std::optional<int> electrodeDiagramX(int width, double electrodeOffset, double bridleLength,
                                     double toolLength);
// Left edge of a sensor's label `textWidth` wide beside its leader at xs: to the left when it
// fits there, else to the right.
int sensorLabelLeft(int xs, int textWidth);

// Draws the diagram of `tool` on `picture` (its whole size) from the rows of `sensorList`, each a
// sensor: its text the name, its key the offset in whole centimetres. A tool of no length (or a
// bridle tool whose bridle and tool have none together) is drawn without its sensors.
void drawcurrenttool(platform::Canvas& picture, const platform::ListRows& sensorList,
                     const ToolRecord& tool);
