// Metafiles as bytes: the end of a recording, handles over bytes, and the
// player. Metafile bytes come from files and the clipboard, so the player
// reads every parameter through a reader that stops at the record's end.
#include "platform/gdi/GdiInternal.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace gdi {

using namespace detail;

namespace {

// Nine 16-bit words. CloseMetaFile writes a header of this size, SetMetaFileBitsEx refuses fewer
// bytes, and PlayMetaFile finds its first record right behind it.
constexpr size_t HeaderBytes = 18;
// Saves a metafile may stack on the DC it plays into.
constexpr size_t MaxSaveDepth = 256;

// One table for each thread, so a metafile handle is found only on the thread that made it.
std::unordered_map<int32_t, std::vector<uint8_t>>& Metafiles()
{
    thread_local std::unordered_map<int32_t, std::vector<uint8_t>> table;
    return table;
}

// Low byte first, whatever the byte order of the machine. The vector must already reach past at +
// 1, because nothing is grown or checked here.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Does no bounds check; each caller makes sure of the two bytes first. The header reads in
// PlayMetaFile rely on the size check made when the metafile was stored.
uint16_t Get16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Reads the parameters of one record; any read past its end marks it bad.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> p) : p_(p) {}
    bool ok() const { return ok_; }
    size_t left() const { return p_.size() - at_; }
    // The cast brings the sign back: the bytes FF FF read as -1, not 65535.
    int s16() { return static_cast<int16_t>(u16()); }
    uint16_t u16()
    {
        if (left() < 2)
            return Fail();
        const uint16_t v = Get16(p_, at_);
        at_ += 2;
        return v;
    }
    // Low word first. The two reads are separate statements because the order of evaluation inside
    // one expression would not be fixed.
    uint32_t u32()
    {
        const uint32_t lo = u16();
        return lo | (static_cast<uint32_t>(u16()) << 16);
    }
    // Gives a view into the record, not a copy. Asking for too much returns an empty span and
    // marks the record bad, so ok() must be checked before the result is indexed.
    std::span<const uint8_t> take(size_t n)
    {
        if (left() < n) {
            Fail();
            return {};
        }
        auto s = p_.subspan(at_, n);
        at_ += n;
        return s;
    }
    // Stops at the end without marking the record bad, unlike take(). It serves the pad byte after
    // odd-length text, which may be absent.
    void skip(size_t n) { at_ += std::min(n, left()); }
    std::span<const uint8_t> rest() { return take(left()); }

private:
    // Moving to the end makes later reads of values fail as well and return 0. That lets callers
    // read a whole run of parameters and test ok() once.
    uint16_t Fail()
    {
        ok_ = false;
        at_ = p_.size();
        return 0;
    }
    std::span<const uint8_t> p_;
    size_t at_ = 0;
    bool ok_ = true;
};

// The state of one play. Record() acts on it for each record, and PlayMetaFile fills it beforehand
// and cleans up from it afterwards.
struct Player {
    HDC hdc;
    Dc* d;
    std::vector<HGDIOBJ> table;          // the metafile's object table
    // How many saves the DC had before the play. Records may not restore to this level or below,
    // and the clean-up unwinds back to it.
    size_t baseDepth;
    HGDIOBJ pen, brush, font;            // the DC's own objects

    // Takes ownership of h and puts it in the lowest free slot. Records name objects by slot
    // number only, so this rule has to match the recorder's: with slots 0 and 2 in use, the next
    // object becomes number 1. When the table is full the object is deleted and the play fails.
    bool Store(HGDIOBJ h)
    {
        auto it = std::find(table.begin(), table.end(), HGDIOBJ{0});
        if (it == table.end()) {
            DeleteObject(h);
            return false;
        }
        *it = h;
        return true;
    }

    // An index past the table reads as 0, the same as an empty slot.
    HGDIOBJ At(uint16_t index) const { return index < table.size() ? table[index] : 0; }

