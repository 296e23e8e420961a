#include "game/shell/loading.h"

#include <cmath>

#include "engine/core/reflect_builder.h"

namespace tw::game {

void Loading::describe(TypeBuilder<Loading>&) {}

void Loading::lateUpdate() {
    // Kept within one turn so a spinner left running for hours does not lose precision.
    node().setLocalRotation(std::fmod(node().localRotation() + kDegreesPerFrame, 360.0f));
}

}  // namespace tw::game

TW_REGISTER_AS(tw::game::Loading, "Loading")
