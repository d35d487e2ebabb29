#include "tests/pdf_printer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

pdf_printer::pdf_printer(QString file_name, double margin_mm)
    : file_name_(std::move(file_name)), margin_mm_(margin_mm)
{
}

io_result pdf_printer::make_printer(std::unique_ptr<QPrinter>& printer)
{
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file_name_);
    printer->setDocName(QStringLiteral("Zorbel 05"));
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(margin_mm_, margin_mm_, margin_mm_, margin_mm_),
                                       QPageLayout::Millimeter));
    return {};
}
