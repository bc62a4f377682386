/*
 * Prepares a store for painting tests and turns what was painted into records a test can compare.
 * The constructor points the store at RenderLinks, which computes region meetings with the real
 * routine, collects line segments and gives preset answers for style shapes and pattern texts.
 * Once a painter has drawn into a metafile DC, RecordsOf closes it and cuts its bytes into
 * records, and Only picks those of one function.
 */
#pragma once
// One control instance with its store and the engine links the painters
// use, and a reader of what a metafile DC recorded.

#include "GuiApp.h"
#include "StoreInstance.h"

#include "control/common/cGeomLib.h"
#include "control/render/prgSxd4_regions.h"
#include "platform/gdi/Gdi.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct RenderLinks : LinksStandIn {
    int32_t klIndex = 0;
    bool OutlinesMeet(const std::vector<float>& ax, const std::vector<float>& ay, const std::vector<float>& bx,
                      const std::vector<float>& by) override
    {
        return prgSxd4::RegionsMeet(ax, ay, bx, by, klIndex);
    }
    struct Segment {
        float x1, y1, x2, y2;
        int16_t colour, width, style;
    };
    std::vector<Segment> segments;
    std::string patternText = "A\rB";
    // Set by the test beforehand; DrawStyleShape hands it back and only counts the call.
    int16_t styleShapeResult = 0;
    int styleShapes = 0;
    void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour, int16_t width, int16_t style) override
    {
        segments.push_back({x1, y1, x2, y2, colour, width, style});
    }
    void DrawStyleShape(const std::vector<float>&, const std::vector<float>&, int16_t, int16_t, int16_t, int16_t,
                        const LibMath::Matrix&, int16_t, int16_t, int16_t& result) override
    {
        ++styleShapes;
        result = styleShapeResult;
    }
    int16_t GetPatternStringTextData(const std::string&, std::string& text, std::string& fontName, int32_t& charSet,
                                     int32_t& weight, int16_t& italic, int16_t& underline,
                                     int16_t& strikeOut) override
    {
        text = patternText;
        fontName = "Sans";
        charSet = -1;
        weight = 400;
        italic = underline = strikeOut = 0;
        return -1;
    }
};

struct RenderInstance : StoreInstance {
    RenderLinks renderLinks;
    cGeomLib geom;
    RenderInstance()
    {
        GuiApp();
        // Set before the links are attached, so OutlinesMeet works with this instance's index from
        // the first call.
        renderLinks.klIndex = index;
        sxd->Links(&renderLinks);
        parts.GeomLib = &geom;
    }
    // Members are destroyed before the base class, so without this the store would still point at
    // a dead renderLinks during the base's teardown.
    ~RenderInstance() { sxd->Links(&links); } // these links go before the store closes
};

// One record of a metafile: its function and its parameters as 16-bit words.
struct MetaRecord {
    uint16_t function = 0;
    std::vector<int16_t> words;
    // The same parameters as in words, byte by byte, without the six-byte record head.
    std::vector<uint8_t> bytes;
};

// Ends the recording of the DC and reads its records back.
inline std::vector<MetaRecord> RecordsOf(gdi::HDC recorder)
{
    // Closing ends the DC, so the recorder must not be used after this and RecordsOf works once
    // per recording.
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(recorder);
    // With a null buffer the call only returns the size needed.
    std::vector<uint8_t> b(gdi::GetMetaFileBitsEx(mf, 0, nullptr));
    gdi::GetMetaFileBitsEx(mf, static_cast<uint32_t>(b.size()), b.data());
    gdi::DeleteMetaFile(mf);
    std::vector<MetaRecord> out;
    // Starts behind the 18-byte metafile header; each record needs at least 6 bytes, four of size
    // and two of function.
    for (size_t at = 18; at + 6 <= b.size();) {
        const uint32_t words = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
        MetaRecord r;
        r.function = static_cast<uint16_t>(b[at + 4] | (b[at + 5] << 8));
        // Function 0 is the end record. A size below 3 words could not cover the head, and 0 would
        // never advance the loop. A size of 5 words means 10 bytes: 6 of head and 4 of parameters.
        if (r.function == 0 || words < 3 || at + 2 * words > b.size())
            break;
        r.bytes.assign(b.begin() + static_cast<std::ptrdiff_t>(at + 6),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 2 * words));
        // Low byte first and signed, so FF FF reads as -1.
        for (size_t i = 0; i + 1 < r.bytes.size(); i += 2)
            r.words.push_back(static_cast<int16_t>(r.bytes[i] | (r.bytes[i + 1] << 8)));
        out.push_back(std::move(r));
        at += 2 * words;
    }
    return out;
}

inline std::vector<MetaRecord> Only(const std::vector<MetaRecord>& all, uint16_t function)
{
    std::vector<MetaRecord> out;
    for (const MetaRecord& r : all)
        if (r.function == function)
            out.push_back(r);
    return out;
}

// Metafile record functions the tests look for.
enum : uint16_t {
    // Parameters keep the metafile's order, not that of the GDI call: a move or line record holds
    // y before x.
    kMoveTo = 0x0214, kEllipse = 0x0418, kPolygon = 0x0324, kTextOut = 0x0521, kCreateFont = 0x02FB,
    kWindowExt = 0x020C, kWindowOrg = 0x020B, kStretchDib = 0x0F43, kLineTo = 0x0213
};
