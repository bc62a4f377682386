#pragma once
// The entry of the PDF encryption module (libtavlora_pdf.so), which the
// print library loads on its first encryption: the PDF library and the
// TLS and crypto libraries it needs are mapped only by a program that
// encrypts, never at a program's start. A plain C interface, so that no
// C++ type or exception crosses the module's edge.
#include <cstddef>

extern "C" {

// Receives the encrypted PDF, in one or more pieces, in order.
typedef void (*TavPdfSink)(void* context, const char* data, size_t size);

// Encrypts the PDF of size bytes with AES-256: the open password, the owner
// password and the permission bits (platform/print/PdfEncryption.h). 0 on
// success, the whole PDF given to the sink; otherwise 1, nothing given to
// the sink, and the library's reason (UTF-8, cut to fit) in reason.
typedef int (*TavPdfEncrypt)(const char* pdf, size_t size, const char* user, const char* owner, int bits,
                             TavPdfSink sink, void* context, char* reason, size_t reasonSize);
}

// The one symbol the module shows, and the module's file name.
inline constexpr char TavPdfEncryptEntry[] = "tav_pdf_encrypt";
inline constexpr char TavPdfModuleName[] = "libtavlora_pdf.so";
