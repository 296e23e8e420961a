#include "game/level/blood_pressure.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace tw::game {

void BloodPressureGenerator::describe(TypeBuilder<BloodPressureGenerator>& t) {
    using B = BloodPressureGenerator;
    t.field("upperPressure", &B::upperPressure)
        .field("lowerPressure", &B::lowerPressure)
        .field("heartRate", &B::heartRate)
        .field("bloodPressureText", &B::bloodPressureText)
        .op("StartChangingValues", &B::StartChangingValues);
}
TW_REGISTER_GAME_CLASS(BloodPressureGenerator, "BloodPressureGenerator")

void BloodPressureGenerator::tapTaken(const TapingItem& tool) {
    // The taps of a spot count from 0; with a single tap the first is also the last.
    if (tool.tapsOnItem == 0 && tool.readyForTapping) StartChangingValues();
    if (tool.tapsOnItem == tool.tapsNeeded - 1) {
        stopCoroutine("Settle");
        startCoroutine(settle(), "Settle");
    }
}

void BloodPressureGenerator::StartChangingValues() {
    // One running sequence at most: a second start would change the numbers twice as often and outlive the stop.
    stopCoroutine("ChangeValues");
    changing_ = true;
    startCoroutine(changeValues(), "ChangeValues");
}

Task BloodPressureGenerator::changeValues() {
    for (;;) {
        Random& r = world().random();
        upperPressure = r.range(kUpperMin, kUpperEnd);
        lowerPressure = r.range(kLowerMin, kLowerEnd);
        heartRate = r.range(kHeartMin, kHeartEnd);
        if (Text* text = bloodPressureText.get())
            text->setText(std::to_string(upperPressure) + "\n" + std::to_string(lowerPressure) + "\n" +
                          std::to_string(heartRate));
        co_await wait(kChangeSeconds);
    }
}

Task BloodPressureGenerator::settle() {
    co_await wait(kSettleSeconds);
    stopCoroutine("ChangeValues");
    changing_ = false;
}

}  // namespace tw::game
