#pragma once
// A marker behaviour every game's scenes carry next to their sound controls; it has no fields and does
// nothing. Registered so that scene files may name it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/variants/game_id.h"

namespace tw::game {

class SoundSettingsBase : public Behaviour {
    TW_COMPONENT(SoundSettingsBase)
public:
    static void describe(TypeBuilder<SoundSettingsBase>& t);
    virtual GameId game() const = 0;
};

// Hospital game ("SoundSettings" in scene files).
class SoundSettings : public SoundSettingsBase {
    TW_COMPONENT(SoundSettings)
public:
    static void describe(TypeBuilder<SoundSettings>& t);
    GameId game() const override { return GameId::Hospital; }
};

namespace DentistDoctor {
class SoundSettings : public SoundSettingsBase {
    TW_COMPONENT(SoundSettings)
public:
    static void describe(TypeBuilder<SoundSettings>& t);
    GameId game() const override { return GameId::Dentist; }
};
}  // namespace DentistDoctor

namespace EarDoctor {
class SoundSettings : public SoundSettingsBase {
    TW_COMPONENT(SoundSettings)
public:
    static void describe(TypeBuilder<SoundSettings>& t);
    GameId game() const override { return GameId::Ear; }
};
}  // namespace EarDoctor

namespace HandDoctor {
class SoundSettings : public SoundSettingsBase {
    TW_COMPONENT(SoundSettings)
public:
    static void describe(TypeBuilder<SoundSettings>& t);
    GameId game() const override { return GameId::Hand; }
};
}  // namespace HandDoctor

namespace FootDoctor {
class SoundSettings : public SoundSettingsBase {
    TW_COMPONENT(SoundSettings)
public:
    static void describe(TypeBuilder<SoundSettings>& t);
    GameId game() const override { return GameId::Foot; }
};
}  // namespace FootDoctor

}  // namespace tw::game
