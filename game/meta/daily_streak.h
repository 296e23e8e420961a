#pragma once
// The daily-reward streak by calendar days: coming back the next day advances it (day 6 wraps to day 1), a
// missed day restarts it at day 1, the same day again changes nothing.
#include <array>
#include <optional>

#include "engine/core/clock.h"

namespace tw::game {

inline constexpr int kStreakDays = 6;
// Coins per streak day, indexed by day; 0 before any streak. Day 6 is the special reward and pays no coins.
// Multiples of 10, so the coin count's tenth steps land on the amount.
inline constexpr std::array<int, kStreakDays + 1> kDailyRewardAmount = {0, 100, 200, 300, 400, 500, 1000};

// Whole calendar days from the date of `from` to the date of `to` (the time of day does not count); negative
// when `to` lies before `from`.
int calendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to);

enum class StreakStep {
    FirstRun,   // nothing played before: the streak starts at 0, no reward today
    Unchanged,  // played earlier today (or the clock shows an earlier day): nothing happens
    Advanced,   // played yesterday: the next day of the streak
    Broken,     // a day or more was missed: back to day 1
};

struct StreakResult {
    StreakStep step = StreakStep::FirstRun;
    int day = 0;                        // the streak day now, 0..kStreakDays
    bool restartedInSameMonth = false;  // Broken, and the last play was in this calendar month
};

// `currentDay` is the stored streak day (0..kStreakDays); `lastPlay` the last play time, if any.
StreakResult evaluateStreak(std::optional<LocalDateTime> lastPlay, const LocalDateTime& today, int currentDay);

}  // namespace tw::game
