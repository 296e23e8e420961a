#pragma once
// Answers the open grown-up gate as a grown-up would: the three numbers of its question, in order.
#include <gtest/gtest.h>

#include "engine/core/node_search.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/meta/grown_up_gate.h"

namespace twtest {

inline tw::game::GrownUpGate* openGrownUpGate(tw::World& world) {
    tw::Node* n = tw::findNamed(world, tw::game::GrownUpGate::kNodeName);
    auto* gate = n ? n->get<tw::game::GrownUpGate>() : nullptr;
    return gate && gate->isOpen() ? gate : nullptr;
}

// Taps the keys (their buttons, as a finger would); a failure when no gate is open.
inline ::testing::AssertionResult answerGrownUpGate(tw::World& world) {
    tw::game::GrownUpGate* gate = openGrownUpGate(world);
    if (!gate) return ::testing::AssertionFailure() << "no grown-up gate is open";
    tw::Node* keys = gate->node().find(tw::game::GrownUpGate::kKeys);
    for (int d : gate->question().digits) {
        tw::Node* key = keys ? keys->childNamed("Key" + std::to_string(d)) : nullptr;
        if (!key || !key->get<tw::Button>()) return ::testing::AssertionFailure() << "no key " << d;
        key->get<tw::Button>()->click();
    }
    return ::testing::AssertionSuccess();
}

}  // namespace twtest
