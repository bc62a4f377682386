/*
 * Keeps values under text ids in one ordered list and turns that list into a byte payload and
 * back. An entry is known by its 1-based position; deleting one only empties and disables it, so
 * positions hold until the whole list is cleared. With a numeric index in use, most lookups try
 * the number of the id first and then go through the list. An existence check runs in the order
 * OpenExistCheck, PushExistCheck for each id, DoExistCheck; it leaves just the listed entries
 * enabled, and SavePayload writes only enabled entries.
 */
#include "control/common/cMemStream.h"

#include "control/common/StreamSupport.h"
#include "control/common/LibMath.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using StreamSupport::Int16Bytes;
using StreamSupport::Int32Bytes;

constexpr int32_t kByteArray = 8209; // array (8192) of bytes (17)

// Cuts blanks at both ends and returns a view into the same text; a text of blanks alone gives an
// empty view.
std::string_view TrimView(std::string_view s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}


// A whole number rounded half to even; 0 when it does not fit 32 bits.
int32_t RoundToLong(double x)
{
    if (!std::isfinite(x))
        return 0;
    // 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(x); // the default rounding mode: half to even
    // Must come before the cast: casting a double that does not fit is undefined.
    if (r < -2147483648.0 || r > 2147483647.0)
        return 0;
    return static_cast<int32_t>(r);
}

// The number an id starts with, as the runtime's Val reads it (blanks
// skipped, point as decimal sign); 0 when there is none.
double LeadingNumber(std::string_view s)
{
    // The number is copied out first because strtod needs a closing zero and would also read an
    // exponent. Here "12.5abc" gives 12.5 and "1e3" gives 1.
    std::string t;
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        t += s[i++];
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        t += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        t += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            t += s[i++];
            digits = true;
        }
    }
    // A sign or a point without a digit is no number and gives 0.
    return digits ? std::strtod(t.c_str(), nullptr) : 0;
}

// A hexadecimal text: up to four digits read as a signed 16-bit value
// ("FFFF" is -1), up to eight as a signed 32-bit value. False when it is
// no hexadecimal number.
bool HexValue(std::string_view s, int32_t& v)
{
    // Eight digits are the most that 32 bits can hold, so the shift below loses nothing.
    if (s.empty() || s.size() > 8)
        return false;
    uint32_t u = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            return false;
        u = u << 4 | static_cast<uint32_t>(d);
    }
    // The number of digits decides the sign, not the value: "FFFF" is -1, but "0FFFF" is 65535.
    v = s.size() <= 4 ? static_cast<int16_t>(static_cast<uint16_t>(u)) : static_cast<int32_t>(u);
    return true;
}

} // namespace

cMemStream::cMemStream(const KeloParts& parts) : parts_(parts) {}

cMemStream::~cMemStream() { DeleteAllData(); }

int32_t cMemStream::klIndex() { return parts_.klIndex; }

// Gives null for a position outside the list. The pointer stays valid only until the list grows or
// is cleared.
const cMemStream::Entry* cMemStream::EntryAt(int32_t i) const
{
    return i >= 1 && i <= MaxItems() ? &entries_[static_cast<size_t>(i - 1)] : nullptr;
}

// ---- Ids and numbers -----------------------------------------------------------

int32_t cMemStream::NumberOf(std::string_view sId) const
{
    // In mode 1 the id starts with its number; in mode 2 the number is made from two hexadecimal
    // parts. The result 0 means "no number", and such an id is found by going through the list.
    if (numericIndex_ == 1)
        return RoundToLong(LeadingNumber(sId));
    if (numericIndex_ != 2)
        return 0;
    const size_t open = sId.find('['), close = sId.find(']'), tilde = sId.find('~');
    // "~" must stand at a 1-based position above 2.
    if (open == std::string_view::npos || close == std::string_view::npos || tilde == std::string_view::npos ||
        tilde < 2)
        return 0;
    int32_t a = 0, b = 0;
    // The first part runs from the second character to the tilde, the second from behind the tilde
    // to the last character but one. "[2~A]" gives a = 2 and b = 10.
    if (!HexValue(sId.substr(1, tilde - 1), a))
        return 0;
    // The size is tested first because the subtraction is unsigned and would wrap for an id that
    // ends at the tilde.
    if (sId.size() < tilde + 2 || !HexValue(sId.substr(tilde + 1, sId.size() - tilde - 2), b))
        return 0;
    // With a = 2 and b = 10 this is 1 * 64000 + 10 = 64010. It is worked out as a double so that a
    // large part cannot overflow; a result beyond 32 bits becomes 0, which is no number.
    return RoundToLong((static_cast<double>(a) - 1) * 64000 + b);
}