    std::vector<Point> Points(Reader& r, size_t count)
    {
        std::vector<Point> pts;
        // A point takes 4 bytes. Checking before reserve() keeps a false count from asking for
        // more memory than the record could fill.
        if (r.left() < 4 * count) {
            // One byte more than is left always fails, which marks the reader bad so that the
            // caller's ok() test sees it.
            r.take(r.left() + 1);
            return pts;
        }
        pts.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            // Points are stored x first, unlike the single coordinates of most records, where y
            // comes first.
            const int x = r.s16();
            pts.push_back({x, r.s16()});
        }
        return pts;
    }

    // Takes the rest of the record as the bitmap, so all other parameters must have been read
    // before the call.
    bool Dib(Reader& r, int x, int y, int w, int h, int xs, int ys, int ws, int hs, uint32_t rop)
    {
        QImage img;
        bool topDown = false;
        if (!ParseDib(r.rest(), img, topDown))
            return false;
        // In a bottom-up bitmap ys counts from the lower edge, while the drawing wants the
        // distance from the top. With height 100, ys 10 and hs 30 the part starts at row 60.
        const int top = topDown ? ys : img.height() - ys - hs;
        DrawImagePart(*d, x, y, w, h, img, QRect(xs, top, ws, hs), rop);
        return true;
    }

    // A region object: its head, then scanCount scans of a coordinate
    // count, top, bottom, the left-right pairs and the count again. Every
    // count is checked against the bytes the record holds.
    static bool ReadRegion(Reader& r, QRegion& out)
    {
        r.take(10);                      // chain link, type, object count, size
        const int scans = r.s16();
        r.take(10);                      // widest scan, bounding box
        if (!r.ok() || scans < 0)
            return false;
        std::vector<QRect> rects;
        for (int i = 0; i < scans; ++i) {
            const int count = r.s16(), top = r.s16(), bottom = r.s16();
            // Wants two bytes for each coordinate plus two for the repeated count, so a count of 4
            // needs 10 more bytes. An odd count is refused because the loop below reads in pairs.
            if (!r.ok() || count < 0 || count % 2 != 0 || r.left() < 2 * static_cast<size_t>(count) + 2)
                return false;
            for (int k = 0; k < count; k += 2) {
                const int left = r.s16(), right = r.s16();
                // Empty or reversed spans are left out; they do not spoil the region.
                if (right > left && bottom > top)
                    rects.emplace_back(left, top, right - left, bottom - top);
            }
            // The repeated count is read only to reach the next scan; it is not compared with the
            // first.
            r.u16();
        }
        out = RegionOfRects(std::move(rects));
        return r.ok();
    }

    // The regions read last, by the bytes of their records: a metafile
    // makes the same few clip regions again and again.
    struct ReadRegionBytes {
        // Empty bytes mark an entry not filled yet, so the lookup passes over it.
        std::vector<uint8_t> bytes;
        QRegion region;
    };
    std::array<ReadRegionBytes, 4> regionsRead;
    // Counts up and is used modulo the array size: the fifth different region overwrites the first
    // entry. A hit does not change that order.
    size_t regionsReadNext = 0;

    // Uses up the whole record. On a miss the same bytes are parsed through a second reader,
    // because r then stands at its end. Only regions that were read without error are remembered.
    bool RegionOfRecord(Reader& r, QRegion& out)
    {
        const std::span<const uint8_t> bytes = r.rest();
        for (const ReadRegionBytes& k : regionsRead)
            if (!k.bytes.empty() && std::equal(bytes.begin(), bytes.end(), k.bytes.begin(), k.bytes.end())) {
                out = k.region;
                return true;
            }
        Reader again(bytes);
        if (!ReadRegion(again, out))
            return false;
        ReadRegionBytes& k = regionsRead[regionsReadNext++ % regionsRead.size()];
        k.bytes.assign(bytes.begin(), bytes.end());
        k.region = out;
        return true;
    }

    bool Record(uint16_t fn, Reader& r);
};

