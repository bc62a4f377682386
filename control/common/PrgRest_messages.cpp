// The message texts of the control and the text screen of the old design.
#include "control/common/PrgRest.h"

#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "platform/win32/Win32.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

namespace PrgRest {
namespace {

// The message cache of the process: every instance shows the texts of the
// language that loaded it until one asks for a reload.
struct MessageCache {
    std::mutex mutex;
    bool loaded = false;
    std::vector<std::string> texts; // message k at k - 1
};

MessageCache& Messages()
{
    static MessageCache cache;
    return cache;
}

// The message file of the instance's language, or "" when it is missing.
std::string MessageFilePath(const KeloParts& parts)
{
    if (!parts.KeloDim)
        return {};
    cKeloDim& dim = *parts.KeloDim;
    const std::string folder = dim.sDirOpt();
    if (folder.empty())
        return {};
    const std::string name = "msg" + std::to_string(dim.GetCountry()) + ".opt";
    const std::string path =
        win32::FindNoCase(QString::fromStdString(folder), QString::fromStdString(name)).toStdString();
    return LibFileIO::FileExists(path) ? path : std::string();
}

// Reads the file into texts; False when it cannot be read.
bool ReadMessageFile(const std::string& path, std::vector<std::string>& texts)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    texts = ParseMessageFile(bytes);
    return true;
}

constexpr size_t kTextScreenCallsKept = 1000;

void RecordTextScreen(TextScreenCall call)
{
    std::vector<TextScreenCall>& calls = TextScreenCalls();
    if (calls.size() >= kTextScreenCallsKept)
        calls.erase(calls.begin());
    calls.push_back(std::move(call));
}

} // namespace

void GetMessageText(int16_t n, std::string& text, int32_t klIndex)
{
    // The instance is looked up only when the file must be read.
    bool needsFile = false;
    {
        MessageCache& cache = Messages();
        std::lock_guard lock(cache.mutex);
        needsFile = n == -2 || (n != -1 && !cache.loaded);
    }
    GetMessageText(n, text, needsFile ? prgGlobals::PartsOf(klIndex) : KeloParts::None());
}

void GetMessageText(int16_t n, std::string& text, const KeloParts& parts)
{
    MessageCache& cache = Messages();
    std::lock_guard lock(cache.mutex);
    if (n == -2 || !cache.loaded) {
        if (n == -1)
            return;
        const std::string path = MessageFilePath(parts);
        std::vector<std::string> texts;
        // A missing file leaves the cache as it was, loaded or not.
        if (path.empty() || !ReadMessageFile(path, texts))
            return;
        cache.texts = std::move(texts);
        cache.loaded = true;
        if (n == -2)
            return;
    }
    if (n == -1) {
        cache.texts.clear();
        cache.loaded = false;
        return;
    }
    if (n < 1 || static_cast<size_t>(n) > cache.texts.size()) {
        text.clear();
        return;
    }
    text = cache.texts[static_cast<size_t>(n - 1)];
}

std::vector<std::string> ParseMessageFile(std::string_view bytes)
{
    const std::vector<std::string_view> lines = LibFileIO::TextLines(bytes);
    // A count line that is no number reads as 0 messages; a count above
    // what the 16-bit count holds is cut to it. Messages past the lines
    // present stay empty.
    long count = lines.empty() ? 0 : std::strtol(std::string(lines[0]).c_str(), nullptr, 10);
    count = std::clamp(count, 0L, 32767L);
    std::vector<std::string> texts(static_cast<size_t>(count));
    for (long k = 1; k <= count && static_cast<size_t>(k) < lines.size(); ++k) {
        std::string text(lines[static_cast<size_t>(k)]);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        StripQuotes(text);
        texts[static_cast<size_t>(k - 1)] = std::move(text);
    }
    return texts;
}

void ReloadMessages(int32_t klIndex)
{
    std::string scratch;
    GetMessageText(-2, scratch, klIndex);
}

void StripQuotes(std::string& text)
{
    if (text.size() > 2)
        text = text.substr(1, text.size() - 2);
    else
        text.clear();
}

bool CopyHelperDlls()
{
    static std::atomic<int16_t> copied{0};
    int16_t expected = 0;
    return copied.compare_exchange_strong(expected, 1);
}

void FillIntegers(int16_t first, int16_t& v1, int16_t& v2, int16_t& v3, int16_t& v4, int16_t& v5, int16_t& v6,
                  int16_t& v7, int16_t& v8)
{
    v1 = v2 = v3 = v4 = v5 = v6 = v7 = v8 = first;
}

std::vector<TextScreenCall>& TextScreenCalls()
{
    thread_local std::vector<TextScreenCall> calls;
    return calls;
}

void PrintTextAt(std::string_view text, int32_t column, int32_t row, int32_t colour)
{
    RecordTextScreen({"PrintTextAt", std::string(text), static_cast<float>(colour), column, row, 0, 0});
}

void SetTextCursor(float shape, int32_t column, int32_t row)
{
    RecordTextScreen({"SetTextCursor", {}, shape, column, row, 0, 0});
}

void TextWindowBox(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow,
                   std::string& /*under1*/, std::string& /*under2*/)
{
    RecordTextScreen({"TextWindowBox", {}, 0, firstColumn, firstRow, lastColumn, lastRow});
}

void Beep() {}

void GetTextCellSize(int16_t /*mode*/, int16_t& cellHeight, int16_t& cellWidth, int32_t& constant)
{
    cellHeight = 8;
    cellWidth = 8;
    constant = -20480;
}

} // namespace PrgRest
