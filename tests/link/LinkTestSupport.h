#pragma once
// What the link tests share: a fixture with the in-process box ports, and the event log's lines.

#include <QStringList>

#include <vector>

#include "app/frmEventLog.h"
#include "equipment/EquipmentState.h"
#include "link/LinkState.h"
#include "support/BoxPort.h"
#include "support/TarvikTest.h"

struct LoggedLine {
    QString text;
    bool bold;
    int colour;  // 0 black, 1 blue, 2 red
};

// The event lines written so far in this case.
inline std::vector<LoggedLine> loggedLines() {
    std::vector<LoggedLine> out;
    if (!frmEventLog::isLoaded()) return out;
    platform::SBList& list = *frmEventLog::instance().eventlog;
    for (int i = 0; i < list.ListCount(); ++i) {
        // "hh:mm:ss", two blanks, "\B" or "\b", "\" and the colour digit, the text.
        const QString item = list.DisplayText(i);
        out.push_back({item.mid(14), item.mid(11, 1) == "B", item.mid(13, 1).toInt()});
    }
    return out;
}

inline QStringList loggedTexts() {
    QStringList out;
    for (const auto& l : loggedLines()) out << l.text;
    return out;
}

class LinkTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
    }

    // A box on COM `port` with a silent line on the other port of the pair.
    veksim::VekBox& boxOn(int port, veksim::BoxModel model = veksim::BoxModel::Vek4,
                          int baud = 9600) {
        veksim::BoxConfig c;
        c.model = model;
        c.baud = baud;
        return ports.installBox(port, c);
    }

    testing_support::BoxPorts ports{clock()};
};
