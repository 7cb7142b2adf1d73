#pragma once
#include <ctime>

namespace qorvel {

// A moment of the wall clock, broken into calendar fields.
struct ClockTime {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

// The source of "now". Code that reads the time takes a Clock so that tests can
// fix the moment.
class Clock {
public:
    virtual ~Clock() = default;
    virtual ClockTime LocalNow() const = 0;  // local civil time
    virtual ClockTime UtcNow() const = 0;    // universal time
};

// The system's clock.
class SystemClock final : public Clock {
public:
    ClockTime LocalNow() const override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return FromTm(tm);
    }
    ClockTime UtcNow() const override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&t, &tm);
        return FromTm(tm);
    }

private:
    static ClockTime FromTm(const std::tm& tm) {
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
};

// A clock that always answers the moment it was given (the test double).
// The UTC answer is the local one unless set apart.
class FixedClock final : public Clock {
public:
    explicit FixedClock(ClockTime local) : local_(local), utc_(local) {}
    FixedClock(ClockTime local, ClockTime utc) : local_(local), utc_(utc) {}
    void Set(ClockTime local) { local_ = utc_ = local; }
    void Set(ClockTime local, ClockTime utc) {
        local_ = local;
        utc_ = utc;
    }
    ClockTime LocalNow() const override { return local_; }
    ClockTime UtcNow() const override { return utc_; }

private:
    ClockTime local_;
    ClockTime utc_;
};

// The clock used where none is injected: one SystemClock for the program.
inline const Clock& DefaultClock() {
    static const SystemClock clock;
    return clock;
}

}  // namespace qorvel
