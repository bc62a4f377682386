// The block, layer and zoom members: items saved as a block file of the
// block library, the table of the 256 layer names and states, and one zoom
// step in or out about the mouse or the window's centre; their dispatch
// entries.
#include "control/api/cKeloNav.h"
#include "control/common/BlockNames.h"
#include "control/common/LibFileIO.h"
#include "control/common/StoreLimits.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "platform/com/Dispatch.h"

#include <QFile>

#include <cmath>

namespace {

constexpr int32_t BlockAction = 40;   // Block_c
constexpr int32_t BlockCancel = 1;    // Cancel_c
constexpr int32_t BlockRedraw = 31;   // Redraw_c
constexpr int32_t BlockPrevious = 26; // Previous_c

// A Single as the engine reads it back: a point as decimal separator,
// whatever the locale.
std::string BlockNumberText(float v) { return QString::number(static_cast<double>(v), 'g', 9).toStdString(); }

} // namespace

// ---- Blocks ------------------------------------------------------------------------------------------------

bool cKelo::CreateBlock(LongArr& lHandles, const std::string& sBlockName, float xIns, float yIns)
{
    bool ok = false;
    ItemFrame("CreateBlock", FrameSteps{true, false, false}, [&] {
        const cKeloNav::Handles_t handles = cKeloNav::Handles_t::FromPadded(lHandles);
        // A name the block store would refuse ("/", "\", ":", control bytes,
        // "." or "..") is refused before anything happens.
        std::string checked;
        instance_->Store1().GiveMeBlock(sBlockName, checked);
        if (sBlockName.empty() || BlockNames::Letters(sBlockName) > BlockNames::Most || handles.empty() ||
            checked.empty())
            return;
        // The block's insert takes the items' place: an insertion point the
        // store cannot keep (no number, or past its largest coordinate)
        // would leave the items gone from the drawing with no insert there.
        if (!CoordinatesStorable({xIns, yIns}))
            return;
        std::string sDirOpt, sDirData, sDirLib, sDirCom;
        shell_->DirsGet(sDirOpt, sDirData, sDirLib, sDirCom);
        const std::string file = sDirLib + sBlockName + ".blk";
        // The old block stays aside until the new one is there: a failed
        // block action puts it back.
        const std::string existing = prgSxd4::FindFileNoCase(file);
        const std::string aside = sDirLib + "~" + sBlockName + ".blk.old";
        const bool kept = LibFileIO::FileExists(existing);
        if (kept) {
            QFile::remove(QString::fromStdString(aside));
            if (!QFile::rename(QString::fromStdString(existing), QString::fromStdString(aside)))
                return;
        }
        KeloActionParam param;
        param.texts = {sBlockName, BlockNumberText(xIns), BlockNumberText(yIns)};
        bool fNew = false;
        cKeloNav::Handles_t made;
        rt::Variant vOut;
        int32_t errCode = 0;
        bool ran = false;
        try {
            ran = nav_->DoKeloAction(handles, param, BlockAction, fNew, made, vOut, errCode);
        } catch (...) {
            if (kept && !LibFileIO::FileExists(prgSxd4::FindFileNoCase(file)))
                QFile::rename(QString::fromStdString(aside), QString::fromStdString(existing));
            throw;
        }
        const bool written = LibFileIO::FileExists(prgSxd4::FindFileNoCase(file));
        if (kept) {
            if (written)
                QFile::remove(QString::fromStdString(aside));
            else
                QFile::rename(QString::fromStdString(aside), QString::fromStdString(existing));
        }
        ok = ran && written;
    });
    return ok;
}

// ---- Layers ------------------------------------------------------------------------------------------------

int16_t cKelo::GetLayers(std::vector<std::string>& sLayerNames, std::vector<int16_t>& iLayerStatus)
{
    int16_t n = 0;
    ItemFrame("GetLayers", FrameSteps{true, false, false},
              [&] { n = instance_->Prop().GetLayers(sLayerNames, iLayerStatus); });
    return n;
}

bool cKelo::SetLayers(std::vector<std::string>& sLayerNames, std::vector<int16_t>& iLayerStatus)
{
    bool ok = false;
    ItemFrame("SetLayers", FrameSteps{true, false, false}, [&] {
        shell_->CloseMagnifier();
        nav_->Command(BlockCancel);
        if (!instance_->Prop().SetLayers(sLayerNames, iLayerStatus))
            return;
        shell_->DispatchCommand(BlockRedraw);
        shell_->IsChanged(true);
        ok = true;
    });
    return ok;
}

// ---- Zoom steps --------------------------------------------------------------------------------------------

