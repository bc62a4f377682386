// The palette, line-style and font-table members: thin forwards to the
// settings store and its files; the setters end in the settings epilogue.
#include "control/common/cKeloProp.h"
#include "control/common/cSVG.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/cKelo.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_patternfiles.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/Runtime.h"

namespace {

// The one way from these members to the settings store. Without an instance it throws
// rt::Error(91), so a member that uses it does not return false or an empty result in that case.
// The reference belongs to the instance: use it at once and do not keep it.
cKeloProp& TablesStore(cKelo& k)
{
    if (!k.Instance())
        throw rt::Error(91);
    return k.Instance()->Prop();
}

} // namespace

bool cKelo::SavePalette(std::string& sPalFile)
{
    SetIndex();
    // The writer's answer: the table was put in place whole (a failed write
    // keeps the old file; a folder at the name takes no file).
    return prgSxd4::SavePaletteFile(sPalFile, klIndex_);
}

bool cKelo::LoadPalette(std::string& sKELOPalFile)
{
    SetIndex();
    // The file is read into a local table first, so a failed read returns before the store is
    // touched and the palette in use stays. SetPalette then runs the settings epilogue, which is
    // why it is not called here.
    std::vector<int32_t> palette;
    if (!PrgRest::LoadPaletteFile(sKELOPalFile, palette))
        return false;
    return SetPalette(palette);
}

bool cKelo::SetSVGPalette()
{
    SetIndex();
    // Same path as LoadPalette, with the table taken from a cSVG that lives only for this call.
    std::unique_ptr<cSVG> svg = cSVG::New();
    std::vector<int32_t> palette;
    if (!svg->GetPalette(palette))
        return false;
    return SetPalette(palette);
}

bool cKelo::SetPalColor(int16_t index0, int32_t clr)
{
    SetIndex();
    // The answer is kept in a local because the epilogue has to follow the change and still leave
    // the store's result to return. The epilogue runs even when the store answers false, but not
    // when TablesStore throws. The other setters of this file keep the same order.
    const bool ok = TablesStore(*this).SetPalColor(index0, clr);
    SettingsEpilogue();
    return ok;
}

int32_t cKelo::GetPalColor(int16_t index0)
{
    SetIndex();
    return TablesStore(*this).GetPalColor(index0);
}

bool cKelo::SetPalette(std::vector<int32_t>& ClrPalette)
{
    SetIndex();
    const bool ok = TablesStore(*this).SetPalette(ClrPalette);
    SettingsEpilogue();
    return ok;
}

int16_t cKelo::GetPalette(std::vector<int32_t>& ClrPalette)
{
    SetIndex();
    return TablesStore(*this).GetPalette(ClrPalette);
}

int16_t cKelo::NearestPaletteIndexColor(int32_t& RGBColor)
{
    SetIndex();
    return TablesStore(*this).NearestPaletteIndexColor(RGBColor);
}

bool cKelo::SaveLineStyles(std::string& sKELOLinFile)
{
    SetIndex();
    return prgSxd4::SaveLineStylesFile(sKELOLinFile, klIndex_);
}

bool cKelo::LoadLineStyles(std::string& sKELOLinFile)
{
    SetIndex();
    // The loader works by index and does not pass through one of the setters here, so the epilogue
    // has to be called directly. It runs after a failed load as well. LoadACADLineStyles and
    // LoadFonts follow the same pattern.
    const bool ok = prgSxd4::LoadLineStylesFile(sKELOLinFile, klIndex_);
    SettingsEpilogue();
    return ok;
}

bool cKelo::LoadACADLineStyles(std::string& sACADLinFile)
{
    SetIndex();
    const bool ok = prgSxd4::ReadAcadLinFile(sACADLinFile, klIndex_);
    SettingsEpilogue();
    return ok;
}

int16_t cKelo::GetLineStyleNames(std::vector<std::string>& sLineStyleNames)
{
    SetIndex();
    return TablesStore(*this).GetLineStyleNames(sLineStyleNames);
}

