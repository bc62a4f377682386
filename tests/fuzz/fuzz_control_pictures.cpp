// The painter's readers of outside bytes: the first byte chooses the reader,
// the rest is its input. Pattern strings (hatch and symbol, drawn when they
// decode), the AVI main header, picture bytes as a fill takes them (an AAF
// bundle unpacked, each picture played into a box), the window pass over a
// page of MBF reals, and GIF files split into frames. Each must answer,
// never read outside its bytes, and end.
#include "control/common/prgNew1.h"
#include "control/render/PrgRest_pictures.h"
#include "control/render/prgSxd4_fill.h"
#include "control/render/prgSxd4_patterns.h"
#include "control/store/prgSxd4_file.h"
#include "platform/gdi/Gdi.h"
#include "platform/media/Media.h"
#include "tests/fuzz/FuzzInstance.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_control_pictures";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    static QTemporaryDir dir;
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<uint8_t> raw(data + 1, data + size);
    const LibMath::Settings s;
    const int32_t k = FuzzParts().klIndex;
    switch (data[0] % 6) {
    case 0: {
        prgSxd4::HatchPattern h;
        if (prgSxd4::DecodeVectorHatchPattern(s, bytes, h) == -1) {
            const gdi::HDC dc = gdi::CreateImageDC(16, 16);
            float scale = h.scale;
            prgSxd4::DrawHatchPatternLines({dc, false, nullptr, 0, 0, k}, h, 0, 0, 15, 15, h.rotation, scale, 0);
            gdi::DeleteDC(dc);
        }
        break;
    }
    case 1: {
        prgSxd4::ExVectorPattern e;
        if (prgSxd4::DecodeExVectorPattern(s, bytes, e) == -1) {
            const gdi::HDC dc = gdi::CreateImageDC(16, 16);
            prgSxd4::DrawExVectorPattern({dc, false, nullptr, 0, 0, k}, e, 0, 0, 15, 15, data[0] & 8, data[0] & 16, 8,
                                         8, e.rotation, e.scale, 0, 0);
            gdi::DeleteDC(dc);
        }
        break;
    }
    case 2: {
        int32_t w = 0, h = 0;
        media::ReadAviFrameSize(raw, w, h);
        break;
    }
    case 3: {
        const gdi::HDC dc = gdi::CreateImageDC(16, 16);
        const std::vector<gdi::Point> tri{{0, 0}, {15, 0}, {0, 15}};
        rt::OneBased<rt::Variant> files;
        int32_t count = 0;
        if (prgSxd4::UnpackAAFFromBytes(raw, files, count))
            for (int32_t i = 1; i <= count && i <= files.UBound(); ++i) {
                const QByteArray b = files[i].toBytes();
                PrgRest::PlayMetafileInRegion(dc, 1, 1, 15, 15, 16, 16, std::vector<uint8_t>(b.begin(), b.end()),
                                              gdi::MM_ANISOTROPIC, 3, tri, -1, 0, k);
            }
        else
            PrgRest::PlayMetafileInRegion(dc, 1, 1, 15, 15, 16, 16, raw, gdi::MM_ANISOTROPIC, 3, tri, -1, 0, k);
        gdi::DeleteDC(dc);
        // Into a metafile being recorded, where a picture of bitmaps is
        // measured by its records first.
        const gdi::HDC rec = gdi::CreateMetaFile();
        PrgRest::PlayMetafileInRegion(rec, 1, 1, 301, 201, 16, 16, raw, gdi::MM_ANISOTROPIC, 0, {}, 0, 0, k);
        gdi::DeleteMetaFile(gdi::CloseMetaFile(rec));
        break;
    }
    case 4: {
        std::vector<uint8_t> page(raw);
        page.resize(page.size() + 2, 0);
        int16_t hits = 0, first = 0, end = 0;
        prgNew1::RefreshZoom(hits, data[0] & 8 ? 1 : 0, 3, 3, 1, first, end, page, 2, 22, data[0] & 16 ? 1 : 0,
                             std::string(16, '\x81'));
        break;
    }
    default: {
        const std::string path = dir.path().toStdString() + "/in.gif";
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        std::vector<std::string> files;
        const std::string folder = dir.path().toStdString();
        PrgRest::SplitAnimatedGif(path, files, folder);
        for (size_t i = 1; i < files.size(); ++i)
            if (files[i] != path)
                std::remove(files[i].c_str());
        break;
    }
    }
    return 0;
}
