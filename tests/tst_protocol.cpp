// The protocol record, line by line and byte for byte.

#include <QtTest>
#include <memory>
#include <optional>

#include "tests/fixed_clock.h"
#include "app/shared_state.h"
#include "typing/protocol.h"
#include "tests/test_support.h"

namespace {

// Returns record line `i` as raw bytes, so the comparisons check the text byte for byte.
QByteArray line(const shared_state& state, int i) { return QByteArray::fromStdString(state.protokoll[i].str()); }

QByteArray blanks(int n) { return QByteArray(n, ' '); }

}  // namespace

class tst_protocol : public QObject {
    Q_OBJECT
private slots:
    // Every test gets a clock fixed at 10:00:00 on 16.12.2026, made current through
    // `scoped_clock`, and a fresh state. The clock is created before it is put in use.
    void init()
    {
        clock = std::make_unique<fixed_clock>(time_of_day(10, 0, 0), "16.12.2026");
        clock_in_use.emplace(*clock);
        state = std::make_unique<shared_state>();
    }
    // The `scoped_clock` is dropped here, so it never refers to a clock that the next `init` has
    // already replaced.
    void cleanup() { clock_in_use.reset(); }

    void abschluss_builds_its_lines_on_an_emptied_record()
    {
        for (int i = 1; i <= protokollzeilen_max; ++i)
            state->protokoll[i] = "alt";
        state->unveraendert[1] = "Ein Hut ";
        state->marken[1] = "....<..#";
        state->unveraendert[2] = "zweite Zeile ";
        state->unveraendert[10] = "zehnte ";
        state->marken[10] = "..";
        protokoll_abschluss(*state);

        QCOMPARE(line(*state, 1), QByteArray("Name: ......."));
        QCOMPARE(line(*state, 2), blanks(34) + "TippNachProtokoll, 16.12.2026");
        QCOMPARE(line(*state, 2).indexOf("TippNach"), 34);  // column 35
        QCOMPARE(line(*state, 3), QByteArray("Ein Hut "));
        QCOMPARE(line(*state, 4), QByteArray("....<..#"));
        QCOMPARE(line(*state, 5), QByteArray("zweite Zeile "));
        // Slot 2 has text but no marks, so its marks line stays empty.
        QCOMPARE(line(*state, 6), QByteArray());
        for (int i = 7; i <= 20; ++i)
            QCOMPARE(line(*state, i), QByteArray());
        QCOMPARE(line(*state, 21), QByteArray("zehnte "));
        QCOMPARE(line(*state, 22), QByteArray(".."));
        for (int i : {23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 40, 44})
            QVERIFY2(line(*state, i).isEmpty(), qPrintable(QString("line %1").arg(i)));
        // The label "Arbeitszeit:" is 12 bytes and is followed by 26 blanks, so the value begins
        // after 38 bytes.
        QCOMPARE(line(*state, 31), QByteArray("Arbeitszeit:") + blanks(26) + "0:00 min");
    }

