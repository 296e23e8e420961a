/*
 * Runs the foot game's two countdowns, each of which unlocks a patient card. The clock loads the
 * counters in `awake`, lowers them each frame and stores them with the time of day when the
 * application pauses. The cards join a shared list in `start`, show the remaining time and unlock
 * when it runs out; on resume the clock passes them the seconds spent away. Clock, cards and locks
 * meet in one shared state, and the clock's `awake` has to come before any card's `start`, because
 * it empties the list and sets the counters the cards read.
 */
#include "game/meta/countdown.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/text.h"
#include "game/meta/play_time.h"
#include "game/meta/scroll_rect_snap_controller.h"
#include "game/shell/global_variables.h"
#include "game/shell/name_uses.h"
#include "game/variants/store_keys.h"
#include "game/variants/unlocks.h"

namespace tw::game {
namespace {

// Position i means the same in both arrays and in the shared counters: "VremeBrojaca2" stores
// `counter[1]`, which belongs to "Character7".
constexpr const char* kCounterKeys[2] = {"VremeBrojaca", "VremeBrojaca2"};
constexpr const char* kCheckKey = "ProveriVreme";
constexpr const char* kCardNames[2] = {"Character6", "Character7"};
constexpr const char* kUnlockedState = "CharacterUnlocked";
constexpr const char* kIdleState = "TimeRewardIdle";

void flush(KeyValueStore& store) {
    if (!store.save()) log::error("Store: the countdown was not saved");
}

}  // namespace

// One state per world, kept under the foot game's context name, so every caller gets the same
// counters and card list.
CountdownStatics& countdownStatics(World& world) {
    return world.state<CountdownStatics>(std::string(contextName(GameId::Foot)));
}

// ---- The clock ----------------------------------------------------------------------------------------------

std::optional<int64_t> CountdownClock::secondsAway(World& world) {
    KeyValueStore* store = world.store();
    if (!store) return std::nullopt;
    std::optional<LocalDateTime> quit = readPlayTime(*store, keys::kQuitTime);
    if (!quit) return std::nullopt;
    int64_t away = world.wallClock().nowSeconds() - quit->toSeconds();
    // A clock set back must not lengthen the wait: a quit time of 1000 read at 940 gives -60,
    // which is returned as 0. An empty result is different: there is no store or no readable quit
    // time.
    if (away < 0) {
        log::warn("Countdown: the clock is ", -away, " s before the stored quit time; no time counted away");
        return 0;
    }
    return away;
}

void CountdownClock::awake() {
    CountdownStatics& s = countdownStatics(world());
    // Drops the cards registered before this clock woke.
    s.cards.clear();
    KeyValueStore* store = world().store();
    if (!store || !store->hasKey(keys::kQuitTime)) {
        s.counter[0] = float(CountdownStatics::kWait[0]);
        s.counter[1] = float(CountdownStatics::kWait[1]);
        return;
    }
    // A counter never stored starts full: the quit time may be another game's, from before any countdown ran.
    for (int i = 0; i < 2; ++i)
        s.counter[i] = std::min(store->getFloat(kCounterKeys[i], float(CountdownStatics::kWait[i])),
                                float(CountdownStatics::kWait[i]));
    std::optional<int64_t> away = secondsAway(world());
    if (!away) {
        log::warn("Countdown: no readable quit time; the counters go on from where they were stored");
        away = 0;
    }
    // The cap of 1 << 30 makes the 64-bit difference fit an int.
    s.awaySeconds = int(std::min<int64_t>(*away, 1 << 30));
    log::info("Duration: ", s.awaySeconds, " s");
    for (int i = 0; i < 2; ++i) {
        // An absence within two seconds of the full wait already counts as the whole wait: with a
        // wait of 3600 s, 3599 s away sets the counter to 0. Otherwise the time is subtracted and
        // may leave a negative value: 100 s left and 300 s away give -200, which the card's
        // `start` treats as expired.
        if (s.awaySeconds > CountdownStatics::kWait[i] - 2)
            s.counter[i] = 0;
        else
            s.counter[i] -= float(s.awaySeconds);
    }
}

void CountdownClock::update() {
    CountdownStatics& s = countdownStatics(world());
    // There is no floor at zero; the label and the check in `start` accept negative values.
    for (float& c : s.counter) c -= float(world().deltaTime());
}

void CountdownClock::store() {
    KeyValueStore* store = world().store();
    if (!store) return;
    CountdownStatics& s = countdownStatics(world());
    store->setString(keys::kQuitTime, playTimeText(world().wallClock().now()));
    for (int i = 0; i < 2; ++i) store->setFloat(kCounterKeys[i], s.counter[i]);
    // Marks the stored quit time as one to count from; the resume branch ignores it unless this is
    // 1.
    store->setInt(kCheckKey, 1);
    flush(*store);
}

void CountdownClock::onApplicationPause(bool paused) {
    if (paused) {
        store();
        return;
    }
    KeyValueStore* store = world().store();
    if (!store || store->getInt(kCheckKey) != 1) return;
    CountdownStatics& s = countdownStatics(world());
    std::optional<int64_t> away = secondsAway(world());
    if (!away) log::warn("Countdown: no readable quit time on resume; no time counted away");
    s.awaySeconds = int(std::min<int64_t>(away.value_or(0), 1 << 30));
    // The cards take the time off; the clock tells them, so they always hear it after it was computed.
    std::vector<Ref<CountdownCard>> cards = s.cards;
    // The loop runs over a copy of the list, so changes to the list meanwhile do not disturb it. A
    // card destroyed since it registered resolves to null and is skipped.
    for (const Ref<CountdownCard>& card : cards)
        if (CountdownCard* c = card.get()) c->resumed(s.awaySeconds);
}

// ---- The cards ----------------------------------------------------------------------------------------------

void CountdownCard::describe(TypeBuilder<CountdownCard>& t) {
    using C = CountdownCard;
    t.field("timerCharacter", &C::timerCharacter)
        .field("characterIndex", &C::characterIndex)
        .field("characterUnlocked", &C::characterUnlocked)
        .field("rewardTextHolder", &C::rewardTextHolder)
        .field("rewardObjectAnim", &C::rewardObjectAnim);
    t.op("PokupiNagradu", &C::PokupiNagradu);
    t.uses([](const C& c, std::vector<NameRef>& out) {
        usesStates(out, c.rewardObjectAnim.get(), {kUnlockedState, kIdleState});
    });
}

// Any index other than 1 uses the first counter, so the access stays inside the array.
float& CountdownCard::counter() { return countdownStatics(world()).counter[characterIndex == 1 ? 1 : 0]; }

void CountdownCard::start() {
    countdownStatics(world()).cards.emplace_back(this);
    Node* card = timerCharacter.get();
    const std::string name = card ? card->name() : std::string();
    int index = name == kCardNames[0] ? 0 : name == kCardNames[1] ? 1 : -1;
    if (index < 0) {
        log::error("Countdown card '", node().path(), "': its card '", name, "' is neither ", kCardNames[0], " nor ",
                   kCardNames[1], "; it counts nothing");
        // Nothing is unlocked or stored here; the flag just makes `update` and `resumed` return
        // early.
        characterUnlocked = true;
        return;
    }
    // The card's name decides the index and replaces whatever the field held before.
    characterIndex = index;
    if (patientUnlocked(world(), GameId::Foot, index)) {
        characterUnlocked = true;
        return;
    }
    // The same limit as the label's, which cuts fractions off: 0.9 s left is already over.
    if (counter() < 1) unlock(true);
}

std::string CountdownCard::label(float remaining) {
    const int s = int(remaining);  // toward zero
    const int hours = s / 3600, minutes = (s / 60) % 60, seconds = s % 60;
    // An empty label is the sign that time is up. The last condition keeps whole hours: 3600 has
    // no minutes or seconds left over but must read 01:00:00. 3725.8 becomes 3725 and reads
    // 01:02:05, while -65 gives -1 and -5 and so an empty label.
    if (minutes <= 0 && seconds <= 0 && s < 3600) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "Time to unlock \n%02d:%02d:%02d", s < 3600 ? 0 : hours, minutes, seconds);
    return buf;
}

