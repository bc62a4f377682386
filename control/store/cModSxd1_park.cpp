// Selections parked outside the instance while a walk uses the selection
// string for something else: in a memory block of the instance, or in a
// spill file of its work folder when no block can be had.
#include "control/store/cModSxd1.h"

#include "control/cad/cXmem.h"
#include "control/common/LibMath.h"

#include <cstring>
#include <vector>

namespace {

// The parked run: the text's length as 8 bytes, low byte first, then the
// text. The key (7 characters): where (0 block, 1 spill file), the handle
// high word first, and the low 16 bits of the length, a check against a
// key that names another run.
constexpr size_t kParkedLength = 8;
constexpr size_t kParkKeyLength = 7;

std::string ParkKey(int16_t where, int32_t handle, uint64_t length)
{
    std::string key(1, static_cast<char>(where));
    key += LibMath::LongToBin4HiFirst(handle);
    key += static_cast<char>(length & 0xFF);
    key += static_cast<char>((length >> 8) & 0xFF);
    return key;
}

} // namespace

void cModSxd1::PushSelectStr(const std::string& text, std::string& key)
{
    key.clear();
    // Nothing to park: the empty key stands for the empty selection.
    if (text.empty())
        return;
    cXmem& xmem = NeedPart(parts_.Xmem);
    std::vector<uint8_t> run(kParkedLength + text.size());
    const uint64_t length = text.size();
    for (size_t i = 0; i < kParkedLength; ++i)
        run[i] = static_cast<uint8_t>((length >> (8 * i)) & 0xFF);
    std::memcpy(run.data() + kParkedLength, text.data(), text.size());
    int16_t where = 0, erk = 1;
    int32_t handle = 0;
    xmem.PushArray(run, where, handle, erk);
    if (erk == 0)
        key = ParkKey(where, handle, length);
}

bool cModSxd1::PopSelectStr(const std::string& key, std::string& text)
{
    text.clear();
    if (key.empty())
        return true; // the empty selection, never parked
    if (key.size() != kParkKeyLength)
        return false;
    cXmem& xmem = NeedPart(parts_.Xmem);
    const auto where = static_cast<int16_t>(static_cast<uint8_t>(key[0]));
    int32_t handle = LibMath::Bin4HiFirstToLong(std::string_view(key).substr(1, 4));
    const size_t available = xmem.ParkedBytes(where, handle);
    // The length first, nothing released: a key that does not match its
    // run leaves the run parked.
    uint8_t head[kParkedLength] = {};
    if (available < kParkedLength || !xmem.PeekArray(head, where, handle))
        return false;
    uint64_t length = 0;
    for (size_t i = 0; i < kParkedLength; ++i)
        length |= static_cast<uint64_t>(head[i]) << (8 * i);
    if (length > available - kParkedLength || ParkKey(where, handle, length) != key)
        return false;
    // A spill file is given back whole; a block holds its slack after the run.
    std::vector<uint8_t> run(where == 1 ? available : kParkedLength + length);
    int16_t erk = 1;
    xmem.PopArray(run, where, handle, erk);
    if (erk != 0)
        return false;
    text.assign(reinterpret_cast<const char*>(run.data()) + kParkedLength, length);
    return true;
}
