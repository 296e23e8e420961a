#pragma once
// A marker behaviour every game's scenes carry next to their sound controls; it has no fields and does
// nothing. Registered so that scene files may name it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_id.h"
#include "game/variants/game_copies.h"

namespace tw::game {

class SoundSettingsBase : public Behaviour {
    TW_COMPONENT(SoundSettingsBase)
public:
    static void describe(TypeBuilder<SoundSettingsBase>& t);
    virtual GameId game() const = 0;
};

TW_DECLARE_GAME_COPIES(SoundSettings, SoundSettingsBase)

}  // namespace tw::game
