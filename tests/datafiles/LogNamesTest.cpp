#include <gtest/gtest.h>

#include <QStringList>

#include "datafiles/LogNames.h"

namespace {

// A character a unit wide: a name fits a room when it has fewer characters.
double characters(const QString& t) {
    return double(t.size());
}

std::vector<QString> wholeNames(const QStringList& names) {
    return std::vector<QString>(names.begin(), names.end());
}

}  // namespace

TEST(LogNamesTest, ANameTooWideForItsHeadingIsCutOnlySoFarAsItTellsItsLogApart) {
    QStringList nearDensity, elk;
    for (int s = 1; s <= 20; ++s) nearDensity << QString("NEAR DENSITY %1").arg(s);
    elk << "LF IN-PHASE"
        << "LF QUADRATURE"
        << "HF IN-PHASE"
        << "HF QUADRATURE"
        << "LF QUAD. COMPONENT"
        << "HF QUAD. COMPONENT"
        << "RESISTIVITY";
    const QStringList merged = {"GAMMA (GAM_01)", "GAMMA (GAM_02)", "GAMMA (GAM_03)"};
    struct Case {
        QString name, run;
        QStringList shownWith;  // the whole names shown beside it
        double room;
        QString shown;
        bool fits;
    };
    const QString cut = QStringLiteral("\u2026");
    for (const Case& c : {
             // Whole where it fits.
             Case{"GAMMA", "GAM_02", merged, 20, "GAMMA (GAM_02)", true},
             // The name cut short, its run whole: the run tells the logs of one name apart.
             Case{"GAMMA", "GAM_02", merged, 12, "GA (GAM_02)", true},
             Case{"LF QUADRATURE",
                  "ELK_01",
                  {"LF QUADRATURE (ELK_01)", "LF QUADRATURE (ELK_02)"},
                  13,
                  "LF (ELK_01)",
                  true},
             // Not even a letter of the name with its run: the name's beginning and its run's
             // end, never the run alone, nor "GAMMA (" three times.
             Case{"GAMMA", "GAM_02", merged, 10, "GAMMA" + cut + "2)", true},
             // A name no other begins as: its beginning alone, as a name was always cut.
             Case{"RESISTIVITY", "", elk, 5, "RESI", true},
             // "HF QUA" would read as either quadrature log: the end tells them apart.
             Case{"HF QUADRATURE", "", elk, 7, "HF Q" + cut + "E", true},
             Case{"HF QUAD. COMPONENT", "", elk, 7, "HF Q" + cut + "T", true},
             // Twenty sensors of one name and a number: "NEA" twenty times no more.
             Case{"NEAR DENSITY 12", "", nearDensity, 8, "NEAR" + cut + "12", true},
             Case{"NEAR DENSITY 2", "", nearDensity, 8, "NEAR" + cut + " 2", true},
             Case{"NEAR DENSITY 12", "", nearDensity, 4, cut + "12", true},
             // Where no cut that tells fits, the narrowest that tells, and it does not fit.
             Case{"NEAR DENSITY 12", "", nearDensity, 2, cut + "12", false},
             // Alone, a name is cut to its beginning.
             Case{"NEAR DENSITY 12", "", {"NEAR DENSITY 12"}, 4, "NEA", true},
             // No room at all: still its first letter, which does not fit (it stands above the
             // heading's end ticks), never no name.
             Case{"GAMMA", "", {"GAMMA"}, 0, "G", false},
             // A log plotted twice is one log: its own name does not hold it back.
             Case{"GAMMA", "", {"GAMMA", "GAMMA"}, 4, "GAM", true},
         }) {
        const ShownName shown =
            tellingName(c.name, c.run, wholeNames(c.shownWith), characters, c.room, QString(), cut);
        EXPECT_EQ(shown.text, c.shown) << c.name.toStdString() << " in " << c.room;
        EXPECT_EQ(shown.fits, c.fits) << c.name.toStdString() << " in " << c.room;
    }
}

TEST(LogNamesTest, EveryNameOfAHeadingsLogsReadsApartInEveryRoom) {
    // However narrow the headings, the names shown of different logs are never the same text,
    // and each cut shows a beginning or an end of its own name.
    const std::vector<QStringList> sets = {
        {"LF IN-PHASE", "LF QUADRATURE", "HF IN-PHASE", "HF QUADRATURE", "LF QUAD. COMPONENT",
         "HF QUAD. COMPONENT", "RESISTIVITY", "LOG PERMEABILITY", "POROSITY"},
        [] {
            QStringList n;
            for (int s = 1; s <= 20; ++s) n << QString("NEAR DENSITY %1").arg(s);
            return n;
        }(),
        {"GAMMA", "GAMMA RAW", "GAMMA RAW 2", "GAMMA2"},
    };
    for (const QStringList& set : sets)
        for (double room = 1; room <= 20; ++room) {
            QStringList shown;
            for (const QString& name : set) {
                const ShownName s =
                    tellingName(name, QString(), wholeNames(set), characters, room, "..", "..");
                shown << s.text;
                EXPECT_FALSE(s.text.isEmpty()) << name.toStdString();
            }
            EXPECT_EQ(shown.removeDuplicates(), 0) << set.join(", ").toStdString() << " in " << room
                                                   << ": " << shown.join(" | ").toStdString();
        }
}
