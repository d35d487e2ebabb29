// Linked into the two programs the start-up benchmark times: each quits as soon as its first
// top-level window has been painted and the event queue has run dry, which is the moment a
// user would see a shown, idle window. The programs themselves stay unchanged.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class first_paint_quit : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && widget->isWindow()) {
                done_ = true;
                // After the paint and whatever is queued behind it.
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

void install()
{
    qApp->installEventFilter(new first_paint_quit);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
