// The dispatch entries of the attribute and text change members and of the
// geometry query members, and the records KeloAttributes_t and KeloText_t
// as the dispatch table carries them. Arrays travel with bounds 0..n
// (element 0 unused); a value that is no array counts as empty. Optional
// outputs a caller leaves out are written to a local and dropped.
#include "control/common/KeloAttributes_t.h"
#include "control/public/KeloProp.h"
#include "control/public/KeloPublic.h"
#include "control/shell/cKelo.h"
#include "platform/com/Dispatch.h"

#include <algorithm>

namespace {

// Fills the dispatch table with the entries that read or change the attributes, text, fill and
// geometry of shapes. A call arrives as an argument list; the entry converts it to typed locals,
// calls one member of cKelo, stores the result in r and puts any outputs back into the argument
// slots. Some entries return outputs only on success and others whatever the result, so check
// which kind an entry is before moving a line. The lambdas hold k by reference, so the cKelo must
// outlive the table.
constexpr int32_t QInteger_vt = 2, QLong_vt = 3, QSingle_vt = 4, QVariant_vt = 12;

// The type code has to fit the element type, since nothing here checks it: Longs go with 3,
// Integers with 2, Singles with 4.
template <class T> rt::Variant QueryArray(int32_t type, const std::vector<T>& values)
{
    std::vector<rt::Variant> items;
    for (const T& v : values)
        items.emplace_back(v);
    // A result with no elements still gets slot 0, so a caller's loop from 1 to the upper bound
    // runs zero times.
    if (items.empty())
        items.emplace_back(T());
    return rt::Variant::Array(type, std::move(items));
}

// The caller's property texts from element 1.
rt::OneBased<std::string> QueryTexts(const rt::Variant& v)
{
    std::vector<std::string> padded;
    // Slot 0 is copied as well, because FromPadded expects the unused element in front; dropping
    // it here would shift the texts by one.
    for (const rt::Variant& item : v.arrayItems())
        padded.push_back(item.toString().toStdString());
    return rt::OneBased<std::string>::FromPadded(padded);
}

// The text-style outputs of GetShapeText and GetTextAttributes (arguments
// 1..6), read from the caller and written back when given.
struct QueryTextStyle {
    std::string font;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    int32_t charSet = 0;

    explicit QueryTextStyle(com::Args& a)
    {
        // Seeded from the caller before the member runs, so a field the member does not touch goes
        // back with the value it came in with.
        if (!a.Missing(1))
            font = a[1].toString().toStdString();
        // Argument 2 is bold, 3 italic, 4 underline and 5 strikeOut. WriteBack lists its flags in
        // the same order; changing one list alone would swap styles.
        bool* flags[4] = {&bold, &italic, &underline, &strikeOut};
        for (size_t i = 0; i < 4; ++i)
            if (!a.Missing(2 + i))
                *flags[i] = a[2 + i].toBool();
        if (!a.Missing(6))
            charSet = a[6].toLong();
    }
    // Called after the member has returned; if the member throws, the caller's arguments stay as
    // they were.
    void WriteBack(com::Args& a) const
    {
        if (!a.Missing(1))
            a[1] = rt::Variant(QString::fromStdString(font));
        const bool flags[4] = {bold, italic, underline, strikeOut};
        for (size_t i = 0; i < 4; ++i)
            if (!a.Missing(2 + i))
                a[2 + i] = rt::Variant(flags[i]);
        if (!a.Missing(6))
            a[6] = rt::Variant(charSet);
    }
};

// Missing is tested first, so a left-out argument is not read at all and counts as false.
bool QueryFlag(com::Args& a, size_t i) { return !a.Missing(i) && a[i].toBool(); }

// The fill arguments from index 1: type, hatch index, fore and back
// colours, pattern, z-order, flags.
KeloFill_t QueryFill(com::Args& a)
{
    KeloFill_t f;
    // Narrowed to a byte, so 257 arrives as 1. The type is set before the pattern because
    // FillPatternOf below needs it to read the pattern argument.
    f.iType = static_cast<uint8_t>(a[1].toInt());
    f.lHatchIndex = a[2].toLong();
    f.iInForeColor = a[3].toInt();
    f.iInBackColor = a[4].toInt();
    f.sPattern = KeloProps::FillPatternOf(a[5], f.iType);
    f.zOrder = a[6].toLong();
    f.lFlags = a[7].toLong();
    return f;
}

void QueryFillBack(com::Args& a, const KeloFill_t& f)
{
    // The mirror of QueryFill, slot for slot: a field moved in one must move in the other. The
    // type byte is widened to int16_t so that it goes out as an Integer.
    a[1] = rt::Variant(int16_t(f.iType));
    a[2] = rt::Variant(f.lHatchIndex);
    a[3] = rt::Variant(f.iInForeColor);
    a[4] = rt::Variant(f.iInBackColor);
    a[5] = KeloProps::FillPatternValue(f.sPattern, f.iType);
    a[6] = rt::Variant(f.zOrder);
    a[7] = rt::Variant(f.lFlags);
}

} // namespace

