#include "game/shell/sound_settings.h"

#include "engine/core/reflect_builder.h"

namespace tw::game {

void SoundSettingsBase::describe(TypeBuilder<SoundSettingsBase>&) {}

TW_REGISTER_GAME_CLASS(SoundSettingsBase, "SoundSettings")

}  // namespace tw::game
