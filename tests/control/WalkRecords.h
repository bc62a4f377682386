#pragma once
// Records of the walk's tests, laid into the page buffer byte by byte: a
// framed record with its head, reals in a page's format, record addresses.

#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

inline std::string Reals(const LibMath::Settings& s, std::initializer_list<float> v)
{
    std::string out;
    for (float f : v)
        out += LibMath::PackSingles4(s, f, 0, 0, 0).substr(0, 4);
    return out;
}

// A framed record: length, "[", status bytes 1 1 0 1, kind, layer, colour,
// width 1, style, elevation, height, plane, handle, then the rest, then "]".
inline std::string Record(uint8_t kind, const std::string& rest, uint8_t style = 0, uint8_t layer = 0,
                          uint8_t colour = 3, int32_t handle = 0)
{
    std::string body = std::string("[\x01\x01\x00\x01", 5);
    body += static_cast<char>(kind);
    body += static_cast<char>(layer);
    body += static_cast<char>(colour);
    body += static_cast<char>(1);
    body += static_cast<char>(style);
    body += std::string(9, '\0');
    body += static_cast<char>(handle >> 16);
    body += static_cast<char>(handle >> 8);
    body += static_cast<char>(handle);
    body += rest + "]";
    const auto len = static_cast<uint16_t>(body.size() + 2);
    return std::string{static_cast<char>(len & 0xFF), static_cast<char>(len >> 8)} + body;
}

// A record as the store's writer takes it (WriteSxdObject frames it):
// status bytes 1 1 0 1, kind, layer 0, colour, width, style, elevation,
// height, plane, handle, each segment's x1 y1 0 x2 y2 0 as IEEE Singles,
// and an empty property part.
inline std::string RecordBody(uint8_t kind, uint8_t colour, uint8_t width, uint8_t style, int32_t handle,
                              const std::vector<std::array<float, 4>>& segments)
{
    std::string body = std::string("\x01\x01\x00\x01", 4);
    body += static_cast<char>(kind);
    body += '\0';
    body += static_cast<char>(colour);
    body += static_cast<char>(width);
    body += static_cast<char>(style);
    body += std::string(9, '\0');
    body += static_cast<char>(handle >> 16);
    body += static_cast<char>(handle >> 8);
    body += static_cast<char>(handle);
    const LibMath::Settings ieee{};
    for (const auto& g : segments)
        body += LibMath::PackSingles6(ieee, g[0], g[1], 0, g[2], g[3], 0);
    return body + std::string(2, '\0');
}

// A new drawing named "plan" at one pixel a unit (the view as the surface
// has it), its record files open, ready for records.
inline void NewPlan(cModSxd& s, cKeloDim& dim)
{
    s.horind = 1;
    s.ResetScreen();
    s.OpenSxdFiles();
    s.LOADsxdFile("plan");
    dim.sKeloFile = "plan";
}

// The store ready for walks: the view's window (0, 0)-(100, 75), the
// record files open and empty, the first walk after the load done, a
// drawing named "plan".
inline void ReadyForWalks(cModSxd& s, cKeloDim& dim)
{
    s.horind = 1;
    s.ResetScreen();
    s.zx1 = 0, s.zy1 = 0, s.zx2 = 100, s.zy2 = 75;
    s.ZoomRange(s.zx1, s.zy1, s.zx2, s.zy2);
    s.OpenSxdFiles();
    s.ResetSxdData();
    s.nonew = 0;
    dim.sKeloFile = "plan";
}

// The records end to end from position 1 of the page in the buffer; their
// positions.
inline std::vector<uint16_t> LayRecords(cModSxd& s, const std::vector<std::string>& records)
{
    s.sxdarr.assign(cModSxd::BufferBytes, 0);
    std::vector<uint16_t> at;
    size_t p = 1;
    for (const std::string& r : records) {
        at.push_back(static_cast<uint16_t>(p));
        std::copy(r.begin(), r.end(), s.sxdarr.begin() + static_cast<std::ptrdiff_t>(p - 1));
        p += r.size();
    }
    s.objpoi = static_cast<float>(p);
    return at;
}

// A record address: the page, then the position low byte first.
inline std::string WalkAddress(uint16_t pos, uint8_t page = 1)
{
    return std::string{static_cast<char>(page), static_cast<char>(pos & 0xFF), static_cast<char>(pos >> 8)};
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