// Plays one record; false means it was malformed or not allowed, and ends the play. Most
// parameters lie in the reverse order of the call's arguments, so the declarations here follow the
// record and must not be reordered.
bool Player::Record(uint16_t fn, Reader& r)
{
    switch (fn) {
    case META_SAVEDC:
        // Counted from baseDepth, so saves the DC held before the play do not use up the
        // allowance.
        if (d->saved.size() >= baseDepth + MaxSaveDepth)
            return false;
        SaveDC(hdc);
        break;
    case META_RESTOREDC: {
        const int n = r.s16();
        const int64_t depth = static_cast<int64_t>(d->saved.size());
        // A negative n counts back from the newest save, a positive one names a level. With
        // baseDepth 3 and depth 5, -1 gives level 5 and -2 gives 4, both allowed; -3 gives 3,
        // which belongs to the caller, and is refused.
        const int64_t target = n < 0 ? depth + n + 1 : n;
        // A metafile may only undo the saves it made itself.
        if (!r.ok() || n == 0 || target <= static_cast<int64_t>(baseDepth) || target > depth)
            return false;
        RestoreDC(hdc, n);
        break;
    }
    case META_SETBKCOLOR: SetBkColor(hdc, r.u32()); break;
    case META_SETBKMODE: SetBkMode(hdc, r.s16()); break;
    case META_SETMAPMODE: SetMapMode(hdc, r.s16()); break;
    case META_SETROP2: SetROP2(hdc, r.s16()); break;
    case META_SETPOLYFILLMODE: SetPolyFillMode(hdc, r.s16()); break;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(hdc, r.s16()); break;
    case META_SETTEXTCOLOR: SetTextColor(hdc, r.u32()); break;
    case META_SETTEXTALIGN: SetTextAlign(hdc, r.u16()); break;
    case META_SETWINDOWORG: case META_SETWINDOWEXT: case META_SETVIEWPORTORG: case META_SETVIEWPORTEXT:
    case META_OFFSETWINDOWORG: case META_OFFSETVIEWPORTORG: case META_MOVETO: case META_LINETO: {
        // Declarators in one declaration are evaluated left to right, so y surely takes the first
        // word and x the second.
        const int y = r.s16(), x = r.s16();
        if (!r.ok())
            return false;
        switch (fn) {
        case META_SETWINDOWORG: SetWindowOrgEx(hdc, x, y); break;
        case META_SETWINDOWEXT: SetWindowExtEx(hdc, x, y); break;
        case META_SETVIEWPORTORG: SetViewportOrgEx(hdc, x, y); break;
        case META_SETVIEWPORTEXT: SetViewportExtEx(hdc, x, y); break;
        case META_OFFSETWINDOWORG: OffsetWindowOrgEx(hdc, x, y); break;
        case META_OFFSETVIEWPORTORG: OffsetViewportOrgEx(hdc, x, y); break;
        case META_MOVETO: MoveToEx(hdc, x, y); break;
        // Only META_LINETO is left of the outer case labels.
        default: LineTo(hdc, x, y); break;
        }
        break;
    }
    case META_SCALEWINDOWEXT: case META_SCALEVIEWPORTEXT: {
        const int yDenom = r.s16(), yNum = r.s16(), xDenom = r.s16(), xNum = r.s16();
        if (!r.ok())
            return false;
        if (fn == META_SCALEWINDOWEXT)
            ScaleWindowExtEx(hdc, xNum, xDenom, yNum, yDenom);
        else
            ScaleViewportExtEx(hdc, xNum, xDenom, yNum, yDenom);
        break;
    }
    case META_RECTANGLE: case META_ELLIPSE: case META_INTERSECTCLIPRECT: {
        const int b = r.s16(), rt = r.s16(), t = r.s16(), l = r.s16();
        if (!r.ok())
            return false;
        if (fn == META_RECTANGLE)
            Rectangle(hdc, l, t, rt, b);
        else if (fn == META_ELLIPSE)
            Ellipse(hdc, l, t, rt, b);
        else
            IntersectClipRect(hdc, l, t, rt, b);
        break;
    }
    case META_ROUNDRECT: {
        const int h = r.s16(), w = r.s16(), b = r.s16(), rt = r.s16(), t = r.s16(), l = r.s16();
        if (!r.ok())
            return false;
        RoundRect(hdc, l, t, rt, b, w, h);
        break;
    }
    case META_ARC: case META_PIE: case META_CHORD: {
        const int ye = r.s16(), xe = r.s16(), ys = r.s16(), xs = r.s16();
        const int b = r.s16(), rt = r.s16(), t = r.s16(), l = r.s16();
        if (!r.ok())
            return false;
        if (fn == META_ARC)
            Arc(hdc, l, t, rt, b, xs, ys, xe, ye);
        else if (fn == META_PIE)
            Pie(hdc, l, t, rt, b, xs, ys, xe, ye);
        else
            Chord(hdc, l, t, rt, b, xs, ys, xe, ye);
        break;
    }
    case META_POLYGON: case META_POLYLINE: {
        // A missing count reads as 0 and passes the sign test; the ok() check after Points() then
        // turns the record down.
        const int n = r.s16();
        if (n < 0)
            return false;
        const std::vector<Point> pts = Points(r, static_cast<size_t>(n));
        if (!r.ok())
            return false;
        if (fn == META_POLYGON)
            Polygon(hdc, pts);
        else
            Polyline(hdc, pts);
        break;
    }
    case META_POLYPOLYGON: {
        const int n = r.s16();
        if (n < 0)
            return false;
        std::vector<int32_t> counts;
        size_t total = 0;
        // All counts come first, then the points of all polygons in one run. Counts 3 and 4 make a
        // total of 7 points, or 28 bytes, which Points() compares with what is left.
        for (int i = 0; i < n && r.ok(); ++i) {
            const int c = r.s16();
            if (c < 0)
                return false;
            counts.push_back(c);
            total += static_cast<size_t>(c);
        }
        const std::vector<Point> pts = Points(r, total);
        if (!r.ok())
            return false;
        PolyPolygon(hdc, pts, counts);
        break;
    }
    case META_SETPIXEL: {
        const uint32_t c = r.u32();
        const int y = r.s16(), x = r.s16();
        if (!r.ok())
            return false;
        SetPixel(hdc, x, y, c);
        break;
    }
    case META_PATBLT: {
        const uint32_t rop = r.u32();
        const int h = r.s16(), w = r.s16(), y = r.s16(), x = r.s16();
        if (!r.ok())
            return false;
        PatBlt(hdc, x, y, w, h, rop);
        break;
    }
    case META_TEXTOUT: {
        const int n = r.s16();
        if (n < 0)
            return false;
        const auto s = r.take(static_cast<size_t>(n));
        // Text is padded to a whole word: 5 characters are followed by one pad byte, and only then
        // come y and x.
        r.skip(static_cast<size_t>(n % 2));
        const int y = r.s16(), x = r.s16();
        if (!r.ok())
            return false;
        TextOutA(hdc, x, y, std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
        break;
    }
    case META_EXTTEXTOUT: {
        const int y = r.s16(), x = r.s16(), n = r.s16();
        const uint16_t opts = r.u16();
        Rect rect;
        // The rectangle is in the record only when one of these options is set; otherwise the text
        // starts here. Its sides are stored left, top, right, bottom, not reversed.
        const bool hasRect = opts & (ETO_OPAQUE | ETO_CLIPPED);
        if (hasRect) {
            rect.left = r.s16();
            rect.top = r.s16();
            rect.right = r.s16();
            rect.bottom = r.s16();
        }
        if (n < 0 || !r.ok())
            return false;
        const auto s = r.take(static_cast<size_t>(n));
        r.skip(static_cast<size_t>(n % 2));
        std::vector<int32_t> dx;
        // The character advances are optional. For 3 characters they need 6 bytes; with fewer left
        // dx stays empty and the text is still drawn.
        if (r.ok() && r.left() >= 2 * static_cast<size_t>(n))
            for (int i = 0; i < n; ++i)
                dx.push_back(r.s16());
        if (!r.ok())
            return false;
        ExtTextOutA(hdc, x, y, opts, hasRect ? &rect : nullptr,
                    std::string_view(reinterpret_cast<const char*>(s.data()), s.size()), dx);
        break;
    }
    case META_CREATEPENINDIRECT: {
        const int style = r.u16(), width = r.s16();
        // The width is stored as a point, and its second half is read over to reach the colour.
        r.s16();
        const uint32_t c = r.u32();
        if (!r.ok())
            return false;
        return Store(CreatePen(style, width, c));
    }
    case META_CREATEBRUSHINDIRECT: {
        const int style = r.u16();
        const uint32_t c = r.u32();
        const int hatch = r.u16();
        if (!r.ok())
            return false;
        // A null brush is built directly as an object. Of the other styles only BS_HATCHED uses
        // the hatch value, and the rest become solid brushes of the colour.
        if (style == BS_NULL) {
            Object o;
            o.kind = ObjKind::Brush;
            o.style = BS_NULL;
            return Store(AddObject(std::move(o)));
        }
        return Store(style == BS_HATCHED ? CreateHatchBrush(hatch, c) : CreateSolidBrush(c));
    }
    case META_CREATEFONTINDIRECT: {
        LogFont f;
        f.height = r.s16();
        f.width = r.s16();
        f.escapement = r.s16();
        f.orientation = r.s16();
        f.weight = r.s16();
        // Eight one-byte fields in a row. A failed take() gives an empty span, so the ok() test
        // has to come before flags is indexed.
        const auto flags = r.take(8);
        if (!r.ok())
            return false;
        f.italic = flags[0];
        f.underline = flags[1];
        f.strikeOut = flags[2];
        f.charSet = flags[3];
        f.outPrecision = flags[4];
        f.clipPrecision = flags[5];
        f.quality = flags[6];
        f.pitchAndFamily = flags[7];
        const auto face = r.rest();
        // The name ends at a zero byte, after 31 characters or at the end of the record, so it
        // need not be terminated.
        for (size_t i = 0; i < face.size() && i < 31 && face[i]; ++i)
            f.faceName.push_back(static_cast<char>(face[i]));
        return Store(CreateFontIndirect(f));
    }
    case META_CREATEREGION: {
        Object o;
        o.kind = ObjKind::Region;
        if (!RegionOfRecord(r, o.region))
            return false;
        return Store(AddObject(std::move(o)));
    }
    case META_SELECTCLIPREGION: {
        const uint16_t i = r.u16();
        const Object* o = FindObject(At(i));
        if (!r.ok() || !o || o->kind != ObjKind::Region)
            return false;
        SelectLogicalClip(hdc, At(i));
        break;
    }
    case META_CREATEPALETTE: case META_DIBCREATEPATTERNBRUSH: case META_CREATEPATTERNBRUSH:
        // Objects we do not draw with still take their place in the table.
        return Store(AddObject(Object{}));
    case META_SELECTOBJECT: {
        const uint16_t i = r.u16();
        const HGDIOBJ h = At(i);
        const Object* o = FindObject(h);
        if (!r.ok() || !o)
            return false;
        // A region selected as an object is the clip, in logical units too.
        if (o->kind == ObjKind::Region)
            SelectLogicalClip(hdc, h);
        else
            SelectObject(hdc, h);
        break;
    }
    case META_DELETEOBJECT: {
        const uint16_t i = r.u16();
        const HGDIOBJ h = At(i);
        if (!r.ok() || !h)
            return false;
        // The DC must not keep drawing with an object that is gone.
        if (d->st.pen == h)
            SelectObject(hdc, pen ? pen : GetStockObject(BLACK_PEN));
        if (d->st.brush == h)
            SelectObject(hdc, brush ? brush : GetStockObject(WHITE_BRUSH));
        if (d->st.font == h)
            SelectObject(hdc, font ? font : GetStockObject(SYSTEM_FONT));
        DeleteObject(h);
        // Frees the slot for the next Store() and keeps the final clean-up from deleting the same
        // handle twice.
        table[i] = 0;
        break;
    }
    case META_STRETCHDIB: {
        const uint32_t rop = r.u32();
        const uint16_t usage = r.u16();
        const int hs = r.s16(), ws = r.s16(), ys = r.s16(), xs = r.s16();
        const int h = r.s16(), w = r.s16(), y = r.s16(), x = r.s16();
        if (!r.ok())
            return false;
        if (usage != 0)
            break;                       // palette-index colours: not shown
        return Dib(r, x, y, w, h, xs, ys, ws, hs, rop);
    }
    case META_DIBSTRETCHBLT: {
        const uint32_t rop = r.u32();
        const int hs = r.s16(), ws = r.s16(), ys = r.s16(), xs = r.s16();
        const int h = r.s16(), w = r.s16(), y = r.s16(), x = r.s16();
        if (!r.ok())
            return false;
        // With no bitmap behind the parameters the record counts as played, but nothing is drawn.
        if (r.left() < 40)
            break;                       // the form without a bitmap
        return Dib(r, x, y, w, h, xs, ys, ws, hs, rop);
    }
    case META_DIBBITBLT: {
        const uint32_t rop = r.u32();
        const int ys = r.s16(), xs = r.s16(), h = r.s16(), w = r.s16(), y = r.s16(), x = r.s16();
        if (!r.ok())
            return false;
        if (r.left() < 40)
            break;
        // Width and height serve for both source and destination, so this form does not stretch.
        return Dib(r, x, y, w, h, xs, ys, w, h, rop);
    }
    default:
        break;                           // records we do not play are skipped
    }
    // The one-line setters above leave their check for missing parameters to this line. A skipped
    // record has read nothing and so returns true.
    return r.ok();
}

} // namespace

