#pragma once
// The treatment shelf's phases as data: what each phase code of the level file lays out, and which tools the
// three shared done marks move to when the phase buttons slide the shelf (the hospital's 3-3-3-1 treatment).
#include <cstddef>
#include <span>
#include <string_view>

namespace tw::game {

// Phase codes, the texts of "itemsPerPhase". The layout knows a code only by its exact text (" 3" is none of
// these and places nothing), while the phase's quest total is the code's integer value whatever its text
// (parseLevelInt in level_description.h).
namespace phase_code {
inline constexpr std::string_view kOneTool = "1";
inline constexpr std::string_view kTwoTools = "2";
inline constexpr std::string_view kThreeTools = "3";
inline constexpr std::string_view kFourTools = "4";
inline constexpr std::string_view kFiveTools = "5";
}  // namespace phase_code

// Which done marks the tools of a phase get when the shelf is laid out.
enum class LayoutMarks {
    SingleHoldOver,       // a hold-over tool takes the single-tool mark; the tool's mark is placed
    FirstSingleHoldOver,  // the first tool, if hold-over, takes the single-tool mark; every mark is placed
    SharedInFirstPhase,   // in phase 0 the tools take the shared marks in order, placed; later phases get theirs
                          // when the shelf slides there
    OwnMarks,             // every tool keeps its own mark, placed
};

struct PhaseCodeLayout {
    std::string_view code;
    std::span<const float> offsets;  // local x of the phase's tools from the phase centre, in order
    LayoutMarks marks;
};

// The layout of a code; nullptr for a text the layout does not know.
const PhaseCodeLayout* phaseCodeLayout(std::string_view code);

// A two-tool phase whose first tool is a taping tool places that tool here instead of at its hold-over offset.
inline constexpr float kTapingPairOffset = -70;

// The shared marks 0..2 follow the phase on screen; mark 3 stays with a single hold-over tool.
inline constexpr int kSharedMarks = 3;

// The tools that take the shared marks in each phase: list positions of the patient's tools.
struct PhaseMarks {
    int firstListPosition;
    int tools;
    bool holdOverOnly;  // a taping tool there keeps its own mark
};
inline constexpr PhaseMarks kPhaseMarks[] = {{0, 3, false}, {3, 3, false}, {6, 3, false}, {9, 1, true}};

// What the next-phase button does, by the phase it leaves.
struct ForwardStep {
    const char* slide;      // phasesAnimator state
    bool showsNextPatient;  // the next-patient button appears with the last phase
};
inline constexpr ForwardStep kForwardSteps[] = {{"Phase1To2", false}, {"Phase2To3", false}, {"Phase3To4", true}};
// The phase after the last step: one more click counts it as left, nothing else moves.
inline constexpr int kLastPhase = int(std::size(kForwardSteps));

// The previous-phase button's slides, by the phase it leaves; the last phase has none (no way back).
inline constexpr const char* kBackSlides[] = {nullptr, "Phase2To1", "Phase3To2"};

// In a three-tool phase that starts at this list position, its first two tools are handed to the dressing tool.
inline constexpr int kDressingPairListPosition = 6;

}  // namespace tw::game
