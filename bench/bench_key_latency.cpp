// Key to changed pixels on a real X server: the typing window against a bare Qt window.
// A private Xvfb at 1600 x 1200 runs two processes built from this file: the typing window
// (TNS, maximised over the whole screen, an exercise of ten lines running) and a bare Qt
// Widgets window of the same size whose one focused button repaints when Space presses it.
// Rounds alternate between the two, a batch of keys each, the window measured raised and
// given the focus first. Each key is sent with XTest; its time runs until the first XDamage
// report on the watched area after which that area shows other pixels than before the key
// (the typed character's cell in TNS, the button in the bare window). About every fifth key
// to TNS is wrong (red character, hint, model box drawn again), the rest right.
// Goal: TNS within the bare window's time + 0.25 ms (medians).
//
// Usage: bench_key_latency [rounds] [--display N]   (default 60 rounds of 5 keys, display :42)

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "app/program.h"
#include "app/shared_state.h"
#include "bench/paired_timing.h"
#include "bench/private_xvfb.h"
#include "ui/module_dialog.h"

namespace {

// Small letters and blanks only: each is one key without Shift on the server's keymap.
constexpr std::array<const char*, 10> lines{
    "der kleine hund bellt laut im hof ", "die katzen laufen schnell davon ",   "gross und klein spielen zusammen ",
    "am morgen scheint die sonne hell ",  "wir lesen ein buch von den tieren ", "die katze schlaeft auf dem sofa ",
    "im garten waechst ein apfelbaum ",   "oma backt einen kuchen fuer uns ",   "der zug faehrt um zehn uhr ab ",
    "heute ist ein schoener tag ",
};

constexpr int keys_per_batch = 5;

double now_ms()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class first_paint : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType())
            painted = true;
        return false;
    }
    bool painted = false;
};

void announce_when_painted(QWidget& window)
{
    first_paint watch;
    qApp->installEventFilter(&watch);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    qApp->removeEventFilter(&watch);
    std::printf("%lu\n", static_cast<unsigned long>(window.winId()));
    std::fflush(stdout);
}

int typing_window(int argc, char* argv[])
{
    QApplication application(argc, argv);
    programm program;
    shared_state& state = *program.state;
    for (int k = 1; k <= uebungszeilen_max; ++k) {
        state.unveraendert[k] = lines[k - 1];
        state.veraendert[k] = lines[k - 1];
    }
    state.textzeilen = uebungszeilen_max;
    state.veraenderung = true;
    fenster_platzieren(&program.TNS, program.TNS.entwurfsgroesse());
    program.TNS.show();
    announce_when_painted(program.TNS);
    return application.exec();
}

int bare_window(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    auto* button = new QPushButton("Ende", &window);
    button->setGeometry(632, 448, 177, 57);
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    button->setFocus();
    announce_when_painted(window);
    return application.exec();
}

// A child process of this benchmark; its first line on stdout is its window's id.
struct child {
    pid_t pid = -1;
    xcb_window_t window = 0;

    child(const char* self, const char* mode)
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            std::freopen("/dev/null", "w", stderr);
            ::execl(self, self, mode, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* in = ::fdopen(out[0], "r");
        unsigned long id = 0;
        if (in && std::fscanf(in, "%lu", &id) == 1)
            window = static_cast<xcb_window_t>(id);
        if (in)
            std::fclose(in);
    }
    ~child()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

class x_session {
public:
    explicit x_session(xcb_connection_t* c) : c_(c)
    {
        xcb_discard_reply(c_, xcb_damage_query_version(c_, 1, 1).sequence);
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        damage_event_ = damage && damage->present ? damage->first_event + XCB_DAMAGE_NOTIFY : -1;
        const xcb_setup_t* setup = xcb_get_setup(c_);
        min_keycode_ = setup->min_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map =
            xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr);
        if (map) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int k = 0; k < count; ++k) {
                const xcb_keysym_t sym = syms[k * map->keysyms_per_keycode];
                if (sym < 128 && !keycode_[sym])
                    keycode_[sym] = static_cast<xcb_keycode_t>(min_keycode_ + k);
            }
            std::free(map);
        }
    }
    [[nodiscard]] bool ready() const { return damage_event_ >= 0 && keycode_[' '] && keycode_['a']; }

    void watch(xcb_window_t window)
    {
        xcb_damage_create(c_, xcb_generate_id(c_), window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    }

    // Raises the window over the other and gives it the keyboard, then waits until its
    // repaint is done.
    void bring_forward(xcb_window_t window)
    {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        xcb_flush(c_);
        quiet(150);
    }

    // Milliseconds from the key press to the first damage after which `area` changed.
    double key(xcb_window_t window, char character, const xcb_rectangle_t& area)
    {
        const std::vector<std::uint8_t> before = pixels(window, area);
        const xcb_keycode_t code = keycode_[static_cast<unsigned char>(character)];
        const double start = now_ms();
        xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
        double took = -1;
        while (took < 0) {
            xcb_generic_event_t* event = next_event(1000);
            if (!event)
                break;
            const double at = now_ms();
            if ((event->response_type & 0x7F) == damage_event_) {
                const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                if (d->drawable == window && overlaps(d->area, area) && pixels(window, area) != before)
                    took = at - start;
            }
            std::free(event);
        }
        xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
        quiet(30);
        return took;
    }

private:
    static bool overlaps(const xcb_rectangle_t& a, const xcb_rectangle_t& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    std::vector<std::uint8_t> pixels(xcb_window_t window, const xcb_rectangle_t& area)
    {
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, area.x, area.y, area.width, area.height, ~0u),
            nullptr);
        if (!image)
            return {};
        const std::uint8_t* data = xcb_get_image_data(image);
        std::vector<std::uint8_t> copy(data, data + xcb_get_image_data_length(image));
        std::free(image);
        return copy;
    }

    xcb_generic_event_t* next_event(int timeout_ms)
    {
        if (xcb_generic_event_t* event = xcb_poll_for_event(c_))
            return event;
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        if (::poll(&fd, 1, timeout_ms) <= 0)
            return nullptr;
        return xcb_poll_for_event(c_);
    }

    // Reads events until none came for `ms` milliseconds.
    void quiet(int ms)
    {
        while (xcb_generic_event_t* event = next_event(ms))
            std::free(event);
    }

    xcb_connection_t* c_;
    int damage_event_ = -1;
    xcb_keycode_t min_keycode_ = 0;
    std::array<xcb_keycode_t, 128> keycode_{};
};

