// Pictures and metafiles as shapes (several files, or the frames of an
// animated GIF, as one bundle), the drawing as a picture in an RTF file,
// the clipboard's picture pasted, PCX pictures and videos placed, and the
// drawing or the screen written as JPEG and bitmap files.
#include "control/api/cKeloNav.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMetafile.h"
#include "control/common/cImageX.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgPrint.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/public/PictureFiles.h"
#include "control/render/PrgRest_pictures.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_host.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Services.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace {

// A new "~qn" file in the folder (the system's temporary folder when
// empty), made empty and for this user alone; the picture is written into
// it in place, so the name is never free for another to take.
std::string PicturesScratchName(std::string folder) { return LibGen::GetTempFileName("~qn", folder); }

} // namespace

// ---- Picture and metafile shapes ---------------------------------------------------------------

int32_t cKelo::AddPictureShape(const char* member, bool metafile, const rt::OneBased<std::string>& files, float xMin,
                               float yMin, float xMax, float yMax, int32_t zOrder, const rt::Variant& vItemProperties,
                               int16_t& iLayer, int32_t nMapMode)
{
    // A box of no size is refused for pictures only.
    if ((!metafile && (xMin == xMax || yMin == yMax)) || !LibFileIO::AllFilesExist(files)) {
        // This path returns without reaching PenItem, so SetIndex is called here directly.
        SetIndex();
        return 0;
    }
    // The current pen; the layer the caller's, or the current one.
    Pen pen;
    // iLayer is both input and output: it enters the pen here and is read back from the pen after
    // PenItem, also when no shape was made.
    pen.iLayer = iLayer;
    const int32_t h = PenItem(member, vItemProperties, pen, false, [&](const rt::OneBased<std::string>& props) -> int32_t {
        KeloPublic::PictureTempFiles temp;
        // The folder name is appended without a separator, so the work folder must already end in
        // one.
        temp.folder = instance_->Dim().sWorkDir() + "TMP/";
        rt::OneBased<std::string> list = files;
        // Only a lone GIF is split. A GIF among several files is treated like the other pictures
        // and takes one place in the bundle.
        if (!metafile && list.UBound() == 1 && PrgRest::IsGifFile(list[1])) {
            if (!LibFileIO::MakeDir(temp.folder))
                return 0;
            // The frames of an animated GIF are pictures of one bundle.
            std::vector<std::string> frames;
            const bool split = PrgRest::SplitAnimatedGif(list[1], frames, temp.folder);
            // Slot 0 of frames is padding, so the walk starts at 1. The caller's own file can be
            // among the frames and must not be listed as a temporary one.
            for (size_t i = 1; i < frames.size(); ++i)
                if (frames[i] != list[1])
                    temp.Add(frames[i]);
            // With the padding slot, a size above 2 means at least two frames. A GIF of one frame
            // gives size 2, keeps the original list and takes the single-picture path below.
            if (split && frames.size() > 2)
                list = rt::OneBased<std::string>::FromPadded(frames);
        }

        std::string shapeFile;
        if (list.UBound() > 1) {
            if (!LibFileIO::MakeDir(temp.folder))
                return 0;
            rt::OneBased<std::string> packed;
            if (metafile) {
                // Metafiles go into the bundle as they are; pictures are first run through
                // ConvertPicture, one target for each.
                packed = list;
            } else {
                for (const std::string& file : list) {
                    const std::string target = KeloPublic::PictureTempName(temp.folder, file, temp.files);
                    // Listed before the conversion, so a target left half written by a failed
                    // ConvertPicture is already known to temp.
                    temp.Add(target);
                    if (!ConvertPicture(file, target, nMapMode))
                        return 0;
                    packed.Add(target);
                }
            }
            // The title is joined from list, the names before conversion, and not from the
            // converted targets in packed.
            const std::string bundle = temp.folder + prgSxd4::JoinFileTitles(list) + ".AAF";
            temp.Add(bundle);
            // On failure shapeFile stays empty. For pictures that leads into the single-file
            // branch below, while metafiles give up with 0.
            if (prgSxd4::PackFilesToAAF(packed, bundle))
                shapeFile = bundle;
            else if (metafile)
                return 0;
            // A picture bundle that cannot be made: the first picture alone.
        }
        // Reached by a single file and by a picture bundle that failed. It takes files[1], the
        // caller's first file, so a split GIF falls back to the GIF itself and not to its first
        // frame. A metafile is used straight from the caller's path, without a temporary copy.
        if (shapeFile.empty()) {
            shapeFile = files[1];
            if (!metafile) {
                if (!LibFileIO::MakeDir(temp.folder))
                    return 0;
                const std::string target = KeloPublic::PictureTempName(temp.folder, files[1]);
                temp.Add(target);
                if (!ConvertPicture(files[1], target, nMapMode))
                    return 0;
                shapeFile = target;
            }
        }

        // The corners may come in any order. xMin = 5 and xMax = 2 become 2 and 5, so the corner
        // list below starts at the left edge with the larger y.
        if (xMin > xMax)
            std::swap(xMin, xMax);
        if (yMin > yMax)
            std::swap(yMin, yMax);
        KeloFill_t fill;
        fill.iType = metafile ? ImageWMF_f : ImageBMP_f;
        // The fill has its map mode carried in the hatch index, for pictures and metafiles alike.
        fill.lHatchIndex = nMapMode;
        fill.zOrder = zOrder;
        // The identity placement: scale 1 on both axes, no rotation and no shift.
        const float placement[6] = {1, 0, 0, 1, 0, 0};
        // The fill refers to the picture through the string returned here, not through the path of
        // shapeFile.
        fill.sPattern = prgSxd4::AddShapeExtents(shapeFile, placement, klIndex_);
        // The box becomes a closed run of four corners. From (0, 0) to (4, 3) it is (0, 3), (4,
        // 3), (4, 0), (0, 0), with a zero for each corner in the third list.
        return AddShapeItem({xMin, xMax, xMax, xMin}, {yMax, yMax, yMin, yMin}, {0, 0, 0, 0}, fill, props, pen,
                            fill.iType);
    });
    iLayer = pen.iLayer;
    return h;
}

