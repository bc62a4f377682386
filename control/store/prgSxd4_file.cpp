/*
 * Turns a drawing's state into the sections of its file and reads such bytes back: header parts,
 * runs of records and their handles. DrawingSectionsBytes builds the header that FindStartHeader
 * and FindEndHeader locate, and the record functions start behind it. Other functions make the
 * locked work folder, resolve drawing names against the drawing's data folder, and read or write
 * palettes, line styles, fonts and bundles of several files. State is reached through klIndex,
 * which selects the parts and settings of one drawing. Readers check lengths before they use them
 * and mostly report failure by their result rather than by throwing.
 */
#include "control/store/prgSxd4_file.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/StreamSupport.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"

#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace prgSxd4 {

namespace {

std::string RTrim(std::string_view s)
{
    // Blanks are the only characters removed; a tab or line end at the end stays.
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return std::string(s.substr(0, n));
}

std::string Upper(std::string_view s)
{
    std::string u(s);
    // Changes a to z only, so the bytes of a multi-byte UTF-8 character pass through unaltered.
    for (char& c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// A whole number from a real, halves to the even neighbour.
int64_t RoundEven(double v)
{
    // The limit lies just below 2^53, where a double still holds whole numbers exactly, so the
    // cast cannot overflow. Infinity, NaN and larger values give 0.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e15)
        return 0;
    // nearbyint follows the current rounding mode, which by default takes halves to even: 2.5
    // gives 2 and 3.5 gives 4. ReadLayersStatusPart depends on this.
    return static_cast<int64_t>(std::nearbyint(v));
}

// The leading number of a text, a full stop as decimal sign; 0 when none.
double LeadingNumber(std::string_view text)
{
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    std::string t(text);
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    const char* start = t.c_str() + i;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start || !std::isfinite(v))
        return 0;
    // strtod also takes hexadecimal and "inf"; only plain decimals count.
    for (const char* p = start; p < end; ++p)
        if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == '+' || *p == 'e' ||
              *p == 'E'))
            return 0;
    return v;
}

std::string FileBytes(std::string_view path, bool& ok)
{
    std::ifstream f{std::string(path), std::ios::binary};
    // ok separates a file that cannot be opened from an empty one, which gives empty text with ok
    // true.
    ok = static_cast<bool>(f);
    if (!ok)
        return {};
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ok = !f.bad();
    return bytes;
}

const LibMath::Settings& SettingsOf(int32_t klIndex) { return prgGlobals::SettingsOf(klIndex); }

// The setting files and the bundle directory are written through ToBytes, and the loaders turn
// their lines back with ToText. Both use the settings of the same drawing index, so text survives
// the round trip only under matching settings.
std::string ToBytes(int32_t klIndex, std::string_view utf8) { return LibMath::StrConvLCID(SettingsOf(klIndex), utf8, 128); }
std::string ToText(int32_t klIndex, std::string_view bytes) { return LibMath::StrConvLCID(SettingsOf(klIndex), bytes, 64); }

std::string Marker(std::string_view name, bool flag)
{
    // The length in front counts its own two bytes. STARTHEADER gives a backslash, 11 letters and
    // the flag byte, 13 bytes, so the length written is 15. With the flag off the last byte is 0,
    // which is what the two header searches compare with.
    std::string data = "\\" + std::string(name) + static_cast<char>(flag ? 1 : 0);
    return LibMath::IntToBin2(static_cast<int16_t>(data.size() + 2)) + data;
}

// The name of a path without folder and extension.
std::string BaseName(std::string_view path)
{
    std::string t = RTrim(path);
    size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    t = t.substr(i);
    const size_t sep = t.find_last_of("/\\");
    if (sep != std::string::npos)
        t = t.substr(sep + 1);
    // Only the last extension goes: "a.b.klo" becomes "a.b". A name such as ".klo" leaves nothing,
    // and StoreKey then returns an empty key.
    const size_t dot = t.rfind('.');
    if (dot != std::string::npos)
        t = t.substr(0, dot);
    return t;
}

// A name in capitals letter for letter, in any script: the keys of one file
// must be equal whichever spelling of its name they were made from. Bytes
// that are no UTF-8 text keep all but their Latin letters as they are.
std::string UpperText(std::string_view utf8)
{
    std::string upper;
    return StreamSupport::UpperUtf8(utf8, upper) ? upper : Upper(utf8);
}

std::string StoreKey(std::string_view tag, std::string_view fileName)
{
    // "/x/plan.klo" with the tag [BLK] gives "[BLK][PLAN]". Folder and extension do not enter the
    // key, so files of the same name in two folders share it.
    const std::string base = BaseName(fileName);
    if (base.empty())
        return {};
    return std::string(tag) + "[" + UpperText(base) + "]";
}

} // namespace

// ---- Drawing file --------------------------------------------------------------------

int32_t FindStartHeader(std::string_view bytes)
{
    // The length is given explicitly because the marker ends in a zero byte, at which a plain
    // literal would be cut.
    static constexpr std::string_view marker("\\STARTHEADER\0", 13);
    if (bytes.size() < 21)
        return 0;
    // A match needs 21 bytes from its start, so a marker with fewer than eight bytes behind it is
    // not found. The two single-byte tests spare most positions the full comparison. The result 0
    // stands for no marker; one written by Marker has its length in front and so cannot start at
    // 0.
    for (size_t i = 0; i + 21 <= bytes.size(); ++i)
        if (bytes[i] == '\\' && bytes[i + 12] == '\0' && bytes.substr(i, 13) == marker)
            return static_cast<int32_t>(i);
    return 0;
}

bool StoredBlockBytes(cMemStream& blocks, std::string_view key, std::string& bytes)
{
    int32_t size = 0;
    rt::Variant v;
    // An empty key, as StoreKey returns for a nameless file, is refused before the store is asked.
    // bytes is assigned only after PopData succeeds, so a failure keeps its old content.
    if (key.empty() || !blocks.ExistData(key, size) || !blocks.PopData(key, v))
        return false;
    const QByteArray b = v.toBytes();
    bytes.assign(b.constData(), static_cast<size_t>(b.size()));
    return true;
}

