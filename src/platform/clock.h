#pragma once
// Date and time of day, and a monotonic clock for elapsed times. Real and fixed implementations.

#include <chrono>

namespace vd {

struct LocalTime {
    int year = 0, month = 0, day = 0;       // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    // Monotonic time for elapsed times; never wraps at midnight.
    virtual std::chrono::steady_clock::time_point monotonic() const = 0;
};

class SystemClock final : public Clock {
public:
    LocalTime now() const override;
    std::chrono::steady_clock::time_point monotonic() const override;
};

// A clock for tests: returns what it was set to; `advance` moves both the date and the monotonic time.
class FixedClock final : public Clock {
public:
    explicit FixedClock(LocalTime t = {2024, 1, 2, 3, 4, 5});
    LocalTime now() const override { return now_; }
    std::chrono::steady_clock::time_point monotonic() const override { return mono_; }
    void set(LocalTime t) { now_ = t; }
    void advance(std::chrono::seconds s);

private:
    LocalTime now_;
    std::chrono::steady_clock::time_point mono_{};
};

}  // namespace vd
