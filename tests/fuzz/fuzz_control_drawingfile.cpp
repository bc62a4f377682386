// The drawing-file reader and the small readers beside it on any bytes: a
// drawing file that is cut, overwritten or spliced (starting from a saved
// drawing with sections and records), header parts, record runs and file
// bundles. A load may fail, but what it committed are whole records, and the
// line-style scale it read goes through the dash walk without harm.
#include "tests/control/DrawingInstance.h"

#include "control/common/cMemStream.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A control instance whose saves walk its records with the view's walk.
struct Drawing : DrawingInstance {
    Drawing() : DrawingInstance(false)
    {
        sxd->OpenSxdFiles();
        sxd->LOADsxdFile("base");
    }
    std::string Path() const { return dim->sDataDir() + "fuzz.KLO"; }
};

// thread_local like the instance registry it uses, so that it goes first
// when the program ends.
Drawing& Instance()
{
    thread_local Drawing d;
    return d;
}

// A saved drawing with a title, a block entry, keys and three records.
const std::string& Base()
{
    static const std::string bytes = [] {
        Drawing& d = Instance();
        d.sxd->sTitle = "base";
        d.blocks.PushNewData("[BLK][DOOR]", rt::Variant(QByteArray("door")));
        for (int32_t h = 1; h <= 3; ++h) {
            const LibMath::Settings ieee{};
            const int32_t handle = d.handle->NewHandle();
            d.handle->oKeys.PushData(handle, "k" + std::to_string(h));
            d.sxd->Builder.BeginAdd();
            d.sxd->Builder.AddString(std::string("\x01\x01\x00\x01\x02\x00\x01\x01\x00", 9) + std::string(9, '\0') +
                                     cHandle::sHandle(handle) + LibMath::PackSingles6(ieee, 1, 2, 0, 3, 4, 0) +
                                     std::string(2, '\0'));
            d.sxd->WriteSxdObject();
        }
        int16_t ok = 0;
        d.sxd->SAVEsxdFile("fuzz", ok);
        std::ifstream f(d.Path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }();
    return bytes;
}

void CheckCommitted(const cModSxd& s)
{
    if (s.objpoi == 0)
        return;
    const auto used = static_cast<size_t>(s.objpoi) - 1;
    bool whole = false;
    const std::string_view page(reinterpret_cast<const char*>(s.sxdarr.data()), used);
    if (prgSxd4::CheckRunRecords(page, whole) != used || !whole)
        __builtin_trap(); // a record was committed in part
}

// The line-style scale the file gave, with a segment end from the input,
// through the dash walk of one dashed style: whatever the values are (not
// numbers, infinite, huge), the walk draws dashes or leaves the line solid,
// and never casts a count it cannot hold.
void StyledWalk(Drawing& d, std::string_view in)
{
    cModSxd2& s2 = *d.sxd2;
    s2.LtypeCount = 1;
    s2.LtypeElementCount = {0, 2};
    s2.LtypeElements = LibMath::Matrix(1, 2);
    s2.LtypeElements(1, 1) = 0.5f;
    s2.LtypeElements(1, 2) = -0.25f;
    s2.LtypeLength = {0, 0.75f};
    s2.LtypeNames = {"", "S"};
    s2.SetLtypeScale(d.prop->LineStyleScale(), d.prop->PointRadius());
    float end = 10;
    if (in.size() >= 4)
        std::memcpy(&end, in.data() + in.size() - 4, 4);
    size_t pieces = 0;
    s2.DashWalk(1, 0, 0, end, 0, 1000, [&](float, float, float, float) { ++pieces; });
    if (pieces > 1000 * 4 + 100)
        __builtin_trap(); // denser than the pixels: it should have drawn solid
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const std::string& base = Base();
    Drawing& d = Instance();
    const std::string_view in(reinterpret_cast<const char*>(data) + 3, size - 3);
    const size_t at = (static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8) % (base.size() + 1);
    std::string file;
    switch (data[0] % 6) {
    case 0:
        file.assign(in);
        break;
    case 1:
        file = base.substr(0, at);
        break;
    case 2:
        file = base;
        file.replace(at, std::min(in.size(), base.size() - at), in);
        break;
    case 3:
        file = base;
        file.insert(at, in);
        break;
    case 4: {
        std::vector<std::string> names;
        std::vector<int32_t> sets, palette;
        std::vector<int16_t> states;
        prgSxd4::ReadFontsPart(in, names, sets);
        prgSxd4::ReadColorsPart(in, palette);
        prgSxd4::ReadLayersPart(in, names);
        prgSxd4::ReadLayersStatusPart(in, states);
        bool whole = false;
        if (prgSxd4::CheckRunRecords(in, whole) > in.size())
            __builtin_trap();
        prgSxd4::FindStartHeader(in);
        prgSxd4::FindEndHeader(in);
        prgSxd4::ParseDrawingVersion(in);
        return 0;
    }
    default: {
        const std::string text = "AAF" + std::string(in);
        const std::vector<uint8_t> bundle(text.begin(), text.end());
        rt::OneBased<rt::Variant> files;
        int32_t count = 0;
        prgSxd4::UnpackAAFFromBytes(bundle, files, count);
        size_t total = 0;
        for (int32_t i = 1; i <= count; ++i)
            total += static_cast<size_t>(files[i].toBytes().size());
        if (total > bundle.size())
            __builtin_trap();
        return 0;
    }
    }
    {
        std::ofstream f(d.Path(), std::ios::binary | std::ios::trunc);
        f.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    d.sxd->CloseSxdFiles(0);
    d.sxd->OpenSxdFiles();
    d.sxd->LOADsxdFile("fuzz");
    CheckCommitted(*d.sxd);
    StyledWalk(d, in);
    return 0;
}
