// The protocol overview with a full class, 30 pupils with 99 protocols each (2,970 files),
// from start to the shown table, against the main program's own start-up in the same run and
// the same working folder. Both programs (zorbel05-protokolle and zorbel05 as built) quit after
// their first paint through the preloaded libfirst_paint_quit.so; each run is a whole process, timed from fork to
// exit, with its peak resident memory. Runs alternate A B C D A B C D: A is the overview as a
// teacher starts it on any day after the first (its cache of figures knows the files), B the
// main program, C the overview on a data folder without protocols, so that A minus C is what
// the class costs, and D the overview with its cache removed before each run, as on the very
// first start. Times run from the fork to the first paint of the shown window. The cache
// lives in a private folder of the benchmark (XDG_CACHE_HOME), and the class is two seconds
// old before the first run, as files written in an earlier lesson are.
//
//   bench_overview [runs]                default 10 runs each, after one warm-up run each
//   bench_overview [runs] --slow-share   then also E and F: the overview with and without
//                                        its cache on a data folder where every file
//                                        operation waits 3 ms (libslow_share.so), as on a
//                                        school server over SMB; a third of the runs each
//
// No goal: the figures say whether a teacher waits, and whether the cache is worth keeping.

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

#include "bench/statistics.h"

namespace {

struct run {
    double seconds = 0;
    long peak_kib = 0;
};

const std::filesystem::path& preload()
{
    static const auto library =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libfirst_paint_quit.so";
    return library;
}

run timed_run(const std::filesystem::path& program, const std::filesystem::path& folder,
              const std::string& slow_share = {})
{
    // The program writes the moment of its first paint into this pipe, so that its teardown
    // stays out of the time from start to the shown table.
    int moment[2];
    if (::pipe(moment) != 0)
        std::exit(1);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::close(moment[0]);
        if (slow_share.empty()) {
            ::setenv("LD_PRELOAD", preload().c_str(), 1);
        } else {
            const auto slow = preload().parent_path() / "libslow_share.so";
            ::setenv("LD_PRELOAD", (preload().string() + ":" + slow.string()).c_str(), 1);
            ::setenv("ZORBEL_SLOW_SHARE", slow_share.c_str(), 1);
        }
        ::setenv("ZORBEL_FIRST_PAINT_FD", std::to_string(moment[1]).c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(moment[1]);
    char text[32] = {};
    const ssize_t length = ::read(moment[0], text, sizeof text - 1);
    ::close(moment[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || length <= 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program.c_str(), status);
        std::exit(1);
    }
    // steady_clock is the monotonic clock the program reads.
    const std::chrono::nanoseconds painted(std::atoll(text));
    return {std::chrono::duration<double>(painted - start.time_since_epoch()).count(), usage.ru_maxrss};
}

void report(const char* name, const std::vector<run>& runs)
{
    std::vector<double> seconds;
    std::vector<double> peaks;
    for (const run& r : runs) {
        seconds.push_back(r.seconds * 1000);
        peaks.push_back(r.peak_kib);
    }
    std::printf("%-22s time ms  median %7.1f  min %7.1f  max %7.1f   peak KiB median %7.0f\n", name, median(seconds),
                *std::min_element(seconds.begin(), seconds.end()), *std::max_element(seconds.begin(), seconds.end()),
                median(peaks));
}

// One protocol as the program stores it: 35 lines, Windows-1252, CR LF; the counts vary with
// the pupil and the number so that every figure of the table has work to do.
std::string protocol_file(int pupil, int number)
{
    const int required = 20 + number % 40, first_try = required - (pupil + number) % 7;
    std::string lines[35];
    lines[0] = "Name: Kind " + std::to_string(pupil) + std::string(20, ' ') + "TippNachProtokoll, 16.12.2026";
    lines[2] = "Der Hund bellt laut. ";
    lines[3] = std::string(first_try, '.') + "!<#";
    lines[23] = "Vorlage: nur Kleinbuchstaben  ohne Satzzeichen";
    lines[24] = "ges. Text erfordert:                  " + std::to_string(required) + " richtige Eingaben";
    lines[25] = "Arbeit beendet nach der        ( # )  " + std::to_string(required) + ". richtigen Eingabe";
    lines[26] = "sofort richtige Eingaben:      ( . )  " + std::to_string(first_try);
    lines[27] = "zun\344chst falsche Eingaben:     ( ! )  " + std::to_string(required - first_try);
    lines[28] = "  incl. gro\xDF/klein-Fehler:    ( > < ) 1";
    lines[29] = "zun\344chst Zeigetaste gedr\374ckt:  ( z )  0 mal";
    lines[30] = "Arbeitszeit:                          " + std::to_string(1 + number % 9) + ":"
                + std::to_string(10 + pupil % 50) + " min";
    lines[34] = "C:\\Daten\\TippNachProt\\Kind " + std::to_string(pupil) + "\\" + std::to_string(number) + ".txt";
    std::string text;
    for (const auto& l : lines)
        text += l + "\r\n";
    return text;
}

}  // namespace

int main(int argc, char* argv[])
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const bool slow_share = argc > 2 && std::string(argv[2]) == "--slow-share";
    const auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto overview = here.parent_path() / "zorbel05-protokolle";
    const auto program = here.parent_path() / "zorbel05";
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    char pattern[] = "/tmp/zorbel-bench-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    std::ofstream(folder / "dateipfad.ina", std::ios::binary) << "Daten\\\r\n";
    std::filesystem::create_directories(folder / "Daten" / "TippNachProt");
    std::ofstream(folder / "Daten" / "kvt.ina", std::ios::binary) << "lok\r\n0 0 0 0\r\ntn\r\n0 0 0\r\n";
    int files_written = 0;
    for (int s = 1; s <= 30; ++s) {
        const auto pupil = folder / "Daten" / "TippNachProt" / ("Kind " + std::to_string(s));
        std::filesystem::create_directory(pupil);
        for (int n = 1; n <= 99; ++n) {
            char name[8];
            std::snprintf(name, sizeof name, "%02d.txt", n);
            std::ofstream(pupil / name, std::ios::binary) << protocol_file(s, n);
            ++files_written;
        }
    }

