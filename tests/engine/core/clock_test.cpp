/*
 * Checks calendar arithmetic, strict date parsing, a clock driven by hand and a seeded random
 * generator, all with fixed inputs so that no result depends on the machine's time.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"

using tw::LocalDateTime;

TEST(LocalDateTime, CalendarStepsAcrossMonthAndYearEnds) {
    struct Case {
        const char* from;
        int days;
        const char* to;
    } cases[] = {
        {"2027-01-31 12:00:00", 1, "2027-02-01 12:00:00"}, {"2027-02-28 23:59:59", 1, "2027-03-01 23:59:59"},
        {"2028-02-28 08:00:00", 1, "2028-02-29 08:00:00"},  // leap year
        {"2026-12-31 00:00:00", 1, "2027-01-01 00:00:00"}, {"2026-03-01 00:00:00", -1, "2026-02-28 00:00:00"},
    };
    for (auto& c : cases) {
        auto t = LocalDateTime::parse(c.from);
        // Parsing may yield nothing, so this stops the test before the dereference below.
        ASSERT_TRUE(t) << c.from;
        EXPECT_EQ(t->addDays(c.days).format(), c.to) << c.from;
    }
}

TEST(LocalDateTime, DayOfWeek) {
    EXPECT_EQ(LocalDateTime::parse("2026-12-27 10:00:00")->dayOfWeek(), 0);  // a Sunday
    EXPECT_EQ(LocalDateTime::parse("2026-12-23 10:00:00")->dayOfWeek(), 3);
    // Days count from Sunday as 0, so the epoch, a Thursday, gives 4.
    EXPECT_EQ(LocalDateTime::parse("1970-01-01 00:00:00")->dayOfWeek(), 4);
}

TEST(LocalDateTime, ParseIsStrict) {
    for (const char* bad : {"", "2026-13-01 00:00:00", "2026-02-30 00:00:00", "2026-01-01 24:00:00",
                            "2026-01-01T00:00:00", "2026-01-01 00:00", "2026-01-01 00:00:00x", "abcd-ef-gh ij:kl:mn",
                            // signs and blanks where digits belong (found by fuzzing)
                            "1970-01-01 00:00:-0", "+970-01-01 00:00:00", "2026- 1-01 00:00:00", "2026-01-01 0 :00:00"})
        EXPECT_FALSE(LocalDateTime::parse(bad)) << bad;
}

TEST(WallClock, VirtualClockAdvancesWithFramesAndJumps) {
    tw::WallClock c;
    c.useVirtualTime(*LocalDateTime::parse("2026-01-01 23:59:50"));
    c.advance(5.5);
    // The clock stands at 55.5 seconds here; the text drops the fraction instead of rounding up to
    // 56.
    EXPECT_EQ(c.now().format(), "2026-01-01 23:59:55");
    c.jump(3600);
    EXPECT_EQ(c.now().format(), "2026-01-02 00:59:55");
}

TEST(Random, RangeIsHalfOpenAndSeeded) {
    tw::Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int x = a.range(2, 5);
        EXPECT_GE(x, 2);
        EXPECT_LT(x, 5);
        EXPECT_EQ(x, b.range(2, 5));
        float f = a.value();
        // Drawn only to keep b in step with a, or the next range comparison would differ.
        b.value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty range gives back its lower bound, the one exception to the excluded upper end.
    EXPECT_EQ(a.range(3, 3), 3);
}
