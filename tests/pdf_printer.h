#pragma once
// A printer that writes each document to a PDF file: A4, with a printable area that starts
// `margin_mm` in from every edge of the sheet. Tests install it with set_printer to measure a
// page drawn by the very code that draws for the default printer.

#include <QString>

#include "surface/page_printer.h"

class pdf_printer final : public page_printer {
public:
    explicit pdf_printer(QString file_name, double margin_mm = 5.0);

    // The file the next document is written to (each document replaces the file).
    void set_file_name(QString file_name) { file_name_ = std::move(file_name); }
    [[nodiscard]] const QString& file_name() const { return file_name_; }
    [[nodiscard]] double margin_mm() const { return margin_mm_; }

protected:
    io_result make_printer(std::unique_ptr<QPagedPaintDevice>& printer) override;

private:
    QString file_name_;
    double margin_mm_;
};
