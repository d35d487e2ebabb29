/*
 * Finds and checks the output of print jobs sent to the private CUPS scheduler, and drives that
 * scheduler. A cups_output records, when built, the PDF names already in the output folder and the
 * current length of the scheduler's error log. next_pdf() then polls for a new finished PDF and
 * waits for the queue to drain, scanning only the log text written since that record for filter
 * failures. The free functions run lpstat, start.sh, pdftoppm and pdfinfo under timeouts, find the
 * scheduler through /proc, and measure a rasterised grey page in tenths of a millimetre.
 */
#include "tests/cups_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <climits>

namespace {

QStringList pdfs_in(const QString& folder)
{
    // An empty name would make QDir look in the current directory, so outside the fixture no PDFs
    // are reported.
    if (folder.isEmpty())
        return {};
    // Sorted by name only, which puts job_10 before job_9; next_pdf sorts again by job number.
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// A PDF is finished when it ends with its end-of-file marker; cups-pdf writes it in place.
bool finished(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened or is shorter than 8 bytes counts as unfinished, so the caller
    // keeps polling.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    // Only the last 32 bytes are searched; for a shorter file the offset clamps to 0 and the whole
    // file is read.
    file.seek(std::max<qint64>(0, file.size() - 32));
    return file.readAll().contains("%%EOF");
}

// The job number in cups-pdf's file names ("job_12-Zorbel_05.pdf"), so that several jobs
// of one test come in the order they were printed.
int job_number(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("job_(\\d+)"));
    const auto match = pattern.match(name);
    // A name without a job number sorts as 0, ahead of every numbered job.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString error_log_path() { return qEnvironmentVariable("ZORBEL_CUPS_ERROR_LOG"); }

// An unset log variable or a missing file gives 0, so a log created later is scanned from its
// start.
qint64 file_size(const QString& path) { return path.isEmpty() ? 0 : QFileInfo(path).size(); }

// The lines the scheduler logged after `start` that tell of a job's filter failing.
QStringList filter_failures(qint64 start)
{
    QFile log(error_log_path());
    // A log that cannot be opened or sought is read as having no failures.
    if (!log.open(QIODevice::ReadOnly) || !log.seek(start))
        return {};
    static const QRegularExpression failed(QStringLiteral("filter failed|filter errors|stopped with status|"
                                                          "Unable to copy|Permission denied"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    // Each call rereads everything from start, so a failure logged once is reported again on every
    // later poll of the same cups_output.
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
        if (line.contains(failed))
            lines << line;
    return lines;
}

// True once the scheduler holds no unfinished job.
bool queue_empty()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o")});
    // Empty output with exit code 0 within 10 s means no pending job. A timeout or an error reads
    // as a busy queue, so next_pdf keeps waiting.
    return lpstat.waitForFinished(10000) && lpstat.exitCode() == 0 && lpstat.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

QString cups_output_folder() { return qEnvironmentVariable("ZORBEL_CUPS_OUTPUT"); }

// The members are set in declaration order: seen_ from the folder, then log_start_ from the log
// size.
cups_output::cups_output() : seen_(pdfs_in(cups_output_folder())), log_start_(file_size(error_log_path())) {}

QString cups_output::next_pdf(int timeout_ms)
{
    const QString folder = cups_output_folder();
    // Cleared first, so failure() only ever describes the latest call.
    failure_.clear();
    QElapsedTimer clock;
    clock.start();
    QString found;
    // Polls every 100 ms in two phases sharing the one timeout: first until a fresh finished PDF
    // appears, then until the queue is empty.
    while (clock.elapsed() < timeout_ms) {
        // Checked on every pass, so a failed filter ends the wait at once, even before the PDF it
        // leaves behind is taken.
        if (const QStringList failures = filter_failures(log_start_); !failures.isEmpty()) {
            failure_ = QStringLiteral("the print filter failed, see %1\n%2").arg(error_log_path(), failures.join('\n'));
            return {};
        }
        // The page counts only once its job has left the queue with no filter failing.
        if (!found.isEmpty()) {
            if (queue_empty()) {
                // Checked again once the queue drains, since the failure may be logged only as the
                // job leaves.
                if (const QStringList failures = filter_failures(log_start_); !failures.isEmpty()) {
                    failure_ = QStringLiteral("the print filter failed, see %1\n%2").arg(error_log_path(), failures.join('\n'));
                    return {};
                }
                return found;
            }
            QThread::msleep(100);
            continue;
        }
        QStringList fresh;
        for (const QString& name : pdfs_in(folder))
            if (!seen_.contains(name))
                fresh << name;
        // Takes the earliest job first: job_9 sorts before job_10 here.
        std::sort(fresh.begin(), fresh.end(),
                  [](const QString& a, const QString& b) { return job_number(a) < job_number(b); });
        if (!fresh.isEmpty()) {
            const QString path = QDir(folder).filePath(fresh.first());
            // An unfinished PDF stays out of seen_ and is tried again on the next pass.
            if (finished(path)) {
                // Recording it makes the next call move on to the following job.
                seen_ << fresh.first();
                found = path;
                // Skips the sleep and goes straight to the queue check.
                continue;
            }
        }
        QThread::msleep(100);
    }
    // Reports whole seconds: the default 60000 ms gives "60 s", and a timeout under 1000 ms reads
    // "0 s".
    failure_ = found.isEmpty() ? QStringLiteral("no PDF came out of the queue within %1 s").arg(timeout_ms / 1000)
                               : QStringLiteral("the print job did not leave the queue within %1 s").arg(timeout_ms / 1000);
    return {};
}

namespace {

// The scheduler's folder: its socket lies in it.
QString scheduler_folder() { return QFileInfo(qEnvironmentVariable("CUPS_SERVER")).path(); }

}  // namespace

qint64 scheduler_process()
{
    // start.sh notes the watchdog (timeout) that runs cupsd as its one child.
    QFile pid_file(scheduler_folder() + QStringLiteral("/cupsd.pid"));
    if (!pid_file.open(QIODevice::ReadOnly))
        return 0;
    // The pid file holds the watchdog's process number; cupsd is found among that process's
    // children.
    const QByteArray watchdog = pid_file.readAll().trimmed();
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(QString::fromLatin1(watchdog)));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    // The children file is a space-separated list of process numbers; each is matched by its
    // command name.
    for (const QByteArray& child : children.readAll().split(' ')) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "cupsd")
            return child.trimmed().toLongLong();
    }
    // 0 when the pid file, the watchdog or a child named cupsd is missing.
    return 0;
}

bool restart_scheduler()
{
    QProcess start;
    start.setProcessChannelMode(QProcess::ForwardedChannels);
    // The script gets the scheduler's folder and the folder of its error log; its output goes to
    // the test's own.
    start.start(QStringLiteral(ZORBEL_TEST_DATA "/../cups/start.sh"),
                {scheduler_folder(), QFileInfo(error_log_path()).path()});
    // Allows up to two minutes; only a normal exit with code 0 counts as success.
    return start.waitForFinished(120000) && start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0;
}

bool cups_command(const QString& program, const QStringList& arguments)
{
    QProcess command;
    command.setProcessChannelMode(QProcess::ForwardedChannels);
    command.start(program, arguments);
    // Allows 30 s; only a normal exit with code 0 counts.
    return command.waitForFinished(30000) && command.exitStatus() == QProcess::NormalExit && command.exitCode() == 0;
}

QPoint printable_origin()
{
    const QPrinterInfo destination = QPrinterInfo::defaultPrinter();
    QPrinter printer(destination, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // The paint rectangle in millimetres times 10 gives tenths of a millimetre: a 4.2 mm left edge
    // becomes 42.
    return QPoint(qRound(paint.left() * 10), qRound(paint.top() * 10));
}

QImage rasterise(const QString& pdf, int dpi)
{
    // The folder and the PNG in it are removed on return, so the image is loaded before that.
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    // With -f 1 and -singlefile, pdftoppm writes only the first page, to stem plus ".png".
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                    QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                    QStringLiteral("-png"), pdf, stem});
    // Any failure returns a null image.
    if (!pdftoppm.waitForFinished(120000) || pdftoppm.exitCode() != 0)
        return {};
    // Converted to one byte per pixel, so dark_box can index scan lines directly.
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

pdf_facts pdf_info(const QString& pdf)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    pdf_facts facts;
    // When pdfinfo fails, the facts keep 0 pages and an empty size.
    if (!pdfinfo.waitForFinished(60000) || pdfinfo.exitCode() != 0)
        return facts;
    const QString out = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    static const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    if (const auto m = pages.match(out); m.hasMatch())
        facts.pages = m.captured(1).toInt();
    if (const auto m = size.match(out); m.hasMatch())
        facts.page_mm = QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
    return facts;
}

QRect dark_box(const QImage& image, const QRect& area, int threshold)
{
    // Clipping keeps every scanned row and column inside the image.
    const QRect region = (area.isNull() ? image.rect() : area).intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = region.left(); x <= region.right(); ++x) {
            // Indexes bytes per pixel, so the image must be 8-bit grey, as rasterise returns it.
            if (line[x] < threshold) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // left stays above right only when no pixel was dark enough.
    if (left > right)
        return {};
    // Both corners are inclusive, so one dark pixel at (5,7) gives a 1x1 box.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// qGray works on any pixel format, unlike the raw access in dark_box.
int grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

QString box_text(const QRect& r)
{
    // QRect(10, 20, 30, 40) becomes "(10,20) 30x40".
    return QStringLiteral("(%1,%2) %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}
