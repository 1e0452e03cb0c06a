/*
 * Builds the version texts from the version constants, padding the minor number to two digits: 3
 * becomes "03".
 */
#include "core/Version.h"

#include "platform/Format.h"
#include "platform/Numbers.h"

QString versionText() {
    return CStr(VersionMajor) + "." + Format(VersionMinor, "00");
}

QString versionAndBuildText() {
    return versionText() + " " + " (build " + CStr(BuildNumber) + ")";
}

QString versionLabelText() {
    return "Version " + versionText() + " ";
}
