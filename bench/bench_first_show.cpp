// The first showing of each module window, in a program started as app/main.cpp starts it:
// the shared state and the five windows in their order, the main window shown. Then the
// worksheet dialog, the exercise set-up, the typing window and the protocol dialog are each
// shown maximised, timed from show() until their first paint has been handled, and hidden
// again; then each is shown a second time for comparison. A first showing pays for whatever
// the window left until it is needed (fonts it alone uses, for one). Every round is a new
// process, so each first showing is a true first. Goal: every first showing below 50 ms.
//
// Usage: bench_first_show [rounds]   (default 15; the offscreen classroom screen unless
// QT_QPA_PLATFORM is set, e.g. under xvfb-run)

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/program.h"
#include "bench/program_round.h"
#include "bench/statistics.h"
#include "tests/classroom_screen.h"

namespace {

constexpr std::array<const char*, 4> names{"worksheet dialog", "exercise set-up", "typing window", "protocol dialog"};

// Milliseconds from show() until the window's first paint and what was queued behind it.
double show_until_painted(QWidget& window, program_round& round)
{
    round.watch_for(window);
    QElapsedTimer clock;
    clock.start();
    window.showMaximized();
    round.wait_for_paint();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e6;
}

// One round in this process: prints the first and the second showing of each window.
int one_round(int argc, char* argv[])
{
    use_classroom_screen_unless_set();
    QApplication application(argc, argv);
    program_round round;
    if (!round.entered)
        return 1;
    programm& program = round.program;
    show_until_painted(program.QMK_LS, round);
    const std::array<QWidget*, 4> modules{&program.Boxschrift, &program.TNL, &program.TNS, &program.TNP};
    std::array<double, 4> first{}, second{};
    for (std::size_t i = 0; i < modules.size(); ++i) {
        first[i] = show_until_painted(*modules[i], round);
        modules[i]->hide();
        QCoreApplication::processEvents();
    }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        second[i] = show_until_painted(*modules[i], round);
        modules[i]->hide();
        QCoreApplication::processEvents();
    }
    for (std::size_t i = 0; i < modules.size(); ++i)
        std::printf("%f %f\n", first[i], second[i]);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--round") == 0) {
        ::alarm(30);  // a window that waits for input would hold the benchmark forever
        return one_round(argc, argv);
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::array<std::vector<double>, 4> first, second;
    const std::string command = std::string("'").append(argv[0]).append("' --round 2>/dev/null");
    for (int r = 0; r < rounds; ++r) {
        FILE* round = ::popen(command.c_str(), "r");
        for (std::size_t i = 0; i < names.size(); ++i) {
            double f = 0, s = 0;
            if (!round || std::fscanf(round, "%lf %lf", &f, &s) != 2) {
                std::fprintf(stderr, "round %d failed\n", r);
                return 1;
            }
            first[i].push_back(f);
            second[i].push_back(s);
        }
        ::pclose(round);
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("showing a module window until painted, %d rounds, platform %s (goal: first showing below 50 ms)\n",
                rounds, platform ? platform : "offscreen classroom screen");
    for (std::size_t i = 0; i < names.size(); ++i)
        std::printf("  %-18s first %6.1f ms (max %6.1f)   later %6.1f ms   (medians)\n", names[i], median(first[i]),
                    *std::max_element(first[i].begin(), first[i].end()), median(second[i]));
    return 0;
}
