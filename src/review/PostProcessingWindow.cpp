/*
 * Builds the message picture and buttons of a processing window, and runs a processing between two
 * messages in that picture. The processing is called directly, so control returns to the window
 * only when it is done. Its result decides the closing text, and the counts it filled in supply
 * the numbers.
 */
#include "review/PostProcessingWindow.h"

#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/GdiObjects.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"

QRect twipsRect(int left, int top, int width, int height) {
    // Left and width take the horizontal scale, top and height the vertical one, as the two may
    // differ.
    return QRect(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top),
                 platform::twipsToPixelsX(width), platform::twipsToPixelsY(height));
}

platform::PictureBox* progressPicture(QWidget* parent, const QRect& where) {
    auto* picture = new platform::PictureBox(parent);
    picture->setObjectName("picmessage");
    picture->setGeometry(where);
    picture->setBackColor(platform::RGB(255, 255, 255));
    return picture;
}

QPushButton* windowButton(QWidget* parent, const QString& name, const QString& caption,
                          const QRect& where, std::function<void()> click) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(where);
    // The handler keeps its own copy of `click`, so whatever that captures by reference must
    // outlive the button's use.
    platform::onEvent(button, &QPushButton::clicked, parent, [click] { click(); });
    return button;
}

void processWithProgress(platform::PictureBox& picmessage,
                         const std::function<RunFileChangeResult(PostProcessCount&)>& process) {
    picmessage.Cls();
    picmessage.setCurrentY(3);
    picmessage.Print(" Standby ...");
    picmessage.setVisible(true);
    // Lets the standby text be painted before `process` occupies the thread.
    DoEvents();
    Wait(200);
    PostProcessCount count;
    const RunFileChangeResult result = process(count);
    picmessage.Cls();
    // The counts are used only after a written result; any other outcome gives the same short
    // text.
    const QString text = result == RunFileChangeResult::Written ? postProcessedText(count)
                                                                : QString(" Nothing was processed");
    // With the results stored as null counted, the message is wider than the box: it is shown in
    // lines broken between words, so that every count can be read.
    for (const QString& line : picmessage.linesWithin(text, picmessage.ScaleWidth(), " "))
        picmessage.Print(line);
}