// Exact compares the stored id as it stands. Match ignores blanks around the stored id, though not
// around sId, and takes an sId that ends in a zero character as a prefix: "AB" with that ending
// finds both "AB" and "ABC".
bool cMemStream::Matches(const Entry& e, std::string_view sId, IdTest test) const
{
    if (test == IdTest::Exact)
        return e.id == sId;
    const std::string_view id = TrimView(e.id);
    const size_t zero = sId.find('\0');
    if (zero != std::string_view::npos && zero + 1 == sId.size())
        return id.substr(0, zero) == sId.substr(0, zero) && id.size() >= zero; // a prefix id
    return id == sId;
}

// The first entry whose number is that of sId and whose id passes the test.
// Comparing the id as well keeps two ids of the same number apart.
int32_t cMemStream::FindNumbered(std::string_view sId, IdTest test) const
{
    // A prefix id can stand for many entries and so has no number of its own; it is left to Scan.
    if (numericIndex_ == 0 || sId.find('\0') != std::string_view::npos)
        return 0;
    const int32_t n = NumberOf(sId);
    if (n == 0)
        return 0;
    const auto it = byNumber_.find(n);
    if (it == byNumber_.end())
        return 0;
    // The positions are in rising order, so the first match is the one Scan would reach first.
    // Disabled entries are returned too, and the callers test for them.
    for (int32_t pos : it->second)
        if (Matches(entries_[static_cast<size_t>(pos - 1)], sId, test))
            return pos;
    return 0;
}

// Returns a 1-based position, 0 for none. An entry counts as enabled only at exactly -1.
int32_t cMemStream::Scan(std::string_view sId, IdTest test, bool enabledOnly) const
{
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if ((!enabledOnly || e.enabled == -1) && Matches(e, sId, test))
            return static_cast<int32_t>(i + 1);
    }
    return 0;
}

// Keeps an entry's number and the lists in byNumber_ in step; a number of 0 takes the entry out of
// the index. The number must not be changed in any other way, because the removal relies on
// finding the position in the list of the old number.
void cMemStream::SetNumber(int32_t pos, int32_t number)
{
    Entry& e = entries_[static_cast<size_t>(pos - 1)];
    if (e.number == number)
        return;
    if (e.number != 0) {
        auto& list = byNumber_[e.number];
        list.erase(std::lower_bound(list.begin(), list.end(), pos));
        if (list.empty())
            byNumber_.erase(e.number);
    }
    e.number = number;
    if (number != 0) {
        auto& list = byNumber_[number];
        // Inserted in order, not at the end: a later change can give an old entry, with a low
        // position, a new number.
        list.insert(std::lower_bound(list.begin(), list.end(), pos), pos);
    }
}

// Adds an entry without looking for an equal id. The list may move in memory, so entry pointers
// and references taken earlier are no longer valid.
int32_t cMemStream::Append(std::string_view sId, const rt::Variant& v)
{
    if (entries_.empty())
        entries_.reserve(20000); // the first append makes room for 20,000 entries
    Entry e;
    e.id = StreamSupport::TrimBlanks(sId);
    e.valueType = v.VarType();
    e.byteLength = StreamSupport::ByteLengthOf(v);
    e.enabled = -1;
    e.value = v;
    entries_.push_back(std::move(e));
    const auto pos = static_cast<int32_t>(entries_.size());
    // Only after push_back, as SetNumber looks the entry up by its position.
    SetNumber(pos, NumberOf(sId));
    return pos;
}

