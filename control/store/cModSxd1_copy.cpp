// The commit of a record copy in the walk's copy mode: record items
// gathered in a buffer and written to the copy file in items of whole
// records.
#include "control/store/cModSxd1.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cAddString.h"
#include "control/store/prgSxd4_store.h"

#include <algorithm>
#include <exception>

namespace {

constexpr size_t kCopyItemChars = 2000; // a buffer longer than this is written out

} // namespace

bool cModSxd1::SetNewDrawCopy(int16_t StartPos, cAddString& builder, std::string& bufferstr, int32_t /*bufmin*/,
                              int32_t bufmax, int16_t fileNumber, int64_t& position,
                              const std::vector<std::string>& props)
{
    if (builder.Length() == 0)
        return false;
    prgSxd4::AddRecordProperties(builder, props, klIndex());
    const std::string record = builder.EndAdd();
    const size_t limit = static_cast<size_t>(StartPos) + static_cast<size_t>(bufmax) + 5;
    if (record.size() >= limit)
        return false; // never cut: a record this long is not copied
    const std::string item = LibMath::IntToBin2(static_cast<int16_t>(record.size())) + record;
    const bool fits = bufferstr.size() + item.size() <= std::max(kCopyItemChars, limit);
    const std::string before = bufferstr;
    try {
        if (fits) {
            bufferstr += item;
            if (bufferstr.size() > kCopyItemChars)
                LibFileIO::WriteLenString(fileNumber, position, bufferstr);
        } else {
            if (!bufferstr.empty())
                LibFileIO::WriteLenString(fileNumber, position, bufferstr);
            bufferstr = item;
        }
    } catch (const std::exception&) {
        bufferstr = before;
        return false;
    }
    return true;
}
