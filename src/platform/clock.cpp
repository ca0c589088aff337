#include "platform/clock.h"

#include <ctime>

namespace vd {

LocalTime SystemClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    // localtime_r: reentrant, and reads the time zone without touching any shared result buffer.
    if (!::localtime_r(&seconds, &local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::chrono::steady_clock::time_point SystemClock::monotonic() const { return std::chrono::steady_clock::now(); }

FixedClock::FixedClock(LocalTime t) : now_(t) {}

namespace {

constexpr bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr int days_in_month(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

}  // namespace

// Moves the date by calendar arithmetic of its own, so that a test's result does not depend on the
// time zone or the daylight-saving rules of the machine it runs on.
void FixedClock::advance(std::chrono::seconds s) {
    mono_ += s;
    long long total = static_cast<long long>(now_.hour) * 3600 + now_.minute * 60 + now_.second + s.count();
    long long days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    total -= days * 86400;
    now_.hour = static_cast<int>(total / 3600);
    now_.minute = static_cast<int>(total / 60 % 60);
    now_.second = static_cast<int>(total % 60);
    for (; days > 0; --days) {
        if (++now_.day > days_in_month(now_.year, now_.month)) {
            now_.day = 1;
            if (++now_.month > 12) { now_.month = 1; ++now_.year; }
        }
    }
    for (; days < 0; ++days) {
        if (--now_.day < 1) {
            if (--now_.month < 1) { now_.month = 12; --now_.year; }
            now_.day = days_in_month(now_.year, now_.month);
        }
    }
}

}  // namespace vd
