// The windows on a bare X server, without a window manager (a kiosk session): every window
// shown comes to the front and takes the keys, a closed error box gives the activation back,
// and the module windows' hints offer maximising. Runs on a private Xvfb with Qt's real X11
// platform, since the offscreen platform keeps no stack of windows and no keyboard focus.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "app/program.h"
#include "overview/overview_window.h"
#include "ui/error_box.h"
#include "tests/test_support.h"

namespace {

pid_t xvfb_pid = 0;
bool have_display = false;

// Starts Xvfb on the first free display; it names the display through a pipe when ready.
bool start_xvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    xvfb_pid = fork();
    if (xvfb_pid < 0)
        return false;
    if (xvfb_pid == 0) {
        close(fds[0]);
        // The server ends with the test, whatever way the test ends; it keeps no output of ours open.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string display;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(fds[0]);
    if (display.empty())
        return false;
    qputenv("DISPLAY", QByteArray(":") + display.c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

void stop_xvfb()
{
    if (xvfb_pid > 0) {
        kill(xvfb_pid, SIGTERM);
        waitpid(xvfb_pid, nullptr, 0);
    }
}

xcb_connection_t* x11()
{
    auto* native = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

// The top-level windows from the bottom of the stack to its top.
std::vector<xcb_window_t> stack()
{
    xcb_connection_t* c = x11();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

bool stands_above(QWidget& upper, QWidget& lower)
{
    const std::vector<xcb_window_t> s = stack();
    const auto at = [&](QWidget& w) { return std::find(s.begin(), s.end(), xcb_window_t(w.winId())) - s.begin(); };
    return at(upper) > at(lower) && at(upper) < std::ptrdiff_t(s.size());
}

xcb_window_t keyboard_focus()
{
    xcb_connection_t* c = x11();
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
    return focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
}

// Runs `step` once `window` is up; a modal window's showing does not return until it closes.
void when_shown(QWidget* window, std::function<void()> step)
{
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [window, timer, step] {
        if (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
            return;
        timer->deleteLater();
        timer->stop();
        QTest::qWait(100);  // the X server has the window mapped and focused
        step();
    });
    timer->start(10);
}

}  // namespace

class tst_bare_x11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!have_display)
            QSKIP("no Xvfb to start");
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    }

    // The set-up dialog closed once, then opened again for an exercise, twice over: each time
    // the typing window opens above the set-up dialog it was opened from, and has the keys.
    void typing_window_opens_on_top()
    {
        working_folder folder;
        folder.write("dateipfad.ina", "Daten\\\r\n");
        folder.write("Daten/kvt.ina", "lok\r\n1 2 1 1\r\ntn\r\n1 1 0\r\n");
        error_box_recorder boxes;
        programm p;
        p.QMK_LS.zeigen();
        QVERIFY(QTest::qWaitForWindowExposed(&p.QMK_LS));
        QStringList seen;
        for (int round = 1; round <= 2; ++round) {
            when_shown(&p.TNL, [&] { control<QPushButton>(p.TNL, "Button1")->click(); });
            p.QMK_LS.Button3Click();
            when_shown(&p.TNL, [&] {
                control<QTextEdit>(p.TNL, "Memo1")->setPlainText("Ein Hut");
                when_shown(&p.TNS, [&] {
                    seen << QString("round %1: typing window %2, keys %3")
                                .arg(round)
                                .arg(stands_above(p.TNS, p.TNL) ? "above" : "below")
                                .arg(keyboard_focus() == p.TNS.winId() ? "here" : "elsewhere");
                    when_shown(&p.TNP, [&] { control<QPushButton>(p.TNP, "Button7")->click(); });
                    control<QPushButton>(p.TNS, "Protbutton")->click();
                });
                control<QPushButton>(p.TNL, "Button2")->click();
            });
            p.QMK_LS.Button3Click();
        }
        QCOMPARE(seen, QStringList({"round 1: typing window above, keys here", "round 2: typing window above, keys here"}));
        QCOMPARE(boxes.texts, QStringList());
    }

    // After an error box closes, the window under it is active again and has the keys: Esc
    // and the access keys work on.
    void error_box_gives_the_keys_back()
    {
        working_folder folder;  // no dateipfad.ina: "Datei nicht gefunden."
        programm p;
        QString text;
        auto* poll = new QTimer(&p.QMK_LS);
        connect(poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
                return;
            poll->stop();
            QTest::qWait(100);
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        poll->start(10);
        p.QMK_LS.zeigen();
        QTRY_COMPARE(text, QString("Datei nicht gefunden."));
        QTest::qWait(200);
        QCOMPARE(QApplication::activeWindow(), &p.QMK_LS);
        QCOMPARE(keyboard_focus(), xcb_window_t(p.QMK_LS.winId()));
    }

    // The class overview takes the keys when it starts, and its pages (a pupil's, the class's
    // error picture) give them back to it when they close.
    void overview_takes_the_keys_back_from_its_pages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("pupil's page") << "Schueler";
        QTest::newRow("class error picture") << "Fehlerbild";
    }
    void overview_takes_the_keys_back_from_its_pages()
    {
        QFETCH(QString, button);
        working_folder folder;
        folder.write("d/TippNachProt/Anna/01.txt", fixture_file("overview/ein_hut.txt"));
        error_box_recorder boxes;
        TProtokolle overview("d\\");
        overview.oeffnen();
        QTRY_COMPARE(QApplication::activeWindow(), &overview);
        QTableView* table = control<QTableView>(overview, "tabelle");
        table->setCurrentIndex(table->model()->index(0, 0));
        control<QPushButton>(overview, qPrintable(button))->click();
        QTRY_VERIFY(qobject_cast<QDialog*>(QApplication::activeWindow()));
        QTest::qWait(100);
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activeWindow(), &overview);
        QTRY_COMPARE(keyboard_focus(), xcb_window_t(overview.winId()));
        QCOMPARE(boxes.texts, QStringList());
    }

    // The module windows tell a window manager that they may be maximised.
    void hints_offer_maximising()
    {
        working_folder folder;
        error_box_recorder boxes;
        programm p;
        p.TNL.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.TNL));
        xcb_connection_t* c = x11();
        const char name[] = "_MOTIF_WM_HINTS";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr), &std::free);
        QVERIFY(atom);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> hints(
            xcb_get_property_reply(c, xcb_get_property(c, 0, p.TNL.winId(), atom->atom, atom->atom, 0, 5), nullptr),
            &std::free);
        QVERIFY(hints && xcb_get_property_value_length(hints.get()) >= 8);
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(hints.get()));
        // flags: functions given; functions: maximise (bit 4)
        QVERIFY(values[0] & 1);
        QVERIFY(values[1] & (1 << 4));
        p.TNL.hide();
    }
};

int main(int argc, char* argv[])
{
    have_display = start_xvfb();
    int result = 0;
    {
        QApplication app(argc, argv);
        tst_bare_x11 test;
        result = QTest::qExec(&test, argc, argv);
    }
    stop_xvfb();
    return result;
}

#include "tst_bare_x11.moc"
