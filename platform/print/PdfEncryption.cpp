#include "platform/print/PdfEncryption.h"

#include "platform/print/PdfModule.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>
#include <mutex>

namespace print {

namespace {

std::mutex pdfModuleMutex;
QString pdfModuleForTests;

// Where the module is looked for: beside the running program (where the
// build puts it, beside tavlora and lexor), then where the build made it,
// for the test programs and benchmarks that run from folders of their own.
// Never a data folder.
QStringList PdfModulePlaces()
{
    if (!pdfModuleForTests.isEmpty())
        return {pdfModuleForTests};
    QStringList places;
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!exe.isEmpty())
        places << QFileInfo(exe).absolutePath() + QLatin1Char('/') + QLatin1String(TavPdfModuleName);
#ifdef TAV_PDF_MODULE_BUILT
    places << QStringLiteral(TAV_PDF_MODULE_BUILT);
#endif
    return places;
}

// The module's entry, loaded on the first call and kept; null when the
// module is missing or not ours.
TavPdfEncrypt PdfModuleEntry()
{
    static TavPdfEncrypt entry = nullptr;
    static QString loadedFrom;
    if (entry && (pdfModuleForTests.isEmpty() || loadedFrom == pdfModuleForTests))
        return entry;
    for (const QString& place : PdfModulePlaces()) {
        if (!QFileInfo(place).isFile())
            continue;
        void* module = dlopen(QFile::encodeName(place).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            continue;
        if (auto found = reinterpret_cast<TavPdfEncrypt>(dlsym(module, TavPdfEncryptEntry))) {
            entry = found;
            loadedFrom = place;
            return entry;
        }
        dlclose(module);
    }
    return nullptr;
}

void PdfModuleAppend(void* context, const char* data, size_t size)
{
    static_cast<QByteArray*>(context)->append(data, static_cast<qsizetype>(size));
}

} // namespace

void SetPdfModuleForTests(const QString& path)
{
    std::lock_guard<std::mutex> lock(pdfModuleMutex);
    pdfModuleForTests = path;
}

QByteArray EncryptPdf(const QByteArray& pdf, const PdfProtection& protection)
{
    const bool restricted = !protection.permissionsPassword.isEmpty();
    const int bits = restricted ? protection.permissions : ~0;
    const QByteArray user = protection.openPassword.toUtf8();
    const QByteArray owner = (restricted ? protection.permissionsPassword : protection.openPassword).toUtf8();
    TavPdfEncrypt encrypt = nullptr;
    {
        std::lock_guard<std::mutex> lock(pdfModuleMutex);
        encrypt = PdfModuleEntry();
    }
    if (!encrypt)
        throw rt::Error(48, QStringLiteral("Το PDF δεν κρυπτογραφήθηκε: λείπει η βιβλιοθήκη κρυπτογράφησης «%1» "
                                           "από το φάκελο του προγράμματος.")
                                .arg(QLatin1String(TavPdfModuleName)));
    QByteArray out;
    char reason[512] = {};
    if (encrypt(pdf.constData(), static_cast<size_t>(pdf.size()), user.constData(), owner.constData(), bits,
                PdfModuleAppend, &out, reason, sizeof reason) != 0)
        throw rt::Error(75, QStringLiteral("Το PDF δεν κρυπτογραφήθηκε: %1").arg(QString::fromUtf8(reason)));
    return out;
}

} // namespace print
