/*
 * Finds a tool's help pictures and pages through them in the same picture that shows the tool
 * diagram. Opening the page fills the sensor list and draws the diagram from it; the help button
 * fills the picture list and goes to page 1. Back and Next change HelpPageIndex and leave the
 * drawing to showPage, which relies on that number lying between 0 and the count of pictures.
 */
#include "calibration/ToolLayoutPage.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#include "calibration/ToolDiagram.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "platform/Clock.h"
#include "platform/FolderEntries.h"
#include "platform/Paths.h"

namespace {

// The entry of `folder` named `name` whatever its letter case; empty when there is none.
QString entryAnyCase(const QString& folder, const QString& name) {
    for (const QString& entry : platform::folderNames(folder, platform::EntryKind::Folder, true))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return platform::joinPath(folder, entry);
    return {};
}

}  // namespace

QStringList helpPictureFiles(const QString& toolId) {
    const QString id = toolId.trimmed();
    // Without this, a blank id would give the prefix "-" and pick up files that belong to no tool.
    if (id.isEmpty()) return {};
    QString folder = entryAnyCase(platform::programFolder(), "help");
    if (!folder.isEmpty()) folder = entryAnyCase(folder, "calibration");
    if (folder.isEmpty()) return {};
    const QString prefix = id + "-";
    QStringList names;
    for (const QString& name : platform::folderNames(folder, platform::EntryKind::File, true)) {
        // The length test leaves room for the prefix and the four characters of ".gif": "12-.gif"
        // passes with 7 > 6, though nothing stands between them.
        if (name.size() > prefix.size() + 3 && name.startsWith(prefix, Qt::CaseInsensitive) &&
            name.endsWith(".gif", Qt::CaseInsensitive))
            names << name;
    }
    // The order decides the page numbers. It compares text, not numbers, so "7-10.gif" comes
    // before "7-2.gif".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QStringList paths;
    for (const QString& name : names) paths << platform::joinPath(folder, name);
    return paths;
}

ToolLayoutPage::ToolLayoutPage() {
    lbsorry.setVisible(false);
    comhelpback.setVisible(false);
    comhelpnext.setVisible(false);
    ownPictoolsensor_.SelectObject(
        platform::CreateFontIndirect(platform::logFontForPoints("Arial", 8, false)));
    comcalibhelp.onClick = [this] { comcalibhelp_Click(); };
    comhelpback.onClick = [this] { comhelpback_Click(); };
    comhelpnext.onClick = [this] { comhelpnext_Click(); };
}

void ToolLayoutPage::openToolLayoutPage() {
    comhelpnext.setVisible(false);
    comhelpback.setVisible(false);
    const ToolRecord& tool = equipmentState().CurrentToolRec;
    toolsensor.clear();
    // A dual-mode tool lists the sensors of mode 1, then those of mode 2. Offsets are rounded to
    // the nearest centimetre, 12.5 becoming 13, and drawcurrenttool reads them back from the row
    // keys.
    const int modes = tool.DualMode != 0 ? 2 : 1;
    for (int m = 1; m <= modes; ++m)
        for (int s = 1; s <= tool.SensorCount(m); ++s)
            toolsensor.add({tool.SensorName(m, s).trimmed(), QString(),
                            int(std::lround(tool.SensorOffset(m, s)))});
    drawDiagram();
}

void ToolLayoutPage::drawDiagram() {
    drawcurrenttool(*pictoolsensor, toolsensor, equipmentState().CurrentToolRec);
}

void ToolLayoutPage::comcalibhelp_Click() {
    helplist.clear();
    for (const QString& path : helpPictureFiles(equipmentState().CurrentToolRec.ToolID))
        helplist.add({path, QString(), 0});
    if (helplist.count() == 0) {
        lbsorry.setVisible(true);
        // Lets the notice appear before the wait holds up the routine.
        DoEvents();
        Wait(1000);
        lbsorry.setVisible(false);
        return;
    }
    comhelpback.setVisible(true);
    comhelpnext.setVisible(true);
    HelpPageIndex = 1;
    showPage();
}

// Back and Next go round a ring of n + 1 pages, the diagram included. With three pictures, Back
// runs 1, 0, 3 and Next runs 3, 0, 1.
void ToolLayoutPage::comhelpback_Click() {
    const int n = helplist.count();
    HelpPageIndex = HelpPageIndex <= 0 ? n : HelpPageIndex - 1;
    showPage();
}

void ToolLayoutPage::comhelpnext_Click() {
    const int n = helplist.count();
    HelpPageIndex = HelpPageIndex >= n ? 0 : HelpPageIndex + 1;
    showPage();
}

void ToolLayoutPage::showPage() {
    if (HelpPageIndex == 0) {
        drawDiagram();
        return;
    }
    // Pages count from 1 and rows from 0, so page 1 is row 0.
    const QString path = helplist.at(HelpPageIndex - 1).display;
    QImage picture;
    if (!picture.load(path)) {
        // The page keeps what it showed; the file is named for whoever looks after the program.
        logstatus("Help picture could not be loaded : " + path, false, "RED");
        return;
    }
    pictoolsensor->setPixels(picture, platform::RGB(255, 255, 255));
}