bool WalkBlockRuns(std::string_view bytes, bool inStore, const std::function<bool(std::string_view)>& header,
                   const std::function<bool(std::string_view)>& run)
{
    // Steps through items that start with a 2-byte length counting itself. The first item goes to
    // header; a later item with two data bytes announces a run, which goes to run. Either callback
    // ends the walk by returning false, and that is passed on. Empty input, or one stray byte at
    // the end, gives true.
    size_t at = 0;
    int32_t item = 0;
    while (at + 2 <= bytes.size()) {
        const int16_t len = LibMath::Bin2ToInt(bytes.substr(at, 2));
        // A length of 2 or less, negative ones included, is an empty item. The walk still moves on
        // by the two length bytes, so it cannot stand still.
        const size_t data = len <= 2 ? 0 : static_cast<size_t>(len) - 2;
        if (at + 2 + data > bytes.size())
            return false; // a cut item: the block is not read further
        const std::string_view text = bytes.substr(at + 2, data);
        at += 2 + data;
        if (++item == 1) {
            if (!header(text))
                return false;
            if (inStore) {
                // In the store form the sections of a drawing header follow the first item. The
                // walk jumps behind the end marker so that their payloads are not taken for items;
                // without a marker it goes on directly after the first item.
                const int32_t end = FindEndHeader(bytes);
                if (end > 0)
                    at = static_cast<size_t>(end);
            }
            continue;
        }
        // Only an item of exactly two characters starts a run of records.
        if (data != 2)
            continue;
        // The count is taken unsigned, so a run can reach 65535 bytes. An item of length 4 holding
        // the value 300 makes the next 300 bytes the run, and the walk continues behind them.
        const auto runLength = static_cast<uint16_t>(LibMath::Bin2ToInt(text));
        if (runLength == 0)
            continue;
        if (at + runLength > bytes.size())
            return false;
        const std::string_view records = bytes.substr(at, runLength);
        at += runLength;
        if (!run(records))
            return false;
    }
    return true;
}

int32_t FindEndHeader(std::string_view bytes)
{
    static constexpr std::string_view marker("\\ENDHEADER\0", 11);
    int32_t found = 0;
    if (bytes.size() < 21)
        return 0;
    // The loop does not stop at a match, so the last marker wins and an earlier one inside a
    // payload is passed over. The result is the position behind the marker, 0 when there is none.
    // At least ten bytes must follow a marker for it to count.
    for (size_t i = 0; i + 21 <= bytes.size(); ++i)
        if (bytes[i] == '\\' && bytes[i + 10] == '\0' && bytes.substr(i, 11) == marker)
            found = static_cast<int32_t>(i + 11);
    return found;
}

float ParseDrawingVersion(std::string_view header)
{
    const size_t at = header.find("KLO v.");
    if (at == std::string_view::npos)
        return 0;
    const std::string_view rest = header.substr(at + 6);
    // A blank must follow somewhere behind the number, otherwise the version is 0.
    if (rest.find(' ') == std::string_view::npos)
        return 0;
    size_t n = 0;
    bool dot = false;
    // The number ends at a second full stop: "KLO v.4.1.2 " gives 4.1.
    while (n < rest.size() && (std::isdigit(static_cast<unsigned char>(rest[n])) || (rest[n] == '.' && !dot))) {
        dot = dot || rest[n] == '.';
        ++n;
    }
    return static_cast<float>(LeadingNumber(rest.substr(0, n)));
}

// The three keys of one file differ only in their tag, which keeps its blocks, metafiles and
// bitmaps apart.
std::string BlockStreamKey(std::string_view fileName) { return StoreKey("[BLK]", fileName); }
std::string MetafileStreamKey(std::string_view fileName) { return StoreKey("[WMF]", fileName); }
std::string BitmapStreamKey(std::string_view fileName) { return StoreKey("[BMP]", fileName); }

bool DrawingSectionsBytes(const std::vector<int32_t>& lExistHandles,
                          const std::vector<std::string>& lExistXpolylineIDs, int16_t blockMode, int32_t klIndex,
                          std::string& out)
{
    // Appends the sections in a fixed order between STARTHEADER and ENDHEADER. A failure returns
    // false with out possibly holding the sections finished so far, so the caller must use out
    // only on true.
    out.clear();
    cKeloProp* prop = prgGlobals::PartsOf(klIndex).KeloProp;
    cHandle* handles = prgGlobals::PartsOf(klIndex).Handle;
    if (!prop)
        return false;
    // Even an absent section writes its marker, with flag 0 and no payload, so the sequence of
    // markers is the same for each drawing.
    auto section = [&out](std::string_view name, bool flag, const std::string& payload) {
        out += Marker(name, flag);
        if (flag)
            out += payload;
    };
    section("STARTHEADER", false, {});
    std::string payload;
    if (!prop->SaveLineStylesPayload(payload))
        return false;
    section("LINESTYLES", true, payload);
    section("PROPERTIES", true, prop->SavePropertiesPayload());

    auto memSection = [&](std::string_view name, cMemStream* m, bool allowed, bool onlyListed) {
        // A missing or empty stream is no error: its section is written with flag 0. Only a stream
        // that exists and cannot be saved makes the whole header fail.
        const bool flag = allowed && m && m->ExistStream();
        std::string p;
        if (flag && !(onlyListed ? m->SaveExistXPolylinePayload(lExistXpolylineIDs, p) : m->SavePayload(p)))
            return false;
        section(name, flag, p);
        return true;
    };
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    // blockMode 0 writes only the coordinates of the listed polyline IDs and includes BLOCKS.
    // Another mode writes the whole coordinate stream and marks BLOCKS as absent.
    if (!memSection("COORDINATES", parts.CoordinatesMem, true, blockMode == 0) ||
        !memSection("BLOCKS", parts.BlocksMem, blockMode == 0, false) ||
        !memSection("WMF", parts.WMFMem, true, false) || !memSection("BMP", parts.BMPMem, true, false))
        return false;

    // Without a handle object, or with no items in it, the section is flagged absent. payload then
    // still holds the bytes of an earlier section, which section() drops because the flag is
    // false.
    const bool keys = handles && handles->oKeys.MaxItems() > 0;
    if (keys && !handles->oKeys.SavePayload(lExistHandles, payload))
        return false;
    section("KEYS", keys, payload);
    const bool pictures = handles && handles->oMetafile.MaxItems() > 0;
    if (pictures && !handles->oMetafile.SavePayload(lExistHandles, payload))
        return false;
    section("METARECORDS", pictures, payload);
    const bool extra = handles && handles->oExtraData.MaxItems() > 0;
    if (extra && !handles->oExtraData.SavePayload(lExistHandles, payload))
        return false;
    section("EXTRADATA", extra, payload);

    // Like the pen record, these reals are IEEE whatever the drawing's number form.
    const LibMath::Settings ieee{};
    section("KELOPROPERTIES", true,
            StreamSupport::Int32Bytes(2) + StreamSupport::Int32Bytes(1) +
                LibMath::SingleToBin4(ieee, prop->LineStyleScale()) + StreamSupport::Int32Bytes(2) +
                LibMath::SingleToBin4(ieee, prop->PointRadius()));
    section("ENDHEADER", false, {});
    return true;
}

