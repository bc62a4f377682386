/*
 * Puts caller-drawn sheets on paper or into a PDF file. PrintSheets checks the printer name first,
 * then either settles a path with the PDF printer and hands the work to WriteSheetsPdf, or runs
 * the system printer itself. Both routes ask for a sheet's size before its page starts and then
 * call the draw callback, with the painter set so that one unit is one twip.
 */
#include "platform/print/Sheets.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace print {

namespace {

QPageSize PageSizeOf(QSizeF twips)
{
    // A point is 20 twips, so 12240 x 15840 twips give 612 x 792 points. ExactMatch keeps an odd
    // size from being taken for a similar standard one.
    return QPageSize(QSizeF(twips.width() / 20.0, twips.height() / 20.0), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

} // namespace

void WriteSheetsPdf(const QString& path, const QString& title, int count, const SheetSize& size,
                    const SheetPainter& draw)
{
    const int err = win32::SaveFile(path, [&](QIODevice& file) {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tavlora"));
        // At 1440 dots per inch a device unit is one twip, so this route needs no scaling.
        writer.setResolution(1440);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (count > 0) writer.setPageSize(PageSizeOf(size(0)));
        QPainter painter;
        if (!painter.begin(&writer)) throw rt::Error(75, QStringLiteral("Cannot write %1").arg(path));
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                // The size has to be set before newPage, since it applies to the page started
                // next.
                writer.setPageSize(PageSizeOf(size(i)));
                writer.newPage();
            }
            draw(painter, i);
        }
        painter.end();
        return true;
    });
    if (err != 0)
        throw rt::Error(75, QStringLiteral("Cannot write %1: %2").arg(path, win32::SaveErrorText(err)));
}

bool PrintSheets(const QString& printer, const QString& docName, int count, const SheetSize& size,
                 const SheetPainter& draw)
{
    if (printer.isEmpty() || !Printers().contains(printer))
        throw rt::Error(482, QStringLiteral("Printer error: no printer \"%1\"").arg(printer));
    if (count <= 0) return true;
    if (printer == PdfPrinterName) {
        const QString output = PdfPrinterOutput(docName);
        // An empty path means the user cancelled: no sheet is drawn and no written file is noted.
        if (output.isEmpty()) return false;
        WriteSheetsPdf(output, docName, count, size, draw);
        NotePdfWritten(output);
        return true;
    }
    QPrinter device(QPrinter::HighResolution);
    device.setPrinterName(printer);
    device.setDocName(docName);
    device.setFullPage(true);
    device.setPageSize(PageSizeOf(size(0)));
    QPainter painter;
    if (!painter.begin(&device)) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
    for (int i = 0; i < count; ++i) {
        if (i > 0) device.setPageSize(PageSizeOf(size(i)));
        if (i > 0 && !device.newPage()) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
        painter.save();
        // At 600 dpi one twip becomes 600 / 1440, about 0.417 device units. The save and restore
        // around it keep the scale from multiplying from sheet to sheet.
        painter.scale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
        draw(painter, i);
        painter.restore();
    }
    if (!painter.end()) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
    return true;
}

} // namespace print