int32_t cKelo::Add_WMF(const rt::OneBased<std::string>& sWinMetaFiles, float xMin, float yMin, float xMax, float yMax,
                       int32_t zOrder, const rt::Variant& vItemProperties, int16_t& iLayer, int32_t nMapMode)
{
    return AddPictureShape("Add_WMF", true, sWinMetaFiles, xMin, yMin, xMax, yMax, zOrder, vItemProperties, iLayer,
                           nMapMode);
}

int32_t cKelo::Add_Picture(const rt::OneBased<std::string>& sPictureFiles, float xMin, float yMin, float xMax,
                           float yMax, int32_t zOrder, const rt::Variant& vItemProperties, int16_t& iLayer,
                           int32_t nMapMode)
{
    return AddPictureShape("Add_Picture", false, sPictureFiles, xMin, yMin, xMax, yMax, zOrder, vItemProperties,
                           iLayer, nMapMode);
}

// ---- The drawing in an RTF file -----------------------------------------------------------------

bool cKelo::WriteRTFPicture(const std::string& metafile, const std::string& rtfFile, bool fHeader)
{
    bool ok = false;
    // The picture's size in pixels, as the picture box shows it.
    const gdi::HBITMAP picture = gdi::LoadPicture(metafile);
    // A file that cannot be loaded as a picture skips the export, and the answer stays false.
    if (picture != 0) {
        picTemp_ = gdi::BitmapImage(picture);
        const int32_t w = picTemp_.width(), h = picTemp_.height();
        // A placeable metafile is exported from its memory handle; the other kinds are selected
        // into a memory device context and exported from there. The flag after fHeader tells
        // ExportRTF which of the two handles it gets.
        if (LibMetafile::IsPlaceableWMFFile(metafile)) {
            const gdi::HMETAFILE memory = LibMetafile::LoadWMFFile(metafile);
            if (memory != 0) {
                ok = prgPrint::ExportRTF(rtfFile, memory, w, h, fHeader, true, klIndex_);
                gdi::DeleteMetaFile(memory);
            }
        } else {
            const gdi::HDC dc = gdi::CreateCompatibleDC(0);
            // The former object is kept because the picture has to be selected out again before
            // the context and then the bitmap are deleted; GDI does not delete a bitmap that is
            // still selected.
            const gdi::HGDIOBJ old = gdi::SelectObject(dc, picture);
            ok = prgPrint::ExportRTF(rtfFile, dc, w, h, fHeader, false, klIndex_);
            gdi::SelectObject(dc, old);
            gdi::DeleteDC(dc);
        }
        gdi::DeleteObject(picture);
    }
    // Reached on every normal path, so the picture used for measuring does not stay in picTemp_.
    ClearTempPicture();
    return ok;
}

