// Which characters trip a pupil, counted from the marks under the exercise lines: every kind
// of mark, umlauts and blanks, a stopped exercise, a hand-edited file left out; the pupil's
// newest protocols; the list of weakest characters; the keyboard's keys and colours as drawn
// on a window and on paper; the practice words chosen from a small word list.

#include <QtTest>
#include <algorithm>
#include <map>
#include <set>

#include "base/cp1252.h"
#include "overview/tastatur_bild.h"
#include "overview/uebungswoerter.h"
#include "overview/zeichen_fehler.h"
#include "surface/qt_text.h"
#include "surface/recording_surface.h"
#include "tests/test_support.h"

namespace {

// Turns the Qt byte lists of the data rows into the std::string vectors that zeichen_zaehlen and
// woerter_aus take, keeping the order and each byte as it is, so Windows-1252 umlauts such as \xE4
// reach the code under test unchanged.
std::vector<std::string> bytes_list(const QList<QByteArray>& lines)
{
    std::vector<std::string> out;
    for (const QByteArray& l : lines)
        out.push_back(l.toStdString());
    return out;
}

// Every character that came up, in byte order: "H:1/1/1/0" is occurrences / wrong / case
// errors / shown first.
QString counts_text(const fehlerbild& b)
{
    QStringList parts;
    // Walking all 256 byte values gives the text its fixed byte order. Blank (0x20) comes before
    // capitals, capitals before small letters, and umlauts above 0x7F come last. This is why the
    // umlaut row expects Ö and ä after r.
    for (int c = 0; c < 256; ++c) {
        const zeichen_zahlen& z = b.zeichen[c];
        // A character whose four counts are all zero is left out, so characters never reached do
        // not appear, and a picture with nothing counted gives the empty text the "ended before
        // the first key" row expects.
        if (z.vorkommen == 0 && z.falsch == 0 && z.grossklein == 0 && z.gezeigt == 0)
            continue;
        // The byte is turned into a letter through from_cp1252, while the expected strings in the
        // data rows are UTF-8 literals. So \xD6 in a line shows up as the UTF-8 pair \xC3\x96 in
        // the expected counts.
        parts << from_cp1252(std::string(1, char(c))) + QString(":%1/%2/%3/%4").arg(z.vorkommen).arg(z.falsch).arg(z.grossklein).arg(z.gezeigt);
    }
    return parts.join(' ');
}

// A pupil's protocol with the given exercise lines and marks; the reader's other figures do
// not matter to the counting.
protokoll_eintrag entry(int number, const QList<QByteArray>& lines, const QList<QByteArray>& marks, bool readable = true)
{
    protokoll_eintrag e;
    e.nummer = number;
    // The number is padded to two digits, so entry 3 gets the file name "03.txt".
    e.datei = QString("%1.txt").arg(number, 2, 10, QChar('0')).toStdString();
    // A protocol with readable false stands for a damaged file that the reader could not make
    // sense of.
    e.lesung.lesbar = readable;
    e.lesung.werte.zeilen = bytes_list(lines);
    e.lesung.werte.marken = bytes_list(marks);
    return e;
}

// Sets only the characters listed. Every other character keeps what a default-built fehlerbild
// holds.
fehlerbild with_counts(const std::map<unsigned char, zeichen_zahlen>& counts)
{
    fehlerbild b;
    for (const auto& [c, z] : counts)
        b.zeichen[c] = z;
    return b;
}

// The operation just before `op` that sets the brush, or an empty text.
QString brush_before(const QStringList& ops, const QString& op)
{
    // indexOf gives -1 when op was never drawn. The loop then does not run and the empty text
    // returned makes the caller's comparison with a colour fail.
    const int i = ops.indexOf(op);
    // Searching backwards finds the nearest earlier brush setting, which is the brush last set
    // before op was recorded.
    for (int j = i - 1; j >= 0; --j)
        if (ops[j].startsWith("brush_colour("))
            return ops[j];
    return {};
}

}  // namespace

