#include "game/level/phase_layout.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace tw::game {
namespace {

// The mark steps are written for the hospital's 3-3-3-1 treatment; they must name the same list positions the
// code table lays those phases out at, or the marks would move to another phase's tools.
TEST(PhaseLayout, TheMarkStepsFollowTheToolsThatTheCodesLayOut) {
    const std::vector<std::string_view> codes = {phase_code::kThreeTools, phase_code::kThreeTools,
                                                 phase_code::kThreeTools, phase_code::kOneTool};
    ASSERT_EQ(std::size(kPhaseMarks), codes.size());
    ASSERT_EQ(size_t(kLastPhase), codes.size() - 1) << "one forward step between each two phases";
    int listPosition = 0;
    for (size_t p = 0; p < codes.size(); ++p) {
        SCOPED_TRACE(p);
        const PhaseCodeLayout* layout = phaseCodeLayout(codes[p]);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(kPhaseMarks[p].firstListPosition, listPosition);
        EXPECT_EQ(size_t(kPhaseMarks[p].tools), layout->offsets.size());
        EXPECT_LE(kPhaseMarks[p].tools, kSharedMarks);
        listPosition += int(layout->offsets.size());
    }
    EXPECT_EQ(kDressingPairListPosition, kPhaseMarks[2].firstListPosition) << "the third phase's first two tools";
    EXPECT_TRUE(kPhaseMarks[3].holdOverOnly && !kPhaseMarks[0].holdOverOnly);
    EXPECT_TRUE(kForwardSteps[kLastPhase - 1].showsNextPatient && !kForwardSteps[0].showsNextPatient);
}

TEST(PhaseLayout, CodesAreKnownOnlyByTheirExactText) {
    struct Case {
        std::string_view code;
        size_t tools;  // 0: not a code the layout knows
    };
    const Case cases[] = {{"1", 1},  {"2", 2},  {"3", 3},  {"4", 4}, {"5", 5},
                          {" 3", 0}, {"3 ", 0}, {"03", 0}, {"6", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code));
        const PhaseCodeLayout* layout = phaseCodeLayout(c.code);
        EXPECT_EQ(layout ? layout->offsets.size() : 0u, c.tools);
        if (layout) {
            EXPECT_EQ(layout->code, c.code);
        }
    }
}

}  // namespace
}  // namespace tw::game
