// The drawing walker on any bytes: a page that starts with an insert of the
// block "FZ" and goes on with the input, and the block file of "FZ" made of
// the rest of the input behind a valid header, through the count, the
// extents and the redraw into a recording painter. The walk reads nothing
// outside its buffers and ends, however the lengths and sizes lie.
#include "tests/control/DrawingInstance.h"
#include "tests/control/RecordingSurface.h"

#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/xml/cAnalyze.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct AnalyzeFuzzEngine : FakeEngine {
    RecordingSurface surface;
    KeloSurface& Surface() override { return surface; }
};

struct AnalyzeFuzz : DrawingInstance {
    AnalyzeFuzzEngine painter;
    std::string path, insert;
    AnalyzeFuzz() : DrawingInstance(false)
    {
        owner->Engine(&painter);
        sxd->horind = 1;
        sxd->ResetScreen();
        sxd->OpenSxdFiles();
        sxd->ResetSxdData();
        sxd1->GiveMeBlock("FZ", path);
        sxd1->MakeBlockDirectory();
        Write(Header() + LibMath::IntToBin2(4) + LibMath::IntToBin2(0));
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        sxd->InsertBlock(0, "FZ", 1, 2, 0, 0, m, {""});
        const size_t L = sxd->sxdarr[0] | (sxd->sxdarr[1] << 8);
        insert.assign(reinterpret_cast<const char*>(sxd->sxdarr.data()), L);
    }
    static std::string Header()
    {
        const std::string header = "KLO v.2.00 " + std::string(prgSxd4::MakerSignature);
        return LibMath::IntToBin2(static_cast<int16_t>(header.size() + 2)) + header;
    }
    void Write(const std::string& bytes) const { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
};

AnalyzeFuzz& AnalyzeFuzzInstance()
{
    thread_local AnalyzeFuzz d;
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    AnalyzeFuzz& d = AnalyzeFuzzInstance();
    const size_t split = std::min<size_t>(size - 1, data[0] * 4u);
    const std::string pageBytes(reinterpret_cast<const char*>(data) + 1, split);
    const std::string blockBytes(reinterpret_cast<const char*>(data) + 1 + split, size - 1 - split);
    d.blocks.DeleteAllData();
    d.Write(AnalyzeFuzz::Header() + blockBytes);
    // The page exactly as long as its bytes: a length past them must not be read.
    const std::string all = d.insert + pageBytes;
    for (int32_t action : {3, 5, 2}) {
        std::vector<uint8_t> page(all.begin(), all.end());
        cAnalyze w;
        w.m_Index = d.index;
        w.m_Action = action;
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        w.BeginAnalyze();
        w.AnalyzeMemory(page, m);
        w.EndAnalyze();
        if (w.m_Depth != 0)
            __builtin_trap();
        d.painter.surface.calls.clear();
    }
    return 0;
}