bool WriteDrawingSections(int16_t iFr, int64_t& position, const std::vector<int32_t>& lExistHandles,
                          const std::vector<std::string>& lExistXpolylineIDs, int16_t blockMode, int32_t klIndex)
{
    // The bytes are completed in memory first, so when a section fails nothing has been written to
    // the file.
    std::string bytes;
    if (!DrawingSectionsBytes(lExistHandles, lExistXpolylineIDs, blockMode, klIndex, bytes))
        return false;
    LibFileIO::WriteStrAt(iFr, position, bytes);
    return true;
}

// ---- Header parts ----------------------------------------------------------------------

namespace {

// Where the tag's part begins when the parts lie back to back as the writer
// lays them out (each its tag up to the blank, a 2-byte length and that many
// bytes): walked so, a layer or font name that holds a tag's text is not
// taken for that tag. Parts laid out otherwise are searched for the tag.
size_t HeaderPartAt(std::string_view parts, std::string_view tag)
{
    size_t found = std::string_view::npos;
    // The walk goes to the end even after a match, because the match counts only if the parts fit
    // together throughout. At the first part that does not fit, the plain search decides instead.
    // When the walk succeeds without a match, the result is npos and no search follows.
    for (size_t p = 0; p < parts.size();) {
        const size_t blank = parts.find(' ', p);
        // A part needs its backslash, a blank that ends the tag and two length bytes behind that
        // blank. The tag passed in must include the blank, since it is compared with the text up
        // to and including it.
        if (parts[p] != '\\' || blank == std::string_view::npos || blank + 3 > parts.size())
            return parts.find(tag);
        const int16_t n = LibMath::Bin2ToInt(parts.substr(blank + 1, 2));
        if (n < 0)
            return parts.find(tag);
        if (found == std::string_view::npos && parts.substr(p, blank + 1 - p) == tag)
            found = p;
        p = blank + 3 + static_cast<size_t>(n);
        if (p > parts.size())
            return parts.find(tag);
    }
    return found;
}

} // namespace

int16_t HeaderPartData(std::string_view parts, std::string_view tag, std::string_view& data)
{
    // Returns 1 with data set, 0 when the part is absent or empty, and -1 when its length or its
    // bytes run past the end. data is a view into parts, so the bytes behind parts must outlive
    // it.
    data = {};
    const size_t at = HeaderPartAt(parts, tag);
    if (at == std::string_view::npos)
        return 0;
    const size_t from = at + tag.size();
    if (from + 2 > parts.size())
        return -1;
    const int16_t n = LibMath::Bin2ToInt(parts.substr(from, 2));
    if (n <= 0)
        return 0;
    if (from + 2 + static_cast<size_t>(n) > parts.size())
        return -1;
    data = parts.substr(from + 2, static_cast<size_t>(n));
    return 1;
}

int16_t ReadColorsPart(std::string_view parts, std::vector<int32_t>& palette)
{
    std::string_view data;
    if (HeaderPartData(parts, "\\COLORS ", data) != 1 || data.size() % 4 != 0)
        return 0;
    // Cannot underflow, since HeaderPartData gives 1 only for non-empty data and the size is a
    // multiple of 4. With 68 bytes there are 17 slots and so 16 colours.
    const size_t n = data.size() / 4 - 1; // the writer's extra slot is no colour
    if (n < 15 || n > 256)
        return 0;
    // The palette is touched only after the checks, so a result of 0 leaves the caller's colours
    // as they were.
    palette.assign(n, 0);
    for (size_t k = 0; k < n; ++k)
        palette[k] = LibMath::Bin4ToLong(data.substr(4 * k, 4));
    return -1;
}

namespace {

std::vector<std::string> SplitAtCR(std::string_view data)
{
    std::vector<std::string> pieces;
    size_t from = 0;
    // A CR at the very end adds no empty piece: "A\rB\r" gives two. An empty entry in the middle
    // is kept, so the later ones keep their numbers.
    while (from < data.size()) {
        const size_t cr = data.find('\r', from);
        if (cr == std::string_view::npos) {
            pieces.emplace_back(data.substr(from));
            break;
        }
        pieces.emplace_back(data.substr(from, cr - from));
        from = cr + 1;
    }
    return pieces;
}

} // namespace