// The keys a pupil types through the text, about every fifth wrong first, each with the cell
// its character appears in: (13 s + 220, 30 z + 392), 13 pixels wide, one text cell high.
struct typed_key {
    char character;
    xcb_rectangle_t cell;
    bool right;
};

std::vector<typed_key> typed_keys()
{
    std::vector<typed_key> keys;
    int n = 0;
    for (int z = 1; z <= int(lines.size()); ++z) {
        const std::string line = lines[z - 1];
        for (int s = 1; s < int(line.size()); ++s) {
            const xcb_rectangle_t cell{std::int16_t(13 * s + 220), std::int16_t(30 * z + 392), 13, 26};
            const char expected = line[s - 1];
            // A blank as the first key of a line is ignored, so the wrong key never comes first.
            if (++n % 5 == 0 && s > 1)
                keys.push_back({expected == 'x' ? 'y' : 'x', cell, false});
            keys.push_back({expected, cell, true});
        }
    }
    // The last key would end the exercise and open the protocol dialog.
    keys.pop_back();
    return keys;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--typing") == 0)
        return typing_window(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return bare_window(argc, argv);
    const x11_bench_arguments arguments(argc, argv, 60, 42);
    int rounds = arguments.rounds;
    const int display = arguments.display;
    const std::vector<typed_key> keys = typed_keys();
    rounds = std::min<int>(rounds, int(keys.size()) / keys_per_batch);

    private_xvfb server(display, 1600, 1200, 96);
    if (!server.running()) {
        std::fprintf(stderr, "Xvfb :%d did not start\n", display);
        return 1;
    }
    ::setenv("DISPLAY", server.name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const child typing(argv[0], "--typing");
    const child bare(argv[0], "--bare");
    x_session x(server.connection());
    if (!typing.window || !bare.window || !x.ready()) {
        std::fprintf(stderr, "the windows or the X extensions (XTest, XDamage) are missing\n");
        return 1;
    }
    x.watch(typing.window);
    x.watch(bare.window);
    const xcb_rectangle_t button{632, 448, 177, 57};

    std::vector<double> ours, yardstick, right, wrong, differences;
    std::size_t next = 0;
    const auto typing_batch = [&] {
        x.bring_forward(typing.window);
        std::vector<double> batch;
        for (int i = 0; i < keys_per_batch; ++i) {
            const typed_key& k = keys[next++];
            const double ms = x.key(typing.window, k.character, k.cell);
            batch.push_back(ms);
            ours.push_back(ms);
            (k.right ? right : wrong).push_back(ms);
        }
        return median(batch);
    };
    const auto bare_batch = [&] {
        x.bring_forward(bare.window);
        std::vector<double> batch;
        for (int i = 0; i < keys_per_batch; ++i) {
            const double ms = x.key(bare.window, ' ', button);
            batch.push_back(ms);
            yardstick.push_back(ms);
        }
        return median(batch);
    };
    for (int r = 0; r < rounds; ++r) {
        double o = 0, b = 0;
        if (r % 2) {
            o = typing_batch();
            b = bare_batch();
        } else {
            b = bare_batch();
            o = typing_batch();
        }
        differences.push_back(o - b);
    }
    const auto missed = std::count_if(ours.begin(), ours.end(), [](double v) { return v < 0; })
                        + std::count_if(yardstick.begin(), yardstick.end(), [](double v) { return v < 0; });
    std::printf("key to changed pixels, Xvfb 1600 x 1200, %d rounds of %d keys each side\n", rounds, keys_per_batch);
    std::printf("  TNS  all %.3f ms (right %.3f, wrong %.3f)   bare window %.3f ms   (medians)\n", median(ours),
                median(right), median(wrong), median(yardstick));
    std::printf("  TNS - bare per round: median %+.3f ms  IQR %+.3f..%+.3f  range %+.3f..%+.3f\n",
                quantile(differences, 0.5), quantile(differences, 0.25), quantile(differences, 0.75),
                quantile(differences, 0), quantile(differences, 1));
    if (missed)
        std::printf("  %ld keys showed no change within a second\n", static_cast<long>(missed));
    std::printf("  goal TNS <= bare + 0.25 ms: %s\n", quantile(differences, 0.5) <= 0.25 ? "met" : "missed");
    return 0;
}
