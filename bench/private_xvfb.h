#pragma once
// A private Xvfb for the benchmarks that measure on a real X server: started on a display
// named by the caller, with a given screen size and Xft.dpi, ended with this object. Header
// only, for the X11 benchmarks alone.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

class private_xvfb {
public:
    // display: the number after the colon. dpi: what Qt reads as the screen's logical dots per
    // inch (Xft.dpi); 192 makes Qt scale every window by 2.
    private_xvfb(int display, int width, int height, int dpi)
    {
        // Formatted rather than concatenated: GCC 12 warns falsely on short string sums at -O3.
        char text[64];
        std::snprintf(text, sizeof text, ":%d", display);
        name_ = text;
        std::snprintf(text, sizeof text, "%dx%dx24", width, height);
        const std::string screen = text;
        std::snprintf(text, sizeof text, "%d", dpi);
        const std::string dots = text;
        pid_ = ::fork();
        if (pid_ == 0) {
            std::freopen("/dev/null", "w", stderr);
            ::execlp("Xvfb", "Xvfb", name_.c_str(), "-screen", "0", screen.c_str(), "-noreset", "-nolisten", "tcp",
                     "-dpi", dots.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !connection_; ++i) {
            xcb_connection_t* c = xcb_connect(name_.c_str(), nullptr);
            if (xcb_connection_has_error(c)) {
                xcb_disconnect(c);
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
                continue;
            }
            connection_ = c;
        }
        if (!connection_)
            return;
        // Qt takes the logical dpi from the resource database on the root window, as a
        // desktop's settings daemon leaves it there.
        std::snprintf(text, sizeof text, "Xft.dpi:\t%d\n", dpi);
        const std::string resources = text;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(resources.size()), resources.data());
        xcb_flush(connection_);
    }
    ~private_xvfb()
    {
        // The property goes with the server; this connection must close before it does.
        if (connection_)
            xcb_disconnect(connection_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    private_xvfb(const private_xvfb&) = delete;
    private_xvfb& operator=(const private_xvfb&) = delete;

    [[nodiscard]] bool running() const { return connection_ != nullptr; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] xcb_connection_t* connection() const { return connection_; }
    [[nodiscard]] xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

private:
    std::string name_;
    pid_t pid_ = -1;
    xcb_connection_t* connection_ = nullptr;
};

// The arguments of the X11 benchmarks: [rounds] [--display N], each with its default.
struct x11_bench_arguments {
    int rounds;
    int display;

    x11_bench_arguments(int argc, char* argv[], int default_rounds, int default_display)
        : rounds(default_rounds), display(default_display)
    {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--display") == 0 && i + 1 < argc)
                display = std::atoi(argv[++i]);
            else
                rounds = std::max(1, std::atoi(argv[i]));
        }
    }
};