int16_t ReadFontsPart(std::string_view parts, std::vector<std::string>& names, std::vector<int32_t>& sets)
{
    std::string_view data;
    if (HeaderPartData(parts, "\\FONTS ", data) != 1)
        return 0;
    const std::vector<std::string> entries = SplitAtCR(data);
    // Entry 0 is a filler and fonts count from 1, unlike the layer names, which start at 0. A set
    // of -1 means that the part gave no number.
    names.assign(entries.size() + 1, std::string());
    sets.assign(entries.size() + 1, -1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string& e = entries[i];
        const size_t close = e.find(')');
        // "(2)Arial" gives set 2 and the name Arial; "()Arial" keeps -1. An entry without a
        // leading bracket pair is a name as a whole. Text in the brackets that is no number gives
        // 0, and large numbers are held to the int32_t range.
        if (!e.empty() && e[0] == '(' && close != std::string::npos) {
            const std::string number = e.substr(1, close - 1);
            if (!number.empty())
                sets[i + 1] = static_cast<int32_t>(std::clamp<int64_t>(RoundEven(LeadingNumber(number)),
                                                                      INT32_MIN, INT32_MAX));
            names[i + 1] = e.substr(close + 1);
        } else {
            names[i + 1] = e;
        }
    }
    return -1;
}

int16_t ReadLayersPart(std::string_view parts, std::vector<std::string>& names)
{
    std::string_view data;
    if (HeaderPartData(parts, "\\LAYERS ", data) != 1)
        return 0;
    names = SplitAtCR(data);
    return names.empty() ? 0 : -1;
}

int16_t ReadLayersStatusPart(std::string_view parts, std::vector<int16_t>& states)
{
    std::string_view data;
    if (HeaderPartData(parts, "\\LAYERSSTATUS ", data) != 1)
        return 0;
    // Halves go to the even count: 7 bytes give 3.5 and so 4 states, the last completed with a
    // zero byte, while 5 bytes give 2.5 and so 2 states, the odd byte being dropped. A single byte
    // gives 0, and the part counts as missing.
    const auto n = static_cast<size_t>(RoundEven(static_cast<double>(data.size()) / 2.0));
    if (n == 0)
        return 0;
    states.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        std::string two(data.substr(std::min(2 * k, data.size()), 2));
        two.resize(2, '\0'); // a half state at the end reads its missing byte as 0
        states[k] = LibMath::Bin2ToInt(two);
    }
    return -1;
}

// ---- Checks before a commit ----------------------------------------------------------------

namespace {

// The handle of a record in its page form: the three bytes that end the
// record's head, most significant first.
inline int32_t HandleOfRecord(const uint8_t* record)
{
    // Bytes 0, 1 and 44 give 256 + 44 = 300. The caller must have made sure of 24 bytes from the
    // record's length word on.
    return int32_t(record[21]) << 16 | int32_t(record[22]) << 8 | int32_t(record[23]);
}

} // namespace

void EachCopyRecord(std::string_view items, const std::function<void(std::string_view)>& take)
{
    // Low byte first whatever the machine. The caller checks that both bytes exist.
    const auto word = [](std::string_view b, size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
    };
    for (size_t pos = 0; pos + 2 <= items.size();) {
        const uint16_t itemLen = word(items, pos);
        // The item length counts its own two bytes, so less than 2 is damage: it would make the
        // subtraction below wrap and could stop the walk from advancing. A broken item ends the
        // whole walk.
        if (itemLen < 2 || pos + itemLen > items.size())
            return;
        const std::string_view item = items.substr(pos + 2, itemLen - 2u);
        pos += itemLen;
        for (size_t r = 0; r + 2 <= item.size();) {
            // Here the record length does not count its own two bytes, unlike the item length: a
            // record of length 8 takes 10 bytes. A broken record ends only its item, and the walk
            // goes on with the next one. The views given to take point into items.
            const uint16_t recLen = word(item, r);
            if (recLen == 0 || r + 2 + recLen > item.size())
                break;
            take(item.substr(r + 2, recLen));
            r += 2u + recLen;
        }
    }
}

size_t CheckRunRecords(std::string_view run, bool& whole)
{
    size_t cut = 0;
    int32_t highest = 0;
    // A cutFrom of 0 turns the search for a cut off, so cut and highest are only placeholders
    // here.
    return CheckRunRecords(run, whole, 0, cut, highest);
}

size_t CheckRunRecords(std::string_view run, bool& whole, size_t cutFrom, size_t& cut, int32_t& highestHandle)
{
    // Returns how many bytes from the start are made up of well-formed records. whole is true only
    // if these fill the run exactly; an empty run therefore gives 0 with whole true.
    const auto* b = reinterpret_cast<const uint8_t*>(run.data());
    const size_t size = run.size();
    size_t at = 0;
    cut = 0;
    whole = false;
    int32_t highest = 0;
    // Each exit goes through here, so highestHandle also covers the good records in front of a
    // broken one.
    const auto done = [&](size_t good) {
        highestHandle = highest;
        return good;
    };
    // The length of the record before, its bounds checked. Records of one
    // kind come alike: the next record's place is taken from it while its own
    // length is still being read, and only a length that differs is checked.
    size_t step = SIZE_MAX;
    while (at + 2 <= size) {
        uint16_t len = 0;
        // Records can start at odd addresses, so the length is copied rather than read through a
        // pointer.
        std::memcpy(&len, b + at, 2);
        if constexpr (std::endian::native == std::endian::big)
            len = static_cast<uint16_t>(len << 8 | len >> 8);
        // SIZE_MAX matches no 16-bit length, so the first record has its length checked in every
        // case.
        if (__builtin_expect(len != step, 0)) {
            // This length counts its own two bytes. The minimum of 25 keeps the kind at byte 7,
            // the handle at bytes 21 to 23 and the closing bracket within the record.
            if (len < 25 || len > 32003)
                return done(at);
            step = len;
        }
        if (at + step > size)
            return done(at);
        const uint8_t kind = b[at + 7];
        if (b[at + 2] != '[' || b[at + step - 1] != ']' || kind < 1 || kind > 10)
            return done(at);
        highest = std::max(highest, HandleOfRecord(b + at));
        at += step;
        // cut becomes the first record end at or behind cutFrom: with records of 100 bytes and a
        // cutFrom of 250 it is 300. It stays 0 when the good records end before cutFrom.
        if (cut == 0 && cutFrom != 0 && at >= cutFrom)
            cut = at;
    }
    whole = at == size;
    return done(at);
}

