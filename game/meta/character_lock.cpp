/*
 * Opens a patient card's lock on request by hiding its lock picture and setting the type to 0.
 */
#include "game/meta/character_lock.h"

#include "engine/core/node.h"
#include "engine/core/reflect_builder.h"
#include "engine/ui/text.h"

namespace tw::game {

void CharacterLock::describe(TypeBuilder<CharacterLock>& t) {
    using C = CharacterLock;
    t.field("lockType", &C::lockType)
        .field("lockIndex", &C::lockIndex)
        .field("timerHolder", &C::timerHolder)
        .field("timerText", &C::timerText);
    t.op("UnlockCharacter", &C::UnlockCharacter);
}

void CharacterLock::UnlockCharacter() {
    // Only types 1 and 2 can be opened, so a second call finds 0 and does nothing.
    if (lockType != 1 && lockType != 2) return;
    // A card without the picture is opened too.
    if (Node* lock = node().find(kLockImage)) lock->setActive(false);
    lockType = 0;
}

TW_REGISTER_GAME_CLASS_IN(CharacterLock, "CharacterLock", GameId::Dentist, GameId::Ear)

}  // namespace tw::game
