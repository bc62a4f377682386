// Parts of a record that the page walk and the block walk decode alike.
#include "control/view/WalkParts.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMemory.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "platform/win32/Cursor.h"

#include <QByteArray>

#include <cstring>

bool ReadXplVertices(const KeloParts& parts, const std::string& key, std::vector<float>& x, std::vector<float>& y,
                     std::vector<float>& z, int32_t& ub)
{
    cMemStream* store = parts.CoordinatesMem;
    int32_t bytes = 0;
    if (!store || !store->ExistData(key, bytes))
        return false;
    rt::Variant v;
    if (!store->PopData(key, v))
        return false;
    const QByteArray b = v.toBytes();
    // Whole 12-byte vertices only, and at least two of them; anything else
    // is skipped like a missing entry.
    if (b.size() % 12 != 0 || b.size() / 12 < 3)
        return false;
    const auto n = static_cast<size_t>(b.size() / 12); // vertices 0..n-1
    ub = static_cast<int32_t>(n) - 1;
    x.assign(n, 0);
    y.assign(n, 0);
    z.assign(n, 0);
    std::memcpy(x.data(), b.constData(), 4 * n);
    std::memcpy(y.data(), b.constData() + 4 * n, 4 * n);
    std::memcpy(z.data(), b.constData() + 8 * n, 4 * n);
    return true;
}

void RegisterFillPictures(KeloInstance& in, const KeloFill_t& fill)
{
    std::string rest;
    float extents[6] = {};
    switch (fill.iType) {
    case 255:
        if (prgSxd4::ReadShapeExtents(fill.sPattern, rest, extents, in.klIndex()))
            in.WMFMem().PushExistCheck(prgSxd4::MetafileStreamKey(rest));
        break;
    case 254:
        if (prgSxd4::ReadShapeExtents(fill.sPattern, rest, extents, in.klIndex()))
            in.BMPMem().PushExistCheck(prgSxd4::BitmapStreamKey(rest));
        break;
    case 4:
        in.BMPMem().PushExistCheck(prgSxd4::BitmapStreamKey(fill.sPattern));
        break;
    case 5:
        in.WMFMem().PushExistCheck(prgSxd4::MetafileStreamKey(fill.sPattern));
        break;
    default:
        break;
    }
}

int16_t SeeForCancel(cModSxd* sxd)
{
    if (sxd && sxd->HasLinks() && sxd->Links().SeeForCancel())
        return 1;
    return (win32::GetAsyncKeyState(27) & 0x8001) != 0 ? int16_t(1) : int16_t(0);
}

bool ReadBlockFileBytes(KeloInstance& in, const std::string& path, int32_t handle, std::string& bytes, bool& inStore)
{
    cMemStream& blocks = in.BlocksMem();
    const std::string key = prgSxd4::BlockStreamKey(path);
    inStore = false;
    if (prgSxd4::StoredBlockBytes(blocks, key, bytes)) {
        inStore = true;
        if (!LibFileIO::FileExists(path)) {
            // A block known only to the drawing goes back to its folder, and
            // its section part into the control's stores. Its keys belong to
            // this insert: the merge gives a block's keys to the handle after
            // the one it is handed.
            in.Store1().MakeBlockDirectory();
            if (LibMemory::SaveBytesToFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end())))
                in.Commands().GetExternalData(path, handle - 1, -1);
        }
        return true;
    }
    std::vector<uint8_t> disk;
    if (!LibMemory::LoadFileBytes(path, disk))
        return false;
    bytes.assign(disk.begin(), disk.end());
    if (!key.empty())
        inStore = blocks.PushData(key, rt::Variant(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))));
    return true;
}
