#pragma once
// What the event log, the errors file and the run files record about the computer.

#include <QString>

// osText: the operating system (distribution and kernel); memoryText: "Memory : " and the
// installed memory in mbytes, " mbytes".
void GetSystemDetails(QString& osText, QString& memoryText);

// The memory text of a memory size in bytes (1,048,576 bytes to the mbyte, rounded).
QString memoryTextOf(quint64 bytes);
