// Cold start to the shown, idle main window, against two yardsticks in the same run: a bare
// Qt Widgets window, and the same window with one captioned button ("bare with text"), which
// already pays for the font machinery that any window with text needs. The goal is Zorbel 05
// within 1.05 times "bare with text" in time to the first paint and in peak memory.
//
//   bench_startup [--xvfb] [rounds] [program ...]
//
// Each program is started as it was built; libfirst_paint_quit.so (built beside this
// benchmark) is preloaded into every one alike and ends it after its first paint. Without a
// program named, the real one is taken (zorbel05 in the build folder). Every round starts
// each program once, in an order that rotates from round to round, so a drifting machine
// speed and any advantage of going first hit all alike. Per program it prints the median
// time and peak memory, and the median of its per-round ratios to each yardstick with the
// spread of those ratios (interquartile range and extremes): only ratios within one round
// are trustworthy on a shared machine.
//
// Time runs from fork to the first paint having been handled; CPU time (user and system, the
// whole process including its teardown) is less disturbed by other load on the machine than
// wall time; peak memory is the kernel's accounting of the process at its exit. The platform is the environment's (QT_QPA_PLATFORM,
// else offscreen when there is no display). --xvfb runs the whole benchmark again under
// xvfb-run with Qt's xcb platform, so that the programs talk to a real X server.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/statistics.h"

namespace {

struct program {
    std::string label;
    std::filesystem::path path;
    std::vector<std::string> arguments;
};

struct run {
    double ms = 0;
    double cpu_ms = 0;
    double peak_kib = 0;
};

std::int64_t monotonic_ns()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

run timed_run(const program& p, const std::filesystem::path& folder, const std::filesystem::path& preload)
{
    int moment[2];
    if (::pipe(moment) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const std::int64_t start = monotonic_ns();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(moment[0]);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::setenv("LD_PRELOAD", preload.c_str(), 1);
        ::setenv("ZORBEL_FIRST_PAINT_FD", std::to_string(moment[1]).c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(p.path.c_str())};
        for (const std::string& a : p.arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(p.path.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(moment[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = ::read(moment[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(moment[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        std::fprintf(stderr, "%s failed (status %d%s)\n", p.path.c_str(), status,
                     text.empty() ? ", never painted" : "");
        std::exit(1);
    }
    const auto cpu = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {double(std::stoll(text) - start) / 1e6, cpu(usage.ru_utime) + cpu(usage.ru_stime), double(usage.ru_maxrss)};
}

void print_ratio(const char* what, const std::vector<double>& ratios)
{
    std::printf("    %-14s median %5.3f   IQR %5.3f-%5.3f   range %5.3f-%5.3f\n", what, quantile(ratios, 0.5),
                quantile(ratios, 0.25), quantile(ratios, 0.75), quantile(ratios, 0), quantile(ratios, 1));
}

[[noreturn]] void again_under_xvfb(char* argv[])
{
    ::unsetenv("QT_QPA_PLATFORM");
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1920x1080x24"), argv[0]};
    for (int i = 2; argv[i]; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    std::exit(1);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--xvfb") == 0)
        again_under_xvfb(argv);
    int rounds = 20;
    int next = 1;
    if (argc > next && std::atoi(argv[next]) > 0)
        rounds = std::atoi(argv[next++]);
    const auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto preload = here / "libfirst_paint_quit.so";
    std::vector<program> programs{{"bare window", here / "bare_window", {}},
                                  {"bare with text", here / "bare_window", {"text"}}};
    constexpr std::size_t bare = 0, with_text = 1;
    for (; next < argc; ++next)
        programs.push_back({argv[next], std::filesystem::absolute(argv[next]), {}});
    if (programs.size() == 2)
        programs.push_back({"Zorbel 05", here.parent_path() / "zorbel05", {}});
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // A working folder as after the set-up: the main window reads dateipfad.ina at its start.
    char pattern[] = "/tmp/zorbel-bench-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    std::ofstream(folder / "dateipfad.ina", std::ios::binary) << "Daten\\\r\n";
    std::filesystem::create_directory(folder / "Daten");
    std::ofstream(folder / "Daten" / "kvt.ina", std::ios::binary) << "lok\r\n0 0 0 0\r\ntn\r\n0 0 0\r\n";

    for (const program& p : programs)
        timed_run(p, folder, preload);
    const std::size_t n = programs.size();
    std::vector<std::vector<run>> runs(n);
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round)) % n;
            runs[i].push_back(timed_run(programs[i], folder, preload));
        }
    std::filesystem::remove_all(folder);

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform %s, %d rounds, programs in rotating order\n", platform ? platform : "(default)", rounds);
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<double> ms, cpu_ms, kib;
        for (const run& r : runs[i])
            ms.push_back(r.ms), cpu_ms.push_back(r.cpu_ms), kib.push_back(r.peak_kib);
        std::printf(
            "%-24s to first paint %6.1f ms (min %5.1f)   CPU %6.1f ms (min %5.1f)   peak %6.0f KiB  (medians)\n",
            programs[i].label.c_str(), quantile(ms, 0.5), quantile(ms, 0), quantile(cpu_ms, 0.5), quantile(cpu_ms, 0),
            quantile(kib, 0.5));
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i == bare)
            continue;
        for (std::size_t base : {with_text, bare}) {
            if (base == i)
                continue;
            std::vector<double> time_ratio, cpu_ratio, memory_ratio;
            for (std::size_t r = 0; r < static_cast<std::size_t>(rounds); ++r) {
                time_ratio.push_back(runs[i][r].ms / runs[base][r].ms);
                cpu_ratio.push_back(runs[i][r].cpu_ms / runs[base][r].cpu_ms);
                memory_ratio.push_back(runs[i][r].peak_kib / runs[base][r].peak_kib);
            }
            std::printf("%s / %s, per-round ratios%s\n", programs[i].label.c_str(), programs[base].label.c_str(),
                        base == with_text ? " (goal: time and memory at most 1.05)" : "");
            print_ratio("time", time_ratio);
            print_ratio("CPU time", cpu_ratio);
            print_ratio("peak memory", memory_ratio);
        }
    }
    return 0;
}
