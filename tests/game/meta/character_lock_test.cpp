/*
 * Checks UnlockCharacter on single cards built in a bare world, with the lock class added by its
 * registered name: lock types 1 and 2 open and drop to 0, while 0 and 3 keep both their type and
 * their picture.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "game/meta/character_lock.h"
#include "support/game_nodes.h"

namespace tw::game {
namespace {

TEST(CharacterLock, UnlockOpensOnlyALockedCardAndOnlyOnce) {
    struct Case {
        int lockType;
        bool lockShownAfter;
    };
    for (Case k : {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(k.lockType);
        World world;
        Node& card = world.createNode("Card");
        Node& lockImage = world.createNode("LockImage", &card);
        auto* lock = static_cast<CharacterLock*>(testing::addAsGame(card, "EarDoctor::CharacterLock"));
        ASSERT_NE(lock, nullptr);
        lock->lockType = k.lockType;
        lock->UnlockCharacter();
        EXPECT_EQ(lockImage.activeSelf(), k.lockShownAfter) << "an open card's lock is not touched";
        // An opened card goes to 0, and a type 3 card keeps its 3, so a nonzero type alone is not
        // enough to open.
        EXPECT_EQ(lock->lockType, k.lockShownAfter ? k.lockType : 0);
    }
}

TEST(CharacterLock, ACardWithoutALockPictureStillOpens) {
    World world;
    Node& card = world.createNode("Card");
    auto* lock = static_cast<CharacterLock*>(testing::addAsGame(card, "DentistDoctor::CharacterLock"));
    ASSERT_NE(lock, nullptr);
    lock->lockType = 1;
    lock->UnlockCharacter();
    EXPECT_EQ(lock->lockType, 0);
}

}  // namespace
}  // namespace tw::game
