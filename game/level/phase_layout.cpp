/*
 * Maps a phase code's exact text to the tool offsets and done-mark rule of that phase, by a linear
 * search of a constant table.
 */
#include "game/level/phase_layout.h"

namespace tw::game {
namespace {

constexpr float kOne[] = {0};
constexpr float kTwo[] = {-110, 70};
constexpr float kThree[] = {-200, 0, 200};
constexpr float kFour[] = {-210, -70, 70, 210};
constexpr float kFive[] = {-280, -140, 0, 140, 280};

// Each row has as many offsets as its code has tools: "2" gives two, at -110 and 70.
const PhaseCodeLayout kLayouts[] = {
    {phase_code::kOneTool, kOne, LayoutMarks::SingleHoldOver},
    {phase_code::kTwoTools, kTwo, LayoutMarks::FirstSingleHoldOver},
    {phase_code::kThreeTools, kThree, LayoutMarks::SharedInFirstPhase},
    {phase_code::kFourTools, kFour, LayoutMarks::OwnMarks},
    {phase_code::kFiveTools, kFive, LayoutMarks::OwnMarks},
};

}  // namespace

const PhaseCodeLayout* phaseCodeLayout(std::string_view code) {
    for (const PhaseCodeLayout& l : kLayouts)
        if (l.code == code) return &l;
    return nullptr;
}

}  // namespace tw::game
