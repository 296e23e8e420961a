#pragma once
// The blood-pressure display on the cuff's pump (a taping tool): from the first pump the numbers run, changing
// ten times a second, and they settle 0.7 s after the last pump, the last numbers staying on the display.
#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/level/taping_item.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Text;
}

namespace tw::game {

class BloodPressureGenerator : public Behaviour, public TapWatcher {
    TW_COMPONENT(BloodPressureGenerator)
public:
    static constexpr double kChangeSeconds = 0.1;
    static constexpr double kSettleSeconds = 0.7;
    // Whole-number ranges, the upper end left out.
    static constexpr int kUpperMin = 100, kUpperEnd = 139;
    static constexpr int kLowerMin = 65, kLowerEnd = 95;
    static constexpr int kHeartMin = 55, kHeartEnd = 90;

    int upperPressure = 0;
    int lowerPressure = 0;
    int heartRate = 0;
    Ref<Text> bloodPressureText;

    static void describe(TypeBuilder<BloodPressureGenerator>& t);
    GameId game() const { return gameOf(*this); }

    void StartChangingValues();
    bool changing() const { return changing_; }

    void tapTaken(const TapingItem& tool) override;

private:
    Task changeValues();
    Task settle();
    bool changing_ = false;
};

}  // namespace tw::game
