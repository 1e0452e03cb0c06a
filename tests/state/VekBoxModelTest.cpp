// The box model's name as the event log, the status bar and the run file give it.

#include <gtest/gtest.h>

#include "core/BoxNumbers.h"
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

// A depth-sampled run's step is told the box in the counts of its depth counter: whole
// centimetres on a Vek2Plus, quarters on a Vek4, and quarters while the box is not known or is
// one the program does not know (a replayed merged file's), as no box counts finer.
TEST(VekBoxModel, TheDepthStepIsTakenOnTheGrainOfTheBoxsDepthCounter) {
    const struct {
        VekBoxModel model;
        double grain;
    } cases[] = {
        {VekBoxModel::None, 0.25},
        {VekBoxModel::Vek2Plus, 1.0},
        {VekBoxModel::Vek4, 0.25},
        {VekBoxModel::Other, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(vekBoxModelName(c.model, "other").toStdString());
        const BoxLimits limits = boxLimits(depthStepNumber(c.model));
        EXPECT_EQ(limits.grain, c.grain);
        EXPECT_EQ(limits.least, c.grain);
        EXPECT_TRUE(onGrain(5.0, limits.grain));
        EXPECT_EQ(onGrain(2.5, limits.grain), c.grain == 0.25);
        EXPECT_EQ(onGrain(0.75, limits.grain), c.grain == 0.25);
    }
}

}  // namespace
