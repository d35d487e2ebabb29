#pragma once
// A field of the kernel's status of this process (/proc/self/status), for the benchmarks
// that weigh memory.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

// The number after `field` (e.g. "VmRSS:", in KiB); -1 when the field is missing.
inline long status_kib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length + 1);
    return -1;
}
