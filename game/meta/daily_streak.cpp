/*
 * Turns the calendar days between the last play and today into a streak step; from 23:50 to 00:10
 * the next morning counts as one day.
 */
#include "game/meta/daily_streak.h"

namespace tw::game {

int calendarDaysBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return int((to.date().toSeconds() - from.date().toSeconds()) / 86400);
}

StreakResult evaluateStreak(std::optional<LocalDateTime> lastPlay, const LocalDateTime& today, int currentDay) {
    if (!lastPlay) return {StreakStep::FirstRun, 0, false};
    int days = calendarDaysBetween(*lastPlay, today);
    if (days <= 0) return {StreakStep::Unchanged, currentDay, false};
    // Stored day 3 becomes 4; day 6 or a value out of range becomes 1.
    if (days == 1)
        return {StreakStep::Advanced, currentDay >= 0 && currentDay < kStreakDays ? currentDay + 1 : 1, false};
    bool sameMonth = lastPlay->year == today.year && lastPlay->month == today.month;
    return {StreakStep::Broken, 1, sameMonth};
}

}  // namespace tw::game
