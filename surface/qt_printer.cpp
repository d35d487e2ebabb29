#include "surface/qt_printer.h"

#include "surface/recording_surface.h"

namespace {

class default_printer final : public printer_port {
public:
    io_result BeginDoc() override { return {io_code::no_default_printer}; }
    surface& Canvas() override { return page_; }
    io_result EndDoc() override { return {}; }

private:
    recording_surface page_;
};

}  // namespace

printer_port& system_printer()
{
    static default_printer printer;
    return printer;
}
