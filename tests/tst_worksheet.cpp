// Worksheet core: size metrics, letter shapes, word outlines and the page, drawn on the
// recording surface.

#include <QtTest>
#include <string>
#include <vector>

#include "app/shared_state.h"
#include "surface/recording_surface.h"
#include "test_support.h"
#include "worksheet/letters.h"
#include "worksheet/metrics.h"
#include "worksheet/page.h"

Q_DECLARE_METATYPE(std::string)

namespace {

std::unique_ptr<shared_state> zustand(int schrift, int groesse)
{
    auto s = std::make_unique<shared_state>();
    s->Schrift = schrift;
    s->Groesse = groesse;
    (void)masse_setzen(*s);
    return s;
}

QString formname(kastenform f)
{
    static const char* namen[] = {"mittel",       "mittelbreit", "unter",  "umlaut",    "ipunkt",
                                  "ipunktschmal", "jpunkt",      "jpunktschmal", "ober", "oberschmal",
                                  "oberunter",    "gross",       "grossbreit",   "grossunter"};
    return namen[static_cast<int>(f)];
}

// The points of the current outline, "x,y" each, indices 0..count-1.
QStringList punkte(const shared_state& s, int count)
{
    QStringList out;
    for (int m = 0; m < count; ++m)
        out << QString("%1,%2").arg(s.umrissx[m]).arg(s.umrissy[m]);
    return out;
}

QStringList ops(const recording_surface& seite) { return to_list(seite.operations); }

// The operations one outline draws, from its points (the closing point is the first again).
QStringList umriss_ops(const QStringList& ecken, int stift, int markenstift, bool marken)
{
    QStringList out{QString("pen_width(%1)").arg(stift)};
    for (int m = 0; m < ecken.size(); ++m)
        out << QString("MoveTo(%1)").arg(ecken[m]) << QString("LineTo(%1)").arg(ecken[(m + 1) % ecken.size()]);
    out << QString("pen_width(%1)").arg(markenstift);
    if (marken)
        for (const QString& p : ecken)
            out << QString("MoveTo(%1)").arg(p) << QString("LineTo(%1)").arg(p);
    return out;
}

const QStringList hallo_punkte{"200,-1240", "238,-1240", "238,-1240", "268,-1240", "268,-1240",
                               "298,-1240", "298,-1240", "328,-1240", "328,-1240", "358,-1240",
                               "358,-1195", "328,-1195", "328,-1170", "298,-1170", "298,-1170",
                               "268,-1170", "268,-1195", "238,-1195", "238,-1170", "200,-1170"};

}  // namespace

class tst_worksheet : public QObject {
    Q_OBJECT
private slots:
    void masse_je_groesse_data()
    {
        QTest::addColumn<int>("groesse");
        QTest::addColumn<QList<int>>("breite");
        QTest::addColumn<int>("zeilen");
        QTest::addColumn<int>("schrifthoehe");
        QTest::newRow("10 mm") << 0 << QList<int>{20, 23, 27, 30, 33, 38, 40, 43} << 11 << 40;
        QTest::newRow("15 mm") << 1 << QList<int>{30, 35, 40, 45, 50, 55, 60, 65} << 9 << 50;
        QTest::newRow("20 mm") << 2 << QList<int>{40, 47, 53, 60, 67, 73, 80, 87} << 7 << 61;
    }
    void masse_je_groesse()
    {
        QFETCH(int, groesse);
        QFETCH(QList<int>, breite);
        QFETCH(int, zeilen);
        QFETCH(int, schrifthoehe);
        // Start from another size, so nothing of it may remain.
        shared_state s;
        s.Groesse = (groesse + 1) % 3;
        (void)masse_setzen(s);
        s.Groesse = groesse;
        const auto hoehe = masse_setzen(s);
        QVERIFY(hoehe.has_value());
        QCOMPARE(*hoehe, schrifthoehe);
        QCOMPARE(QList<int>(s.breite.begin() + 1, s.breite.end()), breite);
        QCOMPARE(s.breite[0], 0);
        QCOMPARE(s.seitenzeilen, zeilen);
    }
    void masse_ausserhalb_aendern_nichts_data()
    {
        QTest::addColumn<int>("groesse");
        QTest::newRow("-1") << -1;
        QTest::newRow("3") << 3;
        QTest::newRow("huge") << 2147483647;
    }
    void masse_ausserhalb_aendern_nichts()
    {
        QFETCH(int, groesse);
        shared_state s;
        s.Groesse = 2;
        (void)masse_setzen(s);
        s.Groesse = groesse;
        QVERIFY(!masse_setzen(s).has_value());
        QCOMPARE(s.breite[1], 40);
        QCOMPARE(s.seitenzeilen, 7);
    }

