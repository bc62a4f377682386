// The current pen and font properties of the control: the eleven pen
// properties, the font gets and the font object, and the font table.
#include "control/api/cKeloNav.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloProp.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_host.h"
#include "control/store/cModSxd.h"
#include "platform/com/FontObject.h"
#include "platform/runtime/Runtime.h"

#include <cstring>

namespace {

// Command number sent to the shell by PenProperty and by SettingsEpilogue when the drawing has to
// be painted again.
constexpr int32_t PenRedraw_c = 31; // Redraw_c

// The pen properties: number, member, bag key.
struct PenMember {
    KeloProp prop;
    const char* key;
};
constexpr PenMember kPenMembers[] = {
    {ColorPenIndex_p, "PenColor"},       {WidthPen_p, "PenWidth"},
    {LayerPen_p, "PenLayer"},            {LineStyle_p, "PenLineStyle"},
    {PointStyle_p, "PenPointStyle"},     {Elevation3D_p, "Pen3DElevetion"},
    {Height3D_p, "Pen3DHeight"},         {FontNumber_p, "PenFontNumber"},
    {PointRadius_p, "PenPointRadius"},   {LineStyleScale_p, "PenLineStyleScale"},
    {TextScale_p, "PenFontScale"},
};

const PenMember& PenOf(int32_t prop)
{
    // Linear search that doubles as a check: a number missing from the table leaves the loop and
    // ends in error 5.
    for (const PenMember& p : kPenMembers)
        if (p.prop == prop)
            return p;
    throw rt::Error(5);
}

cKeloProp& PenStore(cKelo& k)
{
    if (!k.Instance())
        throw rt::Error(91);
    return k.Instance()->Prop();
}

} // namespace

rt::Variant cKelo::PenProperty(int32_t iProp)
{
    // The result is dropped; the call is made for its error. It stops a number outside the pen
    // table before the pointer from Find is dereferenced unchecked.
    PenOf(iProp);
    return KeloProps::Find(iProp)->get(*this);
}

void cKelo::PenProperty(int32_t iProp, const rt::Variant& value)
{
    // Looked up before the store, so a wrong number raises error 5 with the setting unchanged.
    const PenMember& pen = PenOf(iProp);
    SetKeloProperty(iProp, value);
    // In a session the store rereads its pen; outside one the host is told the bag key of the
    // changed property instead.
    if (shell_->fSessionOn) {
        if (!instance_)
            throw rt::Error(91);
        instance_->Store().RefreshPenProperties();
        if (iProp == LineStyleScale_p)
            shell_->DispatchCommand(PenRedraw_c);
    } else {
        host_->PropertyChanged(pen.key);
    }
}

void cKelo::font(std::shared_ptr<com::FontObject> object)
{
    // A null object is ignored and the current font stays.
    if (object)
        font_ = std::move(object);
}

// These gets read the font object, not the settings; font() builds it from the settings on first
// use.
std::string cKelo::FontName() { return font()->Name; }
bool cKelo::FontBold() { return font()->Bold; }
bool cKelo::FontItalic() { return font()->Italic; }
bool cKelo::FontStrikethrough() { return font()->Strikethrough; }
bool cKelo::FontUnderline() { return font()->Underline; }
int32_t cKelo::FontCharset() { return font()->Charset; }
int32_t cKelo::FontSize() { return rt::CLng(font()->Size()); }

void cKelo::SettingsEpilogue()
{
    // A redraw needs a navigator, its Enabled at -1 and a running session; otherwise the new fonts
    // are stored without a redraw or a change mark.
    if (nav_ && nav_->Enabled() == -1 && shell_->fSessionOn) {
        shell_->DispatchCommand(PenRedraw_c);
        shell_->IsChanged(true);
    }
}

void cKelo::SetFontName(int16_t Index, const std::string& sFontName, int32_t lFontSet)
{
    SetIndex();
    PenStore(*this).SetFontName(Index, sFontName, lFontSet);
    SettingsEpilogue();
}

void cKelo::GetFontName(int16_t Index, std::string& sFontName, int32_t& lFontSet)
{
    SetIndex();
    PenStore(*this).GetFontName(Index, sFontName, lFontSet);
}

bool cKelo::SetFonts(const std::vector<std::string>& sFonts, const std::vector<int32_t>& lFontsSet)
{
    SetIndex();
    // A refused table returns before the epilogue, so nothing is redrawn or marked as changed.
    if (!PenStore(*this).SetFonts(sFonts, lFontsSet))
        return false;
    SettingsEpilogue();
    return true;
}

int16_t cKelo::GetFonts(std::vector<std::string>& sFonts, std::vector<int32_t>& lFontsSet)
{
    SetIndex();
    const int16_t n = PenStore(*this).GetFonts(sFonts, lFontsSet);
    // A set array shorter than the names: the missing slots follow FontCharset.
    sFonts.resize(static_cast<size_t>(n) + 1);
    // n is the highest index, so both arrays get n + 1 slots. With n = 3 and two sets returned,
    // slots 2 and 3 become -1; entries beyond n are cut off.
    lFontsSet.resize(static_cast<size_t>(n) + 1, -1);
    return n;
}
