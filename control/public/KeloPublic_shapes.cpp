// The dispatch entries of the shape, picture and metafile members, the RTF
// picture, the clipboard's paste, and the PCX, video, JPEG and screen
// members. Coordinates, pen and fill arguments by reference, written back;
// arrays keep slot 0 unused; a missing fill field is 0 or empty.
#include "control/public/KeloProp.h"
#include "control/public/KeloPublic.h"
#include "control/shell/cKelo.h"
#include "platform/com/Dispatch.h"

namespace {

using ShapeArgs = com::Args;

// Gives a copy of the argument, or an empty Variant when it was left out, so the members need no
// notion of a missing argument.
rt::Variant ShapeOptional(ShapeArgs& a, size_t i) { return a.Missing(i) ? rt::Variant() : a[i]; }
float ShapeSingle(ShapeArgs& a, size_t i, float byDefault) { return a.Missing(i) ? byDefault : a[i].toSingle(); }
int32_t ShapeLong(ShapeArgs& a, size_t i, int32_t byDefault) { return a.Missing(i) ? byDefault : a[i].toLong(); }
// The entries pass -1 as the default for pen fields and layers, so one left out can be told from a
// given 0.
int16_t ShapeInt(ShapeArgs& a, size_t i, int16_t byDefault) { return a.Missing(i) ? byDefault : a[i].toInt(); }
// Left out means false. The last flag of PrintToRTF defaults to true and therefore does not go
// through here.
bool ShapeFlag(ShapeArgs& a, size_t i) { return !a.Missing(i) && a[i].toBool(); }

// Singles from `first` on, written back into the ones given.
struct ShapeSingles {
    // Refers to the argument list of the call in progress, so the struct must not outlive that
    // call.
    ShapeArgs& a;
    size_t first;
    std::vector<float> v;
    ShapeSingles(ShapeArgs& args, size_t from, size_t n) : a(args), first(from)
    {
        // v gets its full size here and is not resized later, so elements an entry passes by
        // reference stay valid during the member's call.
        for (size_t i = 0; i < n; ++i)
            v.push_back(ShapeSingle(a, from + i, 0.0f));
    }
    // Called by hand once the member has returned, not from a destructor; if the member throws,
    // the caller's values stay as they were.
    void Back()
    {
        // v[i] belongs to slot first + i: Add_PCX starts at 1, so v[0] goes to slot 1 and v[1] to
        // slot 2.
        for (size_t i = 0; i < v.size(); ++i)
            if (!a.Missing(first + i))
                a[first + i] = rt::Variant(v[i]);
    }
};

// The four pen arguments from `first` on (-1 when missing), written back.
struct ShapePen {
    ShapeArgs& a;
    size_t first;
    cKelo::Pen pen;
    ShapePen(ShapeArgs& args, size_t from) : a(args), first(from)
    {
        // Four slots in a row: starting at 13, as for the ellipse, they are 13 to 16. Back relies
        // on the same order of fields.
        pen.iClr = ShapeInt(a, from, -1);
        pen.iWidth = ShapeInt(a, from + 1, -1);
        pen.iStyle = ShapeInt(a, from + 2, -1);
        pen.iLayer = ShapeInt(a, from + 3, -1);
    }
    void Back()
    {
        // Taken from pen after the call, so values the member put in place of -1 reach the caller
        // in the slots that were given.
        const int16_t fields[] = {pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer};
        for (size_t i = 0; i < 4; ++i)
            if (!a.Missing(first + i))
                a[first + i] = rt::Variant(fields[i]);
    }
};

// The seven Fill_ fields from `first` on.
KeloFill_t ShapeFill(ShapeArgs& a, size_t first)
{
    KeloFill_t f;
    // Read as a Long and cut to a byte, so 256 becomes 0. It has to be set before sPattern, whose
    // reading depends on the type.
    f.iType = static_cast<uint8_t>(ShapeLong(a, first, 0));
    f.lHatchIndex = ShapeLong(a, first + 1, 0);
    f.iInForeColor = ShapeInt(a, first + 2, 0);
    f.iInBackColor = ShapeInt(a, first + 3, 0);
    // A pattern left out is an empty string whatever the type; FillPatternOf sees only an argument
    // that was given.
    f.sPattern = a.Missing(first + 4) ? std::string() : KeloProps::FillPatternOf(a[first + 4], f.iType);
    f.zOrder = ShapeLong(a, first + 5, 0);
    f.lFlags = ShapeLong(a, first + 6, 0);
    return f;
}

// A String array of file names (slot 0 unused).
rt::OneBased<std::string> ShapeNames(const rt::Variant& v)
{
    std::vector<std::string> padded;
    // The unused slot 0 is copied along, since FromPadded counts it; the first file name thus
    // stays at element 1.
    for (const rt::Variant& item : v.arrayItems())
        padded.push_back(item.toString().toStdString());
    return rt::OneBased<std::string>::FromPadded(padded);
}

// There is no test for a missing argument, so this suits required ones; the entries use it for
// slot 0 alone.
std::string ShapeText(ShapeArgs& a, size_t i) { return a[i].toString().toStdString(); }

} // namespace

