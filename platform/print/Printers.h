#pragma once
// Printers and output of laid-out pages: the system's printers and the PDF
// printer "Tavlora", which is always listed and writes a PDF file to the
// "output" of its settings ("<desktop>" the desktop folder, "<title>" the
// document's name), offering that path first when "showsettings" or
// "showsaveas" is "always".
#include "platform/print/PageModel.h"
#include "platform/gdi/Gdi.h"
#include <QString>
#include <QStringList>
#include <functional>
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
// Whether the printers are those of tests (they print to temporary files).
bool PrintersForTests();

// The default-printer entry "name,driver,port" (the driver and port are
// the print system's: "tavlora" and "local"); empty when there is no
// printer.
QString DefaultPrinterEntry();
// Tests: the entry DefaultPrinterEntry() gives; null goes back to the real one.
void SetDefaultPrinterEntryForTests(const QString* entry);

// A printer opened by name: a handle above 0, or 0 when no listed printer
// has that name. ClosePrinter drops it; PrinterName gives its name.
int32_t OpenPrinter(const QString& name);
bool ClosePrinter(int32_t handle);
QString PrinterName(int32_t handle);

// A drawing surface on a printer: a print job started on it, drawn through
// platform/gdi (technology 2, the printer's resolution); DeletePrinterDC
// ends the job and sends the pages. 0 when the printer is not listed or the
// job cannot start. The PDF printer and the printers of tests write a PDF
// file in a new folder of the temporary folder, readable by the user alone
// (PrinterDCFile), which goes with the job.
gdi::HDC CreatePrinterDC(const QString& name);
bool DeletePrinterDC(gdi::HDC hdc);
// The file a printer DC writes its pages to (empty for a real printer).
QString PrinterDCFile(gdi::HDC hdc);
// The print dialog (forms::ChoosePrinter) on the default printer: a
// printer DC of the printer chosen, 0 when cancelled.
gdi::HDC PrintDialogDC(QWidget* owner);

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
// The file the PDF printer writes a document to, from its settings (asked
// for when they say so); empty when the user cancelled. "<desktop>" is the
// home folder when there is no desktop folder; a file already there is
// never replaced unasked: the next free name "<title> (2).pdf", ... is
// taken (or proposed, when the dialog asks).
QString PdfPrinterOutput(const QString& docName);
// The file the PDF printer wrote last, so that a print window can tell the
// user where the print went: ForgetPdfWritten before printing,
// TellPdfWritten after it (a message naming the file, under the title
// given or the program's, nothing when the print wrote no file). The printers' writers call NotePdfWritten.
void ForgetPdfWritten();
void NotePdfWritten(const QString& path);
QString PdfWrittenPath();
void TellPdfWritten(const QString& title = QString());
// Tests: the pages PrintPages would send, with the printer's name, go to
// the hook instead; an empty hook goes back to printing.
using PrintHook = std::function<void(const std::vector<Page>& pages, const QString& printer)>;
void SetPrintHookForTests(PrintHook hook);
// Writes the pages as a PDF file, replacing it only once it is complete
// (rt::Error(75) naming the file when anything fails).
void WritePdf(const std::vector<Page>& pages, const QString& path, const QString& title);

} // namespace print