void AppendRunHandles(std::string_view run, size_t good, std::vector<int32_t>& handles)
{
    // good must come from CheckRunRecords for the same run, since lengths are not checked again
    // here. Handles are appended in record order; 0 is left out and duplicates are kept.
    for (size_t at = 0; at + 24 <= good;) {
        const size_t len = static_cast<uint8_t>(run[at]) | static_cast<size_t>(static_cast<uint8_t>(run[at + 1])) << 8;
        // A zero length would keep the loop at the same record for ever.
        if (len == 0)
            break;
        const int32_t h = HandleOfRecord(reinterpret_cast<const uint8_t*>(run.data()) + at);
        if (h != 0)
            handles.push_back(h);
        at += len;
    }
}

std::vector<int32_t> RecordHandles(std::string_view fileBytes)
{
    // Slot 0 is a filler, so the handles count from 1; a file without an end marker returns the
    // filler alone.
    std::vector<int32_t> handles(1, 0);
    const auto byte = [&fileBytes](size_t i) { return static_cast<uint8_t>(fileBytes[i]); };
    size_t pos = static_cast<size_t>(std::max<int32_t>(FindEndHeader(fileBytes), 0));
    // Each run: the item 4, 0 and its byte count, then its records.
    while (pos != 0 && pos + 4 <= fileBytes.size() && byte(pos) == 4 && byte(pos + 1) == 0) {
        const size_t count = byte(pos + 2) | static_cast<size_t>(byte(pos + 3)) << 8;
        pos += 4;
        // The run is cut to the bytes that exist, so a truncated file still yields the handles of
        // its complete records.
        const std::string_view run = fileBytes.substr(pos, std::min(count, fileBytes.size() - pos));
        bool whole = false;
        AppendRunHandles(run, CheckRunRecords(run, whole), handles);
        // Behind a damaged run the place of the next one cannot be relied on, so the handles
        // gathered so far are the result.
        if (!whole)
            break;
        pos += count;
    }
    return handles;
}

// ---- Work folder and drawing names ---------------------------------------------------------

std::string MakeWorkFolder(int& lockFd)
{
    // On success the caller owns the descriptor and must keep it open as long as the folder is in
    // use. On failure it is -1 and the path is empty.
    lockFd = -1;
    const std::string temp = LibGen::GetTempDir();
    if (temp.empty())
        return {};
    // Any control that ends sweeps away the "@KL*.tmp" folders whose
    // lock.tmp is missing or free (cModLb1::DeleteAllTmpDirs), and that
    // sweep's own test lock would make a lock taken at the same moment
    // fail. So the folder is made, and its lock taken, under a name the
    // sweep passes by, and only then moved to its "@KL" name: no other
    // process ever sees it without its lock held.
    QString staged;
    int fd = -1;
    try {
        staged = win32::CreateTempFolder(QString::fromStdString(temp), QStringLiteral(".KLnew-"));
        const QByteArray lock = QFile::encodeName(win32::PathJoin(staged, QStringLiteral("lock.tmp")));
        // O_EXCL refuses a lock file that already exists, and O_CLOEXEC keeps started programs
        // from inheriting the descriptor and with it the lock.
        fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            throw win32::FileError(errno, staged);
        // The lock belongs to the open file and not to its path, so it stays held while the folder
        // changes its name.
        const std::string path =
            win32::MoveToTempFolderName(staged, QString::fromStdString(temp), QStringLiteral("@KL"),
                                        QStringLiteral(".tmp"))
                .toStdString();
        if (!LibFileIO::DirExists(path))
            throw win32::FileError(ENOENT, QString::fromStdString(path));
        lockFd = fd;
        return LibFileIO::AddBackslash(path);
    } catch (const rt::Error&) {
        // No folder could be made: the caller works without one, and none
        // is left behind under the passing name.
        if (fd >= 0)
            ::close(fd);
        // The lock file goes first because rmdir removes only an empty folder.
        if (!staged.isEmpty()) {
            ::unlink(QFile::encodeName(win32::PathJoin(staged, QStringLiteral("lock.tmp"))).constData());
            ::rmdir(QFile::encodeName(staged).constData());
        }
        return {};
    }
}

std::string StripKloExtension(std::string_view name)
{
    // A name this short can lose something only if it is the bare extension, which gives an empty
    // text. From five characters on the last four are compared without regard to case: "A.klo"
    // gives "A".
    if (name.size() < 5)
        return Upper(name) == ".KLO" ? std::string() : std::string(name);
    if (Upper(name.substr(name.size() - 4)) == ".KLO")
        return std::string(name.substr(0, name.size() - 4));
    return std::string(name);
}

std::string GetFileTitle(std::string_view path)
{
    if (path.empty())
        return {};
    const size_t b = path.find_last_of("/\\");
    const size_t d = path.rfind('.');
    if (b == std::string_view::npos && d == std::string_view::npos)
        return std::string(path);
    // For "/a/plan.klo" B is 3 and D is 8, so four characters from index 3 are taken: "plan".
    // Without a dot D lies one behind the end, and the name is taken to its end.
    const size_t B = b == std::string_view::npos ? 0 : b + 1; // 1-based position, 0 when none
    const size_t D = d == std::string_view::npos ? path.size() + 1 : d + 1;
    // The last dot lies in the folder part, as in "/a.b/plan" with B 5 and D 3: there is no title.
    if (D <= B)
        return {};
    return std::string(path.substr(B, D - 1 - B));
}

std::string GetFilePath(std::string_view path)
{
    const size_t b = path.find_last_of("/\\");
    if (path.empty() || b == std::string_view::npos)
        return {};
    // The separator stays at the end, so a file name can be appended directly.
    return std::string(path.substr(0, b + 1));
}

