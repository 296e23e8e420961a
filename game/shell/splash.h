#pragma once
// The application's very first scene: shows the studio picture for a second, then opens the scene at build
// position 1 (the hub game's loading scene). The only load by position in the whole application.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw::game {

class Splash : public Behaviour {
    TW_COMPONENT(Splash)
public:
    static constexpr double kDelaySeconds = 1.0;
    static constexpr int kNextBuildIndex = 1;
    static void describe(TypeBuilder<Splash>& t);

    void start() override;
    // Asks for build position 1; the load happens at the end of the frame, nothing waits for it.
    void GotoScene();
};

}  // namespace tw::game