namespace KeloPublic {

// Slots count from 0, and the two counts of an entry are the least and the most arguments. An
// argument put in the middle shifts the later indexes of that entry, including the starting slots
// given to ShapeSingles, ShapePen and ShapeFill, and none of this is checked by the compiler.
void InstallShapeMembers(cKelo& k, com::DispatchTable& t)
{
    using K = com::MemberKind;
    using Floats = cKelo::Floats;

    t.Put({"Add_Shape", 0x600302d2, K::Method, 3, 16, [&k](ShapeArgs& a, rt::Variant& r) {
               // Slots 0 to 2 are the coordinate arrays, 3 the properties, 4 to 10 the fill, 11 to
               // 14 the pen and 15 a last Integer, 16 in all. The arrays are local copies and are
               // not written back; only the pen is.
               Floats x = SingleArray(a[0]), y = SingleArray(a[1]), z = SingleArray(a[2]);
               ShapePen p(a, 11);
               r = k.Add_Shape(x, y, z, ShapeOptional(a, 3), ShapeFill(a, 4), p.pen, ShapeInt(a, 15, 0));
               p.Back();
           }});
    // The round figures: coordinates, properties, the fill, nVert, the pen.
    t.Put({"Add_ShapeEllipse", 0x600302d3, K::Method, 4, 17, [&k](ShapeArgs& a, rt::Variant& r) {
               // Slots 0 to 3 are the coordinates, 4 the properties, 5 to 11 the fill, 12 the
               // vertex count and 13 to 16 the pen.
               ShapeSingles s(a, 0, 4);
               // -1 marks a vertex count that was left out. The local is needed because a given
               // slot gets back what the member leaves in it.
               int32_t nVert = ShapeLong(a, 12, -1);
               ShapePen p(a, 13);
               r = k.Add_ShapeEllipse(s.v[0], s.v[1], s.v[2], s.v[3], ShapeOptional(a, 4), ShapeFill(a, 5), nVert,
                                      p.pen);
               s.Back();
               p.Back();
               if (!a.Missing(12))
                   a[12] = rt::Variant(nVert);
           }});
    t.Put({"Add_ShapeCircle", 0x600302d4, K::Method, 3, 16, [&k](ShapeArgs& a, rt::Variant& r) {
               // One coordinate fewer than the ellipse, so the later slots are one lower: the
               // vertex count is at 11 and the pen at 12 to 15.
               ShapeSingles s(a, 0, 3);
               int32_t nVert = ShapeLong(a, 11, -1);
               ShapePen p(a, 12);
               r = k.Add_ShapeCircle(s.v[0], s.v[1], s.v[2], ShapeOptional(a, 3), ShapeFill(a, 4), nVert, p.pen);
               s.Back();
               p.Back();
               if (!a.Missing(11))
                   a[11] = rt::Variant(nVert);
           }});
    t.Put({"Add_ShapeLine", 0x600302d5, K::Method, 4, 10, [&k](ShapeArgs& a, rt::Variant& r) {
               // A line has no fill, so the pen follows the properties directly, at 5 to 8, and
               // slot 9 is a separate Long.
               ShapeSingles s(a, 0, 4);
               ShapePen p(a, 5);
               r = k.Add_ShapeLine(s.v[0], s.v[1], s.v[2], s.v[3], ShapeOptional(a, 4), p.pen, ShapeLong(a, 9, 0));
               s.Back();
               p.Back();
           }});
    t.Put({"Add_ShapePoint", 0x600302d6, K::Method, 2, 8, [&k](ShapeArgs& a, rt::Variant& r) {
               // Two coordinates put the properties at 2, the pen at 3 to 6 and the last Long at
               // 7.
               ShapeSingles s(a, 0, 2);
               ShapePen p(a, 3);
               r = k.Add_ShapePoint(s.v[0], s.v[1], ShapeOptional(a, 2), p.pen, ShapeLong(a, 7, 0));
               s.Back();
               p.Back();
           }});
    t.Put({"Add_ShapePolyLine", 0x600302d7, K::Method, 3, 10, [&k](ShapeArgs& a, rt::Variant& r) {
               // As in Add_Shape, the arrays are not written back. Without a fill the pen starts
               // at 4.
               Floats x = SingleArray(a[0]), y = SingleArray(a[1]), z = SingleArray(a[2]);
               ShapePen p(a, 4);
               r = k.Add_ShapePolyLine(x, y, z, ShapeOptional(a, 3), p.pen, ShapeLong(a, 8, 0), ShapeInt(a, 9, 0));
               p.Back();
           }});
    t.Put({"Add_ShapeText", 0x600302d8, K::Method, 4, 18, [&k](ShapeArgs& a, rt::Variant& r) {
               const std::string text = ShapeText(a, 0);
               // The text takes slot 0, so the coordinates start at 1 and the properties sit at 4.
               ShapeSingles s(a, 1, 3);
               // The angle and the font number go in only; the font is 1 when left out.
               float angle = ShapeSingle(a, 5, 0.0f);
               int16_t font = ShapeInt(a, 6, 1);
               ShapePen p(a, 7);
               cKelo::ShapeTextStyle style;
               style.fBold = ShapeFlag(a, 11);
               style.fItalic = ShapeFlag(a, 12);
               style.fUnderline = ShapeFlag(a, 13);
               style.fStrikeOut = ShapeFlag(a, 14);
               style.lCharSet = ShapeLong(a, 15, -1);
               style.zOrder = ShapeLong(a, 16, 0);
               style.fBorder = ShapeFlag(a, 17);
               r = k.Add_ShapeText(text, s.v[0], s.v[1], s.v[2], ShapeOptional(a, 4), angle, font, p.pen, style);
               s.Back();
               p.Back();
               // Of the whole style only the character set goes back to the caller.
               if (!a.Missing(15))
                   a[15] = rt::Variant(style.lCharSet);
           }});
    t.Put({"Add_ShapeArc", 0x600302d9, K::Method, 6, 19, [&k](ShapeArgs& a, rt::Variant& r) {
               // Six values put the properties at 6, the fill at 7 to 13, the vertex count at 14
               // and the pen at 15 to 18.
               ShapeSingles s(a, 0, 6);
               int32_t nVert = ShapeLong(a, 14, -1);
               ShapePen p(a, 15);
               r = k.Add_ShapeArc(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], ShapeOptional(a, 6),
                                  ShapeFill(a, 7), nVert, p.pen);
               s.Back();
               p.Back();
               if (!a.Missing(14))
                   a[14] = rt::Variant(nVert);
           }});
    t.Put({"Add_ShapeRegularPolygon", 0x600302da, K::Method, 4, 16, [&k](ShapeArgs& a, rt::Variant& r) {
               ShapeSingles s(a, 0, 3);
               // Required here, unlike the vertex count of the round figures, and not written
               // back. It fills slot 3, so the properties, fill and pen have the same slots as in
               // Add_ShapeRectangle.
               int32_t nVert = a[3].toLong();
               ShapePen p(a, 12);
               r = k.Add_ShapeRegularPolygon(s.v[0], s.v[1], s.v[2], nVert, ShapeOptional(a, 4), ShapeFill(a, 5),
                                             p.pen);
               s.Back();
               p.Back();
           }});
    t.Put({"Add_ShapeRectangle", 0x600302db, K::Method, 4, 16, [&k](ShapeArgs& a, rt::Variant& r) {
               ShapeSingles s(a, 0, 4);
               ShapePen p(a, 12);
               r = k.Add_ShapeRectangle(s.v[0], s.v[1], s.v[2], s.v[3], ShapeOptional(a, 4), ShapeFill(a, 5), p.pen);
               s.Back();
               p.Back();
           }});

