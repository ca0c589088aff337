/*
 * Compares a clock that moves only when told to with expected calendar dates and elapsed time,
 * then takes readings from the real clock, for which only ranges and order can be checked.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

using namespace vd;
using std::chrono::seconds;

namespace {

bool same_time(const LocalTime& a, const LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

TEST(FixedClock, AdvanceMovesDateAcrossDaysMonthsYearsAndMonotonicTime) {
    struct Row { std::string_view name; LocalTime start; long long by; LocalTime want; };
    const Row rows[] = {
        {"seconds", {2024, 1, 2, 3, 4, 5}, 70, {2024, 1, 2, 3, 5, 15}},
        {"past midnight", {2024, 1, 2, 23, 59, 30}, 45, {2024, 1, 3, 0, 0, 15}},
        {"leap day", {2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},
        {"no leap day in 2100", {2100, 2, 28, 12, 0, 0}, 86400, {2100, 3, 1, 12, 0, 0}},
        {"new year", {2023, 12, 31, 23, 0, 0}, 3600, {2024, 1, 1, 0, 0, 0}},
        {"backwards over a month", {2024, 3, 1, 0, 0, 10}, -20, {2024, 2, 29, 23, 59, 50}},
        {"forty days", {2024, 1, 25, 8, 0, 0}, 40LL * 86400, {2024, 3, 5, 8, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        FixedClock clock(r.start);
        const auto before = clock.monotonic();
        // One step must show in both readings. Forty days from 25 January 2024 use up 6 days of
        // January and 29 of February and end on 5 March, while monotonic time grows by 3456000
        // seconds. The step of -20 must take monotonic time back as well.
        clock.advance(seconds(r.by));
        EXPECT_TRUE(same_time(clock.now(), r.want));
        EXPECT_EQ(clock.monotonic() - before, seconds(r.by));
    }
}

TEST(SystemClock, GivesAPlausibleLocalDateAndAMonotonicTime) {
    SystemClock clock;
    const LocalTime t = clock.now();
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
    // The bound for seconds is 60 and not 59, which leaves room for a leap second.
    EXPECT_TRUE(t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second <= 60);
    const auto a = clock.monotonic();
    // Equality is allowed, as two readings may fall within one tick.
    EXPECT_LE(a, clock.monotonic());
}

}  // namespace