int16_t FileFolderMissing(std::string_view path)
{
    // Follows the convention used here for flags: -1 is true, so the folder is missing, and 0 is
    // false.
    return LibFileIO::DirExists(GetFilePath(path)) ? 0 : -1;
}

std::string MakeFullDrawingPath(std::string_view name, int32_t klIndex)
{
    // Returns the path without .klo. This is not a pure lookup: a name that carries a folder also
    // changes the drawing's data folder, which later bare names are joined to.
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    std::string n = StripKloExtension(RTrim(name));
    std::replace(n.begin(), n.end(), '\\', '/');
    if (n.empty())
        return {};
    cKeloDim* dim = parts.KeloDim;
    std::string data = dim ? dim->sDataDir() : std::string();
    // Without a data folder the current directory serves, but it is not stored in the drawing.
    if (data.empty()) {
        LibGen::GetCurDir(data);
        data = LibFileIO::AddBackslash(data);
    }
    const size_t sep = n.rfind('/');
    if (sep == std::string::npos)
        return StripKloExtension(data + n);
    if (sep + 1 == n.size())
        return {}; // a folder without a file name
    // A name directly under the root has sep 0 and skips this branch, even though its folder
    // exists.
    if (sep != 0 && LibFileIO::DirExists(n.substr(0, sep + 1))) {
        if (dim)
            dim->sDataDir(n.substr(0, sep + 1));
        return n;
    }
    // A missing folder, or a name from the root: the data folder becomes the
    // root, and the name keeps the folder the caller gave.
    if (dim)
        dim->sDataDir("/");
    return n;
}

int16_t IsDrawingFile(std::string_view path)
{
    if (!LibFileIO::FileExists(path))
        return 0;
    std::ifstream f{std::string(path), std::ios::binary};
    char head[5] = {};
    // A file shorter than five bytes is no drawing. The first two bytes are not looked at; the
    // next three must spell KLO in either case.
    if (!f.read(head, 5))
        return 0;
    return Upper(std::string_view(head + 2, 3)) == "KLO" ? -1 : 0;
}

std::string GetDrawingFolder(std::string_view name, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloDim* dim = parts.KeloDim;
    std::string n = StreamSupport::TrimBlanks(name);
    // A blank name stands for the drawing's own file name. Whichever is used, a name that carries
    // a folder itself gives an empty result.
    if (n.empty() && dim)
        n = dim->sKeloFile;
    if (n.empty() || n.find_first_of("/\\") != std::string::npos || !dim)
        return {};
    return dim->sDataDir();
}

std::string FindFileNoCase(std::string_view path)
{
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    // An exact match wins, so the folder is searched only when the spelling differs. If that finds
    // nothing, the path comes back as given, with slashes for backslashes.
    if (p.empty() || LibFileIO::FileExists(p))
        return p;
    const size_t sep = p.rfind('/');
    // For "/plan" the folder must be "/" and not empty; a bare name is looked for in the current
    // directory.
    const std::string folder = sep == std::string::npos ? std::string(".") : p.substr(0, sep == 0 ? 1 : sep);
    const std::string name = sep == std::string::npos ? p : p.substr(sep + 1);
    const QString found = win32::FindNoCase(QString::fromStdString(folder), QString::fromStdString(name));
    const std::string f = found.toStdString();
    if (!LibFileIO::FileExists(f))
        return p;
    // A caller that gave no folder gets none back. If f has no slash, npos + 1 wraps to 0 and the
    // whole text is taken.
    return sep == std::string::npos ? f.substr(f.rfind('/') + 1) : f;
}

// ---- Setting files -----------------------------------------------------------------------------

