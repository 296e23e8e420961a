#include "game/shell/sound_settings.h"

#include "engine/core/reflect_builder.h"
#include "game/variants/game_copies.h"

namespace tw::game {

void SoundSettingsBase::describe(TypeBuilder<SoundSettingsBase>&) {}
TW_REGISTER_AS(SoundSettingsBase, "SoundSettingsBase")

TW_REGISTER_GAME_COPIES(SoundSettings, SoundSettingsBase)

}  // namespace tw::game
