/*
 * Goes through the pages in order, the last from the live buffer and the earlier ones loaded into
 * a scratch buffer, and finds where each page's used part ends. In save mode that part goes to the
 * run writer; otherwise the records are stepped through by their lengths, and handles are counted
 * when GetKloHandles is 1 and also stored when it is 2.
 */
#pragma once
// Stands in for the record walk (the view's) where a test has no view: the
// count and collection of the handles of the visible records, and the save
// mode, which writes each page through the store's run writer.

#include "control/common/cKeloDim.h"
#include "control/common/qnLib32.h"
#include "control/store/cModSxd.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

inline void SaveWalkStandIn(cModSxd& s, cKeloDim& d)
{
    const auto last = std::lround(s.aasxdar);
    if (d.GetKloHandles == 0 && s.onlyselect != 3)
        return;
    const bool save = s.onlyselect == 3;
    if (save)
        s.OpenWalkOutput(3);
    int32_t count = 0;
    std::vector<uint8_t> other;
    for (long p = 1; p <= last; ++p) {
        std::vector<uint8_t>* page = &s.sxdarr;
        if (p != last) {
            // Cleared for each page, so nothing of the previous one remains behind the loaded
            // data.
            other.assign(cModSxd::BufferBytes, 0);
            if (!s.LoadSxddata(static_cast<float>(p), other))
                continue;
            page = &other;
        }
        const std::span<uint8_t> b(*page);
        int32_t end = 1;
        if (p == last) {
            end = s.objpoi == 0 ? 1 : static_cast<int32_t>(s.objpoi);
        } else {
            int32_t used = 1;
            int16_t found = 0;
            qnLib32::HasValueC(used, cModSxd::PageBytes, b, found);
            // One past the last used position; a page with no value gives 1, which skips the
            // record loop.
            end = found == 1 ? used + 1 : 1;
        }
        if (save) {
            // The explicit length 2 keeps the zero byte, where a plain C string would end after
            // "[".
            s.SavePageRuns(b, std::string("[\x01", 2), std::string("[\x00", 2), end);
            continue;
        }
        // Positions count from 1 and a whole 25-byte head must fit: at pos 1, end must be at least
        // 26.
        for (int32_t pos = 1; pos + 24 < end;) {
            const size_t at = static_cast<size_t>(pos - 1);
            const uint16_t len = static_cast<uint16_t>(b[at] | b[at + 1] << 8);
            // A length of 0 would otherwise repeat the same position forever.
            if (len < 25)
                break;
            // High byte first, unlike the length: 00 01 02 is 258.
            const int32_t h = b[at + 21] << 16 | b[at + 22] << 8 | b[at + 23];
            if (b[at + 3] == 1 && h != 0) {
                ++count;
                // Slot 0 stays unused because count is already raised; handles beyond the array
                // are dropped.
                if (d.GetKloHandles == 2 && static_cast<size_t>(count) < s.HandlesArr.size())
                    s.HandlesArr[static_cast<size_t>(count)] = h;
                if (d.GetKloHandles == 2 && s.fXplKeys == -1 && b[at + 7] == 10 && len >= 52) {
                    const size_t keyLen = static_cast<size_t>(b[at + 48] | b[at + 49] << 8);
                    // The key starts at offset 50 and must end within its record: with len 60 it
                    // has at most 10 bytes.
                    if (static_cast<size_t>(50) + keyLen <= len)
                        s.lExistXpolylineIDs.emplace_back(reinterpret_cast<const char*>(b.data() + at + 50),
                                                             keyLen);
                }
            }
            pos += len;
        }
    }
    if (save)
        s.CloseSaveOutput();
    else if (d.GetKloHandles == 1)
        d.GetKloHandles = count;
}
