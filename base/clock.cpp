#include "base/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

class system_clock_source final : public clock_source {
public:
    double time_of_day() const override
    {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        const double ms_of_day =
            ((local.tm_hour * 60.0 + local.tm_min) * 60.0 + local.tm_sec) * 1000.0 + static_cast<double>(millis);
        return ms_of_day / 86'400'000.0;
    }

    // The German short date as Windows writes it: day and month with two digits, the year
    // with four.
    std::string short_date() const override
    {
        const std::time_t seconds = std::time(nullptr);
        std::tm local{};
        localtime_r(&seconds, &local);
        char text[40];  // room for any int in each field, though a real date needs 11
        std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
        return text;
    }
};

const system_clock_source system_clock_instance;
const clock_source* current = &system_clock_instance;

}  // namespace

const clock_source& Clock() { return *current; }

const clock_source* set_clock(const clock_source* clock)
{
    const clock_source* previous = current;
    current = clock ? clock : &system_clock_instance;
    return previous;
}
