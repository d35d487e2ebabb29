#pragma once
// The printer: a one-page document on the default printer, drawn on a page surface in
// MM_LOMETRIC. Font, pen and brush persist on the page surface from one document to the
// next within a run.
//
// Printer() is the one printer of the program. The program installs the system's default
// printer at start-up; tests install a recording printer or one that writes a PDF file.

#include "base/io_result.h"
#include "surface/surface.h"

class printer_port {
public:
    virtual ~printer_port() = default;
    // Starts a one-page document with no dialog. Fails with io_code::no_default_printer
    // when there is no default printer.
    virtual io_result BeginDoc() = 0;
    // The page surface; valid between BeginDoc and EndDoc.
    virtual surface& Canvas() = 0;
    // Ends the page and sends the document.
    virtual io_result EndDoc() = 0;
};

[[nodiscard]] printer_port& Printer();
// Installs another printer and returns the previous one; nullptr installs "no printer".
printer_port* set_printer(printer_port* printer);
