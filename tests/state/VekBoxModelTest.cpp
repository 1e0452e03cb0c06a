// The box model's name as the event log, the status bar and the run file give it.

#include <gtest/gtest.h>

#include "state/LinkState.h"

namespace {

TEST(VekBoxModel, EveryNameComesBackAsItWasRead) {
    const struct {
        QString name;
        VekBoxModel model;
    } cases[] = {
        {"", VekBoxModel::None},
        {"Vek2Plus", VekBoxModel::Vek2Plus},
        {"Vek4", VekBoxModel::Vek4},
        // Names no box gives: a merged file's, other spellings, a name stored with NULs.
        {"Vek-MRG", VekBoxModel::Other},
        {"vek4", VekBoxModel::Other},
        {"Vek4 ", VekBoxModel::Other},
        {QString("Vek4") + QString(8, QChar(0)), VekBoxModel::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(vekBoxModelOf(c.name), c.model);
        LinkState link;
        link.VekModel = VekBoxModel::Vek4;
        setVekModelFromName(link, c.name);
        EXPECT_EQ(link.VekModel, c.model);
        EXPECT_EQ(vekModelName(link), c.name);
    }
    // A box that answers is named by its model alone, whatever a replay left behind.
    LinkState link;
    setVekModelFromName(link, "Vek-MRG");
    link.VekModel = VekBoxModel::Vek2Plus;
    EXPECT_EQ(vekModelName(link), "Vek2Plus");
}

}  // namespace
