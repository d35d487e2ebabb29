// How long a pupil waits for one key: the judgement of a typed character in the typing
// window, its drawing and the repaint it causes, over 10,000 keys on a maximized window.
// About every fifth position is first typed wrong (red key, hint, model drawn again), the
// rest right at once. Prints the median, 99th percentile and maximum; the goal for the 99th
// percentile is under 1 ms. For comparison, the same keys judged with recording surfaces
// only (no Qt drawing).
//
// Usage: bench_typing [keys]   (QT_QPA_PLATFORM=offscreen with a 1920 x 1080 screen is set
// when absent)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/shared_state.h"
#include "base/cp1252.h"
#include "surface/recording_surface.h"
#include "tests/classroom_screen.h"
#include "typing/key_judgement.h"

namespace {

const char* const lines[] = {
    "Der kleine Hund bellt laut im Hof. ",  "Die M\xE4use laufen schnell davon. ",
    "Gro\xDF und klein spielen zusammen. ", "Am Morgen scheint die Sonne hell. ",
    "Wir lesen ein Buch \374ber Tiere. ",   "Die Katze schl\344ft auf dem Sofa. ",
    "Im Garten w\344chst ein Apfelbaum. ",  "Oma backt einen Kuchen f\xFCr uns. ",
    "Der Zug f\xE4hrt um zehn Uhr ab. ",    "Heute ist ein sch\xF6ner Tag. ",
};

void fill(shared_state& state)
{
    for (int k = 1; k <= uebungszeilen_max; ++k) {
        state.unveraendert[k] = lines[k - 1];
        state.veraendert[k] = cp1252_lower(std::string_view(lines[k - 1]));
    }
    state.textzeilen = uebungszeilen_max;
    state.veraenderung = true;
}

// The keys a pupil types for the whole text, about every fifth position wrong first.
std::vector<char> key_stream()
{
    std::vector<char> keys;
    int n = 0;
    for (const char* line : lines) {
        const std::string text(line);
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (++n % 5 == 0)
                keys.push_back(text[i] == 'x' ? 'y' : 'x');
            keys.push_back(text[i]);
        }
    }
    return keys;
}

struct figures {
    double median, p99, max;
};

figures summarize(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    const auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))]; };
    return {at(0.5), at(0.99), us.back()};
}

}  // namespace

int main(int argc, char* argv[])
{
    use_classroom_screen_unless_set();
    QApplication application(argc, argv);
    const int total = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    programm program;
    shared_state& state = *program.state;
    fill(state);
    TTNS& tns = program.TNS;
    tns.show();
    QApplication::processEvents();

    const std::vector<char> keys = key_stream();
    std::vector<double> window_us, draw_us, core_us;
    window_us.reserve(total);
    core_us.reserve(total);
    QElapsedTimer clock;

    std::size_t next = 0;
    for (int i = 0; i < total; ++i) {
        // The last key of the text would end the exercise: start it afresh instead (untimed).
        if (next == keys.size() - 1) {
            tns.tnsaktiv();
            QApplication::processEvents();
            next = 0;
        }
        const char key = keys[next++];
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &tns;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QString(QChar(static_cast<char16_t>(static_cast<unsigned char>(key)))));
        clock.start();
        QApplication::sendEvent(target, &press);
        draw_us.push_back(clock.nsecsElapsed() / 1000.0);
        QApplication::processEvents();
        window_us.push_back(clock.nsecsElapsed() / 1000.0);
    }

    shared_state core_state;
    fill(core_state);
    recording_surface window, ribox, varbox;
    const tns_surfaces surfaces{window, ribox, varbox};
    tns_einrichten(core_state, surfaces);
    next = 0;
    for (int i = 0; i < total; ++i) {
        if (next == keys.size() - 1) {
            tns_einrichten(core_state, surfaces);
            next = 0;
        }
        window.clear();
        ribox.clear();
        clock.start();
        const tasten_folge folge = taste_bewerten(core_state, surfaces, keys[next++]);
        core_us.push_back(clock.nsecsElapsed() / 1000.0);
        if (folge.ende)
            return 1;
    }

    const figures w = summarize(window_us);
    const figures c = summarize(core_us);
    const figures d = summarize(draw_us);
    std::printf("keys: %d on a %dx%d window\n", total, tns.width(), tns.height());
    std::printf("window (judgement, drawing, repaint): median %.1f us, p99 %.1f us, max %.1f us\n", w.median, w.p99,
                w.max);
    std::printf("of which judgement and drawing, before the repaint: median %.1f us, p99 %.1f us, max %.1f us\n",
                d.median, d.p99, d.max);
    std::printf("judgement alone (recording surfaces): median %.2f us, p99 %.2f us, max %.1f us\n", c.median, c.p99,
                c.max);
    std::printf("goal p99 < 1000 us: %s\n", w.p99 < 1000.0 ? "met" : "missed");
    return 0;
}
