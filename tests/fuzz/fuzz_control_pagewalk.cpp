// Record-page walks of the drawing control on any bytes: the input is a page
// (a record file's page may be corrupt), preceded by a few bytes that choose
// positions, status bytes and a selection string. Every walk must end inside
// the page; a position outside it may only be reported as an error.
#include "control/common/LibMemory.h"
#include "control/common/prgNew1.h"
#include "control/common/qnLib32.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    int16_t Word() { return static_cast<int16_t>(Byte() | Byte() << 8); }
};

template <class F> void Try(F f)
{
    try {
        f();
    } catch (const std::exception&) {
        // a clear error for a position outside the page: what bad input may give
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    const int16_t start = in.Word(), position = in.Word(), statusByte = static_cast<int16_t>(in.Byte() % 24);
    const uint8_t value = in.Byte();
    const size_t selLength = in.Byte() % 16;
    std::string selection;
    for (size_t i = 0; i < selLength; ++i)
        selection += static_cast<char>(in.Byte());
    std::vector<uint8_t> page(data + in.at, data + size);

    // The walk as the traversal does it: next start = found + size until size 0.
    int16_t at = start, found = 0, length = 0;
    for (int steps = 0; steps < 70000; ++steps) {
        Try([&] { prgNew1::DrawFastInstr(254, at, page, found, "[\x01", 2, length); });
        if (length == 0)
            break;
        if (static_cast<uint16_t>(found) == 0 || static_cast<size_t>(static_cast<uint16_t>(found)) - 1 +
                                                         static_cast<uint16_t>(length) > page.size())
            __builtin_trap(); // a record reported outside the page
        int16_t p2, p3, p4, p5, p6, p7, p8, p9, kind, layer, colour, width, style, changed = 0;
        int32_t handle = 0;
        qnLib32::AsmSxdVal(static_cast<int16_t>(found + 2), p2, p3, p4, p5, p6, p7, p8, p9);
        Try([&] { prgNew1::AscGetDrawVals(300, page, p5, kind, layer, colour, width, style, handle); });
        Try([&] { prgNew1::BytePutMidArrMark(changed, page, p3, 1); });
        int16_t next = 0;
        qnLib32::AddInteger(next, found, length);
        if (static_cast<uint16_t>(next) <= static_cast<uint16_t>(at))
            break; // wrapped round the 16-bit positions: the page is done
        at = next;
    }

    int16_t first = 0, last = 0, any = 0, s = -1, e = 0, word = 0;
    int32_t used = position, longValue = 0;
    Try([&] { prgNew1::FindStartEndCont(page, statusByte, value, first, last); });
    Try([&] { LibMemory::HasValue(used, static_cast<int32_t>(page.size()), page, any); });
    Try([&] { LibMemory::ResetDrawPos(page, statusByte, value); });
    Try([&] { prgNew1::FindStrRecord(selection, static_cast<int32_t>(selection.size() / 3), 1, position, any); });
    Try([&] { prgNew1::FindStartEndContSelect(1, s, e, page, static_cast<int32_t>(selection.size() / 3), selection); });
    Try([&] { LibMemory::WordGetMidArr(page, position, word); });
    Try([&] { LibMemory::LongGetMidArr(page, position, longValue); });
    Try([&] { LibMemory::ByteGetMidArr(page, position, word); });
    Try([&] { LibMemory::FilChar(value, position, page, 0); });
    int32_t hit = start;
    Try([&] { LibMemory::InStrMem(hit, std::span<const uint8_t>(page).first(std::min<size_t>(page.size(), 3)), page); });
    std::string name(8, ' '), transform(static_cast<size_t>(value), ' ');
    int16_t kind = 0;
    Try([&] { prgNew1::GetBlocksParam(page, 8, name, value, transform, 0, kind); });
    return 0;
}
