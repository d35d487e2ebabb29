// Memory after a morning of use: the program as app/main.cpp starts it, on a private Xvfb,
// its main window shown, then each module window shown maximised and closed in turn. After
// each step it reports resident memory (the kernel's VmRSS; the peak VmHWM beside it) and the
// bytes of the X server's pixmaps that belong to the program's connection (X-Resource
// extension, as `xrestop -b -m 1` shows them). Qt's X11 backing store of a window is a
// shared-memory image (counted in the resident memory) plus a server pixmap of the same size.
//
// Two screens: 1920 x 1080 at 96 dpi, and 3840 x 2160 with Xft.dpi 192 (every window scaled
// by 2). Goal: resident memory plus pixmaps, after every window has been shown and closed, at
// most 1.2 times that at start plus one window's backing store (screen width x height x 4
// bytes, device pixels). Last, every window is shown and closed 20 times more, as in a
// morning of lessons.
//
// Usage: bench_memory [rounds] [--display N]   (default 3 rounds, display :41; every round is
// a new Xvfb and a new program process; medians are printed)

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include "bench/private_xvfb.h"
#include "bench/process_status.h"
#include "bench/program_round.h"
#include "bench/statistics.h"
#include "ui/module_dialog.h"

namespace {

struct screen {
    const char* label;
    int width, height, dpi;
};
constexpr std::array<screen, 2> screens{
    {{"1920 x 1080, 96 dpi", 1920, 1080, 96}, {"3840 x 2160, Xft.dpi 192", 3840, 2160, 192}}};

// The server's pixmap bytes of this program's own connection.
double pixmap_bytes()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return -1;
    const xcb_res_query_client_pixmap_bytes_cookie_t cookie =
        xcb_res_query_client_pixmap_bytes(c, xcb_get_setup(c)->resource_id_base);
    xcb_res_query_client_pixmap_bytes_reply_t* reply = xcb_res_query_client_pixmap_bytes_reply(c, cookie, nullptr);
    if (!reply)
        return -1;
    const double bytes = double(reply->bytes) + double(reply->bytes_overflow) * 4294967296.0;
    std::free(reply);
    return bytes;
}

// Events for a while, so that what a step leaves queued (repaints, the server's frees) is done.
void settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void report(const char* step)
{
    std::printf("%s|%ld|%ld|%.0f\n", step, status_kib("VmRSS:"), status_kib("VmHWM:"), pixmap_bytes());
    std::fflush(stdout);
}

int one_round(int argc, char* argv[])
{
    QApplication application(argc, argv);
    program_round round;
    if (!round.entered)
        return 1;
    programm& program = round.program;
    round.watch_for(program.QMK_LS);
    program.QMK_LS.zeigen();
    round.wait_for_paint();
    settle();
    report("start");

    const std::array<std::pair<modul_dialog*, const char*>, 4> modules{{{&program.Boxschrift, "worksheet dialog"},
                                                                        {&program.TNL, "exercise set-up"},
                                                                        {&program.TNS, "typing window"},
                                                                        {&program.TNP, "protocol dialog"}}};
    for (const auto& [window, name] : modules) {
        // As the modal showing places it: the whole screen, where no window manager maximises.
        fenster_platzieren(window, window->entwurfsgroesse());
        round.watch_for(*window);
        window->show();
        round.wait_for_paint();
        settle();
        report((std::string(name) + " shown").c_str());
        window->hide();
        settle();
        report((std::string(name) + " closed").c_str());
    }
    // A morning of use: every window shown and closed many times more holds no more.
    for (int i = 0; i < 20; ++i)
        for (const auto& [window, name] : modules) {
            round.watch_for(*window);
            window->show();
            round.wait_for_paint();
            window->hide();
        }
    settle();
    report("20 more showings each");
    return 0;
}

struct sample {
    double rss_kib, peak_kib, pixmap_bytes;
};

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--round") == 0) {
        ::alarm(60);
        return one_round(argc, argv);
    }
    const x11_bench_arguments arguments(argc, argv, 3, 41);
    int rounds = arguments.rounds;
    const int display = arguments.display;
    const std::string command = std::string("'").append(argv[0]).append("' --round 2>/dev/null");
    for (const screen& s : screens) {
        std::vector<std::string> steps;
        std::map<std::string, std::vector<sample>> samples;
        for (int r = 0; r < rounds; ++r) {
            private_xvfb server(display, s.width, s.height, s.dpi);
            if (!server.running()) {
                std::fprintf(stderr, "Xvfb :%d did not start\n", display);
                return 1;
            }
            ::setenv("DISPLAY", server.name().c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            FILE* round = ::popen(command.c_str(), "r");
            char line[256];
            while (round && std::fgets(line, sizeof line, round)) {
                char step[128];
                sample v{};
                if (std::sscanf(line, "%127[^|]|%lf|%lf|%lf", step, &v.rss_kib, &v.peak_kib, &v.pixmap_bytes) != 4)
                    continue;
                if (r == 0)
                    steps.emplace_back(step);
                samples[step].push_back(v);
            }
            if (!round || ::pclose(round) != 0) {
                std::fprintf(stderr, "round %d on %s failed\n", r, s.label);
                return 1;
            }
        }
        const auto mib = [](double bytes) { return bytes / (1024.0 * 1024.0); };
        const auto at = [&](const std::string& step, double sample::*field, double scale) {
            std::vector<double> v;
            for (const sample& x : samples[step])
                v.push_back(x.*field * scale);
            return median(v);
        };
        std::printf("%s, %d rounds (medians, MiB)\n", s.label, rounds);
        std::printf("  %-24s %9s %9s %9s %9s\n", "step", "resident", "pixmaps", "sum", "peak res.");
        for (const std::string& step : steps) {
            const double rss = at(step, &sample::rss_kib, 1024.0), pix = at(step, &sample::pixmap_bytes, 1.0);
            std::printf("  %-24s %9.1f %9.1f %9.1f %9.1f\n", step.c_str(), mib(rss), mib(pix), mib(rss + pix),
                        mib(at(step, &sample::peak_kib, 1024.0)));
        }
        if (steps.empty())
            continue;
        const double start =
            at(steps.front(), &sample::rss_kib, 1024.0) + at(steps.front(), &sample::pixmap_bytes, 1.0);
        const double store = double(s.width) * s.height * 4;
        for (const char* step : {"protocol dialog closed", "20 more showings each"}) {
            const double sum = at(step, &sample::rss_kib, 1024.0) + at(step, &sample::pixmap_bytes, 1.0);
            const double ratio = sum / (start + store);
            std::printf("  %s: %.1f MiB = %.2f x (start %.1f + one backing store %.1f); goal <= 1.2: %s\n", step,
                        mib(sum), ratio, mib(start), mib(store), ratio <= 1.2 ? "met" : "missed");
        }
        std::printf("\n");
    }
    return 0;
}
