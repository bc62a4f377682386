// The output members: the temporary screen line, the redraw of given
// items, saving a copy under a new name, and the drawing into a device
// context, a placeable metafile and the clipboard.
#include "control/api/cKeloNav.h"
#include "control/common/KeloEngine.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Services.h"

#include <QImage>

#include <QString>

namespace {

// The settings store's SelectCursorHideOn set True for a call and put back.
struct OutputCursorHidden {
    cKeloProp& prop;
    const int16_t kept;
    // The current value is read in the initializer list, before the body overwrites it with -1,
    // the 16-bit form of True.
    explicit OutputCursorHidden(cKeloProp& p) : prop(p), kept(p.SelectCursorHideOn())
    {
        prop.SelectCursorHideOn(-1);
    }
    // Puts back the value found at construction instead of a fixed 0, so guards may nest and a
    // setting that was already -1 stays -1.
    ~OutputCursorHidden() { prop.SelectCursorHideOn(kept); }
    OutputCursorHidden(const OutputCursorHidden&) = delete;
    OutputCursorHidden& operator=(const OutputCursorHidden&) = delete;
};

// Works on its own copy and removes spaces only, so a text of nothing but spaces becomes empty.
// SaveAs calls it before StripKloExtension so that the extension stands at the very end.
std::string OutputTrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// An empty prefix counts as no match, so SaveAs returns false when the data folder is empty
// instead of accepting any path.
bool OutputStartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return !prefix.empty() && QString::fromStdString(text).startsWith(QString::fromStdString(prefix),
                                                                      Qt::CaseInsensitive);
}

// The palette entry as stored (not as shown against the background), so
// that putting it back leaves the palette as it was.
int32_t OutputStoredColour(cKeloProp& prop, int16_t index)
{
    std::vector<int32_t> palette;
    prop.GetPalette(palette);
    // An index below 0 or past the end yields 0 instead of a read outside the vector.
    return index >= 0 && static_cast<size_t>(index) < palette.size() ? palette[static_cast<size_t>(index)] : 0;
}

} // namespace

// ItemFrame's callback returns nothing, so the result travels through ok. It starts as false and
// stays so unless body runs to its end.
bool cKelo::OutputFrame(const char* member, const std::function<bool()>& body)
{
    bool ok = false;
    ItemFrame(member, {true, false, true}, [&] { ok = body(); });
    return ok;
}

void cKelo::Draw_Line(float& x1, float& y1, float& x2, float& y2, int16_t& iClr, int16_t& iWidth, int16_t& iStyle)
{
    ItemFrame("Draw_Line", {true, true, false}, [&] {
        const int16_t callerClr = iClr;
        // Values from 256 up name system colours: 261 asks GetSysColor for entry 5. The pen then
        // starts with -1, and the index it has after PenDefaults is the palette entry lent to that
        // colour for one line.
        const bool system = iClr >= 256;
        uint32_t systemColour = 0;
        if (system)
            systemColour = win32::GetSysColor(iClr - 256);
        Pen pen{system ? int16_t(-1) : iClr, iWidth, iStyle, -1};
        PenDefaults(pen, false);
        // The caller gets back the width and style that were really used, while iClr returns as it
        // was passed.
        iWidth = pen.iWidth;
        iStyle = pen.iStyle;
        cKeloProp& prop = instance_->Prop();
        cKeloDim& dim = instance_->Dim();
        // The borrowed palette entry, RePaintOn and fNoPaintEvents go back
        // however the drawing ends; the caller's colour keeps its own value.
        struct Restore {
            cKeloProp& prop;
            cKeloDim& dim;
            bool system;
            int16_t index;
            int32_t colour;
            bool rePaint, noPaint;
            int16_t& iClr;
            int16_t callerClr;
            ~Restore()
            {
                dim.RePaintOn = rePaint;
                dim.fNoPaintEvents = noPaint;
                if (system) {
                    prop.SetPalColor(index, colour);
                    prop.PrepareColors();
                }
                iClr = callerClr;
            }
        } restore{prop, dim, system, pen.iClr, OutputStoredColour(prop, pen.iClr), dim.RePaintOn,
                  dim.fNoPaintEvents, iClr, callerClr};
        // The swap has to follow the construction of restore, which reads the stored entry first;
        // the other way round the borrowed colour would be kept as the original and stay in the
        // palette.
        if (system) {
            prop.SetPalColor(pen.iClr, static_cast<int32_t>(systemColour));
            prop.PrepareColors();
        }
        dim.RePaintOn = true;
        dim.fNoPaintEvents = true;
        nav_->Draw_Line(x1, y1, x2, y2, pen.iClr, pen.iWidth, pen.iStyle);
    });
}

