/*
 * Decides at creation whether today brings a daily reward, and pays it out on the popup. awake
 * finds the popup and coin label, connects the buttons, then compares the stored quit time with
 * the wall clock; a new streak day goes into the per-game state and the store, and the popup is
 * played in. A button marks the reward taken and starts the coin count, which stores the play time
 * and plays the popup out. The next awake compares that stored time, so pausing and quitting write
 * it too.
 */
#include "game/meta/daily_rewards.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/node_search.h"
#include "engine/core/reflect_builder.h"
#include "engine/core/world.h"
#include "engine/store/kv_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/meta/connect_button.h"
#include "game/meta/play_time.h"
#include "game/variants/store_keys.h"

namespace tw::game {
namespace {

constexpr const char* kArrival = "DailyRewardArrival";
constexpr const char* kDeparting = "DailyRewardDeparting";
constexpr const char* kDayState = "DailyRewardDay";

void playState(Node* node, const char* state) {
    if (!node) return;
    if (auto* a = node->get<Animator>())
        a->play(state);
    else
        log::error("DailyRewards: '", node->path(), "' has no animator to play '", state, "'");
}

void setActiveIfThere(Node* day, const char* part, bool on) {
    if (!day) return;
    if (Node* n = day->childNamed(part)) n->setActive(on);
}

// The whole number a coin label shows; 0 for anything else.
int shownNumber(const Text* label) {
    if (!label) return 0;
    const std::string& s = label->text;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number has to fill the whole text: "120 coins" stops after 120, short of the end, and
    // gives 0.
    return ec == std::errc() && end == s.data() + s.size() && v >= 0 ? v : 0;
}

}  // namespace

DailyRewardsState& dailyRewardsState(World& world, GameId game) {
    return world.state<DailyRewardsState>(std::string(contextName(game)));
}

void DailyRewards::describe(TypeBuilder<DailyRewards>& t) {
    t.field("moneyText", &DailyRewards::moneyText)
        .field("rewardCompleted", &DailyRewards::rewardCompleted)
        .op("TakeReward", &DailyRewards::TakeReward)
        .op("Collect", &DailyRewards::Collect)
        .op("TakeSixthReward", &DailyRewards::TakeSixthReward)
        .op("HideAfterSixtDay", &DailyRewards::HideAfterSixtDay);
}

int DailyRewards::levelReward() const { return dailyRewardsState(world(), game()).LevelReward; }

Node* DailyRewards::popup() const { return popup_.get(); }

Node* DailyRewards::popupPart(std::string_view name) const {
    Node* p = popup();
    return p ? findNamed(*p, name) : nullptr;
}

void DailyRewards::awake() {
    popup_ = node().name() == kPopupName ? &node() : findNamed(node(), kPopupName);
    if (!popup_) log::error("DailyRewards: no node '", kPopupName, "' at or below '", node().path(), "'");
    if (!moneyText) {
        if (Node* p = popup(); p && p->find(kCoinLabelPath)) moneyText = p->find(kCoinLabelPath)->get<Text>();
        if (!moneyText) log::error("DailyRewards: no coin label at '", kCoinLabelPath, "'");
    }
    // Connected before the returns below, so the buttons respond even when no reward is due;
    // arrived_ then keeps them from paying.
    connectButtons();

    KeyValueStore* store = world().store();
    if (!store) {
        log::error("DailyRewards: no key-value store; no daily reward");
        return;
    }
    int storedSix = store->getInt(keys::kSixDayCount);
    sixDayCount = !store->hasKey(keys::kSixDayCount) ? 1 : storedSix < 4 ? storedSix + 1 : storedSix;
    // countCoins adds to the number the label shows, so starting from 0 makes day 2 end at exactly
    // 200.
    if (moneyText) moneyText->setText("0");
    LocalDateTime today = world().wallClock().now();

    auto& state = dailyRewardsState(world(), game());
    int stored = store->getInt(keys::kLevelReward);
    if (stored < 0 || stored > kStreakDays) {
        log::warn("Stored '", keys::kLevelReward, "' = ", stored, " is no streak day; starting over");
        stored = 0;
    }
    state.LevelReward = stored;

    // A last play date that does not read back counts as none: the streak starts afresh.
    StreakResult r = evaluateStreak(readPlayTime(*store, keys::kQuitTime), today, state.LevelReward);
    // No popup on a first run. The play time is not written here either: a pause or a quit stores
    // it and gives the streak a date to count from.
    if (r.step == StreakStep::FirstRun) {
        state.LevelReward = 0;
        store->setInt(keys::kLevelReward, 0);
        store->save();
        return;
    }
    if (r.step == StreakStep::Unchanged) return;

    // Only Advanced and Broken get here, so r.day is 1 to 6. It is stored as the popup arrives,
    // not when the coins are taken; the play time follows from countCoins, a pause or a quit.
    state.LevelReward = r.day;
    arrived_ = true;
    playState(popup(), kArrival);
    showDays(r.day, r.restartedInSameMonth);
    store->setInt(keys::kLevelReward, state.LevelReward);
    store->save();
}

void DailyRewards::connectButtons() {
    auto on = [this](const char* name, void (DailyRewards::*fn)()) {
        Node* n = popupPart(name);
        if (!connectButton(n, *this, [fn](Component& c) { (static_cast<DailyRewards&>(c).*fn)(); }))
            log::warn("DailyRewards: no button '", name, "' in the popup");
    };
    on("CollectButton", &DailyRewards::Collect);
    on("Day6", &DailyRewards::TakeSixthReward);
}

void DailyRewards::showDays(int day, bool restartedInSameMonth) {
    // On day 3, tiles 1 and 2 show TileCollected and Check, tile 3 shows TileToday, and tiles 4 to
    // 6 show Lock.
    for (int i = 1; i <= kStreakDays; ++i) {
        Node* marker = popupPart("Day" + std::to_string(i));
        if (!marker) {
            log::error("DailyRewards: no day marker 'Day", i, "'");
            continue;
        }
        // Tiles before today are done, later ones still locked.
        setActiveIfThere(marker, "TileCollected", i < day);
        setActiveIfThere(marker, "Check", i < day);
        setActiveIfThere(marker, "TileToday", i == day);
        setActiveIfThere(marker, "Lock", i > day);
    }
    Node* marked = popupPart("Day" + std::to_string(day));
    if (Node* image = marked ? marked->childNamed("Image") : nullptr) {
        if (auto* img = image->get<Image>()) img->color = {1, 1, 1, 1};
    } else {
        log::error("DailyRewards: no image 'Day", day, "/Image'");
    }
    // After a missed day within the same month the pulse goes to the separate node "DayOne"; a
    // break across a month's end pulses "Day1", the marked tile.
    Node* pulse = restartedInSameMonth ? popupPart("DayOne") : marked;
    if (!pulse) log::error("DailyRewards: no day marker '", restartedInSameMonth ? "DayOne" : "Day", "'");
    playState(pulse, kDayState);
}

void DailyRewards::TakeReward() {
    if (rewardCompleted) return;
    int day = levelReward();
    // Set before the arrival check, so the first press uses up the one payout even when no popup
    // came.
    rewardCompleted = true;
    if (!arrived_) return;
    // Day 6 counts no coins; its popup still goes away as after a count.
    payOut(day == kStreakDays ? 0 : dailyRewardsState(world(), game()).DailyRewardAmount[size_t(day)]);
}

void DailyRewards::Collect() {
    if (rewardCompleted) return;
    int day = levelReward();
    rewardCompleted = true;
    if (!arrived_) return;
    // Day 3 pays its table entry, 300; day 6 pays 0 although the table holds 1000 for it. awake
    // keeps LevelReward within 0 to 6, so the index stays inside the array.
    payOut(day > 5 ? 0 : dailyRewardsState(world(), game()).DailyRewardAmount[size_t(day)]);
}

void DailyRewards::TakeSixthReward() {
    // The day-6 tile is on the popup every day; only on day 6 is it the reward.
    if (rewardCompleted || levelReward() != kStreakDays) return;
    rewardCompleted = true;
    if (arrived_) payOut(0);
}

void DailyRewards::HideAfterSixtDay() { playState(popup(), kDeparting); }

void DailyRewards::payOut(int amount) { startCoroutine(countCoins(std::max(amount, 0)), "CountCoins"); }

Task DailyRewards::countCoins(int amount) {
    int current = shownNumber(moneyText.get());
    const int target = current + amount;
    // At least one coin a step, and never past the target, so any amount ends.
    const int step = std::max(1, amount / 10);
    // For 300 the step is 30, and ten steps take about 0.7 seconds. For 105 the step is 10, and an
    // eleventh pass adds the last 5. For 0 the loop is skipped and the popup leaves after the
    // short wait below.
    while (current != target) {
        current = std::min(current + step, target);
        if (Text* label = moneyText.get()) label->setText(std::to_string(current));
        co_await wait(kCountStepSeconds);
    }
    storePlayTime();  // the day's reward counts as the last play
    co_await wait(kDepartDelaySeconds);
    playState(popup(), kDeparting);
}

void DailyRewards::storePlayTime() {
    KeyValueStore* store = world().store();
    if (!store) return;
    store->setString(keys::kQuitTime, playTimeText(world().wallClock().now()));
    store->save();
}

void DailyRewards::onApplicationPause(bool paused) {
    // Only going into the pause stores the time; a resume neither writes it nor checks the streak
    // again.
    if (paused) storePlayTime();
}

void DailyRewards::onApplicationQuit() { storePlayTime(); }

TW_REGISTER_GAME_CLASS(DailyRewards, "DailyRewards")

}  // namespace tw::game
