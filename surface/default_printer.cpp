// The printing module: the system's default printer through QPrinter and CUPS. It is a
// library of its own, loaded at the first document, so that a start of the program does not
// pay for Qt's print support.

#include <QPrinterInfo>

#include "surface/page_printer.h"

namespace {

class default_printer final : public page_printer {
protected:
    io_result make_printer(std::unique_ptr<QPrinter>& printer) override
    {
        // Asked first: without a default printer QPrinter stays "valid" and quietly turns
        // into a PDF writer with no file.
        const QPrinterInfo destination = QPrinterInfo::defaultPrinter();
        if (destination.isNull())
            return {io_code::no_default_printer};
        printer = std::make_unique<QPrinter>(destination, QPrinter::HighResolution);
        printer->setDocName(QStringLiteral("Zorbel 05"));
        printer->setPageSize(destination.defaultPageSize());
        return {};
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) printer_port* zorbel05_standarddrucker()
{
    static default_printer printer;
    return &printer;
}