    // Metafiles and pictures: the files, the box by value, zOrder, the
    // properties, the layer (written back), the map mode.
    using Pictures = int32_t (cKelo::*)(const rt::OneBased<std::string>&, float, float, float, float, int32_t,
                                        const rt::Variant&, int16_t&, int32_t);
    // One entry body for two members of the same signature. The entry copies f, which ends with
    // the call of this helper.
    const auto pictures = [&](const char* name, int32_t id, Pictures f) {
        t.Put({name, id, K::Method, 5, 9, [&k, f](ShapeArgs& a, rt::Variant& r) {
                   // The member takes the layer as int16_t&, so it needs a variable of that type;
                   // the result is copied to the slot afterwards.
                   int16_t layer = ShapeInt(a, 7, -1);
                   r = (k.*f)(ShapeNames(a[0]), a[1].toSingle(), a[2].toSingle(), a[3].toSingle(), a[4].toSingle(),
                              ShapeLong(a, 5, 0), ShapeOptional(a, 6), layer, ShapeLong(a, 8, 8));
                   if (!a.Missing(7))
                       a[7] = rt::Variant(layer);
               }});
    };
    pictures("Add_WMF", 0x600302cc, &cKelo::Add_WMF);
    pictures("Add_Picture", 0x600302ce, &cKelo::Add_Picture);
    t.Put({"PrintToRTF", 0x600302cf, K::Method, 3, 10, [&k](ShapeArgs& a, rt::Variant& r) {
               // Slots 4 to 7 are 0 and slot 8 is 1 when left out. The last flag works the other
               // way round from ShapeFlag: left out, it is true.
               r = k.PrintToRTF(ShapeText(a, 0), a[1].toLong(), a[2].toLong(), ShapeFlag(a, 3),
                                ShapeSingle(a, 4, 0), ShapeSingle(a, 5, 0), ShapeSingle(a, 6, 0),
                                ShapeSingle(a, 7, 0), ShapeSingle(a, 8, 1.0f), a.Missing(9) || a[9].toBool());
           }});