void cKelo::ZoomStep(bool out)
{
    bool& running = out ? zoomOutRunning_ : zoomInRunning_;
    if (running)
        return;
    running = true;
    cKeloDim& dim = instance_->Dim();
    // The re-entry flag and the history switch are cleared on every path.
    struct Back {
        bool& running;
        cKeloDim& dim;
        ~Back()
        {
            dim.fNotAddInStack = false;
            running = false;
        }
    } back{running, dim};
    shell_->CloseMagnifier();
    const bool mouseOver = nav_->MouseIsOver() != 0;
    const float f = instance_->Prop().ZoomFactor();
    dim.fNotAddInStack = true;
    float zx1 = 0, zy1 = 0, zx2 = 0, zy2 = 0;
    if (!shell_->GetBoundsZoom(zx1, zy1, zx2, zy2))
        return;
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    shell_->GetBoundsKelo(x1, y1, z1, x2, y2, z2);
    // A step of 0 would divide by zero: the window stays as it is.
    if (f == 0)
        return;
    float mx = 0, my = 0;
    int32_t px = 0, py = 0;
    const bool aboutMouse = mouseOver && nav_->CurrentXY(mx, my) != 0;
    if (aboutMouse)
        nav_->SingleToLong(mx, my, px, py);
    const float dx = (zx2 - zx1) / f, dy = (zy2 - zy1) / f;
    const float sign = out ? 1.0f : -1.0f;
    float n1 = zx1 - sign * dx, n2 = zx2 + sign * dx, m1 = zy1 - sign * dy, m2 = zy2 + sign * dy;
    if (aboutMouse) {
        // The point under the mouse stays under it.
        instance_->Store().SetZoomBounds(n1, n2, m1, m2, 0);
        float nx = mx, ny = my;
        nav_->LongToSingle(px, py, nx, ny);
        n1 += mx - nx;
        n2 += mx - nx;
        m1 += my - ny;
        m2 += my - ny;
    }
    if (n1 < x1 || m1 < y1 || n2 > x2 || m2 > y2)
        shell_->Command(BlockPrevious);
    else
        shell_->SetBoundsZoom(n1, m1, n2, m2);
}

void cKelo::ZoomOut() { ItemFrame("ZoomOut", FrameSteps{true, true, false}, [&] { ZoomStep(true); }); }

void cKelo::ZoomIn() { ItemFrame("ZoomIn", FrameSteps{true, true, false}, [&] { ZoomStep(false); }); }

// ---- Dispatch entries ----------------------------------------------------------------------------------------

namespace KeloPublic {

void InstallBlockMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    constexpr int32_t Integer_vt = 2, String_vt = 8;
    t.Put({"CreateBlock", 0x600303aa, K::Method, 4, 4, [&k](Args& a, rt::Variant& r) {
               cKelo::LongArr h = LongArray(a[0]);
               r = k.CreateBlock(h, a[1].toString().toStdString(), a[2].toSingle(), a[3].toSingle());
           }});
    const auto arrays = [](const std::vector<std::string>& names, const std::vector<int16_t>& states, Args& a) {
        std::vector<rt::Variant> n, s;
        for (const std::string& name : names)
            n.emplace_back(QString::fromStdString(name));
        for (int16_t state : states)
            s.emplace_back(state);
        a[0] = rt::Variant::Array(String_vt, std::move(n));
        a[1] = rt::Variant::Array(Integer_vt, std::move(s));
    };
    t.Put({"GetLayers", 0x600303ad, K::Method, 2, 2, [&k, arrays](Args& a, rt::Variant& r) {
               std::vector<std::string> names;
               std::vector<int16_t> states;
               const int16_t n = k.GetLayers(names, states);
               r = n;
               if (n != 0)
                   arrays(names, states, a);
           }});
    t.Put({"SetLayers", 0x600303ae, K::Method, 2, 2, [&k, arrays](Args& a, rt::Variant& r) {
               std::vector<std::string> names;
               std::vector<int16_t> states;
               for (const rt::Variant& v : a[0].arrayItems())
                   names.push_back(v.toString().toStdString());
               for (const rt::Variant& v : a[1].arrayItems())
                   states.push_back(v.toInt());
               const bool ok = k.SetLayers(names, states);
               r = ok;
               if (ok)
                   arrays(names, states, a);
           }});
    t.Put({"ZoomOut", 0x60030420, K::Method, 0, 0, [&k](Args&, rt::Variant&) { k.ZoomOut(); }});
    t.Put({"ZoomIn", 0x60030421, K::Method, 0, 0, [&k](Args&, rt::Variant&) { k.ZoomIn(); }});
}

} // namespace KeloPublic
