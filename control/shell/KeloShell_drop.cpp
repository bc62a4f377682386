// The control's window as a drop target: the drag notifications passed to
// the container as the OLE events, the dropped files imported at the drop
// point by their extensions; and the measuring of a picture or video file.
#include "control/shell/KeloShell.h"

#include "control/common/LibMetafile.h"
#include "control/exchange/png/cLoadPNG.h"
#include "control/render/PrgRest_pictures.h"
#include "platform/gdi/Gdi.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cmath>

namespace {

// The import a file's final extension selects; pictures are "PIC".
std::string KindOf(const std::string& file)
{
    // Takes the part after the last dot in upper case, so "plan.v2.dxf" gives "DXF". A name
    // without a dot gives an empty text that matches no entry.
    const QString ext = QFileInfo(QString::fromStdString(file)).suffix().toUpper();
    static const char* const pictures[] = {"BMP", "JPG", "ICO", "GIF", "PNG", "WMF"};
    for (const char* p : pictures)
        if (ext == QLatin1String(p))
            return "PIC";
    // These entries double as the kind passed to ImportDropped, so a new one here needs an import
    // there that knows the same text.
    static const char* const imports[] = {"KLO", "DXF", "DWG", "SHP", "PLT", "PCX", "SVG", "TXT", "RTF", "XML"};
    for (const char* p : imports)
        if (ext == QLatin1String(p))
            return p;
    if (ext == QLatin1String("HPG"))
        return "PLT";
    // An empty kind tells the drop handler to pass over the file.
    return {};
}

} // namespace

// With the guard refusing, no event is raised and Effect stays as it came. The same holds for the
// other drag notifications; of them all, only the drop reads fCancel afterwards.
void KeloShell::UserControl_OLECompleteDrag(int32_t& Effect)
{
    bool fCancel = false;
    if (Guard())
        Raise.OLECompleteDrag(Effect, fCancel);
}

void KeloShell::UserControl_OLEDragOver(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift,
                                        float& X, float& Y, int16_t& State)
{
    bool fCancel = false;
    if (Guard())
        Raise.OLEDragOver(Data, Effect, Button, Shift, X, Y, State, fCancel);
}

void KeloShell::UserControl_OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors)
{
    bool fCancel = false;
    if (Guard())
        Raise.OLEGiveFeedback(Effect, DefaultCursors, fCancel);
}

void KeloShell::UserControl_OLESetData(QMimeData*& Data, int16_t& DataFormat)
{
    bool fCancel = false;
    if (Guard())
        Raise.OLESetData(Data, DataFormat, fCancel);
}

void KeloShell::UserControl_OLEStartDrag(QMimeData*& Data, int32_t& AllowedEffects)
{
    bool fCancel = false;
    if (Guard())
        Raise.OLEStartDrag(Data, AllowedEffects, fCancel);
}

