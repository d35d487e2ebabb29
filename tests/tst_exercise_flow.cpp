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
class schritte {
public:
    void wenn(std::function<bool()> bereit, std::function<void()> schritt)
    {
        auto timer = std::make_unique<QTimer>();
        timer->setInterval(20);
        QTimer* t = timer.get();
        QObject::connect(t, &QTimer::timeout, [t, bereit = std::move(bereit), schritt = std::move(schritt)] {
            if (!bereit())
                return;
            t->stop();
            schritt();
        });
        t->start();
        timers_.push_back(std::move(timer));
    }

private:
    std::vector<std::unique_ptr<QTimer>> timers_;
};

bool aktiv(QWidget& fenster) { return fenster.isVisible() && QApplication::activeWindow() == &fenster; }

void taste(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void tippen(const char* text)
{
    for (const char* c = text; *c; ++c)
        QTest::keyClick(QApplication::focusWidget(), *c);
}

QList<QByteArray> zeilen_der_datei(const QByteArray& datei)
{
    QList<QByteArray> zeilen = datei.split('\n');
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

}  // namespace

class tst_exercise_flow : public QObject {
    Q_OBJECT
private slots:
    void from_the_main_window_to_the_stored_protocol_and_back()
    {
        working_folder ordner;
        error_box_recorder fehler;
        fixed_clock uhr(time_of_day(10, 0, 0), "17.12.2026");
        scoped_clock uhr_gilt(uhr);
        ordner.write("dateipfad.ina", "daten\\\r\n");
        ordner.write("daten/kvt.ina", "lok\r\n0 1 0 0\r\ntn\r\n0 0 0\r\n");

        programm p;
        p.QMK_LS.show();
        QVERIFY(QTest::qWaitForWindowActive(&p.QMK_LS));
        QTRY_COMPARE(p.state->datpfad, std::string("daten\\"));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("Button1"));

        schritte ablauf;
        QStringList gesehen;  // what each window showed when its turn came

        // The teacher: the text, blanks removed (Tab to the group, arrow down), Alt+B.
        ablauf.wenn([&] { return aktiv(p.TNL) && QApplication::focusWidget() == control<QTextEdit>(p.TNL, "Memo1"); }, [&] {
            gesehen << "TNL";
            tippen("Ein Hut");
            for (int i = 0; i < 4; ++i)
                taste(Qt::Key_Tab);  // Button2, Memo2, textvar, Leerzeichen
            gesehen << QApplication::focusWidget()->objectName();
            taste(Qt::Key_Down);
            gesehen << QString("Button3 %1").arg(control<QPushButton>(p.TNL, "Button3")->isEnabled());
            taste(Qt::Key_B, Qt::AltModifier);
        });

        // The pupil types E i n blank h H u t; the h is a letter-case error. The clock moves on
        // by 3:07 before the last key, which ends the exercise.
        ablauf.wenn([&] { return aktiv(p.TNS); }, [&] {
            gesehen << QString("TNS ribox %1").arg(control<canvas_widget>(p.TNS, "ribox")->x());
            tippen("Ein hHu");
            uhr.set_time(time_of_day(10, 3, 7));
            tippen("t");
        });

        // The protocol: "nur speichern" (Alt+S), the name, Enter.
        ablauf.wenn([&] { return aktiv(p.TNP); }, [&] {
            gesehen << "TNP";
            taste(Qt::Key_S, Qt::AltModifier);
        });
        ablauf.wenn([&] { return aktiv(p.TNP) && QApplication::focusWidget() && QApplication::focusWidget()->objectName() == "n_ohne"; },
                    [&] {
                        tippen("Anna");
                        taste(Qt::Key_Return);
                    });

        // The data folder file changes meanwhile: the main window reads it again on its return.
        ablauf.wenn([&] { return p.TNP.isVisible(); }, [&] { ordner.write("dateipfad.ina", "andere\\\r\n"); });

        taste(Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(gesehen.contains("TNP"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!p.TNP.isVisible() && !p.TNS.isVisible() && !p.TNL.isVisible(), 20000);
        QTRY_VERIFY(aktiv(p.QMK_LS));
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("Button1"));
        QCOMPARE(p.state->datpfad, std::string("andere\\"));  // the main window's activation ran again

        QCOMPARE(gesehen, (QStringList{"TNL", "Leerzeichen_0", "Button3 1", "TNS ribox 456", "TNP"}));
        QVERIFY2(fehler.texts.isEmpty(), qPrintable(fehler.texts.join(" | ")));

        // The options were stored at the start, the lines prepared, the exercise judged.
        QCOMPARE(ordner.read("daten/kvt.ina"), QByteArray("lok\r\n0 1 0 0\r\ntn\r\n0 1 0\r\n"));
        QCOMPARE(p.state->unveraendert[1], std::string("Ein Hut "));
        QCOMPARE(p.state->veraendert[1], std::string("EinHut"));
        QCOMPARE(p.state->marken[1], std::string("....<..#"));
        QCOMPARE(p.state->startzeit, time_of_day(10, 0, 0));

        const QByteArray datei = ordner.read("daten/TippNachProt/Anna/01.txt");
        QVERIFY(!datei.isEmpty());
        QVERIFY(!datei.contains("\n\n") && datei.count("\r\n") == datei.count('\n'));
        const QList<QByteArray> zeilen = zeilen_der_datei(datei);
        QCOMPARE(zeilen.size(), 35);
        QVERIFY2(zeilen[0].startsWith("Name: Anna"), zeilen[0].constData());
        QVERIFY(zeilen[0].contains("17.12.2026"));
        QCOMPARE(zeilen[2], QByteArray("Ein Hut \r"));
        QCOMPARE(zeilen[3], QByteArray("....<..#\r"));
        QCOMPARE(zeilen[24], QByteArray("ges. Text erfordert:                  7 richtige Eingaben\r"));
        QCOMPARE(zeilen[27], QByteArray("zun\xE4" "chst falsche Eingaben:     ( ! )  1\r"));
        QCOMPARE(zeilen[30], QByteArray("Arbeitszeit:" + QByteArray(26, ' ') + "3:07 min\r"));
        QCOMPARE(zeilen[34], QByteArray("daten\\TippNachProt\\Anna\\01.txt\r"));
    }
};

QTEST_MAIN(tst_exercise_flow)
#include "tst_exercise_flow.moc"