// The test data rows are named in English, and the columns are named after the fields they fill.
class tst_character_errors : public QObject {
    Q_OBJECT
private slots:
    // Marks stand under the characters of their line. From the rows: '.' is right, '!' is wrong,
    // '<' and '>' are wrong with a case error, 'z' is shown first, and '#' marks where the
    // exercise ended, whose character is not counted.
    void counting_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QList<QByteArray>>("marks");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<QString>("counts");
        // Trace: E, i, n, blank, u and t get '.' and count once each. H gets '<', which counts it
        // as an occurrence, as wrong and as a case error. The final blank stands under '#' and is
        // not counted, so the blank shows 1.
        QTest::newRow("Ein Hut finished: one case error on H") << QList<QByteArray>{"Ein Hut "} << QList<QByteArray>{"....<..#"} << true << " :1/0/0/0 E:1/0/0/0 H:1/1/1/0 i:1/0/0/0 n:1/0/0/0 t:1/0/0/0 u:1/0/0/0";
        QTest::newRow("stopped after three: the rest never reached") << QList<QByteArray>{"Ein Hut "} << QList<QByteArray>{"...#"} << true << "E:1/0/0/0 i:1/0/0/0 n:1/0/0/0";
        QTest::newRow("stopped in the first of two lines") << QList<QByteArray>{"ab ", "cd "} << QList<QByteArray>{".!#", ""} << true << "a:1/0/0/0 b:1/1/0/0";
        QTest::newRow("stopped on a wrong first try") << QList<QByteArray>{"ab "} << QList<QByteArray>{"!#"} << true << "a:1/1/0/0";
        QTest::newRow("umlauts: wrong and case error") << QList<QByteArray>{"B\xE4r \xD6l "} << QList<QByteArray>{".!..<.#"} << true << " :1/0/0/0 B:1/0/0/0 l:1/0/0/0 r:1/0/0/0 \xC3\x96:1/1/1/0 \xC3\xA4:1/1/0/0";
        QTest::newRow("capital typed for a small letter") << QList<QByteArray>{"aa "} << QList<QByteArray>{">.#"} << true << "a:2/1/1/0";
        QTest::newRow("text shown first: no first try") << QList<QByteArray>{"ab "} << QList<QByteArray>{"z.#"} << true << "a:1/0/0/1 b:1/0/0/0";
        // Line one's trailing blank has no mark and is not counted, and line two's blank is under
        // '#'. That leaves one blank. The four a's are three in line one plus one in line two, two
        // of them wrong ('!' and '>'), and one of those a case error.
        QTest::newRow("one character over two lines") << QList<QByteArray>{"aa a ", "a "} << QList<QByteArray>{"!..>", ".#"} << true << " :1/0/0/0 a:4/2/1/0";
        QTest::newRow("blanks and punctuation count as keys") << QList<QByteArray>{"Ja, so. "} << QList<QByteArray>{"..!!...#"} << true << " :1/1/0/0 ,:1/1/0/0 .:1/0/0/0 J:1/0/0/0 a:1/0/0/0 o:1/0/0/0 s:1/0/0/0";
        // The lone blank of the middle line does count, with its '!', while line one's unmarked
        // trailing blank does not: blank 1/1.
        QTest::newRow("a line of its blank alone, reached with a wrong key") << QList<QByteArray>{"a ", " ", "b "} << QList<QByteArray>{".", "!", ".#"} << true << " :1/1/0/0 a:1/0/0/0 b:1/0/0/0";
        QTest::newRow("ended before the first key") << QList<QByteArray>{"ab "} << QList<QByteArray>{"#"} << true << "";
        QTest::newRow("a long line cut after 70 with its marks") << QList<QByteArray>{QByteArray(70, 'x')} << QList<QByteArray>{QByteArray(70, '.')} << true << "x:70/0/0/0";
        // Each of these rows is left uncounted, so zeichen_zaehlen returns no value. The reasons
        // are an unknown mark, more marks than characters, marks after '#' in the same or a later
        // line, or marks under an empty line.
        QTest::newRow("a mark the program never writes") << QList<QByteArray>{"ab "} << QList<QByteArray>{".x#"} << false << "";
        QTest::newRow("more marks than characters") << QList<QByteArray>{"ab "} << QList<QByteArray>{"....#"} << false << "";
        QTest::newRow("marks after the end in its line") << QList<QByteArray>{"abc "} << QList<QByteArray>{".#."} << false << "";
        QTest::newRow("marks in a line after the end") << QList<QByteArray>{"ab ", "cd "} << QList<QByteArray>{".#", "."} << false << "";
        QTest::newRow("marks under an empty line") << QList<QByteArray>{""} << QList<QByteArray>{".#"} << false << "";
    }
    void counting()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QList<QByteArray>, marks);
        QFETCH(bool, counted);
        QFETCH(QString, counts);
        // A valid single exercise must report exactly one protocol behind its counts.
        const std::optional<fehlerbild> b = zeichen_zaehlen(bytes_list(lines), bytes_list(marks));
        QCOMPARE(b.has_value(), counted);
        if (b) {
            QCOMPARE(counts_text(*b), counts);
            QCOMPARE(b->protokolle, 1);
        }
    }

    void newest_protocols_of_a_pupil_data()
    {
        QTest::addColumn<int>("letzte");
        QTest::addColumn<QString>("counts");
        QTest::addColumn<int>("protokolle");
        QTest::addColumn<int>("uebergangen");
        // With all protocols, entries 3, 1 and 2 count: a is 2 with 1 wrong, b is 1 wrong and c is
        // 1 right. Entry 5 with its unknown mark 'x' is the one passed over, and the unreadable
        // entry 4 is in neither figure.
        QTest::newRow("all") << int(alle_protokolle) << "a:2/1/0/0 b:1/1/0/0 c:1/0/0/0" << 3 << 1;
        // The newest protocols are taken by place in the list, not by number. The last two places
        // hold entries 2 and 5, which gives c alone with one protocol and entry 5 passed over.
        // Taking the highest numbers, 4 and 5, would have counted nothing.
        QTest::newRow("the newest two, one of them hand-edited") << 2 << "c:1/0/0/0" << 1 << 1;
        QTest::newRow("the newest one") << 1 << "" << 0 << 1;
        QTest::newRow("more than there are") << 10 << "a:2/1/0/0 b:1/1/0/0 c:1/0/0/0" << 3 << 1;
    }
    void newest_protocols_of_a_pupil()
    {
        QFETCH(int, letzte);
        QFETCH(QString, counts);
        QFETCH(int, protokolle);
        QFETCH(int, uebergangen);
        // Oldest first, as the folder is read; a damaged file among them counts nowhere.
        schueler_ordner s;
        s.name = "Anna";
        s.eintraege.push_back(entry(3, {"a "}, {"!#"}));
        s.eintraege.push_back(entry(1, {"ab "}, {".!#"}));
        // The damaged entry sits between the others so that the newest-two row still reaches past
        // it to entry 2.
        s.eintraege.push_back(entry(4, {"zz "}, {"!!#"}, false));
        s.eintraege.push_back(entry(2, {"c "}, {".#"}));
        s.eintraege.push_back(entry(5, {"d "}, {"x#"}));
        const fehlerbild b = fehlerbild_von(s, letzte);
        QCOMPARE(counts_text(b), counts);
        QCOMPARE(b.protokolle, protokolle);
        QCOMPARE(b.uebergangen, uebergangen);
    }

    // Expected order: ä 6, B 4, a 4, ß 2, blank 2. e has no errors and is dropped. The ties here
    // go to the higher share: B 4 of 9 before a 4 of 10, and ß 2 of 3 before blank 2 of 30.
    void weakest_list()
    {
        const fehlerbild b = with_counts({
            {0xE4, {14, 6, 0, 0}},  // ä
            {'B', {9, 4, 4, 0}},
            {'a', {12, 4, 1, 2}},
            {' ', {30, 2, 0, 0}},
            {'e', {40, 0, 0, 0}},
            {0xDF, {3, 2, 0, 0}},  // ß
        });
        QStringList texts;
        for (unsigned char c : schwaechste_zeichen(b))
            texts << from_cp1252(schwaeche_text(b, c));
        QCOMPARE(texts, (QStringList{
                            QString::fromUtf8("ä: 6 von 14 falsch"),
                            QString::fromUtf8("B/b: 4 Groß-/Kleinfehler"),
                            QString::fromUtf8("a: 4 von 10 falsch, davon 1 Groß-/Kleinfehler"),
                            QString::fromUtf8("ß: 2 von 3 falsch"),
                            QString::fromUtf8("Leertaste: 2 von 30 falsch"),
                        }));
    }

    void character_names_data()
    {
        QTest::addColumn<QByteArray>("zeichen");
        QTest::addColumn<QString>("name");
        QTest::newRow("blank") << QByteArray(" ") << "Leertaste";
        QTest::newRow("full stop") << QByteArray(".") << "Punkt";
        QTest::newRow("comma") << QByteArray(",") << "Komma";
        QTest::newRow("quote") << QByteArray("\"") << QString::fromUtf8("Anführungszeichen");
        QTest::newRow("letter") << QByteArray("q") << "q";
        QTest::newRow("umlaut") << QByteArray("\xDC") << QString::fromUtf8("Ü");
        QTest::newRow("digit") << QByteArray("7") << "7";
    }
    void character_names()
    {
        QFETCH(QByteArray, zeichen);
        QFETCH(QString, name);
        // The cast makes bytes above 0x7F, such as \xDC, arrive as 220 and not as a negative char.
        QCOMPARE(from_cp1252(zeichen_name(static_cast<unsigned char>(zeichen[0]))), name);
    }

    void weakest_list_keeps_ten()
    {
        fehlerbild b;
        // a gets 'm' − 'a' = 12 wrong and l gets 1, all of 20 occurrences. This is twelve letters
        // with strictly falling errors.
        for (char c = 'a'; c <= 'l'; ++c)
            b.zeichen[static_cast<unsigned char>(c)] = {20, 'm' - c, 0, 0};
        const auto weakest = schwaechste_zeichen(b);
        // Only ten are kept, from a (12 wrong) to j (3 wrong). k and l drop out.
        QCOMPARE(int(weakest.size()), 10);
        QCOMPARE(char(weakest.front()), 'a');
        QCOMPARE(char(weakest.back()), 'j');
    }

    void key_of_a_character_data()
    {
        QTest::addColumn<QByteArray>("zeichen");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("row");
        QTest::newRow("small a") << QByteArray("a") << 7 << 2;
        QTest::newRow("capital A on the same key") << QByteArray("A") << 7 << 2;
        QTest::newRow("at sign: AltGr on q") << QByteArray("@") << 6 << 1;
        QTest::newRow("euro sign: AltGr on e") << QByteArray("\x80") << 14 << 1;
        QTest::newRow("blank: the space bar") << QByteArray(" ") << 13 << 4;
        QTest::newRow("umlaut ae") << QByteArray("\xE4") << 47 << 2;
        QTest::newRow("capital umlaut Oe") << QByteArray("\xD6") << 43 << 2;
        QTest::newRow("sharp s") << QByteArray("\xDF") << 44 << 0;
        QTest::newRow("question mark: Shift on sharp s") << QByteArray("?") << 44 << 0;
        QTest::newRow("backslash: AltGr on sharp s") << QByteArray("\\") << 44 << 0;
        QTest::newRow("z where QWERTY has y") << QByteArray("z") << 26 << 1;
        QTest::newRow("y at the bottom left") << QByteArray("y") << 9 << 3;
        QTest::newRow("hash key") << QByteArray("#") << 51 << 2;
        QTest::newRow("less than beside Shift") << QByteArray("<") << 5 << 3;
        // é has no key, so taste_von returns a null pointer, which the test turns into -1 for both
        // place and row.
        QTest::newRow("e acute: no key of its own") << QByteArray("\xE9") << -1 << -1;
    }
    void key_of_a_character()
    {
        QFETCH(QByteArray, zeichen);
        QFETCH(int, x);
        QFETCH(int, row);
        const taste* t = taste_von(static_cast<unsigned char>(zeichen[0]));
        QCOMPARE(t ? t->x : -1, x);
        QCOMPARE(t ? t->reihe : -1, row);
    }

    // The layout table: no character on two keys, no two keys on one place, every row as wide
    // as the keyboard.
    void keyboard_table()
    {
        // Collects every character from the plain, Shift and AltGr places of all keys. A zero byte
        // is an empty place and is skipped.
        std::set<char> seen;
        for (const taste& t : tastatur)
            for (char c : {t.unten, t.oben, t.altgr})
                if (c) {
                    // insert reports false when the character is already on another key, and the
                    // message then names that character.
                    QVERIFY2(seen.insert(c).second, qPrintable(from_cp1252(std::string(1, c))));
                }
        for (int row = 0; row < 5; ++row) {
            std::vector<std::pair<int, int>> spans;
            for (const taste& t : tastatur)
                if (t.reihe <= row && row < t.reihe + t.hoehe)
                    spans.push_back({t.x, t.x + t.breite});
            std::sort(spans.begin(), spans.end());
            // After sorting by left edge, each key must start no earlier than the previous one
            // ends, so keys in a row never overlap.
            for (std::size_t i = 1; i < spans.size(); ++i)
                QVERIFY2(spans[i].first >= spans[i - 1].second, qPrintable(QString("row %1 at %2").arg(row).arg(spans[i].first)));
            // The rightmost key of every row must end at 60, the keyboard's width in units.
            QCOMPARE(spans.back().second, 60);
        }
        // Each small letter a to z must have a key.
        for (char c = 'a'; c <= 'z'; ++c)
            QVERIFY(taste_von(static_cast<unsigned char>(c)));
    }

    void colour_band_data()
    {
        QTest::addColumn<int>("vorkommen");
        QTest::addColumn<int>("falsch");
        QTest::addColumn<int>("gezeigt");
        QTest::addColumn<int>("stufe");
        QTest::newRow("never typed") << 0 << 0 << 0 << 5;
        // Two occurrences both shown first leave no first try, so the key falls into band 5, the
        // same as never typed.
        QTest::newRow("only shown: no first try") << 2 << 0 << 2 << 5;
        QTest::newRow("all right") << 10 << 0 << 0 << 0;
        // Worked bands: 1 of 20 (5 %) gives band 1, 1 of 10 gives band 2, 1 of 4 and 1 of 3 give
        // band 3, and 1 of 2 gives band 4.
        QTest::newRow("one in twenty") << 20 << 1 << 0 << 1;
        QTest::newRow("one in ten") << 10 << 1 << 0 << 2;
        QTest::newRow("one in three") << 3 << 1 << 0 << 3;
        QTest::newRow("one in four") << 4 << 1 << 0 << 3;
        QTest::newRow("one in two") << 2 << 1 << 0 << 4;
        // Three occurrences with one shown leave two first tries. One of them is wrong, which is
        // half, so band 4.
        QTest::newRow("one in two first tries, one shown") << 3 << 1 << 1 << 4;
    }
    void colour_band()
    {
        QFETCH(int, vorkommen);
        QFETCH(int, falsch);
        QFETCH(int, gezeigt);
        QFETCH(int, stufe);
        // grossklein is passed as 0, so the band depends only on occurrences, wrong first tries
        // and shown characters.
        QCOMPARE(farbstufe_von({vorkommen, falsch, 0, gezeigt}), stufe);
    }

    // The keys of ä (6 of 14 wrong), B and b (4 of 9 and 0 of 11: one key), an untyped key and
    // a key without characters, on a window of the picture's own size and on paper.
    void keyboard_drawing_data()
    {
        QTest::addColumn<bool>("paper");
        QTest::addColumn<QString>("ae_key");
        QTest::addColumn<QString>("ae_label");
        QTest::addColumn<QString>("b_key");
        QTest::addColumn<QString>("q_key");
        QTest::addColumn<QString>("tab_key");
        // At the picture's own size, x and row map to 10 and 40 with 2 left free on each side. ä
        // at x 47, row 2 gives 472,82 to 508,118, and its right edge 51 is where the # key starts.
        QTest::newRow("window") << false << "Rectangle(472,82,508,118)" << QString::fromUtf8("TextOut(476,84,Ä)") << "Rectangle(252,122,288,158)" << "Rectangle(62,42,98,78)" << "Rectangle(2,42,58,78)";
        // On paper each window coordinate is multiplied by 3 from the origin (100, −900), with y
        // growing downwards as negative values. For example, 472 gives 100 + 1416 = 1516 and 82
        // gives −900 − 246 = −1146.
        QTest::newRow("paper, 0.3 mm a unit") << true << "Rectangle(1516,-1146,1624,-1254)" << QString::fromUtf8("TextOut(1528,-1152,Ä)") << "Rectangle(856,-1266,964,-1374)" << "Rectangle(286,-1026,394,-1134)" << "Rectangle(106,-1026,274,-1134)";
    }
    void keyboard_drawing()
    {
        QFETCH(bool, paper);
        QFETCH(QString, ae_key);
        QFETCH(QString, ae_label);
        QFETCH(QString, b_key);
        QFETCH(QString, q_key);
        QFETCH(QString, tab_key);
        // B and b share one key, so their counts add up to 4 wrong of 20 first tries for that key.
        const fehlerbild b = with_counts({{0xE4, {14, 6, 0, 0}}, {'B', {9, 4, 4, 0}}, {'b', {11, 0, 0, 0}}});
        recording_surface s;
        if (paper)
            tastatur_drucken(s, b, 100, -900, 3);
        else
            tastatur_zeichnen(s, b, tastatur_breite, tastatur_hoehe);
        const QStringList ops = to_list(s.operations);
        QVERIFY2(ops.contains(ae_key), qPrintable(ops.join('\n')));
        // ä has 6 of 14 wrong, about 43 %, which puts it in the 25–49 % band.
        QCOMPARE(brush_before(ops, ae_key), "brush_colour(255,160,80)");  // 25-49 %
        QVERIFY(ops.contains(ae_label));
        QCOMPARE(brush_before(ops, b_key), "brush_colour(255,220,100)");  // 4 of 20: 10-24 %
        QCOMPARE(brush_before(ops, q_key), "brush_colour(205,205,205)");  // never typed
        QCOMPARE(brush_before(ops, tab_key), "brush_colour(240,240,240)");
        // The legend names every band.
        for (const farbstufe& f : farbstufen)
            QVERIFY2(ops.filter(QRegularExpression(",\\Q" + from_cp1252(f.text) + "\\E\\)$")).size() == 1, qPrintable(from_cp1252(f.text)));
        // A SetMapMode call comes first only when drawing on the window, never on paper.
        QCOMPARE(ops.first().startsWith("SetMapMode"), !paper);
    }

    // The picture keeps its shape in any rectangle and stays inside it.
    void keyboard_fits_its_rectangle_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("hoehe");
        QTest::newRow("wide") << 1200 << 250;
        QTest::newRow("tall") << 300 << 600;
        QTest::newRow("tiny") << 3 << 2;
    }
    void keyboard_fits_its_rectangle()
    {
        QFETCH(int, breite);
        QFETCH(int, hoehe);
        recording_surface s;
        tastatur_zeichnen(s, {}, breite, hoehe);
        QRegularExpression rect("^Rectangle\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+)\\)$");
        int rects = 0;
        for (const QString& op : to_list(s.operations)) {
            const auto m = rect.match(op);
            if (!m.hasMatch())
                continue;
            ++rects;
            for (int i = 1; i <= 4; ++i) {
                const int v = m.captured(i).toInt();
                // Odd captures (left, right) are checked against the width and even ones (top,
                // bottom) against the height, all from 0.
                QVERIFY2(v >= 0 && v <= ((i % 2) ? breite : hoehe), qPrintable(op));
            }
        }
        // One rectangle more than the keys and legend bands together must be drawn, even in the
        // tiny 3 by 2 area.
        QCOMPARE(rects, 1 + int(tastatur.size()) + int(farbstufen.size()));
    }

    void word_list_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QList<QByteArray>>("words");
        // The UTF-8 umlaut and sharp s come out as single Windows-1252 bytes. The octal \337 is
        // the same byte as \xDF.
        QTest::newRow("umlauts and sharp s to Windows-1252") << QByteArray("B\xC3\xA4r\nStra\xC3\x9F" "e\n") << QList<QByteArray>{"B\xE4r", "Stra\337e"};
        QTest::newRow("CR LF line ends") << QByteArray("Haus\r\nBaum\r\n") << QList<QByteArray>{"Haus", "Baum"};
        QTest::newRow("a last line without line end") << QByteArray("Haus\nBaum") << QList<QByteArray>{"Haus", "Baum"};
        QTest::newRow("foreign accents and other scripts left out") << QByteArray("Caf\xC3\xA9\n\xD0\x9C\xD0\xB8\xD1\x80\nTee\n") << QList<QByteArray>{"Tee"};
        QTest::newRow("abbreviations and inner capitals left out") << QByteArray("ABC\nMwSt\nOpa\n") << QList<QByteArray>{"Opa"};
        // Two letters are too few and thirteen too many, while three letters pass.
        QTest::newRow("too short and too long left out") << QByteArray("Ei\nStra\xC3\x9F" "enbahnen\nEis\n") << QList<QByteArray>{"Eis"};
        QTest::newRow("hyphen, apostrophe and digits left out") << QByteArray("E-Mail\ngeht's\nA4\nTag\n") << QList<QByteArray>{"Tag"};
        QTest::newRow("broken UTF-8 left out") << QByteArray("B\xC3\nHund\n") << QList<QByteArray>{"Hund"};
        QTest::newRow("each word once") << QByteArray("Hund\nHund\n") << QList<QByteArray>{"Hund"};
        // A word is dropped when it is another listed word plus s or es. Bades and Hauses go,
        // while Baums stays because Baum is not listed, and Kreis stays. The rest keep the file's
        // order.
        QTest::newRow("an added -s or -es gives way to the word") << QByteArray("Haus\nBad\nBades\nHauses\nBaums\nKreis\n") << QList<QByteArray>{"Haus", "Bad", "Baums", "Kreis"};
    }
    void word_list()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QList<QByteArray>, words);
        QCOMPARE(woerter_aus(utf8.toStdString()), bytes_list(words));
    }

    // A missing word list gives no value at all, not an empty list.
    void word_list_file_missing() { QVERIFY(!woerter_lesen("/nonexistent/ngerman").has_value()); }

    // A pupil weak in ä (6 of 14 wrong), in capital B (4 case errors) and a little in u (2 of
    // 10); e with one slip in 50 is no weak letter, nor is the full stop, which no word holds:
    // the lines the small list gives, word by word, ä and B with the most words.
    void practice_lines_for_weak_ae_and_b()
    {
        // ZORBEL_TEST_DATA is pasted in front of the path as a string literal, so the small word
        // list is read from the test data folder.
        const auto words = woerter_lesen(QString(ZORBEL_TEST_DATA "/overview/woerter.txt").toStdString());
        QVERIFY(words);
        const fehlerbild b = with_counts({{0xE4, {14, 6, 0, 0}}, {'B', {9, 4, 4, 0}}, {'e', {50, 1, 0, 0}}, {'u', {10, 2, 0, 0}}, {'.', {5, 3, 0, 0}}});
        // e at 1 of 50 is too weak a share to count, and the full stop is not a letter. This
        // leaves ä, B and u, in that order.
        QCOMPARE(uebungsbuchstaben(b), (std::vector<char>{'\xE4', 'B', 'u'}));
        const std::vector<std::string> lines = uebungszeilen_von(b, *words);
        QStringList practice_texts;
        for (const std::string& z : lines)
            practice_texts << from_cp1252(z);
        // The list runs out of words with these letters before ten lines are full.
        QCOMPARE(practice_texts, (QStringList{
                            QString::fromUtf8("Bäume Bälle Bänke Mäuse Blatt"),
                            QString::fromUtf8("Häuser Zähne Biene Gäste Räder"),
                            QString::fromUtf8("Bäcker Buch Fähre Baum Käse"),
                            QString::fromUtf8("Lämmer Bett Maus Dächer Boot"),
                            QString::fromUtf8("Wälder Blätter Bücher Haus Bär"),
                            QString::fromUtf8("Ball bäckt nähen Bank Schule"),
                            QString::fromUtf8("fährt Brot spät wählen Bad Hund"),
                            QString::fromUtf8("lächeln Brötchen Kuh Zug bunt"),
                            QString::fromUtf8("Quark"),
                        }));
        // A second call must give the same lines, so the choice of words depends only on the
        // counts and the list.
        QCOMPARE(uebungszeilen_von(b, *words), lines);
    }

    // Whatever the list and the counts, the lines fit the model box, there are at most ten,
    // and every word holds a weak letter and comes once.
    void practice_lines_fit_the_model_box()
    {
        const auto words = woerter_lesen(QString(ZORBEL_TEST_DATA "/overview/woerter.txt").toStdString());
        QVERIFY(words);
        // Each set of weak letters gets 1 of 10 wrong per letter, from a single letter up to all
        // capitals.
        for (const char* schwach : {"a", "e", "aeinrst", "\xE4\xF6\xFC\xDF", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
            fehlerbild b;
            for (const char* c = schwach; *c; ++c)
                b.zeichen[static_cast<unsigned char>(*c)] = {10, 1, 0, 0};
            const std::vector<std::string> lines = uebungszeilen_von(b, *words);
            QVERIFY(!lines.empty());
            QVERIFY(lines.size() <= 10);
            std::set<std::string> seen;
            const std::vector<char> letters = uebungsbuchstaben(b);
            for (const std::string& z : lines) {
                // No line may be longer than 31 bytes.
                QVERIFY2(z.size() <= 31, z.c_str());
                // Words are split on blanks and turned back into Windows-1252, so they can be
                // compared byte for byte with the weak letters.
                for (const QString& w : from_cp1252(z).split(' ')) {
                    const std::string word = to_cp1252(w);
                    // The set spans all lines, so no word may appear twice in the whole result.
                    QVERIFY(seen.insert(word).second);
                    QVERIFY(std::any_of(letters.begin(), letters.end(), [&](char c) { return word.find(c) != std::string::npos; }));
                }
            }
        }
    }

    void no_practice_lines_without_weak_letters_data()
    {
        QTest::addColumn<QByteArray>("schwach");
        QTest::newRow("no errors") << QByteArray();
        QTest::newRow("only blanks and punctuation") << QByteArray(" .,");
        QTest::newRow("only a letter the list lacks") << QByteArray("\xDF");
    }
    void no_practice_lines_without_weak_letters()
    {
        QFETCH(QByteArray, schwach);
        fehlerbild b;
        // e is typed without errors, so the picture is not empty but has no weak letter.
        b.zeichen['e'] = {10, 0, 0, 0};
        // The empty row adds nothing, so e alone remains. The ß row adds a weak letter that none
        // of the three words holds.
        for (char c : schwach)
            b.zeichen[static_cast<unsigned char>(c)] = {10, 2, 0, 0};
        QVERIFY(uebungszeilen_von(b, {"Haus", "Hund", "Tee"}).empty());
    }
};

// QTEST_GUILESS_MAIN runs the tests with only a QCoreApplication. The recording surface draws here
// without any window.
QTEST_GUILESS_MAIN(tst_character_errors)
#include "tst_character_errors.moc"
