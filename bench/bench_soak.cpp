// A morning of lessons in one process: the program's five windows, driven by key events as a
// teacher and her pupils use them, through copy-typing exercises and worksheets in turn.
// An exercise: Alt+T in the main window, a text typed into the set-up dialog, "mit der Übung
// beginnen"; the pupil types the whole text in the typing window, now and then a wrong key;
// "speichern und drucken" and the pupil's name in the protocol dialog; the windows close back
// to the main window. A worksheet: Alt+L, "weiter", a text, "drucken". Protocols go to the
// working folder under several pupils' names, pages to a recording printer that keeps only
// the last document.
//
// After a warm-up (10 exercises and 10 worksheets), half-way and at the end it prints resident
// memory (VmRSS), open file descriptors (/proc/self/fd) and threads (/proc/self/task), and how
// far each moved: after the warm-up a program that keeps nothing per lesson stays where it is.
// Beside them the bytes malloc has handed out and not had back: resident memory can step up
// once where malloc keeps freed pages, while a leak makes both grow round by round.
// Every round is checked (the protocol stored, the pages printed, no error box), so figures
// from a run that went astray are never printed.
//
// Usage: bench_soak [exercises [worksheets]] [--display :N]
//   (default 100 exercises, 95 worksheets; offscreen with a 1920 x 1080 screen unless the
//   environment names a platform; --display runs on that X server through xcb)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

#include "app/shared_state.h"
#include "bench/process_status.h"
#include "bench/program_round.h"
#include "surface/qt_text.h"
#include "surface/recording_surface.h"
#include "tests/classroom_screen.h"
#include "tests/test_support.h"

namespace {

// Texts as a teacher types them, lines ended by Enter; some wrap in the set-up dialog.
const std::array<const char*, 4> exercise_texts{
    "Der kleine Hund bellt laut im Hof.\nDie M\xC3\xA4use laufen schnell davon.\nAm Morgen scheint die Sonne.",
    "Oma backt einen Kuchen f\xC3\xBCr uns.\nDer Zug f\xC3\xA4hrt um zehn Uhr ab.",
    "Im Garten w\xC3\xA4"
    "chst ein Apfelbaum, und im Herbst pfl\xC3\xBC"
    "cken wir die roten \xC3\x84pfel.\n"
    "Wir lesen ein Buch \xC3\xBC"
    "ber Tiere.\nHeute ist ein sch\xC3\xB6ner Tag!",
    "Gro\xC3\x9F und klein spielen zusammen.",
};
const std::array<const char*, 3> worksheet_texts{
    "Hallo Welt\n3 Affen",
    "Die Lok f\xC3\xA4hrt los.\nTut tut!",
    "Mama und Papa",
};
// Ten pupils: about ten protocols each, far from the 99 a pupil's folder holds.
const std::array<const char*, 10> pupils{"Anna", "Ben",   "Cem",  "Dilara", "Emil",
                                         "Finn", "Greta", "Hugo", "Ida",    "Jonas"};

// A recording printer that keeps only the document being printed, so that what it records
// does not grow over the morning and hide what the program keeps.
class last_document_printer final : public printer_port {
public:
    io_result BeginDoc() override
    {
        page.clear();
        ++documents;
        return {};
    }
    surface& Canvas() override { return page; }
    io_result EndDoc() override { return {}; }

