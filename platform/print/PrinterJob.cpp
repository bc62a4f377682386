/*
 * Keeps printer jobs in a table keyed by their device context and takes each through the states of
 * a document. The calls go in order: CreateJobDC, StartDoc, StartPage and EndPage for each page,
 * EndDoc or AbortDoc, then DeleteJobDC. The painter starts only with the first page, so the
 * document's name and output file can still be set after the context exists. A PDF job draws into
 * a temporary file that is committed only when the painter has ended well and the file has its end
 * mark.
 */
#include "platform/print/PrinterJob.h"

#include "platform/forms/Forms.h"
#include "platform/print/Printers.h"
#include "platform/win32/SaveFile.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace print {

namespace {

// The device context holds the painter's address, so a job lives behind a unique_ptr and must not
// be moved or copied itself. For a PDF job, a set file means that a document is open, even before
// its first page.
struct Job {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    bool pdf = false;
    bool pageOpen = false;
    int pages = 0;
    std::optional<win32::ReplacingFile> file; // the PDF being written
    QString output;                           // and where it goes
};

std::map<gdi::HDC, std::unique_ptr<Job>>& PrinterJobs()
{
    static std::map<gdi::HDC, std::unique_ptr<Job>> jobs;
    return jobs;
}

Job* Find(gdi::HDC hdc)
{
    const auto it = PrinterJobs().find(hdc);
    return it == PrinterJobs().end() ? nullptr : it->second.get();
}

// The page of the settings: the size given, a known Windows paper, or the
// printer's own.
void ApplySettings(QPrinter& printer, const PrinterSettings& s)
{
    // Tenths of a millimetre: 2100 by 2970 gives 210 by 297 mm. Both sides must be above 0, else
    // the paper code decides.
    if (s.paperWidth > 0 && s.paperLength > 0) {
        printer.setPageSize(QPageSize(QSizeF(s.paperWidth / 10.0, s.paperLength / 10.0), QPageSize::Millimeter,
                                      QString(), QPageSize::ExactMatch));
    } else if (s.paperSize > 0 && s.paperSize != 256) {
        const QPageSize::PageSizeId id = QPageSize::id(s.paperSize);
        // A code Qt does not know comes back as Custom; the paper set before then stays.
        if (id != QPageSize::Custom)
            printer.setPageSize(QPageSize(id));
    }
    printer.setPageOrientation(s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Whether the PDF at the path ends with its trailer's end mark: the PDF
// writer does not report a write that failed (a full disk), and a document
// cut short there lacks its end.
bool PdfEndsWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 5)
        return false;
    // Only the last 16 bytes are read, and trimmed, since a line break may follow the mark. For a
    // file of 10 bytes the start would be -6 and is held at 0.
    file.seek(std::max<qint64>(0, file.size() - 16));
    return file.readAll().trimmed().endsWith("%%EOF");
}

void EndPainter(Job& job)
{
    if (job.painter.isActive())
        job.painter.end();
}

} // namespace

bool GetPrinterSettings(int32_t printer, PrinterSettings& settings)
{
    if (PrinterName(printer).isEmpty())
        return false;
    settings = PrinterSettings();
    return true;
}

gdi::HDC CreateJobDC(const QString& name, const PrinterSettings& settings)
{
    if (name.isEmpty() || !Printers().contains(name))
        return 0;
    auto job = std::make_unique<Job>();
    job->pdf = PrintersForTests() || name == PdfPrinterName;
    if (job->pdf) {
        job->printer.setOutputFormat(QPrinter::PdfFormat);
        job->printer.setResolution(600);
        // A starting paper for the PDF; ApplySettings runs afterwards and replaces it when the
        // settings name a size.
        job->printer.setPageSize(QPageSize(QPageSize::A4));
        job->printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        job->printer.setPrinterName(name);
    }
    ApplySettings(job->printer, settings);
    // Read after the printer is fully set up, because the context keeps these values as its
    // resolution.
    const int dpiX = job->printer.logicalDpiX(), dpiY = job->printer.logicalDpiY();
    const gdi::HDC hdc = gdi::CreatePainterDC(&job->painter, gdi::DT_RASPRINTER, dpiX, dpiY);
    if (!hdc)
        return 0;
    PrinterJobs()[hdc] = std::move(job);
    return hdc;
}

gdi::HDC PrintDialogJobDC(QWidget* owner)
{
    const QString name = forms::ChoosePrinter(owner, Printers(), DefaultPrinter());
    return name.isEmpty() ? 0 : CreateJobDC(name, PrinterSettings());
}

