#pragma once
// A clock that stands still, for the tests and the fuzz targets.

#include <string>
#include <utility>

#include "base/clock.h"

class fixed_clock final : public clock_source {
public:
    fixed_clock(double time, std::string date) : time_(time), date_(std::move(date)) {}
    double time_of_day() const override { return time_; }
    std::string short_date() const override { return date_; }
    void set_time(double time) { time_ = time; }

private:
    double time_;
    std::string date_;
};
