/*
 * Saves settings by application, section and key, reads them back after the settings file is
 * opened again, and checks what a lookup returns for keys never saved or since deleted.
 */
#include <gtest/gtest.h>

#include "platform/Settings.h"
#include "support/TarvikTest.h"

class SettingsTest : public TarvikTest {};

TEST_F(SettingsTest, RoundTripKeepsTextsExactly) {
    struct Case {
        const char* section;
        const char* key;
        QString value;
    } cases[] = {
        {"Setup", "DepthUnits", "Feet  "},  // trailing blanks are part of the value
        {"Hole", "HoleID", "BH-01"},
        {"ELK tool", "Stack count", " 12"},  // a section name with a blank, a leading blank
        {"Project", "Project_drive", "/media/usb stick"},
        {"WinchTool", "CurrentTool", "K305 Deviation SN-1234"},
        {"Setup", "Empty", ""},
    };
    // Everything is saved before anything is read, so a value that overwrote another entry would
    // show.
    for (const auto& c : cases) SaveSetting("Tarvik", c.section, c.key, c.value);
    platform::setSettingsFile(root() + "/settings.ini");  // reopen from disk
    // No stored value equals "missing", so the empty text passes only if it is kept as a value,
    // not taken for an absent key.
    for (const auto& c : cases)
        EXPECT_EQ(GetSetting("Tarvik", c.section, c.key, "missing"), c.value) << c.key;
}

TEST_F(SettingsTest, MissingKeyGivesTheDefaultAndDeleteRemoves) {
    EXPECT_EQ(GetSetting("Tarvik", "Setup", "Nothing", "dflt"), "dflt");
    SaveSetting("Tarvik", "Setup", "A", "1");
    SaveSetting("Tarvik", "Setup", "B", "2");
    DeleteSetting("Tarvik", "Setup", "A");
    EXPECT_EQ(GetSetting("Tarvik", "Setup", "A", "gone"), "gone");
    // B must survive the deletion of its neighbour A.
    EXPECT_EQ(GetSetting("Tarvik", "Setup", "B"), "2");
    // Without a key, the whole section goes.
    DeleteSetting("Tarvik", "Setup");
    EXPECT_EQ(GetSetting("Tarvik", "Setup", "B", "gone"), "gone");
}
