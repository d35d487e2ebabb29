// How much the surface costs on top of QPainter: a page of 2,000 line segments and 50 texts
// written to a PDF through the page printer, against the same primitives drawn with a bare
// QPainter on an identically set-up QPrinter, alternately in one run. Prints the medians and
// the per-pair ratios with their spread, in processor and in wall time; the goal is at most 1.05.
//
// Usage: bench_surface [runs]   (QT_QPA_PLATFORM=offscreen is set when absent)

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/paired_timing.h"
#include "surface/qt_font.h"
#include "tests/pdf_printer.h"

namespace {

constexpr int segments = 2000;
constexpr int texts = 50;
constexpr double margin_mm = 5.0;

// A worksheet-like page: outline segments down the page, a text line every few outlines.
struct segment {
    int x1, y1, x2, y2;
};

std::vector<segment> page_segments()
{
    std::vector<segment> out;
    out.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const int row = i / 100, col = i % 100;
        const int x = 200 + col * 16, y = -300 - row * 120;
        out.push_back({x, y, x + 16, y - ((col % 3) ? 0 : 70)});
    }
    return out;
}

timing through_surface(const QString& file, const std::vector<segment>& lines)
{
    const stopwatch clock;
    pdf_printer printer(file, margin_mm);
    if (!printer.BeginDoc().ok())
        return {};
    surface& s = printer.Canvas();
    s.SetMapMode(map_mode::MM_LOMETRIC);
    s.SetTextAlign(TA_LEFT);
    s.set_font_name("courier new");
    s.set_font_height(40);
    s.set_pen_width(2);
    for (const segment& l : lines) {
        s.MoveTo(l.x1, l.y1);
        s.LineTo(l.x2, l.y2);
    }
    for (int t = 0; t < texts; ++t)
        s.TextOut(200, -250 - t * 50, "Lokomotiven f\xFCr: Hallo Welt");
    if (!printer.EndDoc().ok())
        return {};
    return clock.read();
}

timing bare_qpainter(const QString& file, const std::vector<segment>& lines)
{
    const stopwatch clock;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(margin_mm, margin_mm, margin_mm, margin_mm), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        return {};
    const double scale = printer.logicalDpiX() / 254.0;
    painter.setPen(QPen(Qt::black, 2 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const segment& l : lines)
        painter.drawLine(QPointF(l.x1 * scale, -l.y1 * scale), QPointF(l.x2 * scale, -l.y2 * scale));
    const QFont font = cell_font("courier new", 40 * scale, false);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const QString text = QString::fromLatin1("Lokomotiven f\xFCr: Hallo Welt");
    for (int t = 0; t < texts; ++t) {
        const QPointF at(200 * scale, (250 + t * 50) * scale);
        painter.fillRect(QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent())),
                         Qt::white);
        painter.drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
    }
    painter.end();
    return clock.read();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    QTemporaryDir dir;
    const auto lines = page_segments();
    // One of each first, so fonts and the PDF machinery are loaded before anything is timed.
    through_surface(dir.filePath("warm-s.pdf"), lines);
    bare_qpainter(dir.filePath("warm-b.pdf"), lines);
    const paired_runs pairs = alternating_runs(
        runs, [&] { return through_surface(dir.filePath("s.pdf"), lines); },
        [&] { return bare_qpainter(dir.filePath("b.pdf"), lines); });
    std::printf("page of %d segments and %d texts to PDF, %d runs each (goal: ratio at most 1.05)\n", segments, texts,
                runs);
    pairs.print("surface");
    return 0;
}