bool cKelo::PrintToRTF(const std::string& sRTFFile, int32_t lWidth, int32_t lHeight, bool fSelected, float xMin,
                       float yMin, float xMax, float yMax, float sScale, bool fRTFHeader)
{
    // Set only by the last step inside the frame, so each early return there answers false.
    bool ok = false;
    ItemFrame("PrintToRTF", {.instanceCheck = false, .bracket = false}, [&] {
        if (sRTFFile.empty())
            return;
        nav_->CheckWidthAndHeight(lWidth, lHeight);
        // The metafile is written into the file the unique name made.
        std::string folder = instance_->Dim().sWorkDir();
        KeloPublic::PictureTempFiles temp;
        std::string metafile = PicturesScratchName(folder);
        if (metafile.empty())
            return;
        // temp lives until the frame's body ends, which keeps the metafile listed while
        // WriteRTFPicture reads it.
        temp.Add(metafile);
        int16_t selected = fSelected ? -1 : 0;
        // PrintToWMF answers 0 on failure; the RTF file is then not touched.
        if (nav_->PrintToWMF(metafile, lWidth, lHeight, selected, xMin, yMin, xMax, yMax, sScale) != 0)
            ok = WriteRTFPicture(metafile, sRTFFile, fRTFHeader);
    });
    return ok;
}

// ---- The clipboard ----------------------------------------------------------------------------

int32_t cKelo::PasteFromClipboard(float& xBase, float& yBase, float dX, float dY, int32_t zOrder,
                                  const rt::Variant& vItemProperties, int16_t& iLayer, int32_t nMapMode)
{
    int32_t h = 0;
    ItemFrame("PasteFromClipboard", {.instanceCheck = false, .bracket = false}, [&] {
        // The magnifier is closed before the clipboard is read and a shape is added.
        if (instance_->Dim().MagnifyOn)
            shell_->CloseMagnifier();
        float x2 = xBase + dX, y2 = yBase + dY;
        const std::string folder = instance_->Dim().sWorkDir();
        KeloPublic::PictureTempFiles temp;
        std::string file;
        bool metafile = false;
        win32::MetafilePicture picture;
        // A metafile is preferred: when the clipboard holds both kinds, the bitmap is not looked
        // at.
        if (win32::GetClipboardMetafilePicture(picture)) {
            metafile = true;
            const std::string name = PicturesScratchName(folder);
            temp.Add(name);
            const std::span<const uint8_t> bits(reinterpret_cast<const uint8_t*>(picture.bits.constData()),
                                                static_cast<size_t>(picture.bits.size()));
            // The handle is freed whether or not the save succeeds. The variable file is filled
            // only after a good save, and its being empty is the failure sign tested further down.
            if (const gdi::HMETAFILE memory = gdi::SetMetaFileBitsEx(bits)) {
                if (!name.empty() &&
                    LibMetafile::SaveAsPlaceableWMF(name, memory, picture.xExt, picture.yExt, picture.mapMode))
                    file = name;
                gdi::DeleteMetaFile(memory);
            }
        } else {
            const QClipboard* clipboard = QGuiApplication::clipboard();
            // Without a clipboard object a null image is used, so that case and a clipboard
            // without a picture leave by the same test.
            picTemp_ = clipboard ? clipboard->image() : QImage();
            if (picTemp_.isNull())
                return; // neither a metafile nor a bitmap
            const std::string name = PicturesScratchName(folder);
            temp.Add(name);
            if (!name.empty() && picTemp_.save(QString::fromStdString(name), "BMP"))
                file = name;
            // Cleared only after the save, which reads picTemp_.
            ClearTempPicture();
        }
        if (file.empty() || !LibFileIO::FileExists(file))
            return;
        // Both extents must be 0 to get the picture's own size. With dX = 0 and dY = 5 the box has
        // no width, and Add_Picture refuses it with 0 while a metafile is still let through. The
        // same holds when the size cannot be loaded.
        if (dX == 0 && dY == 0) {
            // The picture's own size in drawing units.
            float w = 0, hh = 0;
            if (shell_->LoadTempPicture(file, w, hh)) {
                float unit = instance_->Prop().PrintUnit_MM();
                // Written as a negated test so that NaN is caught along with zero and negative
                // units; the division below then uses 10. A width of 50 at unit 10 makes the shape
                // 5 drawing units wide.
                if (!(unit > 0))
                    unit = 10.0f;
                x2 = xBase + w / unit;
                y2 = yBase + hh / unit;
            }
        }
        const rt::OneBased<std::string> one{file};
        // Called inside the frame, while temp is still alive, because the scratch file is read
        // again to build the shape.
        h = metafile ? Add_WMF(one, xBase, yBase, x2, y2, zOrder, vItemProperties, iLayer, nMapMode)
                     : Add_Picture(one, xBase, yBase, x2, y2, zOrder, vItemProperties, iLayer, nMapMode);
    });
    return h;
}

