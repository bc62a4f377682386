// Extents and base point of a block file: from the records it holds, or
// from the ranges its header item keeps.
//
// A block file is a run of items, each a 16-bit length (counting its own two
// bytes) and its bytes. The first is the header: a text ending in "]" and a
// zero byte, then two groups of six reals: the extents (max x, min x, max y,
// min y, max z, min z) and the stored range (max x, base x, max y, base y,
// max z, base z). Every later item of exactly two bytes gives the length of
// a run of records that follows it raw.
#include "control/construct/BlockFileRuns.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/LibMemory.h"
#include "control/common/PrgRest.h"

#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kBlockHeaderGroup = 24; // six reals

// The items of a block file; a length that passes the bytes left ends them.
struct BlockFileItems {
    std::string_view bytes;
    size_t at = 0;
    // The next item's data; False at the end or at a cut item.
    bool Next(std::string_view& data)
    {
        if (at + 2 > bytes.size())
            return false;
        const auto len = static_cast<uint16_t>(LibMath::Bin2ToInt(bytes.substr(at, 2)));
        const size_t n = len <= 2 ? 0 : size_t(len) - 2;
        if (n > bytes.size() - at - 2)
            return false;
        data = bytes.substr(at + 2, n);
        at += 2 + n;
        return true;
    }
};

// The two groups of the header item; False when it holds no "]" and zero
// byte followed by both groups.
bool BlockHeaderGroups(const LibMath::Settings& set, std::string_view header, std::array<float, 6>& extents,
                       std::array<float, 6>& stored)
{
    const size_t mark = header.find(std::string_view("]\0", 2));
    if (mark == std::string_view::npos || header.size() - mark - 2 < 2 * kBlockHeaderGroup)
        return false;
    for (size_t i = 0; i < 6; ++i) {
        extents[i] = LibMath::Bin4ToSingle(set, header.substr(mark + 2 + 4 * i, 4));
        stored[i] = LibMath::Bin4ToSingle(set, header.substr(mark + 2 + kBlockHeaderGroup + 4 * i, 4));
    }
    return true;
}

bool LoadBlockFile(const std::string& fileName, std::vector<uint8_t>& bytes)
{
    if (fileName.empty() || LibFileIO::FileMissing(fileName) != 0)
        return false;
    int64_t length = 0;
    LibFileIO::FileLenVar(fileName, length);
    return length > 0 && LibMemory::LoadFileBytes(fileName, bytes) && !bytes.empty();
}

} // namespace

bool WalkBlockFileRuns(const LibMath::Settings& set, const std::string& fileName, float& basex, float& basey,
                       float& basez, const std::function<void(std::vector<uint8_t>& records, size_t good)>& run,
                       bool* headerGroups)
{
    std::vector<uint8_t> file;
    if (!LoadBlockFile(fileName, file))
        return false;
    BlockFileItems items{std::string_view(reinterpret_cast<const char*>(file.data()), file.size())};
    std::string_view item;
    if (!items.Next(item))
        return false;
    std::array<float, 6> extents{}, stored{};
    const bool groups = BlockHeaderGroups(set, item, extents, stored);
    if (headerGroups)
        *headerGroups = groups;
    if (groups) {
        basex = stored[1];
        basey = stored[3];
        basez = stored[5];
    }
    while (items.Next(item)) {
        if (item.size() != 2)
            continue;
        const auto runLength = static_cast<uint16_t>(LibMath::Bin2ToInt(item));
        if (runLength == 0)
            continue;
        if (runLength > items.bytes.size() - items.at)
            break; // a run longer than the file: the records before it stand
        const std::string_view bytes = items.bytes.substr(items.at, runLength);
        items.at += runLength;
        bool whole = false;
        const size_t good = prgSxd4::CheckRunRecords(bytes, whole);
        if (good > 0) {
            std::vector<uint8_t> records((good / 2 + 4) * 2, 0);
            std::memcpy(records.data(), bytes.data(), good);
            run(records, good);
        }
        if (!whole)
            break; // a damaged record: the ones before it stand
    }
    return true;
}

int16_t cModSxd1::GetBlockBorder(const std::string& fileName, float& minx, float& miny, float& minz, float& maxx,
                                 float& maxy, float& maxz, float& basex, float& basey, float& basez)
{
    LibMath::Matrix identity(3, 3);
    LibMath::MatIdentity(identity);
    bool first = true;
    const bool read = WalkBlockFileRuns(parts_.Conversion(), fileName, basex, basey, basez,
                                        [&](std::vector<uint8_t>& records, size_t good) {
        const std::span<uint8_t> walked = std::span<uint8_t>(records).first(good + 2);
        LibMemory::ResetDrawPos(walked, 0, '[');
        LibMemory::ResetDrawPos(walked, 1, 1);
        float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
        if (NeedPart(parts_.ModSxd).Links().GetMemoryBorder(records, identity, x1, y1, z1, x2, y2, z2)) {
            LibMath::OrderRectS(x1, y1, x2, y2);
            if (first) {
                minx = x1, miny = y1, minz = z1, maxx = x2, maxy = y2, maxz = z2;
                first = false;
            } else {
                PrgRest::UpdateMinMax3(x1, y1, z1, maxx, minx, maxy, miny, maxz, minz);
            }
            PrgRest::UpdateMinMax3(x2, y2, z2, maxx, minx, maxy, miny, maxz, minz);
        }
    });
    if (!read)
        return 0;
    return (minx == maxx && miny == maxy && minx == 0 && miny == 0) ? int16_t(0) : int16_t(-1);
}

int32_t cModSxd1::GetBlocksRange(const std::string& fileName, float& dmaxx1, float& dminx1, float& dmaxy1,
                                 float& dminy1, float& dmaxz1, float& dminz1, float& basex, float& basey,
                                 float& basez)
{
    if (fileName.empty() || LibFileIO::FileMissing(fileName) != 0)
        return 0;
    if (GetBlockBorder(fileName, dminx1, dminy1, dminz1, dmaxx1, dmaxy1, dmaxz1, basex, basey, basez) == -1)
        return 0;
    std::vector<uint8_t> file;
    if (!LoadBlockFile(fileName, file))
        return 0;
    BlockFileItems items{std::string_view(reinterpret_cast<const char*>(file.data()), file.size())};
    std::string_view header;
    std::array<float, 6> extents{}, stored{};
    if (!items.Next(header) || !BlockHeaderGroups(parts_.Conversion(), header, extents, stored))
        return 0;
    dmaxx1 = extents[0], dminx1 = extents[1], dmaxy1 = extents[2], dminy1 = extents[3];
    dmaxz1 = extents[4], dminz1 = extents[5];
    basex = stored[1], basey = stored[3], basez = stored[5];
    if (stored[0] == 0 && stored[2] == 0)
        return 0;
    dmaxx1 = stored[0], dminx1 = stored[1], dmaxy1 = stored[2], dminy1 = stored[3];
    dmaxz1 = stored[4], dminz1 = stored[5];
    return 1;
}
