// Reading a text DXF file into the entity lists and tables, and the import
// around it.
#include "control/exchange/dxf/AcadIn.h"

#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/StreamSupport.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/exchange/dxf/DxfTarget.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The reader states (the kind of the entity collected in them).
constexpr int16_t AcadNothing = 0, AcadBlock = 8, AcadLayer = 9, AcadExtMin = 25, AcadExtMax = 26;
// A SPLINE: its own state, stored as a polyline.
constexpr int16_t AcadSpline = 11, AcadPolyline = 3;

// The state a code-0 value enters, -1 for a value that leaves it.
int16_t AcadStateOf(std::string_view v)
{
    if (v == "LINE")
        return 1;
    if (v == "SOLID")
        return 2;
    if (v == "LWPOLYLINE" || v == "POLYLINE")
        return AcadPolyline;
    if (v == "TEXT" || v == "ATTRIB" || v == "ATTDEF")
        return 4;
    if (v == "CIRCLE")
        return 5;
    if (v == "ARC")
        return 6;
    if (v == "INSERT" || v == "DIMENSION")
        return 7;
    if (v == "BLOCK")
        return AcadBlock;
    if (v == "LAYER")
        return AcadLayer;
    if (v == "POINT")
        return 10;
    if (v == "SPLINE")
        return AcadSpline;
    if (v == "ENDBLK")
        return AcadNothing;
    return -1;
}

bool AcadBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A number text beyond the range of a double: too large (infinite) or too
// small (0), by the place of its first significant digit.
double AcadBeyondRange(const std::string& num)
{
    const size_t e = num.find('e');
    const std::string mantissa = num.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        const char* b = num.data() + e + 1;
        const bool down = *b == '-';
        if (*b == '+' || *b == '-')
            ++b;
        if (std::from_chars(b, num.data() + num.size(), exponent).ec != std::errc())
            exponent = LLONG_MAX / 4;
        if (down)
            exponent = -exponent;
    }
    const size_t point = mantissa.find('.');
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos)
        return 0;
    const long long place = point == std::string::npos || first < point
        ? static_cast<long long>((point == std::string::npos ? mantissa.size() : point) - first)
        : -static_cast<long long>(first - point - 1);
    return place + exponent > 0 ? HUGE_VAL : 0.0;
}

// The runtime's Val over bytes: blanks, tabs and line ends are skipped
// anywhere; "&H" and "&O" read hexadecimal and octal; else a sign, digits
// with one point, and an exponent after E or D; anything else ends the
// number, and no digits give 0.
double AcadVal(std::string_view s)
{
    size_t i = 0;
    const size_t n = s.size();
    auto next = [&](size_t& at) {
        while (at < n && AcadBlank(s[at]))
            ++at;
        return at < n;
    };
    if (!next(i))
        return 0;
    if (s[i] == '&') {
        size_t j = i + 1;
        if (!next(j))
            return 0;
        const char k = static_cast<char>(s[j] | 0x20);
        const int base = k == 'h' ? 16 : (k == 'o' ? 8 : 0);
        if (base == 0)
            return 0;
        ++j;
        uint64_t u = 0;
        int digits = 0;
        while (next(j)) {
            const char c = s[j];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                d = (c | 0x20) - 'a' + 10;
            if (d < 0 || d >= base)
                break;
            u = (u * static_cast<uint64_t>(base) + static_cast<uint64_t>(d)) & 0xFFFFFFFFull;
            ++digits;
            ++j;
        }
        if (digits == 0)
            return 0;
        if (base == 16 && digits <= 4)
            return static_cast<int16_t>(static_cast<uint16_t>(u));
        return static_cast<int32_t>(static_cast<uint32_t>(u));
    }
    std::string num;
    bool negative = false;
    if (s[i] == '-' || s[i] == '+') {
        negative = s[i] == '-';
        ++i;
    }
    bool point = false, digit = false;
    while (next(i)) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' || point)
            break;
        else
            point = true;
        num.push_back(c);
        ++i;
    }
    if (!digit)
        return 0;
    if (next(i) && ((s[i] | 0x20) == 'e' || (s[i] | 0x20) == 'd')) {
        std::string ex = "e";
        size_t j = i + 1;
        if (next(j) && (s[j] == '+' || s[j] == '-')) {
            ex.push_back(s[j]);
            ++j;
        }
        bool expDigit = false;
        while (next(j) && s[j] >= '0' && s[j] <= '9') {
            ex.push_back(s[j]);
            expDigit = true;
            ++j;
        }
        if (expDigit)
            num += ex;
    }
    double v = 0;
    const auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        v = AcadBeyondRange(num);
    return negative ? -v : v;
}

