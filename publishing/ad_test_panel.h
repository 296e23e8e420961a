#pragma once
// The ad test panel: buttons that run the cadence and the show operations of the live plugin and the two
// counters they move. It hangs inactive below the plugin node and is opened only from the parents' corner,
// which sits behind the grown-up gate.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace tw::publishing {

class AdTestPanel : public Behaviour {
    TW_COMPONENT(AdTestPanel)
public:
    static constexpr const char* kCounters = "Panel/Counters";

    static void describe(TypeBuilder<AdTestPanel>& t);
    void awake() override;
    void update() override;  // the counters, and the back key closes the panel

    void Close();
    // "countChangeScene : N" and "countChangeSceneForFullScreen : M", a line each.
    void refresh();
};

}  // namespace tw::publishing
