#include "game/level/target_draw.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tw::game {

int drawTargets(World& world, TargetDraw draw, int countMin, int countMax, const std::string& who,
                const std::function<void(int k)>& eachDraw, bool* shortLists) {
    int n = countMin == countMax ? countMin : world.random().range(countMin, countMax);
    int available = int(draw.candidates.size());
    if (n > available || n < 0) {
        log::error(who, ": ", n, " targets asked for but ", available, " candidates given; drawing ",
                   std::clamp(n, 0, available));
        n = std::clamp(n, 0, available);
    }
    bool withHints = draw.hintCandidates && draw.hints && !draw.hintCandidates->empty();
    for (int d = 0; d < n; ++d) {
        int k = world.random().range(0, int(draw.candidates.size()));
        draw.drawn.push_back(draw.candidates[size_t(k)]);
        draw.candidates.erase(draw.candidates.begin() + k);
        draw.indices.push_back(k);
        if (withHints) {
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
    return n;
}

}  // namespace tw::game
