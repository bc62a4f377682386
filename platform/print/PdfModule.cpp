// The PDF encryption module (libtavlora_pdf.so): qpdf behind the one C
// entry of PdfModule.h. Built alone, beside the programs; no Qt.
#include "platform/print/PdfModule.h"

// The library's current pointer interface, without its transition warning.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#undef POINTERHOLDER_TRANSITION

#include <cstring>
#include <exception>
#include <memory>

namespace {

// The numbers cross the C entry as a plain int, so each must stay equal to its counterpart in
// PdfPermission; changing one side alone would grant or refuse a different right.
enum PdfModuleBits { // the values of print::PdfPermission
    PdfModuleAnnotate = 1,
    PdfModuleFill = 2,
    PdfModuleAccessibility = 4,
    PdfModuleAssemble = 8,
    PdfModuleExtract = 16,
    PdfModuleModify = 32,
    PdfModulePrintHigh = 64,
    PdfModulePrintLow = 128
};

// strncpy writes no terminator when the text fills the room, so the last byte is set by hand: of a
// 512-byte buffer, at most 511 bytes hold text.
void PdfModuleReason(char* reason, size_t reasonSize, const char* text)
{
    if (!reason || reasonSize == 0)
        return;
    std::strncpy(reason, text, reasonSize - 1);
    reason[reasonSize - 1] = '\0';
}

} // namespace

extern "C" __attribute__((visibility("default"))) int tav_pdf_encrypt(const char* pdf, size_t size, const char* user,
                                                                      const char* owner, int bits, TavPdfSink sink,
                                                                      void* context, char* reason, size_t reasonSize)
{
    // Full printing wins when both bits are set: 64 or 192 gives full, 128 alone gives low.
    // EncryptPdf passes ~0 without a permissions password, which sets each bit and so gives full.
    const qpdf_r3_print_e printing = (bits & PdfModulePrintHigh) ? qpdf_r3p_full
                                     : (bits & PdfModulePrintLow) ? qpdf_r3p_low
                                                                  : qpdf_r3p_none;
    try {
        QPDF doc;
        doc.setSuppressWarnings(true);
        // The name is only a label for the library's messages. The bytes are read in place, so the
        // caller's buffer must outlive write().
        doc.processMemoryFile("document.pdf", pdf, size);
        QPDFWriter writer(doc);
        writer.setOutputMemory();
        // The last argument encrypts the document's metadata as well.
        writer.setR6EncryptionParameters(user, owner, (bits & PdfModuleAccessibility) != 0,
                                         (bits & PdfModuleExtract) != 0, (bits & PdfModuleAssemble) != 0,
                                         (bits & PdfModuleAnnotate) != 0, (bits & PdfModuleFill) != 0,
                                         (bits & PdfModuleModify) != 0, printing, true);
        writer.write();
        const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
        // The sink is called only after write() has finished in memory, so an error while reading
        // or encrypting leaves the caller's output untouched.
        sink(context, reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
        return 0;
    } catch (const std::exception& e) {
        PdfModuleReason(reason, reasonSize, e.what());
    } catch (...) {
        PdfModuleReason(reason, reasonSize, "");
    }
    return 1;
}