// A number into a 4-byte real; beyond its range the runtime's overflow.
float AcadSingle(std::string_view s)
{
    const double v = AcadVal(s);
    if (std::fabs(v) > FLT_MAX)
        throw rt::Error(6);
    return static_cast<float>(v);
}

int16_t AcadInt16(std::string_view s)
{
    return rt::CInt(AcadVal(s));
}

// A $ACADVER of AC1021 or later: from that version on a DXF file holds its
// strings in UTF-8, and the code page its header still names says nothing of
// them. Older files (and files without a version) are in the code page.
bool AcadUtf8Version(std::string_view v)
{
    if (v.size() != 6 || v.substr(0, 2) != "AC")
        return false;
    int number = 0;
    const auto r = std::from_chars(v.data() + 2, v.data() + v.size(), number);
    return r.ec == std::errc() && r.ptr == v.data() + v.size() && number >= 1021;
}

} // namespace

// The file's lines: a line ends at CR, CR LF or LF.
struct AcadIn::Pairs {
    std::string_view bytes;
    size_t pos = 0;
    bool Line(std::string_view& line)
    {
        if (pos >= bytes.size())
            return false;
        const size_t start = pos;
        const char* p = bytes.data();
        const size_t n = bytes.size();
        size_t i = pos;
        while (i < n && p[i] != '\r' && p[i] != '\n')
            ++i;
        line = bytes.substr(start, i - start);
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        pos = i < n ? i + 1 : n;
        return true;
    }
};

AcadIn::AcadIn() = default;
AcadIn::~AcadIn() = default;

std::unique_ptr<DxfTarget> AcadIn::MakeTarget(const KeloParts& parts)
{
    return std::make_unique<NavTarget>(parts);
}

bool AcadIn::ImportDXFFile(const std::string& sDxfFile, float pInsX, float pInsY, float pInsZ,
                           const std::string& sLayerNames, const rt::OneBased<std::string>& sDxfProperties,
                           bool fNoText, bool fNoBlock, bool fNoDimension, int32_t myIndex)
{
    if (!LibFileIO::FileExists(sDxfFile))
        return false;
    const KeloParts& parts = prgGlobals::PartsOf(myIndex);
    const LibMath::Settings& settings = parts.Conversion();
    options_ = DxfOptions{};
    options_.codePage = LibMath::CodePageOf(settings);
    options_.layerNames =
        StreamSupport::UpperBytes(LibMath::StrConvLCID(settings, sLayerNames, 128), options_.codePage);
    options_.properties = sDxfProperties;
    options_.noText = fNoText;
    options_.noBlock = fNoBlock;
    options_.noDimension = fNoDimension;
    std::unique_ptr<DxfTarget> target = MakeTarget(parts);
    cKeloProp& prop = target->Prop();
    const int16_t layer = prop.LayerPen();
    // No item is drawn while the import runs; the setting comes back on
    // every road out, a creator's error included.
    struct KeepRedraw {
        cKeloProp& prop;
        const KeloBool kept = prop.AutoRedraw();
        ~KeepRedraw() { prop.AutoRedraw(kept); }
    } keep{prop};
    prop.AutoRedraw(0);
    layer_ = layer;
    return ReadDXFFile(sDxfFile, pInsX, pInsY, pInsZ, *target);
}

bool AcadIn::ReadDXFFile(const std::string& file, float pInsX, float pInsY, float pInsZ, DxfTarget& target)
{
    if (file.empty() || !LibFileIO::FileExists(file))
        return false;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return false;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return false;
        ImportDXFBytes(bytes, pInsX, pInsY, pInsZ, options_, layer_, target);
        return true;
    } catch (const std::exception&) {
        // A fault of reading, measuring or writing ends the import; the
        // items written before it stay in the drawing.
        return false;
    }
}

void AcadIn::ImportDXFBytes(std::string_view bytes, float pInsX, float pInsY, float pInsZ, const DxfOptions& options,
                            int16_t layer, DxfTarget& target)
{
    options_ = options;
    layer_ = layer;
    target_ = &target;
    struct Release {
        DxfTarget*& target;
        ~Release() { target = nullptr; }
    } release{target_};
    ReadDXFBytes(bytes);
    PlaceDrawing();
    WriteDXFDrawing(pInsX - minX_, pInsY - minY_, pInsZ);
}