namespace KeloPublic {

std::vector<int32_t> LongArray(const rt::Variant& v)
{
    std::vector<int32_t> a;
    // 8192 is the array flag of a variant type (VT_ARRAY): an array of Longs is 8192 + 3 = 8195, a
    // plain Long is 3. A single handle 42 passed without an array therefore yields {0}, not {0,
    // 42}.
    if (v.VarType() >= 8192)
        for (const rt::Variant& item : v.arrayItems())
            a.push_back(item.toLong());
    // The list has at least slot 0, so a member can read its upper bound as 0 handles instead of
    // meeting a list without elements.
    if (a.empty())
        a.assign(1, 0);
    return a;
}

rt::Variant TextRecord(const KeloText_t& t)
{
    // Names and values pair up by position, so a new field has to go into both lists at the same
    // place. The flags go out as Booleans, with anything but 0 as true.
    return rt::Variant::Record(
        QStringLiteral("KeloText_t"),
        {"Text_t", "FontNumber_t", "fItalic_t", "fUnderline_t", "fStrikeOut_t", "fBold_t", "lCharSet_t", "lTextLines",
         "lTextChars"},
        {rt::Variant(QString::fromStdString(t.Text_t)), rt::Variant(t.FontNumber_t), rt::Variant(t.fItalic_t != 0),
         rt::Variant(t.fUnderline_t != 0), rt::Variant(t.fStrikeOut_t != 0), rt::Variant(t.fBold_t != 0),
         rt::Variant(t.lCharSet_t), rt::Variant(t.lTextLines), rt::Variant(t.lTextChars)});
}

rt::Variant AttributesRecord(const KeloAttributes_t& a)
{
    // Paired by position as in TextRecord. The sixth and eighth values, Fill_a and Text_a, are
    // records inside this record.
    return rt::Variant::Record(QStringLiteral("KeloAttributes_t"),
                               {"Type_a", "Color_a", "Width_a", "Style_a", "Layer_a", "Fill_a", "ShapeType_a",
                                "Text_a", "Elevation3D_a", "Height3D_a"},
                               {rt::Variant(a.Type_a), rt::Variant(a.Color_a), rt::Variant(a.Width_a),
                                rt::Variant(a.Style_a), rt::Variant(a.Layer_a), KeloProps::FillRecord(a.Fill_a),
                                rt::Variant(a.ShapeType_a), TextRecord(a.Text_a), rt::Variant(a.Elevation3D_a),
                                rt::Variant(a.Height3D_a)});
}

// RGBPixels lies row by row. The result is an outer array over x whose elements are arrays over y,
// so a caller indexes the column first and the row second.
rt::Variant PixelColumns(int32_t lWidth, int32_t lHeight, const std::vector<int32_t>& RGBPixels)
{
    // Pixels run from 0 to lWidth and 0 to lHeight inclusive, hence the + 1. It is added after the
    // cast, so the largest int32_t cannot overflow. A negative size counts as 0 and leaves one
    // column or row.
    const auto cols = static_cast<size_t>(std::max(lWidth, 0)) + 1, rows = static_cast<size_t>(std::max(lHeight, 0)) + 1;
    std::vector<rt::Variant> columns;
    for (size_t x = 0; x < cols; ++x) {
        std::vector<rt::Variant> column;
        for (size_t y = 0; y < rows; ++y) {
            // With lWidth 2 and lHeight 1 there are 3 columns and 2 rows, and the pixel x = 1, y =
            // 1 is at 1 * 3 + 1 = 4. Positions past the end of RGBPixels become 0, so a short list
            // still gives a full grid.
            const size_t at = y * cols + x;
            column.emplace_back(at < RGBPixels.size() ? RGBPixels[at] : 0);
        }
        columns.push_back(rt::Variant::Array(QLong_vt, std::move(column)));
    }
    // The outer element type is Variant because each element holds an array of its own.
    return rt::Variant::Array(QVariant_vt, std::move(columns));
}

void InstallQueryMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    using LongArr = cKelo::LongArr;

