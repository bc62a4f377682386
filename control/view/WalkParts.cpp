// Parts of a record that the page walk and the block walk decode alike.
#include "control/view/WalkParts.h"

#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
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
