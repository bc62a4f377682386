/*
 * Connects a control's members to its dispatch table, so that callers passing Variants reach the
 * typed methods of cKelo. Install registers InstallMembers, which then runs for a control and its
 * new table and puts in the entries: name, id, kind, least and greatest argument count, and a
 * handler. A handler converts its arguments, calls the member, and puts the answer into the result
 * and changed by-reference values back into the arguments. The handlers keep a reference to the
 * control, so the table must not be called once the control is gone.
 */
#include "control/public/KeloPublic.h"

#include "control/public/KeloProp.h"
#include "control/shell/cKelo.h"
#include "platform/com/FontObject.h"
#include "platform/com/Dispatch.h"
#include "platform/xml/Xml.h"

#include <memory>

namespace {

// By-reference arguments of the item members: read from the caller's
// values, written back after the call.
struct AddSingles {
    // A reference to the running call's arguments, so a helper must stay local to its handler and
    // not be kept beyond the call.
    com::Args& a;
    size_t first;
    // The elements are passed to the members as float&, so the vector must not grow after
    // construction: a reallocation would leave those references dangling.
    std::vector<float> v;
    // Reads n arguments starting at `from` without asking whether they are missing, so the range
    // must lie within the entry's required count. Add_LinearHatch, for example, reads arguments 3
    // and 4 and requires 8.
    AddSingles(com::Args& args, size_t from, size_t n) : a(args), first(from)
    {
        for (size_t i = 0; i < n; ++i)
            v.push_back(a[from + i].toSingle());
    }
    // Called by the handler after the member returns, not from a destructor: if the member throws,
    // the caller's arguments keep their old values. Each argument written then holds a Single,
    // whatever number type was passed.
    void Back()
    {
        for (size_t i = 0; i < v.size(); ++i)
            a[first + i] = rt::Variant(v[i]);
    }
};

// The pen arguments from `first` on: missing ones are -1; the resolved
// values go back into the ones given.
struct AddPen {
    // The same reference and start index as in AddSingles; here any of the four arguments from
    // `first` on may be absent.
    com::Args& a;
    size_t first;
    cKelo::Pen pen;
    AddPen(com::Args& args, size_t from) : a(args), first(from)
    {
        // The order colour, width, style, layer is the argument order of the interface. Back lists
        // the fields in the same order, and the two lists must change together.
        int16_t* fields[] = {&pen.iClr, &pen.iWidth, &pen.iStyle, &pen.iLayer};
        for (size_t i = 0; i < 4; ++i)
            if (!a.Missing(from + i))
                *fields[i] = a[from + i].toInt();
    }
    void Back()
    {
        // Copies the fields at this moment, so it has to run after the member has replaced the -1
        // values with the ones it used.
        const int16_t fields[] = {pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer};
        for (size_t i = 0; i < 4; ++i)
            if (!a.Missing(first + i))
                a[first + i] = rt::Variant(fields[i]);
    }
};

// Gives an empty Variant for an argument left out, so the members can take their optional
// properties without knowing about argument counts.
rt::Variant AddOptional(com::Args& a, size_t i) { return a.Missing(i) ? rt::Variant() : a[i]; }

} // namespace