    // The two counts are the least and the most arguments. Here both are 8, so the slots are used
    // without asking Missing; entries with a larger second count ask it for the slots beyond the
    // first count.
    t.Put({"GetAttributes", 0x60030336, K::Method, 8, 8, [&k](Args& a, rt::Variant& r) {
               LongArr h = LongArray(a[0]), type;
               cKelo::IntegerArr colour, width, style, layer;
               cKelo::SingleArr elevation, height;
               const bool ok = k.GetAttributes(h, type, colour, width, style, layer, elevation, height);
               r = ok;
               // On failure slots 1 to 7 keep what the caller passed.
               if (!ok)
                   return;
               a[1] = QueryArray(QLong_vt, type);
               a[2] = QueryArray(QInteger_vt, colour);
               a[3] = QueryArray(QInteger_vt, width);
               a[4] = QueryArray(QInteger_vt, style);
               a[5] = QueryArray(QInteger_vt, layer);
               a[6] = QueryArray(QSingle_vt, elevation);
               a[7] = QueryArray(QSingle_vt, height);
           }});
    t.Put({"GetShapezOrder", 0x60030337, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.GetShapezOrder(a[0].toLong()); }});
    t.Put({"ChangeShapezOrder", 0x60030338, K::Method, 2, 2,
           [&k](Args& a, rt::Variant& r) { r = k.ChangeShapezOrder(a[0].toLong(), a[1].toLong()); }});
    t.Put({"GetShapeText", 0x60030339, K::Method, 1, 7, [&k](Args& a, rt::Variant& r) {
               QueryTextStyle s(a);
               r = QString::fromStdString(k.GetShapeText(a[0].toLong(), s.font, s.bold, s.italic, s.underline,
                                                         s.strikeOut, s.charSet));
               // Done whatever text came back, even an empty one, unlike the outputs of
               // GetAttributes, which depend on success.
               s.WriteBack(a);
           }});
    t.Put({"ChangeShapeText", 0x6003033A, K::Method, 2, 8, [&k](Args& a, rt::Variant& r) {
               std::string font = a.Missing(2) ? std::string() : a[2].toString().toStdString();
               // A flag left out goes in as false, just like one given as false. A character set
               // left out goes in as -1, which can be told from a given 0.
               r = k.ChangeShapeText(a[0].toLong(), a[1].toString().toStdString(), font, QueryFlag(a, 3),
                                     QueryFlag(a, 4), QueryFlag(a, 5), QueryFlag(a, 6),
                                     a.Missing(7) ? -1 : a[7].toLong());
               if (!a.Missing(2))
                   a[2] = QString::fromStdString(font);
           }});
    using Change = bool (cKelo::*)(LongArr&, int16_t);
    const auto change = [&](const char* name, int32_t id, Change f) {
        // f is captured by value because it is a parameter of change and is gone once change
        // returns, while the entry is called later.
        t.Put({name, id, K::Method, 2, 2, [&k, f](Args& a, rt::Variant& r) {
                   LongArr h = LongArray(a[0]);
                   const LongArr passed = h;
                   r = (k.*f)(h, a[1].toInt());
                   // The caller's slot is rewritten only if the member altered the list. A plain
                   // 42 becomes {0} in LongArray; if the member leaves that alone, the caller
                   // keeps 42 instead of receiving an array.
                   if (h != passed)
                       a[0] = QueryArray(QLong_vt, h);
               }});
    };
    change("ChangeColor", 0x6003033B, &cKelo::ChangeColor);
    change("ChangeWidth", 0x6003033C, &cKelo::ChangeWidth);
    change("ChangeLineStyle", 0x6003033D, &cKelo::ChangeLineStyle);
    change("ChangePointStyle", 0x6003033E, &cKelo::ChangePointStyle);
    change("ChangeLayer", 0x6003033F, &cKelo::ChangeLayer);
    t.Put({"GetTextFontNumber", 0x60030340, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.GetTextFontNumber(a[0].toLong()); }});
    t.Put({"GetText", 0x60030341, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = QString::fromStdString(k.GetText(a[0].toLong())); }});
    t.Put({"ChangeFontNumber", 0x60030342, K::Method, 2, 2,
           [&k](Args& a, rt::Variant& r) { r = k.ChangeFontNumber(a[0].toLong(), a[1].toInt()); }});
    t.Put({"ChangeText", 0x60030343, K::Method, 2, 7, [&k](Args& a, rt::Variant& r) {
               // Kept in a variable because, unlike in ChangeShapeText, the character set goes
               // back to the caller when it was given.
               int32_t charSet = a.Missing(6) ? -1 : a[6].toLong();
               r = k.ChangeText(a[0].toLong(), a[1].toString().toStdString(), QueryFlag(a, 2), QueryFlag(a, 3),
                                QueryFlag(a, 4), QueryFlag(a, 5), charSet);
               if (!a.Missing(6))
                   a[6] = rt::Variant(charSet);
           }});
    using Change3D = bool (cKelo::*)(LongArr&, float);
    // The counterpart of change for members that take a float: the member pointer has another
    // type, and the second argument is converted with toSingle.
    const auto change3D = [&](const char* name, int32_t id, Change3D f) {
        t.Put({name, id, K::Method, 2, 2, [&k, f](Args& a, rt::Variant& r) {
                   LongArr h = LongArray(a[0]);
                   const LongArr passed = h;
                   r = (k.*f)(h, a[1].toSingle());
                   if (h != passed)
                       a[0] = QueryArray(QLong_vt, h);
               }});
    };
    change3D("ChangeElevation3D", 0x60030344, &cKelo::ChangeElevation3D);
    change3D("ChangeHeight3D", 0x60030345, &cKelo::ChangeHeight3D);
    t.Put({"GetAllNodes", 0x60030346, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               cKelo::SingleArr x, y;
               // The write below goes by the arrays, not by ok: if either has elements both slots
               // are replaced, an empty one by an array holding a single 0.
               const bool ok = k.GetAllNodes(x, y);
               r = ok;
               // A refused call fills nothing and leaves the caller's arrays.
               if (x.empty() && y.empty())
                   return;
               a[0] = QueryArray(QSingle_vt, x);
               a[1] = QueryArray(QSingle_vt, y);
           }});
    t.Put({"GetShapeFill", 0x6003040E, K::Method, 8, 8, [&k](Args& a, rt::Variant& r) {
               KeloFill_t f;
               const bool ok = k.GetShapeFill(a[0].toLong(), f);
               r = ok;
               // On failure the seven fill slots keep the caller's values.
               if (ok)
                   QueryFillBack(a, f);
           }});
    t.Put({"ChangeShapeFill", 0x6003040F, K::Method, 8, 8,
           [&k](Args& a, rt::Variant& r) { r = k.ChangeShapeFill(a[0].toLong(), QueryFill(a)); }});
    t.Put({"ChangeProperties", 0x60030410, K::Method, 3, 3, [&k](Args& a, rt::Variant& r) {
               r = k.ChangeProperties(a[0].toLong(), QueryTexts(a[1]), SingleArray(a[2]));
           }});

    t.Put({"GetPerimeter", 0x600303a7, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.GetPerimeter(a[0].toLong()); }});
    t.Put({"GetArea", 0x600303a8, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) { r = k.GetArea(a[0].toLong()); }});
    t.Put({"GetTextAttributes", 0x600303a9, K::Method, 1, 7, [&k](Args& a, rt::Variant& r) {
               QueryTextStyle s(a);
               r = QString::fromStdString(k.GetTextAttributes(a[0].toLong(), s.font, s.bold, s.italic, s.underline,
                                                              s.strikeOut, s.charSet));
               s.WriteBack(a);
           }});
    t.Put({"GetBorder", 0x600303ac, K::Method, 7, 7, [&k](Args& a, rt::Variant& r) {
               LongArr h = LongArray(a[0]);
               float v[6];
               // The values go in as well as out, so the member starts from what the caller
               // passed.
               for (size_t i = 0; i < 6; ++i)
                   v[i] = a[1 + i].toSingle();
               r = k.GetBorder(h, v[0], v[1], v[2], v[3], v[4], v[5]);
               // Written back whatever GetBorder returned. A value it did not touch still goes
               // back as a float, so an Integer 5 returns as 5.0.
               for (size_t i = 0; i < 6; ++i)
                   a[1 + i] = rt::Variant(v[i]);
           }});
    t.Put({"GetEllipseGeometry", 0x60030422, K::Method, 6, 6, [&k](Args& a, rt::Variant& r) {
               // Slot 0 is the handle, so v[i] belongs to slot i + 1. As in GetBorder, the values
               // are written back whatever the result.
               float v[5];
               for (size_t i = 0; i < 5; ++i)
                   v[i] = a[1 + i].toSingle();
               r = k.GetEllipseGeometry(a[0].toLong(), v[0], v[1], v[2], v[3], v[4]);
               for (size_t i = 0; i < 5; ++i)
                   a[1 + i] = rt::Variant(v[i]);
           }});
    t.Put({"GetTextGeometry", 0x60030423, K::Method, 7, 7, [&k](Args& a, rt::Variant& r) {
               float v[5];
               for (size_t i = 0; i < 5; ++i)
                   v[i] = a[1 + i].toSingle();
               // The line count is a Long and goes both ways too, but apart from the five floats
               // that share the array.
               int32_t lines = a[6].toLong();
               r = k.GetTextGeometry(a[0].toLong(), v[0], v[1], v[2], v[3], v[4], lines);
               for (size_t i = 0; i < 5; ++i)
                   a[1 + i] = rt::Variant(v[i]);
               a[6] = rt::Variant(lines);
           }});
    t.Put({"MoveNode", 0x60030426, K::Method, 6, 7, [&k](Args& a, rt::Variant& r) {
               // Only the seventh argument may be left out, and it then counts as 0.
               r = k.MoveNode(a[0].toSingle(), a[1].toSingle(), a[2].toSingle(), a[3].toSingle(), a[4].toSingle(),
                              a[5].toSingle(), a.Missing(6) ? 0.0f : a[6].toSingle());
           }});
    t.Put({"GetOSnapStatus", 0x60030427, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.GetOSnapStatus(); }});
    t.Put({"SetCoordinate", 0x60030428, K::Method, 3, 3, [&k](Args& a, rt::Variant& r) {
               r = k.SetCoordinate(a[0].toSingle(), a[1].toSingle(), a[2].toSingle());
           }});
    t.Put({"GetTextVectors", 0x6003042a, K::Method, 9, 9, [&k](Args& a, rt::Variant& r) {
               cKelo::SingleArr x1, y1, x2, y2;
               // Slots 0 to 4 are inputs and 5 to 8 outputs. With a count of 0 the output slots
               // stay as the caller passed them.
               const int32_t n = k.GetTextVectors(a[0].toString().toStdString(), a[1].toString().toStdString(),
                                                  a[2].toSingle(), a[3].toBool(), a[4].toBool(), x1, y1, x2, y2);
               r = n;
               if (n == 0)
                   return;
               a[5] = QueryArray(QSingle_vt, x1);
               a[6] = QueryArray(QSingle_vt, y1);
               a[7] = QueryArray(QSingle_vt, x2);
               a[8] = QueryArray(QSingle_vt, y2);
           }});
    t.Put({"GetShapePicturePixels", 0x6003042d, K::Method, 4, 4, [&k](Args& a, rt::Variant& r) {
               // Width and height go both ways: the caller's values go in, and on success the
               // slots receive what the member left in them.
               int32_t w = a[1].toLong(), h = a[2].toLong();
               LongArr pixels;
               const bool ok = k.GetShapePicturePixels(a[0].toLong(), w, h, pixels);
               r = ok;
               if (!ok)
                   return;
               a[1] = rt::Variant(w);
               a[2] = rt::Variant(h);
               // This has to use w and h as they stand after the call, because w sets the row
               // length by which PixelColumns cuts up the flat list.
               a[3] = PixelColumns(w, h, pixels);
           }});
}

} // namespace KeloPublic
