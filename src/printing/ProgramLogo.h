#pragma once
// The logos of the printed headers. The program's: 267 x 251 pixels on white, drawn here so that
// no picture file has to ship with the program. The company's: "complogo.bmp" in the program
// folder, when the user has put one there.

#include <QImage>

QImage programLogo();
// The company's logo; a null image when there is none or it is no picture (a header then keeps
// the room of a 20 mm logo free).
QImage companyLogo();