namespace KeloPublic {

// Converts every item, slot 0 included, and FromPadded takes the list with that unused slot in
// place. The caller's item 1 therefore stays item 1. The result is a copy: changes a member makes
// to it do not reach the caller's array.
cKelo::Floats SingleArray(const rt::Variant& v)
{
    std::vector<float> padded;
    for (const rt::Variant& item : v.arrayItems())
        padded.push_back(item.toSingle());
    return cKelo::Floats::FromPadded(padded);
}

// Puts in the entries of the members that create items. Arguments mostly run coordinates, then the
// optional properties, then the four optional pen values, so the greatest count is the required
// count plus five; entries with handles, flags or a scale differ. When adding one, keep the two
// counts and the indexes used in the handler in step.
void InstallAddMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    using Pen = cKelo::Pen;
    // Members of singles only: n coordinates, then properties and pen.
    using Singles4 = int32_t (cKelo::*)(float&, float&, float&, float&, const rt::Variant&, Pen&);
    // Three coordinates at 0 to 2, properties at 3, pen at 4 to 7: at least 3 arguments, at most
    // 8.
    t.Put({"Add_Point", 0x600302c1, K::Method, 3, 8, [&k](Args& a, rt::Variant& r) {
               AddSingles s(a, 0, 3);
               AddPen p(a, 4);
               r = k.Add_Point(s.v[0], s.v[1], s.v[2], AddOptional(a, 3), p.pen);
               s.Back();
               p.Back();
           }});
    t.Put({"Add_ExternalLines", 0x600302c4, K::Method, 1, 6, [&k](Args& a, rt::Variant& r) {
               // A local string is needed because the argument is a Variant; the name is not
               // written back, only the pen is.
               std::string name = a[0].toString().toStdString();
               AddPen p(a, 2);
               r = k.Add_ExternalLines(name, AddOptional(a, 1), p.pen);
               p.Back();
           }});
    t.Put({"Add_Line", 0x600302c5, K::Method, 6, 11, [&k](Args& a, rt::Variant& r) {
               AddSingles s(a, 0, 6);
               AddPen p(a, 7);
               r = k.Add_Line(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], AddOptional(a, 6), p.pen);
               s.Back();
               p.Back();
           }});
    // The argument goes to the member unconverted, and nothing is written back.
    t.Put({"Add_Data", 0x600302c6, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) { r = k.Add_Data(a[0]); }});
    // Shares one handler between members of the same signature. The member pointer f is captured
    // by value because the handler runs long after this helper has returned.
    const auto four = [&](const char* name, int32_t id, Singles4 f) {
        t.Put({name, id, K::Method, 4, 9, [&k, f](Args& a, rt::Variant& r) {
                   AddSingles s(a, 0, 4);
                   AddPen p(a, 5);
                   r = (k.*f)(s.v[0], s.v[1], s.v[2], s.v[3], AddOptional(a, 4), p.pen);
                   s.Back();
                   p.Back();
               }});
    };
    four("Add_Rectangle", 0x600302c7, &cKelo::Add_Rectangle);
    four("Add_Circle", 0x600302e4, &cKelo::Add_Circle);
    // Seven singles, then the handles at 7, properties at 8 and pen at 9 to 12, which makes 13 at
    // most.
    t.Put({"Add_Dim", 0x600302c8, K::Method, 7, 13, [&k](Args& a, rt::Variant& r) {
               AddSingles s(a, 0, 7);
               AddPen p(a, 9);
               // The handles go in and out: the member works on this local copy, which replaces
               // the argument afterwards if the caller gave one.
               rt::Variant handles = AddOptional(a, 7);
               r = k.Add_Dim(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], s.v[6], handles, AddOptional(a, 8),
                             p.pen);
               s.Back();
               p.Back();
               if (!a.Missing(7))
                   a[7] = handles;
           }});
    t.Put({"Add_BlockLines", 0x600302c9, K::Method, 6, 11, [&k](Args& a, rt::Variant& r) {
               // Six parallel coordinate arrays, one per argument 0 to 5. They are converted to
               // copies and not written back; only the pen is.
               cKelo::Floats v[6];
               for (size_t i = 0; i < 6; ++i)
                   v[i] = SingleArray(a[i]);
               AddPen p(a, 7);
               r = k.Add_BlockLines(v[0], v[1], v[2], v[3], v[4], v[5], AddOptional(a, 6), p.pen);
               p.Back();
           }});
    using Insert = int32_t (cKelo::*)(std::string&, float&, float&, float&, const rt::Variant&, float&, float&);
    // For members that insert a file at a point. They take no pen: after the properties at 4 come
    // the scale and the angle.
    const auto insert = [&](const char* name, int32_t id, Insert f) {
        t.Put({name, id, K::Method, 4, 7, [&k, f](Args& a, rt::Variant& r) {
                   std::string file = a[0].toString().toStdString();
                   AddSingles s(a, 1, 3);
                   // Without these arguments the insert is at scale 1 and angle 0. Locals are
                   // needed since the member takes both by reference.
                   float scale = a.Missing(5) ? 1.0f : a[5].toSingle();
                   float angle = a.Missing(6) ? 0.0f : a[6].toSingle();
                   r = (k.*f)(file, s.v[0], s.v[1], s.v[2], AddOptional(a, 4), scale, angle);
                   s.Back();
                   // The file text is a required argument, so it is written back without a test
                   // for missing; the scale at 5 is optional and needs one.
                   a[0] = rt::Variant(QString::fromStdString(file));
                   if (!a.Missing(5))
                       a[5] = rt::Variant(scale);
               }});
    };
    insert("Add_Block", 0x600302ca, &cKelo::Add_Block);
    insert("Add_KLO", 0x600302cb, &cKelo::Add_KLO);
    using Vertices = int32_t (cKelo::*)(cKelo::Floats&, cKelo::Floats&, cKelo::Floats&, const rt::Variant&, Pen&);
    // For the curves given by vertices in three arrays x, y and z. Properties are at 3 and the pen
    // at 4 to 7; the arrays are copies, so only the pen goes back.
    const auto vertices = [&](const char* name, int32_t id, Vertices f) {
        t.Put({name, id, K::Method, 3, 8, [&k, f](Args& a, rt::Variant& r) {
                   cKelo::Floats x = SingleArray(a[0]), y = SingleArray(a[1]), z = SingleArray(a[2]);
                   AddPen p(a, 4);
                   r = (k.*f)(x, y, z, AddOptional(a, 3), p.pen);
                   p.Back();
               }});
    };
    vertices("Add_PolyLine", 0x600302dc, &cKelo::Add_PolyLine);
    vertices("Add_CSpline1", 0x600302dd, &cKelo::Add_CSpline1);
    vertices("Add_CSpline2", 0x600302de, &cKelo::Add_CSpline2);
    vertices("Add_OBSpline", 0x600302df, &cKelo::Add_OBSpline);
    vertices("Add_Bezier", 0x600302e0, &cKelo::Add_Bezier);
    vertices("Add_CBSpline", 0x600302e1, &cKelo::Add_CBSpline);
    // Nine singles fill 0 to 8, which moves the properties to 9 and the pen to 10 to 13.
    t.Put({"Add_Arc", 0x600302e3, K::Method, 9, 14, [&k](Args& a, rt::Variant& r) {
               AddSingles s(a, 0, 9);
               AddPen p(a, 10);
               r = k.Add_Arc(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], s.v[6], s.v[7], s.v[8],
                             AddOptional(a, 9), p.pen);
               s.Back();
               p.Back();
           }});
    t.Put({"Add_Ellipse", 0x600302e5, K::Method, 5, 10, [&k](Args& a, rt::Variant& r) {
               AddSingles s(a, 0, 5);
               AddPen p(a, 6);
               r = k.Add_Ellipse(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], AddOptional(a, 5), p.pen);
               s.Back();
               p.Back();
           }});
    using Cad = bool (cKelo::*)(std::string&, std::string&, float&, float&, float&, const rt::Variant&, bool, bool, bool,
                                rt::Variant&);
    // For the two drawing imports of the same signature: file, layers, three singles, properties,
    // three flags and the handles at 9. There is no pen.
    const auto cad = [&](const char* name, int32_t id, Cad f) {
        t.Put({name, id, K::Method, 5, 10, [&k, f](Args& a, rt::Variant& r) {
                   std::string file = a[0].toString().toStdString(), layers = a[1].toString().toStdString();
                   AddSingles s(a, 2, 3);
                   rt::Variant handles = AddOptional(a, 9);
                   // An omitted flag counts as False; the test for missing comes first so that an
                   // absent argument is not read.
                   const auto flag = [&](size_t i) { return !a.Missing(i) && a[i].toBool(); };
                   r = (k.*f)(file, layers, s.v[0], s.v[1], s.v[2], AddOptional(a, 5), flag(6), flag(7), flag(8),
                              handles);
                   s.Back();
                   if (!a.Missing(9))
                       a[9] = handles;
               }});
    };
    cad("Add_DXF", 0x600302e8, &cKelo::Add_DXF);
    cad("Add_DWG", 0x600302ea, &cKelo::Add_DWG);
    // Laid out like the other imports but without layers and flags, so the handles follow the
    // properties directly, at 5.
    t.Put({"Add_SVG", 0x600302e9, K::Method, 4, 6, [&k](Args& a, rt::Variant& r) {
               std::string file = a[0].toString().toStdString();
               AddSingles s(a, 1, 3);
               rt::Variant handles = AddOptional(a, 5);
               r = k.Add_SVG(file, s.v[0], s.v[1], s.v[2], AddOptional(a, 4), handles);
               s.Back();
               if (!a.Missing(5))
                   a[5] = handles;
           }});
    // Mixes kinds of arguments: arrays at 0 to 2, singles at 3 and 4, flags at 5 and 6, the mask
    // text at 7, properties at 8, pen at 9 to 12. Only the two singles and the pen are written
    // back.
    t.Put({"Add_LinearHatch", 0x600303ff, K::Method, 8, 13, [&k](Args& a, rt::Variant& r) {
               cKelo::Floats x = SingleArray(a[0]), y = SingleArray(a[1]), z = SingleArray(a[2]);
               AddSingles s(a, 3, 2);
               std::string mask = a[7].toString().toStdString();
               AddPen p(a, 9);
               r = k.Add_LinearHatch(x, y, z, s.v[0], s.v[1], a[5].toBool(), a[6].toBool(), mask, AddOptional(a, 8),
                                     p.pen);
               s.Back();
               p.Back();
           }});
}