    recording_surface page;
    int documents = 0;
};

struct figures {
    long rss_kib = -1;
    long anon_kib = -1, file_kib = -1, shmem_kib = -1;  // its parts: own pages, mapped files, shared memory
    long heap_kib = -1;                                 // what malloc has handed out and not had back
    long descriptors = -1;
    long threads = -1;
};

long entries(const char* folder)
{
    std::error_code error;
    long count = 0;
    for (std::filesystem::directory_iterator i(folder, error), end; !error && i != end; i.increment(error))
        ++count;
    return error ? -1 : count;
}

figures measure()
{
    // Listing /proc/self/fd opens one descriptor for the listing itself, every time alike.
    const struct mallinfo2 heap = ::mallinfo2();
    return {status_kib("VmRSS:"),
            status_kib("RssAnon:"),
            status_kib("RssFile:"),
            status_kib("RssShmem:"),
            long((heap.uordblks + heap.hblkhd) / 1024),
            entries("/proc/self/fd"),
            entries("/proc/self/task")};
}

double process_cpu_s()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The protocols under the data folder that the working folder names (program_round.h).
long stored_protocols()
{
    std::error_code error;
    long count = 0;
    const std::filesystem::path folder = "Daten/TippNachProt";
    for (std::filesystem::recursive_directory_iterator i(folder, error), end; !error && i != end; i.increment(error))
        if (i->is_regular_file())
            ++count;
    return count;
}

bool active(const QWidget& window) { return window.isVisible() && QApplication::activeWindow() == &window; }
bool focus_on(const QWidget& window, const char* name)
{
    const QWidget* focus = QApplication::focusWidget();
    return active(window) && focus && focus->objectName() == name;
}

QWidget* key_target(QWidget& window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &window;
}

// Keys as a keyboard types them: every character with its text, Enter between lines.
void type_text(QWidget& window, const QString& text)
{
    for (const QChar c : text) {
        if (c == '\n')
            QTest::keyClick(key_target(window), Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, key_target(window), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void alt_key(QWidget& window, Qt::Key key) { QTest::keyClick(key_target(window), key, Qt::AltModifier); }

// A key that is wrong where `expected` stands: its other letter case now and then, else a
// letter that is not it. Never a blank, which the start of a line ignores.
QString wrong_key(QChar expected, int n)
{
    if (expected.isLetter() && n % 2 && expected.toUpper() != expected.toLower())
        return expected.isUpper() ? expected.toLower() : expected.toUpper();
    return expected == 'x' ? QString("y") : QString("x");
}

enum class round_kind { none, exercise, worksheet };

class morning {
public:
    morning(program_round& round, last_document_printer& printer, int exercises, int worksheets)
        : p_(round.program), printer_(printer), exercises_(exercises), worksheets_(worksheets),
          warm_up_(std::min(10, std::min(exercises, worksheets)))
    {
    }

    // Runs the morning; false when a round went astray (said on stderr).
    bool run()
    {
        clock_.start();
        cpu_start_ = process_cpu_s();
        p_.QMK_LS.zeigen();
        poll_soon();
        return loop_.exec() == 0;
    }

    figures warm, middle, end;
    int warm_rounds = 0, middle_round = 0;
    double seconds = 0, cpu_seconds = 0;

private:
    // One poll waits at a time. It arms the next before acting, as an action may open a modal
    // window whose own event loop runs the following polls.
    void poll_soon()
    {
        QTimer::singleShot(2, [this] { poll(); });
    }

    void poll()
    {
        if (finished_)
            return;
        poll_soon();
        if (round_clock_.isValid() && round_clock_.elapsed() > 60000)
            return give_up("a round took more than a minute");
        if (p_.TNP.isVisible())
            return protocol();
        if (p_.TNS.isVisible())
            return typing();
        if (p_.TNL.isVisible())
            return set_up();
        if (p_.Boxschrift.isVisible())
            return worksheet();
        main_window();
    }

    void main_window()
    {
        if (!focus_on(p_.QMK_LS, "Button1") || !round_over() || finished_)
            return;
        if (figures* due = checkpoint_due()) {
            // What the last round left queued (deferred deletions, repaints) is done first.
            if (!settle_clock_.isValid())
                settle_clock_.start();
            if (settle_clock_.elapsed() < 500)
                return;
            settle_clock_.invalidate();
            *due = measure();
            if (due == &warm) {
                warm_rounds = rounds_done();
                middle_round = (rounds_done() + exercises_ + worksheets_ + 1) / 2;
            }
            if (due == &end) {
                seconds = double(clock_.elapsed()) / 1000;
                cpu_seconds = process_cpu_s() - cpu_start_;
                finish(0);
            }
            return;
        }
        // Exercises and worksheets in turn, so that both end together.
        const bool exercise =
            exercises_done_ < exercises_
            && (worksheets_done_ == worksheets_ || exercises_done_ * worksheets_ <= worksheets_done_ * exercises_);
        exercise ? one_exercise() : one_worksheet();
    }

    int rounds_done() const { return exercises_done_ + worksheets_done_; }

    // The figures to take now, if any: after the warm-up, half-way through the rest, at the end.
    figures* checkpoint_due()
    {
        if (warm.rss_kib < 0)
            return exercises_done_ >= warm_up_ && worksheets_done_ >= warm_up_ ? &warm : nullptr;
        if (middle.rss_kib < 0 && rounds_done() >= middle_round && rounds_done() < exercises_ + worksheets_)
            return &middle;
        return exercises_done_ == exercises_ && worksheets_done_ == worksheets_ ? &end : nullptr;
    }

    // An access key presses its button a moment later, as a click the user sees; the round
    // has ended when its last step is done and the main window has the keys again.
    void one_exercise()
    {
        begin_round(round_kind::exercise);
        text_ = QString::fromUtf8(exercise_texts[std::size_t(exercises_done_) % exercise_texts.size()]);
        pupil_ = pupils[std::size_t(exercises_done_) % pupils.size()];
        alt_key(p_.QMK_LS, Qt::Key_T);
    }

    void one_worksheet()
    {
        begin_round(round_kind::worksheet);
        text_ = QString::fromUtf8(worksheet_texts[std::size_t(worksheets_done_) % worksheet_texts.size()]);
        alt_key(p_.QMK_LS, Qt::Key_L);
    }

    void begin_round(round_kind kind)
    {
        kind_ = kind;
        steps_ = {};
        documents_before_ = printer_.documents;
        protocols_before_ = stored_protocols();
        round_clock_.start();
    }

    // True when no round is under way (any that was has been checked and counted).
    bool round_over()
    {
        if (kind_ == round_kind::none)
            return true;
        if (kind_ == round_kind::exercise) {
            if (!steps_.protocol_named)
                return false;
            if (printer_.documents != documents_before_ + 1 || stored_protocols() != protocols_before_ + 1) {
                give_up("an exercise ended without its protocol stored and printed");
                return false;
            }
            ++exercises_done_;
        } else {
            if (!steps_.printed)
                return false;
            if (printer_.documents != documents_before_ + 1) {
                give_up("a worksheet ended without its page printed");
                return false;
            }
            ++worksheets_done_;
        }
        kind_ = round_kind::none;
        round_clock_.invalidate();
        return true;
    }

    void set_up()
    {
        if (steps_.started || !focus_on(p_.TNL, "Memo1"))
            return;
        steps_.started = true;
        // The box keeps the last exercise's text: select it and type over it.
        QTest::keyClick(key_target(p_.TNL), Qt::Key_A, Qt::ControlModifier);
        type_text(p_.TNL, text_);
        alt_key(p_.TNL, Qt::Key_B);  // "mit der Übung beginnen"
    }

    void typing()
    {
        if (steps_.typed || !active(p_.TNS))
            return;
        steps_.typed = true;
        // The pupil copies the prepared lines; the last right key opens the protocol dialog
        // and returns when it has closed.
        const shared_state& state = *p_.state;
        int n = 0;
        for (int k = 1; k <= state.textzeilen && p_.TNS.isVisible(); ++k) {
            const QString line = from_cp1252(state.unveraendert[std::size_t(k)]);
            // The line's last character is the blank that ends it: no key is typed for it.
            for (int s = 0; s + 1 < line.size() && p_.TNS.isVisible(); ++s, ++n) {
                if (n % 17 == 5)
                    type_text(p_.TNS, wrong_key(line[s], n / 17));
                if (p_.TNS.isVisible())
                    type_text(p_.TNS, QString(line[s]));
            }
        }
    }

    void protocol()
    {
        if (!steps_.protocol_chosen && focus_on(p_.TNP, "Button6")) {
            steps_.protocol_chosen = true;
            alt_key(p_.TNP, Qt::Key_U);  // "speichern und drucken"
        } else if (steps_.protocol_chosen && !steps_.protocol_named && focus_on(p_.TNP, "n_ohne")) {
            steps_.protocol_named = true;
            type_text(p_.TNP, QString::fromLatin1(pupil_));
            QTest::keyClick(key_target(p_.TNP), Qt::Key_Return);
        }
    }

    void worksheet()
    {
        if (!active(p_.Boxschrift))
            return;
        if (!steps_.next && control<QPushButton>(p_.Boxschrift, "Button5")->isVisible()) {
            steps_.next = true;
            alt_key(p_.Boxschrift, Qt::Key_W);  // "weiter"
        } else if (steps_.next && !steps_.printed && focus_on(p_.Boxschrift, "Memo1")) {
            steps_.printed = true;
            QTest::keyClick(key_target(p_.Boxschrift), Qt::Key_A, Qt::ControlModifier);
            type_text(p_.Boxschrift, text_);
            alt_key(p_.Boxschrift, Qt::Key_D);  // "drucken"
        }
    }

    // Closes whatever is open, from the top, so every modal loop returns, and ends the run.
    void give_up(const char* why)
    {
        if (finished_)
            return;
        const QWidget* window = QApplication::activeWindow();
        std::fprintf(stderr, "after %d exercises and %d worksheets: %s (active window: %s)\n", exercises_done_,
                     worksheets_done_, why, window ? qPrintable(window->objectName()) : "none");
        finish(1);
        for (QDialog* open : std::initializer_list<QDialog*>{&p_.TNP, &p_.TNS, &p_.TNL, &p_.Boxschrift})
            if (open->isVisible())
                open->reject();
    }

    void finish(int code)
    {
        finished_ = true;
        loop_.exit(code);
    }

    struct round_steps {
        bool started = false, typed = false, protocol_chosen = false, protocol_named = false;
        bool next = false, printed = false;
    };

    programm& p_;
    last_document_printer& printer_;
    const int exercises_, worksheets_, warm_up_;
    int exercises_done_ = 0, worksheets_done_ = 0;
    bool finished_ = false;
    round_steps steps_;
    round_kind kind_ = round_kind::none;
    int documents_before_ = 0;
    long protocols_before_ = 0;
    QString text_;
    const char* pupil_ = "";
    QEventLoop loop_;
    QElapsedTimer clock_, round_clock_, settle_clock_;
    double cpu_start_ = 0;
};

void print_row(const char* what, const figures& f)
{
    std::printf("  %-26s resident %6ld KiB (anonymous %6ld, files %6ld, shared %5ld)   heap in use %6ld KiB   "
                "descriptors %3ld   threads %2ld\n",
                what, f.rss_kib, f.anon_kib, f.file_kib, f.shmem_kib, f.heap_kib, f.descriptors, f.threads);
}

}  // namespace

int main(int argc, char* argv[])
{
    int counts[2] = {100, 95};
    int given = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--display") == 0 && i + 1 < argc) {
            ::setenv("DISPLAY", argv[++i], 1);
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        } else if (given < 2) {
            counts[given++] = std::max(1, std::atoi(argv[i]));
        }
    }
    use_classroom_screen_unless_set();
    QApplication application(argc, argv);
    program_round round;
    if (!round.entered)
        return 1;
    last_document_printer printer;
    set_printer(&printer);
    error_box_recorder errors;

    morning m(round, printer, counts[0], counts[1]);
    const bool ok = m.run();
    if (!ok || !errors.texts.isEmpty()) {
        if (!errors.texts.isEmpty())
            std::fprintf(stderr, "error boxes: %s\n", qPrintable(errors.texts.join(" | ")));
        return 1;
    }

    std::printf("%d exercises and %d worksheets on %s in %.0f s (processor %.1f s), %d pages printed\n", counts[0],
                counts[1], qPrintable(QGuiApplication::platformName()), m.seconds, m.cpu_seconds, printer.documents);
    char label[64];
    std::snprintf(label, sizeof label, "after %d rounds (warm-up)", m.warm_rounds);
    print_row(label, m.warm);
    if (m.middle.rss_kib >= 0) {
        std::snprintf(label, sizeof label, "after %d rounds", m.middle_round);
        print_row(label, m.middle);
    }
    print_row("at the end", m.end);
    std::printf("  %-26s resident %+6ld KiB (anonymous %+6ld, files %+6ld, shared %+5ld)   heap in use %+6ld KiB   "
                "descriptors %+3ld   threads %+2ld\n",
                "end - warm-up", m.end.rss_kib - m.warm.rss_kib, m.end.anon_kib - m.warm.anon_kib,
                m.end.file_kib - m.warm.file_kib, m.end.shmem_kib - m.warm.shmem_kib, m.end.heap_kib - m.warm.heap_kib,
                m.end.descriptors - m.warm.descriptors, m.end.threads - m.warm.threads);
    return 0;
}
