#pragma once
// A marker behaviour every game's scenes carry next to their sound controls; it has no fields and does
// nothing. Registered so that scene files may name it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw::game {

class SoundSettings : public Behaviour {
    TW_COMPONENT(SoundSettings)
public:
    static void describe(TypeBuilder<SoundSettings>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context
};

}  // namespace tw::game
