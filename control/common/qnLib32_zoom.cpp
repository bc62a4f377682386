// The window pass over one record page, shared by the IEEE and MBF walks.
#include "control/common/cGeomLib.h"
#include "control/common/qnLib32.h"

#include <cmath>
#include <cstring>

namespace qnLib32 {

namespace {

// Checks nothing itself: the caller must know that four bytes lie at the 0-based index, as
// segmentHit does by its test against the record's end. The IEEE path copies the bytes because a
// real may start at an unaligned address.
float RealAt(std::span<const uint8_t> page, size_t index, bool mbf)
{
    if (mbf)
        return CsMBFtoIEEE(std::span<const uint8_t, 4>(page.data() + index, 4));
    float v = 0;
    std::memcpy(&v, page.data() + index, 4);
    return v;
}

// Low byte first, so the bytes 2C 01 read as 300; index + 1 must lie inside the page too.
uint16_t WordAt(std::span<const uint8_t> page, size_t index)
{
    return static_cast<uint16_t>(page[index] | page[index + 1] << 8);
}

} // namespace

void PageWindowWalk(int16_t& hits, int16_t windowMode, int16_t mode, int16_t markPosA, int16_t livePos,
                    int16_t& firstPos, int16_t& endPos, std::span<uint8_t> page, int16_t markPos,
                    const PageWindow& w)
{
    hits = 0;
    const int16_t window = windowMode == 1 ? -1 : 0;
    cGeomLib geom;
    // Page positions are 1-based: position p is page[p - 1]. Offsets of the
    // status bytes count from "[", which follows the 2-byte length.
    auto byteAt = [&](size_t pos, int32_t offset) -> uint8_t* {
        // A record at position 1 has its kind byte (offset 5) at p = 8, which is page[7]. The sum
        // is signed, so a negative offset that leads before the page gives null instead of
        // wrapping.
        const int64_t p = static_cast<int64_t>(pos) + 2 + offset;
        return p >= 1 && static_cast<uint64_t>(p) <= page.size() ? &page[static_cast<size_t>(p - 1)] : nullptr;
    };
    auto mark = [&](size_t pos, size_t length) {
        if (mode == 3)
            if (uint8_t* b = byteAt(pos, markPosA))
                *b = 1;
        if (uint8_t* b = byteAt(pos, markPos))
            *b = 1;
        ++hits;
        // The two positions are set only on a hit: a page without one leaves the caller's values
        // as they were, so hits must be looked at first.
        if (hits == 1)
            firstPos = static_cast<int16_t>(static_cast<uint16_t>(pos));
        // One past the last byte: a record at 1 with length 73 gives 74, where the next record
        // starts.
        endPos = static_cast<int16_t>(static_cast<uint16_t>(pos + length));
    };
    size_t pos = 1;
    while (pos + 1 <= page.size()) {
        const size_t length = WordAt(page, pos - 1);
        if (length == 0 || pos - 1 + length > page.size())
            break;
        const size_t next = pos + length;
        const uint8_t* live = byteAt(pos, livePos);
        const uint8_t* kindByte = byteAt(pos, 5);
        const uint8_t* layerByte = byteAt(pos, 6);
        const size_t layer = layerByte ? *layerByte : 0;
        // A layer number beyond the end of a layer span counts as neither off nor locked.
        const bool off = layer < w.layerOff.size() && w.layerOff[layer] != 0;
        const bool locked = w.skipLocked != 0 && layer < w.layerLock.size() && w.layerLock[layer] != 0;
        if (!live || *live == 0 || !kindByte || off || locked) {
            pos = next;
            continue;
        }
        const int kind = *kindByte;
        // Geometry from "[" + geometryPos (0-based index g) to the record's
        // end: its "]" or the opening of its property part.
        const size_t g = pos - 1 + 2 + static_cast<size_t>(w.geometryPos);
        size_t end = pos - 1 + length - 1; // index of "]"
        if (kind == 3 && w.propertiesOn && length >= 3) {
            // Walks the property part backwards. The word before the closing byte holds the length
            // of the bytes ahead of it, so a word of 10 at q = 100 leads to the next word at 88. A
            // zero word, or a step that would pass below g, stops the walk, and the geometry ends
            // at that q.
            size_t q = pos - 1 + length - 3;
            while (q >= g) {
                const uint16_t word = WordAt(page, q);
                if (word == 0 || static_cast<size_t>(word) + 2 > q - g)
                    break;
                q -= static_cast<size_t>(word) + 2;
            }
            end = q;
        }
        auto segmentHit = [&](size_t at, float (&v)[6]) -> bool {
            // The branch for kinds 5 and 6 reads v whatever the result, so a record too short for
            // six reals must leave zeros there, not unset values.
            for (float& f : v)
                f = 0;
            if (at + 24 > pos - 1 + length)
                return false;
            for (int i = 0; i < 6; ++i)
                v[i] = RealAt(page, at + 4 * static_cast<size_t>(i), w.mbf);
            if (mode == 3) {
                // The selection that takes only what lies wholly inside its
                // window: a segment answers when both its ends are in the
                // box (edges included). Touching the box is not enough, or a
                // polyline whose other segments reach out of the window
                // would be taken for one segment inside it.
                auto in = [&w](float x, float y) {
                    return x >= w.bx1 && x <= w.bx2 && y >= w.by1 && y <= w.by2;
                };
                return in(v[0], v[1]) && in(v[3], v[4]);
            }
            int16_t hit = 0;
            geom.SegmentsCross(w.bx1, w.by1, w.bx2, w.by2, v[0], v[1], v[3], v[4], window, hit);
            return hit == -1;
        };
        float v[6];
        if (kind == 3) {
            // A segment takes 24 bytes: with g = 24 and end = 72 the count is 2.
            const long count = end > g ? std::lrint(static_cast<double>(end - g) / 24.0) : 0;
            bool marked = false, skipped = false;
            for (long i = 0; i < count; ++i) {
                const bool hit = segmentHit(g + 24 * static_cast<size_t>(i), v);
                // Here one miss rules the polyline out; without the window flag one hit marks it
                // and ends the loop, so the record is counted once.
                if (mode == 3 && window) {
                    if (!hit) {
                        skipped = true;
                        break;
                    }
                } else if (hit && !window) {
                    mark(pos, length);
                    marked = true;
                    break;
                }
            }
            if (!marked && !skipped && window)
                mark(pos, length);
        } else if (kind == 1 || kind == 2) {
            if (segmentHit(g, v))
                mark(pos, length);
        } else if (kind == 9) {
            // data items are never marked
        } else if ((kind == 5 || kind == 6) && mode != 0) {
            // Called to fill v; its result is not used. The corners may come in either order: for
            // a window from 0 to 10 and a box from -5 to 20 in x, 20 passes the lower test and -5
            // the upper, so they meet though neither end is inside.
            segmentHit(g, v);
            const bool meets = (v[0] >= w.bx1 || v[3] >= w.bx1) && (v[1] >= w.by1 || v[4] >= w.by1) &&
                               (v[0] <= w.bx2 || v[3] <= w.bx2) && (v[1] <= w.by2 || v[4] <= w.by2);
            if (meets || std::fabs(v[0]) == 10000000.0f)
                mark(pos, length);
        } else {
            // Other kinds, and kinds 5 and 6 in mode 0, are marked without a look at their
            // geometry.
            mark(pos, length);
        }
        pos = next;
    }
}

void RefreshZoomC(int16_t& hits, int16_t windowMode, int16_t mode, int16_t markPosA, int16_t livePos,
                  int16_t& firstPos, int16_t& endPos, std::span<uint8_t> page, int16_t markPos, int16_t geometryPos,
                  int16_t propertiesOn, std::span<const uint8_t> window)
{
    if (window.size() < 16) {
        hits = 0;
        return;
    }
    PageWindow w;
    w.bx1 = RealAt(window, 0, true);
    w.by1 = RealAt(window, 4, true);
    w.bx2 = RealAt(window, 8, true);
    w.by2 = RealAt(window, 12, true);
    w.geometryPos = geometryPos;
    w.propertiesOn = propertiesOn != 0;
    w.mbf = true;
    PageWindowWalk(hits, windowMode, mode, markPosA, livePos, firstPos, endPos, page, markPos, w);
}

} // namespace qnLib32