int16_t cKelo::LineStyleIndexByName(std::string& sLineStyleName)
{
    SetIndex();
    return TablesStore(*this).LineStyleIndexByName(sLineStyleName);
}

bool cKelo::SetLineStyle(int16_t Index, const std::string& sLineStyle)
{
    SetIndex();
    // A single style is stored by its index, and the epilogue runs for each call. To change many
    // styles, SetLineStyles passes the whole list and runs it once.
    const bool ok = TablesStore(*this).SetLineStyle(Index, sLineStyle);
    SettingsEpilogue();
    return ok;
}

std::string cKelo::GetLineStyle(int16_t Index)
{
    SetIndex();
    return TablesStore(*this).GetLineStyle(Index);
}

bool cKelo::SetLineStyles(std::vector<std::string>& sLineStyles)
{
    SetIndex();
    const bool ok = TablesStore(*this).SetLineStyles(sLineStyles);
    SettingsEpilogue();
    return ok;
}

int32_t cKelo::GetLineStyles(std::vector<std::string>& sLineStyles)
{
    SetIndex();
    return TablesStore(*this).GetLineStyles(sLineStyles);
}

std::string cKelo::CreateACADLineStyleString(std::string& sStyleFile, std::string& sStyleName)
{
    SetIndex();
    return prgSxd4::GetAcadLineTypeString(sStyleFile, sStyleName, klIndex_);
}

bool cKelo::SaveFonts(std::string& sFontFile)
{
    SetIndex();
    return prgSxd4::SaveFontsFile(sFontFile, klIndex_);
}

bool cKelo::LoadFonts(std::string& sFontFile)
{
    SetIndex();
    const bool ok = prgSxd4::LoadFontsFile(sFontFile, klIndex_);
    SettingsEpilogue();
    return ok;
}

// ---- The dispatch entries ------------------------------------------------------------------
namespace {

// Element types of the arrays handed back to the caller, in Automation's numbering: 3 is a 32-bit
// integer, 8 a string.
constexpr int32_t TablesLong_vt = 3, TablesString_vt = 8;

// Converts element by element and keeps the order, so a position in the caller's array, counted
// from its first element, is the same position in the vector. An array without elements gives an
// empty vector.
std::vector<int32_t> TablesLongs(const rt::Variant& v)
{
    std::vector<int32_t> out;
    for (const rt::Variant& item : v.arrayItems())
        out.push_back(item.toLong());
    return out;
}

std::vector<std::string> TablesStrings(const rt::Variant& v)
{
    std::vector<std::string> out;
    for (const rt::Variant& item : v.arrayItems())
        out.push_back(item.toString().toStdString());
    return out;
}

// The counterpart of TablesLongs for results. The element type is given explicitly, so an empty
// list still goes back as an array of 32-bit integers and not as an untyped one.
rt::Variant TablesLongArray(const std::vector<int32_t>& values)
{
    std::vector<rt::Variant> items;
    for (int32_t v : values)
        items.emplace_back(v);
    return rt::Variant::Array(TablesLong_vt, std::move(items));
}

// The element type is stated here too, so a list without names is still an array of strings.
rt::Variant TablesStringArray(const std::vector<std::string>& values)
{
    std::vector<rt::Variant> items;
    for (const std::string& v : values)
        items.emplace_back(QString::fromStdString(v));
    return rt::Variant::Array(TablesString_vt, std::move(items));
}

rt::Variant TablesText(const std::string& s) { return rt::Variant(QString::fromStdString(s)); }

} // namespace

