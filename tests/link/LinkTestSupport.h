#pragma once
// What the link tests share: a fixture with the in-process box ports.

#include <QStringList>

#include <vector>

#include "equipment/EquipmentState.h"
#include "platform/SharedState.h"
#include "state/LinkState.h"
#include "support/BoxPort.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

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