// The container hears of the drop first and can cancel it; only then are the files sorted by kind.
// Other kinds are imported one by one in the loop, while pictures are collected and added together
// at the end.
void KeloShell::UserControl_OLEDragDrop(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift,
                                        float& X, float& Y)
{
    if (!Guard())
        return;
    bool fCancel = false;
    Raise.OLEDragDrop(Data, Effect, Button, Shift, X, Y, fCancel);
    // Tested after the event, so the container still learns of a drop on a control whose editing
    // is locked.
    if (fCancel || LockEdit_)
        return;
    // Only a file list is imported: a drop of other data imports nothing
    // and leaves the user's clipboard alone.
    std::vector<std::string> files;
    if (Data && Data->hasUrls())
        for (const QUrl& url : Data->urls())
            if (url.isLocalFile())
                files.push_back(url.toLocalFile().toStdString());
    if (files.empty())
        return;
    float xS = 0, yS = 0;
    // Every file of the drop shares this one point. If it cannot be converted, nothing is
    // imported.
    if (!host_.LongToSingle(static_cast<int32_t>(std::lrint(X)), static_cast<int32_t>(std::lrint(Y)), xS, yS))
        return;

    const int16_t keptPointer = host_.MousePointer();
    // The pointer is put back after each piece of work, also when it threw a std::exception,
    // because the catch ends before the reset.
    const auto hourglass = [&](const auto& work) {
        host_.SetPointer(11, KeloShellHost::Cursor::Hourglass);
        try {
            work();
        } catch (const std::exception&) {
            // A failing import is skipped; the other files still come in.
        }
        host_.SetPointer(keptPointer, KeloShellHost::Cursor::Default);
    };
    rt::OneBased<int32_t> handles;
    rt::OneBased<std::string> pictures;
    float w = 0, h = 0, x2 = 0, y2 = 0;
    for (const std::string& file : files) {
        if (!QFileInfo::exists(QString::fromStdString(file)))
            continue;
        const std::string kind = KindOf(file);
        if (kind.empty())
            continue;
        if (kind == "PIC") {
            pictures.Add(file);
            // The first picture whose size can be read sets the rectangle for the whole group.
            // Dropped at 10, 20 with a size of 40 by 30, it gives the far corner 50, 50; later
            // pictures are not measured.
            if (w == 0 || h == 0) {
                float pw = 0, ph = 0;
                if (host_.GetPictureSize(file, pw, ph)) {
                    w = pw, h = ph;
                    x2 = xS + w, y2 = yS + h;
                }
            }
            continue;
        }
        hourglass([&] { host_.ImportDropped(kind, file, xS, yS, handles); });
    }
    if (!pictures.empty()) {
        hourglass([&] {
            const int32_t handle = host_.Add_Picture(pictures, xS, yS, x2, y2);
            if (handle != 0)
                handles = {handle};
        });
    }
    // No event for an empty result, while events are paused, or while fApiAdding is set.
    if (!handles.empty() && !PauseKeloEvents_ && !fApiAdding) {
        std::vector<int32_t> made = handles.Padded(); // the event's array
        Raise.NewUserItems(made);
    }
}

// The two sizes are written only on success; each return of false leaves the caller's values
// untouched.
bool KeloShell::LoadTempPicture(const std::string& sFile, float& aWidth, float& aHeight)
{
    const QString path = QString::fromStdString(sFile);
    // Refuses a folder as well as a missing path, before a reader is tried.
    if (!QFileInfo(path).isFile())
        return false;
    int32_t w = 0, h = 0;
    if (LibMetafile::IsRIFFFile(sFile)) {
        if (!PrgRest::GetAviVideoSize(sFile, w, h))
            return false;
    } else if (LibMetafile::IsPNGFile(sFile)) {
        cLoadPNG png;
        png.ReadImageInfo(sFile);
        w = png.ImageWidth(), h = png.ImageHeight();
    } else {
        const gdi::HBITMAP picture = gdi::LoadPicture(sFile);
        if (picture == 0)
            return false;
        const QImage image = gdi::BitmapImage(picture);
        // The bitmap handle belongs to this method. It is released before the size check, so that
        // the return there cannot leak it.
        gdi::DeleteObject(picture);
        w = image.width(), h = image.height();
    }
    // Catches a size of zero from whichever reader ran, the PNG one included, whose call is not
    // tested above.
    if (w <= 0 || h <= 0)
        return false;
    // Pixels to millimetres at the screen's logical resolution.
    aWidth = static_cast<float>(w * host_.TwipsPerPixelX() / 1440.0 * 25.4);
    // A twip is 1/1440 inch and an inch 25.4 mm. At 15 twips per pixel, 768 pixels make 11520
    // twips, 8 inches, 203.2 mm. Each axis uses its own resolution.
    aHeight = static_cast<float>(h * host_.TwipsPerPixelY() / 1440.0 * 25.4);
    return true;
}
