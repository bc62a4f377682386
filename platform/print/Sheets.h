#pragma once
// Output of sheets that a caller draws itself (the text editor's pages):
// to a printer by name, or as a PDF file. The painter's unit is one twip
// of the sheet.
#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;

namespace print {

using SheetPainter = std::function<void(QPainter& painter, int sheet)>;

using SheetSize = std::function<QSizeF(int sheet)>;   // twips

// Writes count sheets as a PDF file, replacing path only once it is
// complete; rt::Error(75) naming the file otherwise.
void WriteSheetsPdf(const QString& path, const QString& title, int count, const SheetSize& size,
                    const SheetPainter& draw);

// Sends count sheets, each of its own size, to the printer; the PDF
// printer writes its file where its settings say (false when the user
// cancelled there). rt::Error(482) when the printer cannot print, 75 when
// the file cannot be written.
bool PrintSheets(const QString& printer, const QString& docName, int count, const SheetSize& size,
                 const SheetPainter& draw);

} // namespace print
