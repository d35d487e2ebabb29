// The worksheet page's cost: (1) building the outlines of a full page (11 display lines of
// German text at 10 mm: filtering, word split and every letter's box), and the whole page
// drawn on a surface that draws nothing; goal at most 50 microseconds for the outlines.
// (2) The whole print of that page into a PDF through the page printer, against the same
// primitives drawn with a bare QPainter on an identically set-up QPrinter, alternately in one
// run; goal at most 1.2 times the bare time. Prints medians.
//
// Usage: bench_worksheet [runs]   (QT_QPA_PLATFORM=offscreen is set when absent)

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "base/display_lines.h"
#include "app/shared_state.h"
#include "tests/pdf_printer.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"
#include "worksheet/letters.h"
#include "worksheet/metrics.h"
#include "worksheet/page.h"

namespace {

constexpr double margin_mm = 5.0;

// As the text box at 10 mm wraps a typical text.
const std::vector<std::string> seite{
    "Der kleine Igel sucht im Herbst ein warmes",
    "Nest aus Bl\xE4ttern. Er l\xE4uft \xFC" "ber die Wiese",
    "und schnuppert an jedem Busch. Am Abend",
    "findet er unter der gro\xDF" "en Hecke einen",
    "sch\xF6nen Platz. Dort rollt er sich ein und",
    "schl\xE4" "ft bis zum Fr\xFChling. Im M\xE4rz wacht er",
    "auf und hat gro\xDF" "en Hunger. Er frisst",
    "K\xE4" "fer, W\xFCrmer und Schnecken. Die Kinder",
    "sehen ihn manchmal im Garten, wenn es",
    "d\xE4mmert. Sie stellen ihm eine Schale mit",
    "Wasser hin, aber keine Milch.",
};

// Draws nothing: what remains is the page's own work.
class null_surface final : public surface {
public:
    void SetMapMode(map_mode) override {}
    void SetTextAlign(int) override {}
    void set_font_name(std::string_view) override {}
    void set_font_height(int) override {}
    void set_font_colour(rgb) override {}
    void set_font_bold(bool) override {}
    void set_pen_width(int) override {}
    void set_pen_colour(rgb) override {}
    void set_brush_colour(rgb) override {}
    void TextOut(int, int, std::string_view) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++lines; }
    void Rectangle(int, int, int, int) override {}
    void CreateCaret(int, int) override {}
    void SetCaretPos(int, int) override {}
    void ShowCaret() override {}
    void Beep() override {}
    long lines = 0;
};

// Keeps the page's lines and texts, so that a bare QPainter can draw the very same.
class sammel_surface final : public surface {
public:
    struct strich {
        int x1, y1, x2, y2, breite;
    };
    struct text {
        int x, y, hoehe;
        std::string inhalt;
    };
    void SetMapMode(map_mode) override {}
    void SetTextAlign(int) override {}
    void set_font_name(std::string_view) override {}
    void set_font_height(int h) override { hoehe_ = h; }
    void set_font_colour(rgb) override {}
    void set_font_bold(bool) override {}
    void set_pen_width(int w) override { breite_ = w; }
    void set_pen_colour(rgb) override {}
    void set_brush_colour(rgb) override {}
    void TextOut(int x, int y, std::string_view t) override { texte.push_back({x, y, hoehe_, std::string(t)}); }
    void MoveTo(int x, int y) override { x_ = x, y_ = y; }
    void LineTo(int x, int y) override
    {
        striche.push_back({x_, y_, x, y, breite_});
        x_ = x, y_ = y;
    }
    void Rectangle(int, int, int, int) override {}
    void CreateCaret(int, int) override {}
    void SetCaretPos(int, int) override {}
    void ShowCaret() override {}
    void Beep() override {}
    std::vector<strich> striche;
    std::vector<text> texte;

private:
    int x_ = 0, y_ = 0, breite_ = 1, hoehe_ = 40;
};

shared_state zustand()
{
    shared_state s;
    s.Schrift = 0;
    s.Groesse = 0;
    s.obendruck = 1;
    s.bpunkte = 0;
    (void)masse_setzen(s);
    return s;
}

// Filter, split and every letter's box, without drawing.
long nur_umrisse(shared_state& s)
{
    long punkte = 0;
    for (int i = 1; i <= s.seitenzeilen; ++i) {
        const std::string zeile = zeile_filtern(display_line(seite, static_cast<std::size_t>(i - 1)));
        s.xpos = 200;
        s.grundlinie = grundlinie_der_zeile(i, s.Groesse);
        std::size_t weiter = 0;
        do {
            weiter = woerter_teilen(s, zeile, weiter);
            for (std::int32_t w = 1; w <= s.wortzahl; ++w) {
                const std::string& wort = s.woerter[static_cast<std::size_t>(w)];
                for (std::size_t anfang = 0; anfang < wort.size(); anfang += max_buchstaben) {
                    const std::size_t n = std::min<std::size_t>(max_buchstaben, wort.size() - anfang);
                    s.buchstabenzahl = static_cast<std::int32_t>(n);
                    for (std::size_t k = 1; k <= n; ++k) {
                        s.buchstabennr = static_cast<std::int32_t>(k);
                        s.buchstabe = wort[anfang + k - 1];
                        buchstabenkasten(s);
                    }
                    punkte += 4 * static_cast<long>(n);
                }
                s.xpos += s.breite[5];
            }
        } while (weiter != std::string::npos);
    }
    return punkte;
}

