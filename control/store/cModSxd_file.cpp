// Saving and loading the drawing file of the store.
#include "control/store/cModSxd.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/StreamSupport.h"
#include "control/common/VertexFiles.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd1.h"
#include "control/common/prgGlobals.h"
#include "control/store/prgSxd4_file.h"
#include "platform/win32/SaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The messages about a drawing file that did not load whole, in the
// control's language: Greek (30) or English.
enum DamagedText { DamagedNothingLoaded, DamagedReadToFault, DamagedKept };

std::string DamagedFileText(const KeloParts& parts, DamagedText what)
{
    const bool greek = parts.KeloProp && parts.KeloProp->Language() == 30;
    switch (what) {
    case DamagedNothingLoaded:
        return greek ? ": το αρχείο του σχεδίου είναι κατεστραμμένο ή κομμένο· δεν φορτώθηκε τίποτα."
                     : ": the drawing file is damaged or cut short; nothing was loaded.";
    case DamagedReadToFault:
        return greek ? ": το αρχείο του σχεδίου είναι κατεστραμμένο ή κομμένο· διαβάστηκε ως το σημείο του λάθους."
                     : ": the drawing file is damaged or cut short; it was read up to the fault.";
    case DamagedKept:
        break;
    }
    return greek ? ": το αρχείο του σχεδίου ήταν κατεστραμμένο ή κομμένο· ένα αντίγραφό του φυλάχτηκε ως "
                 : ": the drawing file was damaged or cut short; a copy of it is kept as ";
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

float IeeeSingle(std::string_view four)
{
    float v = 0;
    std::memcpy(&v, four.data(), 4);
    return v;
}

// "\KELOPROPERTIES": a Long count, then as many Long ids. Ids 1 and 2 carry a
// Single each (line-style scale, point radius); any other id carries nothing
// the reader knows the width of, so the next Long is taken as the next id. A
// value that is not a number leaves its property as it was.
void ApplyKeloProperties(std::string_view data, cKeloProp& prop)
{
    if (data.size() < 4)
        return;
    const int32_t count = LibMath::Bin4ToLong(data.substr(0, 4));
    size_t at = 4;
    for (int32_t i = 0; i < count && at + 4 <= data.size(); ++i) {
        const int32_t id = LibMath::Bin4ToLong(data.substr(at, 4));
        at += 4;
        if (id != 1 && id != 2)
            continue;
        if (at + 4 > data.size())
            break;
        const float value = IeeeSingle(data.substr(at, 4));
        at += 4;
        if (!std::isfinite(value))
            continue;
        if (id == 1)
            prop.LineStyleScale(value);
        else
            prop.PointRadius(value);
    }
}

// The same item the file routines read: a signed 16-bit length counting its
// own two bytes; 2 or less (or 32,768 and more) is an empty item of two
// bytes. False when the item passes the end of the bytes.
bool ItemAt(std::string_view bytes, size_t pos, std::string_view& item, size_t& next)
{
    item = {};
    if (pos + 2 > bytes.size())
        return false;
    const int16_t len = LibMath::Bin2ToInt(bytes.substr(pos, 2));
    if (len <= 2) {
        next = pos + 2;
        return true;
    }
    if (pos + static_cast<size_t>(len) > bytes.size())
        return false;
    item = bytes.substr(pos + 2, static_cast<size_t>(len) - 2);
    next = pos + static_cast<size_t>(len);
    return true;
}

// Orders a (maximum, minimum) pair and widens a flat one by 10 each way.
void Normalise(float& mx, float& mn)
{
    if (!(mx > mn))
        std::swap(mx, mn);
    if (mx - mn < 0.0001f) {
        mx += 10;
        mn -= 10;
    }
}

// Keeps the bytes of a drawing file that did not load whole beside it, under
// the first free name of "<file>.damaged", "<file>.damaged2", ...: no drawing,
// block or setting file ends so, and an earlier copy is never written over.
// An empty file holds nothing to keep. kept: the copy's name, empty when
// none was needed. False when the file is no regular file, could not be read
// or no copy was written.
bool KeepUnloadedFile(const std::string& file, std::string& kept)
{
    kept.clear();
    std::string bytes;
    if (VertexFiles::LoadRegularFile(file, bytes) != VertexFiles::Load::Done)
        return false;
    if (bytes.empty())
        return true;
    for (int n = 1; n < 1000; ++n) {
        const std::string name = file + ".damaged" + (n == 1 ? std::string() : std::to_string(n));
        if (LibFileIO::FileExists(name) || LibFileIO::DirExists(name))
            continue;
        win32::ReplacingFile copy(name);
        if (copy.Error() != 0)
            return false;
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t w = ::write(copy.Descriptor(), bytes.data() + done, bytes.size() - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += static_cast<size_t>(w);
        }
        const int error = copy.Commit(win32::ReplacingFile::Existing::Keep);
        if (error == 0) {
            kept = name;
            return true;
        }
        if (error != EEXIST)
            return false;
    }
    return false;
}

} // namespace