// ---- Reading ---------------------------------------------------------------------------------

bool AcadIn::ReadGroupPair(Pairs& in, int16_t& code, std::string_view& value)
{
    std::string_view codeLine;
    if (!in.Line(codeLine) || !in.Line(value))
        return false;
    code = AcadInt16(codeLine);
    return true;
}

void AcadIn::ReadDXFBytes(std::string_view bytes)
{
    // One object reads one file at a time: nothing of an earlier file stays.
    main_.clear();
    blockList_.clear();
    blocks_.clear();
    layers_.clear();
    blockIndex_.clear();
    layerIndex_.clear();
    members_.clear();
    allMain_.clear();
    extentsKnown_ = false;
    utf8_ = false;
    minX_ = minY_ = maxX_ = maxY_ = 0;
    state_ = AcadNothing;
    buffer_.clear();
    fit_.clear();
    c_ = Collected{};
    blockName_.clear();
    listedLayer_.clear();
    listedAnswer_ = false;

    Pairs in{bytes};
    int16_t code = 0;
    std::string_view value;
    bool version = false; // the pair after "$ACADVER" names the version
    while (ReadGroupPair(in, code, value)) {
        if (value == "EOF")
            break;
        if (code == 9) {
            version = value == "$ACADVER";
        } else if (version) {
            if (code == 1)
                utf8_ = AcadUtf8Version(value);
            version = false;
        }
        if (code == 9 && value == "$EXTMIN") {
            buffer_.clear();
            state_ = AcadExtMin;
            continue;
        }
        if (code == 9 && value == "$EXTMAX") {
            state_ = AcadExtMax;
            continue;
        }
        if (state_ != AcadLayer && HoldsPoint()) {
            if ((code == 0 && value != "VERTEX" && state_ != AcadNothing && state_ != AcadBlock) || value == "SEQEND")
                StoreDXFEntity();
        }
        if (state_ == AcadLayer && code == 0) {
            AddDXFLayer(c_.layer, c_.colour);
            c_.layer.clear();
            c_.colour = 0;
        }
        if (code == 0) {
            const int16_t next = AcadStateOf(value);
            if (next >= 0) {
                // An entity starts with no fields and, like a block, with no
                // points: the tables read before it (a text style's slant, a
                // dimension style's sizes in groups 40 to 42, a named view's
                // points) would otherwise turn, scale or place the first
                // entity of the blocks, or of the drawing, that lacks them.
                if (next != AcadNothing && next != AcadBlock && next != AcadLayer) {
                    c_ = Collected{};
                    c_.dimension = value == "DIMENSION";
                    // Lines, points, 3D polylines and dimensions give
                    // world coordinates, whatever extrusion they carry.
                    c_.planar = value == "CIRCLE" || value == "ARC" || value == "LWPOLYLINE" || value == "TEXT" ||
                                value == "ATTRIB" || value == "ATTDEF" || value == "INSERT" || value == "SOLID";
                }
                if (value == "POLYLINE" && !ScanPolylineHeader(in))
                    return;
                if (value == "POLYLINE" && !c_.vertices) {
                    // No vertices: nothing to collect; the pair that ended
                    // the header is read next, as it stands.
                    buffer_.clear();
                    fit_.clear();
                    state_ = AcadNothing;
                    continue;
                }
                if (value != "ENDBLK") {
                    buffer_.clear();
                    fit_.clear();
                }
                if (value == "ENDBLK")
                    blockName_.clear();
                state_ = next;
                continue;
            }
            if (value == "VERTEX")
                vertexStart_ = buffer_.size();
            // A block's header ends at its first entity: one the reader
            // passes over (a multi-line text, a hatch, a 3D face) is passed
            // over with all its groups, which would otherwise be read as the
            // header's and move the block's base point.
            if (state_ == AcadBlock)
                state_ = AcadNothing;
        }
        if (state_ != AcadNothing && code >= 1 && code <= 80)
            Field(code, value);
        else if (c_.planar && state_ != AcadNothing && (code == 210 || code == 220 || code == 230))
            Normal(code, value);
    }
}