// ---- PCX pictures and videos ------------------------------------------------------------------

int32_t cKelo::Add_PCX(const std::string& sPCXFile, float& X, float& Y, int32_t zOrder,
                       const rt::Variant& vItemProperties, int16_t& iLayer, int32_t nMapMode)
{
    int32_t h = 0;
    ItemFrame("Add_PCX", {.instanceCheck = false, .bracket = false}, [&] {
        if (!LibFileIO::FileExists(sPCXFile))
            return;
        KeloPublic::PictureTempFiles temp;
        // The empty folder name puts this scratch file in the system's temporary folder, not in
        // the work folder the other members use.
        const std::string bitmap = PicturesScratchName(std::string());
        if (bitmap.empty())
            return;
        temp.Add(bitmap);
        const bool decoded = cImageX::New()->PCX2BMP(sPCXFile, bitmap);
        ClearTempPicture();
        float w = 0, hh = 0;
        // The order matters: GetPictureSize runs only on a decoded file that exists, and it fills
        // w and hh. X and Y are the corner with the lowest coordinates, the box reaching to X + w
        // and Y + hh.
        if (decoded && LibFileIO::FileExists(bitmap) && GetPictureSize(bitmap, w, hh))
            h = Add_Picture({bitmap}, X, Y, X + w, Y + hh, zOrder, vItemProperties, iLayer, nMapMode);
    });
    return h;
}

int32_t cKelo::Add_AVI(const std::string& sAVIFile, float xMin, float yMin, float xMax, float yMax, int32_t zOrder,
                       const rt::Variant& vItemProperties, int16_t& iLayer)
{
    int32_t h = 0;
    ItemFrame("Add_AVI", {.instanceCheck = false, .bracket = false}, [&] {
        // The video takes the ordinary picture path as a list of one file, with map mode 8 fixed
        // because the caller has no argument for it.
        if (LibFileIO::FileExists(sAVIFile))
            h = Add_Picture({sAVIFile}, xMin, yMin, xMax, yMax, zOrder, vItemProperties, iLayer, 8);
    });
    return h;
}

// ---- JPEG and screen bitmaps ------------------------------------------------------------------

