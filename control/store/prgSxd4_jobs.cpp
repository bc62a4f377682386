/*
 * Answers a traversal's questions about pending jobs, caches and the selection filter, passes
 * external line segments to the drawing links, runs curves through the vertex library and sorts
 * reals. State is looked up by klIndex on each call, so the functions keep nothing between calls.
 * The segment functions share CountOf and JobAt, which fix the 1-based layout and tolerate short
 * arrays. RunCurveCommand is a front for RunVertexCurve, which trades files in the work folder and
 * touches the caller's points only after the whole answer has been decoded.
 */
#include "control/store/prgSxd4_jobs.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/VertexFiles.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Index 0 is a placeholder, so the count is size less one. The empty case is split off because
// size() - 1 would wrap to a huge unsigned number.
size_t CountOf(const std::vector<float>& x1)
{
    return x1.empty() ? 0 : x1.size() - 1;
}

// x1 alone sets the number of segments; a coordinate array that is shorter reads as 0 instead of
// past its end.
float JobAt(const std::vector<float>& v, size_t i)
{
    return i < v.size() ? v[i] : 0.0f;
}

} // namespace

namespace prgSxd4 {

void CheckHandlesJob(int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloDim* dim = &NeedPart(parts.KeloDim);
    if (dim->GetKloHandles != 0 || dim->CheckHandle != 0 || dim->UserHandles || dim->GetProperty ||
        dim->GetSelectBorder || dim->GetClipHandles || dim->CntHandles || dim->PutHandles || dim->GetAttr ||
        dim->RedrawHandles)
        dim->fHandlesJob = true;
}

void FastCacheAllowed(bool& allowed, int16_t fileMode, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    allowed = true;
    // Without a KeloDim part only the file mode can forbid the cache.
    if (cKeloDim* dim = parts.KeloDim)
        if (dim->GetProperty || dim->SetProperty || dim->WriteToSVG)
            allowed = false;
    if (fileMode == 1 || fileMode == 2)
        allowed = false;
}

void ShowExternalLines(const Segments& x1, const Segments& y1, const Segments&, const Segments& x2,
                       const Segments& y2, const Segments&, int16_t colour, int16_t width, int16_t style,
                       int32_t klIndex)
{
    SxdLinks& links = SxdLinksOf(klIndex);
    for (size_t i = 1; i <= CountOf(x1); ++i) {
        // Fresh copies for each segment, so whatever the call does to its arguments, the next
        // segment starts again from the caller's values.
        int16_t c = colour, w = width, s = style;
        links.SxdLineEx(x1[i], JobAt(y1, i), JobAt(x2, i), JobAt(y2, i), c, w, s);
    }
}

// count is both input and output: hits are appended after the entries the caller already has, so
// it must be set before the first call.
void PickExternalLines(const Segments& x1, const Segments& y1, const Segments&, const Segments& x2,
                       const Segments& y2, const Segments&, int16_t limit, int16_t& count, Segments& ox1,
                       Segments& oy1, Segments& ox2, Segments& oy2, int32_t klIndex)
{
    SxdLinks& links = SxdLinksOf(klIndex);
    for (size_t i = 1; i <= CountOf(x1); ++i) {
        // An answer of -1 means the segment is hit; anything else skips it.
        if (links.SxdSelectLine(x1[i], JobAt(y1, i), JobAt(x2, i), JobAt(y2, i), 0) != -1)
            continue;
        // Tested only once a further hit turns up: with limit 2 and count 2, the third hit ends
        // the walk and is not stored.
        if (count >= limit) {
            count = limit;
            return;
        }
        ++count;
        // The outputs only grow, so entries above count may be left from earlier use; count, not
        // the array size, tells how many are valid.
        const size_t at = static_cast<size_t>(count);
        for (Segments* out : {&ox1, &oy1, &ox2, &oy2})
            if (out->size() <= at)
                out->resize(at + 1, 0.0f);
        ox1[at] = x1[i];
        oy1[at] = JobAt(y1, i);
        ox2[at] = JobAt(x2, i);
        oy2[at] = JobAt(y2, i);
    }
}

// segment is written only on success. With no segments mode 0 fails, while mode 1 succeeds because
// no segment refuses.
bool SelectExternalLines(int16_t mode, const Segments& x1, const Segments& y1, const Segments&, const Segments& x2,
                         const Segments& y2, const Segments&, int32_t& segment, int32_t klIndex)
{
    SxdLinks& links = SxdLinksOf(klIndex);
    const size_t n = CountOf(x1);
    if (mode == 0) {
        for (size_t i = 1; i <= n; ++i)
            if (links.SxdSelectLine(x1[i], JobAt(y1, i), JobAt(x2, i), JobAt(y2, i), 0) == -1) {
                segment = static_cast<int32_t>(i);
                return true;
            }
        return false;
    }
    if (mode == 1) {
        for (size_t i = 1; i <= n; ++i)
            if (links.SxdSelectLine(x1[i], JobAt(y1, i), JobAt(x2, i), JobAt(y2, i), 0) != -1)
                return false;
        segment = 0;
        return true;
    }
    return false;
}

bool WriteExternalLinesDxf(const Segments& x1, const Segments& y1, const Segments& z1, const Segments& x2,
                           const Segments& y2, const Segments& z2, int16_t layer, int16_t colour, int16_t style,
                           int32_t klIndex)
{
    SxdLinks& links = SxdLinksOf(klIndex);
    const size_t n = CountOf(x1);
    for (size_t i = 1; i <= n; ++i)
        links.NearDXFline(x1[i], JobAt(y1, i), JobAt(z1, i), JobAt(x2, i), JobAt(y2, i), JobAt(z2, i), layer, colour, style);
    return n > 0;
}

float GetFitScale(float targetWidth, float targetHeight, float width, float height)
{
    if (targetWidth == 0 || targetHeight == 0 || width == 0 || height == 0)
        return 0;
    // The smaller ratio keeps both sides inside the target: 400 by 100 into 200 by 100 gives
    // min(0.5, 1) = 0.5.
    return std::min(targetWidth / width, targetHeight / height);
}

bool RunCurveCommand(int16_t curveType, const std::vector<float>& x, const std::vector<float>& y,
                     std::vector<float>& xo, std::vector<float>& yo, std::vector<float>& zo, int32_t klIndex)
{
    if (curveType < 1 || curveType > 5)
        return false;
    // Type 3, for example, becomes command 508.
    const int16_t command = static_cast<int16_t>(505 + curveType);
    std::string parameterLine;
    const bool done = RunVertexCurve(command, parameterLine, XYArraysToString(x, y, klIndex), 8, xo, yo, klIndex);
    // Sized from xo even after a failed run, so zo always matches the xo the caller is left with.
    zo.assign(xo.size(), 0.0f);
    return done;
}

bool RunVertexCurve(int16_t command, std::string& parameterLine, const std::string& vertexString,
                    int16_t recordLength, std::vector<float>& x, std::vector<float>& y, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloDim* dim = &NeedPart(parts.KeloDim);
    const LibMath::Settings& s = parts.Conversion();
    const std::string work = dim->sWorkDir();
    const std::string control = work + VertexFiles::kControlFile;
    const std::string selection = work + VertexFiles::kSelectionFile;
    try {
        if (!VertexFiles::WriteRequest(work, command, parameterLine, vertexString, recordLength))
            return false;
        if (!VertexFiles::CallVertex(s.mbfMode, s.currentLcid, control))
            return false;
        VertexFiles::Answer a;
        if (!VertexFiles::ReadAnswer(control, a))
            return false;
        // Set before the status test, so a run that reports failure still hands back its line, or
        // an empty one.
        parameterLine = a.hasLine ? a.line : std::string();
        if (a.status == 0)
            return false;
        // Any other kind succeeds with x and y left as they were.
        if (a.kind == 2) {
            std::string bytes;
            if (!VertexFiles::LoadFile(selection, bytes))
                return false;
            // Removed once loaded and before the length is checked, so a rejected answer does not
            // leave its points behind for a later run.
            LibFileIO::KillFile(selection);
            const double blockBytes = std::floor(a.value);
            // Written as a negated comparison so that NaN fails too. A block below 24 bytes holds
            // no record, and a length of 0 would keep the loop below from advancing.
            if (!(blockBytes >= 24) || blockBytes > 1e9)
                return false;
            const size_t block = static_cast<size_t>(blockBytes);
            // Decoded into locals that start with the unused index 0, so an exception midway
            // leaves x and y intact.
            std::vector<float> ox{0.0f}, oy{0.0f};
            // Every block's records: the first point of each, and after its
            // last record that record's second point.
            for (size_t start = 0; start < bytes.size(); start += block) {
                // The last block may be short, and bytes beyond its whole records are ignored.
                // With blocks of 48 and 72 bytes in all, the blocks hold 2 and 1 records and give
                // 3 + 2 = 5 points.
                const size_t size = std::min(block, bytes.size() - start);
                const size_t records = size / 24;
                for (size_t r = 0; r < records; ++r) {
                    const size_t at = start + 24 * r;
                    ox.push_back(LibMath::Bin4ToSingle(s, std::string_view(bytes).substr(at, 4)));
                    oy.push_back(LibMath::Bin4ToSingle(s, std::string_view(bytes).substr(at + 4, 4)));
                    if (r + 1 == records) {
                        ox.push_back(LibMath::Bin4ToSingle(s, std::string_view(bytes).substr(at + 12, 4)));
                        oy.push_back(LibMath::Bin4ToSingle(s, std::string_view(bytes).substr(at + 16, 4)));
                    }
                }
            }
            x = std::move(ox);
            y = std::move(oy);
        }
        return true;
    } catch (const std::exception&) {
        // A damaged answer is a failed run: the caller keeps its points.
        return false;
    }
}

} // namespace prgSxd4

