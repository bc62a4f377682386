// Fixed-length record tables of any content, searched and read with record
// lengths, record numbers and field offsets taken from the input as raw
// singles (so NaN, infinities and huge values come too).
#include "control/common/LibFileIO.h"
#include "control/common/LibMemory.h"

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
    // A real: mostly small whole numbers (the usual case), sometimes any bits.
    float Real()
    {
        const uint8_t kind = Byte();
        if (kind < 200)
            return static_cast<float>(static_cast<int8_t>(Byte()));
        uint8_t b[4] = {Byte(), Byte(), Byte(), Byte()};
        float v;
        std::memcpy(&v, b, 4);
        return v;
    }
};

template <class F> void Try(F f)
{
    try {
        f();
    } catch (const std::exception&) {
        // the runtime's error for an argument out of range, or a record outside the table
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    const float recordLength = in.Real(), field = in.Real(), p = in.Real(), n = in.Real(), code = in.Real();
    float record = in.Real();
    const size_t textLength = in.Byte() % 12;
    std::string text;
    for (size_t i = 0; i < textLength; ++i)
        text += static_cast<char>(in.Byte());
    std::vector<int16_t> table((size - in.at + 1) / 2, 0);
    if (!table.empty())
        std::memcpy(table.data(), data + in.at, size - in.at);

    std::string recordText, out;
    Try([&] { LibFileIO::FindRecordByField(table, recordLength, field, text, recordText, record); });
    Try([&] { LibFileIO::ReadRecordText(table, recordLength, record, out); });
    Try([&] { LibFileIO::PutRecordText(table, recordLength, record, text); });
    Try([&] { LibFileIO::FillRecord(table, recordLength, record, code); });
    Try([&] { LibMemory::GetStrFromIntArr(table, p, n, out); });
    Try([&] { LibMemory::PutStrInIntArr(table, p, n, text); });
    std::vector<int32_t> longs(table.size() / 2 + 1, 0);
    Try([&] { LibMemory::PutStrInLongArr(longs, p, n, text); });
    Try([&] { LibMemory::GetStrFromLongArr(longs, p, n, out); });
    return 0;
}
