// The numbered settings (GetKeloProperty, SetKeloProperty), the window's
// drop mode and the font lets of the control, with its font object.
#include "control/api/cKeloNav.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloProp.h"
#include "control/shell/KeloShell.h"
#include "control/exchange/magnifier/PicControl.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_host.h"
#include "control/store/cModSxd2.h"
#include "platform/com/FontObject.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>

namespace {

constexpr int32_t PropertiesRedraw_c = 31; // Redraw_c

KeloInstance& PropertiesInstance(cKelo& k)
{
    if (!k.Instance())
        throw rt::Error(91);
    return *k.Instance();
}

// The runtime's <> between two Variants, as a redraw test: Empty stands for
// 0, False and "", numbers compare by value, texts exactly, and a text never
// equals a number. Null compares as nothing (no redraw).
bool PropertiesDiffer(const rt::Variant& a, const rt::Variant& b)
{
    using T = rt::Variant::Type;
    if (a.isNull() || b.isNull())
        return false;
    const auto isText = [](const rt::Variant& v) { return v.type() == T::String; };
    const auto emptyAgainst = [&](const rt::Variant& v) {
        if (v.isEmpty())
            return false;
        if (v.isNumber() || v.type() == T::Date)
            return v.toDouble() != 0;
        if (isText(v))
            return !v.rawString().isEmpty();
        return true;
    };
    if (a.isEmpty())
        return emptyAgainst(b);
    if (b.isEmpty())
        return emptyAgainst(a);
    const auto numeric = [](const rt::Variant& v) { return v.isNumber() || v.type() == T::Date; };
    if (numeric(a) && numeric(b))
        return a.toDouble() != b.toDouble();
    if (isText(a) && isText(b))
        return a.rawString() != b.rawString();
    return !(a == b);
}

} // namespace

rt::Variant cKelo::GetKeloProperty(int32_t iProp)
{
    rt::Variant result;
    SetIndex();
    // A failing read leaves the result as far as it was built.
    const KeloProps::Row* row = KeloProps::Find(iProp);
    if (!row)
        return result;
    try {
        result = row->get(*this);
    } catch (const rt::Error&) {
    }
    return result;
}