void AcadIn::Normal(int16_t code, std::string_view value)
{
    // Only its direction counts: a value beyond a Single is no reason to
    // refuse the file.
    const double v = std::clamp(AcadVal(value), -double(FLT_MAX), double(FLT_MAX));
    (code == 210 ? c_.normalX : code == 220 ? c_.normalY : c_.normalZ) = static_cast<float>(v);
}

// The header of a POLYLINE up to its first code-0 pair: widths, flags and
// the extrusion; every other group of it is skipped. A header that ends at
// anything but a VERTEX has no vertices: that pair is left to be read again,
// so that an empty polyline takes none of the entities after it. False when
// the file's "EOF" came first.
bool AcadIn::ScanPolylineHeader(Pairs& in)
{
    int16_t code = 0;
    std::string_view value;
    for (;;) {
        const size_t before = in.pos;
        if (!ReadGroupPair(in, code, value))
            throw rt::Error(62); // input past end of file
        if (code == 0 && value != "VERTEX" && value != "EOF") {
            in.pos = before;
            return true;
        }
        if (value == "VERTEX") {
            // A 3D polyline or a mesh gives world coordinates; another
            // polyline lies in its own plane.
            c_.planar = (c_.flags & (8 | 16 | 64)) == 0;
            c_.vertices = true;
            return true;
        }
        if (value == "EOF")
            return false;
        if (code == 210 || code == 220 || code == 230)
            Normal(code, value);
        else if (code == 40)
            c_.startWidth = AcadSingle(value);
        else if (code == 41)
            c_.endWidth = AcadSingle(value);
        else if (code == 70)
            c_.flags = AcadInt16(value);
    }
}

void AcadIn::Field(int16_t code, std::string_view value)
{
    const bool blockBase = state_ == AcadBlock && !blocks_.empty();
    if (code >= 10 && code <= 39 && state_ == AcadSpline) {
        // A SPLINE's control points (10/20/30) and fit points (11/21/31);
        // its tangents and every other point group are not points of it.
        std::vector<DXFPoint>* list = code % 10 == 0 ? &buffer_ : code % 10 == 1 ? &fit_ : nullptr;
        if (!list)
            return;
        if (code < 20)
            list->push_back({AcadSingle(value), 0, 0});
        else if (!list->empty())
            (code < 30 ? list->back().y : list->back().z) = AcadSingle(value);
        return;
    }
    switch (code) {
    case 1:
        c_.text = value;
        return;
    case 2:
        if (state_ == AcadBlock) {
            blockName_ = value;
            blockIndex_.try_emplace(std::string(value), blocks_.size());
            blocks_.push_back({std::string(value), 0, 0});
        } else if (state_ == 7) {
            c_.block = value;
        } else if (state_ == AcadLayer) {
            c_.layer = value;
        }
        return;
    case 8:
        c_.layer = value;
        return;
    case 40:
        c_.height = AcadSingle(value);
        return;
    case 41:
        c_.scaleX = AcadSingle(value);
        return;
    case 42:
        c_.scaleY = AcadSingle(value);
        return;
    case 50:
        c_.angle = AcadSingle(value);
        return;
    case 51:
        c_.endAngle = AcadSingle(value);
        return;
    case 62:
        c_.colour = AcadInt16(value);
        return;
    case 70:
        if ((state_ == AcadPolyline && !c_.vertices) || state_ == AcadSpline) {
            c_.flags = AcadInt16(value);
        } else if (state_ == AcadPolyline) {
            // A polyface mesh's face record (128 without 64) holds the
            // indexes of its corners, its own point no corner of the mesh.
            const int16_t vertex = AcadInt16(value);
            if ((vertex & 128) != 0 && (vertex & 64) == 0)
                buffer_.resize(std::min(buffer_.size(), vertexStart_));
        }
        return;
    default:
        break;
    }
    if (code >= 10 && code <= 19) {
        if (blockBase) {
            blocks_.back().baseX = AcadSingle(value);
        } else {
            buffer_.push_back({AcadSingle(value), 0, 0});
            if (code == 12)
                c_.point12 = static_cast<int32_t>(buffer_.size() - 1);
        }
    } else if (code >= 20 && code <= 29) {
        if (blockBase) {
            blocks_.back().baseY = AcadSingle(value);
        } else {
            if (!buffer_.empty())
                buffer_.back().y = AcadSingle(value);
            if (state_ == AcadExtMax)
                TakeHeaderExtents();
        }
    } else if (code >= 30 && code <= 39) {
        if (!buffer_.empty())
            buffer_.back().z = AcadSingle(value);
    }
}