// Joins header, recorded records and end record into one metafile. On success the recording DC is
// deleted and its handle must not be used again; a DC that is not recording is left alone and
// gives 0.
HMETAFILE CloseMetaFile(HDC hdc)
{
    Dc* d = FindDc(hdc);
    if (!d || !d->rec)
        return 0;
    Recorder& rec = *d->rec;
    std::vector<uint8_t> bytes(HeaderBytes, 0);
    bytes.insert(bytes.end(), rec.records.begin(), rec.records.end());
    // The end record: a size of three words, low word first, then function 0.
    const uint8_t eof[] = {3, 0, 0, 0, 0, 0};
    bytes.insert(bytes.end(), std::begin(eof), std::end(eof));
    Put16(bytes, 0, 1);                          // in memory
    Put16(bytes, 2, 9);                          // header words
    Put16(bytes, 4, 0x0300);
    // The size in words covers header and end record, so it is taken after both are in place.
    // Records of 10 bytes give 18 + 10 + 6 = 34 bytes, or 17 words.
    Put32(bytes, 6, static_cast<uint32_t>(bytes.size() / 2));
    // The player sizes its object table from this field, which has only 16 bits; hence the limit.
    Put16(bytes, 10, static_cast<uint16_t>(std::min<size_t>(rec.table.size(), 0xFFFF)));
    Put32(bytes, 12, rec.maxRecordWords);
    // Must follow the last use of rec, which refers to data held by the DC.
    DeleteDC(hdc);
    const int32_t h = NewHandle();
    Metafiles().emplace(h, std::move(bytes));
    return h;
}

