#include "game/shell/sound_settings.h"

#include "engine/core/reflect_builder.h"

namespace tw::game {

void SoundSettingsBase::describe(TypeBuilder<SoundSettingsBase>&) {}
TW_REGISTER_AS(SoundSettingsBase, "SoundSettingsBase")

void SoundSettings::describe(TypeBuilder<SoundSettings>& t) { t.base<SoundSettingsBase>(); }
TW_REGISTER_AS(SoundSettings, "SoundSettings")

void DentistDoctor::SoundSettings::describe(TypeBuilder<SoundSettings>& t) { t.base<SoundSettingsBase>(); }
TW_REGISTER_AS(DentistDoctor::SoundSettings, "DentistDoctor::SoundSettings")

void EarDoctor::SoundSettings::describe(TypeBuilder<SoundSettings>& t) { t.base<SoundSettingsBase>(); }
TW_REGISTER_AS(EarDoctor::SoundSettings, "EarDoctor::SoundSettings")

void HandDoctor::SoundSettings::describe(TypeBuilder<SoundSettings>& t) { t.base<SoundSettingsBase>(); }
TW_REGISTER_AS(HandDoctor::SoundSettings, "HandDoctor::SoundSettings")

void FootDoctor::SoundSettings::describe(TypeBuilder<SoundSettings>& t) { t.base<SoundSettingsBase>(); }
TW_REGISTER_AS(FootDoctor::SoundSettings, "FootDoctor::SoundSettings")

}  // namespace tw::game
