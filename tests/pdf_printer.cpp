/*
 * Each make_printer call builds a fresh high-resolution QPrinter that writes a PDF to the current
 * file name, on an A4 portrait page.
 */
#include "tests/pdf_printer.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

pdf_printer::pdf_printer(QString file_name, double margin_mm)
    : file_name_(std::move(file_name)), margin_mm_(margin_mm)
{
}

io_result pdf_printer::make_printer(std::unique_ptr<QPagedPaintDevice>& printer)
{
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(file_name_);
    pdf->setDocName(QStringLiteral("Zorbel 05"));
    // The same margin on all four sides sets where the paint rectangle starts; with the default it
    // begins 5 mm in.
    pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(margin_mm_, margin_mm_, margin_mm_, margin_mm_),
                                       QPageLayout::Millimeter));
    printer = std::move(pdf);
    return {};
}
