#include "control/public/KeloPublic.h"

#include "control/public/KeloProp.h"
#include "control/shell/cKelo.h"
#include "platform/com/FontObject.h"
#include "platform/com/Dispatch.h"
#include "platform/xml/Xml.h"

#include <memory>

namespace KeloPublic {

void Install() { cKelo::AddInstaller(&InstallMembers); }

void InstallMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    k.PublicCalls(std::make_unique<KeloPublicMembers>(k));

    // The numbered settings and the XML property file.
    t.Put({"GetKeloProperty", 0x6003026A, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.GetKeloProperty(a[0].toLong()); }});
    t.Put({"SetKeloProperty", 0x6003026B, K::Method, 2, 2,
           [&k](Args& a, rt::Variant& r) { r = k.SetKeloProperty(a[0].toLong(), a[1]); }});
    t.Put({"SaveKeloPropertiesToXML", 0x600303C2, K::Method, 0, 0,
           [&k](Args&, rt::Variant& r) { r = rt::Variant::FromObject(k.SaveKeloPropertiesToXML()); }});
    t.Put({"LoadKeloPropertiesFromXML", 0x600303C1, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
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
    t.Put({"FontUnderline", 0x68030266, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontUnderline(); }});
    t.Put({"FontStrikethrough", 0x68030265, K::Get, 0, 0,
           [&k](Args&, rt::Variant& r) { r = k.FontStrikethrough(); }});
    t.Put({"FontItalic", 0x68030264, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontItalic(); }});
    t.Put({"FontBold", 0x68030263, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontBold(); }});
    t.Put({"FontCharset", 0x68030262, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontCharset(); }});
    t.Put({"FontSize", 0x68030261, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.FontSize(); }});
    t.Put({"font", 0x40030269, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = rt::Variant::FromObject(k.font()); }});
    t.Put({"font", 0x40030269, K::Let, 1, 1, [&k](Args& a, rt::Variant&) {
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
        int32_t prop;
    };
    for (const Pen& p : {Pen{"pencolor", 0x6803025f, ColorPenIndex_p}, {"PenWidth", 0x6803025e, WidthPen_p},
                         {"PenLayer", 0x6803025d, LayerPen_p}, {"PenLineStyle", 0x6803025c, LineStyle_p},
                         {"PenPointStyle", 0x6803025b, PointStyle_p}, {"Pen3DElevetion", 0x6803025a, Elevation3D_p},
                         {"Pen3DHeight", 0x68030259, Height3D_p}, {"PenFontNumber", 0x68030258, FontNumber_p},
                         {"PenPointRadius", 0x68030257, PointRadius_p},
                         {"PenLineStyleScale", 0x68030256, LineStyleScale_p},
                         {"PenFontScale", 0x68030255, TextScale_p}}) {
        const int32_t prop = p.prop;
        t.Put({p.name, p.id, K::Get, 0, 0, [&k, prop](Args&, rt::Variant& r) { r = k.PenProperty(prop); }});
        t.Put({p.name, p.id, K::Let, 1, 1, [&k, prop](Args& a, rt::Variant&) { k.PenProperty(prop, a[0]); }});
    }

    // The font table; its arrays keep slot 0 unused.
    t.Put({"SetFontName", 0x60030280, K::Method, 2, 3, [&k](Args& a, rt::Variant&) {
               k.SetFontName(a[0].toInt(), a[1].toString().toStdString(), a.Missing(2) ? -1 : a[2].toLong());
           }});
    t.Put({"GetFontName", 0x60030281, K::Method, 3, 3, [&k](Args& a, rt::Variant&) {
               std::string name;
               int32_t set = 0;
               k.GetFontName(a[0].toInt(), name, set);
               a[1] = rt::Variant(QString::fromStdString(name));
               a[2] = rt::Variant(set);
           }});
    t.Put({"SetFonts", 0x60030282, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               std::vector<std::string> names;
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
               const int16_t n = k.GetFonts(names, sets);
               std::vector<rt::Variant> nameItems, setItems;
               for (const std::string& name : names)
                   nameItems.emplace_back(QString::fromStdString(name));
               for (int32_t set : sets)
                   setItems.emplace_back(set);
               constexpr int32_t String_vt = 8, Long_vt = 3;
               a[0] = rt::Variant::Array(String_vt, std::move(nameItems));
               a[1] = rt::Variant::Array(Long_vt, std::move(setItems));
               r = n;
           }});
}

} // namespace KeloPublic