// "$EXTMIN" and "$EXTMAX" as two points of the buffer. Extents whose
// minimum lies above their maximum are the "not known" values writers put
// there (1e+20 and -1e+20): the measured extents place such a drawing.
void AcadIn::TakeHeaderExtents()
{
    if (buffer_.size() >= 2) {
        const DXFPoint lo = buffer_[0], hi = buffer_[1];
        if (lo.x <= hi.x && lo.y <= hi.y) {
            minX_ = lo.x;
            minY_ = lo.y;
            maxX_ = hi.x;
            maxY_ = hi.y;
            extentsKnown_ = true;
        }
    }
    buffer_.clear();
    state_ = AcadNothing;
}

bool AcadIn::HoldsPoint() const
{
    return !buffer_.empty() || (state_ == AcadSpline && !fit_.empty());
}

void AcadIn::StoreDXFEntity()
{
    DXFEntity e;
    e.kind = state_ == AcadSpline ? AcadPolyline : state_;
    e.flags = c_.flags;
    e.layer = std::move(c_.layer);
    // A SPLINE goes through its fit points when it has any, else through
    // its control points.
    e.points = std::move(state_ == AcadSpline && !fit_.empty() ? fit_ : buffer_);
    int32_t colour = c_.colour;
    if (colour == 256)
        colour = GetDXFLayerColor(e.layer);
    // The palette has 256 entries; anything else (a layer switched off
    // gives its colour negated, resolved above) is no colour of it.
    e.colour = colour >= 0 && colour <= 255 ? static_cast<int16_t>(colour) : 0;
    e.text = std::move(c_.text);
    e.angle = c_.angle;
    // A scale the file leaves out is 1 (the walks read 0 so), whatever the
    // other one is: a block stretched only along y keeps its width.
    e.scaleX = c_.scaleX;
    e.scaleY = c_.scaleY;
    e.height = c_.height;
    e.ownerBlock = blockName_;
    e.block = std::move(c_.block);
    e.point12 = c_.point12;
    e.dimension = c_.dimension;
    e.endAngle = c_.endAngle;
    e.startWidth = c_.startWidth;
    e.endWidth = c_.endWidth;
    // The plane's x axis is world x reversed when it is seen from straight
    // below (the rule of the format's arbitrary axes); a tilted plane is
    // drawn as it lies.
    e.fromBelow = c_.planar && c_.normalZ < 0 && std::fabs(c_.normalX) < 1.0f / 64 &&
                  std::fabs(c_.normalY) < 1.0f / 64;
    if (!blockName_.empty())
        blockList_.push_back(std::move(e));
    else if (LayerListed(e.layer))
        main_.push_back(std::move(e));
    buffer_.clear();
    fit_.clear();
    state_ = AcadNothing;
    c_ = Collected{};
}

// The layer filter: "[" + the layer in upper case + "]" in the list; an
// empty list or an entity without layer reads everything.
bool AcadIn::LayerListed(const std::string& layer)
{
    if (options_.layerNames.empty() || layer.empty())
        return true;
    if (layer != listedLayer_ || listedLayer_.empty()) {
        listedLayer_ = layer;
        // The list is in the code page; a UTF-8 name is compared as the
        // code-page characters it holds.
        const std::string name = utf8_ ? rt::CodePage::Get(options_.codePage).Utf8ToBytes(layer) : layer;
        const std::string key = "[" + StreamSupport::UpperBytes(name, options_.codePage) + "]";
        listedAnswer_ = options_.layerNames.find(key) != std::string::npos;
    }
    return listedAnswer_;
}

void AcadIn::AddDXFLayer(const std::string& name, int16_t colour)
{
    if (layerIndex_.try_emplace(name, layers_.size()).second)
        layers_.push_back({name, colour});
}

int32_t AcadIn::GetDXFLayerColor(std::string_view name) const
{
    const auto it = layerIndex_.find(std::string(name));
    return it == layerIndex_.end() ? 0 : std::abs(static_cast<int32_t>(layers_[it->second].colour));
}

bool AcadIn::GetDXFBlockBase(std::string_view name, float& x, float& y) const
{
    const auto it = blockIndex_.find(std::string(name));
    if (it == blockIndex_.end()) {
        x = y = 0;
        return false;
    }
    x = blocks_[it->second].baseX;
    y = blocks_[it->second].baseY;
    return true;
}
