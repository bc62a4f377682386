#include "control/public/KeloPublic.h"

#include "control/shell/cKelo.h"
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
}

} // namespace KeloPublic
