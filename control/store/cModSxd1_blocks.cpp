// Block transforms of records: the transform part of ellipses, arcs, texts
// and block inserts, the composition of a nested insert's transform, and
// the measured boxes of arcs and texts written back into their records.
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/PrgRest_store.h"

#include "control/common/cGeomLib.h"
#include "control/common/LibMath.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kNameField = 8;        // the name field before the transform part
// The sizes add up as 1 + 1 + 36 + 28 + 1 + 1 = 68, so a name field with its transform takes 76
// bytes in a buffer.
constexpr size_t kTransformPart = 68;   // dimension, kind, 36 matrix bytes, 28 zeros, 0, "]"
// Two flag bytes and nine 4-byte singles, 2 + 36 = 38. Reading needs no more than this, while
// writing insists on the full 68.
constexpr size_t kTransformHead = 38;   // what a transform needs: the two flags and the matrix

LibMath::Matrix Identity3()
{
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    return m;
}

void CheckFits(size_t size, size_t at, size_t count)
{
    // Compares by subtraction, because at + count could wrap round. The first test keeps size - at
    // from going below zero. With size 100 and at 30, a count of 70 passes and 76 throws.
    if (at > size || count > size - at)
        throw rt::Error(9, "block transform outside the buffer");
}

} // namespace

// ---- cModSxd2 -------------------------------------------------------------------------

void cModSxd2::GetBlockTrans(std::string_view text, LibMath::Matrix& matrix, int16_t& BLKdim3, int16_t& BLKtrans,
                             int16_t /*BLKlen*/, int16_t& ok)
{
    // The outputs start as "no transform", so both early returns leave an identity matrix, zero
    // flags and ok = 0.
    matrix = Identity3();
    BLKdim3 = 0;
    BLKtrans = 0;
    ok = 0;
    if (text.size() < kTransformHead)
        return;
    LibMath::Matrix m(3, 3);
    int16_t kind = static_cast<uint8_t>(text[1]);
    PrgRest::StringToMatrix(m, std::string(text.substr(2, 36)), kind, parts_.Conversion());
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            if (!std::isfinite(m(r, c)))
                return; // a matrix that cannot place anything is no transform
    // The caller's matrix is replaced only after all nine elements proved finite.
    matrix = m;
    BLKdim3 = static_cast<uint8_t>(text[0]);
    BLKtrans = kind;
    ok = 1;
}

void cModSxd2::BlockColor(int16_t& /*colour*/, int16_t& /*BakRnd*/, int16_t& /*SelPoi*/, int16_t& /*SelClr*/) {}

// ---- cModSxd1 -------------------------------------------------------------------------

void cModSxd1::SetBlockTrans(std::span<uint8_t> buffer, size_t namePos, std::string& text, LibMath::Matrix& matrix,
                             int16_t BLKdim3, int16_t& BLKtrans, int16_t BLKlen)
{
    if (BLKlen != static_cast<int16_t>(kTransformPart))
        throw rt::Error(5, "block transform: length is not that of a transform part");
    // Checked before text is rebuilt or a byte is written. namePos is the start of the name field,
    // which itself stays untouched.
    CheckFits(buffer.size(), namePos, kNameField + kTransformPart);
    std::string packed;
    MakeTransString(matrix, packed, BLKtrans);
    text.clear();
    text += static_cast<char>(static_cast<uint8_t>(BLKdim3));
    text += static_cast<char>(static_cast<uint8_t>(BLKtrans));
    text += packed;
    text += '\0';
    text += ']';
    // The copy is as long as text: two flags, the packed matrix and two closing bytes, which makes
    // 68 when packed holds 64.
    std::copy(text.begin(), text.end(), buffer.begin() + static_cast<std::ptrdiff_t>(namePos + kNameField));
}

// Reads the nested insert's transform from the buffer, multiplies it by the parent's and writes
// the product back over it, in the buffer and in childBL. The record is changed in place, so a
// second call on it would apply the parent twice.
void cModSxd1::MakeChildsBlock(std::span<uint8_t> buffer, size_t namePos, const std::string& ParentBL,
                               std::string& childBL, LibMath::Matrix& BLKT2, int16_t& BLKdim3, int16_t& BLKtrans,
                               int16_t BLKlen)
{
    CheckFits(buffer.size(), namePos, kNameField + static_cast<uint16_t>(BLKlen));
    const auto from = buffer.begin() + static_cast<std::ptrdiff_t>(namePos + kNameField);
    childBL.assign(from, from + static_cast<uint16_t>(BLKlen));

    cModSxd2 own(parts_);
    cModSxd2* s2 = parts_.ModSxd2;
    if (!s2)
        s2 = &own;
    LibMath::Matrix parent = Identity3();
    int16_t pDim = 0, pKind = 0, pOk = 0;
    if (!ParentBL.empty())
        s2->GetBlockTrans(ParentBL, parent, pDim, pKind, BLKlen, pOk);
    // An empty or unreadable parent counts as identity with kind 0, which skips the multiplication
    // below.
    if (pOk != 1) {
        parent = Identity3();
        pDim = 0;
        pKind = 0;
    }

    LibMath::Matrix child;
    int16_t cDim = 0, cKind = 0, cOk = 0;
    s2->GetBlockTrans(childBL, child, cDim, cKind, BLKlen, cOk);
    if (cOk == 1) {
        if (pKind != 0) {
            // Child first, then parent: a point of the nested block goes
            // through its own insert, then through the outer one.
            cGeomLib local;
            cGeomLib* geom = parts_.GeomLib;
            if (!geom)
                geom = &local;
            int16_t u = 0;
            geom->MultiplyMatrices(child, parent, u);
            // Without a product the child keeps its own matrix and kind.
            if (u != 0) {
                geom->GetProductMatrix(child, u);
                cKind = 1;
            }
        }
        // Reached only when the child's transform was readable; otherwise the record's bytes stay
        // as they were. SetBlockTrans throws here if BLKlen is not 68.
        SetBlockTrans(buffer, namePos, childBL, child, cDim, cKind, BLKlen);
    }
    // The caller receives the parent's transform here, not the product.
    BLKT2 = parent;
    BLKdim3 = pDim;
    BLKtrans = pKind;
}

