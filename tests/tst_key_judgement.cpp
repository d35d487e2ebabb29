// Key judgement of the copy-typing exercise, key by key, without a window.

#include <QtTest>

#include "base/cp1252.h"
#include "app/shared_state.h"
#include "surface/qt_text.h"
#include "surface/recording_surface.h"
#include "tests/test_support.h"
#include "typing/key_judgement.h"

namespace {

// In the key sequences of the tables this character stands for a press of "Text zeigen".
constexpr char16_t show_text_key = u'\u21D1';

// Runs the exercise as the typing window would, but draws onto three recording surfaces, so each
// test can compare the drawing calls a key caused; `ended` is set once an end step has been seen,
// and later keys are then dropped.
struct exercise {
    shared_state state;
    recording_surface window, ribox, varbox;
    // Must stay below the three surfaces it refers to, because members are built in declaration
    // order.
    tns_surfaces surfaces{window, ribox, varbox};
    bool ended = false;

    // Lines go to indexes 1 and up. `veraendert` gets only the lower-case form, blanks kept, so
    // tests with `changed` set can tell it from the model text in `varbox`.
    explicit exercise(const QStringList& lines, bool changed = false)
    {
        for (int k = 0; k < lines.size(); ++k) {
            state.unveraendert[k + 1] = to_cp1252(lines[k]);
            state.veraendert[k + 1] = cp1252_lower(to_cp1252(lines[k]));
        }
        state.textzeilen = static_cast<std::int32_t>(lines.size());
        state.veraenderung = changed;
        // Draws the boxes and resets position, marks and counters, so each exercise starts from
        // the same state.
        tns_einrichten(state, surfaces);
    }

    // Drops what was recorded so far, so a test sees only what the next key or step draws.
    void clear()
    {
        window.clear();
        ribox.clear();
        varbox.clear();
    }

    // Types like the window does: the end step stops the exercise at once.
    tasten_folge type(char32_t code_point)
    {
        // A code point outside the code page is still judged: it counts as a wrong key and is
        // drawn as "?".
        tasten_folge outcome = taste_bewerten(state, surfaces, cp1252_char(code_point));
        // The end step is taken here, as the window does, so marks gain their closing "#" as soon
        // as the last key is right.
        if (outcome.ende) {
            ende_markieren(state);
            ended = true;
        }
        return outcome;
    }

    // toUcs4 gives one value per character, so a character beyond the 16-bit range still counts as
    // one key. Keys after the end are not judged, and the show-text sign calls text_zeigen instead
    // of judging.
    void type(const QString& keys)
    {
        for (char32_t cp : keys.toUcs4()) {
            if (ended)
                return;
            if (cp == show_text_key)
                text_zeigen(state, ribox);
            else
                type(cp);
        }
    }

    // Trailing empty lines are cut, but empty lines in the middle stay. A passed-over blank-only
    // line therefore shows as "" between its neighbours, e.g. {"..", "", "..#"}.
    QStringList marks() const
    {
        QStringList list;
        for (int k = 1; k <= uebungszeilen_max; ++k)
            list << from_cp1252(state.marken[k]);
        while (!list.isEmpty() && list.last().isEmpty())
            list.removeLast();
        return list;
    }
};

QStringList ops(const recording_surface& s) { return to_list(s.operations); }

// The font set the model text in both boxes is drawn with.
const QStringList model_font_ops{"SetMapMode(MM_TEXT)", "SetTextAlign(0)",   "font_name(courier new)",
                                 "font_height(24)",     "font_colour(0,0,0)", "font_bold(1)"};
// Clears a box to white before its text is drawn again.
const QStringList box_background_ops{"pen_width(1)", "pen_colour(255,255,255)", "brush_colour(255,255,255)",
                                     "Rectangle(10,10,400,450)"};
// The opening of every key's drawing in the window: the white font colour first blanks the hint
// row.
const QStringList typed_font_ops{"SetMapMode(MM_TEXT)", "SetTextAlign(0)",          "font_name(courier new)",
                                 "font_height(26)",     "font_bold(1)",             "brush_colour(255,255,255)",
                                 "font_colour(255,255,255)"};

QStringList caret_ops(int x, int y) { return {"CreateCaret(13,2)", QString("SetCaretPos(%1,%2)").arg(x).arg(y), "ShowCaret()"}; }

}  // namespace