void cMemStream::Clear()
{
    entries_.clear();
    entries_.shrink_to_fit();
    // The index holds positions in the list and must be emptied along with it.
    byNumber_.clear();
}

// ---- Existence check -----------------------------------------------------------------

void cMemStream::OpenExistCheck()
{
    // Drops what an unfinished check may have left behind.
    existList_.clear();
    existSet_.clear();
    existList_.reserve(500);
}

// Keys are UTF-8 texts (made from file names): put in capitals letter by
// letter, not byte by byte, or a letter's second byte could turn into
// another letter. Bytes that are no UTF-8 go by the code page.
std::string cMemStream::UpperId(std::string_view sId) const
{
    std::string upper;
    return StreamSupport::UpperUtf8(sId, upper) ? upper
                                                 : StreamSupport::UpperBytes(sId, LibMath::CodePageOf(parts_.Conversion()));
}

void cMemStream::PushExistCheck(std::string_view sId)
{
    std::string upper = UpperId(sId);
    // The set refuses repeated ids, so the list's size is the number of different ids;
    // DoExistCheck relies on that count.
    if (existSet_.insert(upper).second)
        existList_.push_back(std::move(upper));
}

// Enables the entries whose id was listed and disables the others, then drops the list. An entry
// that was disabled before comes back if it is listed.
void cMemStream::DoExistCheck(bool& fNotAllExist)
{
    // These views point into existList_, which therefore must not change until the loop over the
    // entries is done.
    std::vector<std::string_view> prefixes;
    for (const std::string& id : existList_)
        if (!id.empty() && id.find('\0') == id.size() - 1)
            prefixes.push_back(id);
    for (Entry& e : entries_) {
        const std::string_view id = TrimView(e.id);
        // An entry kept under small letters (older saves keyed names in
        // other scripts so) is still the one its capitals name.
        bool listed = !id.empty() && (existSet_.count(std::string(id)) > 0 || existSet_.count(UpperId(id)) > 0);
        // The prefixes are tried only when both lookups in the set failed, since they need a
        // comparison for each one.
        for (size_t i = 0; !listed && i < prefixes.size(); ++i)
            listed = Matches(e, prefixes[i], IdTest::Match);
        e.enabled = listed ? -1 : 0;
    }
    // Compares two counts and not the ids: 3 different listed ids against 4 entries set the flag.
    fNotAllExist = static_cast<int64_t>(existList_.size()) != MaxItems();
    existList_.clear();
    existList_.shrink_to_fit();
    existSet_.clear();
}

// ---- Storing ---------------------------------------------------------------------------

bool cMemStream::AddData(std::string_view sId, const rt::Variant& v)
{
    if (sId.empty())
        return false;
    // Disabled entries are found here as well; adding to one enables it again.
    int32_t pos = FindNumbered(sId, IdTest::Exact);
    if (pos == 0)
        pos = Scan(sId, IdTest::Exact, false);
    if (pos == 0)
        return PushNewData(sId, v);
    // Only a text can be joined to what is there; another type under a known id is refused and the
    // entry stays as it was.
    if (v.type() != rt::Variant::Type::String)
        return false;
    Entry& e = entries_[static_cast<size_t>(pos - 1)];
    e.valueType = 8;
    e.byteLength += StreamSupport::ByteLengthOf(v);
    // The old value is turned into text first, so the entry holds a string afterwards whatever it
    // held before.
    e.value = rt::Variant(e.value.toText() + v.rawString());
    e.enabled = -1;
    SetNumber(pos, NumberOf(sId));
    return true;
}

bool cMemStream::ReplaceData(std::string_view sId, const rt::Variant& v)
{
    if (sId.empty())
        return false;
    // Finds disabled entries too and enables them again. Unlike AddData it makes no new entry when
    // the id is unknown.
    const int32_t pos = Scan(sId, IdTest::Exact, false);
    if (pos == 0)
        return false;
    Entry& e = entries_[static_cast<size_t>(pos - 1)];
    e.valueType = v.VarType();
    e.byteLength = StreamSupport::ByteLengthOf(v);
    e.value = v;
    e.enabled = -1;
    SetNumber(pos, NumberOf(sId));
    return true;
}

