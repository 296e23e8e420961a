#pragma once
// The foot game's countdown patients. "Character6" opens two hours after the first start, "Character7" after a
// day. CountdownClock ("RacunanjeVremena") keeps both counters: they tick with the frames while its scene is
// open, are stored with the time whenever the game pauses or quits, and lose the time spent away on the next
// start or resume. One CountdownCard ("TimeReward") per countdown card shows its counter and opens the card when
// it runs out; FootCharacterLock ("CharacterLock") is the lock every foot card carries.
//
// Time away is never negative: a clock set back counts as no time away, so a counter never grows past what it
// was, and never beyond its full length.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coro.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/variants/game_class.h"

namespace tw {
class Animator;
class Text;
class World;
}  // namespace tw

namespace tw::game {

class CountdownCard;

// The foot game's run-wide countdown state: world.state<CountdownStatics>(contextName(GameId::Foot)).
struct CountdownStatics {
    static constexpr int kWait[2] = {7200, 86400};  // full length of counters 1 and 2
    float counter[2] = {float(kWait[0]), float(kWait[1])};  // VremeBrojaca, VremeBrojaca2; below 0 is over
    int awaySeconds = 0;                                      // UkupnoSekundi
    bool rewardReady = false;                                 // PokupiTimeNagradu
    std::vector<Ref<CountdownCard>> cards;                    // the cards of the open scene, told of a resume
};
CountdownStatics& countdownStatics(World& world);

class CountdownClock : public Behaviour {
    TW_COMPONENT(CountdownClock)
public:
    static void describe(TypeBuilder<CountdownClock>&) {}
    void awake() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override { store(); }

    // Seconds since the stored quit time, never below 0; nullopt when there is none or it cannot be read
    // (both logged when read). Another game's daily rewards write the same key.
    static std::optional<int64_t> secondsAway(World& world);

private:
    void store();
};

class CountdownCard : public Behaviour {
    TW_COMPONENT(CountdownCard)
public:
    static constexpr double kLockOpenDelay = 1.0;
    static constexpr float kUnlockedFontSize = 50;
    static constexpr float kIdleFontSize = 22;

    NodeRef timerCharacter;  // "Character6" or "Character7"
    int characterIndex = 0;
    bool characterUnlocked = false;
    Ref<Text> rewardTextHolder;
    Ref<Animator> rewardObjectAnim;
    float vremeZaOduzimanje = 0;  // the away time the last resume took off

    static void describe(TypeBuilder<CountdownCard>& t);
    void start() override;
    void update() override;
    // After a resume, with the seconds the clock found away.
    void resumed(int awaySeconds);
    void PokupiNagradu();

    // "Time to unlock \nHH:MM:SS" for a remaining time; "" once whole minutes and seconds are both 0 below an
    // hour, which is when the card opens.
    static std::string label(float remaining);

private:
    void unlock(bool alwaysPlay);
    Task openLockLater();
    float& counter();
};

// The lock on a foot patient card.
class FootCharacterLock : public Behaviour {
    TW_COMPONENT(FootCharacterLock)
public:
    int lockType = 0;   // 0 open; 1 opened by UnlockCharacter; 2 opens after a countdown
    int lockIndex = 0;  // entry of "Deca"; any other value: open
    NodeRef timerHolder;
    Ref<Text> timerText;

    static void describe(TypeBuilder<FootCharacterLock>& t);
    void awake() override;
    void start() override;
    void UnlockCharacter();
};

}  // namespace tw::game
