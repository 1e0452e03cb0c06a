#pragma once
// The report the logging run shows after it stopped on a receive-buffer overflow: why it came,
// what the kept bytes decode to and the verdict (valid scans sent too fast, or corrupted data),
// and where to send the errors file, which gets the same analysis.

#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include "platform/Forms.h"
#include "runs/OverflowAnalysis.h"

namespace platform {
class PictureBox;
}

class frmBufferOverflow : public platform::Form,
                          public platform::DefaultInstance<frmBufferOverflow> {
    Q_OBJECT
  public:
    frmBufferOverflow();

    void Form_Load() override;
    void cmdclose_Click();

    platform::PictureBox* picinfo;
    QPushButton* cmdclose;
    QLabel* Image1;
};

// The report's lines 1 to 16, from the analysis, the announced length, the bytes waiting, the last
// speed, the errors file's path and the support address. With `notAScan` (bytes that are no scan
// stood where the next scan should begin, the analysis's length being the run's) a line after
// the byte counts says so.
QStringList bufferOverflowWindowLines(const OverflowAnalysis& a, int bytesWaiting, float lastSpeed,
                                      const QString& errorsFile, const QString& supportEmail,
                                      bool notAScan = false);