void CountdownCard::update() {
    if (characterUnlocked) return;
    std::string text = label(counter());
    if (text.empty()) {
        // Happens once, since `unlock` sets `characterUnlocked`.
        unlock(false);
        return;
    }
    if (Text* t = rewardTextHolder.get()) t->text = text;
}

void CountdownCard::resumed(int awaySeconds) {
    if (characterUnlocked) return;
    vremeZaOduzimanje = float(awaySeconds);
    // Same two-second margin as in the clock's `awake`. A shorter absence is only subtracted; if
    // 50 s were left and 60 s passed, the counter becomes -10 and the next `update` unlocks the
    // card.
    if (awaySeconds > CountdownStatics::kWait[characterIndex == 1 ? 1 : 0] - 2) {
        counter() = 0;
        if (characterIndex == 0) log::info("Countdown: ", kCardNames[0], " opens, its time passed while away");
        unlock(true);
        return;
    }
    counter() -= float(awaySeconds);
}

void CountdownCard::unlock(bool alwaysPlay) {
    if (Text* t = rewardTextHolder.get()) {
        t->fontSize = kUnlockedFontSize;
        t->text = "Unlocked";
    }
    // With `alwaysPlay` the animation starts again even if it is already in the unlocked state;
    // the normal countdown leaves a running one alone.
    if (Animator* a = rewardObjectAnim.get(); a && (alwaysPlay || !a->isInState(kUnlockedState)))
        a->play(kUnlockedState);
    // One flag serves both cards, and `PokupiNagradu` acts only while it is set.
    countdownStatics(world()).rewardReady = true;
    characterUnlocked = true;
    startCoroutine(openLockLater(), "OpenLock");
    // The unlock is written at once, without waiting for the delayed opening of the lock. The
    // patient list is stored only if the write returns true.
    if (writePatientUnlock(world(), GameId::Foot, characterIndex)) storePatientList(world(), GameId::Foot);
}