    const std::filesystem::path empty = folder / "leer";
    std::filesystem::create_directories(empty / "Daten");
    std::ofstream(empty / "dateipfad.ina", std::ios::binary) << "Daten\\\r\n";

    const std::filesystem::path cache = folder / "cache";
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // The cache keeps no figures of a file changed less than two seconds before it was read.
    ::sleep(3);

    timed_run(overview, folder);
    timed_run(program, folder);
    timed_run(overview, empty);
    std::vector<run> a, b, c, d;
    std::vector<double> time_ratio, memory_ratio, empty_ratio, cold_ratio;
    for (int i = 0; i < runs; ++i) {
        a.push_back(timed_run(overview, folder));
        b.push_back(timed_run(program, folder));
        c.push_back(timed_run(overview, empty));
        std::filesystem::remove_all(cache);
        d.push_back(timed_run(overview, folder));
        time_ratio.push_back(a.back().seconds / b.back().seconds);
        memory_ratio.push_back(double(a.back().peak_kib) / double(b.back().peak_kib));
        empty_ratio.push_back(c.back().seconds / b.back().seconds);
        cold_ratio.push_back(d.back().seconds / b.back().seconds);
    }
    std::vector<run> e, f;
    if (slow_share) {
        const std::string share = (folder / "Daten").string();
        timed_run(overview, folder, share);
        for (int i = 0; i < std::max(1, runs / 3); ++i) {
            e.push_back(timed_run(overview, folder, share));
            std::filesystem::remove_all(cache);
            f.push_back(timed_run(overview, folder, share));
            // The next run with the cache finds it as a teacher's next start would.
            timed_run(overview, folder);
        }
    }
    std::filesystem::remove_all(folder);

    std::printf("platform %s, %d runs each, %d protocol files\n",
                std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "(default)", runs, files_written);
    report("Protokolluebersicht", a);
    report("Zorbel 05", b);
    report("overview, no protocols", c);
    report("overview, first start", d);
    std::printf("overview / Zorbel 05 (pairwise median): time %.2f  peak memory %.2f\n", median(time_ratio),
                median(memory_ratio));
    std::printf("overview without protocols / Zorbel 05:  time %.2f\n", median(empty_ratio));
    std::printf("overview at its first start (no cache) / Zorbel 05:  time %.2f\n", median(cold_ratio));
    if (slow_share) {
        report("slow share, cache", e);
        report("slow share, no cache", f);
    }
    return 0;
}
