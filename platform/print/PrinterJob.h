#pragma once
// A printer job on a device context, as a drawing control prints: a DC made
// for a printer with a settings record (orientation, paper), asked for its
// page measures, and a document of pages started, ended or abandoned on
// it. The measures come from the printer's page layout; the PDF printer
// (and the printers of tests) write the document as a PDF file at 600 dots
// per inch without unprintable margins, to a temporary file beside the
// PDF printer's output that is renamed into place only when the document
// ends: an abandoned document leaves no file.
#include "platform/gdi/Gdi.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace print {

// The page measures of a printer DC besides the resolution (LOGPIXELSX/Y
// and TECHNOLOGY are gdi's): millimetres of the printable area, pixels of
// the physical page and of its unprintable left and top margins.
enum PrinterCap : int { HORZSIZE = 4, VERTSIZE = 6, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111,
                        PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113 };

// The settings a job's DC is made with. paperWidth x paperLength (tenths
// of a millimetre), when both are given, is the paper: the user size of
// code 256, or the size the caller's paper table gives its code. Without
// them paperSize is the Windows paper code as the print system knows it;
// 0, 256 or a code without a known size keeps the printer's paper.
// Orientation 2 (landscape) turns the paper.
struct PrinterSettings {
    int16_t orientation = 1;
    int16_t paperSize = 0;
    int16_t paperLength = 0;
    int16_t paperWidth = 0;
};

// The printer's current settings (portrait, its own paper); false for a
// printer handle that is not open.
bool GetPrinterSettings(int32_t printer, PrinterSettings& settings);
// A DC for the printer of that name with the settings; 0 when the printer
// is not listed. No document is started yet; DeleteJobDC ends it.
gdi::HDC CreateJobDC(const QString& name, const PrinterSettings& settings);
// The print dialog on the default printer: a job DC with the printer's
// own settings, 0 when cancelled.
gdi::HDC PrintDialogJobDC(QWidget* owner);
// The measures of a job DC (PrinterCap or gdi's caps); 0 for another index
// or DC.
int GetJobDeviceCaps(gdi::HDC hdc, int index);
// The document of a job DC: StartDoc above 0 on success, the others too.
// EndDoc writes the document; AbortDoc discards it.
int StartDoc(gdi::HDC hdc, const QString& docName);
int StartPage(gdi::HDC hdc);
int EndPage(gdi::HDC hdc);
int EndDoc(gdi::HDC hdc);
int AbortDoc(gdi::HDC hdc);
// Ends the DC; a document still open is discarded.
bool DeleteJobDC(gdi::HDC hdc);
bool IsJobDC(gdi::HDC hdc);

} // namespace print
