// The item transformation and deletion members: each runs the edit frame
// and hands its parameters to the drawing API, which runs the engine's
// command on the given items as an automatic action.
#include "control/api/cKeloNav.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_host.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_polygons.h"
#include "control/store/prgSxd4_store.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

cKeloNav::Handles_t TransformHandles(const cKelo::LongArr& padded) { return cKeloNav::Handles_t::FromPadded(padded); }

// The reals of a parameter record: a record's fields in order, or the
// elements of an array from index 0.
std::vector<float> TransformReals(const rt::Variant& v)
{
    std::vector<float> reals;
    const std::vector<rt::Variant>& items = v.VarType() == 36 ? v.recordValues() : v.arrayItems();
    for (const rt::Variant& item : items)
        reals.push_back(item.toSingle());
    return reals;
}

// A matrix (1..3, 1..3) from the rows of an array of arrays (row 0 and
// column 0 unused); an empty matrix when the shape differs.
LibMath::Matrix TransformMatrix(const rt::Variant& v)
{
    const std::vector<rt::Variant>& rows = v.arrayItems();
    if (rows.size() < 4)
        return {};
    LibMath::Matrix m(3, 3);
    for (int32_t r = 1; r <= 3; ++r) {
        const std::vector<rt::Variant>& row = rows[static_cast<size_t>(r)].arrayItems();
        if (row.size() < 4)
            return {};
        for (int32_t c = 1; c <= 3; ++c)
            m(r, c) = row[static_cast<size_t>(c)].toSingle();
    }
    return m;
}

// The parameter of an engine action from the caller's tagged value.
KeloActionParam TransformParamOf(int32_t myAction, const rt::Variant& vIn)
{
    const std::vector<float> r = (myAction == 13 || myAction == 14 || myAction == 15 || myAction == 16 ||
                                  myAction == 33)
                                     ? TransformReals(vIn)
                                     : std::vector<float>();
    // A parameter with fewer reals than its record is no record of that
    // kind: the action reports it (error 13 in the drawing API) instead of
    // running on zeros.
    const auto fields = [](int32_t action) -> size_t {
        switch (action) {
        case 13:
            return 3;
        case 14:
        case 15:
            return 4;
        case 16:
        case 33:
            return 2;
        default:
            return 0;
        }
    };
    if (r.size() < fields(myAction))
        return {};
    const auto at = [&](size_t i) { return r[i]; };
    switch (myAction) {
    case 13:
        return KeloActionParam::Of(KeloRotate_t{at(0), at(1), at(2)});
    case 14:
        return KeloActionParam::Of(KeloMirror_t{at(0), at(1), at(2), at(3)});
    case 15:
        return KeloActionParam::Of(KeloScale_t{at(0), at(1), at(2), at(3)});
    case 16:
    case 33:
        return KeloActionParam::Of(KeloMove_t{at(0), at(1)});
    case 40: {
        // A String array of bounds 0..n: the texts at 1..n.
        KeloActionParam p;
        std::vector<std::string> padded;
        for (const rt::Variant& item : vIn.arrayItems())
            padded.push_back(item.toString().toStdString());
        p.texts = rt::OneBased<std::string>::FromPadded(padded);
        return p;
    }
    case 203: {
        KeloActionParam p;
        p.matrix = TransformMatrix(vIn);
        return p;
    }
    default:
        return {};
    }
}

// A field that is no Single (not a number, beyond the Single range, a
// text) leaves no record either: the action reports it as an error of its
// own (errCode 2) rather than as an error of the host's call.
KeloActionParam TransformParam(int32_t myAction, const rt::Variant& vIn)
{
    try {
        return TransformParamOf(myAction, vIn);
    } catch (const rt::Error&) {
        return {};
    }
}

// Where an existing file lies: its folder with every ".", ".." and linked
// folder resolved, then its own name. Two paths to one file give one
// place; a link to a file is a file of its own.
QString TransformFilePlace(const std::string& file)
{
    const QFileInfo info(QString::fromStdString(file));
    return QFileInfo(info.absolutePath()).canonicalFilePath() + "/" + info.fileName();
}

} // namespace

