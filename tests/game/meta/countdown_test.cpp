// The foot game's countdown patients: the label, the counters across pauses and restarts, the time away (read
// from a quit time any game may have written), and the card opening for good.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/meta/countdown.h"
#include "game/meta/play_time.h"
#include "game/shell/global_variables.h"
#include "game/variants/store_keys.h"
#include "meta_fixture.h"

namespace tw::game {
namespace {

using test::MetaWorld;

TEST(CountdownLabel, RemainingTimeAsTheCardShowsIt) {
    const struct {
        float remaining;
        const char* shown;
    } cases[] = {
        {7200, "Time to unlock \n02:00:00"}, {86400, "Time to unlock \n24:00:00"}, {307.9f, "Time to unlock \n00:05:07"},
        {3600, "Time to unlock \n01:00:00"},  // whole hours left: still counting
        {3599.5f, "Time to unlock \n00:59:59"}, {59, "Time to unlock \n00:00:59"},
        {0.6f, ""}, {0, ""}, {-40, ""},  // below a whole second, or over: the card opens
    };
    for (const auto& c : cases) EXPECT_EQ(CountdownCard::label(c.remaining), c.shown) << c.remaining;
}

// Card 6 gets lockIndex 0 and card 7 gets 1, the same order as the counters. The Reward child
// names its card and Timer by full path, so the name in those paths must match the card's own.
std::string card(int n) {
    const std::string name = "Character" + std::to_string(n);
    return R"({ "prefab": "Hospital/PatientCard", "name": ")" + name + R"(",
        "Animator": { "controller": "FootDoctor/Card" }, "Button": { "onClick": [] },
        "components": [ { "type": "FootDoctor::CharacterLock", "lockType": 2, "lockIndex": )" + std::to_string(n - 6) + R"( } ],
        "children": [ { "name": "Timer", "components": [ { "type": "Text" } ] },
                      { "name": "Reward", "components": [ { "type": "FootDoctor::TimeReward",
                          "timerCharacter": "Canvas/)" + name + R"(", "rewardTextHolder": "Canvas/)" + name + R"(/Timer",
                          "rewardObjectAnim": "Canvas/)" + name + R"(" } ] } ] })";
}

// The selection scene's countdown pieces: the clock and the two countdown cards, each with its lock.
struct CountdownScene {
    MetaWorld m;
    // Plays a start of the game: the scene is cleared and built again while the store keeps its
    // values, so a second call acts as a restart. The preference list is put in the globals before
    // the build; with nothing stored, it is a list in which no card is open yet.
    void open() {
        m.clear();
        globals(m.world, GameId::Foot).characterPrefs = splitList(m.store->hasKey(keys::kCharacterPrefs)
                                                                       ? m.store->getString(keys::kCharacterPrefs)
                                                                       : "djak,prvak,uci,skolu");
        ASSERT_TRUE(m.build("FootDoctor", R"({ "name": "Clock", "components": [ { "type": "FootDoctor::RacunanjeVremena" } ] }, )" +
                                              card(6) + ", " + card(7)));
        m.run(MetaWorld::kFrame);
    }
    // Keeps empty parts: "a,,b" gives three entries, and an empty string gives one empty entry,
    // because the text after the last comma is added in any case.
    static std::vector<std::string> splitList(const std::string& s) {
        std::vector<std::string> out;
        size_t from = 0;
        for (size_t at; (at = s.find(',', from)) != std::string::npos; from = at + 1) out.push_back(s.substr(from, at - from));
        out.push_back(s.substr(from));
        return out;
    }
    float counter(int i) { return countdownStatics(m.world).counter[i]; }
    std::string label(int n) { return m.at("Canvas/Character" + std::to_string(n) + "/Timer")->get<Text>()->text; }
    CountdownCard* reward(int n) { return m.at("Canvas/Character" + std::to_string(n) + "/Reward")->get<CountdownCard>(); }
    FootCharacterLock* lock(int n) { return m.at("Canvas/Character" + std::to_string(n))->get<FootCharacterLock>(); }
    // Writes the store as an earlier session would have left it, so it has to come before open. A
    // counter passed as nullopt leaves its key untouched.
    void storeQuit(LocalDateTime at, std::optional<float> c1, std::optional<float> c2) {
        m.store->setString(keys::kQuitTime, playTimeText(at));
        if (c1) m.store->setFloat("VremeBrojaca", *c1);
        if (c2) m.store->setFloat("VremeBrojaca2", *c2);
    }
    LocalDateTime now() { return m.world.wallClock().now(); }
};