namespace PrgRest {

bool PassSelectFilter(int32_t kind, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    const cKeloDim* dim = parts.KeloDim;
    const int32_t filter = dim ? dim->SelectFilter : 0;
    if (filter == 0)
        return true;
    // Kind k is bit k - 1: filter 5 (binary 101) passes kinds 1 and 3. The range test comes first
    // to keep the shift valid.
    return kind >= 1 && kind <= 8 && (filter & (1 << (kind - 1))) != 0;
}

void QuickSortSingles(std::vector<float>& v, int32_t first, int32_t last)
{
    // Bounds are inclusive; a range outside the vector is left unsorted without an error.
    if (first < 0 || last >= static_cast<int32_t>(v.size()) || first >= last)
        return;
    int32_t i = first, j = last;
    // The middle element, its index rounded half to even.
    const float pivot = v[static_cast<size_t>(std::lrint((first + last) / 2.0))];
    while (i <= j) {
        while (v[static_cast<size_t>(i)] < pivot)
            ++i;
        while (v[static_cast<size_t>(j)] > pivot)
            --j;
        if (i <= j) {
            if (v[static_cast<size_t>(i)] != v[static_cast<size_t>(j)])
                std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(j)]);
            // Both indexes move even when the values are equal, otherwise a run of pivot values
            // would never end the loop.
            ++i;
            --j;
        }
    }
    // The indexes have crossed: first..j holds nothing above the pivot and i..last nothing below
    // it, so the two parts can be sorted separately.
    if (first < j)
        QuickSortSingles(v, first, j);
    if (i < last)
        QuickSortSingles(v, i, last);
}