    t.Put({"PasteFromClipboard", 0x60030335, K::Method, 5, 8, [&k](ShapeArgs& a, rt::Variant& r) {
               // Just the first two values go back to the caller; slots 2 to 4 are required
               // inputs.
               ShapeSingles s(a, 0, 2);
               int16_t layer = ShapeInt(a, 6, -1);
               r = k.PasteFromClipboard(s.v[0], s.v[1], a[2].toSingle(), a[3].toSingle(), a[4].toLong(),
                                        ShapeOptional(a, 5), layer, ShapeLong(a, 7, 8));
               s.Back();
               if (!a.Missing(6))
                   a[6] = rt::Variant(layer);
           }});
    t.Put({"Add_PCX", 0x600303a3, K::Method, 3, 7, [&k](ShapeArgs& a, rt::Variant& r) {
               ShapeSingles s(a, 1, 2);
               int16_t layer = ShapeInt(a, 5, -1);
               r = k.Add_PCX(ShapeText(a, 0), s.v[0], s.v[1], ShapeLong(a, 3, 0), ShapeOptional(a, 4), layer,
                             ShapeLong(a, 6, 8));
               s.Back();
               if (!a.Missing(5))
                   a[5] = rt::Variant(layer);
           }});
    t.Put({"Add_AVI", 0x60030429, K::Method, 5, 8, [&k](ShapeArgs& a, rt::Variant& r) {
               // The same slots as the picture entries up to the layer, but with one file name
               // instead of an array and no map mode at the end.
               int16_t layer = ShapeInt(a, 7, -1);
               r = k.Add_AVI(ShapeText(a, 0), a[1].toSingle(), a[2].toSingle(), a[3].toSingle(), a[4].toSingle(),
                             ShapeLong(a, 5, 0), ShapeOptional(a, 6), layer);
               if (!a.Missing(7))
                   a[7] = rt::Variant(layer);
           }});
    t.Put({"PrintToJPG", 0x600303a6, K::Method, 3, 9, [&k](ShapeArgs& a, rt::Variant& r) {
               // Takes the first nine arguments of PrintToRTF with the same defaults, without the
               // tenth.
               r = k.PrintToJPG(ShapeText(a, 0), a[1].toLong(), a[2].toLong(), ShapeFlag(a, 3),
                                ShapeSingle(a, 4, 0), ShapeSingle(a, 5, 0), ShapeSingle(a, 6, 0),
                                ShapeSingle(a, 7, 0), ShapeSingle(a, 8, 1.0f));
           }});
    t.Put({"PrintScreenToBMP", 0x60030425, K::Method, 1, 1,
           [&k](ShapeArgs& a, rt::Variant& r) { r = k.PrintScreenToBMP(ShapeText(a, 0)); }});
}

} // namespace KeloPublic
