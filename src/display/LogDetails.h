#pragma once
// The details of the file loaded for review as plain text: its kind, name, size, units, casing,
// depth range and step, its logs with units and largest values, and the number of scans.

#include <QString>

namespace platform {
class TextBox;
}

// The text, line by line, each ending in a carriage return and a line feed.
QString logDetailsText();
// Replaces the box's text with the details, appending line by line.
void ShowLogDetails(platform::TextBox& box);
