#pragma once
// The draw of a tool's targets from its candidates, shared by the hold-over and taping tools: n targets (the
// minimum, or a whole number from the minimum up to but not including the maximum), each a random one of the
// candidates left, moved with its index and its hint node.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace tw {
class World;
}

namespace tw::game {

struct TargetDraw {
    std::vector<NodeRef>& candidates;
    std::vector<NodeRef>& drawn;
    std::vector<int>& indices;                       // the candidate position of each draw, in draw order
    std::vector<NodeRef>* hintCandidates = nullptr;  // parallel to the candidates; an empty list is left alone
    std::vector<NodeRef>* hints = nullptr;
};

// Draws the targets and returns how many. `eachDraw(k)` runs for every draw with its candidate position k, for
// further lists the tool keeps parallel to the candidates. Asking for more than there are draws what there is,
// logged under `who`. A hint list shorter than the candidates leaves the missing hints empty and sets
// `*shortLists`.
int drawTargets(World& world, TargetDraw draw, int countMin, int countMax, const std::string& who,
                const std::function<void(int k)>& eachDraw = {}, bool* shortLists = nullptr);

// Takes the targets another tool drew, replaying its candidate positions against these (parallel) candidate
// lists, so that index j names the same spot in both tools. A position beyond the candidates is logged and
// skipped. Returns how many were taken.
int replayDraw(TargetDraw draw, const std::vector<int>& positions, const std::string& who,
               const std::function<void(int k)>& eachDraw = {}, bool* shortLists = nullptr);

}  // namespace tw::game
