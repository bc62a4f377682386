/*
 * Turns a transform matrix into a packed byte string using the conversion settings in parts_, and
 * passes index and range requests through to parts_ and prgSxd4.
 */
#include "control/store/cModSxd1.h"

#include "control/common/LibMath.h"
#include "control/common/prgSxd4.h"

#include <algorithm>
#include <cmath>

cModSxd1::cModSxd1(const KeloParts& parts) : parts_(parts) {}

int32_t cModSxd1::klIndex() { return parts_.klIndex; }

void cModSxd1::MakeExplodeStr(std::string& range, std::string_view address)
{
    prgSxd4::MakeRecordRange(range, address);
}

void cModSxd1::MakeTransString(LibMath::Matrix& m, std::string& text, int16_t& flag)
{
    // A smaller matrix is padded from the identity, in the caller's object too: a 2x2 keeps its
    // four cells and gains m(3,3) = 1.
    if (m.RowsUpper() < 3 || m.ColsUpper() < 3) {
        LibMath::Matrix grown(3, 3);
        LibMath::MatIdentity(grown);
        for (int32_t i = 1; i <= std::min(m.RowsUpper(), 3); ++i)
            for (int32_t j = 1; j <= std::min(m.ColsUpper(), 3); ++j)
                grown(i, j) = m(i, j);
        m = grown;
    }
    bool identity = true;
    // The negated comparison makes a NaN cell count as non-identity.
    for (int32_t i = 1; i <= 3 && identity; ++i)
        for (int32_t j = 1; j <= 3; ++j)
            if (!(std::fabs(m(i, j) - (i == j ? 1.0f : 0.0f)) < 0.0001f)) {
                identity = false;
                break;
            }
    if (identity) {
        // A matrix this close to the identity is stored as the identity,
        // so that an untransformed item never carries rounding noise.
        LibMath::MatIdentity(m);
        // Written only for an identity; otherwise the caller's initial value stands, so it must be
        // set beforehand.
        flag = 0;
    }
    const LibMath::Settings& s = parts_.Conversion();
    text.clear();
    // Rows are appended in order, hence the clear first.
    for (int32_t i = 1; i <= 3; ++i)
        text += LibMath::PackSingles3(s, m(i, 1), m(i, 2), m(i, 3));
    text.append(28, '\0');
}