void cModSxd::RenBBLFiles()
{
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->RenBBLFiles();
    if (!closingAlone_)
        Links().RenBBLFiles();
}

// ---- Saving -------------------------------------------------------------------------------

bool cModSxd::SAVEsxdFile(const std::string& sxdfl, int16_t& ok)
{
    ok = 0;
    if (sxdfl.empty())
        return false;
    std::string path = sxdfl;
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->GiveMeFile(sxdfl, path);
    // A file that did not load whole may still hold what the user saved
    // before: its bytes go beside it before the first save over it, and
    // without that copy the file stays as it is.
    if (!unloadedFile_.empty() && path == unloadedFile_) {
        const std::string file = prgSxd4::FindFileNoCase(path);
        std::string copy;
        if (!KeepUnloadedFile(file, copy))
            return false;
        unloadedFile_.clear();
        if (!copy.empty())
            LibGen::ShowMessage(file + DamagedFileText(parts_, DamagedKept) + copy + ".", "SAVEsxdFile",
                                LibGen::MsgExclamation);
    }
    cKeloDim* dim = parts_.KeloDim;
    const std::string kept = dim ? dim->sKeloFile : std::string();
    if (dim)
        dim->sKeloFile = sxdfl;
    // The handles of the items and the keys of the extended polylines in
    // use choose the section rows the file takes.
    lExistXpolylineIDs.assign(1, std::string());
    fXplKeys = -1;
    GetAllHandles(HandleCount, 0, false);
    fXplKeys = 0;
    // A loaded drawing's items keep the handles their records carry, and
    // row i of the key, picture and extra-data sections comes back as the
    // row of handle i: the rows go by handle number, not by the order of the
    // records (a rewritten item stands last under its old handle), and an
    // erased item's number keeps an empty row.
    {
        std::vector<int32_t> byNumber(1, 0);
        for (size_t i = 1; i < HandleCount.size(); ++i) {
            const int32_t h = HandleCount[i];
            if (h <= 0)
                continue;
            if (static_cast<size_t>(h) >= byNumber.size())
                byNumber.resize(static_cast<size_t>(h) + 1, 0);
            byNumber[static_cast<size_t>(h)] = h;
        }
        HandleCount = std::move(byNumber);
    }
    // The walk in its save mode writes the file and puts it in place.
    SaveOk = 0;
    savefile = path;
    onlyselect = 3;
    try {
        Links().ShowObjects();
    } catch (...) {
        // The old file stays; the save's state does not outlive the call.
        onlyselect = 0;
        SaveFault = 1;
        CloseSaveOutput();
        savefile.clear();
        HandleCount.clear();
        if (dim)
            dim->sKeloFile = kept;
        throw;
    }
    onlyselect = 0;
    if (SaveTarget)
        CloseSaveOutput(); // a walk that ended before its closing steps
    const bool saved = SaveOk == 1;
    savefile.clear();
    ok = saved ? 1 : 0;
    if (dim) {
        if (saved)
            dim->IsChanged = false;
        dim->sKeloFile = kept;
    }
    HandleCount.clear();
    return saved;
}

// ---- Loading --------------------------------------------------------------------------------

