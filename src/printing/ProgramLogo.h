#pragma once
// The program's logo as the printed headers carry it: 267 x 251 pixels on white, drawn here so
// that no picture file has to ship with the program.

#include <QImage>

QImage programLogo();