namespace {

// A number as the setting files write it: a blank (or the minus sign) in
// front, a blank behind.
std::string Num(int64_t v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; }

// An entry of a setting file is one line: a line end inside a name or a
// definition would shift every entry behind it when the file is read back,
// so each of its characters is written as a blank.
std::string OneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

bool WriteSettingFile(std::string_view path, std::string_view kind, int32_t count, const std::string& entries)
{
    // Three lines come first, the kind, 0100 and the count, then the entries. OpenSettingFile
    // reads the same three, so the two must be changed together.
    const std::string text = std::string(kind) + "\r\n0100\r\n" + Num(count) + "\r\n" + entries + "\r\n";
    // The new file replaces the old one only once it is written whole: a
    // failed write keeps the old file and reports False.
    return win32::SaveBytes(path, text) == 0 && LibFileIO::FileExists(path);
}

// Reads the lines and list-input numbers of a setting file.
class SettingReader {
public:
    explicit SettingReader(std::string bytes) : b_(std::move(bytes)) {}
    bool Line(std::string& line)
    {
        // An empty line gives true with empty text; false means that the end of the text is
        // reached.
        if (at_ >= b_.size())
            return false;
        // A line ends at CR LF, CR or LF, as the other text files are read
        // (older editors end lines with CR alone).
        size_t end = b_.find_first_of("\r\n", at_);
        if (end == std::string::npos)
            end = b_.size();
        line = b_.substr(at_, end - at_);
        if (end + 1 < b_.size() && b_[end] == '\r' && b_[end + 1] == '\n')
            ++end;
        // At the last line this can land one behind the end, which is why the position is tested
        // with >= and < in this class.
        at_ = end + 1;
        return true;
    }
    // The next number, separated by blanks, commas or line ends.
    bool Number(double& v)
    {
        auto sep = [](char c) { return c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t'; };
        while (at_ < b_.size() && sep(b_[at_]))
            ++at_;
        if (at_ >= b_.size())
            return false;
        const size_t from = at_;
        while (at_ < b_.size() && !sep(b_[at_]))
            ++at_;
        // Text that is no number counts as 0 and does not fail; false is kept for the end of the
        // text.
        v = LeadingNumber(std::string_view(b_).substr(from, at_ - from));
        // the delimiter behind the number belongs to it
        while (at_ < b_.size() && (b_[at_] == ' ' || b_[at_] == '\t'))
            ++at_;
        // One delimiter is taken here so that Line and Number can alternate. After " 5 " and its
        // line end, the next Line returns the following name instead of the empty rest of the
        // number's line.
        if (at_ < b_.size() && b_[at_] == ',')
            ++at_;
        else if (at_ < b_.size() && b_[at_] == '\r')
            at_ += (at_ + 1 < b_.size() && b_[at_ + 1] == '\n') ? 2 : 1;
        else if (at_ < b_.size() && b_[at_] == '\n')
            ++at_;
        return true;
    }

private:
    std::string b_;
    size_t at_ = 0;
};

// Opens a setting file of the given kinds: the reader stands behind line 3,
// whose number comes back rounded. False when the file is missing or of
// another kind.
bool OpenSettingFile(std::string_view path, std::initializer_list<std::string_view> kinds, SettingReader& reader,
                     int64_t& count)
{
    if (!LibFileIO::FileExists(path))
        return false;
    bool ok = false;
    // The caller's reader is replaced even if the kind turns out wrong, so it is of use only after
    // true.
    reader = SettingReader(FileBytes(path, ok));
    std::string line;
    if (!ok || !reader.Line(line))
        return false;
    const std::string kind = Upper(StreamSupport::TrimBlanks(line));
    // The line is put in capitals and trimmed before the comparison, so the kinds passed in must
    // be written in capitals.
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        return false;
    // The second line is read and overwritten without a check; the third holds the count. Its
    // range is left to the callers, which get 0 for text that is no number.
    if (!reader.Line(line) || !reader.Line(line))
        return false;
    count = RoundEven(LeadingNumber(line));
    return true;
}

} // namespace

bool SavePaletteFile(std::string_view path, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    std::vector<int32_t> palette;
    const int32_t n = prop ? prop->GetPalette(palette) : 0;
    if (n <= 0)
        return false;
    std::string entries;
    for (int32_t k = 0; k < n && static_cast<size_t>(k) < palette.size(); ++k) {
        // Red is the low byte: 33023 is 255 + 128 * 256 and is written as 255, 128 and 0. The
        // unsigned type keeps the shifts free of sign bits.
        const auto c = static_cast<uint32_t>(palette[static_cast<size_t>(k)]);
        entries += Num(c & 255) + Num((c >> 8) & 255) + Num((c >> 16) & 255) + "\r\n";
    }
    return WriteSettingFile(path, "KELO-PAL", n, entries);
}

bool SaveLineStylesFile(std::string_view path, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    std::vector<std::string> styles;
    const int32_t n = prop ? prop->GetLineStyles(styles) : 0;
    if (n <= 0)
        return false;
    std::string entries;
    // Styles count from 1; slot 0 is skipped and not written.
    for (int32_t i = 1; i <= n && static_cast<size_t>(i) < styles.size(); ++i)
        entries += OneLine(ToBytes(klIndex, styles[static_cast<size_t>(i)])) + "\r\n";
    return WriteSettingFile(path, "KELO-LINESTYLES", n, entries);
}

bool LoadLineStylesFile(std::string_view path, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    SettingReader in{std::string()};
    int64_t count = 0;
    if (!prop || !OpenSettingFile(path, {"KELO-LINESTYLES"}, in, count) || count <= 0)
        return false;
    // Further styles in the file are left unread.
    count = std::min<int64_t>(count, 255);
    // The styles are gathered here and handed over in one call at the end, so the drawing does not
    // change while the file is still being read.
    std::vector<std::string> styles(static_cast<size_t>(count) + 1);
    for (int64_t i = 1; i <= count; ++i) {
        std::string line;
        if (!in.Line(line))
            return false; // a short file changes nothing
        styles[static_cast<size_t>(i)] = ToText(klIndex, line);
    }
    return prop->SetLineStyles(styles);
}

bool SaveFontsFile(std::string_view path, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    std::vector<std::string> names;
    std::vector<int32_t> sets;
    const int32_t n = prop ? prop->GetFonts(names, sets) : 0;
    if (n <= 0)
        return false;
    std::string entries;
    // A font takes two lines, its name and its set number. A slot missing from either list is
    // written as an empty name or as -1, so that the entries still match the count.
    for (int32_t i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        entries += OneLine(ToBytes(klIndex, k < names.size() ? names[k] : std::string())) + "\r\n" +
                   Num(k < sets.size() ? sets[k] : -1) + "\r\n";
    }
    return WriteSettingFile(path, "KELO-FONTS", n, entries);
}

bool LoadFontsFile(std::string_view path, int32_t klIndex)
{
    const KeloParts& parts = prgGlobals::PartsOf(klIndex);
    cKeloProp* prop = parts.KeloProp;
    SettingReader in{std::string()};
    int64_t count = 0;
    // A list of fewer than eight fonts is refused, and one of more than 247 is cut below.
    if (!prop || !OpenSettingFile(path, {"KELO-FONTS"}, in, count) || count <= 7)
        return false;
    count = std::min<int64_t>(count, 247);
    std::vector<std::string> names(static_cast<size_t>(count) + 1);
    std::vector<int32_t> sets(static_cast<size_t>(count) + 1, -1);
    for (int64_t i = 1; i <= count; ++i) {
        std::string line;
        double set = 0;
        // The order must match SaveFontsFile. Number also consumes the line end behind the set, so
        // the next Line starts at the next name.
        if (!in.Line(line) || !in.Number(set))
            return false;
        names[static_cast<size_t>(i)] = ToText(klIndex, StreamSupport::TrimBlanks(line));
        sets[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp<int64_t>(RoundEven(set), INT32_MIN, INT32_MAX));
    }
    return prop->SetFonts(names, sets);
}

bool ReadPaletteFile(std::string_view path, std::vector<int32_t>& palette)
{
    SettingReader in{std::string()};
    int64_t count = 0;
    if (!OpenSettingFile(path, {"KELO-PAL", "JASC-PAL"}, in, count))
        return false;
    count = std::min<int64_t>(count, 256);
    std::vector<int32_t> colours;
    // More than 15 colours form a palette of their own size. A shorter list overwrites the start
    // of the default palette, whose remaining colours stay; this needs a default of at least as
    // many entries as the file lists. A count of 0 or less gives the plain default.
    if (count > 15)
        colours.assign(static_cast<size_t>(count), 0);
    else
        PrgRest::DefaultPalette(colours);
    for (int64_t k = 0; k < count; ++k) {
        double rgb[3] = {};
        for (double& v : rgb)
            if (!in.Number(v))
                return false; // a short file gives nothing
        // Parts outside a byte are clamped so that they cannot spill into the neighbouring colour:
        // 300 becomes 255 and -5 becomes 0.
        auto part = [](double v) { return static_cast<int32_t>(std::clamp<int64_t>(RoundEven(v), 0, 255)); };
        colours[static_cast<size_t>(k)] = part(rgb[0]) | part(rgb[1]) << 8 | part(rgb[2]) << 16;
    }
    palette = std::move(colours);
    return true;
}

// ---- The bundle ----------------------------------------------------------------------------------

std::string JoinFileTitles(const rt::OneBased<std::string>& files)
{
    std::string joined;
    for (int32_t i = files.LBound(); i <= files.UBound(); ++i) {
        // Puts the underscore between names and not in front: a.klo and b.klo give "a_b".
        if (i > 1)
            joined += '_';
        joined += BaseName(files[i]);
    }
    return joined;
}

bool PackFilesToAAF(rt::OneBased<std::string>& files, std::string_view bundlePath)
{
    if (files.empty())
        return false;
    // Trims the caller's own list, which stays trimmed even if packing fails later.
    for (std::string& file : files)
        file = RTrim(file);
    if (!LibFileIO::AllFilesExist(files))
        return false;
    const int32_t klIndex = prgGlobals::CurrentIndex;
    // The directory starts with the file count, high byte first, while the 2-byte lengths use the
    // other conversion. UnpackAAFFromBytes has to pair them the same way.
    std::string directory = LibMath::LongToBin4HiFirst(files.UBound());
    std::string contents;
    for (int32_t i = files.LBound(); i <= files.UBound(); ++i) {
        bool ok = false;
        const std::string bytes = FileBytes(files[i], ok);
        if (!ok || bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX))
            return false; // the bundle cannot carry an empty file
        const std::string name = ToBytes(klIndex, BaseName(files[i]));
        // An entry is the size in four bytes, the name length in two and the name. A single file
        // named plan takes 10 bytes, the directory 14 with the count, and the contents start at 5
        // + 14 = 19.
        directory += LibMath::LongToBin4HiFirst(static_cast<int32_t>(bytes.size())) +
                     LibMath::IntToBin2(static_cast<int16_t>(name.size())) + name;
        // The directory length is stored as a signed 16-bit number. The test also catches a name
        // too long for its own length field, since the name itself is part of the directory.
        if (directory.size() > 32767)
            return false;
        contents += bytes;
    }
    const std::string bundle = "AAF" + LibMath::IntToBin2(static_cast<int16_t>(directory.size())) + directory + contents;
    // The old bundle stays until the new one is complete: a failed save
    // leaves it as it was.
    return win32::SaveBytes(bundlePath, bundle) == 0;
}

