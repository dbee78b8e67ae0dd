#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Engine {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;      // month 1..12, day of the month 1..31
    int hour = 0, minute = 0, second = 0;
    std::string ToIso() const;                 // "YYYY-MM-DDTHH:MM:SS"
};

// Local date and time. Reads the system clock unless a test has set it.
class Clock {
public:
    LocalDateTime Now() const;
    int DayOfMonth() const { return Now().day; }
    // Seconds since the Unix epoch (UTC).
    std::int64_t UnixSeconds() const;
    // IANA identifier such as "Europe/Helsinki" (TZ, /etc/timezone, /etc/localtime), "UTC" if unknown.
    std::string TimeZoneId() const;

    // Freezes the clock at a local time (tests). Advance moves it on.
    void Set(const LocalDateTime& t, std::string timeZone = "UTC");
    void Advance(double seconds);
    void UseSystem();
    bool IsFixed() const { return fixed_.has_value(); }

private:
    std::optional<std::int64_t> fixed_;   // local seconds since epoch, as if UTC
    double fixedFraction_ = 0.0;          // advanced time not yet a whole second
    std::string fixedZone_;
};

}  // namespace Engine
