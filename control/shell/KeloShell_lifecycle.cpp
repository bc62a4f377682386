// Creation, the property bag, paint, resize, termination and the three
// appearance members.
#include "control/shell/KeloShell.h"

#include "control/common/LibMemory.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cBmpScreen.h"
#include "control/render/prgNew2.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"

#include <functional>

namespace {

// The container's events run step by step: a step that fails is passed
// over and the next one runs.
template <class F> void Step(F&& f)
{
    // Only rt::Error is swallowed. Another exception type leaves the step, and the steps after it
    // do not run. What f did before it failed stays done, so a step should hold just the calls
    // that depend on one another.
    try {
        f();
    } catch (const rt::Error&) {
    }
}

// The pen and font settings behind their bag keys.
struct PenFontKey {
    const char* key;
    // Needs no instance, so a default can be given before the control has one.
    std::function<rt::Variant()> def;
    std::function<rt::Variant(cKeloProp&)> get;
    std::function<void(cKeloProp&, const rt::Variant&)> set;
};

// K is the bag key. N names three cKeloProp members at once: the default Def_N(), the getter N()
// and the setter N(v), and all three must exist. The macros differ in the conversion applied when
// a value is set.
#define KELO_INT16_KEY(K, N)                                                                                   \
    PenFontKey{K, [] { return rt::Variant(cKeloProp::Def_##N()); }, [](cKeloProp& p) { return rt::Variant(p.N()); }, \
               [](cKeloProp& p, const rt::Variant& v) { p.N(v.toInt()); }}
#define KELO_FLOAT_KEY(K, N)                                                                                   \
    PenFontKey{K, [] { return rt::Variant(cKeloProp::Def_##N()); }, [](cKeloProp& p) { return rt::Variant(p.N()); }, \
               [](cKeloProp& p, const rt::Variant& v) { p.N(v.toSingle()); }}
#define KELO_LONG_KEY(K, N)                                                                                    \
    PenFontKey{K, [] { return rt::Variant(cKeloProp::Def_##N()); }, [](cKeloProp& p) { return rt::Variant(p.N()); }, \
               [](cKeloProp& p, const rt::Variant& v) { p.N(v.toLong()); }}
// The store keeps these flags as numbers and the bag sees a Boolean. Any non-zero number reads as
// true, and true is stored as -1: a stored 1 reads as true and comes back as -1.
#define KELO_BOOL_KEY(K, N)                                                                                    \
    PenFontKey{K, [] { return rt::Variant(cKeloProp::Def_##N() != 0); },                                     \
               [](cKeloProp& p) { return rt::Variant(p.N() != 0); },                                           \
               [](cKeloProp& p, const rt::Variant& v) { p.N(v.toBool() ? -1 : 0); }}

// The single table behind PenOrFont, the reset and the bag. BagKeys() copies its order, so moving
// an entry here also moves it in the bag.
const std::vector<PenFontKey>& PenFontKeys()
{
    // Built on the first call and constant from then on, so the pointers FindPenFont hands out
    // stay valid.
    static const std::vector<PenFontKey> keys{
        KELO_INT16_KEY("PenColor", ColorPenIndex),
        KELO_INT16_KEY("PenWidth", WidthPen),
        KELO_INT16_KEY("PenLayer", LayerPen),
        KELO_INT16_KEY("PenLineStyle", LineStyle),
        KELO_INT16_KEY("PenPointStyle", PointStyle),
        KELO_FLOAT_KEY("Pen3DElevetion", Elevation3D),
        KELO_FLOAT_KEY("Pen3DHeight", Height3D),
        KELO_INT16_KEY("PenFontNumber", FontNumber),
        KELO_FLOAT_KEY("PenFontScale", TextScale),
        KELO_FLOAT_KEY("PenLineStyleScale", LineStyleScale),
        KELO_FLOAT_KEY("PenPointRadius", PointRadius),
        PenFontKey{"Language", [] { return rt::Variant(cKeloProp::Def_Language()); },
                   [](cKeloProp& p) { return rt::Variant(p.Language()); },
                   [](cKeloProp& p, const rt::Variant& v) {
                       // The one setter here that touches two properties: language 30 also sets
                       // the XML encoding. For other numbers it sets the language alone.
                       const int32_t language = v.toLong();
                       p.Language(language);
                       if (language == 30) // Greek
                           p.XMLencoding("ISO-8859-7");
                   }},
        PenFontKey{"FontName", [] { return rt::Variant(QString::fromStdString(cKeloProp::Def_FontName())); },
                   [](cKeloProp& p) { return rt::Variant(QString::fromStdString(p.FontName())); },
                   [](cKeloProp& p, const rt::Variant& v) { p.FontName(v.toString().toStdString()); }},
        KELO_BOOL_KEY("FontBold", FontBold),
        KELO_BOOL_KEY("FontItalic", FontItalic),
        KELO_BOOL_KEY("FontStrikethrough", FontStrikethrough),
        KELO_BOOL_KEY("FontUnderline", FontUnderline),
        KELO_LONG_KEY("FontCharset", FontCharset),
        KELO_LONG_KEY("FontSize", FontSize),
    };
    return keys;
}

#undef KELO_INT16_KEY
#undef KELO_FLOAT_KEY
#undef KELO_LONG_KEY
#undef KELO_BOOL_KEY

// Compares the text, not the pointer, and exactly: "penwidth" does not find "PenWidth". The key
// must not be null. An unknown key gives nullptr, which both PenOrFont paths turn into error 438.
const PenFontKey* FindPenFont(const char* key)
{
    for (const PenFontKey& k : PenFontKeys())
        if (std::string_view(k.key) == key)
            return &k;
    return nullptr;
}

// The 28 keys of the property bag, in the order they are read and written.
struct BagKey {
    // Works on the shell instead of the property store, so a value read from the bag passes
    // through the same public setters as any other change, with their redraws and notices.
    const char* key;
    std::function<rt::Variant()> def;
    std::function<rt::Variant(KeloShell&)> get;
    std::function<void(KeloShell&, const rt::Variant&)> set;
};

const std::vector<BagKey>& BagKeys()
{
    static const std::vector<BagKey> keys = [] {
        std::vector<BagKey> k{
            // Read against a 16-bit default, written as a 32-bit value.
            {"ScrollBars", [] { return rt::Variant(int16_t(3)); },
             [](KeloShell& s) { return rt::Variant(int32_t(s.ScrollBars())); },
             [](KeloShell& s, const rt::Variant& v) { s.ScrollBars(v.toInt()); }},
            {"Enabled", [] { return rt::Variant(true); }, [](KeloShell& s) { return rt::Variant(s.Enabled()); },
             [](KeloShell& s, const rt::Variant& v) { s.Enabled(v.toBool()); }},
            {"BackColor", [] { return rt::Variant(int32_t(0xFFFFFF)); },
             [](KeloShell& s) { return rt::Variant(s.BackColor()); },
             [](KeloShell& s, const rt::Variant& v) { s.BackColor(v.toLong()); }},
            {"ForeColor", [] { return rt::Variant(int32_t(0)); }, [](KeloShell& s) { return rt::Variant(s.ForeColor()); },
             [](KeloShell& s, const rt::Variant& v) { s.ForeColor(v.toLong()); }},
            {"AutoRedraw", [] { return rt::Variant(cKeloProp::Def_AutoRedraw() != 0); },
             [](KeloShell& s) { return rt::Variant(s.AutoRedraw()); },
             [](KeloShell& s, const rt::Variant& v) { s.AutoRedraw(v.toBool()); }},
            {"UndoRecorderOn", [] { return rt::Variant(false); },
             [](KeloShell& s) { return rt::Variant(s.UndoRecorderOn()); },
             [](KeloShell& s, const rt::Variant& v) { s.UndoRecorderOn(v.toBool()); }},
            {"PauseKeloEvents", [] { return rt::Variant(false); },
             [](KeloShell& s) { return rt::Variant(s.PauseKeloEvents()); },
             [](KeloShell& s, const rt::Variant& v) { s.PauseKeloEvents(v.toBool()); }},
        };
        // The entries go through PenOrFont rather than p.get and p.set. That way a missing
        // instance gives the default, and a new value is offered to LetMember first. Capturing the
        // bare key pointer is enough because it points to a string literal.
        for (const PenFontKey& p : PenFontKeys()) {
            const char* key = p.key;
            k.push_back({key, p.def, [key](KeloShell& s) { return s.PenOrFont(key); },
                         [key](KeloShell& s, const rt::Variant& v) { s.PenOrFont(key, v); }});
        }
        k.push_back({"BorderStyle", [] { return rt::Variant(int16_t(0)); },
                     [](KeloShell& s) { return rt::Variant(s.BorderStyle()); },
                     [](KeloShell& s, const rt::Variant& v) { s.BorderStyle(v.toLong()); }});
        k.push_back({"LockEdit", [] { return rt::Variant(false); }, [](KeloShell& s) { return rt::Variant(s.LockEdit()); },
                     [](KeloShell& s, const rt::Variant& v) { s.LockEdit(v.toBool()); }});
        return k;
    }();
    return keys;
}

} // namespace

void KeloShell::Initialize()
{
    // The support libraries are not copied anywhere: this control installs
    // nothing into system folders.
    Step([&] {
        // SetIndex and the check share one step, so the check is left out when SetIndex fails. The
        // two steps below run either way.
        host_.SetIndex();
        if (host_.Instance())
            prgNew2::CheckRegionalSettings(host_.Instance()->klIndex());
    });
    Step([&] { host_.PlaceHiddenBoxes(true); });
    Step([&] { ResetState(); });
}

void KeloShell::ViewSurface()
{
    host_.NavSurface(0, 0, host_.ControlWidth(), host_.ControlHeight(), SurfaceWidth(), SurfaceHeight());
}

// Common ground for Initialize, InitProperties and ReadProperties, which can run one after
// another, so it must bear being repeated. The plain assignments stand outside the steps because
// they cannot raise an rt::Error.
void KeloShell::ResetState()
{
    Step([&] { host_.SetIndex(); });
    Step([&] { UpdateMousePointer(); });
    sLastSelectStr.clear();
    fMouseWasOver = false;
    fErasingArrays = false;
    // The timer is switched off before its StopTimerOn hold is cleared. In the other order a tick
    // could find the hold gone while the timer is still running.
    Step([&] {
        host_.TimerEnabled(false);
        if (KeloInstance* in = host_.Instance())
            in->Dim().StopTimerOn = false;
    });
    Step([&] { host_.DispatchCommand(0); }); // None_c
    Step([&] { ViewSurface(); });
    // The pen takes the foreground colour of this moment. InitProperties and ReadProperties set
    // ForeColor only after this reset.
    Step([&] { host_.SetPen(0, 1, ForeColor()); });
}

void KeloShell::InitProperties()
{
    Step([&] { host_.SetIndex(); });
    Step([&] { ResetState(); });
    Step([&] { ScrollBars(3); });
    Step([&] { Enabled(true); });
    Step([&] { BackColor(0xFFFFFF); });
    Step([&] { ForeColor(0); });
    KeloInstance* in = host_.Instance();
    // The store's own reset has to come before AutoRedraw and the pen and font keys below, or it
    // could overwrite the values they set.
    if (in)
        Step([&] { in->Prop().InitProperties(); });
    Step([&] { AutoRedraw(cKeloProp::Def_AutoRedraw() != 0); });
    Step([&] { UndoRecorderOn(false); });
    Step([&] { PauseKeloEvents(false); });
    // Line-style scale and point radius keep what the store's reset gave.
    for (const char* key : {"PenColor", "PenWidth", "PenLineStyle", "PenLayer", "PenPointStyle", "Pen3DElevetion",
                            "Pen3DHeight", "PenFontNumber", "PenFontScale", "Language", "FontName", "FontBold",
                            "FontItalic", "FontStrikethrough", "FontUnderline", "FontCharset", "FontSize"})
        Step([&] { PenOrFont(key, FindPenFont(key)->def()); });
}

void KeloShell::ReadProperties(const com::PropertyBag& bag)
{
    Step([&] { host_.SetIndex(); });
    Step([&] { ResetState(); });
    // Each key has its own step: if "PenWidth" holds something that cannot be converted, that
    // property keeps its earlier value and the keys after it are still read. A key absent from the
    // bag is set to its default.
    for (const BagKey& k : BagKeys())
        Step([&] { k.set(*this, bag.Read(QString::fromLatin1(k.key), k.def())); });
}

void KeloShell::WriteProperties(com::PropertyBag& bag)
{
    Step([&] { host_.SetIndex(); });
    // The default comes from the same table entry that ReadProperties uses. The two must agree, or
    // a value left out for being equal to its default would come back as another one.
    for (const BagKey& k : BagKeys())
        Step([&] { bag.Write(QString::fromLatin1(k.key), k.get(*this), k.def()); });
}

rt::Variant KeloShell::PenOrFont(const char* key)
{
    const PenFontKey* k = FindPenFont(key);
    KeloInstance* in = host_.Instance();
    if (!k)
        throw rt::Error(438); // no such property
    // The key was checked first, so an unknown one fails with or without an instance.
    return in ? k->get(in->Prop()) : k->def();
}

void KeloShell::PenOrFont(const char* key, const rt::Variant& value)
{
    const std::string_view k(key);
    if ((k.substr(0, 4) == "Font" || k.substr(0, 3) == "Pen") && host_.LetMember(key, value))
        return;
    PenOrFontStandIn(key, value);
}

void KeloShell::PenOrFontStandIn(const char* key, const rt::Variant& value)
{
    host_.SetIndex();
    const PenFontKey* k = FindPenFont(key);
    if (!k)
        throw rt::Error(438);
    // Without an instance there is no store to take the value, and only the notice below remains.
    if (KeloInstance* in = host_.Instance())
        k->set(in->Prop(), value);
    // Outside a session the container is told that the property changed; during a session nothing
    // is announced. The same test closes the setters of the other bag properties below.
    if (!fSessionOn)
        host_.PropertyChanged(key);
}

void KeloShell::Paint()
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (fSessionOn && in) {
        // Zero covers two cases: no back bitmap is in use, or Redraw() copied nothing. Both lead
        // to the full repaint.
        int16_t copied = 0;
        if (in->Dim().DrawingBMPOn) {
            host_.DispatchCommand(204); // HideCursor_m
            copied = in->BackBuffer().Redraw();
        }
        // A copied bitmap brings back the drawing alone, so the mark region is dropped and the
        // selection region refreshed separately.
        if (copied != 0) {
            host_.DeleteNowMarkRegion();
            host_.RefreshSelectRegion(false);
        } else {
            // The flag is set before the command, so that it already holds while the repaint runs.
            in->Dim().fDrawingRepainted(true);
            host_.DispatchCommand(205); // RePaint_c
        }
        if (!PauseKeloEvents_)
            Raise.Paint();
    } else {
        host_.ClearScreen();
    }
    UpdateMousePointer();
}

void KeloShell::Resize()
{
    Step([&] { host_.SetIndex(); });
    Step([&] { ViewSurface(); });
    KeloInstance* in = host_.Instance();
    Step([&] { host_.PlaceHiddenBoxes(!(in && in->Dim().MagnifyOn)); });
    if (!fSessionOn)
        return;
    // The order counts: the scroll state is reset, the engine resizes, the container hears of it,
    // and the scroll bars are updated last, so they also reflect what the container's handler
    // changed.
    Step([&] { host_.ResetScrollState(); });
    Step([&] { host_.DispatchCommand(200); }); // Resize_c
    Step([&] { host_.DrawMagnifier(in ? in->Dim().PicControlIndex : 0); });
    if (!PauseKeloEvents_)
        Step([&] { Raise.Resize(); });
    Step([&] { host_.UpdateScrollBars(); });
    Step([&] { UpdateMousePointer(); });
}

void KeloShell::Terminate()
{
    if (terminated_)
        return;
    // Set before any work, so a second call coming from one of the steps below returns at once.
    terminated_ = true;
    Step([&] { host_.SetIndex(); });
    KeloInstance* in = host_.Instance();
    Step([&] {
        // This return leaves only the lambda. With no file open there is nothing to abort, exit or
        // clean up, but the flags, the timer and the magnifier are still dealt with.
        if (host_.NavFilename().empty())
            return;
        Step([&] { host_.AbortPrinting(); });
        // fSessionOn is still true here, so events coming from the exit can pass Guard(). A
        // temporary drawing is ended only afterwards, in its own step, so a failing exit does not
        // prevent it.
        Step([&] { host_.DispatchCommand(35); }); // Exit_c
        if (in && in->Dim().FileIsTemporary)
            Step([&] { EndTemporary(); });
    });
    fCursorLoaded = false;
    fSessionOn = false;
    Step([&] { host_.TimerEnabled(false); });
    Step([&] {
        if (in && in->Dim().MagnifyOn)
            host_.CloseMagnifier();
    });
}

int32_t KeloShell::BackColor()
{
    return host_.NavBackColor();
}

void KeloShell::BackColor(int32_t colour)
{
    host_.SetIndex();
    // Translated once and given to both drawing and surface, so the two backgrounds cannot differ.
    const int32_t rgb = LibMemory::TranslateColor(colour, 0);
    host_.NavBackColor(rgb);
    host_.SurfaceBackColor(rgb);
    if (host_.Enabled() && fSessionOn)
        host_.DispatchCommand(31); // Redraw_c
    else
        host_.ClearScreen();
    if (!fSessionOn)
        host_.PropertyChanged("BackColor");
}

bool KeloShell::AutoRedraw()
{
    KeloInstance* in = host_.Instance();
    return in ? in->Prop().AutoRedraw() != 0 : cKeloProp::Def_AutoRedraw() != 0;
}

void KeloShell::AutoRedraw(bool on)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    if (!in)
        return;
    const bool was = in->Prop().AutoRedraw() != 0;
    in->Prop().AutoRedraw(on ? -1 : 0);
    // Only the change from off to on redraws. EndDrag relies on this: it switches off, stretches
    // the items and restores the old value, which gives one redraw if it was on and none if it was
    // off.
    if (!was && on) {
        if (host_.Enabled() && fSessionOn) {
            in->Store().RedrawNewText();
            host_.DispatchCommand(31);
        } else {
            host_.ClearScreen();
        }
    }
    if (!fSessionOn)
        host_.PropertyChanged("AutoRedraw");
}

int32_t KeloShell::ForeColor()
{
    return host_.NavForeColor();
}

void KeloShell::ForeColor(int32_t colour)
{
    host_.SetIndex();
    host_.NavForeColor(LibMemory::TranslateColor(colour, 0));
    if (!fSessionOn)
        host_.PropertyChanged("ForeColor");
}

// ---- Properties kept in the bag ----------------------------------------------------------

void KeloShell::ScrollBars(int16_t value)
{
    host_.SetIndex();
    // SetupScrollBars takes no argument, so the member must hold the new value before the call.
    ScrollBars_ = value;
    SetupScrollBars();
    if (!fSessionOn)
        host_.PropertyChanged("ScrollBars");
}

bool KeloShell::Enabled()
{
    return host_.Enabled();
}

void KeloShell::Enabled(bool on)
{
    host_.SetIndex();
    host_.Enabled(on);
    if (!fSessionOn)
        host_.PropertyChanged("Enabled");
}

bool KeloShell::UndoRecorderOn()
{
    return host_.UndoRecorderOn();
}

void KeloShell::UndoRecorderOn(bool on)
{
    host_.SetIndex();
    host_.UndoRecorderOn(on);
    if (!fSessionOn)
        host_.PropertyChanged("UndoRecorderOn");
}

void KeloShell::PauseKeloEvents(bool on)
{
    host_.SetIndex();
    // Silences the events that test this flag, not the work around them: Paint still draws and
    // Resize still resizes. Key and mouse button events are raised regardless.
    PauseKeloEvents_ = on;
    if (!fSessionOn)
        host_.PropertyChanged("PauseKeloEvents");
}

void KeloShell::BorderStyle(int32_t value)
{
    // Only 1 gives a border; 0, 2 and -1 all end as 0.
    BorderStyle_ = value == 1 ? 1 : 0;
    if (!fSessionOn)
        host_.PropertyChanged("BorderStyle");
}

void KeloShell::LockEdit(bool on)
{
    host_.SetIndex();
    // Takes effect where it is tested: grip and pan drags do not start, a finished grip drag
    // stretches nothing, and BeforeClick presets its cancel flag.
    LockEdit_ = on;
    if (!fSessionOn)
        host_.PropertyChanged("LockEdit");
}

bool KeloShell::IsChanged()
{
    KeloInstance* in = host_.Instance();
    return fSessionOn && in && in->Dim().IsChanged;
}

void KeloShell::IsChanged(bool on)
{
    host_.SetIndex();
    KeloInstance* in = host_.Instance();
    // Ignored outside a session, where the getter answers false as well. This is no bag property,
    // so no change is announced.
    if (fSessionOn && in)
        in->Dim().IsChanged = on;
}
