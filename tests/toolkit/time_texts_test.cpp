#include "toolkit/time_texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace vd;
using namespace std::chrono_literals;

TEST(TimeTexts, StampsHaveTheFrenchShapeAndFixedWidths) {
    const struct {
        LocalTime now;
        std::string_view stamp, short_stamp;
    } rows[] = {
        {{2026, 12, 13, 6, 38, 45}, "20261213_063845", "261213_0638"},
        {{2005, 1, 2, 0, 0, 9}, "20050102_000009", "050102_0000"},
        {{2000, 2, 29, 23, 59, 59}, "20000229_235959", "000229_2359"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stamp);
        const FixedClock clock(row.now);
        EXPECT_EQ(HORODATAGE(clock), row.stamp);
        EXPECT_EQ(HORODATAGE_COURT(clock), row.short_stamp);
    }
}

TEST(TimeTexts, ElapsedTimeLeavesOutZeroPartsAndNeverWraps) {
    const struct {
        std::chrono::seconds elapsed;
        std::string_view text;
    } rows[] = {
        {0s, "1 secondes"},  // the same second
        {1s, "1 secondes"},
        {2s, "2 secondes"},
        {2h + 30s, "2 heures, 30 secondes"},
        {2min, "2 minutes"},
        {1h + 1min + 1s, "1 heures, 1 minutes, 1 secondes"},
        {1h, "1 heures"},
        {59min + 59s, "59 minutes, 59 secondes"},
        {25h + 3min, "25 heures, 3 minutes"},
        {100h, "100 heures"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Started a second before midnight: the date changes during most of the rows.
        FixedClock clock({2026, 12, 13, 23, 59, 59});
        const auto heure_debut = clock.monotonic();
        clock.advance(row.elapsed);
        EXPECT_EQ(DUREE_ECOULEE(clock, heure_debut), row.text);
        EXPECT_EQ(DUREE_ECOULEE_AFFICHEE(DUREE_ECOULEE(clock, heure_debut)), " " + std::string(row.text));
    }
}

TEST(TimeTexts, ElapsedTimeFollowsTheMonotonicClockNotTheTimeOfDay) {
    FixedClock clock({2026, 10, 25, 2, 59, 0});
    const auto heure_debut = clock.monotonic();
    clock.advance(90s);
    clock.set({2026, 10, 25, 2, 0, 30});  // the time of day put back an hour, as on a change of season
    EXPECT_EQ(DUREE_ECOULEE(clock, heure_debut), "1 minutes, 30 secondes");
    // What is below a second is dropped; less than one second still reads as one.
    EXPECT_EQ(texte_duree(59999ms), "59 secondes");
    EXPECT_EQ(texte_duree(400ms), "1 secondes");
}
