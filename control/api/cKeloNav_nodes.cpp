// Small queries of the drawing API: the coordinates of all nodes, the
// closed polylines among given items, the pixel extent of a text, the
// surface rectangle, and the redraw and extents of a drawing held in memory.
#include "control/api/cKeloNav.h"
#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav_support.h"

#include "control/render/cGraphics.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_jobs.h"
#include "control/store/prgSxd4_polygons.h"
#include "control/view/AnalyzeWalker.h"
#include "control/xml/cAnalyze.h"

using namespace kelonav;

namespace {

// The distinct values of a padded list, ascending; an empty list stays empty.
void DistinctSorted(const std::vector<float>& in, cKeloNav::Floats& out)
{
    // Sorts into a local list first, and out is replaced in both branches, so whatever the caller
    // held before does not survive.
    std::vector<float> sorted;
    if (PrgRest::SortUniqueSingles(in, sorted) > 0)
        out = cKeloNav::Floats::FromPadded(sorted);
    else
        out = cKeloNav::Floats();
}

} // namespace

// Gathers the x and y of every node read, then sorts and thins the two lists separately. The
// results are therefore not pairs: nodes (1, 5) and (2, 5) give xNode {1, 2} and yNode {5}, and
// the lists may differ in length.
bool cKeloNav::GetAllNodes(Floats& xNode, Floats& yNode)
{
    // Each list starts with one filler at index 0, because padded lists count their values from 1;
    // the filler is not a coordinate.
    std::vector<float> xs(1, 0), ys(1, 0);
    std::vector<int32_t> padded;
    if (NeedPart(parts_.ModSxd).GetAllHandles(padded, 0, false) > 0) {
        const Handles_t all = Handles_t::FromPadded(padded);
        rt::OneBased<int32_t> types;
        PropLists props;
        DataLists data;
        if (GetProperties(all, types, props, data)) {
            // The three lists are bounded separately, so an item without data or type is passed
            // over instead of read beyond the end.
            for (int32_t i = 1; i <= all.UBound() && i <= data.UBound() && i <= types.UBound(); ++i) {
                const std::vector<float> g = data[i].Padded();
                if (UpperBound(g) == 0)
                    continue;
                // A text's later points are not nodes.
                const int32_t m =
                    types[i] == Text_i ? 2 : RoundHalfEven(UpperBound(g) / 3.0);
                // Points lie as x, y, z triples from index 1: six values round to m = 2, and v = 2
                // reads x at 4 and y at 5. The z at 3 * v is left out.
                for (int32_t v = 1; v <= m; ++v) {
                    xs.push_back(ValueAt(g, 3 * v - 2));
                    ys.push_back(ValueAt(g, 3 * v - 1));
                }
            }
        }
    }
    // Runs even when no handle was found, so both outputs are then emptied and the answer is
    // False.
    DistinctSorted(xs, xNode);
    DistinctSorted(ys, yNode);
    return !xNode.empty() || !yNode.empty();
}

// Keeps the handles of those polylines that LinesToVertexArrays accepts, in the order given. The
// vertices it fills are dropped; only its answer counts.
bool cKeloNav::GetClosedPolygons(const Handles_t& InHandles, Handles_t& polyHandles)
{
    const int32_t n = InHandles.UBound();
    // An empty input leaves polyHandles as it was, whereas a list without any match empties it.
    if (n == 0)
        return false;
    Handles_t taken;
    rt::OneBased<int32_t> types;
    PropLists props;
    DataLists data;
    if (GetProperties(InHandles, types, props, data)) {
        for (int32_t j = 1; j <= n; ++j) {
            std::vector<float> x, y, z;
            if (j <= data.UBound() && j <= types.UBound() && types[j] == Polyline_i && data[j].UBound() > 0 &&
                prgSxd4::LinesToVertexArrays(data[j].Padded(), x, y, z))
                taken.Add(InHandles[j]);
        }
    }
    // Assigned only after the last read of InHandles, so a caller may pass the same list as input
    // and output.
    polyHandles = taken;
    return !taken.empty();
}