class CountdownTest : public ::testing::Test, public CountdownScene {};

TEST_F(CountdownTest, FirstStartCountsDownFromTheFullWaits) {
    open();
    EXPECT_NEAR(counter(0), 7200, 0.1);
    EXPECT_NEAR(counter(1), 86400, 0.1);
    m.run(10);
    EXPECT_NEAR(counter(0), 7190, 0.1);
    EXPECT_EQ(label(6), "Time to unlock \n01:59:50");
    EXPECT_EQ(label(7), "Time to unlock \n23:59:50");
    EXPECT_FALSE(reward(6)->characterUnlocked);
}

// Five seconds of play leave 7195 of the 7200, and the two hours away are more than that, so the
// resume itself must open the card.
TEST_F(CountdownTest, PausedForTwoHoursThenResumedOpensCharacter6ForGood) {
    open();
    m.run(5);
    m.world.applicationPause(true);
    EXPECT_EQ(m.store->getInt("ProveriVreme"), 1);
    EXPECT_NEAR(m.store->getFloat("VremeBrojaca"), 7195, 0.1);
    // Moves only the wall clock while no frame runs, so this time has to be taken off on resume,
    // not by ticking.
    m.world.wallClock().jump(7200);
    m.world.applicationPause(false);
    EXPECT_TRUE(reward(6)->characterUnlocked);
    EXPECT_EQ(label(6), "Unlocked");
    EXPECT_EQ(m.at("Canvas/Character6/Timer")->get<Text>()->fontSize, 50);
    EXPECT_EQ(m.at("Canvas/Character6")->get<Animator>()->currentStateName(), "CharacterUnlocked");
    EXPECT_EQ(m.store->getString(keys::kCharacterPrefs), "otvoren0,prvak,uci,skolu");
    // The day-long one only lost the two hours.
    EXPECT_FALSE(reward(7)->characterUnlocked);
    EXPECT_NEAR(counter(1), 86400 - 5 - 7200, 1);  // a float ticked 300 times
    // The label and the stored list change at once on resume, but the lock still reads 2 and goes
    // to 0 only during the next 1.1 seconds, so the two must not be expected together.
    EXPECT_EQ(lock(6)->lockType, 2);
    m.run(1.1);
    EXPECT_EQ(lock(6)->lockType, 0);

    // A restart finds the card open and counts nothing for it.
    m.world.applicationQuit();
    open();
    EXPECT_TRUE(reward(6)->characterUnlocked);
    EXPECT_EQ(lock(6)->lockType, 0);
    EXPECT_EQ(label(6), "");
    EXPECT_EQ(lock(7)->lockType, 2);
}