template <class F>
double mikrosekunden_pro_lauf(F&& f, int wiederholungen)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < wiederholungen; ++i)
        f();
    const std::chrono::duration<double, std::micro> dauer = std::chrono::steady_clock::now() - start;
    return dauer.count() / wiederholungen;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double durch_die_oberflaeche(const QString& datei)
{
    QElapsedTimer uhr;
    uhr.start();
    pdf_printer drucker(datei, margin_mm);
    if (!drucker.BeginDoc().ok())
        return -1;
    shared_state s = zustand();
    arbeitsblatt_zeichnen(s, drucker.Canvas(), seite);
    if (!drucker.EndDoc().ok())
        return -1;
    return uhr.nsecsElapsed() / 1e6;
}

double reiner_qpainter(const QString& datei, const sammel_surface& seite_ops)
{
    QElapsedTimer uhr;
    uhr.start();
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(datei);
    drucker.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm), QPageLayout::Millimeter));
    QPainter maler;
    if (!maler.begin(&drucker))
        return -1;
    const double massstab = drucker.logicalDpiX() / 254.0;
    // Sides as lines; a mark, a line to its own start, as a filled circle as wide as the pen.
    maler.setBrush(Qt::black);
    int breite = -1;
    for (const auto& l : seite_ops.striche) {
        if (l.x1 == l.x2 && l.y1 == l.y2) {
            maler.setPen(Qt::NoPen);
            breite = -1;
            maler.drawEllipse(QPointF(l.x1 * massstab, -l.y1 * massstab), l.breite * massstab / 2, l.breite * massstab / 2);
            continue;
        }
        if (l.breite != breite) {
            breite = l.breite;
            maler.setPen(QPen(Qt::black, breite * massstab, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
        maler.drawLine(QPointF(l.x1 * massstab, -l.y1 * massstab), QPointF(l.x2 * massstab, -l.y2 * massstab));
    }
    int hoehe = -1;
    QFont schrift;
    for (const auto& t : seite_ops.texte) {
        if (t.hoehe != hoehe) {
            hoehe = t.hoehe;
            schrift = cell_font("courier new", hoehe * massstab, false);
            maler.setFont(schrift);
        }
        const QFontMetricsF metrik(schrift, &drucker);
        const QString inhalt = from_cp1252(t.inhalt);
        const QPointF bei(t.x * massstab, -t.y * massstab);
        maler.fillRect(QRectF(bei, QSizeF(metrik.horizontalAdvance(inhalt), metrik.ascent() + metrik.descent())), Qt::white);
        maler.drawText(QPointF(bei.x(), bei.y() + metrik.ascent()), inhalt);
    }
    maler.end();
    return uhr.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    shared_state s = zustand();
    long punkte = nur_umrisse(s);
    null_surface leer;
    arbeitsblatt_zeichnen(s, leer, seite);
    const long linien = leer.lines;
    std::vector<double> umrisse_us, seite_us;
    for (int i = 0; i < runs; ++i) {
        umrisse_us.push_back(mikrosekunden_pro_lauf([&s, &punkte] { punkte = nur_umrisse(s); }, 2000));
        seite_us.push_back(mikrosekunden_pro_lauf([&s, &leer] { arbeitsblatt_zeichnen(s, leer, seite); }, 2000));
    }
    std::printf("outlines of a full page (11 lines, %ld outline points), median of %d runs\n", punkte, runs);
    std::printf("  building the outlines:          %8.2f us (goal <= 50)\n", median(umrisse_us));
    std::printf("  whole page on a null surface:   %8.2f us (%ld lines)\n", median(seite_us), linien);

    sammel_surface sammlung;
    shared_state s2 = zustand();
    arbeitsblatt_zeichnen(s2, sammlung, seite);
    QTemporaryDir ordner;
    durch_die_oberflaeche(ordner.filePath("warm-s.pdf"));
    reiner_qpainter(ordner.filePath("warm-b.pdf"), sammlung);
    std::vector<double> oberflaeche_ms, bare_ms;
    for (int i = 0; i < runs; ++i) {
        oberflaeche_ms.push_back(durch_die_oberflaeche(ordner.filePath("s.pdf")));
        bare_ms.push_back(reiner_qpainter(ordner.filePath("b.pdf"), sammlung));
    }
    const double o = median(oberflaeche_ms), b = median(bare_ms);
    std::printf("the page printed to PDF (%zu lines and dots, %zu texts), median of %d runs\n", sammlung.striche.size(),
                sammlung.texte.size(), runs);
    std::printf("  through the surface: %8.2f ms\n", o);
    std::printf("  bare QPainter:       %8.2f ms\n", b);
    std::printf("  ratio:               %8.3f (goal <= 1.2)\n", o / b);
    return 0;
}
