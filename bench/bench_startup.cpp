// Cold start to the shown, idle main window, against a bare Qt Widgets window in the same
// run. Both programs (startup_program, bare_window, built beside this one) quit after their
// first paint; each run is a whole process, timed from fork to exit, with its peak resident
// memory from the kernel's accounting. Runs alternate A B A B, so a drifting machine speed
// hits both alike. A third column, the bare window with one captioned button, shows the share
// of the font machinery that any window with text pays.
//
//   bench_startup [runs]          default 20 runs each, after one warm-up run each
//
// The platform is the environment's: QT_QPA_PLATFORM, else offscreen when there is no
// display. The goal: at most 1.2 times the bare window's time and memory.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct run {
    double seconds = 0;
    long peak_kib = 0;
};

run timed_run(const std::filesystem::path& program, const std::filesystem::path& folder, const char* argument = nullptr)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program.c_str(), status);
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

template <class T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void report(const char* name, const std::vector<run>& runs)
{
    std::vector<double> seconds;
    std::vector<long> peaks;
    for (const run& r : runs) {
        seconds.push_back(r.seconds * 1000);
        peaks.push_back(r.peak_kib);
    }
    std::printf("%-16s time ms  median %7.1f  min %7.1f  max %7.1f   peak KiB median %7ld  min %7ld  max %7ld\n", name,
                median(seconds), *std::min_element(seconds.begin(), seconds.end()),
                *std::max_element(seconds.begin(), seconds.end()), median(peaks),
                *std::min_element(peaks.begin(), peaks.end()), *std::max_element(peaks.begin(), peaks.end()));
}

}  // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto program = here / "startup_program";
    const auto bare = here / "bare_window";
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // A working folder as after the set-up: the main window reads dateipfad.ina at its start.
    char pattern[] = "/tmp/zorbel-bench-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    std::ofstream(folder / "dateipfad.ina", std::ios::binary) << "Daten\\\r\n";
    std::filesystem::create_directory(folder / "Daten");
    std::ofstream(folder / "Daten" / "kvt.ina", std::ios::binary) << "lok\r\n0 0 0 0\r\ntn\r\n0 0 0\r\n";

    timed_run(program, folder);
    timed_run(bare, folder);
    timed_run(bare, folder, "text");
    std::vector<run> a, b, c;
    std::vector<double> time_ratio, memory_ratio, text_time_ratio, text_memory_ratio;
    for (int i = 0; i < runs; ++i) {
        a.push_back(timed_run(program, folder));
        b.push_back(timed_run(bare, folder));
        c.push_back(timed_run(bare, folder, "text"));
        time_ratio.push_back(a.back().seconds / b.back().seconds);
        memory_ratio.push_back(double(a.back().peak_kib) / double(b.back().peak_kib));
        text_time_ratio.push_back(c.back().seconds / b.back().seconds);
        text_memory_ratio.push_back(double(c.back().peak_kib) / double(b.back().peak_kib));
    }
    std::filesystem::remove_all(folder);

    std::printf("platform %s, %d runs each\n", std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "(default)", runs);
    report("Zorbel 05", a);
    report("bare window", b);
    report("bare with text", c);
    std::printf("Zorbel 05 / bare window (pairwise median): time %.2f  peak memory %.2f  (goal: at most 1.20 each)\n",
                median(time_ratio), median(memory_ratio));
    std::printf("bare with text / bare window:               time %.2f  peak memory %.2f\n", median(text_time_ratio),
                median(text_memory_ratio));
    return 0;
}
