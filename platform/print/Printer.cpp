/*
 * Runs one print job at a time by keeping a painter active on a QPrinter and lending callers a
 * device context that draws through it. A job is built in full before it is kept, so a failed
 * start leaves none behind. Each new sheet takes the size set last. Pages for the PDF printer go
 * to a temporary file, which is copied to its output only once the painter has ended; dropping a
 * job at any earlier point aborts it in the job's destructor.
 */
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

namespace print {

namespace {

int& RefusedSheet()
{
    static int sheet = 0;
    return sheet;
}

// The PDF printer's file, once the job is complete.
void WritePrinterOutput(const QString& path, const QByteArray& bytes)
{
    if (const int err = win32::SaveBytes(path, bytes))
        throw rt::Error(75, QStringLiteral("Cannot write %1: %2").arg(path, win32::SaveErrorText(err)));
}

// The sheet of that size in twips; A4 for an empty size.
QPageSize SheetPageSize(const QSizeF& twips)
{
    if (twips.isEmpty()) return QPageSize(QPageSize::A4);
    // A twip is a twentieth of a point, so 11900 twips become 595 points. ExactMatch keeps the
    // size as given instead of taking a standard paper close to it.
    return QPageSize(QSizeF(twips.width() / 20.0, twips.height() / 20.0), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

rt::Error PrinterError(const QString& printer)
{
    return rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
}

} // namespace

void RefuseSheetForTests(int sheet) { RefusedSheet() = sheet; }

// The printer is declared before the painter that draws on it, so it is destroyed after it. The
// destructor body ends the painter before the folder with the PDF is removed.
struct Printer::Job {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    QTemporaryDir dir;
    QString tempFile;                      // the PDF being drawn, when there is one
    gdi::HDC dc = 0;
    int sheets = 1;
    ~Job()
    {
        // The context draws through the painter and so goes first. The abort must come before
        // end(), which would otherwise complete the job.
        if (dc) gdi::DeleteDC(dc);
        if (painter.isActive()) {
            printer.abort();
            painter.end();
        }
    }
};

Printer::Printer() = default;

Printer::~Printer() { KillDoc(); }

void Printer::Print()
{
    if (job_) return;
    if (device_.isEmpty() || !Printers().contains(device_)) throw PrinterError(device_);
    auto job = std::make_unique<Job>();
    job->printer.setDocName(docName_);
    job->printer.setFullPage(true);
    job->printer.setPageSize(SheetPageSize(sheet_));
    if (device_ == PdfPrinterName || PrintersForTests()) {
        if (!job->dir.isValid()) throw PrinterError(device_);
        job->tempFile = job->dir.filePath(QStringLiteral("job.pdf"));
        job->printer.setOutputFormat(QPrinter::PdfFormat);
        job->printer.setOutputFileName(job->tempFile);
    } else {
        job->printer.setPrinterName(device_);
    }
    if (!job->painter.begin(&job->printer)) throw PrinterError(device_);
    const int dpi = job->printer.resolution();
    job->dc = gdi::CreatePainterDC(&job->painter, 2, dpi, dpi);
    if (!job->dc) throw PrinterError(device_);
    // Kept only now: a throw above destroys the local job, and Printing() stays false.
    job_ = std::move(job);
}

gdi::HDC Printer::hDC() const { return job_ ? job_->dc : 0; }

void Printer::NewPage()
{
    if (!job_) throw PrinterError(device_);
    // The count starts at 1 for the sheet Print began, so a value of 3 refuses the second NewPage
    // call.
    if (RefusedSheet() > 0 && job_->sheets + 1 == RefusedSheet()) throw PrinterError(device_);
    // The size must be set before newPage() to apply to the sheet it begins.
    job_->printer.setPageSize(SheetPageSize(sheet_));
    if (!job_->printer.newPage()) throw PrinterError(device_);
    ++job_->sheets;
}

void Printer::EndDoc()
{
    if (!job_) return;
    // Moved out first, so that the job is over whichever step below throws.
    std::unique_ptr<Job> job = std::move(job_);
    gdi::DeleteDC(job->dc);
    // Cleared so that the job's destructor does not delete the context again.
    job->dc = 0;
    if (!job->painter.end()) throw PrinterError(device_);
    if (device_ != PdfPrinterName) return;
    QFile pdf(job->tempFile);
    if (!pdf.open(QIODevice::ReadOnly)) throw PrinterError(device_);
    const QString output = PdfPrinterOutput(docName_);
    // No output was chosen: the temporary PDF goes with the job and no error is raised.
    if (output.isEmpty()) return;
    WritePrinterOutput(output, pdf.readAll());
    NotePdfWritten(output);
}

void Printer::KillDoc() { job_.reset(); }

} // namespace print
