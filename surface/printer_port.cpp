#include "surface/printer_port.h"

#include "surface/recording_surface.h"

namespace {

// Until the program installs the real printer, there is none: every document fails as it
// does on a machine without a default printer.
class no_printer final : public printer_port {
public:
    io_result BeginDoc() override { return {io_code::no_default_printer}; }
    surface& Canvas() override { return page_; }
    io_result EndDoc() override { return {}; }

private:
    recording_surface page_;
};

no_printer fallback;
printer_port* current = &fallback;

}  // namespace

printer_port& Printer() { return *current; }

printer_port* set_printer(printer_port* printer)
{
    printer_port* previous = current;
    current = printer ? printer : &fallback;
    return previous;
}