bool cKelo::EditFrame(const char* member, bool redrawNewText, const std::function<bool()>& forward)
{
    bool ok = false;
    ItemFrame(member, FrameSteps{true, false, true}, [&] {
        shell_->CloseMagnifier();
        host_->SetPointer(99, KeloShellHost::Cursor::Hourglass);
        if (redrawNewText)
            instance_->Store().RedrawNewText();
        ok = forward();
        shell_->UpdateMousePointer();
        shell_->EraseEngineArrays();
    });
    return ok;
}

bool cKelo::MoveItems(LongArr& Handles, float xDist, float yDist)
{
    return EditFrame("MoveItems", true, [&] {
        cKeloNav::Handles_t h = TransformHandles(Handles);
        return nav_->MoveItems(h, KeloMove_t{xDist, yDist});
    });
}

bool cKelo::StretchItems(LongArr& Handles, float xOldMin, float yOldMin, float xOldMax, float yOldMax, float xNewMin,
                         float yNewMin, float xNewMax, float yNewMax)
{
    return EditFrame("StretchItems", true, [&] {
        if (xOldMin == xNewMin && yOldMin == yNewMin && xOldMax == xNewMax && yOldMax == yNewMax)
            return false;
        return nav_->StretchItems(TransformHandles(Handles), KeloStretch_t{xOldMin, yOldMin, xOldMax, yOldMax,
                                                                             xNewMin, yNewMin, xNewMax, yNewMax});
    });
}

bool cKelo::RotateItems(LongArr& Handles, float RotX, float RotY, float theta, bool fRotateStay)
{
    return EditFrame("RotateItems", true, [&] {
        cKeloNav::Handles_t h = TransformHandles(Handles);
        const bool ok = nav_->RotateItems(h, KeloRotate_t{RotX, RotY, theta}, fRotateStay);
        Handles = h.Padded();
        return ok;
    });
}

bool cKelo::MirrorItems(LongArr& Handles, float mirX1, float mirY1, float mirX2, float mirY2, bool fMirrorStay)
{
    return EditFrame("MirrorItems", true, [&] {
        cKeloNav::Handles_t h = TransformHandles(Handles);
        const bool ok = nav_->MirrorItems(h, KeloMirror_t{mirX1, mirY1, mirX2, mirY2}, fMirrorStay);
        Handles = h.Padded();
        return ok;
    });
}

bool cKelo::TransformItems(LongArr& Handles, const LibMath::Matrix& TransArr33, bool fTransformStay)
{
    return EditFrame("TransformItems", true, [&] {
        cKeloNav::Handles_t h = TransformHandles(Handles);
        const bool ok = nav_->TransformItems(h, TransArr33, fTransformStay);
        Handles = h.Padded();
        return ok;
    });
}

bool cKelo::ScaleItems(LongArr& Handles, float SclBaseX, float SclBaseY, float& ScaleX, float& ScaleY,
                       bool fScaleStay)
{
    return EditFrame("ScaleItems", true, [&] {
        if (ScaleY == 0)
            ScaleY = ScaleX;
        if (ScaleX == 0)
            ScaleX = ScaleY;
        if (ScaleX == 0)
            return false;
        cKeloNav::Handles_t h = TransformHandles(Handles);
        const bool ok = nav_->ScaleItems(h, KeloScale_t{SclBaseX, SclBaseY, ScaleX, ScaleY}, fScaleStay);
        Handles = h.Padded();
        return ok;
    });
}

bool cKelo::DeleteItems(LongArr& Handles)
{
    return EditFrame("DeleteItems", false, [&] {
        cKeloNav::Handles_t h = TransformHandles(Handles);
        return nav_->DeleteItems(h);
    });
}

bool cKelo::DeleteAllItems()
{
    return EditFrame("DeleteAllItems", false, [&] {
        const bool ok = nav_->DeleteAllItems();
        nav_->ClearScreen();
        return ok;
    });
}

