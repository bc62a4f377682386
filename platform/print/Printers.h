#pragma once
// Printers and output of laid-out pages: the system's printers and the PDF
// printer "Tavlora", which is always listed and writes a PDF file to the
// "output" of its settings ("<desktop>" the desktop folder, "<title>" the
// document's name), offering that path first when "showsettings" or
// "showsaveas" is "always".
#include "platform/print/PageModel.h"
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace print {

inline const QString PdfPrinterName = QStringLiteral("Tavlora");

// The printers: the system's, then the PDF printer.
QStringList Printers();
// The printer a new layout control prints to: the system's default, else
// the first listed; empty when there is none.
QString DefaultPrinter();
// Tests: the list Printers() gives (an empty list: no printer at all);
// null goes back to the real one.
void SetPrintersForTests(const QStringList* printers);

// The PDF printer's settings object, by its four members: begin a new set,
// name the printer, set one value, write the set for that printer. The
// written set stays for the run (the PDF printer reads it when it prints);
// the flag of WriteSettings is kept and changes nothing else.
class PdfPrinterSettings {
public:
    void Init();
    void SetPrinterName(const QString& printer);
    void SetValue(const QString& name, const QString& value);
    void WriteSettings(bool runOnce);
private:
    QString printer_;
    std::map<QString, QString> values_;
};
// The settings last written for a printer (setting names in lower case).
std::map<QString, QString> PdfSettings(const QString& printer);

// Sends pages from to to (1-based) to the printer. The PDF printer writes
// its file; false when the user cancelled its settings. Errors are thrown:
// rt::Error(482) when the printer cannot print, 75 when the file cannot be
// written.
bool PrintPages(const std::vector<Page>& pages, const QString& printer, const QString& docName,
                int from, int to);
// Writes the pages as a PDF file, replacing it only once it is complete
// (rt::Error(75) naming the file when anything fails).
void WritePdf(const std::vector<Page>& pages, const QString& path, const QString& title);

} // namespace print
