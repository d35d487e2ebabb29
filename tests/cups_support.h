#pragma once
// Helpers for tests that check printed pages: waiting for the PDF a print job produced,
// rasterising it at one pixel per 0.1 mm and measuring what was drawn.
//
// Tests named tst_<area>_cups.cpp run against a private CUPS scheduler whose default
// destination is a cups-pdf queue; CUPS_SERVER points at it and ZORBEL_CUPS_OUTPUT names the
// folder its PDFs appear in. Those tests run one at a time, so the next new PDF in that
// folder is the test's own.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cmath>

// Pixels per inch at which one pixel of a rasterised page is 0.1 mm.
inline constexpr int lometric_dpi = 254;

// The folder the private scheduler's PDFs appear in (empty outside the CUPS fixture).
[[nodiscard]] QString cups_output_folder();

// Notes the PDFs that are there now; next_pdf() then waits for the first one after them.
class cups_output {
public:
    cups_output();
    // The path of the next PDF to be finished once its job has left the queue without a
    // filter failing, or an empty string (failure() then says why).
    [[nodiscard]] QString next_pdf(int timeout_ms = 60000);
    // Why the last next_pdf() came back empty: a failed print filter, naming the scheduler's
    // error log (a failed filter still leaves cups-pdf's blank page), or no PDF in time.
    [[nodiscard]] QString failure() const { return failure_; }

private:
    QStringList seen_;
    qint64 log_start_ = 0;
    QString failure_;
};

// The private scheduler's cupsd process (0 when it is not running), for tests that stop it
// (SIGSTOP, SIGCONT) or end it.
[[nodiscard]] qint64 scheduler_process();

// Starts the private scheduler afresh, with its queues, after a test ended it (the folder
// and its PDFs are made anew). Returns whether it answers.
[[nodiscard]] bool restart_scheduler();

// A CUPS administration command (cupsdisable, cupsenable, lpstat, ...) against the private
// scheduler; returns whether it succeeded.
[[nodiscard]] bool cups_command(const QString& program, const QStringList& arguments);

// Where the default printer's printable area (the origin of MM_LOMETRIC) begins on an A4
// sheet (every job is A4), in pixels of a page rasterised at 0.1 mm (so in 0.1 mm).
[[nodiscard]] QPoint printable_origin();

// The first page of a PDF as an 8-bit grey image, one pixel per 0.1 mm (pdftoppm -r 254
// -gray); a null image when the file cannot be rasterised.
[[nodiscard]] QImage rasterise(const QString& pdf, int dpi = lometric_dpi);

// The number of pages and the size of the first page in millimetres, from pdfinfo.
struct pdf_facts {
    int pages = 0;
    QSizeF page_mm;
};
[[nodiscard]] pdf_facts pdf_info(const QString& pdf);

// The bounding box of the pixels darker than `threshold` inside `area` (the whole image
// when null); a null rectangle when there are none.
[[nodiscard]] QRect dark_box(const QImage& image, const QRect& area = {}, int threshold = 128);

// The grey value (0 black .. 255 white) at a pixel.
[[nodiscard]] int grey(const QImage& image, int x, int y);

// A rectangle as "(left,top) widthxheight", for the message of a failed check.
[[nodiscard]] QString box_text(const QRect& r);

// Whether a measured value lies within `tolerance` of the expected one.
[[nodiscard]] inline bool near(double actual, double expected, double tolerance = 3)
{
    return std::abs(actual - expected) <= tolerance;
}