namespace {

// A drawing written before its key, picture and extra-data rows went by
// handle number has them in record order: one row for each record, fewer
// than its highest handle once an item was erased. Such rows are moved to
// the handles their records carry, as a drawing written now has them.
template <class Store>
void RecordOrderRowsToHandles(Store& store, const std::vector<int32_t>& recordHandles)
{
    const int32_t rows = store.MaxItems();
    const int32_t highest = *std::max_element(recordHandles.begin(), recordHandles.end());
    if (rows == 0 || rows == highest || static_cast<size_t>(rows) != recordHandles.size() - 1)
        return;
    // A handle the control never gives is damage, not an erased item: moving
    // the rows would make one for every number up to it out of a few bytes.
    if (highest > cHandle::MaxHandle)
        return;
    // Row h of the new rows is the old row of the record with handle h
    // (the first one, should two carry it); 0 an empty row.
    std::vector<int32_t> byNumber(static_cast<size_t>(highest) + 1, 0);
    for (size_t i = recordHandles.size(); i-- > 1;)
        byNumber[static_cast<size_t>(recordHandles[i])] = static_cast<int32_t>(i);
    std::string payload;
    size_t used = 0;
    if (store.SavePayload(byNumber, payload))
        store.LoadPayload(payload, used);
}

// Where the pieces of a header item lie, read without changing anything.
struct HeaderShape {
    enum Kind { Refused, Damaged, Readable };
    Kind kind = Refused;      // Refused: not one of ours, one beep and nothing loaded
    float version = 0;
    bool withParts = false;   // version 2 with "(C)" and its header parts
    bool noParts = false;     // version 2 without "(C)": default palette and fonts
    std::string_view parts;
    std::string label;
    size_t singles = 0;       // where the twelve reals start
};

HeaderShape ShapeOfHeader(std::string_view item)
{
    HeaderShape h;
    if (item.substr(0, 3) != "KLO")
        return h;
    h.version = prgSxd4::ParseDrawingVersion(item);
    // The title field the writer makes is "[" + 40 characters + "]": all of
    // it is the title, so a title holding "[" or "]" comes back whole. A
    // field of another width is read as the text after its last "[".
    auto titleOf = [&h](std::string_view field, std::string_view text, size_t close) {
        if (field.size() == 42 && field.front() == '[' && field.back() == ']') {
            std::string_view title = field.substr(1, 40);
            while (!title.empty() && title.back() == ' ')
                title.remove_suffix(1);
            h.label = std::string(title);
            return;
        }
        int32_t position = static_cast<int32_t>(close) + 2;
        SxdCommandCalls::GiveMeLabel(text, position, h.label);
    };
    // The title before the first "]" + byte 0, the reals behind it.
    auto oldStyle = [&h, item, &titleOf]() {
        const size_t close = item.find(std::string_view("]\0", 2));
        if (close == std::string_view::npos) {
            h.kind = HeaderShape::Damaged;
            return h;
        }
        titleOf(close >= 41 ? item.substr(close - 41, 42) : std::string_view(), item, close);
        h.singles = close + 2;
        h.kind = HeaderShape::Readable;
        return h;
    };
    if (h.version == 1.0f)
        return oldStyle();
    const size_t sig = item.find(prgSxd4::MakerSignature);
    if (sig == std::string_view::npos)
        return h;
    const size_t tag = sig + prgSxd4::MakerSignature.size();
    if (item.substr(tag, 3) != "(C)") {
        h.noParts = true;
        return oldStyle();
    }
    h.kind = HeaderShape::Damaged;
    if (tag + 5 > item.size())
        return h;
    const int16_t L = LibMath::Bin2ToInt(item.substr(tag + 3, 2));
    if (L <= 0) {
        h.kind = HeaderShape::Refused;
        return h;
    }
    if (tag + 5 + static_cast<size_t>(L) > item.size())
        return h; // the parts pass their item
    h.parts = item.substr(tag + 5, static_cast<size_t>(L));
    for (std::string_view t : {"\\FONTS ", "\\COLORS ", "\\LAYERSSTATUS ", "\\LAYERS ", "\\TITLE "}) {
        std::string_view data;
        if (prgSxd4::HeaderPartData(h.parts, t, data) < 0)
            return h;
    }
    h.singles = tag + 5 + static_cast<size_t>(L) + 1;
    std::string_view title;
    prgSxd4::HeaderPartData(h.parts, "\\TITLE ", title);
    titleOf(title, h.parts, h.parts.size() - 1);
    h.withParts = true;
    h.kind = HeaderShape::Readable;
    return h;
}

// A front whose header item is no drawing header of ours: a whole first
// item the header check refuses, or a cut one whose bytes do not begin as
// "KLO" does. Such a file is refused by its header alone, whatever follows.
bool NotOurHeader(std::string_view front)
{
    std::string_view item;
    size_t next = 0;
    if (ItemAt(front, 0, item, next))
        return ShapeOfHeader(item).kind == HeaderShape::Refused;
    const std::string_view head = front.substr(std::min<size_t>(front.size(), 2), 3);
    return head != std::string_view("KLO").substr(0, head.size());
}

// The sizes of the section payloads, walked without building anything, so
// that a file is known whole before the drawing open now is touched. Each
// follows the layout its store writes.
class PayloadWalk {
public:
    explicit PayloadWalk(std::string_view bytes) : b_(bytes) {}
    size_t Used() const { return at_; }
    size_t Left() const { return b_.size() - at_; }
    bool Int16(int16_t& v)
    {
        if (Left() < 2)
            return false;
        v = static_cast<int16_t>(U16(reinterpret_cast<const uint8_t*>(b_.data() + at_)));
        at_ += 2;
        return true;
    }
    bool Int32(int32_t& v)
    {
        if (Left() < 4)
            return false;
        std::memcpy(&v, b_.data() + at_, 4); // little-endian, as the files are
        at_ += 4;
        return true;
    }
    bool Skip(size_t n)
    {
        if (Left() < n)
            return false;
        at_ += n;
        return true;
    }
    // Passes the counts of 0 that come next, at most max, and answers how many.
    size_t SkipZeroCounts(size_t max)
    {
        const size_t n = StreamSupport::ZeroCounts(b_.substr(at_), max);
        at_ += 2 * n;
        return n;
    }
    bool Counted16()
    {
        int16_t n = 0;
        return Int16(n) && n >= 0 && Skip(static_cast<size_t>(n));
    }

private:
    std::string_view b_;
    size_t at_ = 0;
};

enum class Section { Coordinates, Blocks, Wmf, Bmp, Keys, MetaRecords, ExtraData, LineStyles, Properties, KeloProperties };

bool PayloadSize(Section section, std::string_view bytes, size_t& used)
{
    PayloadWalk in(bytes);
    int32_t count = 0;
    bool ok = true;
    switch (section) {
    case Section::LineStyles: {
        int16_t n = 0;
        ok = in.Int16(n) && n >= 0;
        for (int16_t i = 0; ok && i < n; ++i)
            ok = in.Counted16();
        break;
    }
    case Section::Properties:
        ok = in.Skip(32); // five Integers, two Singles, an Integer, three Singles
        break;
    case Section::KeloProperties:
        ok = in.Int32(count) && count >= 0;
        for (int32_t i = 0; ok && i < count; ++i) {
            int32_t id = 0;
            ok = in.Int32(id) && (id == 1 || id == 2) && in.Skip(4);
        }
        break;
    case Section::Keys:
    case Section::ExtraData: {
        ok = in.Int32(count) && count >= 0;
        int16_t last = 0;
        if (ok && count > 0)
            ok = in.Int16(last) && last >= 0;
        // Row by row, column by column: count * (last + 1) counted texts.
        const size_t cells = ok ? static_cast<size_t>(count) * (static_cast<size_t>(last) + 1) : 0;
        for (size_t c = 0; ok && c < cells; ++c) {
            c += in.SkipZeroCounts(cells - c);
            if (c < cells)
                ok = in.Counted16();
        }
        break;
    }
    case Section::MetaRecords:
        ok = in.Int32(count) && count >= 0;
        for (int32_t i = 0; ok && i < count; ++i) {
            i += static_cast<int32_t>(in.SkipZeroCounts(static_cast<size_t>(count - i))); // rows without data
            if (i == count)
                break;
            int16_t upper = 0;
            ok = in.Int16(upper) && upper >= 0 && (upper == 0 || in.Skip(static_cast<size_t>(upper) + 1));
        }
        break;
    default: { // the memory stream sections
        constexpr int16_t byteArray = 8209, oneDimension = 1;
        ok = in.Int32(count) && count >= 0;
        for (int32_t i = 0; ok && i < count; ++i) {
            int16_t tag = 0, dims = 0, enabled = 0;
            int32_t type = 0, length = 0, elements = 0, lower = 0;
            ok = in.Counted16() && in.Int32(type) && in.Int32(length) && in.Int16(enabled) && in.Int16(tag) &&
                 tag == byteArray && in.Int16(dims) && dims == oneDimension && in.Int32(elements) && elements >= 0 &&
                 in.Int32(lower) && in.Skip(static_cast<size_t>(elements));
        }
        break;
    }
    }
    used = in.Used();
    return ok;
}

// A drawing file taken apart and checked before anything is loaded: where
// its pieces lie in the file.
struct DrawingPlan {
    struct Piece {
        size_t at = 0;
        size_t size = 0;
        std::string_view Of(std::string_view bytes) const { return bytes.substr(at, size); }
    };
    struct Payload {
        Section section;
        Piece piece;
    };
    Piece header;
    std::vector<Payload> payloads;
    size_t runsAt = 0; // where the record runs begin
    // A plan of the front read so far goes on from here when more is read:
    // 0 before the header item, else the next item of the section block.
    size_t next = 0;
};

bool SectionOf(std::string_view item, Section& section)
{
    static constexpr std::pair<std::string_view, Section> names[] = {
        {"COORDINATES", Section::Coordinates}, {"BLOCKS", Section::Blocks},     {"WMF", Section::Wmf},
        {"BMP", Section::Bmp},                 {"KEYS", Section::Keys},         {"METARECORDS", Section::MetaRecords},
        {"EXTRADATA", Section::ExtraData},     {"LINESTYLES", Section::LineStyles},
        {"PROPERTIES", Section::Properties},   {"KELOPROPERTIES", Section::KeloProperties}};
    if (item.size() < 3 || item[0] != '\\' || item.back() != 1)
        return false;
    const std::string_view name = item.substr(1, item.size() - 2);
    for (const auto& [n, s] : names)
        if (n == name) {
            section = s;
            return true;
        }
    return false;
}

enum class Planned { Whole, Refused, ReadMore };

// Refused when the file cannot load: empty, a cut or damaged header item, a
// flagged payload that does not read whole, a section block without its
// "\ENDHEADER". The record runs are checked as they load (NextRun): a fault
// among them is not one, the whole records before it still load.
//
// bytes is the front of the file, or all of it when whole. Where the front
// ends too soon (or where the answer could hang on bytes past it, as a jump
// to the last "\ENDHEADER" of the file does) the answer is ReadMore, and a
// call with more of the file goes on where this one stopped; what a front
// plans is planned the same over the whole file.
Planned PlanDrawing(std::string_view bytes, bool whole, DrawingPlan& plan)
{
    const Planned refused = whole ? Planned::Refused : Planned::ReadMore;
    std::string_view item;
    size_t next = 0;
    if (plan.next == 0) {
        if (bytes.empty() || !ItemAt(bytes, 0, item, next))
            return refused;
        // The section block, unless the runs follow the header directly (a
        // block file) or nothing follows it.
        std::string_view first;
        size_t after = 0;
        const bool firstWhole = ItemAt(bytes, next, first, after);
        if (!whole && !firstWhole)
            return Planned::ReadMore;
        plan.header = {2, item.size()};
        if ((whole && next == bytes.size()) || (firstWhole && first.size() == 2)) {
            plan.runsAt = next;
            return Planned::Whole;
        }
        plan.next = next;
    }
    size_t pos = plan.next;
    bool jumped = false;
    for (;;) {
        plan.next = pos;
        if (!ItemAt(bytes, pos, item, next))
            return refused; // cut, or no "\ENDHEADER"
        if (item == std::string_view("\\ENDHEADER\0", 11)) {
            pos = next;
            break;
        }
        Section section{};
        size_t used = 0;
        bool jump = false;
        if (SectionOf(item, section)) {
            if (PayloadSize(section, bytes.substr(next), used)) {
                plan.payloads.push_back({section, {next, used}});
                pos = next + used;
                continue;
            }
            // Only ids 1 and 2 of "\KELOPROPERTIES" have a known width: the
            // ids are read one by one as far as they go (ApplyKeloProperties)
            // and the reader goes on at the block's end.
            if (!whole || section != Section::KeloProperties)
                return refused;
            plan.payloads.push_back({section, {next, bytes.size() - next}});
            jump = true;
        } else if (item.empty() && !jumped) {
            if (!whole)
                return Planned::ReadMore;
            jump = true;
        }
        if (jump && !jumped) {
            jumped = true;
            const auto end = static_cast<size_t>(prgSxd4::FindEndHeader(bytes));
            if (end > pos) {
                pos = end;
                break;
            }
            if (section == Section::KeloProperties && !item.empty()) {
                // No record run follows the block: it ends at its own marker.
                static constexpr std::string_view endItem("\x0d\x00\\ENDHEADER\0", 13);
                const size_t at = bytes.find(endItem, next);
                if (at == std::string_view::npos)
                    return Planned::Refused;
                pos = at + endItem.size();
                break;
            }
        }
        pos = next;
    }
    plan.runsAt = pos;
    return Planned::Whole;
}

// The drawing file, read front first and then piece by piece. The front
// (the header item and the section block) is read whole, in growing steps,
// while it is taken apart; the record runs then pass through a window that
// stays in the processor's cache while each run is checked and copied into
// its page, so that the file's bytes cross the memory once.
class DrawingReader {
public:
    DrawingReader() = default;
    DrawingReader(const DrawingReader&) = delete;
    DrawingReader& operator=(const DrawingReader&) = delete;
    ~DrawingReader()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // False when the file cannot be opened, sized or its first bytes read.
    bool Open(const std::string& path)
    {
        do
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            return false;
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        if (end < 0)
            return false;
        size_ = static_cast<size_t>(end);
        return Resize(std::min(size_, kFront)) && Fill();
    }
    size_t Size() const { return size_; }
    // The bytes read from the start of the file, until the runs are read.
    std::string_view Front() const { return std::string_view(buffer_.get(), have_); }
    bool FrontIsWhole() const { return have_ == size_; }
    // Reads as much again of the front. False when a read fails.
    bool ReadMoreFront() { return Resize(std::min(size_, 2 * cap_)) && Fill(); }

