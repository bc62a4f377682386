// The keyed store: an in-memory table from a text id to one variant value,
// with an enabled flag per entry and an optional numeric index, saved and
// loaded as the memory stream section of a drawing file ("\BLOCKS",
// "\COORDINATES", "\WMF", "\BMP"). The animation frames, the shape recorder
// and the fast caches use it too.
//
// Ids are binary strings (code-page bytes, one per character) and are kept
// as given, trimmed of blanks. Entries are numbered from 1, never move and
// are never removed one by one: deleting only disables an entry.
#pragma once

#include "control/common/KeloParts.h"

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class cMemStream {
public:
    explicit cMemStream(const KeloParts& parts = KeloParts::None());
    ~cMemStream();
    cMemStream(const cMemStream&) = delete;
    cMemStream& operator=(const cMemStream&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }
    // 0 none, 1 ids are decimal sequence numbers, 2 ids are "[page~offset]"
    // in hexadecimal. Set once, right after creation.
    int32_t NumericIndex() const { return numericIndex_; }
    void NumericIndex(int32_t mode) { numericIndex_ = mode; }
    // A free value kept beside the entries; never saved or cleared.
    rt::Variant ExtraMemData() const { return extra_; }
    void ExtraMemData(const rt::Variant& v) { extra_ = v; }
    int32_t MaxItems() const { return static_cast<int32_t>(entries_.size()); }

    // The existence check of a save: open, list the ids still in use, then
    // disable every entry that no listed id names.
    void OpenExistCheck();
    void PushExistCheck(std::string_view sId);
    void DoExistCheck(bool& fNotAllExist);

    bool AddData(std::string_view sId, const rt::Variant& v);
    bool ReplaceData(std::string_view sId, const rt::Variant& v);
    bool PushData(std::string_view sId, const rt::Variant& v);
    bool PushNewData(std::string_view sId, const rt::Variant& v);
    // Ids of the enabled entries that begin with sId less its closing
    // character 0, at 1..n of sSameIds; returns n.
    int32_t GetAllWithSameMainIds(std::string_view sId, std::vector<std::string>& sSameIds);
    bool PopData(std::string_view sId, rt::Variant& v);
    bool DeleteData(std::string_view sId);
    bool DeleteAllData();
    bool SetEnabledData(std::string_view sId, bool fStatus);
    bool DisableAll();
    bool DisableAllByStartId(std::string_view sId);
    int32_t GetExistingIDIndex(std::string_view sId);
    bool ExistData(std::string_view sId, int32_t& llen);
    bool ExistStream() const { return !entries_.empty(); }

    // The section payload at the current position of a file opened by
    // number (LibFileIO). A save checks every entry it will write before its
    // first byte and writes nothing when one cannot be written.
    bool SaveExistXPolylineData(int16_t iFr, const std::vector<std::string>& lExistXpolylineIDs);
    bool SaveData(int16_t iFr);
    bool LoadData(int16_t iFr);

    // Whether SaveData / SaveExistXPolylineData can write every entry they
    // would write: the drawing-file writer asks before it writes the
    // section's marker.
    bool CheckSaveData() const;
    bool CheckSaveExistXPolylineData(const std::vector<std::string>& lExistXpolylineIDs) const;

    // The same payloads as bytes (the clipboard block carries them too).
    // LoadPayload sets used to the bytes taken when it succeeds.
    bool SavePayload(std::string& payload) const;
    bool SaveExistXPolylinePayload(const std::vector<std::string>& lExistXpolylineIDs, std::string& payload) const;
    bool LoadPayload(std::string_view bytes, size_t& used);

    // The entry record of position i (1..MaxItems), for callers that list
    // the store; nullptr outside.
    struct Entry {
        std::string id;
        int32_t valueType = 8;  // the runtime's type code of the value as stored
        int32_t byteLength = 0; // two per character for a text, the element count for bytes
        int16_t enabled = -1;   // -1 enabled; any other value counts as disabled
        rt::Variant value;
        int32_t number = 0;     // numeric index; 0 = none
    };
    const Entry* EntryAt(int32_t i) const;

private:
    enum class IdTest { Match, Exact };
    int32_t NumberOf(std::string_view sId) const;
    std::string UpperId(std::string_view sId) const;
    bool Matches(const Entry& e, std::string_view sId, IdTest test) const;
    int32_t FindNumbered(std::string_view sId, IdTest test) const;
    int32_t Scan(std::string_view sId, IdTest test, bool enabledOnly) const;
    int32_t FirstEnabled(std::string_view sId) const { return sId.empty() ? 0 : Scan(sId, IdTest::Match, true); }
    int32_t Append(std::string_view sId, const rt::Variant& v);
    void SetNumber(int32_t pos, int32_t number);
    std::vector<int32_t> EnabledPositions() const;
    std::vector<int32_t> ListedPositions(const std::vector<std::string>& ids) const;
    bool Fits(const std::vector<int32_t>& positions) const;
    bool PayloadOf(const std::vector<int32_t>& positions, std::string& payload) const;
    void Clear();

    const KeloParts& parts_;
    int32_t numericIndex_ = 0;
    rt::Variant extra_;
    std::vector<Entry> entries_; // position i at entries_[i - 1]
    // numbers -> positions holding them, ascending (the numbered lookup)
    std::unordered_map<int32_t, std::vector<int32_t>> byNumber_;
    std::vector<std::string> existList_;
    std::unordered_set<std::string> existSet_;
};