// Registers the function only; no table is touched until a control is made.
void Install() { cKelo::AddInstaller(&InstallMembers); }

// Gives the control its public calls object, runs the installers of the member groups, and then
// puts in the entries for settings, fonts and pen itself. A property has a Get and a Let entry
// under one name and id, told apart by the kind alone.
void InstallMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    // The control receives ownership of this object.
    k.PublicCalls(std::make_unique<KeloPublicMembers>(k));
    InstallAddMembers(k, t);
    InstallHandleMembers(k, t);
    InstallOutputMembers(k, t);
    InstallTableMembers(k, t);
    InstallExchangeMembers(k, t);
    InstallQueryMembers(k, t);
    InstallBlockMembers(k, t);
    InstallCopyMembers(k, t);
    InstallTextMembers(k, t);
    InstallClipboardMembers(k, t);
    InstallShapeMembers(k, t);

    // The numbered settings and the XML property file.
    t.Put({"GetKeloProperty", 0x6003026A, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.GetKeloProperty(a[0].toLong()); }});
    // The value is passed on unconverted, because the type it must have depends on the setting's
    // row.
    t.Put({"SetKeloProperty", 0x6003026B, K::Method, 2, 2,
           [&k](Args& a, rt::Variant& r) { r = k.SetKeloProperty(a[0].toLong(), a[1]); }});
    t.Put({"SaveKeloPropertiesToXML", 0x600303C2, K::Method, 0, 0,
           [&k](Args&, rt::Variant& r) { r = rt::Variant::FromObject(k.SaveKeloPropertiesToXML()); }});
    t.Put({"LoadKeloPropertiesFromXML", 0x600303C1, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               // The cast gives a null document when the object passed is of another class; the
               // member is then called with null.
               r = k.LoadKeloPropertiesFromXML(std::dynamic_pointer_cast<xml::Document>(a[0].object()));
           }});

    // The font lets, in place of the shell's stand-ins (the gets stay the
    // shell's until they are built here).
    t.Put({"FontName", 0x68030267, K::Let, 1, 1,
           [&k](Args& a, rt::Variant&) { k.FontName(a[0].toString().toStdString()); }});
    t.Put({"FontUnderline", 0x68030266, K::Let, 1, 1, [&k](Args& a, rt::Variant&) { k.FontUnderline(a[0].toBool()); }});
    t.Put({"FontStrikethrough", 0x68030265, K::Let, 1, 1,
           [&k](Args& a, rt::Variant&) { k.FontStrikethrough(a[0].toBool()); }});
    t.Put({"FontItalic", 0x68030264, K::Let, 1, 1, [&k](Args& a, rt::Variant&) { k.FontItalic(a[0].toBool()); }});
    t.Put({"FontBold", 0x68030263, K::Let, 1, 1, [&k](Args& a, rt::Variant&) { k.FontBold(a[0].toBool()); }});
    t.Put({"FontCharset", 0x68030262, K::Let, 1, 1, [&k](Args& a, rt::Variant&) { k.FontCharset(a[0].toLong()); }});
    t.Put({"FontSize", 0x68030261, K::Let, 1, 1, [&k](Args& a, rt::Variant&) { k.FontSize(a[0].toLong()); }});

    // The font gets and the font object.
    t.Put({"FontName", 0x68030267, K::Get, 0, 0,
           [&k](Args&, rt::Variant& r) { r = rt::Variant(QString::fromStdString(k.FontName())); }});
    // The gets use the names and ids of the lets above and take no arguments.
    t.Put({"FontUnderline", 0x68030266, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontUnderline(); }});
    t.Put({"FontStrikethrough", 0x68030265, K::Get, 0, 0,
           [&k](Args&, rt::Variant& r) { r = k.FontStrikethrough(); }});
    t.Put({"FontItalic", 0x68030264, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontItalic(); }});
    t.Put({"FontBold", 0x68030263, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontBold(); }});
    t.Put({"FontCharset", 0x68030262, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontCharset(); }});
    t.Put({"FontSize", 0x68030261, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontSize(); }});
    t.Put({"font", 0x40030269, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = rt::Variant::FromObject(k.font()); }});
    t.Put({"font", 0x40030269, K::Let, 1, 1, [&k](Args& a, rt::Variant&) {
               // Anything but a font object, and also no object at all, gives null here and ends
               // in error 13 before the control's font is touched.
               auto object = std::dynamic_pointer_cast<com::FontObject>(a[0].object());
               if (!object)
                   throw rt::Error(13);
               k.font(std::move(object));
           }});

    // The pen properties: the store's value, and the let through the
    // numbered set.
    struct Pen {
        const char* name;
        int32_t id;
        // The KeloProp number of the setting behind the property, used for both get and let.
        int32_t prop;
    };
    // The first item names its type because the element type of a braced list cannot be deduced
    // from nested braces alone.
    for (const Pen& p : {Pen{"pencolor", 0x6803025f, ColorPenIndex_p}, {"PenWidth", 0x6803025e, WidthPen_p},
                         {"PenLayer", 0x6803025d, LayerPen_p}, {"PenLineStyle", 0x6803025c, LineStyle_p},
                         {"PenPointStyle", 0x6803025b, PointStyle_p}, {"Pen3DElevetion", 0x6803025a, Elevation3D_p},
                         {"Pen3DHeight", 0x68030259, Height3D_p}, {"PenFontNumber", 0x68030258, FontNumber_p},
                         {"PenPointRadius", 0x68030257, PointRadius_p},
                         {"PenLineStyleScale", 0x68030256, LineStyleScale_p},
                         {"PenFontScale", 0x68030255, TextScale_p}}) {
        // Copied so that the handlers can capture the number by value; p refers to a list that is
        // gone once the loop ends. For pencolor both handlers carry 5, ColorPenIndex_p.
        const int32_t prop = p.prop;
        t.Put({p.name, p.id, K::Get, 0, 0, [&k, prop](Args&, rt::Variant& r) { r = k.PenProperty(prop); }});
        t.Put({p.name, p.id, K::Let, 1, 1, [&k, prop](Args& a, rt::Variant&) { k.PenProperty(prop, a[0]); }});
    }

    // The font table; its arrays keep slot 0 unused.
    t.Put({"SetFontName", 0x60030280, K::Method, 2, 3, [&k](Args& a, rt::Variant&) {
               k.SetFontName(a[0].toInt(), a[1].toString().toStdString(), a.Missing(2) ? -1 : a[2].toLong());
           }});
    // Answers through arguments 1 and 2 and leaves the result unset. Both are required, so they
    // are written without a test for missing.
    t.Put({"GetFontName", 0x60030281, K::Method, 3, 3, [&k](Args& a, rt::Variant&) {
               std::string name;
               int32_t set = 0;
               k.GetFontName(a[0].toInt(), name, set);
               a[1] = rt::Variant(QString::fromStdString(name));
               a[2] = rt::Variant(set);
           }});
    t.Put({"SetFonts", 0x60030282, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               std::vector<std::string> names;
               // Slot 0 is copied along with the rest, so the caller's item 3 is names[3] and
               // sets[3]. Skipping it here would shift the whole table by one.
               for (const rt::Variant& v : a[0].arrayItems())
                   names.push_back(v.toString().toStdString());
               std::vector<int32_t> sets;
               for (const rt::Variant& v : a[1].arrayItems())
                   sets.push_back(v.toLong());
               r = k.SetFonts(names, sets);
           }});
    t.Put({"GetFonts", 0x60030283, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               std::vector<std::string> names;
               std::vector<int32_t> sets;
               // The vectors are filled first and then turned into Variant arrays; what the
               // caller's two arguments held before is not read.
               const int16_t n = k.GetFonts(names, sets);
               std::vector<rt::Variant> nameItems, setItems;
               for (const std::string& name : names)
                   nameItems.emplace_back(QString::fromStdString(name));
               for (int32_t set : sets)
                   setItems.emplace_back(set);
               // The Automation type codes for a string and a 32-bit integer. They are given
               // explicitly, so the arrays have their element type even when they have no items.
               constexpr int32_t String_vt = 8, Long_vt = 3;
               a[0] = rt::Variant::Array(String_vt, std::move(nameItems));
               a[1] = rt::Variant::Array(Long_vt, std::move(setItems));
               r = n;
           }});
}

} // namespace KeloPublic