Task CountdownCard::openLockLater() {
    NodeRef card = timerCharacter;
    co_await wait(kLockOpenDelay);
    // Resolved after the wait, because the card may have been destroyed in the meantime.
    if (Node* c = card.get())
        if (auto* lock = c->get<FootCharacterLock>()) lock->lockType = 0;
}

void CountdownCard::PokupiNagradu() {
    CountdownStatics& s = countdownStatics(world());
    if (!s.rewardReady) return;
    s.counter[0] = float(CountdownStatics::kWait[0]);
    // Lowered at once, so a second call before another unlock does nothing.
    s.rewardReady = false;
    if (Animator* a = rewardObjectAnim.get()) a->play(kIdleState);
    if (Text* t = rewardTextHolder.get()) t->fontSize = kIdleFontSize;
    s.awaySeconds = 0;
    if (KeyValueStore* store = world().store()) {
        store->setFloat(kCounterKeys[0], float(CountdownStatics::kWait[0]));
        // The full wait and the current time are stored together, so the next start counts the
        // absence from this moment.
        store->setString(keys::kQuitTime, playTimeText(world().wallClock().now()));
        // Until the next pause stores a fresh quit time and sets this to 1, a resume takes no time
        // off.
        store->setInt(kCheckKey, 0);
        flush(*store);
    }
}

// ---- The lock -----------------------------------------------------------------------------------------------

void FootCharacterLock::describe(TypeBuilder<FootCharacterLock>& t) {
    using L = FootCharacterLock;
    t.field("lockType", &L::lockType)
        .field("lockIndex", &L::lockIndex)
        .field("timerHolder", &L::timerHolder)
        .field("timerText", &L::timerText);
    t.op("UnlockCharacter", &L::UnlockCharacter);
    t.uses([](const L& l, std::vector<NameRef>& out) { usesStates(out, l.node().get<Animator>(), {kUnlockedState}); });
}

void FootCharacterLock::awake() {
    // The carousel opens the centred card's lock before it takes the patient.
    countdownStatics(world());
    // Every lock installs the same function. It captures nothing, so it does not matter which lock
    // came last or whether that one still exists.
    world().state<CardLockHook>(std::string(contextName(GameId::Foot))).clearLock = [](Node& card) {
        if (auto* lock = card.get<FootCharacterLock>()) lock->lockType = 0;
    };
}

void FootCharacterLock::start() {
    // Only indices 0 to 3 are looked up; a card with -1 or 4 is open without asking.
    bool open = lockIndex < 0 || lockIndex > 3 || patientUnlocked(world(), GameId::Foot, lockIndex);
    if (!open) return;
    // The lock opens even when the card has no animator or the animator lacks the state.
    if (Animator* a = node().get<Animator>(); a && a->hasState(kUnlockedState)) a->play(kUnlockedState, 0, 1.0f);
    lockType = 0;
}

void FootCharacterLock::UnlockCharacter() {
    // An open lock, type 0, is left as it is, so repeated calls are harmless.
    if (lockType != 1 && lockType != 2) return;
    if (lockType == 2) log::info("Ovde ga otkljucava");
    if (Node* lock = node().find("LockImage")) lock->setActive(false);
    lockType = 0;
}

// The registered names differ from the class names. "CharacterLock" is also the name of the
// dentist and ear games' lock; the game given here keeps the two apart.
TW_REGISTER_GAME_CLASS_IN(CountdownClock, "RacunanjeVremena", GameId::Foot)
TW_REGISTER_GAME_CLASS_IN(CountdownCard, "TimeReward", GameId::Foot)
TW_REGISTER_GAME_CLASS_IN(FootCharacterLock, "CharacterLock", GameId::Foot)

}  // namespace tw::game
