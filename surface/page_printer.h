#pragma once
// A printer whose documents are drawn through QPainter on a paged device (a QPrinter or a
// QPdfWriter): the default printer and the PDF file the tests print to share it, so both draw
// a page the same way.
//
// The page surface lives as long as the printer: font, pen and brush persist from one
// document to the next, while each document starts in MM_TEXT with TA_LEFT, as a fresh
// device context does.

#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>

#include "surface/mirrored_surface.h"
#include "surface/painter_surface.h"
#include "surface/printer_port.h"

class page_printer : public printer_port {
public:
    page_printer();
    ~page_printer() override;

    io_result BeginDoc() override;
    surface& Canvas() override { return canvas_; }
    io_result EndDoc() override;

    // Tests: every operation on the page is also recorded here (nullptr stops it).
    void set_mirror(surface* mirror) { canvas_.set_mirror(mirror); }

protected:
    // The device for the next document, set up for it with its page layout (the painter's
    // origin is the top-left corner of the layout's paint rectangle), or the failure that
    // stops it.
    virtual io_result make_printer(std::unique_ptr<QPagedPaintDevice>& printer) = 0;
    // True between a BeginDoc that succeeded and its EndDoc.
    [[nodiscard]] bool document_open() const { return painter_ != nullptr; }

private:
    class page_surface final : public painter_surface {
    public:
        // A fresh page writes in black courier new with 4 mm cells until told otherwise.
        page_surface() : painter_surface(std::string(courier_new), 40) {}
        void start(QPainter* painter)
        {
            painter_ = painter;
            reset_context();
        }

    protected:
        QPainter* begin_drawing() override { return painter_; }

    private:
        QPainter* painter_ = nullptr;
    };

    page_surface page_;
    mirrored_surface canvas_{page_};
    std::unique_ptr<QPagedPaintDevice> printer_;
    std::unique_ptr<QPainter> painter_;
};
