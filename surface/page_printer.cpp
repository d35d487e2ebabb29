#include "surface/page_printer.h"

#include <QPrinter>
#include <cerrno>

page_printer::page_printer() = default;
page_printer::~page_printer()
{
    // A document left open (a handler that failed between BeginDoc and EndDoc) is ended
    // rather than dropped, so the job does not hang half-made.
    if (painter_)
        (void)EndDoc();
}

io_result page_printer::BeginDoc()
{
    if (painter_)
        (void)EndDoc();
    std::unique_ptr<QPagedPaintDevice> printer;
    if (io_result made = make_printer(printer); !made.ok())
        return made;
    // Not full page: the painter's origin is the top-left corner of the printable area, the
    // origin of MM_LOMETRIC. A PDF writer always paints so.
    if (auto* qt_printer = dynamic_cast<QPrinter*>(printer.get()))
        qt_printer->setFullPage(false);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        return {io_code::other_base + EIO};
    printer_ = std::move(printer);
    painter_ = std::move(painter);
    page_.start(painter_.get());
    return {};
}

io_result page_printer::EndDoc()
{
    if (!painter_)
        return {};
    page_.start(nullptr);
    const bool ended = painter_->end();
    const auto* qt_printer = dynamic_cast<const QPrinter*>(printer_.get());
    const bool failed = !ended || (qt_printer && qt_printer->printerState() == QPrinter::Error);
    painter_.reset();
    printer_.reset();
    return failed ? io_result{io_code::other_base + EIO} : io_result{};
}