bool cKeloNav::TextExtentPoint(const std::string& sText, const std::string& sFontName, int32_t TxtHeight,
                               int32_t /*TxtWidth*/, int32_t TxtEscapement, int32_t TxtWeight, int16_t fItalic,
                               int16_t fUnderline, int16_t fStrikeOut, int32_t lCharSet, int32_t& dX, int32_t& dY)
{
    // An empty text counts as success but leaves dX and dY untouched, so the caller must set them
    // beforehand.
    if (sText.empty())
        return true;
    std::string text = sText, font = sFontName;
    return NeedPart(parts_.Graphics)
               .mTextDxDy(text, font, TxtHeight, TxtEscapement, TxtWeight, fItalic, fUnderline, fStrikeOut,
                          lCharSet, dX, dY) != 0;
}

// Computed from the control's own fields, not asked of the window: Left_ 10 and ScaleWidth_ 200
// give mRight 210. PrintTohDC changes the scale size while it draws, so a call during an output
// sees the output's size.
void cKeloNav::GetMyWindowRect(int32_t& mLeft, int32_t& mTop, int32_t& mRight, int32_t& mBottom)
{
    mLeft = Left_;
    mTop = Top_;
    mRight = mLeft + ScaleWidth_;
    mBottom = mTop + ScaleHeight_;
}

std::shared_ptr<AnalyzeWalker> cKeloNav::NewAnalyze()
{
    return std::make_shared<cAnalyze>();
}

// Here the walker's box is input: the four zoom corners go in, unordered and unchecked, before
// BeginAnalyze. The answer is True whatever the walk met.
bool cKeloNav::RedrawMemory(std::vector<uint8_t>& sxdarr, LibMath::Matrix& mat3x3, float zx1, float zy1, float zx2,
                            float zy2)
{
    std::shared_ptr<AnalyzeWalker> walker = AnalyzeWalker::New(parts_);
    walker->m_Index = klIndex();
    walker->m_Action = 2;
    walker->x_Min = zx1;
    walker->y_Min = zy1;
    walker->x_Max = zx2;
    walker->y_Max = zy2;
    walker->BeginAnalyze();
    walker->AnalyzeMemory(sxdarr, mat3x3);
    walker->EndAnalyze();
    return true;
}

void KeloLinks::RedrawMemory(std::vector<uint8_t>& page, const LibMath::Matrix& matrix, float zx1, float zy1,
                             float zx2, float zy2)
{
    // The control's method takes a matrix it may change; the copy keeps the caller's const one as
    // it was.
    LibMath::Matrix m = matrix;
    nav_.RedrawMemory(page, m, zx1, zy1, zx2, zy2);
}

// Same walk as RedrawMemory but with action 5, and the walker's box is now output: it is not set
// here and is read back only after EndAnalyze.
bool cKeloNav::GetMemoryBorder(std::vector<uint8_t>& sxdarr, LibMath::Matrix& mat3x3, float& xMin, float& yMin,
                               float& zMin, float& xMax, float& yMax, float& zMax)
{
    std::shared_ptr<AnalyzeWalker> walker = AnalyzeWalker::New(parts_);
    walker->m_Index = klIndex();
    walker->m_Action = 5;
    walker->BeginAnalyze();
    walker->AnalyzeMemory(sxdarr, mat3x3);
    walker->EndAnalyze();
    xMin = walker->x_Min;
    yMin = walker->y_Min;
    zMin = walker->z_Min;
    xMax = walker->x_Max;
    yMax = walker->y_Max;
    zMax = walker->z_Max;
    return true;
}

bool KeloLinks::GetMemoryBorder(std::vector<uint8_t>& page, const LibMath::Matrix& matrix, float& xMin, float& yMin,
                                float& zMin, float& xMax, float& yMax, float& zMax)
{
    LibMath::Matrix m = matrix;
    return nav_.GetMemoryBorder(page, m, xMin, yMin, zMin, xMax, yMax, zMax);
}
