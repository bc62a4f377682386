/*
 * Lists the printers, gives out handles and drawing contexts for them, and prints laid-out pages
 * on a device or as a PDF. The state lives in function-local statics shared by the whole process:
 * the overrides of tests, open handles, running jobs, PDF printer settings and the path of the
 * last PDF written. Printer names are checked against Printers() before use. For the PDF printer,
 * WriteSettings stores the settings, PdfPrinterOutput turns them into a path, NotePdfWritten
 * records it and TellPdfWritten reports it once.
 */
#include "platform/print/Printers.h"
#include "platform/print/PagePainter.h"
#include "platform/print/Sheets.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>
#include <memory>

namespace print {

namespace {

// Null means that the system's printers are used. An empty list is an override too: it stands for
// a system without printers.
std::unique_ptr<QStringList>& TestPrinters()
{
    static std::unique_ptr<QStringList> list;
    return list;
}

// Settings by printer name, then by setting name in lower case.
std::map<QString, std::map<QString, QString>>& Written()
{
    static std::map<QString, std::map<QString, QString>> settings;
    return settings;
}

QPageSize SizeOf(const Page& page)
{
    // Page measures are twips, a twentieth of a point each: a width of 11900 gives 595 points.
    return QPageSize(QSizeF(page.width / 20.0, page.height / 20.0), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

// A document name as a file name: no folder separators or characters that
// file systems refuse.
QString FileNameOf(QString name)
{
    // A title padded with blanks (a print window's caption) gives no file
    // name beginning or ending with them.
    name = name.trimmed();
    // Each refused character becomes an underscore, so "a/b: c" turns into "a_b_ c" and a title
    // cannot name a folder.
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    // An empty title, or one of blanks only, still needs a file name.
    return name.isEmpty() ? QStringLiteral("Tavlora") : name;
}

} // namespace

QStringList Printers()
{
    if (TestPrinters()) return *TestPrinters();
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Removed before it is added, so that the PDF printer is listed once and last even when the
    // system has a printer of the same name.
    names.removeAll(PdfPrinterName);
    names << PdfPrinterName;
    return names;
}

QString DefaultPrinter()
{
    const QStringList names = Printers();
    if (names.isEmpty()) return QString();
    if (!TestPrinters()) {
        const QString def = QPrinterInfo::defaultPrinterName();
        // The system's default counts only if it is in the list; otherwise the first name is
        // taken, as it always is with a test list.
        if (!def.isEmpty() && names.contains(def)) return def;
    }
    return names.front();
}

bool PrintersForTests() { return TestPrinters() != nullptr; }

void SetPrintersForTests(const QStringList* printers)
{
    // The list is copied, so the caller's may go after the call; null brings the system's printers
    // back.
    TestPrinters() = printers ? std::make_unique<QStringList>(*printers) : nullptr;
}

namespace {

std::unique_ptr<QString>& TestEntry()
{
    static std::unique_ptr<QString> entry;
    return entry;
}

std::map<int32_t, QString>& OpenPrinters()
{
    static std::map<int32_t, QString> open;
    return open;
}

// The folder is declared after the painter and so is destroyed before it. The painter must
// therefore be ended before the job is dropped, as DeletePrinterDC does.
struct PrintJob {
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    // The PDF of a job on the PDF printer or a test printer: in a folder of
    // its own, readable by its user alone, that goes with the job.
    std::unique_ptr<QTemporaryDir> folder;
    QString tempFile;
};

// A new folder (mode 0700, unique name) in the temporary folder with the
// job's file made in it by O_EXCL, so that no other account can see the
// pages or put a link where they are written; the file's path, or empty.
QString NewPrintJobFile(PrintJob& job)
{
    job.folder =
        std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("tavlora-print-XXXXXX")));
    if (!job.folder->isValid()) return QString();
    const QString path = job.folder->filePath(QStringLiteral("job.pdf"));
    // The file is only created here, readable and writable by its owner; the printer later opens
    // it again by its path.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return QString();
    ::close(fd);
    return path;
}

std::map<gdi::HDC, std::unique_ptr<PrintJob>>& Jobs()
{
    static std::map<gdi::HDC, std::unique_ptr<PrintJob>> jobs;
    return jobs;
}

} // namespace

QString DefaultPrinterEntry()
{
    if (TestEntry()) return *TestEntry();
    const QString name = DefaultPrinter();
    // Three parts separated by commas: a printer named Office gives "Office,tavlora,local".
    return name.isEmpty() ? QString() : name + QStringLiteral(",tavlora,local");
}

void SetDefaultPrinterEntryForTests(const QString* entry)
{
    TestEntry() = entry ? std::make_unique<QString>(*entry) : nullptr;
}

int32_t OpenPrinter(const QString& name)
{
    if (name.isEmpty() || !Printers().contains(name)) return 0;
    static int32_t next = 0;
    // Handles count up from 1 and start again at 1 before the 32-bit range ends, so that none is
    // 0, the value for failure, or negative.
    next = next >= 0x7FFFFFF0 ? 1 : next + 1;
    OpenPrinters()[next] = name;
    return next;
}

bool ClosePrinter(int32_t handle) { return OpenPrinters().erase(handle) > 0; }

// An empty name means that the handle is not open; GetPrinterSettings relies on this.
QString PrinterName(int32_t handle)
{
    const auto it = OpenPrinters().find(handle);
    return it == OpenPrinters().end() ? QString() : it->second;
}

// The painter begins at once, so the first sheet is open when the context is returned, unlike
// CreateJobDC, where it waits for StartPage. DeletePrinterDC must end the job; 0 means that no job
// was kept.
gdi::HDC CreatePrinterDC(const QString& name)
{
    if (name.isEmpty() || !Printers().contains(name)) return 0;
    auto job = std::make_unique<PrintJob>();
    if (TestPrinters() || name == PdfPrinterName) {
        job->tempFile = NewPrintJobFile(*job);
        if (job->tempFile.isEmpty()) return 0;
        job->printer.setOutputFormat(QPrinter::PdfFormat);
        job->printer.setOutputFileName(job->tempFile);
    } else {
        job->printer.setPrinterName(name);
    }
    // Set before begin(), which opens the first sheet with this size.
    job->printer.setPageSize(QPageSize(QPageSize::A4));
    if (!job->painter.begin(&job->printer)) return 0;
    const int dpi = job->printer.resolution();
    const gdi::HDC hdc = gdi::CreatePainterDC(&job->painter, 2, dpi, dpi);
    if (!hdc) {
        // Ended by hand, because the job is destroyed on return and its folder would go before the
        // painter.
        job->painter.end();
        return 0;
    }
    Jobs()[hdc] = std::move(job);
    return hdc;
}

bool DeletePrinterDC(gdi::HDC hdc)
{
    const auto it = Jobs().find(hdc);
    if (it == Jobs().end()) return false;
    // The context goes first, as it draws through the painter. Ending the painter completes the
    // job, and its result is kept because the erase destroys the painter.
    gdi::DeleteDC(hdc);
    const bool ended = it->second->painter.end();
    Jobs().erase(it);   // its folder and file go with it
    return ended;
}

// Empty for a real printer as well as for an unknown context. The file lasts only until
// DeletePrinterDC, so its content must be fetched before that.
QString PrinterDCFile(gdi::HDC hdc)
{
    const auto it = Jobs().find(hdc);
    return it == Jobs().end() ? QString() : it->second->tempFile;
}

gdi::HDC PrintDialogDC(QWidget* owner)
{
    const QString name = forms::ChoosePrinter(owner, Printers(), DefaultPrinter());
    return name.isEmpty() ? 0 : CreatePrinterDC(name);
}

void PdfPrinterSettings::Init()
{
    printer_.clear();
    values_.clear();
}

void PdfPrinterSettings::SetPrinterName(const QString& printer) { printer_ = printer; }

// Names are stored in lower case, so "Output" and "OUTPUT" set the same value, the one
// PdfPrinterOutput looks up as "output".
void PdfPrinterSettings::SetValue(const QString& name, const QString& value) { values_[name.toLower()] = value; }

void PdfPrinterSettings::WriteSettings(bool runOnce)
{
    (void)runOnce;
    // Replaces the printer's whole set, so a setting left out this time does not linger from an
    // earlier call. Without a printer name the set belongs to the PDF printer.
    Written()[printer_.isEmpty() ? PdfPrinterName : printer_] = values_;
}

std::map<QString, QString> PdfSettings(const QString& printer)
{
    const auto it = Written().find(printer);
    return it == Written().end() ? std::map<QString, QString>() : it->second;
}

void WritePdf(const std::vector<Page>& pages, const QString& path, const QString& title)
{
    // Sizes and drawing are asked for by page index, from 0, through references to the caller's
    // pages.
    WriteSheetsPdf(path, title, int(pages.size()),
                   [&](int i) { return QSizeF(pages[size_t(i)].width, pages[size_t(i)].height); },
                   [&](QPainter& painter, int i) { PaintPage(painter, pages[size_t(i)]); });
}

namespace {

// The path of the last PDF written, empty when there is none to report.
QString& PdfWritten()
{
    static QString path;
    return path;
}

// The desktop when there is one, else the home folder.
QString PdfPrinterFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The folder is checked because the system can name a desktop that does not exist.
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

// The path itself when no file has it, else the first of "name (2).pdf",
// "name (3).pdf", ... that is free: an earlier print is never replaced
// without a question.
QString FreePdfPath(const QString& path)
{
    if (!QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    // Only the last extension is split off: "a.b.pdf" becomes "a.b (2).pdf". A name without one
    // gets just the number.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.dir().filePath(info.completeBaseName());
    for (int n = 2;; ++n) {
        const QString next = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(next)) return next;
    }
}

} // namespace

void ForgetPdfWritten() { PdfWritten().clear(); }

void NotePdfWritten(const QString& path) { PdfWritten() = path; }

QString PdfWrittenPath() { return PdfWritten(); }

void TellPdfWritten(const QString& title)
{
    const QString path = PdfWritten();
    // Cleared before the message is shown, so that the same file is not reported twice.
    PdfWritten().clear();
    if (path.isEmpty()) return;
    forms::MsgBox(QStringLiteral("Το έγγραφο γράφτηκε στο αρχείο:\n%1").arg(QDir::toNativeSeparators(path)),
                  forms::vbOKOnly | forms::vbInformation, title);
}

// Chooses the file for a print on the PDF printer, asking the user where the settings say so. An
// empty result means that nothing is to be written, and the callers stop there without an error.
QString PdfPrinterOutput(const QString& docName)
{
    // A copy, so that looking up a missing name with [] adds an empty value here and not in the
    // stored settings.
    std::map<QString, QString> s = PdfSettings(PdfPrinterName);
    QString output = s.count(QStringLiteral("output")) ? s[QStringLiteral("output")]
                                                       : QStringLiteral("<desktop>\\<title>.pdf");
    // The title is made a file name before it goes in, so its own slashes add no folders. With the
    // default pattern, the title "a/b" gives "a_b.pdf" on the desktop. Backslashes are turned
    // last, once the whole path is put together.
    output.replace(QStringLiteral("<desktop>"), PdfPrinterFolder(), Qt::CaseInsensitive)
        .replace(QStringLiteral("<title>"), FileNameOf(docName), Qt::CaseInsensitive)
        .replace(QStringLiteral("<basedocname>"), QString(), Qt::CaseInsensitive)
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto always = [&](const char* key) {
        return s[QString::fromLatin1(key)].compare(QLatin1String("always"), Qt::CaseInsensitive) == 0;
    };
    // A path the user picks in the dialog is his choice (the dialog asks
    // before it replaces a file); one taken from the settings never
    // replaces a file unless the settings ask first and the user agrees.
    if (always("showsettings") || always("showsaveas")) {
        // The dialog opens with a name that is still free, so accepting it unchanged replaces
        // nothing.
        output = forms::GetSaveFileName(nullptr, PdfPrinterName, FreePdfPath(output), QStringLiteral("PDF (*.pdf)|*.pdf"));
        return output;
    }
    if (!QFileInfo::exists(output)) return output;
    // A missing setting reads as empty and so counts as no: the print gets a numbered name.
    if (s[QStringLiteral("confirmoverwrite")].compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0)
        return FreePdfPath(output);
    const QString question = QStringLiteral("Το αρχείο %1 υπάρχει ήδη. Να αντικατασταθεί;").arg(QDir::toNativeSeparators(output));
    return forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion, PdfPrinterName) == forms::vbYes ? output : QString();
}

