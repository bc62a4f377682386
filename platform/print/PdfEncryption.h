#pragma once
// Password protection of a finished PDF: AES-256 encryption with an open
// password, a permissions password and the permission bits the document
// editor keeps (its load-save attributes 12, 11 and 10).
#include <QByteArray>
#include <QString>

namespace print {

// The permission bits: printing (64 full, else 128 low, else none) and the
// rights to change and read the document.
enum PdfPermission {
    PdfAnnotateAndForms = 1,   // comments and form fields
    PdfFillForms = 2,          // filling in form fields
    PdfAccessibility = 4,      // screen readers (AES-256 PDFs always allow them)
    PdfAssemble = 8,           // inserting, deleting and rotating pages
    PdfExtract = 16,           // copying text and pictures
    PdfModifyOther = 32,       // any other change
    PdfPrintHigh = 64,
    PdfPrintLow = 128
};

struct PdfProtection {
    QString openPassword;          // empty: the document opens without one
    QString permissionsPassword;   // empty: everything is allowed
    int permissions = 0;           // PdfPermission bits, used with a permissions password
    // True when a password is set, so that the PDF must be encrypted.
    bool Wanted() const { return !openPassword.isEmpty() || !permissionsPassword.isEmpty(); }
};

// The PDF encrypted with AES-256. Without a permissions password all is
// allowed and the open password guards the permissions too. rt::Error(75)
// when the PDF cannot be read or encrypted; nothing half done comes back.
// The PDF library is a module of its own (PdfModule.h), loaded on the first
// call from the running program's folder (or where the build made it); when
// it is missing, rt::Error(48) says so and nothing is written.
QByteArray EncryptPdf(const QByteArray& pdf, const PdfProtection& protection);

// Tests: the module file to load instead of the usual places (empty: back
// to them).
void SetPdfModuleForTests(const QString& path);

} // namespace print
