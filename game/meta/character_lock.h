#pragma once
// A lock on one patient card. The ear and dentist games gate no patient, so their copy only opens on request:
// UnlockCharacter switches the card's "LockImage" off (bound in the scene to an animation event or the card's
// button); its first frame reads nothing from the store.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw {
class Text;
}

namespace tw::game {

class CharacterLock : public Behaviour {
    TW_COMPONENT(CharacterLock)
public:
    static constexpr const char* kLockImage = "LockImage";

    int lockType = 0;   // 0 open, 1 opened by UnlockCharacter, 2 opened after a countdown
    int lockIndex = 0;  // entry of the game's lock list that holds this card's lock
    NodeRef timerHolder;
    Ref<Text> timerText;

    static void describe(TypeBuilder<CharacterLock>& t);

    void UnlockCharacter();
};

}  // namespace tw::game