bool cKelo::DeleteKeloFile(const std::string& sFileName)
{
    bool ok = false;
    ItemFrame("DeleteKeloFile", FrameSteps{false, true, false}, [&] {
        std::string name = sFileName;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            return;
        const std::string path = prgSxd4::MakeFullDrawingPath(name, klIndex_);
        if (QString::fromStdString(path).compare(QString::fromStdString(nav_->filename()), Qt::CaseInsensitive) == 0)
            return;
        // Found whatever the case of its name, as the store finds drawings.
        const std::string file = prgSxd4::FindFileNoCase(path + ".KLO");
        if (!LibFileIO::FileExists(file) || prgSxd4::IsDrawingFile(file) == 0)
            return;
        // The open drawing named by another path to it ("dir/./plan", a
        // linked folder) is the open drawing all the same.
        const std::string open = prgSxd4::FindFileNoCase(nav_->filename() + ".KLO");
        if (LibFileIO::FileExists(open) && TransformFilePlace(file) == TransformFilePlace(open))
            return;
        // The drawing file alone: the block folder the engine names for any
        // drawing is the open drawing's, and its block files stay.
        QFile::remove(QString::fromStdString(file));
        ok = !LibFileIO::FileExists(file);
    });
    return ok;
}

bool cKelo::DoKeloAction(LongArr& InHandles, const rt::Variant& vIn, int32_t myAction, bool& fNewHandles,
                         LongArr& OutHandles, rt::Variant& vOut, int32_t& errCode)
{
    SetIndex();
    if (!shell_->fSessionOn) {
        errCode = 1;
        return false;
    }
    return EditFrame("DoKeloAction", false, [&] {
        cKeloNav::Handles_t out;
        const bool ok = nav_->DoKeloAction(TransformHandles(InHandles), TransformParam(myAction, vIn), myAction,
                                           fNewHandles, out, vOut, errCode);
        if (fNewHandles)
            OutHandles = out.Padded();
        return ok;
    });
}

bool cKelo::ComparePolygons(int32_t hMain, int32_t hSec, int32_t& iAns)
{
    bool ok = false;
    ItemFrame("ComparePolygons", FrameSteps{true, true, false}, [&] {
        if (hMain == 0 || hSec == 0)
            return;
        if (hMain == hSec) {
            iAns = 1;
            ok = true;
            return;
        }
        iAns = 0;
        LongArr handles{0, hMain, hSec}, types;
        VariantArr props, data;
        if (!GetProperties(handles, types, props, data) || types.size() < 3)
            return;
        constexpr int32_t Polyline_item = 3, Shape_item = 7;
        std::vector<float> x[2], y[2];
        for (size_t i = 0; i < 2; ++i) {
            std::vector<float> reals(1, 0.0f), z;
            for (const rt::Variant& v : data[i + 1].arrayItems())
                reals.push_back(v.toSingle());
            bool made = false;
            if (types[i + 1] == Polyline_item)
                made = prgSxd4::LinesToVertexArrays(reals, x[i], y[i], z);
            else if (types[i + 1] == Shape_item)
                made = instance_->Geom().PointsToArrays(reals, x[i], y[i], z) != 0;
            if (!made)
                return;
        }
        int16_t relation = 0;
        if (!instance_->Store().Links().PolygonsRelation(x[0], y[0], x[1], y[1], relation))
            return;
        iAns = relation;
        ok = iAns != 0;
    });
    return ok;
}

bool cKelo::AlignItem(float& xMin, float& yMin, float& xMax, float& yMax, int32_t Handle, int32_t Align)
{
    bool ok = false;
    ItemFrame("AlignItem", FrameSteps{true, false, true}, [&] {
        host_->SetPointer(99, KeloShellHost::Cursor::Hourglass);
        ok = nav_->AlignItem(xMin, yMin, xMax, yMax, Handle, Align);
        shell_->UpdateMousePointer();
    });
    return ok;
}

bool cKelo::FitToKelo()
{
    bool ok = false;
    ItemFrame("FitToKelo", FrameSteps{true, false, true}, [&] { ok = nav_->FitToKelo(); });
    return ok;
}
