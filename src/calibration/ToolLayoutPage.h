#pragma once
// The workbench's "Tool layout and Help" page apart from its widgets: the tool diagram in
// `pictoolsensor`, the sensor list it is drawn from, and the tool's help pictures paged with
// "< Back" and "Next >". Page 0 is the diagram, pages 1..n the help pictures.
//
// A tool's help pictures are the files "<tool id>-<anything>.gif" in the program folder's
// "help/calibration" folder, letter case ignored (in names and folders alike), in name order.

#include <QString>
#include <QStringList>

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/ListRows.h"

// The help pictures of a tool, full paths in name order.
QStringList helpPictureFiles(const QString& toolId);

class ToolLayoutPage {
  public:
    ToolLayoutPage();
    virtual ~ToolLayoutPage() = default;
    ToolLayoutPage(const ToolLayoutPage&) = delete;
    ToolLayoutPage& operator=(const ToolLayoutPage&) = delete;

    static constexpr int PictoolsensorWidth = 600;
    static constexpr int PictoolsensorHeight = 150;
    // The page's picture (the window shows its own surface).
    platform::Canvas* pictoolsensor = &ownPictoolsensor_;
    // One row per sensor of the tool: the name, the offset in whole centimetres as its key.
    platform::ListRows toolsensor;
    // The help pictures' paths.
    platform::ListRows helplist;
    platform::CommandButton comhelpback{"< Back"};
    platform::CommandButton comhelpnext{"Next >"};
    platform::CommandButton comcalibhelp{"Calibration HELP"};
    platform::Label lbsorry{"SORRY  - no help available for this tool."};
    int HelpPageIndex = 0;

    // The page opened: Back and Next hidden, the sensors of both modes listed, the diagram drawn.
    void openToolLayoutPage();
    void comcalibhelp_Click();
    void comhelpback_Click();
    void comhelpnext_Click();

  private:
    void drawDiagram();
    void showPage();
    platform::Canvas ownPictoolsensor_{PictoolsensorWidth, PictoolsensorHeight};
};
