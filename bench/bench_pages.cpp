// Every printed page against bare QPainter: the worksheet (a full page of outlines at 10 mm),
// the practice sheet (ten lines in both prints) and the protocol (35 lines), each printed to
// a PDF through the page printer, against the same primitives drawn with a bare QPainter on
// an identically set-up QPrinter. The bare drawing changes pen and font only where the page
// does, and measures a font once per change, as a careful hand-written page would. The two
// alternate within one run; each pair gives a ratio, and the median of those ratios with its
// spread is what counts on a shared machine, in processor time first (the thread's own, which
// other load disturbs least) and in wall time. Goal: every page within 1.05 times bare QPainter.
//
// Usage: bench_pages [runs]   (default 41; QT_QPA_PLATFORM=offscreen is set when absent)

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shared_state.h"
#include "bench/igel_text.h"
#include "bench/paired_timing.h"
#include "surface/printer_port.h"
#include "surface/qt_font.h"
#include "surface/qt_text.h"
#include "tests/pdf_printer.h"
#include "typing/practice_sheet.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "worksheet/metrics.h"
#include "worksheet/page.h"

namespace {

constexpr double margin_mm = 5.0;


// The primitives of a page in the order drawn, each with the state it is drawn in.
class collected_page final : public surface {
public:
    enum class kind { line, dot, text };
    struct primitive {
        kind what;
        int x1, y1, x2, y2;
        int pen_width;
        int font_height;
        bool bold;
        std::string text;
    };

    void SetMapMode(map_mode) override {}
    void SetTextAlign(int) override {}
    void set_font_name(std::string_view) override {}
    void set_font_height(int height) override { height_ = height; }
    void set_font_colour(rgb) override {}
    void set_font_bold(bool bold) override { bold_ = bold; }
    void set_pen_width(int width) override { width_ = width; }
    void set_pen_colour(rgb) override {}
    void set_brush_colour(rgb) override {}
    void TextOut(int x, int y, std::string_view text) override
    {
        primitives.push_back({kind::text, x, y, x, y, width_, height_, bold_, std::string(text)});
    }
    void MoveTo(int x, int y) override { x_ = x, y_ = y; }
    void LineTo(int x, int y) override
    {
        const kind what = (x == x_ && y == y_) ? kind::dot : kind::line;
        primitives.push_back({what, x_, y_, x, y, width_, height_, bold_, {}});
        x_ = x, y_ = y;
    }
    void Rectangle(int, int, int, int) override {}
    void CreateCaret(int, int) override {}
    void SetCaretPos(int, int) override {}
    void ShowCaret() override {}
    void Beep() override {}

    std::vector<primitive> primitives;

private:
    int x_ = 0, y_ = 0, width_ = 1, height_ = 40;
    bool bold_ = false;
};

std::unique_ptr<QPrinter> pdf_file(const QString& file)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setDocName(QStringLiteral("Zorbel 05"));
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm), QPageLayout::Millimeter));
    return printer;
}