int16_t SortUniqueSingles(const std::vector<float>& in, std::vector<float>& out)
{
    const size_t n = in.empty() ? 0 : in.size() - 1;
    if (n == 0) {
        out.assign(1, 0.0f);
        return 0;
    }
    std::vector<float> sorted = in;
    // Starts at 1 so the placeholder at index 0 stays out of the sort.
    QuickSortSingles(sorted, 1, static_cast<int32_t>(n));
    out.assign(1, 0.0f);
    // While out holds only its placeholder the first value goes in untested; compared with that 0,
    // a smallest value of 0 would be lost. Values 3, 0, 3 give 0, 3 and a count of 2.
    for (size_t i = 1; i <= n; ++i)
        if (out.size() == 1 || sorted[i] != out.back())
            out.push_back(sorted[i]);
    // The count is an Integer: past 32,767 distinct values it stays there
    // (out holds them all) instead of turning negative, which a caller
    // would take for an empty list.
    return static_cast<int16_t>(std::min<size_t>(out.size() - 1, 32767));
}

// Tests for an upper bound above 0, so a single element at index 0 counts as no items, in line
// with lists that start at 1.
bool ArrayHasItems(const rt::Variant& v)
{
    // A variant carries an array of elements or a byte array, both from
    // index 0; an empty one has no bound to read.
    if (v.type() == rt::Variant::Type::Array)
        return v.arrayItems().size() > 1;
    return v.type() == rt::Variant::Type::Bytes && !v.rawBytes().isEmpty() && v.rawBytes().size() - 1 != 0;
}

} // namespace PrgRest
