/*
 * Moves chosen entries from a candidate list to a drawn list, taking their hint marks along and
 * noting each position. drawTargets picks positions at random, while replayDraw repeats recorded
 * ones. Both change the candidates as they go, so the order of positions matters.
 */
#include "game/level/target_draw.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw::game {

namespace {

void take(TargetDraw& draw, int k, const std::function<void(int k)>& eachDraw, bool* shortLists) {
    draw.drawn.push_back(draw.candidates[size_t(k)]);
    draw.candidates.erase(draw.candidates.begin() + k);
    // k counts in the shrunken list: from A, B, C, D the indices 1, 1 mean B, then C.
    draw.indices.push_back(k);
    if (draw.hintCandidates && draw.hints && !draw.hintCandidates->empty()) {
        // The candidate lists run parallel; a shorter one is an authoring slip that must not take the game down.
        if (size_t(k) < draw.hintCandidates->size()) {
            draw.hints->push_back((*draw.hintCandidates)[size_t(k)]);
            draw.hintCandidates->erase(draw.hintCandidates->begin() + k);
        } else {
            draw.hints->emplace_back();
            if (shortLists) *shortLists = true;
        }
    }
    if (eachDraw) eachDraw(k);
}

}  // namespace

int drawTargets(World& world, TargetDraw draw, int countMin, int countMax, const std::string& who,
                const std::function<void(int k)>& eachDraw, bool* shortLists) {
    // range leaves out its upper bound, as the index draw below needs, so 2 and 4 give 2 or 3, and
    // equal bounds are handled apart.
    int n = countMin == countMax ? countMin : world.random().range(countMin, countMax);
    int available = int(draw.candidates.size());
    if (n > available || n < 0) {
        log::error(who, ": ", n, " targets asked for but ", available, " candidates given; drawing ",
                   std::clamp(n, 0, available));
        n = std::clamp(n, 0, available);
    }
    for (int d = 0; d < n; ++d) take(draw, world.random().range(0, int(draw.candidates.size())), eachDraw, shortLists);
    return n;
}

int replayDraw(TargetDraw draw, const std::vector<int>& positions, const std::string& who,
               const std::function<void(int k)>& eachDraw, bool* shortLists) {
    int taken = 0;
    for (int k : positions) {
        // Of three candidates, positions 2, 2 take one: only two are left by then, so the second
        // is skipped and 1 returned.
        if (k < 0 || size_t(k) >= draw.candidates.size()) {
            log::error(who, ": no candidate ", k, " to take of ", draw.candidates.size());
            continue;
        }
        take(draw, k, eachDraw, shortLists);
        ++taken;
    }
    return taken;
}

}  // namespace tw::game
