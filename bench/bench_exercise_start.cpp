// How long the teacher waits after "mit der Übung beginnen": from the press of the start
// button with ten lines of text to the typing window shown and painted (options stored,
// lines prepared from the text box as it wraps them, the typing window set up and drawn).
// Without the practice sheet. Prints the median, 90th percentile and maximum over the runs;
// the goal is under 50 ms. Also the preparation alone.
//
// Usage: bench_exercise_start [runs]   (QT_QPA_PLATFORM=offscreen with a 1920 x 1080 screen
// is set when absent)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/shared_state.h"
#include "bench/statistics.h"
#include "surface/canvas_widget.h"
#include "tests/classroom_screen.h"
#include "tests/test_support.h"
#include "typing/preparation.h"
#include "ui/display_lines.h"

namespace {

const char* const text = "Der kleine Hund bellt laut im Hof.\n"
                         "Die M\xC3\xA4use laufen schnell davon.\n"
                         "Gro\xC3\x9F und klein spielen zusammen.\n"
                         "Am Morgen scheint die Sonne hell.\n"
                         "Wir lesen ein Buch \xC3\274ber Tiere.\n"
                         "Die Katze schl\xC3\244ft auf dem Sofa.\n"
                         "Im Garten w\xC3\244chst ein Apfelbaum.\n"
                         "Oma backt einen Kuchen f\xC3\xBCr uns.\n"
                         "Der Zug f\xC3\xA4hrt um zehn Uhr ab.\n"
                         "Heute ist ein sch\xC3\xB6ner Tag.";

// Stops the clock when the typing window's surface has first been painted, then closes it.
class first_paint : public QObject {
public:
    first_paint(QDialog& window, QWidget& surface, QElapsedTimer& clock)
        : window_(window), surface_(surface), clock_(clock)
    {
    }
    qint64 elapsed_ns = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &surface_ && event->type() == QEvent::Paint && elapsed_ns < 0) {
            const bool handled = QObject::eventFilter(watched, event);
            surface_.removeEventFilter(this);
            // Painting happens after this filter; it belongs to the wait, so stop the clock
            // once the paint is through.
            QTimer::singleShot(0, &window_, [this] {
                elapsed_ns = clock_.nsecsElapsed();
                window_.done(0);
            });
            return handled;
        }
        return false;
    }

private:
    QDialog& window_;
    QWidget& surface_;
    QElapsedTimer& clock_;
};

double ms(qint64 ns) { return ns / 1e6; }

void report(const char* what, const std::vector<qint64>& times)
{
    std::vector<double> values;
    for (qint64 t : times)
        values.push_back(ms(t));
    std::printf("%-44s runs %4zu  median %7.3f ms  p90 %7.3f ms  max %7.3f ms\n", what, values.size(), median(values),
                quantile(values, 0.9), quantile(values, 1));
}

}  // namespace

int main(int argc, char* argv[])
{
    use_classroom_screen_unless_set();
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;

    // The data folder is the working folder: kvt.ina is read and rewritten there.
    QTemporaryDir data;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(data.path());
    {
        QFile settings("kvt.ina");
        if (settings.open(QIODevice::WriteOnly))
            settings.write("lok\r\n0 1 0 0\r\ntn\r\n1 0 1\r\n");
    }

    programm program;
    shared_state& state = *program.state;
    TTNL& tnl = program.TNL;
    TTNS& tns = program.TNS;
    build_controls_ahead(tns);  // the typing window's first showing is bench_first_show's

    std::vector<qint64> starts;
    std::vector<qint64> preparations;
    for (int run = 0; run < runs; ++run) {
        tnl.open();
        QApplication::processEvents();
        control<QTextEdit>(tnl, "Memo1")->setPlainText(QString::fromUtf8(text));
        QApplication::processEvents();

        QElapsedTimer clock;
        first_paint watch(tns, *control<canvas_widget>(tns, "flaeche"), clock);
        control<canvas_widget>(tns, "flaeche")->installEventFilter(&watch);
        clock.start();
        control<QPushButton>(tnl, "Button2")->click();  // returns when the typing window has closed again
        if (watch.elapsed_ns < 0 || state.textzeilen != 10) {
            std::fprintf(stderr, "run %d: the typing window did not come up with ten lines\n", run);
            return 1;
        }
        starts.push_back(watch.elapsed_ns);

        QElapsedTimer alone;
        alone.start();
        uebungstext_vorbereiten(state, display_lines(*control<QTextEdit>(tnl, "Memo1")));
        preparations.push_back(alone.nsecsElapsed());
    }
    QDir::setCurrent(previous);

    report("start button to typing window painted", starts);
    report("preparation from the wrapped text box", preparations);
    return 0;
}