bool cKelo::RedrawItems(const rt::OneBased<int32_t>& Handles, int16_t iClr, int32_t ItemType)
{
    return OutputFrame("RedrawItems", [&] {
        cKeloDim& dim = instance_->Dim();
        // Closing the magnifier comes before GetKeloStatus, so the status put back at the end is
        // the one that holds after closing.
        if (dim.MagnifyOn)
            shell_->CloseMagnifier();
        KeloStatus_t status;
        nav_->GetKeloStatus(status);
        struct Restore {
            cKeloNav& nav;
            cKeloDim& dim;
            KeloStatus_t status;
            bool noPaint;
            ~Restore()
            {
                // RePaintOn ends as false whatever it was on entry, unlike in Draw_Line; the
                // interpreter's status and fNoPaintEvents return to their earlier values.
                dim.RePaintOn = false;
                nav.Interpreter().SetKeloStatus(status);
                dim.fNoPaintEvents = noPaint;
            }
        } restore{*nav_, dim, status, dim.fNoPaintEvents};
        dim.RePaintOn = true;
        dim.fNoPaintEvents = true;
        // The result is worked out before restore is destroyed, so the redraw still runs with both
        // flags set.
        return nav_->RedrawItems(Handles, iClr, ItemType);
    });
}

void cKelo::Refresh() { update(); }

bool cKelo::SaveAs(const std::string& sNewFile)
{
    return OutputFrame("SaveAs", [&] {
        // Only the data folder takes the copy: a name relative to it, or a
        // full path inside it; the save refuses any further folder.
        const std::string dataDir = instance_->Dim().sDataDir();
        std::string path = prgSxd4::StripKloExtension(OutputTrimRight(sNewFile));
        // A bare name is joined without a separator, so dataDir has to end in '/'. With "/data/",
        // the name "plan" becomes "/data/plan" and is cut back to "plan" below.
        if (path.find('/') == std::string::npos)
            path = dataDir + path;
        // A relative name with a folder, such as "sub/plan", was not joined above and fails here,
        // as does a full path elsewhere.
        if (!OutputStartsWithNoCase(path, dataDir))
            return false;
        const std::string name = path.substr(dataDir.size());
        // Turns down deeper folders: "/data/sub/plan" leaves "sub/plan", which still holds a '/'.
        if (name.find('/') != std::string::npos)
            return false;
        return nav_->FileSaveAs(dataDir, name) != 0;
    });
}

bool cKelo::PrintTohDC(gdi::HDC hDCToPrint, int32_t lWidth, int32_t lHeight, bool fSelected, int32_t lLeft,
                       int32_t lTop, float& xMin, float& yMin, float& xMax, float& yMax, float sScale)
{
    return OutputFrame("PrintTohDC", [&] {
        cKeloDim& dim = instance_->Dim();
        dim.PauseZoomEvents = true;
        // A local guard clears the flag, so zoom events resume also when the drawing throws.
        struct ZoomEventsBack {
            cKeloDim& dim;
            ~ZoomEventsBack() { dim.PauseZoomEvents = false; }
        } back{dim};
        // Both sizes are this method's own copies, so an adjustment made here does not reach the
        // caller.
        nav_->CheckWidthAndHeight(lWidth, lHeight);
        int16_t selected = fSelected ? -1 : 0;
        return nav_->PrintTohDC(hDCToPrint, lWidth, lHeight, selected, lLeft, lTop, xMin, yMin, xMax, yMax,
                                sScale) != 0;
    });
}

