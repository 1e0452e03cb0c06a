#pragma once
// What the link tests share: a fixture with the in-process box ports.

#include <QStringList>

#include <vector>

#include "VekFrames.h"
#include "equipment/EquipmentState.h"
#include "platform/SerialPort.h"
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

// The main run's stream reader's world: the box's line on COM 1, quiet until a test lays bytes
// on it, and the box's model as Vek_Locate leaves it.
class StreamLinkTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        ports.installSilentLine(1);
        ASSERT_EQ(ComOpen("COM", 1, 9600, 8, 1, 1, 8192, 8192), 1);
        linkState().VekPort = 1;
    }

    void boxIs(veksim::BoxModel model) {
        LinkState& link = linkState();
        link.VekModel = model == veksim::BoxModel::Vek4 ? VekBoxModel::Vek4 : VekBoxModel::Vek2Plus;
        link.VekExpectedStatus = veksim::idleStatus(model);
    }
};
