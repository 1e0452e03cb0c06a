#pragma once
// The pictures of the motor windows, drawn here: the caliper arm (1 closed, 2 between, 3 open), the
// sampler's striker (five frames of its stroke) and the tick of a finished sampler step.

#include <QImage>

QImage caliperArmPicture(int frame);
QImage strikerPicture(int frame);
QImage stepTickPicture();
