#pragma once
// A printer for tests: every document is drawn on one recording surface, so a test sees
// all pages of a run in order, with the state that persisted between them.

#include "surface/printer_port.h"
#include "surface/recording_surface.h"

class recording_printer final : public printer_port {
public:
    io_result BeginDoc() override
    {
        if (fail_begin)
            return {io_code::no_default_printer};
        ++documents;
        page.operations.push_back("BeginDoc()");
        return {};
    }
    surface& Canvas() override { return page; }
    io_result EndDoc() override
    {
        page.operations.push_back("EndDoc()");
        return {};
    }

    recording_surface page;
    int documents = 0;
    bool fail_begin = false;  // behave like a machine without a default printer
};