// With null data it returns the size needed, so a caller can ask first and then fetch. Otherwise
// it copies at most size bytes and returns how many; an unknown handle gives 0.
uint32_t GetMetaFileBitsEx(HMETAFILE metafile, uint32_t size, uint8_t* data)
{
    auto it = Metafiles().find(metafile);
    if (it == Metafiles().end())
        return 0;
    const auto& b = it->second;
    if (!data)
        return static_cast<uint32_t>(b.size());
    const size_t n = std::min<size_t>(size, b.size());
    std::copy_n(b.begin(), n, data);
    return static_cast<uint32_t>(n);
}

// Copies the bytes after checking the header alone. Records are checked as they are played, so a
// handle from here can still make PlayMetaFile return false.
HMETAFILE SetMetaFileBitsEx(std::span<const uint8_t> bytes)
{
    if (bytes.size() < HeaderBytes || bytes.size() > 0x7FFFFFFF)
        return 0;
    const uint16_t type = Get16(bytes, 0), words = Get16(bytes, 2);
    if ((type != 1 && type != 2) || words != 9)
        return 0;
    const int32_t h = NewHandle();
    Metafiles().emplace(h, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return h;
}

bool DeleteMetaFile(HMETAFILE metafile)
{
    return Metafiles().erase(metafile) > 0;
}

// False means an unknown DC or metafile, or a record that stopped the play. In the last case the
// clean-up still runs, and what earlier records drew stays.
bool PlayMetaFile(HDC hdc, HMETAFILE metafile)
{
    Dc* d = FindDc(hdc);
    auto it = Metafiles().find(metafile);
    if (!d || it == Metafiles().end())
        return false;
    // A copy: a record may not change the bytes being played.
    const std::vector<uint8_t> bytes = it->second;
    const std::span<const uint8_t> all(bytes);
    // The table gets as many empty slots as the header names, at most 65535. Save depth, pen,
    // brush and font are noted here, before any record can change them.
    Player pl{hdc, d, std::vector<HGDIOBJ>(Get16(all, 10), 0), d->saved.size(), d->st.pen, d->st.brush,
              d->st.font, {}, 0};
    const std::optional<QRegion> clip = d->st.clip;
    bool ok = true;
    size_t at = HeaderBytes;
    while (at < all.size()) {
        // A record head is 6 bytes: the size in two words, then the function. Running out of bytes
        // exactly between records ends the play as a success, even without an end record.
        if (all.size() - at < 6) {
            ok = false;
            break;
        }
        const uint32_t words = Get16(all, at) | (static_cast<uint32_t>(Get16(all, at + 2)) << 16);
        const uint16_t fn = Get16(all, at + 4);
        // A size below 3 words would not cover the head, and 0 would never advance the loop.
        // Halving the bytes left avoids doubling an unchecked size: with 20 bytes left, up to 10
        // words pass.
        if (words < 3 || words > (all.size() - at) / 2) {
            ok = false;
            break;
        }
        if (fn == META_EOF)
            break;
        // The reader sees the parameters only: a record of 5 words leaves it 4 bytes.
        Reader r(all.subspan(at + 6, static_cast<size_t>(words) * 2 - 6));
        if (!pl.Record(fn, r)) {
            ok = false;
            break;
        }
        d = FindDc(hdc);
        at += static_cast<size_t>(words) * 2;
    }
    // Undo what the metafile left behind: its saves, its objects.
    while (d->saved.size() > pl.baseDepth)
        RestoreDC(hdc, -1);
    // And the clips it selected without a save.
    if (d->st.clip != clip)
        SetClip(*d, clip);
    // Reselected before the table is emptied, so the DC lets go of the metafile's objects first.
    // An object that no longer exists is passed over.
    for (HGDIOBJ own : {pl.pen, pl.brush, pl.font})
        if (own && FindObject(own))
            SelectObject(hdc, own);
    for (HGDIOBJ h : pl.table)
        if (h)
            DeleteObject(h);
    return ok;
}

} // namespace gdi
