#include "control/store/cModSxd1.h"

#include "control/common/LibMath.h"

#include <initializer_list>
#include <vector>

namespace {

struct Seg {
    float x1, y1, x2, y2;
};

bool In(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

} // namespace

int16_t cModSxd1::SpecialSxdChars(int16_t asci, float xw, float yw, int16_t& ling, std::string& segs)
{
    if (!(asci >= 176 && asci <= 223) && asci != 256) {
        ling = 0;
        segs.clear();
        return 0;
    }
    const float hx = xw / 2, hy = yw / 2, qy = yw / 4;
    std::vector<Seg> found = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    // The double-line characters of the DOS page are drawn with single lines.
    if (In(asci, {179, 186}))
        found = {{hx, 0, hx, yw}};
    else if (In(asci, {196, 205}))
        found = {{0, hy, xw, hy}};
    else if (In(asci, {218, 201, 213, 214}))
        found = {{hx, 0, hx, hy}, {hx, hy, xw, hy}};
    else if (In(asci, {191, 183, 184, 187}))
        found = {{hx, 0, hx, hy}, {hx, hy, 0, hy}};
    else if (In(asci, {192, 200, 211, 212}))
        found = {{hx, yw, hx, hy}, {hx, hy, xw, hy}};
    else if (In(asci, {217, 188, 189, 190}))
        found = {{hx, yw, hx, hy}, {hx, hy, 0, hy}};
    else if (In(asci, {197, 206, 215, 216}))
        found = {{hx, 0, hx, yw}, {0, hy, xw, hy}};
    else if (In(asci, {194, 203, 209, 210}))
        found = {{hx, 0, hx, hy}, {0, hy, xw, hy}};
    else if (In(asci, {193, 202, 207, 208}))
        found = {{hx, yw, hx, hy}, {0, hy, xw, hy}};
    else if (In(asci, {195, 204, 198, 199}))
        found = {{hx, hy, xw, hy}, {hx, 0, hx, yw}};
    else if (In(asci, {180, 181, 182, 185}))
        found = {{hx, hy, 0, hy}, {hx, 0, hx, yw}};
    else if (In(asci, {176, 177, 178}))
        found = {{0, 0, xw, 0}, {0, 0, 0, yw}, {0, yw, xw, yw}, {xw, 0, xw, yw}};
    else if (asci == 256)
        found = {{0, -qy, xw, -qy}, {0, -qy, 0, yw}, {0, yw, xw, yw}, {xw, -qy, xw, yw}};
    // 219..223 (the block characters) keep the two zero-length segments.

    // The renderer reads these with the real format forced to MBF.
    static const LibMath::Settings mbf{1033, true};
    ling = static_cast<int16_t>(found.size());
    segs.clear();
    segs.reserve(16 * found.size());
    for (const Seg& s : found)
        segs += LibMath::PackSingles4(mbf, s.x1, s.y1, s.x2, s.y2);
    return 0;
}