// Overwrites the enabled entry of that id or appends a new one. A disabled entry is not reused, so
// the list can hold the same id twice, once disabled and once enabled.
bool cMemStream::PushData(std::string_view sId, const rt::Variant& v)
{
    if (sId.empty())
        return false;
    int32_t pos = FindNumbered(sId, IdTest::Match);
    if (pos != 0 && entries_[static_cast<size_t>(pos - 1)].enabled != -1)
        pos = -1; // a disabled entry found by number: append
    if (pos == 0)
        pos = Scan(sId, IdTest::Match, true);
    if (pos <= 0) {
        Append(sId, v);
        return true;
    }
    Entry& e = entries_[static_cast<size_t>(pos - 1)];
    // Id and number stay as they are; only the value and its description change.
    e.valueType = v.VarType();
    e.byteLength = StreamSupport::ByteLengthOf(v);
    e.value = v;
    return true;
}

bool cMemStream::PushNewData(std::string_view sId, const rt::Variant& v)
{
    if (sId.empty())
        return false;
    // No search for an equal id comes first: a caller can store the same id twice.
    Append(sId, v);
    return true;
}

// ---- Looking up -----------------------------------------------------------------------

int32_t cMemStream::GetAllWithSameMainIds(std::string_view sId, std::vector<std::string>& sSameIds)
{
    // The ids are returned at 1..n with element 0 empty, and the count leaves that element out.
    sSameIds.assign(1, std::string());
    if (sId.empty())
        return 0;
    // Goes through the whole list and not by number, because a prefix id is meant to bring back
    // each of its matches.
    for (const Entry& e : entries_)
        if (e.enabled == -1 && Matches(e, sId, IdTest::Match))
            sSameIds.push_back(e.id);
    return static_cast<int32_t>(sSameIds.size() - 1);
}

// Copies the value out; the entry stays in the list and can be read again.
bool cMemStream::PopData(std::string_view sId, rt::Variant& v)
{
    if (sId.empty())
        return false;
    int32_t pos = FindNumbered(sId, IdTest::Match);
    if (pos == 0)
        pos = Scan(sId, IdTest::Match, true);
    else if (entries_[static_cast<size_t>(pos - 1)].enabled != -1)
        return false; // found by number but disabled: not found
    if (pos == 0)
        return false;
    v = entries_[static_cast<size_t>(pos - 1)].value;
    return true;
}

// Empties and disables the entry but leaves it in the list. Taking it out would shift the
// positions behind it, which byNumber_ refers to.
bool cMemStream::DeleteData(std::string_view sId)
{
    if (sId.empty())
        return false;
    int32_t pos = FindNumbered(sId, IdTest::Match);
    if (pos == 0)
        pos = Scan(sId, IdTest::Match, true);
    else if (entries_[static_cast<size_t>(pos - 1)].enabled != -1)
        return false;
    if (pos == 0)
        return false;
    // Takes the entry out of the index, so that a lookup by number no longer stops at it.
    SetNumber(pos, 0);
    Entry& e = entries_[static_cast<size_t>(pos - 1)];
    e.enabled = 0;
    // An empty text rather than no value: AddData can find the entry under the same id, join new
    // text to it and enable it again.
    e.value = rt::Variant(QString(""));
    e.valueType = 8;
    e.byteLength = 0;
    e.id = StreamSupport::TrimBlanks(sId);
    return true;
}

bool cMemStream::DeleteAllData()
{
    Clear();
    return true;
}

