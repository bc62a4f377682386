#include "platform/print/Sheets.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

namespace print {

namespace {

QPageSize SheetSize(QSizeF twips)
{
    return QPageSize(QSizeF(twips.width() / 20.0, twips.height() / 20.0), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

} // namespace

void WriteSheetsPdf(const QString& path, const QString& title, int count, QSizeF sheetTwips,
                    const SheetPainter& draw)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw rt::Error(75, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tavlora"));
        writer.setResolution(1440);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(SheetSize(sheetTwips));
        QPainter painter;
        if (!painter.begin(&writer)) throw rt::Error(75, QStringLiteral("Cannot write %1").arg(path));
        for (int i = 0; i < count; ++i) {
            if (i > 0) writer.newPage();
            draw(painter, i);
        }
        painter.end();
    }
    if (!file.commit()) throw rt::Error(75, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

void PrintSheets(const QString& printer, const QString& docName, int count, QSizeF sheetTwips,
                 const SheetPainter& draw)
{
    if (printer.isEmpty() || !Printers().contains(printer))
        throw rt::Error(482, QStringLiteral("Printer error: no printer \"%1\"").arg(printer));
    if (count <= 0) return;
    if (printer == PdfPrinterName) {
        std::map<QString, QString> s = PdfSettings(PdfPrinterName);
        QString output = s.count(QStringLiteral("output")) ? s[QStringLiteral("output")]
                                                           : QStringLiteral("<desktop>\\<title>.pdf");
        QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        if (desktop.isEmpty()) desktop = QDir::homePath();
        QString title = docName;
        for (QChar& c : title)
            if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
        output.replace(QStringLiteral("<desktop>"), desktop, Qt::CaseInsensitive)
            .replace(QStringLiteral("<title>"), title.isEmpty() ? QStringLiteral("Tavlora") : title, Qt::CaseInsensitive)
            .replace(QLatin1Char('\\'), QLatin1Char('/'));
        WriteSheetsPdf(output, docName, count, sheetTwips, draw);
        return;
    }
    QPrinter device(QPrinter::HighResolution);
    device.setPrinterName(printer);
    device.setDocName(docName);
    device.setFullPage(true);
    device.setPageSize(SheetSize(sheetTwips));
    QPainter painter;
    if (!painter.begin(&device)) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !device.newPage()) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
        painter.save();
        painter.scale(device.logicalDpiX() / 1440.0, device.logicalDpiY() / 1440.0);
        draw(painter, i);
        painter.restore();
    }
    if (!painter.end()) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
}

} // namespace print
