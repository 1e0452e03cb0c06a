#pragma once
// What the run-file writer and readers show on the main screen. The main screen implements this
// and installs itself; with none installed nothing is shown.

#include <QString>

class RunFileScreen {
  public:
    virtual ~RunFileScreen() = default;
    // Captions of the labels `LastValidDepth` and `ScansOnFile`.
    virtual void setLastValidDepth(const QString& caption) = 0;
    virtual void setScansOnFile(const QString& caption) = 0;
    // The first panel of the status bar `StatusBar1`.
    virtual void setStatusPanel(const QString& text) = 0;
    // `ProgressBar1`, 0 to 100.
    virtual void setProgress(int percent) = 0;
    // The hourglass mouse pointer, or the default one.
    virtual void setBusyPointer(bool busy) = 0;
    // The log picture cleared with its review state: before a reader that is not the review's
    // own fills the loaded-log store the review display draws from.
    virtual void clearReviewDisplay() = 0;
};

// The installed screen, or nullptr. Tests install their own; the installation is dropped between
// test cases.
RunFileScreen* runFileScreen();
void setRunFileScreen(RunFileScreen* screen);
