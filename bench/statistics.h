#pragma once
// Quantiles of the benchmarks' timings and memory figures.

#include <algorithm>
#include <vector>

// The value at fraction q of the sorted values, interpolated between neighbours; -1 when
// there are none.
inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const std::size_t below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, v.size() - 1);
    return v[below] + (v[above] - v[below]) * (at - double(below));
}

inline double median(std::vector<double> v) { return quantile(std::move(v), 0.5); }