bool cKelo::SetKeloProperty(int32_t iProp, const rt::Variant& v)
{
    using KeloProps::Redraw;
    SetIndex();
    const KeloProps::Row* row = KeloProps::Find(iProp);
    if (!row)
        return false;
    try {
        KeloInstance& in = PropertiesInstance(*this);
        cKeloProp& prop = in.Prop();
        KeloShell& shell = *shell_;
        // The value a redraw is judged against: the setting before the store
        // (R), or Empty (R*).
        rt::Variant before;
        if (row->redraw == Redraw::R)
            before = row->get(*this);
        bool redraw = row->redraw != Redraw::None;
        const rt::Variant value = KeloProps::ConvertTo(row->setType, v);
        if (row->number == SelectCursorFile_p)
            shell.fCursorLoaded = false; // the next pointer update loads the new file
        row->let(*this, value);
        switch (row->number) {
        case RegionDragDisable_p:
            if (shell.fSessionOn && shell.fDragOn && !PropertiesDiffer(v, rt::Variant(false)))
                shell.AbortDrag();
            break;
        case GridRGBColor_p:
            redraw = prop.GridOn() == -1 && shell.fSessionOn;
            break;
        case PixelWidth_MM_p: {
            if (!nav_)
                throw rt::Error(91);
            gdi::HDC dc = nav_->hDC();
            nav_->SetPixelRes(dc);
            break;
        }
        case MagnifyScale_p:
            if (in.Dim().MagnifyOn)
                if (PicControl* lens = host_->Lens(in.Dim().PicControlIndex))
                    lens->SetMagnify(rt::CLng(prop.MagnifyScale()));
            break;
        case MagnifyLensSize_p:
            if (in.Dim().MagnifyOn)
                if (PicControl* lens = host_->Lens(in.Dim().PicControlIndex))
                    lens->SetLenzSize(prop.MagnifyLensSize());
            break;
        default:
            break;
        }
        if (!nav_)
            throw rt::Error(91);
        nav_->Interpreter().RefreshProprerties();
        // The interpreter takes the changed settings up at its next step.
        prop.PropertyChange(-1);
        if (redraw && PropertiesDiffer(v, before) && shell.fSessionOn && shell.Enabled()) {
            if (in.Dim().MagnifyOn)
                shell.CloseMagnifier();
            shell.DispatchCommand(PropertiesRedraw_c);
        }
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

int16_t cKelo::OLEDropMode() { return shell_->OLEDropMode; }

void cKelo::OLEDropMode(int16_t value)
{
    // Outside the three modes: none, not the nearest.
    shell_->OLEDropMode = value < 0 || value > 2 ? int16_t(0) : value;
}

const std::shared_ptr<com::FontObject>& cKelo::font()
{
    if (!font_) {
        auto made = std::make_shared<com::FontObject>();
        if (instance_) {
            cKeloProp& p = instance_->Prop();
            made->Name = p.FontName();
            made->Bold = p.FontBold() != 0;
            made->Italic = p.FontItalic() != 0;
            made->Strikethrough = p.FontStrikethrough() != 0;
            made->Underline = p.FontUnderline() != 0;
            // A copy the object's 16-bit set cannot hold (a set refused
            // half way, a settings file, the property bag) leaves the
            // object its own: made all the same, or no font member would
            // work again.
            const int32_t set = p.FontCharset();
            if (set >= INT16_MIN && set <= INT16_MAX)
                made->Charset = static_cast<int16_t>(set);
            made->Size(p.FontSize());
        }
        font_ = std::move(made);
    }
    return font_;
}

void cKelo::FontLetDone(const char* name, bool redraw)
{
    if (shell_->fSessionOn) {
        if (redraw) {
            PropertiesInstance(*this).Store2().KillAllFastMem();
            shell_->DispatchCommand(PropertiesRedraw_c);
        }
    } else {
        host_->PropertyChanged(name);
    }
}

void cKelo::FontName(const std::string& value)
{
    SetIndex();
    PropertiesInstance(*this).Prop().FontName(value);
    font()->Name = value;
    FontLetDone("FontName", true);
}

void cKelo::FontSwitchLet(bool value, bool com::FontObject::*field, void (cKeloProp::*copy)(int16_t),
                          const char* name)
{
    SetIndex();
    (PropertiesInstance(*this).Prop().*copy)(value ? -1 : 0);
    (*font()).*field = value;
    FontLetDone(name, false);
}

void cKelo::FontBold(bool value) { FontSwitchLet(value, &com::FontObject::Bold, &cKeloProp::FontBold, "FontBold"); }

void cKelo::FontItalic(bool value)
{
    FontSwitchLet(value, &com::FontObject::Italic, &cKeloProp::FontItalic, "FontItalic");
}

void cKelo::FontStrikethrough(bool value)
{
    FontSwitchLet(value, &com::FontObject::Strikethrough, &cKeloProp::FontStrikethrough, "FontStrikethrough");
}

void cKelo::FontUnderline(bool value)
{
    FontSwitchLet(value, &com::FontObject::Underline, &cKeloProp::FontUnderline, "FontUnderline");
}

void cKelo::FontCharset(int32_t value)
{
    SetIndex();
    PropertiesInstance(*this).Prop().FontCharset(value);
    font()->Charset = rt::CInt(double(value)); // the font object's set is 16-bit
    FontLetDone("FontCharset", true);
}

void cKelo::FontSize(int32_t value)
{
    SetIndex();
    if (value <= 0)
        value = cKeloProp::Def_FontSize();
    PropertiesInstance(*this).Prop().FontSize(value);
    font()->Size(value);
    FontLetDone("FontSize", false);
}