    void form_jedes_buchstabens_data()
    {
        QTest::addColumn<std::string>("buchstaben");
        QTest::addColumn<QStringList>("formen");  // scripts 0..3
        const QStringList m4{"mittel", "mittel", "mittel", "mittel"};
        QTest::newRow("a c e n o r s u v x") << std::string("acenorsuvx") << m4;
        QTest::newRow("z") << std::string("z") << QStringList{"unter", "mittel", "mittel", "mittel"};
        QTest::newRow("m w") << std::string("mw") << QStringList{"mittelbreit", "mittelbreit", "mittelbreit", "mittelbreit"};
        QTest::newRow("g p q y") << std::string("gpqy") << QStringList{"unter", "unter", "unter", "unter"};
        QTest::newRow("umlauts") << std::string("\xE4\xF6\xFC") << QStringList{"umlaut", "umlaut", "umlaut", "umlaut"};
        QTest::newRow("i") << std::string("i") << QStringList{"ipunkt", "ipunkt", "ipunkt", "ipunktschmal"};
        QTest::newRow("j") << std::string("j") << QStringList{"jpunkt", "jpunkt", "jpunkt", "jpunktschmal"};
        QTest::newRow("b d h k") << std::string("bdhk") << QStringList{"ober", "ober", "ober", "ober"};
        QTest::newRow("l t") << std::string("lt") << QStringList{"ober", "ober", "ober", "oberschmal"};
        QTest::newRow("f") << std::string("f") << QStringList{"oberunter", "oberunter", "oberunter", "oberschmal"};
        QTest::newRow("sharp s") << std::string("\xDF") << QStringList{"oberunter", "oberunter", "oberunter", "gross"};
        QTest::newRow("plain capitals") << std::string("ABCDEFLOPQRSTUVXZ\xC4\xD6\xDC")
                                        << QStringList{"gross", "gross", "gross", "gross"};
        QTest::newRow("I") << std::string("I") << QStringList{"ober", "ober", "ober", "oberschmal"};
        QTest::newRow("G J Y") << std::string("GJY") << QStringList{"grossunter", "grossunter", "grossunter", "gross"};
        QTest::newRow("H K") << std::string("HK") << QStringList{"gross", "grossbreit", "gross", "gross"};
        QTest::newRow("N") << std::string("N") << QStringList{"gross", "grossbreit", "grossbreit", "gross"};
        QTest::newRow("M W") << std::string("MW") << QStringList{"grossbreit", "grossbreit", "grossbreit", "grossbreit"};
    }
    void form_jedes_buchstabens()
    {
        QFETCH(std::string, buchstaben);
        QFETCH(QStringList, formen);
        for (char c : buchstaben) {
            QVERIFY(ist_buchstabe(c));
            for (int schrift = 0; schrift < 4; ++schrift) {
                const auto form = form_von(c, schrift);
                QVERIFY2(form.has_value(), std::string(1, c).c_str());
                QCOMPARE(formname(*form), formen[schrift]);
            }
        }
    }
    void genau_59_buchstaben()
    {
        std::string alle;
        for (int b = 0; b < 256; ++b)
            if (ist_buchstabe(static_cast<char>(b)))
                alle += static_cast<char>(b);
        QCOMPARE(alle, std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xC4\xD6\xDC\xDF\xE4\xF6\xFC"));
        QVERIFY(!form_von('1', 0).has_value());
        QVERIFY(!form_von('\xE9', 0).has_value());  // é is no letter of the table
    }

    // Width and the two edges of the box of a single letter, checked through buchstabenkasten.
    void kasten_masse_data()
    {
        QTest::addColumn<char>("buchstabe");
        QTest::addColumn<int>("schrift");
        QTest::addColumn<int>("groesse");
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("unten");  // relative to the base line
        QTest::addColumn<int>("oben");
        QTest::newRow("a mittel G0") << 'a' << 0 << 0 << 30 << 0 << 45;
        QTest::newRow("m mittelbreit G1") << 'm' << 1 << 1 << 60 << 0 << 60;
        QTest::newRow("z unter G2 script 0") << 'z' << 0 << 2 << 60 << -60 << 75;
        QTest::newRow("z mittel script 1") << 'z' << 1 << 0 << 30 << 0 << 45;
        QTest::newRow("umlaut G1") << '\xF6' << 2 << 1 << 45 << 0 << 85;
        QTest::newRow("i ipunkt G2") << 'i' << 0 << 2 << 47 << 0 << 110;
        QTest::newRow("i ipunktschmal G0") << 'i' << 3 << 0 << 20 << 0 << 60;
        QTest::newRow("j jpunkt G1") << 'j' << 1 << 1 << 40 << -45 << 85;
        QTest::newRow("j jpunktschmal G2") << 'j' << 3 << 2 << 47 << -60 << 110;
        QTest::newRow("b ober G0") << 'b' << 3 << 0 << 30 << 0 << 70;
        QTest::newRow("t oberschmal G1") << 't' << 3 << 1 << 35 << 0 << 105;
        QTest::newRow("f oberunter G2") << 'f' << 2 << 2 << 60 << -60 << 140;
        QTest::newRow("sharp s gross script 3") << '\xDF' << 3 << 0 << 38 << 0 << 70;
        QTest::newRow("A gross G1") << 'A' << 0 << 1 << 55 << 0 << 105;
        QTest::newRow("I ober script 0") << 'I' << 0 << 2 << 60 << 0 << 140;
        QTest::newRow("G grossunter G0") << 'G' << 1 << 0 << 38 << -30 << 70;
        QTest::newRow("H grossbreit script 1") << 'H' << 1 << 2 << 87 << 0 << 140;
        QTest::newRow("N gross script 0") << 'N' << 0 << 1 << 55 << 0 << 105;
        QTest::newRow("N grossbreit script 2") << 'N' << 2 << 1 << 65 << 0 << 105;
        QTest::newRow("W grossbreit G0") << 'W' << 3 << 0 << 43 << 0 << 70;
    }
    void kasten_masse()
    {
        QFETCH(char, buchstabe);
        QFETCH(int, schrift);
        QFETCH(int, groesse);
        QFETCH(int, breite);
        QFETCH(int, unten);
        QFETCH(int, oben);
        auto s = zustand(schrift, groesse);
        s->grundlinie = -2000;
        s->xpos = 500;
        s->buchstabenzahl = 1;
        s->buchstabennr = 1;
        s->buchstabe = buchstabe;
        buchstabenkasten(*s);
        // One letter: lower left, lower right, upper right, upper left.
        const QStringList erwartet{QString("500,%1").arg(-2000 + unten), QString("%1,%2").arg(500 + breite).arg(-2000 + unten),
                                   QString("%1,%2").arg(500 + breite).arg(-2000 + oben), QString("500,%1").arg(-2000 + oben)};
        QCOMPARE(punkte(*s, 4), erwartet);
        QCOMPARE(s->xpos, 500 + breite);
    }

    void beispiel_hallo()
    {
        auto s = zustand(0, 0);
        s->grundlinie = -1240;
        s->xpos = 200;
        const std::string wort = "Hallo";
        s->buchstabenzahl = 5;
        for (int k = 1; k <= 5; ++k) {
            s->buchstabennr = k;
            s->buchstabe = wort[k - 1];
            buchstabenkasten(*s);
        }
        QCOMPARE(punkte(*s, 20), hallo_punkte);
        QCOMPARE(s->xpos, 358);
    }

    void wort_aus_34_buchstaben()
    {
        auto s = zustand(0, 0);
        s->umrissx.fill(-7);
        s->grundlinie = -1240;
        s->xpos = 200;
        recording_surface seite;
        wort_zeichnen(*s, seite, std::string(34, 'a'));
        QCOMPARE(s->umrissx[135], 200);  // upper left of the first letter
        QCOMPARE(s->umrissx[136], 200);  // the closing point
        QCOMPARE(s->umrissy[136], -1240);
        QCOMPARE(s->umrissx[137], -7);
        QCOMPARE(s->xpos, 200 + 34 * 30 + 33);
        QCOMPARE(seite.operations.size(), std::size_t(1 + 2 * 136 + 1 + 2 * 136));
    }

    // Longer words than one outline holds are drawn as pieces, side by side, each letter in its box.
    void langes_wort_in_stuecken_data()
    {
        QTest::addColumn<int>("laenge");
        QTest::addColumn<QList<int>>("stuecke");
        QTest::newRow("35") << 35 << QList<int>{34, 1};
        QTest::newRow("68") << 68 << QList<int>{34, 34};
        QTest::newRow("100") << 100 << QList<int>{34, 34, 32};
    }
    void langes_wort_in_stuecken()
    {
        QFETCH(int, laenge);
        QFETCH(QList<int>, stuecke);
        auto s = zustand(0, 0);
        s->grundlinie = -1240;
        s->xpos = 200;
        recording_surface seite;
        wort_zeichnen(*s, seite, std::string(static_cast<std::size_t>(laenge), 'o'));
        QStringList erwartet;
        int x = 200;
        for (int n : stuecke) {
            QStringList ecken;
            for (int k = 0; k < n; ++k)
                ecken << QString("%1,-1240").arg(x + 30 * k) << QString("%1,-1240").arg(x + 30 * (k + 1));
            for (int k = n - 1; k >= 0; --k)
                ecken << QString("%1,-1195").arg(x + 30 * (k + 1)) << QString("%1,-1195").arg(x + 30 * k);
            erwartet << umriss_ops(ecken, 1, 4, true);
            x += 30 * n;
        }
        QCOMPARE(ops(seite), erwartet);
        QCOMPARE(s->xpos, 200 + 30 * laenge + 33);
    }

    void filtern_data()
    {
        QTest::addColumn<std::string>("zeile");
        QTest::addColumn<std::string>("gefiltert");
        QTest::newRow("letters stay") << std::string("Hallo Welt") << std::string("Hallo Welt");
        QTest::newRow("digits and punctuation") << std::string("Am 3. Mai!") << std::string("Am    Mai ");
        QTest::newRow("umlauts stay") << std::string("\xC4pfel s\xFC\xDF") << std::string("\xC4pfel s\xFC\xDF");
        QTest::newRow("tab, accent, nbsp") << std::string("a\tb\xE9" "c\xA0" "d") << std::string("a b c d");
        QTest::newRow("empty") << std::string() << std::string();
    }
    void filtern()
    {
        QFETCH(std::string, zeile);
        QFETCH(std::string, gefiltert);
        QCOMPARE(zeile_filtern(zeile), gefiltert);
    }

    void woerter_data()
    {
        QTest::addColumn<std::string>("zeile");
        QTest::addColumn<QStringList>("woerter");
        QTest::newRow("two words") << std::string("Hallo Welt") << QStringList{"Hallo", "Welt"};
        QTest::newRow("two blanks") << std::string("a  b") << QStringList{"a", "", "b"};
        QTest::newRow("leading blank") << std::string(" a") << QStringList{"", "a"};
        QTest::newRow("trailing blank") << std::string("a ") << QStringList{"a", ""};
        QTest::newRow("empty line") << std::string() << QStringList{""};
        QTest::newRow("blanks only") << std::string("   ") << QStringList{"", "", "", ""};
        QTest::newRow("no blank") << std::string("Lokomotive") << QStringList{"Lokomotive"};
    }
    void woerter()
    {
        QFETCH(std::string, zeile);
        QFETCH(QStringList, woerter);
        shared_state s;
        QCOMPARE(woerter_teilen(s, zeile), std::string_view::npos);
        QStringList ist;
        for (int w = 1; w <= s.wortzahl; ++w)
            ist << QString::fromStdString(s.woerter[w]);
        QCOMPARE(ist, woerter);
    }

    // A line needs more words than the list holds: it is taken in runs of at most 80, and the
    // runs together give the words of the whole line.
    void mehr_als_80_woerter_data()
    {
        QTest::addColumn<int>("blanks");
        QTest::addColumn<QList<int>>("laeufe");
        QTest::newRow("79 blanks") << 79 << QList<int>{80};
        QTest::newRow("80 blanks") << 80 << QList<int>{80, 1};
        QTest::newRow("200 blanks") << 200 << QList<int>{80, 80, 41};
    }
    void mehr_als_80_woerter()
    {
        QFETCH(int, blanks);
        QFETCH(QList<int>, laeufe);
        std::string zeile;
        for (int b = 0; b < blanks; ++b)
            zeile += "x ";
        zeile += "y";
        shared_state s;
        std::size_t weiter = 0;
        QList<int> ist;
        std::string wieder;
        do {
            weiter = woerter_teilen(s, zeile, weiter);
            QVERIFY(s.wortzahl <= word_limit);
            ist << s.wortzahl;
            for (int w = 1; w <= s.wortzahl; ++w)
                wieder += (wieder.empty() && ist.size() == 1 && w == 1 ? "" : " ") + s.woerter[w];
        } while (weiter != std::string_view::npos);
        QCOMPARE(ist, laeufe);
        QCOMPARE(wieder, zeile);
    }

    void grundlinien_data()
    {
        QTest::addColumn<int>("groesse");
        QTest::addColumn<int>("erste");
        QTest::addColumn<int>("abstand");
        QTest::addColumn<int>("letzte");
        QTest::newRow("10 mm") << 0 << -1240 << 140 << -2640;
        QTest::newRow("15 mm") << 1 << -1240 << 190 << -2760;
        QTest::newRow("20 mm") << 2 << -1240 << 240 << -2680;
    }
    void grundlinien()
    {
        QFETCH(int, groesse);
        QFETCH(int, erste);
        QFETCH(int, abstand);
        QFETCH(int, letzte);
        auto s = zustand(0, groesse);
        QCOMPARE(grundlinie_der_zeile(1, groesse), erste);
        QCOMPARE(grundlinie_der_zeile(1, groesse) - grundlinie_der_zeile(2, groesse), abstand);
        QCOMPARE(grundlinie_der_zeile(s->seitenzeilen, groesse), letzte);
        // 40 units between one line's descender line and the next line's ascender line.
        const int unter1 = grundlinie_der_zeile(1, groesse) + hoehe_ueber_grundlinie(hoehe::unterlinie, groesse);
        const int ober2 = grundlinie_der_zeile(2, groesse) + hoehe_ueber_grundlinie(hoehe::oberlinie, groesse);
        QCOMPARE(unter1 - ober2, 40);
    }

    // The whole page of a short text at 10 mm, script 0, head text and marks on.
    void ganze_seite_hallo_welt()
    {
        auto s = zustand(0, 0);
        s->obendruck = 1;
        s->bpunkte = 0;
        recording_surface seite;
        arbeitsblatt_zeichnen(*s, seite, {"Hallo Welt"});

        QStringList erwartet{"SetMapMode(MM_LOMETRIC)", "SetTextAlign(0)", "font_colour(0,0,0)", "font_bold(0)",
                             "pen_colour(0,0,0)",      "font_name(courier new)", "font_height(40)",
                             "TextOut(1200,-80,Name: .........................)",
                             QString::fromLatin1("TextOut(200,-140,Lokomotiven f\xFCr:)"),
                             "TextOut(580,-140,vereinfachte Ausgangsschrift)", "font_height(60)",
                             "TextOut(200,-230,Hallo Welt)"};
        for (int c = 1; c < 11; ++c)
            erwartet << QString("TextOut(200,%1,)").arg(-230 - 80 * c);
        erwartet << umriss_ops(hallo_punkte, 1, 4, true);
        // Welt after the gap of 33: W 43 wide, e 30, l and t ascenders.
        const QStringList welt{"391,-1240", "434,-1240", "434,-1240", "464,-1240", "464,-1240", "494,-1240",
                               "494,-1240", "524,-1240", "524,-1170", "494,-1170", "494,-1170", "464,-1170",
                               "464,-1195", "434,-1195", "434,-1170", "391,-1170"};
        erwartet << umriss_ops(welt, 1, 4, true);
        for (int i = 2; i <= 11; ++i)
            erwartet << "pen_width(1)" << "pen_width(4)";  // one empty word per empty line
        QCOMPARE(ops(seite), erwartet);
    }

    void kopfbereich_data()
    {
        QTest::addColumn<int>("groesse");
        QTest::addColumn<int>("obendruck");
        QTest::addColumn<QStringList>("kopf");
        const std::vector<std::string> zeilen{"Am 3. Mai!", "", "zwei"};
        QTest::newRow("free head") << 0 << 0 << QStringList{};
        QTest::newRow("head 10 mm") << 0 << 1
                                    << QStringList{"font_height(60)", "TextOut(200,-230,Am 3. Mai!)", "TextOut(200,-310,)",
                                                   "TextOut(200,-390,zwei)"};
        QTest::newRow("head 15 mm") << 1 << 1
                                    << QStringList{"font_height(75)", "TextOut(200,-230,Am 3. Mai!)", "TextOut(200,-330,)",
                                                   "TextOut(200,-430,zwei)"};
        QTest::newRow("head 20 mm") << 2 << 1
                                    << QStringList{"font_height(80)", "TextOut(200,-230,Am 3. Mai!)", "TextOut(200,-350,)",
                                                   "TextOut(200,-470,zwei)"};
    }
    void kopfbereich()
    {
        QFETCH(int, groesse);
        QFETCH(int, obendruck);
        QFETCH(QStringList, kopf);
        auto s = zustand(2, groesse);
        s->obendruck = obendruck;
        recording_surface seite;
        arbeitsblatt_zeichnen(*s, seite, {"Am 3. Mai!", "", "zwei"});
        QStringList texte;
        for (const QString& op : ops(seite))
            if ((op.startsWith("TextOut(200,") && !op.startsWith("TextOut(200,-140")) || (op.startsWith("font_height(") && op != "font_height(40)"))
                texte << op;
        // Every head line up to the page's line count, empty ones too.
        const int zeilen = s->seitenzeilen;
        if (obendruck) {
            QCOMPARE(texte.size(), 1 + zeilen);
            QCOMPARE(texte.mid(0, 4), kopf);
            // The head area ends above the ascender line of the first outline line.
            const int h = kopf[0].mid(12).chopped(1).toInt();
            const int letzte = -230 - (zeilen - 1) * (80 + 20 * groesse);
            QVERIFY(letzte - h > grundlinie_der_zeile(1, groesse) + hoehe_ueber_grundlinie(hoehe::oberlinie, groesse));
        } else {
            QCOMPARE(texte, kopf);
        }
    }

    // Where the boxes of one line begin, for lines with blanks, digits and punctuation.
    void zeilen_faelle_data()
    {
        QTest::addColumn<std::string>("zeile");
        QTest::addColumn<QList<int>>("anfaenge");  // x of the first point of each outline
        QTest::addColumn<int>("woerter");          // words of the line, empty ones included
        QTest::newRow("a, two blanks, b") << std::string("a  b") << QList<int>{200, 200 + 30 + 33 + 33} << 3;
        QTest::newRow("leading blank") << std::string(" a") << QList<int>{233} << 2;
        QTest::newRow("digits and punctuation only") << std::string("12, 3!") << QList<int>{} << 7;
        QTest::newRow("empty") << std::string() << QList<int>{} << 1;
        QTest::newRow("digit between letters") << std::string("a1b") << QList<int>{200, 200 + 30 + 33} << 2;
        QTest::newRow("one letter") << std::string("x") << QList<int>{200} << 1;
        // More than the 80 words the list holds: every blank still advances by one gap.
        QTest::newRow("100 blanks before a word") << std::string(100, ' ') + "a" << QList<int>{200 + 100 * 33} << 101;
        QTest::newRow("85 short words") << [] { std::string z; for (int i = 0; i < 85; ++i) z += "o "; return z; }()
                                        << [] { QList<int> x; for (int i = 0; i < 85; ++i) x << 200 + i * 63; return x; }() << 86;
        // A word longer than one outline holds: pieces side by side, every letter in its box.
        QTest::newRow("40 letters") << std::string(40, 'n') << QList<int>{200, 200 + 34 * 30} << 2;
    }
    void zeilen_faelle()
    {
        QFETCH(std::string, zeile);
        QFETCH(QList<int>, anfaenge);
        QFETCH(int, woerter);
        auto s = zustand(0, 0);
        recording_surface seite;
        arbeitsblatt_zeichnen(*s, seite, {zeile});
        // The first MoveTo after each outline pen is the outline's point 0.
        QList<int> ist;
        const QStringList alle = ops(seite);
        for (int i = 0; i + 1 < alle.size(); ++i)
            if (alle[i] == "pen_width(1)" && alle[i + 1].startsWith("MoveTo("))
                ist << alle[i + 1].mid(7).section(',', 0, 0).toInt();
        QCOMPARE(ist, anfaenge);
        // Every word and every further piece of a long word sets the outline pen once; the
        // ten empty lines below one word each.
        QCOMPARE(alle.count("pen_width(1)"), 10 + woerter);
    }

    void ein_buchstabe_vier_seiten()
    {
        auto s = zustand(0, 0);
        recording_surface seite;
        arbeitsblatt_zeichnen(*s, seite, {"x"});
        const QStringList alle = ops(seite);
        const int anfang = alle.indexOf("pen_width(1)");
        QCOMPARE(alle.mid(anfang, 10),
                 (QStringList{"pen_width(1)", "MoveTo(200,-1240)", "LineTo(230,-1240)", "MoveTo(230,-1240)", "LineTo(230,-1195)",
                              "MoveTo(230,-1195)", "LineTo(200,-1195)", "MoveTo(200,-1195)", "LineTo(200,-1240)", "pen_width(4)"}));
    }

    void marken_data()
    {
        QTest::addColumn<int>("groesse");
        QTest::addColumn<int>("bpunkte");
        QTest::addColumn<int>("stift");
        QTest::addColumn<int>("markenstift");
        QTest::newRow("marks 10 mm") << 0 << 0 << 1 << 4;
        QTest::newRow("marks 15 mm") << 1 << 0 << 2 << 5;
        QTest::newRow("marks 20 mm") << 2 << 0 << 3 << 7;
        QTest::newRow("no marks 10 mm") << 0 << 1 << 1 << 4;
        QTest::newRow("no marks 20 mm") << 2 << 1 << 3 << 7;
    }
    void marken()
    {
        QFETCH(int, groesse);
        QFETCH(int, bpunkte);
        QFETCH(int, stift);
        QFETCH(int, markenstift);
        auto s = zustand(1, groesse);
        s->bpunkte = bpunkte;
        recording_surface seite;
        arbeitsblatt_zeichnen(*s, seite, {"Tag Nacht"});
        const QStringList alle = ops(seite);
        int punkte = 0, striche = 0;
        for (int i = 0; i + 1 < alle.size(); ++i) {
            if (!alle[i].startsWith("MoveTo("))
                continue;
            const bool punkt = alle[i].mid(6) == alle[i + 1].mid(6);
            (punkt ? punkte : striche)++;
        }
        // Tag and Nacht: 3 + 5 letters, 4 sides per letter; with marks a dot at every vertex.
        QCOMPARE(striche + punkte, 32 + (bpunkte == 0 ? 32 : 0));
        QVERIFY(alle.contains(QString("pen_width(%1)").arg(stift)));
        QCOMPARE(alle.count(QString("pen_width(%1)").arg(markenstift)), s->seitenzeilen + 1);
    }

    void mehr_anzeigezeilen_als_platz()
    {
        auto s = zustand(0, 2);  // 7 lines
        s->obendruck = 1;
        std::vector<std::string> zeilen;
        for (int i = 0; i < 12; ++i)
            zeilen.push_back(std::string("z").append(std::to_string(i)));
        recording_surface seite;
        arbeitsblatt_zeichnen(*s, seite, zeilen);
        const QStringList alle = ops(seite);
        QVERIFY(alle.contains("TextOut(200,-950,z6)"));
        QVERIFY(!alle.filter("TextOut(200,").filter(",z7)").size());
        // One z per line 1..7, each starting at x 200 on its own base line.
        for (int i = 1; i <= 7; ++i)
            QVERIFY2(alle.contains(QString("MoveTo(200,%1)").arg(grundlinie_der_zeile(i, 2) - 60)), qPrintable(QString::number(i)));
        QVERIFY(!alle.contains(QString("MoveTo(200,%1)").arg(grundlinie_der_zeile(8, 2) - 60)));
    }

    void schriftnamen_data()
    {
        QTest::addColumn<int>("schrift");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "vereinfachte Ausgangsschrift";
        QTest::newRow("1") << 1 << "lateinische Ausgangsschrift";
        QTest::newRow("2") << 2 << "Schulausgangsschrift";
        QTest::newRow("3") << 3 << "Druckschrift";
    }
    void schriftnamen()
    {
        QFETCH(int, schrift);
        QFETCH(QString, name);
        auto s = zustand(schrift, 0);
        recording_surface seite;
        arbeitsblatt_zeichnen(*s, seite, {});
        QVERIFY(ops(seite).contains("TextOut(580,-140," + name + ")"));
    }

    // Values a damaged settings file can hold never index out of range: script and size count
    // as the nearest valid one.
    void optionen_ausserhalb_data()
    {
        QTest::addColumn<int>("schrift");
        QTest::addColumn<int>("groesse");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("erster_punkt");
        QTest::newRow("script 9") << 9 << 0 << "Druckschrift" << "MoveTo(200,-1240)";
        QTest::newRow("script -4") << -4 << 0 << "vereinfachte Ausgangsschrift" << "MoveTo(200,-1270)";
        QTest::newRow("size 5") << 0 << 5 << "vereinfachte Ausgangsschrift" << "MoveTo(200,-1300)";
    }
    void optionen_ausserhalb()
    {
        QFETCH(int, schrift);
        QFETCH(int, groesse);
        QFETCH(QString, name);
        QFETCH(QString, erster_punkt);
        auto s = zustand(0, std::clamp(groesse, 0, 2));
        s->Schrift = schrift;
        s->Groesse = groesse;
        s->bpunkte = 7;  // anything but 0: no marks
        recording_surface seite;
        arbeitsblatt_zeichnen(*s, seite, {"zag"});
        const QStringList alle = ops(seite);
        QVERIFY(alle.contains("TextOut(580,-140," + name + ")"));
        QCOMPARE(alle[alle.indexOf(alle.filter("pen_width(").first()) + 1], erster_punkt);
    }
};

QTEST_GUILESS_MAIN(tst_worksheet)
#include "tst_worksheet.moc"
