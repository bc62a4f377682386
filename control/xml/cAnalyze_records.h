// The walker's view of one record: where it lies in its buffer and its head.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "control/common/LibMath.h"
#include "control/xml/cAnalyze.h"
#include "platform/runtime/Runtime.h"

struct cAnalyze::Record {
    size_t r = 0;       // 0-based index of the length word
    size_t L = 0;       // the whole record's length
    size_t P = 0;       // 0-based index of the "[" byte: body byte k at P + k
    size_t geomEnd = 0; // 0-based index where the geometry ends
    uint8_t status1 = 0;
    bool selected = false;
    int16_t kind = 0, layer = 0, colour = 0, width = 0, style = 0;
    int32_t handle = 0;
};

namespace AnalyzeRecords {
// Bounds-checked reads of a buffer; a position outside raises rt::Error 9.
uint8_t Byte(const std::vector<uint8_t>& b, size_t i);
uint16_t Word(const std::vector<uint8_t>& b, size_t i);
uint32_t Raw4(const std::vector<uint8_t>& b, size_t i);
std::string Bytes(const std::vector<uint8_t>& b, size_t i, size_t n);
// The smallest record frame: the length word, "[", "]".
inline constexpr size_t kMinRecord = 4;
// The 4-byte real that prints as "-1.#IND": a line starting there is no line.
inline constexpr uint32_t kIndefinite = 0xFFC00000u;
// The step runs; an rt::Error it raises is counted and the walk goes on.
template <class Step> void AnalyzeStep(int32_t& errors, Step&& step)
{
    try {
        step();
    } catch (const rt::Error&) {
        ++errors;
    }
}
// a times b (rows and columns 1..3).
LibMath::Matrix Product(const LibMath::Matrix& a, const LibMath::Matrix& b);
} // namespace AnalyzeRecords