// Black on white throughout, as every page is.
timing bare_qpainter(const QString& file, const collected_page& page)
{
    const stopwatch clock;
    const auto printer = pdf_file(file);
    QPainter painter;
    if (!painter.begin(printer.get()))
        return {};
    const double scale = printer->logicalDpiX() / 254.0;
    painter.setBrush(Qt::black);
    int pen_width = -1;  // -1: no pen set for lines
    int font_height = -1;
    bool bold = false;
    QFont font;
    std::optional<QFontMetricsF> metrics;
    const QPen text_pen(Qt::black);
    for (const auto& p : page.primitives) {
        const QPointF to(p.x2 * scale, -p.y2 * scale);
        switch (p.what) {
        case collected_page::kind::dot:
            painter.setPen(Qt::NoPen);
            pen_width = -1;
            painter.drawEllipse(to, p.pen_width * scale / 2, p.pen_width * scale / 2);
            break;
        case collected_page::kind::line:
            if (p.pen_width != pen_width) {
                pen_width = p.pen_width;
                painter.setPen(QPen(Qt::black, pen_width * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            }
            painter.drawLine(QPointF(p.x1 * scale, -p.y1 * scale), to);
            break;
        case collected_page::kind::text: {
            if (p.font_height != font_height || p.bold != bold || !metrics) {
                font_height = p.font_height;
                bold = p.bold;
                font = cell_font("courier new", font_height * scale, bold);
                painter.setFont(font);
                metrics.emplace(font, printer.get());
            }
            const QString text = from_cp1252(p.text);
            painter.fillRect(
                QRectF(to, QSizeF(metrics->horizontalAdvance(text), metrics->ascent() + metrics->descent())),
                Qt::white);
            painter.setPen(text_pen);
            pen_width = -1;
            painter.drawText(QPointF(to.x(), to.y() + metrics->ascent()), text);
            break;
        }
        }
    }
    painter.end();
    return clock.read();
}

// Prints one page as the program does, document and all.
using print_page = std::function<io_result(printer_port&)>;

// A printer whose page collects the primitives.
class collecting_printer final : public printer_port {
public:
    io_result BeginDoc() override { return {}; }
    surface& Canvas() override { return page; }
    io_result EndDoc() override { return {}; }
    collected_page page;
};

timing through_surface(const QString& file, const print_page& print)
{
    const stopwatch clock;
    pdf_printer printer(file, margin_mm);
    if (!print(printer).ok())
        return {};
    return clock.read();
}

void compare(const char* name, const print_page& draw, int runs, const QTemporaryDir& dir)
{
    collecting_printer collector;
    (void)draw(collector);
    const collected_page& page = collector.page;
    std::size_t lines = 0, texts = 0;
    for (const auto& p : page.primitives)
        (p.what == collected_page::kind::text ? texts : lines) += 1;
    // One of each first, so fonts and the PDF machinery are loaded before anything is timed.
    through_surface(dir.filePath("warm-s.pdf"), draw);
    bare_qpainter(dir.filePath("warm-b.pdf"), page);
    const paired_runs runs_of_page = alternating_runs(
        runs, [&] { return through_surface(dir.filePath("s.pdf"), draw); },
        [&] { return bare_qpainter(dir.filePath("b.pdf"), page); });
    std::printf("%s: %zu lines and dots, %zu texts\n", name, lines, texts);
    runs_of_page.print("surface");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    QTemporaryDir dir;

    shared_state worksheet;
    worksheet.obendruck = 1;
    (void)masse_setzen(worksheet);

    shared_state exercise;
    for (int k = 1; k <= uebungszeilen_max; ++k) {
        exercise.unveraendert[k] = igel_text[static_cast<std::size_t>(k - 1)] + " ";
        exercise.veraendert[k] = igel_text[static_cast<std::size_t>(k - 1)].substr(0, 30) + " ";
    }
    for (int i = 1; i <= protokoll_zeilen; ++i)
        exercise.protokoll[i] =
            (i % 2 ? "  " + igel_text[static_cast<std::size_t>(i % 11)] : std::string(44, '.') + "<..#");

    std::printf("each page printed to PDF through the page printer against bare QPainter, %d runs each "
                "(goal: ratio at most 1.05)\n",
                runs);
    compare(
        "worksheet",
        [&](printer_port& printer) {
            // As the worksheet dialog prints it.
            if (io_result begun = printer.BeginDoc(); !begun.ok())
                return begun;
            arbeitsblatt_zeichnen(worksheet, printer.Canvas(), igel_text);
            return printer.EndDoc();
        },
        runs, dir);
    compare(
        "practice sheet",
        [&](printer_port& printer) {
            printer_port* previous = set_printer(&printer);
            const io_result printed = arbeitsvorlage_drucken(exercise);
            set_printer(previous);
            return printed;
        },
        runs, dir);
    compare(
        "protocol", [&](printer_port& printer) { return protokoll_drucken(exercise, printer); }, runs, dir);
    return 0;
}
