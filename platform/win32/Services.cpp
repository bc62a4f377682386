// Documents opened by the desktop, and the clipboard's metafile picture.
#include "platform/win32/Services.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QtEndian>

namespace win32 {

namespace {

std::function<bool(const QString&)>& OpenHandler()
{
    // A function-local static is built on the first call, so a handler can be installed even while
    // other files' static objects are still being constructed.
    static std::function<bool(const QString&)> handler;
    return handler;
}

const char* const PictureMime = "application/x-tavlora-metafilepict";
const char* const WmfMime = "image/x-wmf";
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;

} // namespace

bool OpenDocument(const QString& target)
{
    if (target.isEmpty())
        return false;
    if (OpenHandler())
        return OpenHandler()(target);
    // The prefix test is case-sensitive. Whatever it does not match is a path, and fromLocalFile
    // takes a "#" or "%" in a file name literally instead of as URL syntax.
    const bool link = target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:"));
    return QDesktopServices::openUrl(link ? QUrl(target) : QUrl::fromLocalFile(target));
}

void SetOpenDocumentHandlerForTests(std::function<bool(const QString&)> handler)
{
    OpenHandler() = std::move(handler);
}

bool SetClipboardMetafilePicture(const MetafilePicture& picture, const QByteArray& placeableFile)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // Twelve bytes go before the metafile: the map mode at 0, the extents at 4 and 8, each low
    // byte first. GetClipboardMetafilePicture reads the same offsets, so both must change
    // together.
    QByteArray ours(12, '\0');
    qToLittleEndian<int32_t>(picture.mapMode, ours.data());
    qToLittleEndian<int32_t>(picture.xExt, ours.data() + 4);
    qToLittleEndian<int32_t>(picture.yExt, ours.data() + 8);
    ours += picture.bits;
    auto* data = new QMimeData;
    data->setData(QLatin1String(PictureMime), ours);
    if (!placeableFile.isEmpty())
        data->setData(QLatin1String(WmfMime), placeableFile);
    // The clipboard takes ownership of the object, so it must not be deleted here.
    clipboard->setMimeData(data);
    return true;
}

bool GetClipboardMetafilePicture(MetafilePicture& picture)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    if (data->hasFormat(QLatin1String(PictureMime))) {
        const QByteArray b = data->data(QLatin1String(PictureMime));
        // Data shorter than the prefix fails at once, without trying the other format, and leaves
        // the caller's picture untouched.
        if (b.size() < 12)
            return false;
        picture.mapMode = qFromLittleEndian<int32_t>(b.constData());
        picture.xExt = qFromLittleEndian<int32_t>(b.constData() + 4);
        picture.yExt = qFromLittleEndian<int32_t>(b.constData() + 8);
        picture.bits = b.mid(12);
        return true;
    }
    if (!data->hasFormat(QLatin1String(WmfMime)))
        return false;
    const QByteArray b = data->data(QLatin1String(WmfMime));
    // These values stand when no placeable header is found: zero extents, with the data kept
    // whole.
    picture = MetafilePicture{8, 0, 0, b};
    if (b.size() >= 22 && qFromLittleEndian<uint32_t>(b.constData()) == PlaceableKey) {
        const auto word = [&](int at) { return qFromLittleEndian<int16_t>(b.constData() + at); };
        // The box holds left, top, right and bottom at 6, 8, 10 and 12: left 100 and right 1100
        // give 1000. The subtraction is done in int, so a span above 32767 does not overflow.
        picture.xExt = word(10) - word(6);
        picture.yExt = word(12) - word(8);
        picture.bits = b.mid(22);
    }
    return true;
}

} // namespace win32
