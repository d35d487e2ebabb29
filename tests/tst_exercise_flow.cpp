// A whole copy-typing exercise as a teacher and a pupil run it, by keys only: Alt+T in the
// main window, the text and a change in the set-up dialog, the typed text in the typing
// window, "nur speichern" and the name in the protocol dialog, and back to the main window
// with the protocol stored under the data folder.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "tests/fixed_clock.h"
#include "app/program.h"
#include "app/shared_state.h"
#include "surface/canvas_widget.h"
#include "tests/test_support.h"

namespace {

// Runs a step as soon as its window is up and has settled; nested modal windows each run
// their own event loop, so every step is armed before the key that opens its window.
class steps {
public:
    void when(std::function<bool()> ready, std::function<void()> step)
    {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(20);
        QTimer* t = timer.get();
        QObject::connect(t, &QTimer::timeout, [t, ready = std::move(ready), step = std::move(step)] {
            if (!ready())
                return;
            t->stop();
            step();
        });
        t->start();
        timers_.push_back(std::move(timer));
    }

private:
    std::vector<std::unique_ptr<QTimer>> timers_;
};

bool active(QWidget& window) { return window.isVisible() && QApplication::activeWindow() == &window; }

void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void type_keys(const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(QApplication::focusWidget(), *c);
}

QList<QByteArray> file_lines(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace

class tst_exercise_flow : public QObject {
    Q_OBJECT
private slots:
    void from_the_main_window_to_the_stored_protocol_and_back()
    {
        working_folder folder;
        error_box_recorder errors;
        fixed_clock clock(time_of_day(10, 0, 0), "17.12.2026");
        scoped_clock clock_in_use(clock);
        folder.write("dateipfad.ina", "daten\\\r\n");
        folder.write("daten/kvt.ina", "lok\r\n0 1 0 0\r\ntn\r\n0 0 0\r\n");

        programm p;
        p.QMK_LS.show();
        QVERIFY(wait_until_active(&p.QMK_LS));
        QTRY_COMPARE(p.state->datpfad, std::string("daten\\"));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("Button1"));

        steps run;
        QStringList seen;  // what each window showed when its turn came

        // The teacher: the text, blanks removed (Tab to the group, arrow down), Alt+B.
        run.when([&] { return active(p.TNL) && QApplication::focusWidget() == control<QTextEdit>(p.TNL, "Memo1"); }, [&] {
            seen << "TNL";
            type_keys("Ein Hut");
            for (int i = 0; i < 4; ++i)
                key(Qt::Key_Tab);  // Button2, Memo2, textvar, Leerzeichen
            seen << QApplication::focusWidget()->objectName();
            key(Qt::Key_Down);
            seen << QString("Button3 %1").arg(control<QPushButton>(p.TNL, "Button3")->isEnabled());
            key(Qt::Key_B, Qt::AltModifier);
        });

        // The pupil types E i n blank h H u t; the h is a letter-case error. The clock moves on
        // by 3:07 before the last key, which ends the exercise.
        run.when([&] { return active(p.TNS); }, [&] {
            seen << QString("TNS ribox %1").arg(control<canvas_widget>(p.TNS, "ribox")->x());
            type_keys("Ein hHu");
            clock.set_time(time_of_day(10, 3, 7));
            type_keys("t");
        });

        // The protocol: "nur speichern" (Alt+S), the name, Enter.
        run.when([&] { return active(p.TNP); }, [&] {
            seen << "TNP";
            key(Qt::Key_S, Qt::AltModifier);
        });
        run.when([&] { return active(p.TNP) && QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "n_ohne"; },
                    [&] {
                        type_keys("Anna");
                        key(Qt::Key_Return);
                    });

        // The data folder file changes meanwhile: the main window reads it again on its return.
        run.when([&] { return p.TNP.isVisible(); }, [&] { folder.write("dateipfad.ina", "andere\\\r\n"); });

        key(Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains("TNP"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!p.TNP.isVisible() && !p.TNS.isVisible() && !p.TNL.isVisible(), 20000);
        QTRY_VERIFY(active(p.QMK_LS));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("Button1"));
        QCOMPARE(p.state->datpfad, std::string("andere\\"));  // the main window's activation ran again

        QCOMPARE(seen, (QStringList{"TNL", "Leerzeichen_0", "Button3 1", "TNS ribox 456", "TNP"}));
        QVERIFY2(errors.texts.isEmpty(), qPrintable(errors.texts.join(" | ")));

        // The options were stored at the start, the lines prepared, the exercise judged.
        QCOMPARE(folder.read("daten/kvt.ina"), QByteArray("lok\r\n0 1 0 0\r\ntn\r\n0 1 0\r\n"));
        QCOMPARE(p.state->unveraendert[1], std::string("Ein Hut "));
        QCOMPARE(p.state->veraendert[1], std::string("EinHut"));
        QCOMPARE(p.state->marken[1], std::string("....<..#"));
        QCOMPARE(p.state->startzeit, time_of_day(10, 0, 0));

        const QByteArray file = folder.read("daten/TippNachProt/Anna/01.txt");
        QVERIFY(!file.isEmpty());
        QVERIFY(!file.contains("\n\n") && file.count("\r\n") == file.count('\n'));
        const QList<QByteArray> lines = file_lines(file);
        QCOMPARE(lines.size(), 35);
        QVERIFY2(lines[0].startsWith("Name: Anna"), lines[0].constData());
        QVERIFY(lines[0].contains("17.12.2026"));
        QCOMPARE(lines[2], QByteArray("Ein Hut \r"));
        QCOMPARE(lines[3], QByteArray("....<..#\r"));
        QCOMPARE(lines[24], QByteArray("ges. Text erfordert:                  7 richtige Eingaben\r"));
        QCOMPARE(lines[27], QByteArray("zun\xE4" "chst falsche Eingaben:     ( ! )  1\r"));
        QCOMPARE(lines[30], QByteArray("Arbeitszeit:" + QByteArray(26, ' ') + "3:07 min\r"));
        QCOMPARE(lines[34], QByteArray("daten\\TippNachProt\\Anna\\01.txt\r"));
    }
};

// A screen as large as a classroom monitor: the windows stand at their design places.
int main(int argc, char* argv[])
{
    use_classroom_screen();
    QApplication app(argc, argv);
    tst_exercise_flow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_exercise_flow.moc"
