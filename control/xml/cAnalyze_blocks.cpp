// Block inserts of the walker: the block file's bytes (from the \BLOCKS
// store, or the file), its header, and its records walked one by one.
#include "control/xml/cAnalyze.h"

#include "control/commands/cModKelo.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_file.h"
#include "control/view/WalkParts.h"
#include "control/xml/cAnalyze_records.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

using AnalyzeRecords::AnalyzeStep;

void cAnalyze::Block(const AnalyzeItem& item, const LibMath::Matrix& matrix)
{
    if (m_Action != 1 && m_Action != 2 && m_Action != 5)
        return;
    KeloInstance& in = Instance();
    std::string path;
    int32_t size = 0;
    AnalyzeStep(WalkErrors, [&] {
        in.Store1().GiveMeBlock(item.blockName, path);
        if (!path.empty())
            in.Commands().BlockLibExist(path, size);
    });
    if (size <= 0 || path.empty())
        return;
    if (m_Action == 1)
        AnalyzeStep(WalkErrors, [&] { receiver_->Item(item); });
    else if (m_Action == 5)
        AnalyzeStep(WalkErrors, [&] { Extents(item); });

    // A block being walked is not walked again inside itself.
    const std::string key = prgSxd4::BlockStreamKey(path);
    if (std::find(expanding_.begin(), expanding_.end(), key) != expanding_.end())
        return;
    if (m_Action == 1) {
        bool fresh = false;
        AnalyzeStep(WalkErrors, [&] { fresh = receiver_->BeginBlock(item.blockName); });
        if (!fresh)
            return;
    }
    LibMath::Matrix blockMatrix = matrix;
    if (m_Action == 2)
        AnalyzeStep(WalkErrors, [&] { blockMatrix = AnalyzeRecords::Product(item.own, matrix); });

    // Bytes the store refused are walked from the file's bytes all the same.
    std::vector<uint8_t> bytes;
    bool inStore = false, read = false;
    AnalyzeStep(WalkErrors, [&] {
        std::string raw;
        read = ReadBlockFileBytes(in, path, item.handle, raw, inStore);
        bytes.assign(raw.begin(), raw.end());
    });
    if (read) {
        expanding_.push_back(key);
        AnalyzeStep(WalkErrors, [&] { WalkBlockBytes(bytes, blockMatrix); });
        expanding_.pop_back();
    }
    if (m_Action == 1)
        AnalyzeStep(WalkErrors, [&] { receiver_->EndBlock(); });
}

void cAnalyze::WalkBlockBytes(const std::vector<uint8_t>& bytes, const LibMath::Matrix& matrix)
{
    using AnalyzeRecords::Word;
    if (bytes.size() < 2)
        return;
    const size_t headerLength = Word(bytes, 0);
    if (headerLength < 2 || headerLength > bytes.size())
        return;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const float version = prgSxd4::ParseDrawingVersion(all.substr(2, headerLength - 2));
    // Version 1.0 block files are not expanded.
    if (std::fabs(version - 1.0f) < 1e-6f)
        return;
    size_t pos = headerLength;
    const int32_t end = prgSxd4::FindEndHeader(all);
    if (end > 0)
        pos = static_cast<size_t>(end);
    LibMath::Matrix m = matrix;
    while (pos + 2 <= bytes.size()) {
        const size_t L = Word(bytes, pos);
        if (L < 2 || L > bytes.size() - pos)
            return; // a cut or damaged item ends the block
        if (L != 4) {
            pos += L;
            continue;
        }
        const size_t S = Word(bytes, pos + 2);
        pos += L;
        if (S == 0)
            continue;
        // A record running past the bytes left ends the block.
        if (S > bytes.size() - pos)
            return;
        std::vector<uint8_t> record((S / 2 + 7) * 2, 0);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(pos), S, record.begin());
        // A run may hold several records back to back, and a block saved
        // from a selection keeps the status bytes its erased originals had:
        // every record of the run is opened and live, not only the first.
        for (size_t r = 0;;) {
            record[r + 2] = 91; // "["
            record[r + 3] = 1;  // live
            const size_t RL = Word(record, r);
            if (RL < 4 || RL > S - r || S - r - RL < 4)
                break;
            r += RL;
        }
        pos += S;
        AnalyzeMemory(record, m);
    }
}