    // The file's bytes from pos on, n of them or to the end of the file; the
    // view lasts until the next call. A read that fails ends the file there,
    // as if it were cut.
    std::string_view At(size_t pos, size_t n)
    {
        if (pos >= size_)
            return {};
        if (pos < begin_ || pos + std::min(n, size_ - pos) > begin_ + have_) {
            // The bytes still to come move to the front of the window.
            const size_t keep = pos >= begin_ && pos < begin_ + have_ ? begin_ + have_ - pos : 0;
            const char* from = keep != 0 ? buffer_.get() + (pos - begin_) : nullptr;
            const size_t cap = std::max(kWindow, n);
            if (cap_ != cap) {
                std::unique_ptr<char[]> window(new (std::nothrow) char[cap]);
                if (!window) {
                    size_ = pos; // no room to read on: the file ends here
                    return {};
                }
                if (keep != 0)
                    std::memcpy(window.get(), from, keep);
                buffer_ = std::move(window);
                cap_ = cap;
            } else if (keep != 0) {
                std::memmove(buffer_.get(), from, keep);
            }
            begin_ = pos;
            have_ = keep;
            if (!Fill())
                size_ = begin_ + have_;
        }
        return std::string_view(buffer_.get() + (pos - begin_), std::min(n, size_ - pos));
    }

private:
    // The front's first read, and the window of the runs.
    static constexpr size_t kFront = 1024 * 1024;
    static constexpr size_t kWindow = 256 * 1024;

