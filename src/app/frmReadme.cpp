/*
 * Shows the running version's release notes as plain text. Each activation clears the box, looks
 * for the file and reads it line by line; closing unloads the window and redraws the review
 * display.
 */
#include "app/frmReadme.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "app/TextWindowView.h"
#include "core/AppState.h"
#include "core/Version.h"
#include "datafiles/lumbra_file.h"
#include "display/LogPicture.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/WindowKeys.h"

QString releaseNotesPath() {
    return platform::joinPath(platform::programFolder(), "build" + versionText() + ".txt");
}

frmReadme::frmReadme() : platform::Form("frmReadme") {
    setWindowTitle("  Release Notes");
    cmdclose.onClick = [this] { cmdclose_Click(); };
    buildTextWindowView(this, nullptr, "", list_release, "list_release", cmdclose, "cmdclose");
    resize(680, 520);
    platform::setKeyButtons(*this, "cmdclose", "cmdclose");
}

void frmReadme::Form_Load() {
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmReadme::Form_Activate() {
    const QString path = releaseNotesPath();
    // The old text is cleared and DoEvents run so that it can leave the screen before the file is
    // read.
    list_release.setText(QString());
    DoEvents();
    if (!QFileInfo::exists(path)) {
        list_release.setText(" No current release notes");
        return;
    }
    QString text = " \r\n";
    int status = 0;
    OpenTextFile(path, status);
    if (status == 0) {
        QString line;
        // A nonzero status ends the loop, whether from the end of the file or a failed read, and
        // the lines read so far are still shown.
        for (ReadTextLine(line, status); status == 0; ReadTextLine(line, status))
            text += "  " + line + "\r\n";
        CloseTextFile();
    }
    list_release.setText(text);
}

void frmReadme::cmdclose_Click() {
    // The review display is drawn again in every mode.
    unload();
    redrawReviewDisplay();
}