int GetJobDeviceCaps(gdi::HDC hdc, int index)
{
    Job* job = Find(hdc);
    if (!job)
        return 0;
    const QPageLayout layout = job->printer.pageLayout();
    const int dpiX = job->printer.logicalDpiX(), dpiY = job->printer.logicalDpiY();
    // The full rectangle is the whole sheet, the paint rectangle the part inside the margins; the
    // offsets are where the second begins within the sheet.
    const QRectF full = layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    // Millimetres to dots, rounded to the nearest: 210 mm at 600 dots per inch is 4960.6, so 4961.
    const auto px = [](double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / 25.4)); };
    switch (index) {
    case HORZSIZE: return static_cast<int>(std::lround(paint.width()));
    case VERTSIZE: return static_cast<int>(std::lround(paint.height()));
    case PHYSICALWIDTH: return px(full.width(), dpiX);
    case PHYSICALHEIGHT: return px(full.height(), dpiY);
    case PHYSICALOFFSETX: return px(paint.left(), dpiX);
    case PHYSICALOFFSETY: return px(paint.top(), dpiY);
    default: return gdi::GetDeviceCaps(hdc, index);
    }
}

int StartDoc(gdi::HDC hdc, const QString& docName)
{
    Job* job = Find(hdc);
    // A document is still open when its painter runs or its file is held; a second one is refused
    // until EndDoc or AbortDoc.
    if (!job || job->painter.isActive() || job->file)
        return 0;
    job->printer.setDocName(docName);
    if (job->pdf) {
        const QString output = PdfPrinterOutput(docName);
        if (output.isEmpty())
            return 0;
        job->output = output;
        job->file.emplace(output.toStdString());
        if (job->file->Error() != 0) {
            job->file.reset();
            return 0;
        }
        // The PDF writer gets the file by its path and opens it itself, so the descriptor is not
        // needed for the drawing.
        job->file->CloseDescriptor();
        job->printer.setOutputFileName(QString::fromStdString(job->file->TempPath()));
    }
    job->pages = 0;
    return 1;
}

int StartPage(gdi::HDC hdc)
{
    Job* job = Find(hdc);
    // A page must be ended before the next one starts, and a PDF job needs StartDoc first, as its
    // file is set there.
    if (!job || job->pageOpen || (job->pdf && !job->file))
        return 0;
    // The painter begins with the first page; later pages are new pages of it.
    if (!job->painter.isActive()) {
        // begin() opens the first sheet itself; a newPage() here too would leave a blank one in
        // front.
        if (!job->painter.begin(&job->printer))
            return 0;
    } else if (!job->printer.newPage()) {
        return 0;
    }
    job->pageOpen = true;
    ++job->pages;
    return 1;
}

int EndPage(gdi::HDC hdc)
{
    Job* job = Find(hdc);
    if (!job || !job->pageOpen)
        return 0;
    // Only the flag changes. The page break comes with the next StartPage, so the last page is not
    // followed by an empty one.
    job->pageOpen = false;
    return 1;
}

int EndDoc(gdi::HDC hdc)
{
    Job* job = Find(hdc);
    if (!job || (job->pdf && !job->file))
        return 0;
    job->pageOpen = false;
    // A document without a page prints nothing and leaves no file.
    if (!job->painter.isActive()) {
        job->file.reset();
        return 1;
    }
    // The end of the PDF is written when the painter ends, so this must come before the check for
    // the end mark.
    const bool ended = job->painter.end();
    int rc = ended ? 1 : 0;
    if (job->file) {
        // The order matters: the commit is tried only on a PDF that ended whole, so a broken one
        // never replaces an earlier file.
        if (!ended || !PdfEndsWhole(QString::fromStdString(job->file->TempPath())) || job->file->Commit() != 0)
            rc = 0;
        else
            NotePdfWritten(job->output);
        // Releases the file after success and failure alike, which also lets StartDoc begin
        // another document on this context.
        job->file.reset();
    }
    return rc;
}

int AbortDoc(gdi::HDC hdc)
{
    Job* job = Find(hdc);
    if (!job)
        return 0;
    job->pageOpen = false;
    if (job->painter.isActive()) {
        // Abort comes before the painter's end, which would otherwise finish the document and
        // print it.
        job->printer.abort();
        EndPainter(*job);
    }
    job->file.reset(); // never committed: the partial file goes
    return 1;
}

bool DeleteJobDC(gdi::HDC hdc)
{
    const auto it = PrinterJobs().find(hdc);
    if (it == PrinterJobs().end())
        return false;
    // The document is dropped first, then the context, and the job last, because the context draws
    // through the painter the job owns. AbortDoc leaves the table alone, so the iterator stays
    // valid.
    AbortDoc(hdc);
    gdi::DeleteDC(hdc);
    PrinterJobs().erase(it);
    return true;
}

bool IsJobDC(gdi::HDC hdc) { return Find(hdc) != nullptr; }

} // namespace print