bool cKelo::PrintToJPG(const std::string& sJPGFile, int32_t lWidth, int32_t lHeight, bool fSelected, float xMin,
                       float yMin, float xMax, float yMax, float sScale)
{
    bool ok = false;
    ItemFrame("PrintToJPG", {.instanceCheck = false, .bracket = false}, [&] {
        if (sJPGFile.empty())
            return;
        nav_->CheckWidthAndHeight(lWidth, lHeight);
        // The device output draws nothing of 32,768 or more (16-bit device
        // coordinates): no picture of that size, nor one pixel more than a Long.
        if (lWidth <= 0 || lHeight <= 0 || lWidth >= 32768 || lHeight >= 32768)
            return;
        // The surface is one pixel larger each way: 800 by 600 gives 801 by 601, and the largest
        // accepted side, 32767, gives 32768.
        const gdi::HDC dc = gdi::CreateImageDC(lWidth + 1, lHeight + 1, static_cast<gdi::COLORREF>(shell_->BackColor()));
        if (dc == 0)
            return;
        cKeloDim& dim = instance_->Dim();
        // Held only while PrintTohDC draws. Both ways out, the normal one and the catch block,
        // have to lower it again.
        dim.NoCursorOn = true;
        bool rendered = false;
        try {
            rendered = PrintTohDC(dc, lWidth, lHeight, fSelected, 0, 0, xMin, yMin, xMax, yMax, sScale);
        } catch (...) {
            // PrintTohDC may throw; the flag and the device context are put right here before the
            // error goes on, or the context would leak and the flag stay raised.
            dim.NoCursorOn = false;
            gdi::DeleteDC(dc);
            throw;
        }
        // A deep copy, taken before DeleteDC, so that picTemp_ does not depend on the context's
        // surface.
        if (rendered)
            picTemp_ = gdi::ImageOf(dc).copy();
        gdi::DeleteDC(dc);
        dim.NoCursorOn = false;
        if (rendered && !picTemp_.isNull()) {
            KeloPublic::PictureTempFiles temp;
            const std::string bitmap = PicturesScratchName(dim.sWorkDir());
            temp.Add(bitmap);
            if (!bitmap.empty() && picTemp_.save(QString::fromStdString(bitmap), "BMP")) {
                // The JPEG is made beside the target and renamed in: a failed
                // conversion keeps the old file.
                const std::unique_ptr<cImageX> imagex = cImageX::New();
                // SaveFile answers 0 for success. The converter must report success and also have
                // left a file, and the target is checked once more after the rename.
                ok = win32::SaveFile(sJPGFile, [&](const std::string& out) {
                         return imagex->BMP2JPG(bitmap, out) && LibFileIO::FileExists(out);
                     }) == 0 &&
                     LibFileIO::FileExists(sJPGFile);
            }
        }
        ClearTempPicture();
    });
    return ok;
}

bool cKelo::PrintScreenToBMP(const std::string& sBmpFile)
{
    bool ok = false;
    ItemFrame("PrintScreenToBMP", {.instanceCheck = false, .bracket = false}, [&] {
        if (sBmpFile.empty())
            return;
        // What the control shows: its back buffer at the inner size.
        picTemp_ = host_->BackPicture(host_->ScaleWidthPixels(), host_->ScaleHeightPixels());
        // A null back picture writes nothing and answers false. The bitmap goes straight into the
        // device SaveFile opens, so no scratch file is needed here.
        if (!picTemp_.isNull())
            ok = win32::SaveFile(QString::fromStdString(sBmpFile),
                                 [&](QIODevice& out) { return picTemp_.save(&out, "BMP"); }) == 0 &&
                 LibFileIO::FileExists(sBmpFile);
        ClearTempPicture();
    });
    return ok;
}

// ---- The shell's calls ----------------------------------------------------------------------------

int32_t KeloPublicMembers::Add_Picture(const rt::OneBased<std::string>& files, float x1, float y1, float x2, float y2)
{
    // A local variable, since Add_Picture writes the layer back through its reference; the shell's
    // caller does not get that value.
    int16_t layer = -1;
    return Control().Add_Picture(files, x1, y1, x2, y2, 0, rt::Variant(), layer, 8);
}

int32_t KeloPublicMembers::PasteFromClipboard(float xBase, float yBase, float dX, float dY, int32_t zOrder,
                                              int16_t iLayer, int32_t nMapMode)
{
    // The arguments are this call's own copies, so what the control writes through its references,
    // such as the layer, does not reach the caller.
    return Control().PasteFromClipboard(xBase, yBase, dX, dY, zOrder, rt::Variant(), iLayer, nMapMode);
}
