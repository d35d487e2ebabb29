// A hidden module window holds no backing store: every window fills the screen, and a store
// kept for each hidden one would hold one full-screen buffer per window for the whole run.
// Shown again, the window gets a whole store back, painted all over.

#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "app/program.h"
#include "ui/hidden_window.h"
#include "ui/module_dialog.h"
#include "tests/test_support.h"

namespace {

// What a showing of a window left behind: the size of its store and whether the store held
// the window's whole picture.
struct showing {
    QSize store;
    QSize window;
    bool whole_picture = false;
};

// Shows the window modally as the program does and closes it once it has been painted.
showing show_and_close(modul_dialog& window, QWidget& owner)
{
    showing seen;
    QTimer::singleShot(0, &window, [&] {
        if (!QTest::qWaitForWindowExposed(&window))
            return window.reject();
        // Until the first paint the store may still have its old size.
        QTest::qWait(20);
        seen.window = window.size();
        seen.store = window.backingStore() ? window.backingStore()->size() : QSize();
        // The screen's picture of a window comes from its store; it must show what the window
        // paints now, everywhere.
        const QImage stored = window.screen()->grabWindow(window.winId()).toImage();
        const QImage painted = window.grab().toImage();
        seen.whole_picture = !stored.isNull() &&
                             stored.convertToFormat(QImage::Format_RGB32) == painted.convertToFormat(QImage::Format_RGB32);
        window.reject();
    });
    window.modal_zeigen(&owner);
    return seen;
}

}  // namespace

class tst_hidden_windows : public QObject {
    Q_OBJECT
private slots:
    void hidden_window_gives_its_store_back_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("worksheet dialog") << "Boxschrift";
        QTest::newRow("exercise set-up") << "TNL";
        QTest::newRow("typing window") << "TNS";
        QTest::newRow("protocol dialog") << "TNP";
    }
    void hidden_window_gives_its_store_back()
    {
        QFETCH(QString, name);
        working_folder folder;
        error_box_recorder boxes;
        programm program;
        program.QMK_LS.zeigen();
        QVERIFY(QTest::qWaitForWindowExposed(&program.QMK_LS));
        auto* window = program.QMK_LS.findChild<modul_dialog*>(name);
        QVERIFY(window);

        for (int round = 1; round <= 2; ++round) {
            const showing seen = show_and_close(*window, program.QMK_LS);
            QCOMPARE(seen.window, QGuiApplication::primaryScreen()->availableGeometry().size());
            QCOMPARE(seen.store, seen.window);
            QVERIFY(seen.whole_picture);
            QVERIFY(!window->isVisible());
            QCOMPARE(window->backingStore()->size(), QSize(1, 1));
        }
        // The main window, still shown, keeps its own.
        QCOMPARE(program.QMK_LS.backingStore()->size(), program.QMK_LS.size());
    }

    // Nothing to give back for a window never shown, nor while it is shown.
    void only_hidden_windows_give_back()
    {
        QWidget never_shown;
        release_backing_store(&never_shown);
        QCOMPARE(never_shown.backingStore(), nullptr);

        QWidget shown;
        shown.resize(300, 200);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QTRY_COMPARE(shown.backingStore()->size(), QSize(300, 200));
        release_backing_store(&shown);
        QCOMPARE(shown.backingStore()->size(), QSize(300, 200));

        // A child is no window of its own.
        QWidget child(&shown);
        child.hide();
        release_backing_store(&child);
        QCOMPARE(shown.backingStore()->size(), QSize(300, 200));
    }
};

int main(int argc, char* argv[])
{
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_hidden_windows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidden_windows.moc"