    // Hours are dropped (1 h 5 min 3 s shows "5:03"), and a span over midnight wraps (23:59:00 to
    // 0:01:30 gives "2:30"). At 59.9996 s the time becomes a full minute, while 0.9994 s still
    // shows 0 seconds.
    void working_time_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QByteArray>("time_text");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::newRow("3 min 7 s") << time_of_day(10, 0, 0) << time_of_day(10, 3, 7) << QByteArray("3:07 min") << 3 << 7;
        QTest::newRow("59 s") << time_of_day(9, 30, 0) << time_of_day(9, 30, 59) << QByteArray("0:59 min") << 0 << 59;
        QTest::newRow("1 h 5 min 3 s") << time_of_day(8, 0, 0) << time_of_day(9, 5, 3) << QByteArray("5:03 min") << 5 << 3;
        QTest::newRow("12 min 40 s") << time_of_day(11, 50, 20) << time_of_day(12, 3, 0) << QByteArray("12:40 min") << 12 << 40;
        QTest::newRow("rounds, not cuts") << time_of_day(10, 0, 0) << time_of_day(10, 0, 59.9996) << QByteArray("1:00 min") << 1 << 0;
        QTest::newRow("just under a second") << time_of_day(10, 0, 0) << time_of_day(10, 0, 0.9994) << QByteArray("0:00 min") << 0 << 0;
        QTest::newRow("no time") << time_of_day(10, 0, 0) << time_of_day(10, 0, 0) << QByteArray("0:00 min") << 0 << 0;
        QTest::newRow("over midnight") << time_of_day(23, 59, 0) << time_of_day(0, 1, 30) << QByteArray("2:30 min") << 2 << 30;
    }
    // Besides the text, the test checks the split into minutes and seconds, that `endzeit` holds
    // the clock time, and that `arbeitszeit` holds start minus end.
    void working_time()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QByteArray, time_text);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        state->startzeit = start;
        clock->set_time(end);
        protokoll_abschluss(*state);
        QCOMPARE(line(*state, 31), QByteArray("Arbeitszeit:") + blanks(26) + time_text);
        QCOMPARE(line(*state, 31).indexOf(time_text), 38);  // the value starts in column 39
        QCOMPARE(int(state->minuten), minutes);
        QCOMPARE(int(state->sekunden), seconds);
        QCOMPARE(state->endzeit, end);
        QCOMPARE(state->arbeitszeit, start - end);
    }

    // Without `veraenderung` the line is a fixed text. With it, "Vorlage:" is followed by " nur
    // …buchstaben" or, when `textvar` is 0, a single blank; each removal then adds "  ohne …". So
    // a removal alone sits three blanks after "Vorlage:".
    void option_line_data()
    {
        QTest::addColumn<bool>("veraenderung");
        QTest::addColumn<int>("textvar");
        QTest::addColumn<int>("blank_option");
        QTest::addColumn<int>("punctuation_option");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no changes") << false << 0 << 0 << 0 << QByteArray("Vorlage: ohne \xC4" "nderungen am Text");
        QTest::newRow("lower case") << true << 1 << 0 << 0 << QByteArray("Vorlage: nur Kleinbuchstaben");
        QTest::newRow("upper case") << true << 2 << 0 << 0 << QByteArray("Vorlage: nur Gro\xDF" "buchstaben");
        QTest::newRow("upper case, no punctuation") << true << 2 << 0 << 1
                                                    << QByteArray("Vorlage: nur Gro\xDF" "buchstaben  ohne Satzzeichen");
        QTest::newRow("only blanks removed") << true << 0 << 1 << 0 << QByteArray("Vorlage:   ohne Leerzeichen");
        QTest::newRow("only punctuation removed") << true << 0 << 0 << 1 << QByteArray("Vorlage:   ohne Satzzeichen");
        QTest::newRow("everything") << true << 1 << 1 << 1
                                    << QByteArray("Vorlage: nur Kleinbuchstaben  ohne Leerzeichen  ohne Satzzeichen");
        QTest::newRow("lower case, no blanks") << true << 1 << 1 << 0
                                               << QByteArray("Vorlage: nur Kleinbuchstaben  ohne Leerzeichen");
    }
    void option_line()
    {
        QFETCH(bool, veraenderung);
        QFETCH(int, textvar);
        QFETCH(int, blank_option);
        QFETCH(int, punctuation_option);
        QFETCH(QByteArray, expected);
        state->veraenderung = veraenderung;
        state->textvar = textvar;
        state->Leerzeichen = blank_option;
        state->Satzzeichen = punctuation_option;
        protokoll_abschluss(*state);
        protokoll_auswertung(*state);
        QCOMPARE(line(*state, 24), expected);
        QCOMPARE(QByteArray::fromStdString(state->optionszeile), expected);
    }

    void ein_hut_example()
    {
        ein_hut_finished(*state);
        state->zeigen = 0;
        state->veraenderung = false;
        protokoll_abschluss(*state);
        protokoll_auswertung(*state);

        QCOMPARE(line(*state, 3), QByteArray("Ein Hut "));
        QCOMPARE(line(*state, 4), QByteArray("....<..#"));
        const QList<QByteArray> counts{
            "ges. Text erfordert:                  7 richtige Eingaben",
            "Arbeit beendet nach der        ( # )  7. richtigen Eingabe",
            "sofort richtige Eingaben:      ( . )  6",
            "zun\xE4" "chst falsche Eingaben:     ( ! )  1",
            "  incl. gro\xDF" "/klein-Fehler:    ( > < ) 1",
            "zun\xE4" "chst Zeigetaste gedr\xFC" "ckt:  ( z )  0 mal",
        };
        for (int i = 0; i < counts.size(); ++i) {
            QCOMPARE(line(*state, 25 + i), counts[i]);
            QCOMPARE(line(*state, 25 + i).size(), 38 + (i == 0 ? 1 + 18 : i == 1 ? 1 + 19 : i == 5 ? 1 + 4 : 1));
        }
    }

    // Counts are written in plain decimal with no padding and keep a minus sign, always starting
    // right after the 38-byte label.
    void count_values_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("zero") << 0 << QByteArray("0");
        QTest::newRow("several digits") << 1234 << QByteArray("1234");
        QTest::newRow("negative") << -5 << QByteArray("-5");
    }
    void count_values()
    {
        QFETCH(int, value);
        QFETCH(QByteArray, text);
        state->soll = value;
        state->zeigen = value;
        state->falsch = value;
        protokoll_auswertung(*state);
        QCOMPARE(line(*state, 25), QByteArray("ges. Text erfordert:                  ") + text + " richtige Eingaben");
        QCOMPARE(line(*state, 28), QByteArray("zun\xE4" "chst falsche Eingaben:     ( ! )  ") + text);
        QCOMPARE(line(*state, 30), QByteArray("zun\xE4" "chst Zeigetaste gedr\xFC" "ckt:  ( z )  ") + text + " mal");
    }

    // The name is padded with blanks to 10 bytes, and longer names are not cut, so an eleven-byte
    // name pushes the title one column right. The whole line is cut to 70 bytes: 6 + 35 + 20 = 61
    // bytes leave room for only 9 title bytes, so the date is lost.
    void head_line_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray title = blanks(20) + "TippNachProtokoll, 16.12.2026";
        QTest::newRow("Anna") << QByteArray("Anna") << "Name: Anna" + blanks(6) + title;
        QTest::newRow("ten characters") << QByteArray("Maximilian") << "Name: Maximilian" + title;
        QTest::newRow("eleven characters") << QByteArray("Maximiliane") << "Name: Maximiliane" + title;
        QTest::newRow("umlauts") << QByteArray("J\xFCrgen") << "Name: J\xFCrgen" + blanks(4) + title;
        QTest::newRow("empty") << QByteArray() << "Name: " + blanks(10) + title;
        const QByteArray long_text(35, 'x');
        QTest::newRow("35 characters, date lost")
            << long_text << ("Name: " + long_text + blanks(20) + "TippNachProtokoll, 16.12.2026").left(70);
    }
    void head_line()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, expected);
        protokoll_abschluss(*state);
        protokoll_kopf(*state, name.toStdString());
        QCOMPARE(line(*state, 1), expected);
        QVERIFY(line(*state, 2).isEmpty());
    }
    // "Name: Anna" is 10 bytes, padded with 6 blanks and then 20 more, so the title starts at
    // index 36. This holds without `protokoll_abschluss` having run.
    void anna_title_starts_in_column_37()
    {
        protokoll_kopf(*state, "Anna");
        QCOMPARE(line(*state, 1).indexOf("TippNach"), 36);
    }
    void head_line_may_be_built_again()
    {
        protokoll_abschluss(*state);
        protokoll_kopf(*state, "Anna");
        protokoll_kopf(*state, "Ben");
        QCOMPARE(line(*state, 1), "Name: Ben" + blanks(7) + blanks(20) + "TippNachProtokoll, 16.12.2026");
    }

    void long_lines_are_cut_after_70()
    {
        const std::string long_text = std::string(69, 'a') + "bc" + std::string(10, 'd');
        state->unveraendert[3] = long_text;
        state->marken[3] = std::string(80, '.');
        protokoll_abschluss(*state);
        QCOMPARE(line(*state, 7), QByteArray(69, 'a') + "b");
        QCOMPARE(line(*state, 8), QByteArray(70, '.'));
        protokoll_pfad(*state, "C:\\Daten\\" + std::string(80, 'p'));
        QCOMPARE(line(*state, 35), QByteArray("C:\\Daten\\") + QByteArray(61, 'p'));
        QVERIFY(line(*state, 34).isEmpty());
    }

    void early_end_keeps_the_lines_below()
    {
        state->unveraendert[1] = "Ein Hut ";
        state->unveraendert[2] = "Der Hund ";
        state->marken[1] = "...#";
        state->soll = 15;
        state->richtig = 3;
        protokoll_abschluss(*state);
        protokoll_auswertung(*state);
        QCOMPARE(line(*state, 4), QByteArray("...#"));
        QCOMPARE(line(*state, 5), QByteArray("Der Hund "));
        QVERIFY(line(*state, 6).isEmpty());
        QCOMPARE(line(*state, 26), QByteArray("Arbeit beendet nach der        ( # )  3. richtigen Eingabe"));
    }

private:
    // `clock` is declared before `clock_in_use`, so when the test object is destroyed the
    // `scoped_clock` goes first, before the clock it refers to.
    std::unique_ptr<fixed_clock> clock;
    std::optional<scoped_clock> clock_in_use;
    std::unique_ptr<shared_state> state;
};

QTEST_GUILESS_MAIN(tst_protocol)
#include "tst_protocol.moc"
