// Preloaded (LD_PRELOAD) into every program the start-up benchmark times, so the programs
// themselves stay exactly as built: the process quits as soon as its first top-level window
// has been painted and the event queue has run dry, which is the moment a user sees a shown,
// idle window. When ZORBEL_FIRST_PAINT_FD names an open descriptor, the monotonic clock at
// that moment is written to it (nanoseconds, as text), so the benchmark can leave the
// teardown out of the start-up time.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

void report_moment()
{
    const char* fd_text = std::getenv("ZORBEL_FIRST_PAINT_FD");
    if (!fd_text)
        return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int length =
        std::snprintf(line, sizeof line, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    (void)!::write(std::atoi(fd_text), line, static_cast<size_t>(length));
}

class first_paint_quit : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            // A window rendered into a pixmap (QWidget::grab) is not yet on the screen.
            if (widget && widget->isWindow() && widget->isVisible()) {
                done_ = true;
                // After the paint and whatever is queued behind it.
                QTimer::singleShot(0, qApp, [] {
                    report_moment();
                    QCoreApplication::quit();
                });
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

void install() { qApp->installEventFilter(new first_paint_quit); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