    // Room for cap bytes, the bytes read so far kept (never cleared first).
    bool Resize(size_t cap)
    {
        std::unique_ptr<char[]> grown(new (std::nothrow) char[std::max<size_t>(cap, 1)]);
        if (!grown)
            return false;
        if (have_ != 0)
            std::memcpy(grown.get(), buffer_.get(), have_);
        buffer_ = std::move(grown);
        cap_ = cap;
        return true;
    }
    // Reads on to the end of the room or of the file. False when a read
    // fails or the file ends before its size.
    bool Fill()
    {
        const size_t want = std::min(cap_, size_ - begin_);
        while (have_ < want) {
            const ssize_t n = ::pread(fd_, buffer_.get() + have_, want - have_, static_cast<off_t>(begin_ + have_));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            have_ += static_cast<size_t>(n);
        }
        return true;
    }

    int fd_ = -1;
    size_t size_ = 0;
    std::unique_ptr<char[]> buffer_;
    size_t cap_ = 0;
    size_t begin_ = 0; // the file position of the buffer's first byte
    size_t have_ = 0;  // the bytes read into the buffer
};

// The next record run from pos on (items that are no run are passed), its
// bytes in all (the end of the file may cut them short), pos behind it.
// False at the end of the file, and at a fault before any record (cut set).
bool NextRun(DrawingReader& file, size_t& pos, std::string_view& all, bool& cut)
{
    all = {};
    while (pos < file.Size()) {
        // An item is never longer than 32,767 bytes: all of it is at hand.
        const std::string_view bytes = file.At(pos, 32767);
        std::string_view item;
        size_t next = 0;
        if (!ItemAt(bytes, 0, item, next)) {
            cut = true;
            return false;
        }
        pos += next;
        if (item.size() != 2)
            continue; // not a run: skipped
        const auto count = static_cast<uint16_t>(LibMath::Bin2ToInt(item));
        if (count == 0)
            continue; // an empty run holds nothing
        all = file.At(pos, count);
        cut = all.size() < count || count > prgSxd4::MaxRunBytes;
        pos += all.size();
        if (count > prgSxd4::MaxRunBytes)
            all = {}; // a run longer than a page gives nothing
        return true;
    }
    return false;
}

} // namespace