// Time away is subtracted from each stored counter, never below zero. One second left already
// counts as over: 7199 of 7200 gives 0, while 7198 still leaves 2. A negative time away is
// ignored, so a clock set back does not lengthen the wait.
TEST_F(CountdownTest, TimeAwayIsTakenOffOnTheNextStart) {
    const struct {
        const char* what;
        int secondsAway;
        float stored1, expected1;
        float expected2;
    } cases[] = {
        {"twenty minutes of thirty", 1200, 1800, 600, 86400 - 1200},
        {"just under the two-hour threshold", 7198, 7200, 2, 86400 - 7198},
        {"past it: over", 7199, 7200, 0, 86400 - 7199},
        {"a day and more: both over", 90000, 7200, 0, 0},
        {"the clock set back three hours: no time away, nothing grows", -10800, 1800, 1800, 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, with its own world and store, so no counter or opened card
        // passes from one case to the next.
        CountdownScene t;
        t.storeQuit(t.now().addSeconds(-c.secondsAway), c.stored1, 86400);
        t.open();
        EXPECT_NEAR(t.counter(0), c.expected1, 0.1);
        EXPECT_NEAR(t.counter(1), c.expected2, 0.1);
    }
}

TEST_F(CountdownTest, AQuitTimeWrittenOtherwiseIsNormalPlay) {
    // Another game's daily rewards wrote the key before any countdown ran: no counters stored, and a text in a
    // form this clock cannot read.
    m.store->setString(keys::kQuitTime, "Thursday, 24 December 2026 22:10:05");
    // The second entry marks card 7 as open, and that has to survive the unreadable quit time,
    // while card 6 starts its full wait.
    m.store->setString(keys::kCharacterPrefs, "djak,otvoren1,uci,skolu");
    log::Capture logs;
    open();
    EXPECT_NEAR(counter(0), 7200, 0.1);  // full, not zero: the patients do not open at once
    EXPECT_TRUE(reward(7)->characterUnlocked);
    EXPECT_FALSE(reward(6)->characterUnlocked);
    EXPECT_TRUE(logs.contains("Stored 'VremeQuit' is not a date-time"));
    EXPECT_TRUE(logs.contains("no readable quit time"));
    EXPECT_EQ(m.store->getString(keys::kCharacterPrefs), "djak,otvoren1,uci,skolu");
    // A resume after a pause writes a readable one again.
    m.world.applicationPause(true);
    EXPECT_TRUE(readPlayTime(*m.store, keys::kQuitTime).has_value());
}

TEST_F(CountdownTest, ACollectedRewardRestartsTheFirstCounter) {
    // 8000 seconds away use up the 100 left on the first counter, so card 6 is open and its reward
    // waiting; the day-long counter still has 78400.
    storeQuit(now().addSeconds(-8000), 100, 86400);
    open();
    ASSERT_TRUE(reward(6)->characterUnlocked);
    ASSERT_TRUE(countdownStatics(m.world).rewardReady);
    m.run(2);
    reward(6)->PokupiNagradu();
    EXPECT_NEAR(counter(0), 7200, 0.1);
    EXPECT_FALSE(countdownStatics(m.world).rewardReady);
    EXPECT_EQ(m.at("Canvas/Character6")->get<Animator>()->currentStateName(), "TimeRewardIdle");
    EXPECT_EQ(m.store->getFloat("VremeBrojaca"), 7200);
    EXPECT_EQ(m.store->getInt("ProveriVreme"), 0);
    // The collect itself stores the counter and the quit time, so a restart right after it
    // measures from this moment and not from the old quit time.
    EXPECT_EQ(m.store->getString(keys::kQuitTime), playTimeText(now()));
    // Nothing to collect a second time.
    m.run(3);
    reward(6)->PokupiNagradu();
    // Had the second call restarted the counter it would read 7200; 7197 is the first restart less
    // the three seconds run.
    EXPECT_NEAR(counter(0), 7197, 0.1);
}

TEST_F(CountdownTest, UnlockCharacterOpensOnlyALockedCard) {
    open();
    FootCharacterLock* l = lock(7);
    Node* image = m.at("Canvas/Character7/LockImage");
    l->lockType = 0;
    l->UnlockCharacter();
    EXPECT_TRUE(image->activeSelf());
    // Capturing starts after the first call, so the message can only come from the one that opens
    // the card.
    log::Capture logs;
    l->lockType = 2;
    l->UnlockCharacter();
    EXPECT_FALSE(image->activeSelf());
    EXPECT_EQ(l->lockType, 0);
    EXPECT_TRUE(logs.contains("Ovde ga otkljucava"));
}

}  // namespace
}  // namespace tw::game