bool cMemStream::SetEnabledData(std::string_view sId, bool fStatus)
{
    if (sId.empty())
        return false;
    const int16_t flag = fStatus ? -1 : 0;
    // An id found by number changes that one entry; otherwise the loop below changes each entry
    // that matches, so a prefix id switches a whole group.
    if (const int32_t pos = FindNumbered(sId, IdTest::Match); pos != 0) {
        entries_[static_cast<size_t>(pos - 1)].enabled = flag;
        return true;
    }
    bool any = false;
    for (Entry& e : entries_)
        if (Matches(e, sId, IdTest::Match)) {
            e.enabled = flag;
            any = true;
        }
    return any;
}

// Values and ids stay, so entries can be enabled again later; until then SavePayload leaves them
// out.
bool cMemStream::DisableAll()
{
    for (Entry& e : entries_)
        e.enabled = 0;
    return true;
}

// Here sId is a plain prefix and needs no zero character at its end. It is compared with the
// stored id as it stands: "AB" disables "AB1" but not "ab1".
bool cMemStream::DisableAllByStartId(std::string_view sId)
{
    if (sId.empty())
        return false;
    bool any = false;
    for (Entry& e : entries_)
        if (std::string_view(e.id).substr(0, sId.size()) == sId && e.id.size() >= sId.size()) {
            e.enabled = 0;
            any = true;
        }
    return any;
}

int32_t cMemStream::GetExistingIDIndex(std::string_view sId) { return FirstEnabled(sId); }

bool cMemStream::ExistData(std::string_view sId, int32_t& llen)
{
    if (sId.empty())
        return false;
    int32_t pos = FindNumbered(sId, IdTest::Match);
    if (pos == 0)
        pos = Scan(sId, IdTest::Match, true);
    else if (entries_[static_cast<size_t>(pos - 1)].enabled != -1)
        return false;
    if (pos == 0)
        return false;
    // The length noted when the value was stored. On failure llen is left unchanged.
    llen = entries_[static_cast<size_t>(pos - 1)].byteLength;
    return true;
}

// ---- The section payload ---------------------------------------------------------------

// An id longer than a 2-byte length can give, or a value that is no byte
// array, cannot be written: the whole save fails before its first byte.
bool cMemStream::Fits(const std::vector<int32_t>& positions) const
{
    for (int32_t pos : positions) {
        const Entry& e = entries_[static_cast<size_t>(pos - 1)];
        // The type is tested before rawBytes is called, so the size is asked only of a byte array.
        if (e.id.size() > 32767 || e.value.type() != rt::Variant::Type::Bytes ||
            static_cast<size_t>(e.value.rawBytes().size()) > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            return false;
    }
    return true;
}

std::vector<int32_t> cMemStream::EnabledPositions() const
{
    std::vector<int32_t> positions;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].enabled == -1)
            positions.push_back(static_cast<int32_t>(i + 1));
    return positions;
}

// The entries the listed ids find (ids at 1..n), each once, in entry order.
std::vector<int32_t> cMemStream::ListedPositions(const std::vector<std::string>& ids) const
{
    // Marks instead of collecting, so that ids that find positions 5, 2 and 5 give 2, 5. Ids that
    // find nothing are passed over.
    std::vector<char> marked(entries_.size(), 0);
    for (size_t i = 1; i < ids.size(); ++i)
        if (const int32_t pos = FirstEnabled(ids[i]); pos != 0)
            marked[static_cast<size_t>(pos - 1)] = 1;
    std::vector<int32_t> positions;
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i])
            positions.push_back(static_cast<int32_t>(i + 1));
    return positions;
}

// Uses the same test on the same positions as SavePayload, so the answer is known before a file is
// touched.
bool cMemStream::CheckSaveData() const { return Fits(EnabledPositions()); }

bool cMemStream::CheckSaveExistXPolylineData(const std::vector<std::string>& lExistXpolylineIDs) const
{
    return Fits(ListedPositions(lExistXpolylineIDs));
}

