#pragma once
// The demonstration run: a recorded run file played back scan by scan as if the box sent it, with
// no box, no command on the port and no file written. In demonstration mode Start runs
// `Vek_AcquireData_Demo`; each call is one pass over the file from its first scan. It returns true
// when another pass is to follow (automatic repeat, not aborted): Start then runs its whole
// sequence again, in a loop of its own, so that any number of passes needs no more stack than one.

#include <QString>

// What the replay does on the main screen beyond the logging run's screen (AcquireRun.h). The
// shell installs it; tests install a recorder.
class DemoScreen {
  public:
    virtual ~DemoScreen() = default;
    // The main screen's Stop, as if the operator had pressed it.
    virtual void comstoplogging_Click() = 0;
    // Panel 1 of the status bar, with the clock picture.
    virtual void showElapsed(const QString& text) = 0;
    // The log picture's own colour back (the one Start kept).
    virtual void restoreLogBackColour() = 0;
};

DemoScreen* demoScreen();
void setDemoScreen(DemoScreen* screen);

bool Vek_AcquireData_Demo();

// The elapsed-time text of the status bar for m minutes (m taken to one decimal):
// " Elapsed logging run time 7.5 mins", "... 1hr 15 mins", "... 2hrs 10 mins".
QString demoElapsedText(float minutes);
