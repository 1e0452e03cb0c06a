#pragma once
// The bullseye of a deviation run on the print window's page picture, in its millimetres: five
// rings for the ring size typed, the axes, the hole's path from the run's offsets east and north,
// the declination used and where the run ended.

struct PrintWindowModel;
namespace platform {
class PictureBox;
}

void drawpreviewbullseye(const PrintWindowModel& window, platform::PictureBox& picpage);
