// Daily rewards: the calendar rule of the streak, the popup's arrival and coin count, and what is stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/daily_rewards.h"
#include "game/meta/daily_streak.h"
#include "game/meta/play_time.h"
#include "game/variants/store_keys.h"
#include "meta_fixture.h"

namespace tw::game {
namespace {

// Defaults to 10:00, the hour at which the test world's clock starts, so dates built with it
// differ from that clock by whole days.
LocalDateTime at(int y, int mo, int d, int h = 10, int mi = 0) { return {y, mo, d, h, mi, 0}; }

// The rule looks at calendar dates, not at hours passed: 23:59 to 00:01 is two minutes and
// advances the streak, while 8:00 to 22:00 on one date leaves it unchanged. Exactly the next date
// advances, a later one breaks the streak back to day 1, and an earlier one changes nothing. Month
// lengths, leap years and the turn of the year decide which date is the next, hence the many month
// ends below.
TEST(DailyStreak, CalendarDays) {
    struct Case {
        const char* what;
        LocalDateTime last, today;
        int day;  // stored streak day
        StreakStep step;
        int newDay;
        // True only where the streak broke and both dates lie in one month. The popup then pulses
        // the DayOne marker instead of day 1's own tile.
        bool sameMonth;
    };
    const std::vector<Case> cases = {
        {"next day in the month", at(2026, 3, 3), at(2026, 3, 4), 2, StreakStep::Advanced, 3, false},
        {"January 31 to February 1", at(2026, 1, 31), at(2026, 2, 1), 1, StreakStep::Advanced, 2, false},
        {"April 30 to May 1", at(2026, 4, 30), at(2026, 5, 1), 4, StreakStep::Advanced, 5, false},
        {"February 28 to March 1, common year", at(2026, 2, 28), at(2026, 3, 1), 1, StreakStep::Advanced, 2, false},
        {"February 27 to March 1, common year", at(2026, 2, 27), at(2026, 3, 1), 3, StreakStep::Broken, 1, false},
        {"February 28 to March 1 skips the 29th of a leap year", at(2024, 2, 28), at(2024, 3, 1), 3, StreakStep::Broken,
         1, false},
        {"February 29 to March 1", at(2024, 2, 29), at(2024, 3, 1), 3, StreakStep::Advanced, 4, false},
        {"December 31 to January 1", at(2025, 12, 31), at(2026, 1, 1), 5, StreakStep::Advanced, 6, false},
        {"a 31st to a January 1 months later", at(2025, 3, 31), at(2026, 1, 1), 2, StreakStep::Broken, 1, false},
        {"January 31 to March 1", at(2026, 1, 31), at(2026, 3, 1), 2, StreakStep::Broken, 1, false},
        {"a skipped day in the month", at(2026, 3, 3), at(2026, 3, 5), 4, StreakStep::Broken, 1, true},
        {"a skipped day across months", at(2026, 3, 31), at(2026, 4, 2), 4, StreakStep::Broken, 1, false},
        {"late at night, then just after midnight", at(2026, 3, 3, 23, 59), at(2026, 3, 4, 0, 1), 1,
         StreakStep::Advanced, 2, false},
        {"the same day, later", at(2026, 3, 4, 8), at(2026, 3, 4, 22), 3, StreakStep::Unchanged, 3, false},
        {"the clock went back", at(2026, 5, 10), at(2026, 4, 15), 3, StreakStep::Unchanged, 3, false},
        {"day 6 wraps to day 1", at(2026, 3, 3), at(2026, 3, 4), 6, StreakStep::Advanced, 1, false},
        {"day 5 goes on to day 6", at(2026, 3, 3), at(2026, 3, 4), 5, StreakStep::Advanced, 6, false},
        {"no streak yet", at(2026, 3, 3), at(2026, 3, 4), 0, StreakStep::Advanced, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreakResult r = evaluateStreak(c.last, c.today, c.day);
        EXPECT_EQ(r.step, c.step);
        EXPECT_EQ(r.day, c.newDay);
        EXPECT_EQ(r.restartedInSameMonth, c.sameMonth);
    }
    // With no last play at all the stored day does not matter: 3 is passed and the step is still
    // FirstRun.
    EXPECT_EQ(evaluateStreak(std::nullopt, at(2026, 3, 4), 3).step, StreakStep::FirstRun);
}

constexpr const char* kPopup = "Canvas/DailyReward";
constexpr const char* kDays = "Canvas/DailyReward/AnimationHolder/Body/DaysHolder/";
constexpr const char* kCoins = "Canvas/DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text";

// Keeps one world and one store for a whole test. A test writes the last play and the streak day
// to the store, calls open, and then reads the popup from its nodes, animators and texts, so the
// setup has to come before open. The wall clock carries on from one open to the next.
class DailyRewardsTest : public ::testing::Test {
protected:
    // The popup of `type`'s game, as a main menu holds it.
    void open(const std::string& type = "DailyRewards", const std::string& context = "Hospital") {
        // Clearing here lets one test open the popup several times on the same store, as later
        // visits. rewards is read again after each build, since the old popup is gone. The asserts
        // in this helper end only the helper, not the calling test.
        t.clear();
        ASSERT_TRUE(t.build(context, R"({ "prefab": "Shell/DailyRewardsPopup",
                                          "components": [ { "type": ")" +
                                         type + R"(" } ] })"));
        t.run(t.kFrame);
        rewards = t.at(kPopup)->get<DailyRewards>();
        ASSERT_NE(rewards, nullptr);
    }
    void lastPlayed(LocalDateTime when) { t.store->setString(keys::kQuitTime, playTimeText(when)); }
    std::string popupState() { return t.at(kPopup)->get<Animator>()->currentStateName(); }
    std::string dayState(const std::string& day) {
        return t.at(std::string(kDays) + day)->get<Animator>()->currentStateName();
    }
    Color dayImage(int day) {
        return t.at(std::string(kDays) + "Day" + std::to_string(day) + "/Image")->get<Image>()->color;
    }
    std::string coins() { return t.at(kCoins)->get<Text>()->text; }
    void collect() { t.at(std::string(kPopup) + "/AnimationHolder/Body/CollectButton")->get<Button>()->click(); }
    std::string quitTime() { return t.store->getString(keys::kQuitTime); }

    test::MetaWorld t;  // 2026-03-04 10:00
    DailyRewards* rewards = nullptr;
};

TEST_F(DailyRewardsTest, FirstRunStoresDayZeroAndShowsNothing) {
    open();
    EXPECT_FALSE(rewards->arrived());
    EXPECT_EQ(popupState(), "DailyRewardHidden");
    EXPECT_FALSE(t.at(std::string(kPopup) + "/AnimationHolder")->activeInHierarchy());
    // describe tells a stored int 0 from a missing key, which getInt with a default of 0 could
    // not.
    EXPECT_EQ(t.store->describe(keys::kLevelReward), "int 0");
    EXPECT_FALSE(t.store->dirty());
    EXPECT_EQ(coins(), "0");
}

TEST_F(DailyRewardsTest, UnreadableLastPlayIsLoggedAndStartsOver) {
    struct Case {
        const char* what;
        std::function<void(KeyValueStore&)> write;
    };
    const std::vector<Case> cases = {
        {"words", [](KeyValueStore& s) { s.setString(keys::kQuitTime, "yesterday at noon"); }},
        {"a day that does not exist", [](KeyValueStore& s) { s.setString(keys::kQuitTime, "2026-02-30 10:00:00"); }},
        {"another culture's format", [](KeyValueStore& s) { s.setString(keys::kQuitTime, "03/03/2026 10:00:00"); }},
        {"control characters", [](KeyValueStore& s) { s.setString(keys::kQuitTime, std::string("\x1b[2J\0x", 6)); }},
        {"a number", [](KeyValueStore& s) { s.setInt(keys::kQuitTime, 20260303); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.store->deleteAll();
        t.store->setInt(keys::kLevelReward, 4);
        t.store->setString(keys::kCharacterLocks, "ja,ja,nein");
        c.write(*t.store);
        log::Capture logged;
        open();
        EXPECT_TRUE(logged.contains("is not a date-time"));
        EXPECT_FALSE(rewards->arrived());
        // The default of -1 makes a missing key fail here: the streak must be stored as 0, not
        // just removed. Keys that are not part of the streak, such as the locks, must survive the
        // reset.
        EXPECT_EQ(t.store->getInt(keys::kLevelReward, -1), 0);
        EXPECT_EQ(t.store->getString(keys::kCharacterLocks), "ja,ja,nein");
        // The next pause writes a readable time again.
        t.world.applicationPause(true);
        t.world.applicationPause(false);
        EXPECT_EQ(quitTime(), "2026-03-04 10:00:00");
    }
}

TEST_F(DailyRewardsTest, NextDayArrivesMarksTheDayAndCountsItsCoins) {
    // 18:00 to 10:00 is only 16 hours, but the date has changed, so the stored day 2 becomes 3.
    lastPlayed(at(2026, 3, 3, 18));
    t.store->setInt(keys::kLevelReward, 2);
    open();
    EXPECT_TRUE(rewards->arrived());
    EXPECT_EQ(rewards->levelReward(), 3);
    EXPECT_EQ(t.store->getInt(keys::kLevelReward), 3);
    EXPECT_FALSE(t.store->dirty());
    EXPECT_EQ(popupState(), "DailyRewardArrival");
    EXPECT_EQ(dayImage(3), (Color{1, 1, 1, 1}));
    EXPECT_LT(dayImage(2).a, 1.0f);
    EXPECT_EQ(dayState("Day3"), "DailyRewardDay");
    EXPECT_EQ(dayState("Day1"), "DailyRewardDayIdle");
    EXPECT_TRUE(t.at(std::string(kDays) + "Day2/Check")->activeSelf());
    EXPECT_TRUE(t.at(std::string(kDays) + "Day3/TileToday")->activeSelf());
    EXPECT_TRUE(t.at(std::string(kDays) + "Day4/Lock")->activeSelf());

    collect();
    EXPECT_EQ(coins(), "30");  // a tenth at once, then a tenth every 0.07 s
    // At 0.1 s one tick of 0.07 s has passed and the next is due at 0.14, so the count is 30 + 30.
    // All nine ticks take 0.63 s, well within the second run below.
    t.run(0.1);
    EXPECT_EQ(coins(), "60");
    t.run(1.0);
    EXPECT_EQ(coins(), "300");
    // The finished count is the day's play.
    auto played = LocalDateTime::parse(quitTime());
    ASSERT_TRUE(played);
    EXPECT_GE(played->toSeconds(), at(2026, 3, 4).toSeconds());
    EXPECT_FALSE(t.store->dirty());
    t.run(0.3);
    EXPECT_EQ(popupState(), "DailyRewardDeparting");
    t.run(0.5);
    EXPECT_EQ(popupState(), "DailyRewardHidden");

    // A second tap pays nothing more.
    collect();
    t.run(1.5);
    EXPECT_EQ(coins(), "300");
}

TEST_F(DailyRewardsTest, AWeekOfVisitsWalksTheStreakAndWraps) {
    // Written only once: each finished count stores its own day as the last play, and the jump at
    // the end of the loop makes the next visit fall on the following date. The streak thus runs on
    // what the popup itself stored, 1 to 6 and then 1 again.
    lastPlayed(at(2026, 3, 3, 12));
    t.store->setInt(keys::kLevelReward, 0);
    const std::vector<std::pair<int, std::string>> expected = {{1, "100"}, {2, "200"}, {3, "300"}, {4, "400"},
                                                               {5, "500"}, {6, "0"},   {1, "100"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("visit " + std::to_string(i + 1));
        open();
        ASSERT_TRUE(rewards->arrived());
        EXPECT_EQ(rewards->levelReward(), expected[i].first);
        collect();
        t.run(1.5);
        EXPECT_EQ(coins(), expected[i].second);
        EXPECT_EQ(popupState(), "DailyRewardHidden");  // day 6 too goes away after its collect
        t.world.wallClock().jump(86400);
    }
}

TEST_F(DailyRewardsTest, SameDayAgainAfterAPauseShowsNothing) {
    lastPlayed(at(2026, 3, 3));
    t.store->setInt(keys::kLevelReward, 1);
    open();
    ASSERT_TRUE(rewards->arrived());
    // The reward is not collected here. The pause alone stores today as the last play, so the
    // popup stays hidden when it is opened again three hours later, at 13:00 on the same date.
    t.world.applicationPause(true);
    EXPECT_EQ(quitTime(), "2026-03-04 10:00:00");
    EXPECT_FALSE(t.store->dirty());
    t.world.applicationPause(false);
    t.world.wallClock().jump(3 * 3600);
    open();
    EXPECT_FALSE(rewards->arrived());
    EXPECT_EQ(popupState(), "DailyRewardHidden");
    EXPECT_EQ(t.store->getInt(keys::kLevelReward), 2);
}

TEST_F(DailyRewardsTest, SkippedDayRestartsAtDayOne) {
    struct Case {
        const char* what;
        LocalDateTime last;
        const char* pulsing;
        const char* still;
        const char* stillState;
    };
    // Within the month the "DayOne" marker plays; across months day 1 itself.
    const std::vector<Case> cases = {{"same month", at(2026, 3, 1), "DayOne", "Day1", "DailyRewardDayIdle"},
                                     {"previous month", at(2026, 2, 27), "Day1", "DayOne", "DailyRewardDayOneIdle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lastPlayed(c.last);
        // Each case sets both values again, because the visit before it changed the stored streak
        // day to 1.
        t.store->setInt(keys::kLevelReward, 4);
        open();
        ASSERT_TRUE(rewards->arrived());
        EXPECT_EQ(rewards->levelReward(), 1);
        EXPECT_EQ(t.store->getInt(keys::kLevelReward), 1);
        EXPECT_EQ(dayImage(1), (Color{1, 1, 1, 1}));
        EXPECT_EQ(dayState(c.pulsing), "DailyRewardDay");
        EXPECT_EQ(dayState(c.still), c.stillState);
    }
}

// ---- What the child sees: nothing on the popup lies over anything else -------------------------------------------

struct Box {
    // Edges of an upright rectangle, y growing upwards, with x0 <= x1 and y0 <= y1; the
    // comparisons rely on that order.
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const {
        // Half a pixel of intrusion is allowed: with x1 at 100, a neighbour starting at 99.6 does
        // not overlap, since 99.6 < 99.5 is false, while one starting at 99 does if their heights
        // meet too.
        const float slack = 0.5f;  // edges that touch are fine
        return x0 < o.x1 - slack && o.x0 < x1 - slack && y0 < o.y1 - slack && o.y0 < y1 - slack;
    }
    bool inside(const Box& o) const {
        const float slack = 0.5f;
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
    Box joined(const Box& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// The node's rectangle in reference pixels of its canvas, as drawn now (the arrival's and the day's pulse's
// scales included).
Box canvasBox(const Node& n) {
    // Climbs to the topmost parent and takes it for the canvas, so the node must sit under one.
    const Node* canvas = &n;
    while (canvas->parent()) canvas = canvas->parent();
    Vec2 lo = n.rectMin(), hi = lo + n.rectSize();
    // Starts inside out, so the first corner joined replaces all four values: the smaller of 1e9
    // and p.x is p.x.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    // All four corners are needed: if a node is rotated, the outermost point may be any of them,
    // and two opposite corners would give too small a box.
    for (Vec2 corner : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
        Vec2 p = canvas->inverseTransformPoint(n.transformPoint(corner));
        b = b.joined({p.x, p.y, p.x, p.y});
    }
    return b;
}

std::string describe(const std::string& name, const Box& b) {
    return name + " (" + std::to_string(int(b.x0)) + " " + std::to_string(int(b.y0)) + " " + std::to_string(int(b.x1)) +
           " " + std::to_string(int(b.y1)) + ")";
}

// Each pair of the named boxes that overlap, and each box not inside `within`.
std::vector<std::string> layoutFaults(const std::vector<std::pair<std::string, Box>>& items, const Box& within,
                                      const std::string& withinName) {
    // Holds texts rather than a yes or no, so a failed comparison with an empty list prints every
    // fault at once. Starting j at i + 1 reports each pair once and keeps a box from being
    // compared with itself.
    std::vector<std::string> out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].second.inside(within))
            out.push_back(describe(items[i].first, items[i].second) + " leaves " + describe(withinName, within));
        for (size_t j = i + 1; j < items.size(); ++j)
            if (items[i].second.overlaps(items[j].second))
                out.push_back(describe(items[i].first, items[i].second) + " over " +
                              describe(items[j].first, items[j].second));
    }
    return out;
}

TEST_F(DailyRewardsTest, NothingOnThePopupOverlapsOnAnyDayOfTheStreak) {
    struct Case {
        const char* what;
        LocalDateTime last;
        int storedDay;
    };
    std::vector<Case> cases;
    // Yesterday's play with day - 1 stored brings each of the six days in turn: stored 0 shows day
    // 1, stored 5 shows day 6. The case added below breaks the streak inside the month, which
    // brings the DayOne marker into play.
    for (int day = 1; day <= 6; ++day) cases.push_back({"day", at(2026, 3, 3, 12), day - 1});
    cases.push_back({"a new start within the month", at(2026, 3, 1), 4});
    const std::string body = std::string(kPopup) + "/AnimationHolder/Body/";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.storedDay + 1));
        lastPlayed(c.last);
        t.store->setInt(keys::kLevelReward, c.storedDay);
        open();
        ASSERT_TRUE(rewards->arrived());
        // Through the arrival and two beats of the pulse, whose peak is where neighbours come closest.
        for (int frame = 0; frame < 150; frame += 5) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            std::vector<std::pair<std::string, Box>> blocks;
            blocks.push_back({"CoinsHolder", canvasBox(*t.at(body + "CoinsHolder"))});
            blocks.push_back({"CollectButton", canvasBox(*t.at(body + "CollectButton"))});
            Node* dayOne = t.at(body + "DaysHolder/DayOne");
            // A marker with alpha 0 cannot be seen although its node is in the tree, so it counts
            // only when drawn.
            if (dayOne->get<CanvasGroup>()->alpha > 0) blocks.push_back({"DayOne", canvasBox(*dayOne)});
            for (int d = 1; d <= 6; ++d) {
                const std::string name = "Day" + std::to_string(d);
                Node* day = t.at(body + "DaysHolder/" + name);
                Box extent = canvasBox(*day);
                std::vector<std::pair<std::string, Box>> parts;
                for (const char* part : {"Title", "Reward", "Amount", "Check", "Lock"}) {
                    Node* n = day->childNamed(part);
                    ASSERT_NE(n, nullptr) << name << "/" << part;
                    if (n->activeInHierarchy()) parts.push_back({name + "/" + part, canvasBox(*n)});
                }
                // The parts are held to the tile's own rectangle, so this check has to come before
                // the glow widens extent.
                EXPECT_EQ(layoutFaults(parts, extent, name), std::vector<std::string>{});
                // A lit glow belongs to its tile and must keep off the others.
                Node* glow = day->childNamed("Image");
                if (glow->get<Image>()->color.a > 0) extent = extent.joined(canvasBox(*glow));
                blocks.push_back({name, extent});
            }
            Box panel = canvasBox(*t.at(body.substr(0, body.size() - 1)));
            Box header = canvasBox(*t.at(body + "HeaderHolder"));
            EXPECT_TRUE(canvasBox(*t.at(body + "HeaderHolder/TextHeader")).inside(header));
            Box below{panel.x0, panel.y0, panel.x1, header.y0};  // the panel under its header band
            EXPECT_EQ(layoutFaults(blocks, below, "the panel below the header"), std::vector<std::string>{});
            // 30 rounds of 5 frames cover the 150 frames. The checks come before the run, so the
            // popup is also looked at just as open left it.
            t.run(5 * t.kFrame);
        }
    }
}

// A stored value outside 0 to 6 is treated as no streak: -3, 7 and 42 all give day 1 and its 100
// coins.
TEST_F(DailyRewardsTest, StoredDayOutsideTheStreakStartsOver) {
    for (int stored : {-3, 7, 42}) {
        SCOPED_TRACE(stored);
        // Written again for every stored value, because the collect of the previous round stored
        // today as the last play.
        lastPlayed(at(2026, 3, 3));
        t.store->setInt(keys::kLevelReward, stored);
        open();
        EXPECT_EQ(rewards->levelReward(), 1);
        collect();
        t.run(1.5);
        EXPECT_EQ(coins(), "100");
    }
}

TEST_F(DailyRewardsTest, SixthDayTileOnlyCountsOnDaySix) {
    lastPlayed(at(2026, 3, 3));
    t.store->setInt(keys::kLevelReward, 2);
    open();
    Button* sixth = t.at(std::string(kDays) + "Day6")->get<Button>();
    ASSERT_NE(sixth, nullptr);
    sixth->click();  // on day 3 the treasure tile is only a picture
    EXPECT_FALSE(rewards->rewardCompleted);
    collect();
    t.run(1.5);
    EXPECT_EQ(coins(), "300");

    t.world.wallClock().jump(3 * 86400);
    // The clock now stands at March 7. The count above stored March 4 as the last play, which
    // would break the streak, so the day before is written over it.
    lastPlayed(at(2026, 3, 6));
    t.store->setInt(keys::kLevelReward, 5);
    open();
    ASSERT_EQ(rewards->levelReward(), 6);
    t.at(std::string(kDays) + "Day6")->get<Button>()->click();
    EXPECT_TRUE(rewards->rewardCompleted);
    t.run(1.0);
    EXPECT_EQ(coins(), "0");
    EXPECT_EQ(popupState(), "DailyRewardHidden");
    EXPECT_EQ(quitTime().substr(0, 10), "2026-03-07");
}

TEST_F(DailyRewardsTest, AnAmountThatIsNoMultipleOfTenStillEnds) {
    lastPlayed(at(2026, 3, 3));
    // The amounts are indexed by streak day, and with no streak stored this visit lands on day 1.
    // The change outlasts the clearing in open because this state is kept apart from the scene's
    // nodes. In whole coins a tenth of 105 is 10, and steps of 10 go from 100 to 110 without
    // meeting 105, so the count must not wait for an exact hit.
    dailyRewardsState(t.world, GameId::Hospital).DailyRewardAmount[1] = 105;
    open();
    collect();
    t.run(2.0);
    EXPECT_EQ(coins(), "105");
    EXPECT_EQ(popupState(), "DailyRewardHidden");
}

TEST_F(DailyRewardsTest, EveryGameHasItsCopyAndTheyShareTheStoredStreak) {
    struct Game {
        const char* type;
        const char* context;
        GameId id;
    };
    const std::vector<Game> games = {{"DailyRewards", "Hospital", GameId::Hospital},
                                     {"DentistDoctor::DailyRewards", "Dentist", GameId::Dentist},
                                     {"EarDoctor::DailyRewards", "EarDoctor", GameId::Ear},
                                     {"HandDoctor::DailyRewards", "HandDoctor", GameId::Hand},
                                     {"FootDoctor::DailyRewards", "FootDoctor", GameId::Foot}};
    lastPlayed(at(2026, 3, 3));
    t.store->setInt(keys::kLevelReward, 1);
    // Order matters: the first game raises the stored day from 1 to 2, and its finished count
    // stores today as the last play. The other four read the same two keys, so they find day 2
    // already taken and show nothing.
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(games[i].type);
        open(games[i].type, games[i].context);
        EXPECT_EQ(rewards->game(), games[i].id);
        // The first game of the day takes the reward; the others find it taken.
        EXPECT_EQ(rewards->arrived(), i == 0);
        EXPECT_EQ(dailyRewardsState(t.world, games[i].id).LevelReward, 2);
        if (i == 0) {
            collect();
            t.run(1.5);
        }
    }
}

}  // namespace
}  // namespace tw::game
