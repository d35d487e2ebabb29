#pragma once
// The time of day and today's date, the two readings of the system clock the program needs.
// Tests install a clock of their own.

#include <string>

class clock_source {
public:
    virtual ~clock_source() = default;
    // The current time of day as a fraction of a day (0.5 is noon), no date part.
    [[nodiscard]] virtual double time_of_day() const = 0;
    // Today's date in the German short date format, "16.12.2026".
    [[nodiscard]] virtual std::string short_date() const = 0;
};

[[nodiscard]] const clock_source& Clock();
// Installs another clock and returns the previous one; nullptr installs the system clock.
const clock_source* set_clock(const clock_source* clock);