namespace KeloPublic {

// Fills the table with one entry for each member: name, id, kind, the fewest and the most
// arguments, and the handler. The handlers hold k by reference, so the control must outlive the
// table. The ids run without a gap from 0x6003026c to 0x6003027f, but the file members are put in
// first, so the entries are not in the order of their ids. A new member needs an id of its own
// outside that range.
void InstallTableMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    // Members of one file name by reference, written back.
    using FileMember = bool (cKelo::*)(std::string&);
    // The handler copies the member pointer f, because f is a parameter of this helper and is gone
    // by the time the entry is called.
    const auto file = [&](const char* name, int32_t id, FileMember f) {
        t.Put({name, id, K::Method, 1, 1, [&k, f](Args& a, rt::Variant& r) {
                   // The members take a string they may change, so the argument is copied into a
                   // local, passed by reference and then written back, whatever the call returned.
                   std::string path = a[0].toString().toStdString();
                   r = (k.*f)(path);
                   a[0] = TablesText(path);
               }});
    };
    file("SavePalette", 0x6003026c, &cKelo::SavePalette);
    file("LoadPalette", 0x6003026d, &cKelo::LoadPalette);
    file("SaveLineStyles", 0x60030274, &cKelo::SaveLineStyles);
    file("LoadLineStyles", 0x60030275, &cKelo::LoadLineStyles);
    file("LoadACADLineStyles", 0x60030276, &cKelo::LoadACADLineStyles);
    file("SaveFonts", 0x6003027e, &cKelo::SaveFonts);
    file("LoadFonts", 0x6003027f, &cKelo::LoadFonts);

    // Takes no arguments, so there is nothing to convert or write back.
    t.Put({"SetSVGPalette", 0x6003026e, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.SetSVGPalette(); }});
    t.Put({"SetPalColor", 0x6003026f, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               r = k.SetPalColor(a[0].toInt(), a[1].toLong());
           }});
    t.Put({"GetPalColor", 0x60030270, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.GetPalColor(a[0].toInt()); }});
    // The array goes in only: the vector is a copy, and a change the store might make to it does
    // not reach the caller.
    t.Put({"SetPalette", 0x60030271, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               std::vector<int32_t> palette = TablesLongs(a[0]);
               r = k.SetPalette(palette);
           }});
    // What the argument held before is ignored. The table starts empty, the store fills it, and
    // the argument is replaced by the new array while the result carries the store's 16-bit
    // answer.
    t.Put({"GetPalette", 0x60030272, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               std::vector<int32_t> palette;
               r = k.GetPalette(palette);
               a[0] = TablesLongArray(palette);
           }});
    // The colour goes in by reference and is written back after the call, so the caller sees any
    // change the store makes to it.
    t.Put({"NearestPaletteIndexColor", 0x60030273, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               int32_t rgb = a[0].toLong();
               r = k.NearestPaletteIndexColor(rgb);
               a[0] = rt::Variant(rgb);
           }});
    t.Put({"GetLineStyleNames", 0x60030277, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               std::vector<std::string> names;
               r = k.GetLineStyleNames(names);
               a[0] = TablesStringArray(names);
           }});
    t.Put({"LineStyleIndexByName", 0x60030278, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               std::string name = a[0].toString().toStdString();
               r = k.LineStyleIndexByName(name);
               a[0] = TablesText(name);
           }});
    // Index and text go in by value, so neither argument is written back.
    t.Put({"SetLineStyle", 0x60030279, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               r = k.SetLineStyle(a[0].toInt(), a[1].toString().toStdString());
           }});
    t.Put({"GetLineStyle", 0x6003027a, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = TablesText(k.GetLineStyle(a[0].toInt())); }});
    t.Put({"SetLineStyles", 0x6003027b, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               std::vector<std::string> styles = TablesStrings(a[0]);
               r = k.SetLineStyles(styles);
           }});
    t.Put({"GetLineStyles", 0x6003027c, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               std::vector<std::string> styles;
               r = k.GetLineStyles(styles);
               a[0] = TablesStringArray(styles);
           }});
    // File and style name are both references, so both go back into their arguments after the
    // result has been made.
    t.Put({"CreateACADLineStyleString", 0x6003027d, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               std::string path = a[0].toString().toStdString(), name = a[1].toString().toStdString();
               r = TablesText(k.CreateACADLineStyleString(path, name));
               a[0] = TablesText(path);
               a[1] = TablesText(name);
           }});
}

} // namespace KeloPublic