// Replaces what payload held and leaves it empty on failure. The order of the fields is the format
// that LoadPayload reads.
bool cMemStream::PayloadOf(const std::vector<int32_t>& positions, std::string& payload) const
{
    payload.clear();
    if (!Fits(positions))
        return false;
    size_t size = 4;
    for (int32_t pos : positions) {
        const Entry& e = entries_[static_cast<size_t>(pos - 1)];
        // The fixed fields take 24 bytes: an entry with an id of 3 bytes and 10 bytes of data
        // needs 37.
        size += 2 + e.id.size() + 4 + 4 + 2 + 2 + 2 + 4 + 4 + static_cast<size_t>(e.value.rawBytes().size());
    }
    payload.reserve(size);
    payload += Int32Bytes(static_cast<int32_t>(positions.size()));
    for (int32_t pos : positions) {
        const Entry& e = entries_[static_cast<size_t>(pos - 1)];
        const QByteArray& data = e.value.rawBytes();
        payload += Int16Bytes(static_cast<int16_t>(e.id.size()));
        payload += e.id;
        payload += Int32Bytes(e.valueType);
        payload += Int32Bytes(e.byteLength);
        payload += Int16Bytes(e.enabled);
        payload += Int16Bytes(static_cast<int16_t>(kByteArray));
        payload += Int16Bytes(1);                                  // one dimension
        payload += Int32Bytes(static_cast<int32_t>(data.size())); // elements
        payload += Int32Bytes(0);                                  // lower bound
        payload.append(data.constData(), static_cast<size_t>(data.size()));
    }
    return true;
}

bool cMemStream::SavePayload(std::string& payload) const { return PayloadOf(EnabledPositions(), payload); }

bool cMemStream::SaveExistXPolylinePayload(const std::vector<std::string>& lExistXpolylineIDs,
                                           std::string& payload) const
{
    return PayloadOf(ListedPositions(lExistXpolylineIDs), payload);
}

// Reads what PayloadOf wrote. The current content is dropped first, so it is gone even if the load
// fails.
bool cMemStream::LoadPayload(std::string_view bytes, size_t& used)
{
    Clear();
    StreamSupport::Reader in(bytes);
    // The smallest entry: lengths and fields without id and data.
    constexpr size_t kEntryMin = 2 + 4 + 4 + 2 + 2 + 2 + 4 + 4;
    int32_t count = 0;
    // Keeps a false count from reserving a huge list: with 100 bytes left, at 24 for the smallest
    // entry, a count of 5 already fails.
    if (!in.Int32(count) || count < 0 || static_cast<size_t>(count) > in.Left() / kEntryMin)
        return false;
    entries_.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        Entry e;
        int16_t idLength = 0, tag = 0, dims = 0;
        int32_t elements = 0, lowerBound = 0;
        std::string data;
        // The reads run from left to right and stop at the first failure, so each length is tested
        // before it is used. Only one-dimensional byte arrays are taken.
        if (!in.Int16(idLength) || idLength < 0 || !in.Bytes(static_cast<size_t>(idLength), e.id) ||
            !in.Int32(e.valueType) || !in.Int32(e.byteLength) || !in.Int16(e.enabled) || !in.Int16(tag) ||
            tag != kByteArray || !in.Int16(dims) || dims != 1 || !in.Int32(elements) || elements < 0 ||
            !in.Int32(lowerBound) || !in.Bytes(static_cast<size_t>(elements), data))
            return false; // the entries read whole stay
        e.value = rt::Variant(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
        entries_.push_back(std::move(e)); // numbers stay 0: saved stores have no numeric index
    }
    used = in.Used();
    return true;
}

bool cMemStream::SaveData(int16_t iFr)
{
    std::string payload;
    // The file is written only when the whole payload could be made.
    return SavePayload(payload) && StreamSupport::WriteAtCurrent(iFr, payload);
}

bool cMemStream::SaveExistXPolylineData(int16_t iFr, const std::vector<std::string>& lExistXpolylineIDs)
{
    std::string payload;
    return SaveExistXPolylinePayload(lExistXpolylineIDs, payload) && StreamSupport::WriteAtCurrent(iFr, payload);
}

bool cMemStream::LoadData(int16_t iFr)
{
    return StreamSupport::LoadAtCurrent(iFr, [this](std::string_view bytes, size_t& used) { return LoadPayload(bytes, used); });
}