bool cKelo::PrintToWMF(const std::string& sMetaFile, int32_t lWidth, int32_t lHeight, bool fSelected, float& xMin,
                       float& yMin, float& xMax, float& yMax, float sScale)
{
    return OutputFrame("PrintToWMF", [&] {
        if (sMetaFile.empty())
            return false;
        nav_->CheckWidthAndHeight(lWidth, lHeight);
        // Tested after CheckWidthAndHeight, so the sizes that count are those it leaves; one zero
        // side is enough to refuse.
        if (lWidth == 0 || lHeight == 0)
            return false;
        OutputCursorHidden hidden(instance_->Prop());
        std::string file = sMetaFile;
        int16_t selected = fSelected ? -1 : 0;
        // Both tests are needed: a file left from an earlier call would satisfy FileExists alone,
        // and the writer's result alone does not show that the file is there.
        return nav_->PrintToWMF(file, lWidth, lHeight, selected, xMin, yMin, xMax, yMax, sScale) != 0 &&
               LibFileIO::FileExists(sMetaFile);
    });
}

bool cKelo::CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float& xMin, float& yMin, float& xMax,
                            float& yMax, float sScale)
{
    return OutputFrame("CopyToClipboard", [&] {
        nav_->CheckWidthAndHeight(lWidth, lHeight);
        // Only two zero sides are refused here; 0 by 500 is still handed to the navigator.
        if (lWidth == 0 && lHeight == 0)
            return false;
        int16_t selected = fSelected ? -1 : 0;
        return nav_->CopyToClipboard(lWidth, lHeight, selected, xMin, yMin, xMax, yMax, sScale) != 0;
    });
}

// Draws through PrintTohDC into a bitmap in memory, then saves its pixels as a BMP file. The
// bounds come back through that inner call, which also brings its own frame.
bool cKelo::PrintToBMP(const std::string& sBmpFile, int32_t lWidth, int32_t lHeight, bool fSelected, float& xMin,
                       float& yMin, float& xMax, float& yMax, float sScale)
{
    SetIndex();
    if (!(shell_->fSessionOn && shell_->Enabled()) || sBmpFile.empty())
        return false;
    if (nav_)
        nav_->CheckWidthAndHeight(lWidth, lHeight);
    // The device output draws nothing of 32,768 or more (16-bit device
    // coordinates): no bitmap of that size, nor one pixel more than a Long.
    if (lWidth <= 0 || lHeight <= 0 || lWidth >= 32768 || lHeight >= 32768)
        return false;
    // The scratch bitmap in the control's back colour.
    const gdi::HDC dc = gdi::CreateCompatibleDC(hDC_);
    // Made compatible with hDC_ because a new memory context starts with a monochrome bitmap.
    // FillRect leaves out the right and bottom edges, so for 100 by 50 the rectangle 0, 0, 101, 51
    // covers the whole 101 by 51 bitmap.
    const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(hDC_, lWidth + 1, lHeight + 1);
    // Either call may have failed alone, so whichever handle exists is released.
    if (dc == 0 || bitmap == 0) {
        if (bitmap != 0)
            gdi::DeleteObject(bitmap);
        if (dc != 0)
            gdi::DeleteDC(dc);
        return false;
    }
    // The previous bitmap is kept because GDI objects must be deselected before they are deleted.
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, bitmap);
    const gdi::HGDIOBJ brush = gdi::CreateSolidBrush(static_cast<gdi::COLORREF>(shell_->BackColor()));
    gdi::FillRect(dc, gdi::Rect{0, 0, lWidth + 1, lHeight + 1}, brush);
    gdi::DeleteObject(brush);
    cKeloDim& dim = instance_->Dim();
    dim.NoCursorOn = true;
    bool written = false;
    {
        OutputCursorHidden hidden(instance_->Prop());
        if (PrintTohDC(dc, lWidth, lHeight, fSelected, 0, 0, xMin, yMin, xMax, yMax, sScale)) {
            // Takes the finished bitmap out of the context before its pixels are read.
            gdi::SelectObject(dc, old);
            const QImage image = gdi::BitmapImage(bitmap);
            // A null image skips the file altogether; SaveFile reports success as 0.
            written = !image.isNull() && win32::SaveFile(QString::fromStdString(sBmpFile), [&](QIODevice& file) {
                          return image.save(&file, "BMP");
                      }) == 0;
        }
    }
    dim.NoCursorOn = false;
    // Needed when PrintTohDC failed and the bitmap is still selected; after a successful drawing
    // it changes nothing.
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(dc);
    return written && LibFileIO::FileExists(sBmpFile);
}
