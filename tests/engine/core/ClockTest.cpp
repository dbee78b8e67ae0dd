/*
 * Checks a Clock in its two modes: fixed to a set time, which moves only by Advance, and following
 * the system. The fixed cases are tables of start times and expected ISO text, day and Unix
 * seconds. The time zone test changes the process-wide TZ variable step by step, so its order
 * matters and it must put the old value back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

TEST(ClockTest, SetTimesReadBackWithDayOfMonthAndUnixSeconds) {
    struct Case {
        LocalDateTime t;
        const char* iso;
        std::int64_t unix;
    };
    // No zone is passed here, and the expected seconds count the set time as UTC:
    // 1970-01-01T00:00:00 gives 0. The other rows cover a leap day, the last second of a year and
    // the day after a century's leap day.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 0}, "1970-01-01T00:00:00", 0},
        {{2024, 2, 29, 12, 0, 0}, "2024-02-29T12:00:00", 1709208000},
        {{2026, 12, 31, 23, 59, 59}, "2026-12-31T23:59:59", 1798761599},
        {{2000, 3, 1, 8, 5, 9}, "2000-03-01T08:05:09", 951897909},
    };
    for (const Case& c : cases) {
        Clock clock;
        clock.Set(c.t);
        EXPECT_TRUE(clock.IsFixed());
        EXPECT_EQ(clock.Now().ToIso(), c.iso);
        EXPECT_EQ(clock.DayOfMonth(), c.t.day);
        EXPECT_EQ(clock.UnixSeconds(), c.unix) << c.iso;
    }
}

TEST(ClockTest, AdvanceCrossesDaysMonthsAndYears) {
    struct Case {
        LocalDateTime from;
        double seconds;
        const char* iso;
        int day;
        int steps = 1;
    };
    // Fractions of a second must add up across calls: 60 steps of 1/60 reach the next second
    // despite rounding, while 59 do not. February 28 leads to the 29th in 2024 but to March 1 in
    // 2023.
    const Case cases[] = {
        {{2026, 5, 10, 10, 0, 0}, 0.5, "2026-05-10T10:00:01", 10, 2},
        {{2026, 5, 10, 10, 0, 0}, 1.0 / 60.0, "2026-05-10T10:00:01", 10, 60},
        {{2026, 5, 10, 10, 0, 0}, 1.0 / 60.0, "2026-05-10T10:00:00", 10, 59},
        {{2024, 2, 28, 23, 0, 0}, 3600, "2024-02-29T00:00:00", 29},
        {{2023, 2, 28, 23, 0, 0}, 3600, "2023-03-01T00:00:00", 1},
        {{2026, 12, 31, 12, 0, 0}, 86400, "2027-01-01T12:00:00", 1},
        {{2026, 5, 10, 10, 0, 0}, 7 * 86400 + 61, "2026-05-17T10:01:01", 17},
    };
    for (const Case& c : cases) {
        Clock clock;
        clock.Set(c.from);
        for (int i = 0; i < c.steps; ++i) clock.Advance(c.seconds);
        EXPECT_EQ(clock.Now().ToIso(), c.iso);
        EXPECT_EQ(clock.DayOfMonth(), c.day);
    }
}

TEST(ClockTest, TimeZoneIsTheOneSetOrTheSystemOne) {
    Clock clock;
    clock.Set({2026, 1, 1, 0, 0, 0}, "Europe/Helsinki");
    EXPECT_EQ(clock.TimeZoneId(), "Europe/Helsinki");
    clock.UseSystem();
    EXPECT_FALSE(clock.IsFixed());

    const char* old = std::getenv("TZ");
    // The text is copied because a later setenv may invalidate the pointer getenv returned; after
    // that, old only tells whether TZ was set at all.
    std::string saved = old ? old : "";
    for (const char* tz : {"Asia/Tokyo", ":America/New_York"}) {
        setenv("TZ", tz, 1);
        // A leading colon is allowed in TZ and is not part of the zone's name.
        EXPECT_EQ(clock.TimeZoneId(), std::string(tz[0] == ':' ? tz + 1 : tz));
    }
    // TZ naming a zone file gives the zone the file stands for, as /etc/localtime does.
    unsetenv("TZ");
    const std::string system = clock.TimeZoneId();
    setenv("TZ", ":/etc/localtime", 1);
    EXPECT_EQ(clock.TimeZoneId(), system);
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "zoneinfo/Europe");
    // The expected name can only come from the link's target path, after "zoneinfo/", since the
    // file holds nothing but four letters.
    std::ofstream(dir.Path() / "zoneinfo/Europe/Helsinki") << "TZif";
    std::filesystem::create_symlink(dir.Path() / "zoneinfo/Europe/Helsinki", dir.Path() / "localtime");
    for (const std::string& tz : {":" + (dir.Path() / "localtime").string(), (dir.Path() / "localtime").string()}) {
        setenv("TZ", tz.c_str(), 1);
        EXPECT_EQ(clock.TimeZoneId(), "Europe/Helsinki") << tz;
    }
    // An unset TZ and an empty one differ, so a variable that was not there is removed instead of
    // being set to "".
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    // The system clock is the real one.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    // The five seconds leave room for time passing between the two readings.
    EXPECT_LE(std::llabs(clock.UnixSeconds() - now), 5);
}

}  // namespace
