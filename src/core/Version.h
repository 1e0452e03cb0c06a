#pragma once
// The program's version and build number: the one place that holds them, and the texts built
// from them for the version label, the window caption, the event log and the errors file.

#include <QString>

inline constexpr int VersionMajor = 2;
inline constexpr int VersionMinor = 5;
inline constexpr int BuildNumber = 1;

// Where operators send the errors file.
inline constexpr char SupportEmail[] = "support@corvan-logging.example";

// "2.05": major, point, minor as two digits.
QString versionText();
// "2.05  (build 1)": the version, two blanks and the build, as the start-up line and the reports
// of the errors file carry it.
QString versionAndBuildText();
// "Version 2.05 ": the main screen's version label.
QString versionLabelText();
