// The printing module: the system's default printer. Each document is drawn with Qt into a
// PDF file laid out on A4 with the printer's own printable margins, then handed to CUPS as
// one job that asks for A4. Every word with CUPS goes through druckdienst, which never waits
// longer than its time limit. It is a library of its own, loaded at the first document, so
// that a start of the program does not pay for Qt's print support or libcups.

#include <QDir>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>

#include "surface/druckdienst.h"
#include "surface/page_printer.h"

namespace {

// Qt leaves at least 10 points on every side of a printer's page, more where the printer
// says so; the page keeps that printable area, so it lands where Qt's own printing put it.
inline constexpr double mindest_rand_pt = 10.0;

class default_printer final : public page_printer {
public:
    io_result EndDoc() override
    {
        if (!document_open())
            return page_printer::EndDoc();
        io_result ergebnis = page_printer::EndDoc();
        if (ergebnis.ok())
            ergebnis = auftrag_senden(ziel_, QFile::encodeName(datei_->fileName()).toStdString());
        datei_.reset();
        return ergebnis;
    }

protected:
    io_result make_printer(std::unique_ptr<QPagedPaintDevice>& printer) override
    {
        // Asked on every document: the default, and whether it takes jobs, may change while
        // the program runs.
        ziel_ = druckziel_erfragen();
        if (!ziel_.ergebnis.ok())
            return ziel_.ergebnis;
        datei_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/zorbel05-XXXXXX.pdf"));
        if (!datei_->open()) {
            datei_.reset();
            return {io_code::other_base + EIO};
        }
        auto pdf = std::make_unique<QPdfWriter>(datei_->fileName());
        pdf->setTitle(QStringLiteral("Zorbel 05"));
        pdf->setCreator(QStringLiteral("Zorbel 05"));
        pdf->setResolution(1200);
        const QMarginsF rand(std::max(mindest_rand_pt, ziel_.rand_links), std::max(mindest_rand_pt, ziel_.rand_oben),
                             std::max(mindest_rand_pt, ziel_.rand_rechts), std::max(mindest_rand_pt, ziel_.rand_unten));
        pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, rand, QPageLayout::Point));
        printer = std::move(pdf);
        return {};
    }

private:
    druckziel ziel_;
    std::unique_ptr<QTemporaryFile> datei_;  // the page as PDF, removed once the job is sent
};

}  // namespace

extern "C" __attribute__((visibility("default"))) printer_port* zorbel05_standarddrucker()
{
    static default_printer printer;
    return &printer;
}
