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

// Writes count sheets of the given size (twips) as a PDF file, replacing
// path only once it is complete; rt::Error(75) naming the file otherwise.
void WriteSheetsPdf(const QString& path, const QString& title, int count, QSizeF sheetTwips,
                    const SheetPainter& draw);

// Sends count sheets to the printer; the PDF printer writes its file to
// the "output" of its settings. rt::Error(482) when the printer cannot
// print, 75 when the file cannot be written.
void PrintSheets(const QString& printer, const QString& docName, int count, QSizeF sheetTwips,
                 const SheetPainter& draw);

} // namespace print