bool UnpackAAFFromBytes(const std::vector<uint8_t>& bytes, rt::OneBased<rt::Variant>& files, int32_t& count)
{
    const std::string_view b(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Without the AAF signature count keeps its old value; from here on a failure leaves it at 0.
    // files is replaced only on success.
    if (b.size() < 3 || b.substr(0, 3) != "AAF")
        return false;
    count = 0;
    if (b.size() < 5)
        return false;
    const int16_t d = LibMath::Bin2ToInt(b.substr(3, 2));
    // The directory must lie within the bytes and hold at least the four bytes of the count.
    if (d <= 0 || 5 + static_cast<size_t>(d) > b.size() || d < 4)
        return false;
    const std::string_view dir = b.substr(5, static_cast<size_t>(d));
    const int32_t n = LibMath::Bin4HiFirstToLong(dir.substr(0, 4));
    if (n <= 0)
        return false;
    std::vector<size_t> lengths;
    size_t at = 4;
    size_t total = 0;
    // n comes from the data and may be huge, but a pass needs six more directory bytes, so the
    // loop ends with the directory. For the same reason no memory is reserved by n.
    for (int32_t i = 0; i < n; ++i) {
        if (at + 6 > dir.size())
            return false;
        const int32_t len = LibMath::Bin4HiFirstToLong(dir.substr(at, 4));
        const int16_t m = LibMath::Bin2ToInt(dir.substr(at + 4, 2));
        if (len <= 0 || m < 0 || at + 6 + static_cast<size_t>(m) > dir.size())
            return false;
        // The stored name is stepped over; the result holds the contents alone, in directory
        // order.
        at += 6 + static_cast<size_t>(m);
        lengths.push_back(static_cast<size_t>(len));
        total += static_cast<size_t>(len);
        // Tested in each pass so that the sum stays near the size of the input and cannot
        // overflow.
        if (total > b.size())
            return false;
    }
    size_t from = 5 + static_cast<size_t>(d);
    // The contents must be there in full; surplus bytes behind them are ignored.
    if (from + total > b.size())
        return false;
    rt::OneBased<rt::Variant> out;
    for (size_t length : lengths) {
        // QByteArray copies the range, so the result does not depend on the input staying alive.
        out.Add(rt::Variant(QByteArray(b.data() + from, static_cast<qsizetype>(length))));
        from += length;
    }
    files = std::move(out);
    count = n;
    return true;
}

} // namespace prgSxd4

namespace PrgRest {

bool LoadPaletteFile(std::string_view path, std::vector<int32_t>& palette)
{
    // Passes the result on unchanged: false leaves palette as it was.
    return prgSxd4::ReadPaletteFile(path, palette);
}

} // namespace PrgRest
