#include "platform/print/Printers.h"
#include "platform/print/PagePainter.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <memory>

namespace print {

namespace {

std::unique_ptr<QStringList>& TestPrinters()
{
    static std::unique_ptr<QStringList> list;
    return list;
}

std::map<QString, std::map<QString, QString>>& Written()
{
    static std::map<QString, std::map<QString, QString>> settings;
    return settings;
}

QPageSize SizeOf(const Page& page)
{
    return QPageSize(QSizeF(page.width / 20.0, page.height / 20.0), QPageSize::Point, QString(),
                     QPageSize::ExactMatch);
}

// A document name as a file name: no folder separators or characters that
// file systems refuse.
QString FileNameOf(QString name)
{
    for (QChar& c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    return name.isEmpty() ? QStringLiteral("Tavlora") : name;
}

} // namespace

QStringList Printers()
{
    if (TestPrinters()) return *TestPrinters();
    QStringList names = QPrinterInfo::availablePrinterNames();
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
        if (!def.isEmpty() && names.contains(def)) return def;
    }
    return names.front();
}

void SetPrintersForTests(const QStringList* printers)
{
    TestPrinters() = printers ? std::make_unique<QStringList>(*printers) : nullptr;
}

void PdfPrinterSettings::Init()
{
    printer_.clear();
    values_.clear();
}

void PdfPrinterSettings::SetPrinterName(const QString& printer) { printer_ = printer; }

void PdfPrinterSettings::SetValue(const QString& name, const QString& value) { values_[name.toLower()] = value; }

void PdfPrinterSettings::WriteSettings(bool runOnce)
{
    (void)runOnce;
    Written()[printer_.isEmpty() ? PdfPrinterName : printer_] = values_;
}

std::map<QString, QString> PdfSettings(const QString& printer)
{
    const auto it = Written().find(printer);
    return it == Written().end() ? std::map<QString, QString>() : it->second;
}

void WritePdf(const std::vector<Page>& pages, const QString& path, const QString& title)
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
        if (!pages.empty()) writer.setPageSize(SizeOf(pages.front()));
        QPainter painter;
        if (!painter.begin(&writer)) throw rt::Error(75, QStringLiteral("Cannot write %1").arg(path));
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageSize(SizeOf(pages[i]));
                writer.newPage();
            }
            PaintPage(painter, pages[i]);
        }
        painter.end();
    }
    if (!file.commit())
        throw rt::Error(75, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

static bool PrintToPdfPrinter(const std::vector<Page>& pages, const QString& docName)
{
    std::map<QString, QString> s = PdfSettings(PdfPrinterName);
    QString output = s.count(QStringLiteral("output")) ? s[QStringLiteral("output")]
                                                       : QStringLiteral("<desktop>\\<title>.pdf");
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty()) desktop = QDir::homePath();
    output.replace(QStringLiteral("<desktop>"), desktop, Qt::CaseInsensitive)
        .replace(QStringLiteral("<title>"), FileNameOf(docName), Qt::CaseInsensitive)
        .replace(QStringLiteral("<basedocname>"), QString(), Qt::CaseInsensitive)
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto always = [&](const char* key) {
        return s[QString::fromLatin1(key)].compare(QLatin1String("always"), Qt::CaseInsensitive) == 0;
    };
    if (always("showsettings") || always("showsaveas")) {
        output = forms::GetSaveFileName(nullptr, PdfPrinterName, output, QStringLiteral("PDF (*.pdf)|*.pdf"));
        if (output.isEmpty()) return false;
    }
    if (s[QStringLiteral("confirmoverwrite")].compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0
        && QFileInfo::exists(output)
        && forms::MsgBox(output, forms::vbYesNo | forms::vbQuestion, PdfPrinterName) != forms::vbYes)
        return false;
    WritePdf(pages, output, docName);
    return true;
}

bool PrintPages(const std::vector<Page>& pages, const QString& printer, const QString& docName, int from, int to)
{
    from = std::max(from, 1);
    to = std::min<int>(to, int(pages.size()));
    if (printer.isEmpty() || !Printers().contains(printer))
        throw rt::Error(482, QStringLiteral("Printer error: no printer \"%1\"").arg(printer));
    const std::vector<Page> chosen(pages.begin() + (from - 1), pages.begin() + std::max(from - 1, to));
    if (chosen.empty()) return true;
    if (printer == PdfPrinterName) return PrintToPdfPrinter(chosen, docName);
    QPrinter device(QPrinter::HighResolution);
    device.setPrinterName(printer);
    device.setDocName(docName);
    device.setFullPage(true);
    device.setPageSize(SizeOf(chosen.front()));
    QPainter painter;
    if (!painter.begin(&device)) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
    for (size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0 && !device.newPage()) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
        painter.save();
        ScaleToTwips(painter, device.logicalDpiX(), device.logicalDpiY());
        PaintPage(painter, chosen[i]);
        painter.restore();
    }
    if (!painter.end()) throw rt::Error(482, QStringLiteral("Printer error: %1").arg(printer));
    return true;
}

} // namespace print