// False means that no output was chosen, which is not an error; only a PDF really written is noted
// for TellPdfWritten.
static bool PrintToPdfPrinter(const std::vector<Page>& pages, const QString& docName)
{
    const QString output = PdfPrinterOutput(docName);
    if (output.isEmpty()) return false;
    WritePdf(pages, output, docName);
    NotePdfWritten(output);
    return true;
}

static PrintHook& Hook()
{
    static PrintHook hook;
    return hook;
}

void SetPrintHookForTests(PrintHook hook) { Hook() = std::move(hook); }

// Prints the pages from one number to another, counted from 1 with both ends included. An unknown
// or refusing printer throws rt::Error(482); false comes back only when the PDF printer got no
// output.
bool PrintPages(const std::vector<Page>& pages, const QString& printer, const QString& docName, int from, int to)
{
    from = std::max(from, 1);
    to = std::min<int>(to, int(pages.size()));
    if (printer.isEmpty() || !Printers().contains(printer))
        throw rt::Error(482, QStringLiteral("Printer error: no printer \"%1\"").arg(printer));
    // Of five pages, 2 to 3 takes the offsets 1 up to but not including 3. The max keeps the end
    // from falling before the start: 4 to 2 gives offsets 3 and 3, an empty range.
    const std::vector<Page> chosen(pages.begin() + (from - 1), pages.begin() + std::max(from - 1, to));
    // Nothing to print counts as success, but only after the printer's name has been checked.
    if (chosen.empty()) return true;
    if (Hook()) {
        // A test's hook gets the chosen pages in place of any device, the PDF printer included.
        Hook()(chosen, printer);
        return true;
    }
    if (printer == PdfPrinterName) return PrintToPdfPrinter(chosen, docName);
    QPrinter device(QPrinter::HighResolution);
    device.setPrinterName(printer);
    device.setDocName(docName);
    // Puts the origin at the paper's corner instead of the printable area's, since the pages are
    // laid out for the whole sheet.
    device.setFullPage(true);
    device.setPageSize(SizeOf(chosen.front()));
    QPainter painter;
    if (!painter.begin(&device)) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
    for (size_t i = 0; i < chosen.size(); ++i) {
        // begin() has already opened the sheet for the first page, so a new one is asked for from
        // the second on.
        if (i > 0 && !device.newPage()) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
        // The scale is undone after each page, as it would multiply otherwise: at 720 dots per
        // inch a twip is half a dot, and a second page would be drawn at a quarter.
        painter.save();
        ScaleToTwips(painter, device.logicalDpiX(), device.logicalDpiY());
        PaintPage(painter, chosen[i]);
        painter.restore();
    }
    // The job is completed here, so a failure at this point is still reported as a printer error.
    if (!painter.end()) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
    return true;
}

} // namespace print
