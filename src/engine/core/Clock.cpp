/*
 * Tells the date, time and zone either from the system or from a frozen value that moves only by
 * Advance. The frozen value is one count of seconds, so Set packs calendar fields into it and Now
 * unpacks them again. Advance does nothing until Set has been called, and UseSystem returns to the
 * system clock.
 */
#include "engine/core/Clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace Engine {

namespace {
// Counts days from 1970-01-01. Years run from March, which puts the leap day last, and are grouped
// in eras of 400 years or 146097 days. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and
// doe 135080; 4 * 146097 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

LocalDateTime FromSeconds(std::int64_t s) {
    std::int64_t days = s / 86400;
    std::int64_t rem = s % 86400;
    // Division truncates toward zero, so times before 1970 need a borrow: s = -1 gives rem 86399
    // and day -1, which is 23:59:59 on 1969-12-31.
    if (rem < 0) { rem += 86400; --days; }
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months counted from March: 0 is March, while 10 and 11 are January and February, which
    // belong to the next calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}
}  // namespace

std::string LocalDateTime::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

LocalDateTime Clock::Now() const {
    if (fixed_) return FromSeconds(*fixed_);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}

std::int64_t Clock::UnixSeconds() const {
    if (fixed_) return *fixed_;
    return static_cast<std::int64_t>(std::time(nullptr));
}

namespace {
// The zone a time-zone file stands for: the part of its resolved path after "zoneinfo/".
std::string ZoneOfFile(const std::string& file) {
    std::error_code ec;
    const std::string target = std::filesystem::weakly_canonical(file, ec).string();
    if (ec) return {};
    auto pos = target.find("zoneinfo/");
    // Skips the 9 characters of "zoneinfo/", so /usr/share/zoneinfo/Europe/Helsinki gives
    // Europe/Helsinki. A path without that part gives an empty string, and TimeZoneId tries its
    // next source.
    return pos == std::string::npos ? std::string() : target.substr(pos + 9);
}
}  // namespace

std::string Clock::TimeZoneId() const {
    if (fixed_) return fixedZone_;
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        const std::string name = *tz == ':' ? tz + 1 : tz;
        // TZ may name a zone file (":/etc/localtime"): say the zone it holds, not the path.
        if (name.empty() || name[0] != '/') return name;
        if (std::string zone = ZoneOfFile(name); !zone.empty()) return zone;
    }
    std::ifstream f("/etc/timezone");
    std::string line;
    if (f && std::getline(f, line) && !line.empty()) return line;
    if (std::string zone = ZoneOfFile("/etc/localtime"); !zone.empty()) return zone;
    return "UTC";
}

void Clock::Set(const LocalDateTime& t, std::string timeZone) {
    fixed_ = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
             t.hour * 3600 + t.minute * 60 + t.second;
    fixedZone_ = std::move(timeZone);
    // A fraction left from earlier Advance calls would make the next second come early.
    fixedFraction_ = 0.0;
}

void Clock::Advance(double seconds) {
    if (!fixed_) return;
    // Fractions add up: sixty steps of 1/60 s are one second.
    fixedFraction_ += seconds;
    // Rounding can leave sixty steps of 1/60 just under 1; the small nudge keeps that second from
    // coming a step late.
    const double whole = std::floor(fixedFraction_ + 1e-9);
    *fixed_ += static_cast<std::int64_t>(whole);
    fixedFraction_ -= whole;
}

void Clock::UseSystem() { fixed_.reset(); }

}  // namespace Engine