class tst_key_judgement : public QObject {
    Q_OBJECT
private slots:
    // Marks per position: "." right at once, "<" small for capital, ">" capital for small, "!" any
    // other wrong key, "z" text shown first, "#" end. The first error at a position decides its
    // mark.
    void typing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QList<int>>("counters");  // richtig, sofort, falsch, grossklein, zeigen
        QTest::addColumn<bool>("ended");
        const QString show_key(show_text_key);

        // E, i, n and blank are right at once; h for H gives "<", then H and u, t follow. That
        // makes 7 right keys, 6 of them at once, 1 wrong and 1 case error. The line's trailing
        // blank is never asked for, so t ends the last line.
        QTest::newRow("Ein Hut with h for H")
            << QStringList{"Ein Hut "} << "Ein hHut" << QStringList{"....<..#"} << QList<int>{7, 6, 1, 1, 0} << true;
        // Same keys, but a further line follows, so no end and no "#".
        QTest::newRow("Ein Hut not the last line")
            << QStringList{"Ein Hut ", "ab "} << "Ein hHut" << QStringList{"....<.."} << QList<int>{7, 6, 1, 1, 0} << false;
        // A blank is passed over only while the position has no mark yet; after a mark, or after a
        // wrong key, it is judged like any other key.
        QTest::newRow("blank as first key ignored")
            << QStringList{"ab "} << " a" << QStringList{"."} << QList<int>{1, 1, 0, 0, 0} << false;
        QTest::newRow("blank after a mark is judged")
            << QStringList{"ab "} << "a " << QStringList{".!"} << QList<int>{1, 1, 1, 0, 0} << false;
        QTest::newRow("blank after a wrong first key is judged")
            << QStringList{"ab "} << "x " << QStringList{"!"} << QList<int>{0, 0, 1, 0, 0} << false;
        QTest::newRow("Enter ignored everywhere")
            << QStringList{"ab "} << "\ra\r" << QStringList{"."} << QList<int>{1, 1, 0, 0, 0} << false;
        QTest::newRow("Backspace is a wrong key")
            << QStringList{"ab "} << "\ba" << QStringList{"!"} << QList<int>{1, 0, 1, 0, 0} << false;
        QTest::newRow("capital for small letter")
            << QStringList{"ab "} << "Aa" << QStringList{">"} << QList<int>{1, 0, 1, 1, 0} << false;
        QTest::newRow("small for capital")
            << QStringList{"Ab "} << "aA" << QStringList{"<"} << QList<int>{1, 0, 1, 1, 0} << false;
        QTest::newRow("small umlaut for capital")
            << QStringList{QStringLiteral("\u00C4pfel ")} << QStringLiteral("\u00E4") << QStringList{"<"} << QList<int>{0, 0, 1, 1, 0} << false;
        QTest::newRow("capital umlaut for small")
            << QStringList{QStringLiteral("\u00FCber ")} << QStringLiteral("\u00DC") << QStringList{">"} << QList<int>{0, 0, 1, 1, 0} << false;
        QTest::newRow("S for sharp s")
            << QStringList{QStringLiteral("\u00DFx ")} << "S" << QStringList{"!"} << QList<int>{0, 0, 1, 0, 0} << false;
        QTest::newRow("sharp s right")
            << QStringList{QStringLiteral("\u00DFx ")} << QStringLiteral("\u00DF") << QStringList{"."} << QList<int>{1, 1, 0, 0, 0} << false;
        QTest::newRow("comma for full stop")
            << QStringList{".x "} << "," << QStringList{"!"} << QList<int>{0, 0, 1, 0, 0} << false;
        QTest::newRow("three wrong then right")
            << QStringList{"ab "} << "xyza" << QStringList{"!"} << QList<int>{1, 0, 1, 0, 0} << false;
        // The later x and A at the same position neither change its ">" nor count again as wrong.
        QTest::newRow("case error then other errors keep the first mark")
            << QStringList{"ab "} << "AxAa" << QStringList{">"} << QList<int>{1, 0, 1, 1, 0} << false;
        // After the text is shown, position 2 is marked "z". The x there is not counted as wrong,
        // and b is right but not at once, giving counters 3, 2, 0, 0, 1.
        QTest::newRow("text shown before a position")
            << QStringList{"abc "} << "a" + show_key + "xbc" << QStringList{".z.#"} << QList<int>{3, 2, 0, 0, 1} << true;
        QTest::newRow("text shown before the first line's next line")
            << QStringList{"ab ", "cd "} << "ab" + show_key + "cd" << QStringList{"..", "z.#"} << QList<int>{4, 3, 0, 0, 1}
            << true;
        // c completes the last line, so the end comes at once and x, y, z are never judged.
        QTest::newRow("automatic end over two lines")
            << QStringList{"ab ", "c "} << "abcxyz" << QStringList{"..", ".#"} << QList<int>{3, 3, 0, 0, 0} << true;
        QTest::newRow("a character outside the code page is wrong")
            << QStringList{"ab "} << QStringLiteral("\u4E2Da") << QStringList{"!"} << QList<int>{1, 0, 1, 0, 0} << false;
        // With no lines, blank and Enter are still passed over; x is then judged wrong and ends
        // the exercise.
        QTest::newRow("no lines: the first judged key ends")
            << QStringList{} << " \rx" << QStringList{"!#"} << QList<int>{0, 0, 1, 0, 0} << true;
        QTest::newRow("a blank-only line is passed over")
            << QStringList{"Ab ", " ", "Cd "} << "AbCd" << QStringList{"..", "", "..#"} << QList<int>{4, 4, 0, 0, 0}
            << true;
        QTest::newRow("a blank-only first line is passed over")
            << QStringList{" ", "Ab "} << "Ab" << QStringList{"", "..#"} << QList<int>{2, 2, 0, 0, 0} << true;
        QTest::newRow("only blank-only lines: the first judged key ends")
            << QStringList{" ", " "} << " x" << QStringList{"!#"} << QList<int>{0, 0, 1, 0, 0} << true;
    }
    void typing()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, keys);
        QFETCH(QStringList, marks);
        QFETCH(QList<int>, counters);
        QFETCH(bool, ended);

        exercise e(lines);
        e.type(keys);
        QCOMPARE(e.marks(), (marks));
        const shared_state& s = e.state;
        QCOMPARE((QList<int>{s.richtig, s.sofort, s.falsch, s.grossklein, s.zeigen}), (counters));
        QCOMPARE(e.ended, (ended));
    }

    // Every counter, the position and each mark line start non-zero, so the test shows that set-up
    // clears them. soll is 9 + 2 = 11: "Der Hund." and "Ja", without each line's trailing blank.
    void setup_draws_and_resets()
    {
        shared_state state;
        for (int k = 1; k <= uebungszeilen_max; ++k)
            state.marken[k] = "..!";
        state.marken[uebungszeilen_max + 1] = "x";
        state.spalte = 5;
        state.zeile = 3;
        state.richtig = state.sofort = state.falsch = state.grossklein = state.zeigen = 9;
        state.unveraendert[1] = "Der Hund. ";
        state.unveraendert[2] = "Ja ";
        state.veraendert[1] = "derhund";
        state.veraendert[2] = "ja";
        state.textzeilen = 2;
        state.veraenderung = true;

        recording_surface window, ribox, varbox;
        tns_einrichten(state, {window, ribox, varbox});

        QCOMPARE(ops(varbox), (model_font_ops + box_background_ops + QStringList{"TextOut(20,13,derhund)", "TextOut(20,51,ja)"}));
        QCOMPARE(ops(ribox), (model_font_ops + box_background_ops + QStringList{"TextOut(20,13,Der Hund. )", "TextOut(20,51,Ja )"}));
        QCOMPARE(ops(window), (QStringList{"SetMapMode(MM_TEXT)", "pen_width(1)", "pen_colour(255,255,255)",
                                           "brush_colour(255,255,255)", "SetTextAlign(0)", "Rectangle(170,410,745,730)"}
                               + caret_ops(235, 442)));
        QCOMPARE(state.soll, (11));
        QCOMPARE(state.spalte, (0));
        QCOMPARE(state.zeile, (1));
        for (int k = 1; k <= uebungszeilen_max; ++k)
            QVERIFY2(state.marken[k].empty(), qPrintable(QString("line %1").arg(k)));
        QCOMPARE((QList<int>{state.richtig, state.sofort, state.falsch, state.grossklein, state.zeigen}),
                 (QList<int>{0, 0, 0, 0, 0}));
    }

    // Without a change the second box is never drawn; soll for "Ab " is 2.
    void setup_without_changes_leaves_varbox_alone()
    {
        exercise e({"Ab "}, false);
        QVERIFY(e.varbox.operations.empty());
        QCOMPARE(e.state.soll, (2));
    }

    // A right key only clears the model box; it does not redraw the model. In the window it blanks
    // the hint row at y 452, draws the letter green at y 422 (x 233 = 13 * 1 + 220), and sets the
    // caret before and after.
    void right_key_draws()
    {
        exercise e({"Ein Hut ", "Da "});
        e.clear();
        const tasten_folge f = e.type('E');
        QVERIFY(f.ausgewertet);
        QVERIFY(f.zeigen_frei);
        QVERIFY(!f.ende);
        QCOMPARE(ops(e.ribox), (QStringList{"SetMapMode(MM_TEXT)"} + box_background_ops));
        QCOMPARE(ops(e.window), (typed_font_ops + QStringList{"TextOut(233,452,      )", "font_colour(0,128,0)"}
                                    + caret_ops(248, 442) + QStringList{"TextOut(233,422,E)"} + caret_ops(248, 442)));
    }

    void wrong_key_draws_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("keys");  // the last one is the one looked at
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("s");
        QTest::newRow("h for H at position 5") << "Ein Hut " << "Ein h" << "h" << QStringLiteral("gro\u00DF!") << 5;
        QTest::newRow("E for e") << "ein " << "E" << "E" << "klein!" << 1;
        QTest::newRow("x for e") << "ein " << "x" << "x" << "!" << 1;
        QTest::newRow("outside the code page shown as ?") << "ein " << QStringLiteral("\u4E2D") << "?" << "!" << 1;
        QTest::newRow("blank in the middle") << "ein " << "e " << " " << "!" << 2;
    }
    // A wrong key draws the typed character red in the typed row and the hint below it, both at x
    // = 13 * s + 220. It redraws the model with "!" at 13 * s + 6, y 33, and leaves the column at
    // s - 1. For h at position 5: x 285, model mark at 71.
    void wrong_key_draws()
    {
        QFETCH(QString, line);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        QFETCH(int, s);

        exercise e({line, "zwei "});
        e.type(keys.left(keys.size() - 1));
        e.clear();
        const tasten_folge f = e.type(keys.toUcs4().last());
        QVERIFY(f.ausgewertet);
        QVERIFY(!f.zeigen_frei);
        QVERIFY(!f.ende);
        const int x = 13 * s + 220;
        QCOMPARE(ops(e.window), (typed_font_ops + QStringList{QString("TextOut(%1,452,      )").arg(x), "font_colour(255,0,0)",
                                                             QString("TextOut(%1,422,%2)").arg(x).arg(typed),
                                                             QString("TextOut(%1,452,%2)").arg(x).arg(hint)}));
        QCOMPARE(ops(e.ribox), (QStringList{"SetMapMode(MM_TEXT)"} + box_background_ops + model_font_ops
                                   + QStringList{"TextOut(20,13," + line + ")", "TextOut(20,51,zwei )",
                                                 QString("TextOut(%1,33,!)").arg(13 * s + 6)}));
        QCOMPARE(e.state.spalte, (s - 1));
    }

    void ignored_keys_draw_nothing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<char>("key");
        QTest::newRow("Enter at the start") << "" << '\r';
        QTest::newRow("Enter in the line") << "ab" << '\r';
        QTest::newRow("blank at the start") << "" << ' ';
        QTest::newRow("blank at the start of line 2") << "abc" << ' ';
    }
    // An ignored key draws nothing and changes neither position, marks nor counters.
    void ignored_keys_draw_nothing()
    {
        QFETCH(QString, before);
        QFETCH(char, key);
        exercise e({"abc ", "d e "});
        e.type(before);
        const shared_state was = e.state;
        const QStringList marks_before = e.marks();
        e.clear();
        // The cast keeps a char above 127 from turning into a negative value on the way to
        // char32_t.
        const tasten_folge f = e.type(static_cast<unsigned char>(key));
        QVERIFY(!f.ausgewertet);
        QVERIFY(e.window.operations.empty());
        QVERIFY(e.ribox.operations.empty());
        QCOMPARE(e.state.spalte, (was.spalte));
        QCOMPARE(e.state.zeile, (was.zeile));
        QCOMPARE(e.marks(), (marks_before));
        QCOMPARE(e.state.richtig, (was.richtig));
    }

    void caret_follows_the_text_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<int>("zeile");
        QTest::newRow("start") << "" << 0 << 1;
        QTest::newRow("after E") << "E" << 1 << 1;
        QTest::newRow("after a wrong key") << "Ex" << 1 << 1;
        QTest::newRow("after the sixth") << "Ein Hu" << 6 << 1;
        QTest::newRow("after the seventh: next line") << "Ein Hut" << 0 << 2;
        QTest::newRow("in line 2") << "Ein HutD" << 1 << 2;
    }
    // After a wrong key the last call is the hint at x 246 = 13 * 2 + 220, not the caret, since
    // the caret stays where it was.
    void caret_follows_the_text()
    {
        QFETCH(QString, keys);
        QFETCH(int, spalte);
        QFETCH(int, zeile);
        exercise e({"Ein Hut ", "Da "});
        e.type(keys);
        QCOMPARE(e.state.spalte, (spalte));
        QCOMPARE(e.state.zeile, (zeile));
        const QStringList w = ops(e.window);
        QCOMPARE(w.filter("SetCaretPos").last(), (caret_ops(13 * spalte + 235, 30 * zeile + 412)[1]));
        QCOMPARE(w.last(), (keys.endsWith('x') ? QString("TextOut(246,452,!)") : QString("ShowCaret()")));
    }

    // The right b ends the exercise: its one caret step goes to x 261 = 13 * 2 + 235, and the line
    // stays 1.
    void last_key_leaves_the_caret()
    {
        exercise e({"ab "});
        e.type('a');
        e.clear();
        const tasten_folge f = e.type('b');
        QVERIFY(f.ende);
        // Only the caret step of every right key, none for a further line.
        QCOMPARE(ops(e.window).filter("SetCaretPos"), (QStringList{"SetCaretPos(261,442)"}));
        QCOMPARE(e.state.zeile, (1));
        QCOMPARE(e.marks(), (QStringList{"..#"}));
    }

    // The model is drawn again without clearing the box first, the window is not touched, and the
    // next position (after a) gets "z".
    void text_zeigen_draws_the_model()
    {
        exercise e({"ab ", "cd "});
        e.type('a');
        e.clear();
        text_zeigen(e.state, e.ribox);
        QCOMPARE(ops(e.ribox), (model_font_ops + QStringList{"TextOut(20,13,ab )", "TextOut(20,51,cd )"}));
        QVERIFY(e.window.operations.empty());
        QCOMPARE(e.state.zeigen, (1));
        QCOMPARE(e.marks(), (QStringList{".z"}));
    }

    void early_end_marks_the_current_line()
    {
        exercise e({"abc ", "def ", "ghi "});
        e.type("abcdX");
        ende_markieren(e.state);
        QCOMPARE(e.marks(), (QStringList{"...", ".!#"}));
        QCOMPARE(e.state.marken[3], (std::string()));
    }

    void end_at_the_start()
    {
        exercise e({"abc "});
        ende_markieren(e.state);
        QCOMPARE(e.marks(), (QStringList{"#"}));
    }

    // Set-up clears the first run's marks, but `ended` belongs to the helper and has to be reset
    // by hand before the second run.
    void second_exercise_starts_afresh()
    {
        exercise e({"ab ", "cd ", "ef "});
        e.type(QString("abcdx"));
        e.state.unveraendert[2].clear();
        e.state.unveraendert[3].clear();
        e.state.unveraendert[1] = "xy ";
        e.state.textzeilen = 1;
        tns_einrichten(e.state, e.surfaces);
        QVERIFY(e.marks().isEmpty());
        QCOMPARE(e.state.soll, (2));
        e.ended = false;
        e.type(QString("xy"));
        QCOMPARE(e.marks(), (QStringList{"..#"}));
        QCOMPARE(e.state.richtig, (2));
    }
};

// Only recording surfaces are drawn on, so no application object is created.
QTEST_APPLESS_MAIN(tst_key_judgement)
#include "tst_key_judgement.moc"