void cModSxd::LoadHeaderItem(std::string_view item)
{
    cKeloDim* dim = parts_.KeloDim;
    cKeloProp* prop = parts_.KeloProp;
    const HeaderShape h = ShapeOfHeader(item);
    if (!dim || !prop || h.kind != HeaderShape::Readable)
        return;
    dim->DrawVersion(h.version);
    const LibMath::Settings& s = parts_.Conversion();
    if (h.version == 1.0f) {
        dim->Properties_On = false;
    } else {
        dim->DrawVersion(2.0f);
        dim->Properties_On = true;
    }
    if (h.noParts) {
        prop->InitPalette();
        prop->InitFonts();
    } else if (h.withParts) {
        std::vector<int32_t> palette;
        if (!(prgSxd4::ReadColorsPart(h.parts, palette) && prop->SetPalette(palette)))
            prop->InitPalette();
        std::vector<std::string> fonts;
        std::vector<int32_t> sets;
        bool fontsSet = false;
        if (prgSxd4::ReadFontsPart(h.parts, fonts, sets)) {
            for (std::string& f : fonts)
                f = LibMath::StrConvLCID(s, f, 64);
            fontsSet = prop->SetFonts(fonts, sets);
        }
        if (!fontsSet)
            prop->InitFonts();
        std::vector<std::string> names;
        std::vector<int16_t> states;
        bool layersSet = false;
        if (prgSxd4::ReadLayersPart(h.parts, names)) {
            for (std::string& n : names)
                n = LibMath::StrConvLCID(s, n, 64);
            prgSxd4::ReadLayersStatusPart(h.parts, states);
            layersSet = prop->SetLayers(names, states);
        }
        if (!layersSet)
            prop->InitLayers();
    }
    sTitle = LibMath::StrConvLCID(s, h.label, 64);
    float v[12] = {};
    // A real that is no number (a damaged header) reads as 0, as a missing
    // one does: the extents and the view grow from it by comparisons, which
    // a NaN or an infinity would never let go of.
    for (size_t i = 0; i < 12; ++i)
        if (h.singles + 4 * i + 4 <= item.size()) {
            v[i] = LibMath::Bin4ToSingle(s, item.substr(h.singles + 4 * i, 4));
            if (!std::isfinite(v[i]))
                v[i] = 0;
        }
    dmaxx = v[0], dminx = v[1], dmaxy = v[2], dminy = v[3], dmaxz = v[4], dminz = v[5];
    wdmaxx = v[6], wdminx = v[7], wdmaxy = v[8], wdminy = v[9], wdmaxz = v[10], wdminz = v[11];
    Normalise(dmaxx, dminx);
    Normalise(dmaxy, dminy);
    Normalise(dmaxz, dminz);
    Normalise(wdmaxx, wdminx);
    Normalise(wdmaxy, wdminy);
    Normalise(wdmaxz, wdminz);
}

