#pragma once
// The loading spinner: turns its node clockwise by a fixed step after every frame.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw::game {

class Loading : public Behaviour {
    TW_COMPONENT(Loading)
public:
    static constexpr float kDegreesPerFrame = -3.0f;
    static void describe(TypeBuilder<Loading>& t);
    void lateUpdate() override;
    bool wantsFrames() const override { return true; }
};

}  // namespace tw::game