void cModSxd1::GetBlocksTransformInside(int32_t rows, int32_t cols, LibMath::Matrix& BLKT2, int16_t /*BLKdim3*/,
                                        int16_t& BLKtrans, int16_t /*BLKlen*/, LibMath::Matrix& Tmat2d,
                                        int16_t& btrns)
{
    Tmat2d = BLKT2;
    // The bounds are tested first, so the loop never indexes outside the matrix; a matrix too
    // small is simply not identity.
    bool identity = rows >= 1 && cols >= 1 && BLKT2.RowsUpper() >= rows && BLKT2.ColsUpper() >= cols;
    for (int32_t r = 1; r <= rows && identity; ++r)
        for (int32_t c = 1; c <= cols; ++c)
            if (!(std::fabs(BLKT2(r, c) - (r == c ? 1.0f : 0.0f)) < 0.0001f)) {
                identity = false;
                break;
            }
    if (identity) {
        // A nearly identity matrix is made exact and its kind set to 0, removing rounding residue.
        LibMath::MatIdentity(BLKT2);
        LibMath::MatIdentity(Tmat2d);
        BLKtrans = 0;
    }
    btrns = BLKtrans;
}

void cModSxd1::MakeRealEllipseRange(float cx, float cy, float rx, float ry, float& x1, float& y1, float& x2,
                                    float& y2)
{
    // The corners come out in order only for radii that are not negative: cx 10 with rx 3 gives 7
    // and 13, with rx -3 it gives 13 and 7.
    x1 = cx - rx;
    y1 = cy - ry;
    x2 = cx + rx;
    y2 = cy + ry;
}

// The arrays count from 1: seg is read from 1 to 6, p5 and p6 from 1 to 3. That is 24 and 12 bytes
// as 4-byte singles.
void cModSxd1::MakeNowArcRange(std::span<uint8_t> page, uint16_t segPos, uint16_t pos5, uint16_t pos6,
                               const float* seg, const float* p5, const float* p6)
{
    // All three places are checked before anything is written, so a bad
    // offset leaves the record as it was.
    CheckFits(page.size(), segPos, 24);
    CheckFits(page.size(), pos5, 12);
    CheckFits(page.size(), pos6, 12);
    const LibMath::Settings& s = parts_.Conversion();
    // Does no bounds check of its own; it relies on the three above.
    auto put = [&](uint16_t at, const std::string& bytes) {
        std::copy(bytes.begin(), bytes.end(), page.begin() + at);
    };
    put(segPos, LibMath::PackSingles6(s, seg[1], seg[2], seg[3], seg[4], seg[5], seg[6]));
    put(pos5, LibMath::PackSingles3(s, p5[1], p5[2], p5[3]));
    put(pos6, LibMath::PackSingles3(s, p6[1], p6[2], p6[3]));
}

void cModSxd1::MakeNowTextRange(std::span<uint8_t> page, uint16_t segPos, const uint16_t (&pos)[4],
                                const float* seg, float* p6, float* p7, float* p8, float* p9)
{
    // All five places are checked before the point arrays or the page change.
    CheckFits(page.size(), segPos, 24);
    for (uint16_t at : pos)
        CheckFits(page.size(), at, 12);
    const auto corners = TextBoxCorners(seg[1], seg[2], seg[4], seg[5]);
    float* const pts[4] = {p6, p7, p8, p9};
    for (int k = 0; k < 4; ++k) {
        // Only x and y are replaced. Element 3 of each point is the caller's and is packed below
        // as it came in, so it must be set beforehand.
        pts[k][1] = corners[size_t(k)][0];
        pts[k][2] = corners[size_t(k)][1];
    }
    const LibMath::Settings& s = parts_.Conversion();
    auto put = [&](uint16_t at, const std::string& bytes) {
        std::copy(bytes.begin(), bytes.end(), page.begin() + at);
    };
    put(segPos, LibMath::PackSingles6(s, seg[1], seg[2], seg[3], seg[4], seg[5], seg[6]));
    for (int k = 0; k < 4; ++k)
        put(pos[k], LibMath::PackSingles3(s, pts[k][1], pts[k][2], pts[k][3]));
}
