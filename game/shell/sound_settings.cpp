/*
 * Registers a component that exposes no fields or operations through reflection.
 */
#include "game/shell/sound_settings.h"

#include "engine/core/reflect_builder.h"

namespace tw::game {

void SoundSettings::describe(TypeBuilder<SoundSettings>&) {}

TW_REGISTER_GAME_CLASS(SoundSettings, "SoundSettings")

}  // namespace tw::game
