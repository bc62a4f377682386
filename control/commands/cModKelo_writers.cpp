// The record builders of the command support: transform parts, arcs and
// block inserts, and the undo entry of an explode range.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/store/cModSxd1.h"
#include "control/common/prgGlobals.h"

#include <algorithm>
#include <limits>

namespace {

// Uses the instance's own cModSxd1 when one is attached and otherwise a temporary built from the
// same parts, so a record can be packed either way.
void PackMatrix(const KeloParts& parts, LibMath::Matrix& matrix, std::string& text, int16_t& flag)
{
    if (cModSxd1* s1 = parts.ModSxd1) {
        s1->MakeTransString(matrix, text, flag);
        return;
    }
    cModSxd1 own(parts);
    own.MakeTransString(matrix, text, flag);
}

std::string Byte(int32_t v) { return std::string(1, static_cast<char>(static_cast<uint8_t>(v & 0xFF))); }

} // namespace

// Lays the part out as telch, an 8-byte name, dim3, the flag, the packed matrix, a zero byte and
// telch again. The name has a fixed width, so dim3 and the flag are at the same offset in every
// part.
std::string cModKelo::sBinaryTrans(int16_t dim3, int16_t transformFlag, int16_t telch, LibMath::Matrix& matrix,
                                   std::string_view id)
{
    std::string packed;
    // PackMatrix takes the flag by reference. It gets a copy, and the byte written below is what
    // that copy holds after the call.
    int16_t flag = transformFlag;
    PackMatrix(parts_, matrix, packed, flag);
    std::string name(id.substr(0, std::min<size_t>(id.size(), 8)));
    name.resize(8, ' ');
    return Byte(telch) + name + Byte(dim3) + Byte(flag) + packed + std::string(1, '\0') + Byte(telch);
}

// Appends the record in a fixed order: chrS, type byte 5, colour and layer, eighteen packed
// singles, an identity transform under a blank name, then the properties. The x1 to z2 six are
// written both before and after the xc to zr six.
void cModKelo::NearWriteSxdArc(SxdStoreCalls& store, cAddString& builder, const std::string& chrS, int16_t telch,
                               float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc,
                               float zc, float xr, float yr, float zr, const std::vector<std::string>& props)
{
    const LibMath::Settings& s = parts_.Conversion();
    builder.Add2Strings(chrS, Byte(5));
    store.AddInObjColorAndLayer(builder);
    builder.Add3Strings(LibMath::PackSingles6(s, x1, y1, z1, x2, y2, z2),
                        LibMath::PackSingles6(s, xc, yc, zc, xr, yr, zr),
                        LibMath::PackSingles6(s, x1, y1, z1, x2, y2, z2));
    LibMath::Matrix identity(3, 3);
    LibMath::MatIdentity(identity);
    builder.AddString(sBinaryTrans(0, 0, telch, identity, "        "));
    store.AddRecordProperties(builder, props);
    if (store.PropertiesOn())
        builder.AddString(Byte(telch));
}

// Returns the length of the block's file, or 0 when the record is refused. Both refusals come
// before the first write to the builder, so a 0 leaves it unchanged.
int32_t cModKelo::NearInsertBLOCK(SxdStoreCalls& store, cAddString& builder, const std::string& chrS, int16_t telch,
                                  const std::string& name, const std::string& path, float x, float y, float z,
                                  int16_t transformFlag, LibMath::Matrix& matrix,
                                  const std::vector<std::string>& props)
{
    // A name cannot be filled to its 8 characters when it is longer: the
    // record is refused rather than written under a cut name.
    if (name.size() > 8)
        return 0;
    int64_t length = 0;
    LibFileIO::FileLenVar(path, length);
    if (length <= 0)
        return 0;
    float minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0, baseX = 0, baseY = 0;
    store.GetBlocksRange(path, minX, minY, minZ, maxX, maxY, maxZ, baseX, baseY);

    // Index 3 is used below, so a matrix too small for it is replaced by an identity. This happens
    // in the caller's variable, and the shift added next stays there as well.
    if (matrix.RowsUpper() < 3 || matrix.ColsUpper() < 3) {
        matrix = LibMath::Matrix(3, 3);
        LibMath::MatIdentity(matrix);
    }
    // Row 3 holds the shift. A block with its base at (2, 1) placed at (10, 5) adds 8 and 4, which
    // brings the base point onto the insertion point when the matrix was an identity.
    const float dx = x - baseX, dy = y - baseY;
    matrix(3, 1) += dx;
    matrix(3, 2) += dy;
    // A flag given by the caller is kept; a zero becomes 1 only when the block is really shifted.
    int16_t flag = transformFlag;
    if (flag == 0)
        flag = (dx != 0 || dy != 0) ? 1 : 0;

    // The box of the placed block: its corners through the matrix.
    float bx1 = std::numeric_limits<float>::max(), by1 = bx1;
    float bx2 = -bx1, by2 = -bx1;
    // All four corners are needed, because under a rotation the extremes may come from any of
    // them.
    const float cx[4] = {minX, maxX, maxX, minX}, cy[4] = {minY, minY, maxY, maxY};
    for (int i = 0; i < 4; ++i) {
        float px = cx[i], py = cy[i];
        LibMath::TransformPointMul(px, py, matrix);
        bx1 = std::min(bx1, px);
        by1 = std::min(by1, py);
        bx2 = std::max(bx2, px);
        by2 = std::max(by2, py);
    }
    const LibMath::Settings& s = parts_.Conversion();
    builder.Add2Strings(chrS, Byte(4));
    store.AddInObjColorAndLayer(builder);
    // Heights do not pass through the matrix; they are only raised by z.
    builder.AddString(LibMath::PackSingles6(s, bx1, by1, minZ + z, bx2, by2, maxZ + z));
    builder.AddString(sBinaryTrans(0, flag, telch, matrix, name));
    store.AddRecordProperties(builder, props);
    if (store.PropertiesOn())
        builder.AddString(Byte(telch));
    return static_cast<int32_t>(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
}

// Clears the range once it is written, so a repeated call finds it empty and adds no second entry.
// Command 517 stores the code with a negative sign, other commands with a positive one.
void cModKelo::PutUndoExplodeStr(SxdStoreCalls& store, std::string& range, int32_t command)
{
    if (range.empty())
        return;
    store.PutNowUndoString(command == 517 ? int16_t(-18) : int16_t(18), range);
    range.clear();
}
