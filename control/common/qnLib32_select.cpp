// The selection step of one page: the records that a pick or window walk
// marked (clip mark 1) go into the selection string or come out of it.
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"

#include <cstring>
#include <stdexcept>

namespace qnLib32 {

void MakeSelectStrC(int16_t /*selecton*/, int16_t clippos, int16_t selpos, int16_t nowi, std::span<uint8_t> page,
                    std::span<uint8_t> selection, int32_t& count, std::span<uint8_t> scratch, int16_t seladd,
                    int32_t& bncnrt)
{
    bncnrt = 0;
    if (count < 0 || static_cast<size_t>(count) * 3 > selection.size())
        throw std::out_of_range("MakeSelectStrC: count beyond the selection");
    const auto clip = static_cast<size_t>(static_cast<uint16_t>(clippos));
    const auto sel = static_cast<size_t>(static_cast<uint16_t>(selpos));
    size_t p = 1;
    while (p + 1 <= page.size()) {
        const size_t len = page[p - 1] | page[p] << 8;
        if (len < 4 || p - 1 + len > page.size())
            break;
        // The head bytes lie inside the record or the record is not ours.
        const size_t base = p + 1; // 0-based index of the "[" byte
        if (base + clip < p - 1 + len && base + sel < p - 1 + len && page[base + clip] == 1) {
            const uint8_t address[3] = {static_cast<uint8_t>(nowi), static_cast<uint8_t>(p & 0xFF),
                                        static_cast<uint8_t>(p >> 8)};
            if (seladd == 1 && page[base + sel] == 0) {
                if (static_cast<size_t>(bncnrt) + 3 > scratch.size())
                    throw std::out_of_range("MakeSelectStrC: scratch buffer full");
                std::memcpy(scratch.data() + bncnrt, address, 3);
                bncnrt += 3;
                page[base + sel] = 1;
            } else if (seladd != 1 && page[base + sel] == 1) {
                // The rest of the string keeps its order; the caller cuts
                // the freed bytes off its end.
                for (int32_t i = 0; i < count; ++i) {
                    uint8_t* a = selection.data() + 3 * static_cast<size_t>(i);
                    if (std::memcmp(a, address, 3) == 0) {
                        std::memmove(a, a + 3, 3 * static_cast<size_t>(count - i - 1));
                        --count;
                        bncnrt += 3;
                        break;
                    }
                }
                page[base + sel] = 0;
            }
        }
        p += len;
    }
}

} // namespace qnLib32

namespace prgNew1 {

void MakeSelectStr(int16_t selecton, int16_t clippos, int16_t selpos, int16_t nowi, std::span<uint8_t> page,
                   std::string& selectStr, int32_t& count, std::string& work, int16_t seladd, int32_t& bncnrt)
{
    count = static_cast<int32_t>(selectStr.size() / 3);
    std::string buffer = selectStr;
    // Room for every record the page can hold: 3 bytes per record of at least 4.
    work.assign(page.size() / 4 * 3 + 6, '\0');
    qnLib32::MakeSelectStrC(selecton, clippos, selpos, nowi, page,
                            std::span<uint8_t>(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()), count,
                            std::span<uint8_t>(reinterpret_cast<uint8_t*>(work.data()), work.size()), seladd, bncnrt);
    if (count != 0)
        selectStr = buffer;
}

} // namespace prgNew1