bool cModSxd::LOADsxdFile(const std::string& sxdfl)
{
    unloadedFile_.clear();
    if (sxdfl.empty())
        return true;
    std::string path = sxdfl;
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->GiveMeFile(sxdfl, path);
    const std::string named = path;
    path = prgSxd4::FindFileNoCase(path);
    cKeloDim* dim = parts_.KeloDim;
    cKeloProp* prop = parts_.KeloProp;
    cHandle* handles = parts_.Handle;
    if (!LibFileIO::FileExists(path)) {
        KeysLoaded = 0;
        ExtraDataLoaded = 0;
        dmaxx = dminx = dmaxy = dminy = dmaxz = dminz = 0;
        if (HasLinks())
            Links().SxdWindowSize();
        if (dim) {
            // A new drawing: it is saved as version 2.00, so its records are
            // IEEE from the first one on, whatever the drawing before it was.
            dim->DrawVersion(2.0f);
            dim->Properties_On = true;
        }
        return true;
    }
    // Every way out below but the last is a file that did not load whole.
    unloadedFile_ = named;
    DrawingReader read;
    if (!read.Open(path)) {
        LibGen::Beep();
        return false;
    }
    auto fault = [this, &path](DamagedText what) {
        LibGen::ShowMessage(path + DamagedFileText(parts_, what), "LOADsxdFile", LibGen::MsgCritical);
        return false;
    };
    constexpr DamagedText nothingLoaded = DamagedNothingLoaded;
    constexpr DamagedText readToFault = DamagedReadToFault;
    if (NotOurHeader(read.Front())) {
        LibGen::Beep();
        return false;
    }
    // The front of the file is checked first: a file that cannot load leaves
    // the drawing open now and its settings as they are.
    DrawingPlan plan;
    Planned planned;
    while ((planned = PlanDrawing(read.Front(), read.FrontIsWhole(), plan)) == Planned::ReadMore)
        if (!read.ReadMoreFront()) {
            LibGen::Beep();
            return false;
        }
    if (planned == Planned::Refused)
        return fault(nothingLoaded);
    const std::string_view front = read.Front();
    const std::string_view headerItem = plan.header.Of(front);
    const HeaderShape header = ShapeOfHeader(headerItem);
    if (header.kind == HeaderShape::Refused || !dim || !prop) {
        LibGen::Beep();
        return false;
    }
    if (header.kind == HeaderShape::Damaged)
        return fault(nothingLoaded);

    KeysLoaded = 0;
    ExtraDataLoaded = 0;
    dmaxx = dminx = dmaxy = dminy = dmaxz = dminz = 0;
    if (HasLinks())
        Links().SxdWindowSize();
    Builder.BeginAdd();
    if (dim)
        dim->IsChanged = false;
    LoadHeaderItem(headerItem);
    bool loaded = true;
    bool keysRead = false, picturesRead = false, extraRead = false;
    for (const DrawingPlan::Payload& p : plan.payloads) {
        const std::string_view data = p.piece.Of(front);
        size_t used = 0;
        auto memLoad = [&](cMemStream* m) { return !m || m->LoadPayload(data, used); };
        switch (p.section) {
        case Section::Coordinates: loaded = memLoad(parts_.CoordinatesMem); break;
        case Section::Blocks: loaded = memLoad(parts_.BlocksMem); break;
        case Section::Wmf: loaded = memLoad(parts_.WMFMem); break;
        case Section::Bmp: loaded = memLoad(parts_.BMPMem); break;
        case Section::Keys:
        case Section::MetaRecords:
            if (handles && p.section == Section::Keys) {
                handles->oKeys.Enabled(true);
                loaded = keysRead = handles->oKeys.LoadPayload(data, used);
            } else if (handles) {
                handles->oMetafile.Enabled(true);
                loaded = picturesRead = handles->oMetafile.LoadPayload(data, used);
            }
            KeysLoaded = handles && loaded ? -1 : KeysLoaded;
            break;
        case Section::ExtraData:
            if (handles) {
                handles->oExtraData.Enabled(true);
                loaded = extraRead = handles->oExtraData.LoadPayload(data, used);
                ExtraDataLoaded = loaded ? -1 : ExtraDataLoaded;
            }
            break;
        case Section::LineStyles: loaded = !prop || prop->LoadLineStylesPayload(data, used); break;
        case Section::Properties: loaded = !prop || prop->LoadPropertiesPayload(data, used); break;
        case Section::KeloProperties:
            if (prop)
                ApplyKeloProperties(data, *prop);
            break;
        }
        if (!loaded)
            return fault(readToFault);
    }
    // Each run is checked just before it loads, while its bytes are still at
    // hand in the cache, and the same walk finds where the page cuts it. A
    // run with a fault gives the whole records before it, with cut set.
    bool cut = false;
    std::string_view all;
    // The records' handles are listed only for a drawing with rows to place.
    const bool rowsToPlace = handles && (keysRead || picturesRead || extraRead);
    std::vector<int32_t> recordHandles(1, 0);
    for (size_t pos = plan.runsAt; !cut && NextRun(read, pos, all, cut);) {
        const int64_t room = PageRoom();
        // The cut leaves no more than the room behind it; none when all fits.
        auto cutFrom = [room](size_t bytes) {
            return static_cast<int64_t>(bytes) > room ? bytes - static_cast<size_t>(std::max<int64_t>(room, 0)) : 0;
        };
        bool whole = false;
        size_t pageCut = 0;
        int32_t highest = 0;
        const size_t good = prgSxd4::CheckRunRecords(all, whole, cutFrom(all.size()), pageCut, highest);
        cut = cut || !whole;
        if (good == 0)
            continue;
        const std::string_view run = all.substr(0, good);
        if (!whole) // the cut is found again over the records that load
            prgSxd4::CheckRunRecords(run, whole, cutFrom(good), pageCut, highest);
        // The loaded items keep their handles: new ones are counted on from
        // the highest, so that no two items share one.
        if (handles && highest > handles->Handle())
            handles->Handle(highest);
        if (!WriteCheckedRun(std::span(reinterpret_cast<const uint8_t*>(run.data()), run.size()), pageCut))
            return fault(readToFault);
        if (rowsToPlace)
            prgSxd4::AppendRunHandles(run, run.size(), recordHandles);
    }
    if (rowsToPlace) {
        if (keysRead)
            RecordOrderRowsToHandles(handles->oKeys, recordHandles);
        if (picturesRead)
            RecordOrderRowsToHandles(handles->oMetafile, recordHandles);
        if (extraRead)
            RecordOrderRowsToHandles(handles->oExtraData, recordHandles);
    }
    if (cut)
        return fault(readToFault);
    unloadedFile_.clear();
    // The block folder and the \BLOCKS entries keep only what the loaded
    // records use, listed now, before anything else changes the drawing.
    KeepUsedBlockFiles();
    return true;
}
