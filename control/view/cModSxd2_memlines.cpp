// The transformation preview list: the segments of the selection captured
// once, redrawn through the current matrix at every drag step.
#include "control/store/cModSxd2.h"

#include "platform/runtime/Runtime.h"

// Keeps a flat array of segments, four floats each, and a mode number picks what happens to it: 0
// starts an empty list, 1 appends, 2 draws through the matrix, -1 drops it. Other modes change
// nothing. Drawing works on copies, so the captured coordinates stay as they were and successive
// matrices do not add up.
void cModSxd2::ShowMemLines(int16_t& Senrg, float& x1, float& y1, float& x2, float& y2, int16_t& atr,
                            const LibMath::Matrix& mat2, float /*horind*/, int32_t /*minscrx*/,
                            int32_t /*minscry*/, float /*synt*/)
{
    switch (Senrg) {
    case 0:
        MemLinesCount = 0;
        MemLinesCapacity = 5000;
        MemLines.assign(4 * static_cast<size_t>(MemLinesCapacity), 0.0f);
        MemLinesOn = 1;
        break;
    case 1: {
        ++MemLinesCount;
        // Growth keeps the stored segments and leaves room for more: the 5,001st raises the
        // capacity from 5,000 to 6,001.
        if (MemLinesCount > MemLinesCapacity) {
            MemLinesCapacity = MemLinesCount + 1000;
            MemLines.resize(4 * static_cast<size_t>(MemLinesCapacity), 0.0f);
        }
        // The count is already raised, so segment 3 starts at index 8.
        const size_t at = 4 * static_cast<size_t>(MemLinesCount - 1);
        MemLines[at] = x1;
        MemLines[at + 1] = y1;
        MemLines[at + 2] = x2;
        MemLines[at + 3] = y2;
        break;
    }
    case 2: {
        if (MemLinesCount > MemLinesCapacity)
            MemLinesCount = MemLinesCapacity;
        // Above 3,000 segments only every step-th is drawn: a drag step
        // never draws more than 4,499.
        const int32_t step =
            MemLinesCount <= 3000 ? 1 : static_cast<int32_t>(rt::RoundHalfEven(double(MemLinesCount) / 3000));
        // 4,499 segments give step 1 and are all drawn; 4,500 give 1.5, rounded to step 2, and
        // 2,250 are drawn.
        for (int32_t k = 1; k <= MemLinesCount; k += step) {
            const size_t at = 4 * static_cast<size_t>(k - 1);
            float a = MemLines[at], b = MemLines[at + 1], c = MemLines[at + 2], d = MemLines[at + 3];
            ShowTranfLine(a, b, c, d, mat2, atr);
        }
        break;
    }
    case -1:
        MemLines.clear();
        // Clearing alone would keep the memory reserved.
        MemLines.shrink_to_fit();
        MemLinesCapacity = 0;
        MemLinesCount = 0;
        MemLinesOn = 0;
        break;
    default:
        break;
    }
}

void cModSxd2::EraseMemLines()
{
    // Mode -1 reads none of the other arguments; the variables exist because the parameters are
    // references.
    int16_t mode = -1, atr = 0;
    float a = 0, b = 0, c = 0, d = 0;
    ShowMemLines(mode, a, b, c, d, atr, LibMath::Matrix(), 0, 0, 0, 0);
}

void cModSxd2::ShowTranfLine(float& x1, float& y1, float& x2, float& y2, const LibMath::Matrix& mat2, int16_t& atr)
{
    float a = x1, b = y1, c = x2, d = y2;
    LibMath::TransformPoint(a, b, mat2);
    LibMath::TransformPoint(c, d, mat2);
    Painter().SxdLine(a, b, c, d, atr);
}
