#pragma once
// The daily-reward popup. On creation it compares today with the last play date ("VremeQuit"): coming back the
// next calendar day brings the popup with the next streak day, a missed day brings it with day 1, the same day
// brings nothing. Collecting counts the day's coins up on the popup (a display only: no balance is kept), then
// stores the play time and sends the popup away.
//
// The behaviour sits on the popup's root node "DailyReward" (prefab "Shell/DailyRewardsPopup"), or on a node
// above it. It finds its nodes by name below that root and connects the prefab's buttons itself, so a scene
// only adds the game's type: { "prefab": "Shell/DailyRewardsPopup", "components": [{ "type": "DailyRewards" }] }.
#include <array>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/meta/daily_streak.h"
#include "game/variants/game_class.h"
#include "game/variants/game_id.h"

namespace tw {
class Text;
class World;
}  // namespace tw

namespace tw::game {

// The class-level state of a game's copy (world.state per game).
struct DailyRewardsState {
    std::array<int, kStreakDays + 1> DailyRewardAmount = kDailyRewardAmount;
    int LevelReward = 0;  // the current streak day, 1..6; 0 before the first streak
};
DailyRewardsState& dailyRewardsState(World& world, GameId game);

class DailyRewards : public Behaviour {
    TW_COMPONENT(DailyRewards)
public:
    static constexpr const char* kPopupName = "DailyReward";
    static constexpr const char* kCoinLabelPath = "AnimationHolder/Body/CoinsHolder/AnimationHolder/Text";
    static constexpr double kCountStepSeconds = 0.07;
    static constexpr double kDepartDelaySeconds = 0.2;

    // The coin counter; found at kCoinLabelPath below the popup when the scene leaves it empty.
    Ref<Text> moneyText;
    bool rewardCompleted = false;
    int sixDayCount = 0;  // read from "SixDayCount"; nothing uses it

    static void describe(TypeBuilder<DailyRewards>& t);
    GameId game() const { return gameOf(*this); }  // from the node's context

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    // Buttons: pay out the current day (once per popup).
    void TakeReward();
    void Collect();
    // The sixth day's button: marks the reward taken.
    void TakeSixthReward();
    // Sends the popup away ("DailyRewardDeparting"); also offered to animation events.
    void HideAfterSixtDay();

    // Whether this creation brought the popup (the streak advanced or restarted).
    bool arrived() const { return arrived_; }
    int levelReward() const;

private:
    Node* popup() const;
    Node* popupPart(std::string_view name) const;
    void connectButtons();
    void showDays(int day, bool restartedInSameMonth);
    void payOut(int amount);
    Task countCoins(int amount);
    void storePlayTime();

    NodeRef popup_;
    bool arrived_ = false;
};

}  // namespace tw::game
