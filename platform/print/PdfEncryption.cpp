#include "platform/print/PdfEncryption.h"

#include "platform/runtime/Runtime.h"

// The library's current pointer interface, without its transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace print {

QByteArray EncryptPdf(const QByteArray& pdf, const PdfProtection& protection)
{
    const bool restricted = !protection.permissionsPassword.isEmpty();
    const int bits = restricted ? protection.permissions : ~0;
    const QByteArray user = protection.openPassword.toUtf8();
    const QByteArray owner = (restricted ? protection.permissionsPassword : protection.openPassword).toUtf8();
    const qpdf_r3_print_e printing = (bits & PdfPrintHigh) ? qpdf_r3p_full
                                     : (bits & PdfPrintLow) ? qpdf_r3p_low
                                                            : qpdf_r3p_none;
    try {
        QPDF doc;
        doc.setSuppressWarnings(true);
        doc.processMemoryFile("document.pdf", pdf.constData(), static_cast<size_t>(pdf.size()));
        QPDFWriter writer(doc);
        writer.setOutputMemory();
        writer.setR6EncryptionParameters(user.constData(), owner.constData(), (bits & PdfAccessibility) != 0,
                                         (bits & PdfExtract) != 0, (bits & PdfAssemble) != 0,
                                         (bits & PdfAnnotateAndForms) != 0, (bits & PdfFillForms) != 0,
                                         (bits & PdfModifyOther) != 0, printing, true);
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), static_cast<qsizetype>(out->getSize()));
    } catch (const std::exception& e) {
        throw rt::Error(75, QStringLiteral("Το PDF δεν κρυπτογραφήθηκε: %1").arg(QString::fromUtf8(e.what())));
    }
}

} // namespace print
